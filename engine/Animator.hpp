#pragma once

#include "engine/Animation.hpp"
#include "engine/Component.hpp"

#include <string>
#include <vector>

namespace engine {

class Object;

// An animation state machine: named parameters, states played by name, and poses applied to the
// object and its children. Runs on game time, so slow motion slows it.
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::string controllerName) : controller(std::move(controllerName)) {}
    // A copy starts afresh on its own tree: nothing of the original's resolved targets carries over.
    Animator(const Animator& other);
    std::unique_ptr<Component> clone() const override { return std::make_unique<Animator>(*this); }

    std::string controller;

    void play(std::string_view state);
    void setBool(std::string_view name, bool value);
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;

    const std::string& currentState() const { return currentName_; }
    float currentStateTime() const { return time_; }
    // Length in game seconds of the current state at its speed (0 without a controller).
    float currentStateLength() const;

protected:
    void awake() override;
    void update() override;

private:
    struct Parameter {
        std::string name;
        float value = 0;
        bool trigger = false;
    };
    struct Binding {
        Ref<Object> target;
        AnimatedProperty property;
        Vec3 base;
        bool touched;
        const AnimationTrack* track;
    };

    const AnimatorController* resolve();
    Parameter& parameter(std::string_view name);
    const Parameter* findParameter(std::string_view name) const;
    bool matches(const AnimatorRule& rule) const;
    void enter(const AnimatorState& state);
    void applyPose();
    // Calls the clip's events whose moment lies in (from, to] of state time, loops included.
    void fireEvents(float from, float to);
    float speedOf(const AnimatorState& state) const;

    const AnimatorController* resolved_ = nullptr;
    const AnimatorState* current_ = nullptr;
    const AnimationClip* clip_ = nullptr;
    std::string currentName_;
    float time_ = 0;
    // From the pool: a flying piece copies its block's animator, and drops it on arrival.
    std::vector<Parameter, PoolAllocator<Parameter>> parameters_;
    std::vector<Binding, PoolAllocator<Binding>> bindings_;
};

// The plain looping animation of a single clip, running while the component is enabled.
class Animation : public Component {
public:
    Animation() = default;
    explicit Animation(std::string_view clipName) : clip(clipName) {}
    Animation(const Animation& other) : Component(other), clip(other.clip) {}
    std::unique_ptr<Component> clone() const override { return std::make_unique<Animation>(*this); }

    // Made with every bonus block, so its room comes from the pool, as its bindings' does.
    PoolString clip;

protected:
    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    float time_ = 0;
    struct Binding {
        Ref<Object> target;
        AnimatedProperty property;
        Vec3 base;
        const AnimationTrack* track;
    };
    std::vector<Binding, PoolAllocator<Binding>> bindings_;
    const AnimationClip* resolved_ = nullptr;
};

// Reads and writes one animated property on an object (alpha goes to whatever draws it).
Vec3 readAnimated(Object& target, AnimatedProperty property);
void writeAnimated(Object& target, AnimatedProperty property, const Vec3& value);

} // namespace engine
