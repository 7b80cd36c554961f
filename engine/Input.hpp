#pragma once

#include "engine/Math.hpp"

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// The keys the game knows. Menus are worked with them (Tab, the arrows, Enter, Space), Escape pauses.
enum class Key { Escape, Enter, Space, Tab, BackTab, Up, Down, Left, Right, F9 };

// Key names as scripts write them ("Escape", "Shift+Tab", "Up"); the lookup is exact.
std::string_view keyName(Key key);
std::optional<Key> keyNamed(std::string_view name);
// Every name keyNamed accepts, comma-separated, for messages.
std::string_view keyNames();

// Told of every pointer change handed to the input, in the order it arrives (to record a run).
class InputTap {
public:
    virtual void pointerQueued(Vec2 screenPosition, bool pressed) = 0;
    virtual void pointerMoved(Vec2 screenPosition) = 0;
    virtual void keyQueued(Key key) = 0;
    virtual void focusLost() = 0;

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

    // Key presses, queued like the pointer: one is taken per frame, so Tab then Enter move the focus
    // in one frame and press in the next, however fast they came.
    void queueKey(Key key);
    bool keyWentDown(Key key) const { return key_ == key; }
    std::optional<Key> keyThisFrame() const { return key_; }

    // The window lost the player's attention (another window took the focus, or it was minimised);
    // reads true for the one frame after it was noted.
    void noteFocusLost();
    bool focusWentAway() const { return focusLost_; }

    Vec2 screenSize{540, 960};

    // Called by the runtime at the start of each frame.
    void beginFrame();
    // A hold the game has not seen end (it was paused mid-drag) ends now: this frame reads as the
    // release, and the pointer as up until it is pressed again.
    void endHold();

    // One tap at a time; null removes it.
    void setTap(InputTap* tap) { tap_ = tap; }

private:
    struct Event {
        Vec2 position;
        bool pressed;
    };
    // Taken from the front by moving queueHead_, and emptied once all is taken, so the room stays:
    // a queue that gives back its blocks as it goes would touch the heap in the frame.
    std::vector<Event> queue_;
    std::size_t queueHead_ = 0;
    std::deque<Key> keys_;
    Vec2 position_{-1, -1};
    bool held_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
    std::optional<Key> key_;
    bool focusLostQueued_ = false;
    bool focusLost_ = false;
    InputTap* tap_ = nullptr;
};

} // namespace engine
