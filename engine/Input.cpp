/*
 * Collects pointer, key and focus changes as they arrive and releases them frame by frame. The
 * queueing methods tell the tap first, then store; beginFrame() moves the stored input into the
 * state that the game reads. That state then holds until the next beginFrame(), unless endHold()
 * cuts a hold short.
 */
#include "engine/Input.hpp"

#include <array>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<Key, std::string_view>, 10> names{{
    {Key::Escape, "Escape"},
    {Key::Enter, "Enter"},
    {Key::Space, "Space"},
    {Key::Tab, "Tab"},
    {Key::BackTab, "Shift+Tab"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::F9, "F9"},
}};

} // namespace

std::string_view keyName(Key key) {
    for (const auto& [k, name] : names)
        if (k == key)
            return name;
    return "?";
}

std::optional<Key> keyNamed(std::string_view name) {
    for (const auto& [k, known] : names)
        if (known == name)
            return k;
    return std::nullopt;
}

std::string_view keyNames() {
    static const std::string all = [] {
        std::string list;
        for (const auto& [key, name] : names)
            list.append(list.empty() ? "" : ", ").append(name);
        return list;
    }();
    return all;
}

void Input::queuePointer(Vec2 screenPosition, bool pressed) {
    if (tap_)
        tap_->pointerQueued(screenPosition, pressed);
    queue_.push_back({screenPosition, pressed});
}

void Input::movePointer(Vec2 screenPosition) {
    if (tap_)
        tap_->pointerMoved(screenPosition);
    // While events wait, the move goes into the newest one, so the pointer does not reach the new
    // place before the earlier presses are read.
    if (queueHead_ == queue_.size())
        position_ = screenPosition;
    else
        queue_.back().position = screenPosition;
}

void Input::queueKey(Key key) {
    if (tap_)
        tap_->keyQueued(key);
    keys_.push_back(key);
}

void Input::noteFocusLost() {
    if (tap_)
        tap_->focusLost();
    focusLostQueued_ = true;
}

void Input::beginFrame() {
    wentDown_ = false;
    wentUp_ = false;
    // Takes events until one changes the held state. Repeats, such as a second press while held,
    // only move the pointer and cost no frame. Press, release, press therefore spreads over three
    // frames: down, up, down.
    while (queueHead_ < queue_.size()) {
        const Event e = queue_[queueHead_++];
        // The event was copied out above, so the queue can be emptied before it is used.
        if (queueHead_ == queue_.size()) {
            queue_.clear();
            queueHead_ = 0;
        }
        position_ = e.position;
        if (e.pressed != held_) {
            held_ = e.pressed;
            wentDown_ = held_;
            wentUp_ = !held_;
            break;
        }
    }
    key_.reset();
    if (!keys_.empty()) {
        key_ = keys_.front();
        keys_.pop_front();
    }
    // Reading the flag also clears it, so one loss shows for a single frame however often it was
    // noted.
    focusLost_ = std::exchange(focusLostQueued_, false);
}

// Must come after this frame's beginFrame(), which would otherwise clear the release again.
void Input::endHold() {
    // Still held by the finger: its own release, when it comes, changes nothing more.
    held_ = false;
    wentDown_ = false;
    wentUp_ = true;
}

} // namespace engine
