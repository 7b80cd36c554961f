#pragma once

#include "app/art/Mesh.hpp"

namespace app::art {

// Coins, weapons, obstacles and effects. The coin and the spark are white for their material
// colour; weapons and the wall carry their own palette.
Mesh makeCoin(); // upright disc of diameter 1 facing +Z, spun about Y
// Weapons have their origin at the point the fist grips and extend along +Y, about 1 long.
Mesh makeWeaponBat();
Mesh makeWeaponSword();
Mesh makeWeaponBottle(); // held by the neck
Mesh makeWeaponPipe();
Mesh makeObstacleWall(); // brick wall 1 wide, 1 tall, 0.24 thick, standing on y = 0
Mesh makeEffectSpark();  // six-pointed star of radius 0.5 around the origin

} // namespace app::art
