/*
 * Passes a component's requests on to its object, the runtime and the scheduler, handing itself
 * over as the owner of each routine or delayed call. Nearly everything here goes through object_,
 * which is null after construction and is not copied, so these methods must wait until the
 * component is attached.
 */
#include "engine/Component.hpp"

#include "engine/Object.hpp"
#include "engine/Runtime.hpp"

namespace engine {

Transform& Component::transform() const {
    return object_->transform;
}
Runtime& Component::runtime() const {
    return object_->runtime();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy() && awoken_;
}

void Component::update() {
    hasFrameStep_ = false;
    runtime().refreshUpdating(*this);
}

// Setting the present value again returns early and so triggers no second activation or disabling.
// Before awake, or on an inactive object, enabling records the flag and refreshes the update list
// but activates nothing.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    runtime().refreshUpdating(*this);
    if (!enabled)
        runtime().sendDisable(*this);
    else if (awoken_ && object_->activeInHierarchy())
        runtime().activate(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    return runtime().scheduler().start(*this, std::move(routine));
}
void Component::stopAllRoutines() {
    runtime().scheduler().stopAll(*this);
}

// A rate of 0 marks a call that does not repeat.
void Component::invoke(std::string_view name, float delay) {
    runtime().scheduler().invoke(*this, name, delay, 0);
}
void Component::invokeRepeating(std::string_view name, float delay, float rate) {
    runtime().scheduler().invoke(*this, name, delay, rate);
}
void Component::cancelInvoke(std::string_view name) {
    runtime().scheduler().cancel(*this, name);
}
void Component::cancelAllInvokes() {
    runtime().scheduler().cancelAll(*this);
}
bool Component::isInvoking(std::string_view name) const {
    return runtime().scheduler().isPending(*this, name);
}

} // namespace engine
