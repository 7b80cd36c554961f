/*
 * Connects icon names to the functions that draw them. Both lookups go through the same ArtLibrary
 * instance made from one constant table, so the list of names and the shapes that can be found
 * always agree.
 */
#include "app/art/IconLibrary.hpp"

#include <array>

#include "app/art/ArtLibrary.hpp"
#include "app/art/BlockIcons.hpp"
#include "app/art/InterfaceIcons.hpp"
#include "app/art/WeaponIcons.hpp"

namespace app::art {
namespace {

using Entry = ArtMaker<Shape>;

// A new shape needs only an entry here. Names must be unique, because the search stops at the
// first match, and the order of entries is the order in which shapeNames lists them.
constexpr std::array kShapes = {
    Entry{"block.fist", makeBlockFist},
    Entry{"block.fistDown", makeBlockFistDown},
    Entry{"block.kick", makeBlockKick},
    Entry{"block.heart", makeBlockHeart},
    Entry{"block.bonus", makeBlockBonus},
    Entry{"block.frame", makeBlockFrame},
    Entry{"block.frameRound", makeBlockFrameRound},
    Entry{"block.glow", makeBlockGlow},
    Entry{"block.outline", makeBlockOutline},
    Entry{"block.outlineCircle", makeBlockOutlineCircle},
    Entry{"block.tile", makeBlockTile},
    Entry{"blocker", makeBlocker},
    Entry{"cover", makeCover},
    Entry{"cover.cracks", makeCoverCracks},
    Entry{"ui.panel", makeUiPanel},
    Entry{"ui.bar", makeUiBar},
    Entry{"ui.circle", makeUiCircle},
    Entry{"ui.star", makeUiStar},
    Entry{"ui.check", makeUiCheck},
    Entry{"ui.gear", makeUiGear},
    Entry{"ui.pointer", makeUiPointer},
    Entry{"ui.coin", makeUiCoin},
    Entry{"ui.sword", makeUiSword},
    Entry{"ui.bat", makeUiBat},
    Entry{"ui.bottle", makeUiBottle},
    Entry{"ui.pipe", makeUiPipe},
    Entry{"ui.skull", makeUiSkull},
    Entry{"ui.progressComplete", makeUiProgressComplete},
    Entry{"ui.progressCurrent", makeUiProgressCurrent},
    Entry{"ui.progressPlain", makeUiProgressPlain},
    Entry{"particle.dot", makeParticleDot},
    Entry{"particle.shard", makeParticleShard},
    Entry{"app.icon", makeAppIcon},
};

} // namespace

const Shape* findShape(std::string_view name) {
    // The first known name builds the whole table; an unknown name returns nullptr and builds
    // nothing.
    return ArtLibrary<kShapes>::find(name);
}

std::span<const std::string_view> shapeNames() {
    // Views a compile-time array, so the span stays valid and no shape is built by asking for it.
    return ArtLibrary<kShapes>::names;
}

} // namespace app::art
