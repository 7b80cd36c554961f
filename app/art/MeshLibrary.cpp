/*
 * Looks up meshes by name through a fixed table that pairs each name with the function that makes
 * the mesh. The table itself is the template argument of ArtLibrary, so both functions below refer
 * to the same library and share its meshes and names.
 */
#include "app/art/MeshLibrary.hpp"

#include <array>

#include "app/art/ArtLibrary.hpp"
#include "app/art/FigureMeshes.hpp"
#include "app/art/ItemMeshes.hpp"
#include "app/art/SceneryMeshes.hpp"

namespace app::art {
namespace {

using Entry = ArtMaker<Mesh>;

// Must stay constexpr to serve as a template argument. The array's size is deduced, so a new mesh
// needs only a new entry here, and its name then also appears in meshNames().
constexpr std::array kMeshes = {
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

} // namespace

const Mesh* findMesh(std::string_view name) {
    return ArtLibrary<kMeshes>::find(name);
}

std::span<const std::string_view> meshNames() {
    // A view of the library's own list, so nothing is copied.
    return ArtLibrary<kMeshes>::names;
}

} // namespace app::art
