#pragma once

#include "app/art/Shape.hpp"
#include "app/art/ShapeBuilder.hpp"

namespace app::art {

// Board art. The four kinds differ in outline, not only in colour, so a player who cannot tell
// the chain colours apart still reads them: an upright fist, a fist striking down from a raised
// arm, a kicking boot and a heart.
Shape makeBlockFist();
Shape makeBlockFistDown();
Shape makeBlockKick();
Shape makeBlockHeart();
Shape makeBlockBonus();
Shape makeBlockFrame();
Shape makeBlockFrameRound();
Shape makeBlockGlow();
Shape makeBlockOutline();
Shape makeBlockOutlineCircle();
Shape makeBlockTile();
Shape makeBlocker();
Shape makeCover();
Shape makeCoverCracks();

// The fist of makeBlockFist, painted through the builder's current placement and tint.
void drawFist(ShapeBuilder& builder);

} // namespace app::art
