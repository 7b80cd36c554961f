#include "app/art/IconLibrary.hpp"

#include <algorithm>
#include <array>

#include "app/art/BlockIcons.hpp"
#include "app/art/InterfaceIcons.hpp"

namespace app::art {
namespace {

struct Entry {
    std::string_view name;
    Shape (*make)();
};

constexpr std::array kEntries = {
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
    Entry{"ui.skull", makeUiSkull},
    Entry{"ui.progressComplete", makeUiProgressComplete},
    Entry{"ui.progressCurrent", makeUiProgressCurrent},
    Entry{"ui.progressPlain", makeUiProgressPlain},
    Entry{"particle.dot", makeParticleDot},
    Entry{"particle.shard", makeParticleShard},
    Entry{"app.icon", makeAppIcon},
};

constexpr auto kNames = [] {
    std::array<std::string_view, kEntries.size()> names{};
    std::transform(kEntries.begin(), kEntries.end(), names.begin(),
                   [](const Entry& entry) { return entry.name; });
    return names;
}();

const std::array<Shape, kEntries.size()>& shapes() {
    static const auto built = [] {
        std::array<Shape, kEntries.size()> result;
        std::transform(kEntries.begin(), kEntries.end(), result.begin(),
                       [](const Entry& entry) { return entry.make(); });
        return result;
    }();
    return built;
}

} // namespace

const Shape* findShape(std::string_view name) {
    const auto found = std::find(kNames.begin(), kNames.end(), name);
    if (found == kNames.end()) {
        return nullptr;
    }
    return &shapes()[static_cast<size_t>(found - kNames.begin())];
}

std::span<const std::string_view> shapeNames() {
    return kNames;
}

} // namespace app::art
