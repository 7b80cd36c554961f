#pragma once

#include "app/art/Shape.hpp"

namespace app::art {

// The fighter's weapons as the weapon bar shows them, each laid across the square like the sword.
Shape makeUiBat();
Shape makeUiBottle();
Shape makeUiPipe();

} // namespace app::art
