/*
 * Loads animation clips and controllers from JSON, keeps them by name and samples tracks at a
 * given time. Loading goes from loadFile to loadText, which hands each entry to readClip or
 * readController; these stop at the first fault in an entry and return false, so that entry is
 * dropped while the others still load. Problems gather in one list that is returned to the caller.
 * Clips are read before controllers because a controller's states are checked against the clips
 * already stored.
 */
#include "engine/Animation.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {

using nlohmann::json;

// Holds the first value before the first key and the last value after the last one, and blends
// linearly between. The search takes the first key at or after the time, so keys must be in
// ascending order. Two keys at the same time make a step: the first value applies at that moment,
// the second right after it.
Vec3 AnimationTrack::sample(float time) const {
    if (keys.empty())
        return Vec3(0);
    if (time <= keys.front().time)
        return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (time <= keys[i].time) {
            const AnimationKey& a = keys[i - 1];
            const AnimationKey& b = keys[i];
            float span = b.time - a.time;
            // For keys of 0 at time 0 and 10 at time 2, time 0.5 gives t = 0.25 and a value of
            // 2.5. A span that isn't positive takes the later key, which avoids dividing by zero.
            float t = span > 0 ? (time - a.time) / span : 1;
            return a.value + (b.value - a.value) * t;
        }
    return keys.back().value;
}

// If two states share a name, the first one is found.
const AnimatorState* AnimatorController::state(std::string_view stateName) const {
    for (const auto& s : states)
        if (s.name == stateName)
            return &s;
    return nullptr;
}

const AnimatorController* AnimationLibrary::controller(std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : &it->second;
}

const AnimationClip* AnimationLibrary::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

// The reduced clip is used only if the state names one; otherwise the normal clip plays even with
// flashing reduced. Null means either that the state has no clip or that its clip isn't in the
// library, so callers must allow for it.
const AnimationClip* AnimationLibrary::clipOf(const AnimatorState& state, bool flashingReduced) const {
    const std::string& name = flashingReduced && !state.reducedClip.empty() ? state.reducedClip : state.clip;
    return name.empty() ? nullptr : clip(name);
}

// The name is copied first because the stored clip keeps its own name while the map needs a
// separate key. A clip of the same name is replaced, so the file loaded last wins.
void AnimationLibrary::addClip(AnimationClip clip) {
    std::string name = clip.name;
    clips_.insert_or_assign(std::move(name), std::move(clip));
}

void AnimationLibrary::addController(AnimatorController controller) {
    std::string name = controller.name;
    controllers_.insert_or_assign(std::move(name), std::move(controller));
}

// Leaves before building the string, so a call costs little while recording is off. Entries read
// "object: state", in the order of the calls.
void AnimationLibrary::notePlayed(std::string_view object, std::string_view state) {
    if (!recording_)
        return;
    std::string entry(object);
    entry += ": ";
    entry += state;
    played_.push_back(std::move(entry));
}

// An unreadable file gives a single problem and leaves the library as it was. The path becomes the
// source named in the messages.
std::vector<std::string> AnimationLibrary::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        return {file.string() + ": could not be read"};
    std::stringstream text;
    text << in.rdbuf();
    return loadText(text.str(), file.string());
}

namespace {

// Carries the source name and the shared problem list through the reading functions, so a message
// reads as source, place and fault.
struct Reader {
    std::string source;
    std::vector<std::string>& problems;
    void fail(const std::string& where, const std::string& what) {
        problems.push_back(source + ": " + where + ": " + what);
    }
};

bool readProperty(const std::string& text, AnimatedProperty& out) {
    static const std::pair<const char*, AnimatedProperty> names[] = {
        {"position", AnimatedProperty::LocalPosition},
        {"euler", AnimatedProperty::LocalEuler},
        {"scale", AnimatedProperty::LocalScale},
        {"alpha", AnimatedProperty::Alpha},
        {"active", AnimatedProperty::Active}};
    for (const auto& [name, property] : names)
        if (text == name) {
            out = property;
            return true;
        }
    return false;
}

// Fills the clip step by step, so after a false result it may be half filled and must be thrown
// away, as loadText does.
bool readClip(Reader& r, const std::string& name, const json& j, AnimationClip& clip) {
    std::string where = "clip \"" + name + "\"";
    if (!j.is_object() || !j.contains("length") || !j["length"].is_number()) {
        r.fail(where, "needs a numeric \"length\"");
        return false;
    }
    clip.name = name;
    clip.length = j["length"].get<float>();
    clip.loop = j.value("loop", false);
    // An absent list counts as empty, so a clip may consist of events alone or of nothing but a
    // length.
    const json tracks = j.value("tracks", json::array());
    for (const auto& t : tracks) {
        AnimationTrack track;
        track.path = t.value("path", "");
        if (!readProperty(t.value("property", ""), track.property)) {
            r.fail(where, "unknown track property \"" + t.value("property", "") + "\"");
            return false;
        }
        const json keys = t.value("keys", json::array());
        for (const auto& k : keys) {
            if (!k.is_array() || (k.size() != 2 && k.size() != 4) || !k[0].is_number()) {
                r.fail(where, "a key must be [time, value] or [time, x, y, z]");
                return false;
            }
            AnimationKey key{k[0].get<float>(), Vec3(0)};
            // A single number fills all three components: [0.5, 2] becomes (2, 2, 2), which scales
            // evenly. Properties with one value, such as alpha, thus share the same key type.
            if (k.size() == 2)
                key.value = Vec3(k[1].get<float>());
            else
                key.value = Vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
            track.keys.push_back(key);
        }
        // Refused here because sampling an empty track gives zero, which would collapse a scale or
        // hide an alpha.
        if (track.keys.empty()) {
            r.fail(where, "a track has no keys");
            return false;
        }
        clip.tracks.push_back(std::move(track));
    }
    const json events = j.value("events", json::array());
    for (const auto& e : events) {
        if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_string()) {
            r.fail(where, "an event must be [time, \"OperationName\"]");
            return false;
        }
        clip.events.push_back({e[0].get<float>(), e[1].get<std::string>()});
    }
    return true;
}

// The operator is a string even for yes-or-no tests, so ["grounded", "true"] is accepted but a
// JSON true in second place is not.
bool readCondition(Reader& r, const std::string& where, const json& c, AnimatorCondition& out) {
    if (!c.is_array() || c.size() < 2 || !c[0].is_string() || !c[1].is_string()) {
        r.fail(where, "a condition must be [parameter, op] or [parameter, op, value]");
        return false;
    }
    out.parameter = c[0].get<std::string>();
    std::string op = c[1].get<std::string>();
    static const std::pair<const char*, AnimatorCondition::Op> ops[] = {
        {"true", AnimatorCondition::Op::IsTrue}, {"false", AnimatorCondition::Op::IsFalse},
        {">", AnimatorCondition::Op::Greater},   {"<", AnimatorCondition::Op::Less},
        {"==", AnimatorCondition::Op::Equals},   {"trigger", AnimatorCondition::Op::Trigger}};
    bool known = false;
    for (const auto& [text, value] : ops)
        if (op == text) {
            out.op = value;
            known = true;
        }
    if (!known) {
        r.fail(where, "unknown condition \"" + op + "\"");
        return false;
    }
    // A missing or non-numeric third element counts as 0, so ["speed", ">"] tests for a speed
    // above 0.
    out.value = c.size() > 2 && c[2].is_number() ? c[2].get<float>() : 0;
    return true;
}

// The states are read first because the rules, the default and the follow-on states are all
// checked by looking names up among them.
bool readController(Reader& r, const std::string& name, const json& j, AnimatorController& out) {
    std::string where = "controller \"" + name + "\"";
    out.name = name;
    if (!j.is_object() || !j.contains("states") || !j["states"].is_array()) {
        r.fail(where, "needs a \"states\" list");
        return false;
    }
    for (const auto& s : j["states"]) {
        AnimatorState state;
        state.name = s.value("name", "");
        if (state.name.empty()) {
            r.fail(where, "a state has no name");
            return false;
        }
        state.clip = s.value("clip", "");
        state.length = s.value("length", 0.0f);
        state.speed = s.value("speed", 1.0f);
        state.speedParameter = s.value("speedParameter", "");
        state.next = s.value("next", "");
        state.reducedClip = s.value("reducedClip", "");
        out.states.push_back(std::move(state));
    }
    const json rules = j.value("rules", json::array());
    for (const auto& rule : rules) {
        AnimatorRule parsed;
        parsed.state = rule.value("state", "");
        parsed.interrupts = rule.value("interrupts", false);
        const json when = rule.value("when", json::array());
        for (const auto& c : when) {
            AnimatorCondition condition;
            if (!readCondition(r, where, c, condition))
                return false;
            parsed.conditions.push_back(std::move(condition));
        }
        if (!out.state(parsed.state)) {
            r.fail(where, "rule names unknown state \"" + parsed.state + "\"");
            return false;
        }
        out.rules.push_back(std::move(parsed));
    }
    // Without a given default the first state is used. An empty state list leaves the name empty,
    // which matches no state, so a controller that passes has at least one.
    out.defaultState = j.value("default", out.states.empty() ? "" : out.states.front().name);
    if (!out.state(out.defaultState)) {
        r.fail(where, "default state \"" + out.defaultState + "\" is not one of its states");
        return false;
    }
    // Checked after all states are in, since a state may go on to one that is listed later.
    for (const auto& s : out.states)
        if (!s.next.empty() && !out.state(s.next)) {
            r.fail(where, "state \"" + s.name + "\" goes on to unknown state \"" + s.next + "\"");
            return false;
        }
    return true;
}

} // namespace

std::vector<std::string> AnimationLibrary::loadText(std::string_view text, std::string_view source) {
    std::vector<std::string> problems;
    Reader r{std::string(source), problems};
    // The last argument turns exceptions off, so malformed text gives a discarded value that the
    // next test catches.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        r.fail("file", "is not a JSON object");
        return problems;
    }
    // Kept in named variables because items() refers to the object it is called on; a temporary
    // would be gone while the loop still walks it.
    const json clips = doc.value("clips", json::object());
    const json controllers = doc.value("controllers", json::object());
    for (const auto& [name, j] : clips.items()) {
        AnimationClip clip;
        if (readClip(r, name, j, clip))
            addClip(std::move(clip));
    }
    for (const auto& [name, j] : controllers.items()) {
        AnimatorController controller;
        if (readController(r, name, j, controller)) {
            // Clips from files loaded earlier count as known, so a file of shared clips must be
            // loaded before the controllers that use it. An unknown clip is reported, yet the
            // controller is still added, and clipOf then returns null for that state.
            for (const auto& s : controller.states)
                for (const std::string* used : {&s.clip, &s.reducedClip})
                    if (!used->empty() && !clip(*used))
                        r.fail("controller \"" + name + "\"",
                               "state \"" + s.name + "\" uses unknown clip \"" + *used + "\"");
            addController(std::move(controller));
        }
    }
    return problems;
}

} // namespace engine
