#include "app/art/MeshLibrary.hpp"

#include <algorithm>
#include <array>

#include "app/art/FigureMeshes.hpp"
#include "app/art/ItemMeshes.hpp"
#include "app/art/SceneryMeshes.hpp"

namespace app::art {
namespace {

struct Entry {
    std::string_view name;
    Mesh (*make)();
};

constexpr std::array kEntries = {
    Entry{"figure.head", makeFigureHead},
    Entry{"figure.torso", makeFigureTorso},
    Entry{"figure.pelvis", makeFigurePelvis},
    Entry{"figure.upperArm", makeFigureUpperArm},
    Entry{"figure.forearm", makeFigureForearm},
    Entry{"figure.fist", makeFigureFist},
    Entry{"figure.thigh", makeFigureThigh},
    Entry{"figure.shin", makeFigureShin},
    Entry{"figure.foot", makeFigureFoot},
    Entry{"figure.hair", makeFigureHair},
    Entry{"track.road", makeTrackRoad},
    Entry{"track.ground", makeTrackGround},
    Entry{"building.block", makeBuildingBlock},
    Entry{"building.tower", makeBuildingTower},
    Entry{"building.stepped", makeBuildingStepped},
    Entry{"building.windows", makeBuildingWindows},
    Entry{"prop.lamp", makePropLamp},
    Entry{"prop.crate", makePropCrate},
    Entry{"prop.barrier", makePropBarrier},
    Entry{"prop.tree", makePropTree},
    Entry{"prop.bench", makePropBench},
    Entry{"prop.cone", makePropCone},
    Entry{"sky.dome", makeSkyDome},
    Entry{"coin", makeCoin},
    Entry{"weapon.bat", makeWeaponBat},
    Entry{"weapon.sword", makeWeaponSword},
    Entry{"weapon.bottle", makeWeaponBottle},
    Entry{"weapon.pipe", makeWeaponPipe},
    Entry{"obstacle.wall", makeObstacleWall},
    Entry{"effect.spark", makeEffectSpark},
};

constexpr auto kNames = [] {
    std::array<std::string_view, kEntries.size()> names{};
    std::transform(kEntries.begin(), kEntries.end(), names.begin(),
                   [](const Entry& entry) { return entry.name; });
    return names;
}();

const std::array<Mesh, kEntries.size()>& meshes() {
    static const auto built = [] {
        std::array<Mesh, kEntries.size()> result;
        std::transform(kEntries.begin(), kEntries.end(), result.begin(),
                       [](const Entry& entry) { return entry.make(); });
        return result;
    }();
    return built;
}

} // namespace

const Mesh* findMesh(std::string_view name) {
    const auto found = std::find(kNames.begin(), kNames.end(), name);
    if (found == kNames.end()) {
        return nullptr;
    }
    return &meshes()[static_cast<size_t>(found - kNames.begin())];
}

std::span<const std::string_view> meshNames() {
    return kNames;
}

} // namespace app::art
