#pragma once

#include "app/art/Shape.hpp"

namespace app::art {

// Interface art: panels and bars stretch to any rectangle; the rest are square icons. The
// progress icons stack: "plain" is the waypoint marker, "current" rings it, "complete" covers it.
Shape makeUiPanel();
Shape makeUiBar();
Shape makeUiCircle();
Shape makeUiStar();
Shape makeUiCheck();
Shape makeUiGear();
Shape makeUiPointer(); // a hand pointing up with its index finger, tip at the top
Shape makeUiCoin();
Shape makeUiSword();
Shape makeUiSkull();
Shape makeUiProgressComplete();
Shape makeUiProgressCurrent();
Shape makeUiProgressPlain();
Shape makeParticleDot();
Shape makeParticleShard();
// Full-colour icon of the application: a fist over a linked board.
Shape makeAppIcon();

} // namespace app::art
