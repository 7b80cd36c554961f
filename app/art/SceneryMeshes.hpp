#pragma once

#include "app/art/Mesh.hpp"

namespace app::art {

// Track pieces and scenery. Footprints span -0.5..0.5 in x and z with the base on y = 0 (the scene
// scales them); tiles are single-sided and face up. Ground and buildings are white so the theme's
// colours show; the road and the props carry their own palette.
Mesh makeTrackRoad();       // 1 x 1 tile, asphalt with a centre dash, kerbs along z on both sides
Mesh makeTrackGround();     // 1 x 1 tile with gently faceted interior, edges flat so tiles join
Mesh makeBuildingBlock();   // 1 tall
Mesh makeBuildingTower();   // 3 tall, with a setback crown and an antenna
Mesh makeBuildingStepped(); // 1.6 tall, three tiers
Mesh makeBuildingWindows(); // facade overlay in the plane z = 0 facing +Z, x -0.5..0.5, y 0..1
Mesh makePropLamp();        // 1 tall, the arm reaching toward +Z
Mesh makePropCrate();       // 1 cube
Mesh makePropBarrier();     // 1 wide, 0.6 tall, facing +Z
Mesh makePropTree();        // 1 tall
Mesh makePropBench();       // 1 wide, seat facing +Z
Mesh makePropCone();        // 0.8 tall
// Unit sphere seen from inside, down to one band (22.5 degrees) below the horizon; color.a holds
// the elevation 0..1 (0 at and below the horizon, 1 at the zenith) for a vertical gradient.
Mesh makeSkyDome();

} // namespace app::art
