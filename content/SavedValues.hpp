#pragma once

#include "engine/Prefs.hpp"

namespace content {

// Tells the preferences what each of the game's saved values may hold, so that a damaged value
// reads as its own default and nothing the game saves can be refused when it is read back.
void limitSavedValues(engine::Prefs& prefs);

} // namespace content
