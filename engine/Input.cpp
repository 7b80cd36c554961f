#include "engine/Input.hpp"

namespace engine {

void Input::queuePointer(Vec2 screenPosition, bool pressed) {
    if (tap_)
        tap_->pointerQueued(screenPosition, pressed);
    queue_.push_back({screenPosition, pressed});
}

void Input::movePointer(Vec2 screenPosition) {
    if (tap_)
        tap_->pointerMoved(screenPosition);
    if (queue_.empty())
        position_ = screenPosition;
    else
        queue_.back().position = screenPosition;
}

void Input::beginFrame() {
    wentDown_ = false;
    wentUp_ = false;
    while (!queue_.empty()) {
        Event e = queue_.front();
        queue_.pop_front();
        position_ = e.position;
        if (e.pressed != held_) {
            held_ = e.pressed;
            wentDown_ = held_;
            wentUp_ = !held_;
            break;
        }
    }
}

} // namespace engine
