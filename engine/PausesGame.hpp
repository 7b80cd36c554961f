#pragma once

#include "engine/Component.hpp"

namespace engine {

// Holds the game paused while it is enabled on an active object (a pause menu, a settings popup):
// the pause lasts as long as any holder, and ends with the last one however they come and go. See
// Runtime for what a pause stops.
class PausesGame : public Cloneable<PausesGame> {
protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
