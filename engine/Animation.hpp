#pragma once

#include "engine/Math.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

enum class AnimatedProperty { LocalPosition, LocalEuler, LocalScale, Alpha, Active };

struct AnimationKey {
    float time;
    Vec3 value; // scalars (alpha, active) use x
};

// One animated property of the animated object or of a child found by path ("" is the object).
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalScale;
    std::vector<AnimationKey> keys;
    Vec3 sample(float time) const;
};

// A moment of a clip that calls the named operation ("PlayStepSound") on the components of the
// animated object that have one, as a footfall or an impact frame would.
struct AnimationEvent {
    float time;
    std::string call;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

struct AnimatorCondition {
    enum class Op { IsTrue, IsFalse, Greater, Less, Equals, Trigger };
    std::string parameter;
    Op op = Op::IsTrue;
    float value = 0;
};

struct AnimatorState {
    std::string name;
    std::string clip; // empty: a state that shows nothing but still lasts `length`
    float length = 0; // used when there is no clip
    float speed = 1;
    std::string speedParameter; // float parameter multiplying the speed ("MoveSpeed")
    std::string next;           // state that follows when a one-shot ends; empty: the rules decide
    std::string reducedClip;    // played in place of `clip` while flashing is reduced; empty: `clip`
};

// A state chosen from parameters whenever the current state may be left (it loops, or it ended).
struct AnimatorRule {
    std::string state;
    std::vector<AnimatorCondition> conditions;
    bool interrupts = false; // may cut a one-shot short
};

struct AnimatorController {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorRule> rules;
    const AnimatorState* state(std::string_view name) const;
};

// Clips and state machines, loaded from JSON content. Loading checks every field and names the
// file and the entry of any fault.
class AnimationLibrary {
public:
    // Returns the problems found (empty when all is well); good entries load even if others fail.
    std::vector<std::string> loadFile(const std::filesystem::path& file);
    std::vector<std::string> loadText(std::string_view text, std::string_view source);

    const AnimatorController* controller(std::string_view name) const;
    const AnimationClip* clip(std::string_view name) const;
    void addClip(AnimationClip clip);
    void addController(AnimatorController controller);

    // The clip a state plays, its gentler one while flashing is reduced (null for a state without one).
    const AnimationClip* clipOf(const AnimatorState& state, bool flashingReduced) const;

    // What was played, for the simulator and tests ("object: state").
    void setRecording(bool recording) { recording_ = recording; }
    void notePlayed(std::string_view object, std::string_view state);
    const std::vector<std::string>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }

private:
    std::map<std::string, AnimationClip, std::less<>> clips_;
    std::map<std::string, AnimatorController, std::less<>> controllers_;
    bool recording_ = false;
    std::vector<std::string> played_;
};

} // namespace engine
