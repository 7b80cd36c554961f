#pragma once

#include "engine/Math.hpp"

#include <deque>

namespace engine {

// Told of every pointer change handed to the input, in the order it arrives (to record a run).
class InputTap {
public:
    virtual void pointerQueued(Vec2 screenPosition, bool pressed) = 0;
    virtual void pointerMoved(Vec2 screenPosition) = 0;

protected:
    ~InputTap() = default;
};

// The one pointer: the mouse, or the first finger on a touch screen. Screen coordinates are
// pixels of the game's portrait view with the origin at the bottom left.
class Input {
public:
    // Queued by the front-end or the simulator; one press or release is taken per frame, so a
    // tap that starts and ends between two frames still reads as down in one and up in the next.
    void queuePointer(Vec2 screenPosition, bool pressed);
    void movePointer(Vec2 screenPosition);

    Vec2 pointerPosition() const { return position_; }
    bool pointerWentDown() const { return wentDown_; }
    bool pointerHeld() const { return held_; }
    bool pointerWentUp() const { return wentUp_; }

    Vec2 screenSize{540, 960};

    // Called by the runtime at the start of each frame.
    void beginFrame();

    // One tap at a time; null removes it.
    void setTap(InputTap* tap) { tap_ = tap; }

private:
    struct Event {
        Vec2 position;
        bool pressed;
    };
    std::deque<Event> queue_;
    Vec2 position_{-1, -1};
    bool held_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
    InputTap* tap_ = nullptr;
};

} // namespace engine
