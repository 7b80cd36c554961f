/*
 * Replays pointer events and keys through two independent cursors that only move forward, so both
 * lists must be sorted by frame.
 */
#include "app/ScriptedInput.hpp"

#include <stdexcept>
#include <utility>

namespace app {

ScriptedInput::ScriptedInput(InputScript script) : script_(std::move(script)) {
    if (!script_.error.empty())
        throw std::invalid_argument(script_.error);
}

void ScriptedInput::play(long frame, glm::vec2 viewSize, engine::Input& input) {
    while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
        const ScriptedPointer& event = script_.events[next_++];
        // Script positions are fractions of the view: 0.5 across 800 pixels lands at 400.
        send(input, {event.kind, event.position * viewSize});
    }
    while (nextKey_ < script_.keys.size() && script_.keys[nextKey_].frame <= frame)
        input.queueKey(script_.keys[nextKey_++].key);
}

} // namespace app
