/*
 * Counts enabled holders in the runtime, so overlapping pauses add up.
 */
#include "engine/PausesGame.hpp"

#include "engine/Runtime.hpp"

namespace engine {

void PausesGame::onEnable() {
    ++runtime().pauseHolds_;
}

void PausesGame::onDisable() {
    --runtime().pauseHolds_;
}

} // namespace engine
