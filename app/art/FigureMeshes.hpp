#pragma once

#include "app/art/Mesh.hpp"

namespace app::art {

// Parts of a humanoid fighter 1.8 units tall, in those units, each with its origin at the joint it
// turns about. The rest pose stands on y = 0 facing +Z with the arms hanging; joint offsets from the
// parent's joint:
//   pelvis (root) at (0, 0.95, 0); torso from pelvis (0, 0.12, 0); head and hair from torso
//   (0, 0.45, 0); upperArm from torso (+-0.24, 0.40, 0); forearm from upperArm (0, -0.30, 0);
//   fist from forearm (0, -0.26, 0); thigh from pelvis (+-0.10, -0.05, 0); shin from thigh
//   (0, -0.43, 0); foot from shin (0, -0.40, 0).
// Every part is white so the skin and outfit colours come from the material; the eyes and soles are
// dark shades that stay dark under any colour.
Mesh makeFigureHead();
Mesh makeFigureHair();
Mesh makeFigureTorso();
Mesh makeFigurePelvis();
Mesh makeFigureUpperArm();
Mesh makeFigureForearm();
Mesh makeFigureFist();
Mesh makeFigureThigh();
Mesh makeFigureShin();
Mesh makeFigureFoot();

} // namespace app::art
