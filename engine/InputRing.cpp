/*
 * Keeps recent input events and state hashes in two fixed rings and copies them out as a
 * recording. Both rings are trimmed from the front, which relies on entries being added in frame
 * order.
 */
#include "engine/InputRing.hpp"

#include <algorithm>

namespace engine {

// At least one slot, since the ring's index arithmetic divides by its room.
InputRing::InputRing(std::size_t eventRoom) : events_(std::max<std::size_t>(eventRoom, 1)) {}

void InputRing::dropOldestEvent() {
    // A frame that lost one event can no longer be replayed whole, so the start moves past it:
    // dropping an event of frame 40 gives 41.
    firstFrame_ = std::max(firstFrame_, static_cast<long>(events_.front().frame) + 1);
    events_.popFront();
}

void InputRing::add(const RecordedEvent& event) {
    if (events_.full())
        dropOldestEvent();
    events_.push(event);
}

void InputRing::add(const RecordedHash& hash) {
    // An old hash can go freely: the input it followed still replays without it.
    if (hashes_.full())
        hashes_.popFront();
    hashes_.push(hash);
}

void InputRing::reachFrame(long frame) {
    // At frame 18001 this is 2, so frame 1 goes.
    const long oldestKept = frame - framesKept + 1;
    while (!events_.empty() && events_.front().frame < oldestKept)
        dropOldestEvent();
    while (!hashes_.empty() && hashes_.front().frame < oldestKept)
        hashes_.popFront();
}

Recording InputRing::snapshot(RecordingHeader header, long lastFrame) const {
    Recording recording;
    header.firstFrame = std::max(header.firstFrame, firstFrame_);
    recording.header = std::move(header);
    recording.lastFrame = lastFrame;
    // Skips events left over from a frame that was only partly dropped.
    for (std::size_t i = 0; i < events_.size(); ++i)
        if (events_.at(i).frame >= recording.header.firstFrame)
            recording.events.push_back(events_.at(i));
    for (std::size_t i = 0; i < hashes_.size(); ++i)
        recording.hashes.push_back(hashes_.at(i));
    return recording;
}

} // namespace engine
