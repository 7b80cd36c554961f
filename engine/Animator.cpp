/*
 * Plays keyframed poses on an object and its children, either through a state machine driven by
 * named parameters or as one clip that loops while enabled. In the state machine a new state
 * begins in enter, which picks the clip, ties its tracks to objects and writes the first pose;
 * update then tests the rules, moves time on, calls events and writes the pose. Both players note
 * a property's value when they first bind it and write it back once they stop animating it.
 */
#include "engine/Animator.hpp"

#include "engine/Render.hpp"
#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"

#include <cmath>

namespace engine {

Vec3 readAnimated(Object& target, AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::LocalPosition:
        return target.transform.localPosition;
    case AnimatedProperty::LocalEuler:
        return target.transform.localEulerAngles();
    case AnimatedProperty::LocalScale:
        return target.transform.localScale;
    case AnimatedProperty::Active:
        return Vec3(target.activeSelf() ? 1.0f : 0.0f);
    case AnimatedProperty::Alpha:
        // The first component found in this order supplies the alpha. writeAnimated must search in
        // the same order, or a resting value read from one component would go back to another.
        if (auto* g = target.get<CanvasGroup>())
            return Vec3(g->alpha);
        if (auto* s = target.get<SpriteRenderer>())
            return Vec3(s->color.a);
        if (auto* i = target.get<Image>())
            return Vec3(i->color.a);
        if (auto* t = target.get<Text>())
            return Vec3(t->color.a);
        if (auto* m = target.get<TextMesh>())
            return Vec3(m->color.a);
        return Vec3(1);
    }
    return Vec3(0);
}

void writeAnimated(Object& target, AnimatedProperty property, const Vec3& value) {
    switch (property) {
    case AnimatedProperty::LocalPosition:
        target.transform.localPosition = value;
        return;
    case AnimatedProperty::LocalEuler:
        target.transform.setLocalEulerAngles(value);
        return;
    case AnimatedProperty::LocalScale:
        target.transform.localScale = value;
        return;
    case AnimatedProperty::Active:
        // The value may lie between 0 and 1, so it is cut at one half: 0.6 activates, 0.5 does
        // not.
        target.setActive(value.x > 0.5f);
        return;
    case AnimatedProperty::Alpha:
        if (auto* g = target.get<CanvasGroup>())
            g->alpha = value.x;
        else if (auto* s = target.get<SpriteRenderer>())
            s->color.a = value.x;
        else if (auto* i = target.get<Image>())
            i->color.a = value.x;
        else if (auto* t = target.get<Text>())
            t->color.a = value.x;
        else if (auto* m = target.get<TextMesh>())
            m->color.a = value.x;
        return;
    }
}

namespace {
Object* trackTarget(Object& self, const std::string& path) {
    return path.empty() ? &self : self.find(path);
}

float clipLength(const AnimationClip* clip, const AnimatorState& state) {
    return clip ? clip->length : state.length;
}
} // namespace

// Parameter values come along, a waiting trigger included. Bindings stay behind because their
// targets belong to the original's tree.
Animator::Animator(const Animator& other)
    : Component(other), controller(other.controller), parameters_(other.parameters_) {}

// Keeps the controller once found; a failed lookup is tried again on the next call, while a name
// changed after a successful one has no effect.
const AnimatorController* Animator::resolve() {
    if (!resolved_ && !controller.empty())
        resolved_ = runtime().animations().controller(controller);
    return resolved_;
}

void Animator::awake() {
    if (const AnimatorController* c = resolve())
        if (const AnimatorState* s = c->state(c->defaultState))
            enter(*s);
}

// Makes the parameter on first write. The reference points into a vector, so it holds only until
// another parameter is added.
Animator::Parameter& Animator::parameter(std::string_view name) {
    for (auto& p : parameters_)
        if (p.name == name)
            return p;
    parameters_.push_back({std::string(name), 0, false});
    return parameters_.back();
}

const Animator::Parameter* Animator::findParameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name)
            return &p;
    return nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
    parameter(name).value = value ? 1.0f : 0.0f;
}
void Animator::setFloat(std::string_view name, float value) {
    parameter(name).value = value;
}
void Animator::setInteger(std::string_view name, int value) {
    parameter(name).value = static_cast<float>(value);
}
// The value stays 1 until update takes a rule with this trigger as a condition, or another call
// overwrites it.
void Animator::setTrigger(std::string_view name) {
    Parameter& p = parameter(name);
    p.value = 1;
    p.trigger = true;
}
void Animator::resetTrigger(std::string_view name) {
    parameter(name).value = 0;
}
bool Animator::getBool(std::string_view name) const {
    const Parameter* p = findParameter(name);
    return p && p->value != 0;
}
float Animator::getFloat(std::string_view name) const {
    const Parameter* p = findParameter(name);
    return p ? p->value : 0;
}
int Animator::getInteger(std::string_view name) const {
    return static_cast<int>(getFloat(name));
}

// Enters the state at once, without asking the rules; naming the current state restarts it.
// Unknown names are noted too.
void Animator::play(std::string_view stateName) {
    runtime().animations().notePlayed(object().name, stateName);
    const AnimatorController* c = resolve();
    const AnimatorState* s = c ? c->state(stateName) : nullptr;
    if (!s)
        return; // a state this object does not have shows nothing, as on any animator
    enter(*s);
}

float Animator::speedOf(const AnimatorState& state) const {
    float speed = state.speed;
    if (!state.speedParameter.empty())
        speed *= getFloat(state.speedParameter);
    return speed;
}

float Animator::currentStateLength() const {
    if (!current_)
        return 0;
    float speed = std::fabs(speedOf(*current_));
    float length = clipLength(clip_, *current_);
    // A clip of 2 seconds at speed 0.5 lasts 4. Near zero speed, the plain length avoids a
    // division by zero.
    return speed > 1e-6f ? length / speed : length;
}

// All conditions must hold, so a rule without conditions matches. Unset parameters read as 0 and
// thus satisfy IsFalse.
bool Animator::matches(const AnimatorRule& rule) const {
    for (const auto& c : rule.conditions) {
        float v = getFloat(c.parameter);
        bool ok = false;
        switch (c.op) {
        case AnimatorCondition::Op::IsTrue:
            ok = v != 0;
            break;
        case AnimatorCondition::Op::IsFalse:
            ok = v == 0;
            break;
        case AnimatorCondition::Op::Greater:
            ok = v > c.value;
            break;
        case AnimatorCondition::Op::Less:
            ok = v < c.value;
            break;
        case AnimatorCondition::Op::Equals:
            ok = v == c.value;
            break;
        case AnimatorCondition::Op::Trigger:
            ok = v != 0;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

void Animator::enter(const AnimatorState& state) {
    current_ = &state;
    currentName_ = state.name;
    // Chosen on entry: a state already playing finishes the clip it began with.
    clip_ = runtime().animations().clipOf(state, runtime().flashingReduced());
    time_ = 0;
    for (auto& b : bindings_) {
        b.touched = false;
        b.track = nullptr;
    }
    if (clip_)
        for (const auto& track : clip_->tracks) {
            Object* target = trackTarget(object(), track.path);
            if (!target)
                continue;
            Binding* found = nullptr;
            for (auto& b : bindings_)
                if (b.target.get() == target && b.property == track.property)
                    found = &b;
            // The base is read only for a property not bound before. If one state scales from 1 to
            // 1.5 and the next scales too, the base stays 1; reading again would take 1.5 for the
            // resting value.
            if (!found) {
                bindings_.push_back({Ref<Object>(target), track.property,
                                     readAnimated(*target, track.property), false, nullptr});
                found = &bindings_.back();
            }
            found->touched = true;
            found->track = &track;
        }
    // What the new state does not animate returns to its resting value.
    for (auto& b : bindings_)
        if (!b.touched)
            if (Object* target = b.target.get())
                writeAnimated(*target, b.property, b.base);
    applyPose();
}

void Animator::applyPose() {
    if (!clip_)
        return;
    float t = time_;
    // State time keeps growing over the loops and is wrapped only for sampling: 2.5 in a clip of
    // length 1 samples at 0.5.
    if (clip_->loop && clip_->length > 0)
        t = std::fmod(t, clip_->length);
    for (auto& b : bindings_)
        if (b.touched && b.track)
            if (Object* target = b.target.get())
                writeAnimated(*target, b.property, b.track->sample(t));
}

void Animator::update() {
    if (!resolve() || !current_)
        return;
    float length = clipLength(clip_, *current_);
    // Without a clip, a positive length makes a timed one-shot, while zero or less means a state
    // without an end, which rules may leave at any time.
    bool loops = clip_ ? clip_->loop : length <= 0;
    bool finished = !loops && time_ >= length;
    // Rules may leave a looping state, or a one-shot that ended with nothing to go on to.
    bool leavable = loops || (finished && current_->next.empty());
    // The first matching rule wins, so their order is their priority. A rule for the current state
    // is passed over, or it could restart that state on every frame.
    for (const auto& rule : resolved_->rules) {
        if (rule.state == currentName_ || (!leavable && !rule.interrupts) || !matches(rule))
            continue;
        // Only the rule taken uses up its triggers; those of rules that failed keep waiting.
        for (const auto& c : rule.conditions)
            if (c.op == AnimatorCondition::Op::Trigger)
                resetTrigger(c.parameter);
        enter(*resolved_->state(rule.state));
        return;
    }
    float before = time_;
    const AnimatorState* playing = current_;
    time_ += runtime().time().deltaTime * speedOf(*current_);
    fireEvents(before, time_);
    // Replaying the same state leaves current_ as it was but sets time_ back to 0, which the
    // second test notices.
    if (current_ != playing || time_ < before)
        return; // an event played another state
    if (!loops && time_ >= length) {
        // Without a `next`, a one-shot falls back to the default state. It stays put if the name
        // found is its own or unknown.
        const std::string& next = current_->next.empty() ? resolved_->defaultState : current_->next;
        if (next != currentName_) {
            if (const AnimatorState* s = resolved_->state(next)) {
                enter(*s);
                return;
            }
        }
        // At exactly this time the next update sees the state as finished, and an event at the
        // very end is not called twice, as the next window starts just after it.
        time_ = length; // holds its last pose
    }
    applyPose();
}

void Animator::fireEvents(float from, float to) {
    if (!clip_ || clip_->events.empty() || to <= from)
        return;
    const AnimationClip* clip = clip_;
    float length = clip->length;
    // One step may span several loops. With length 1, going from 0.9 to 2.1 covers cycles 0 to 2,
    // so an event at 0.5 is called once, at 1.5, and one at 0 twice, at 1 and 2.
    long firstCycle = clip->loop && length > 0 ? static_cast<long>(std::floor(from / length)) : 0;
    long lastCycle = clip->loop && length > 0 ? static_cast<long>(std::floor(to / length)) : 0;
    for (long cycle = firstCycle; cycle <= lastCycle; ++cycle)
        for (const auto& event : clip->events) {
            float at = event.time + static_cast<float>(cycle) * length;
            if (at <= from || at > to)
                continue;
            // Like a message to the object: every component that has the operation gets it.
            Object& self = object();
            // Goes by index and reads the size anew, since a called operation may add components
            // and move the list.
            for (std::size_t i = 0; i < self.components().size(); ++i) {
                Component& c = *self.components()[i];
                for (const NamedCall& call : c.namedCalls())
                    if (call.name == event.call)
                        runtime().guarded(event.call.c_str(), [&] { call.call(c); });
            }
            if (clip_ != clip)
                return; // an event changed the state
        }
}

// Time restarts on each enable, but bindings, once made, are kept with the resting values read
// then. The next update writes the first pose.
void Animation::onEnable() {
    resolved_ = runtime().animations().clip(clip);
    time_ = 0;
    if (!resolved_ || !bindings_.empty())
        return;
    for (const auto& track : resolved_->tracks)
        if (Object* target = trackTarget(object(), track.path))
            bindings_.push_back(
                {Ref<Object>(target), track.property, readAnimated(*target, track.property), &track});
}

void Animation::update() {
    if (!resolved_)
        return;
    time_ += runtime().time().deltaTime;
    // Loops whatever the clip's own loop flag says: 3 seconds into a clip of 1.25 samples at 0.5.
    float t = resolved_->length > 0 ? std::fmod(time_, resolved_->length) : 0;
    for (auto& b : bindings_)
        if (Object* target = b.target.get())
            writeAnimated(*target, b.property, b.track->sample(t));
}

void Animation::onDisable() {
    for (auto& b : bindings_)
        if (Object* target = b.target.get())
            writeAnimated(*target, b.property, b.base);
}

} // namespace engine
