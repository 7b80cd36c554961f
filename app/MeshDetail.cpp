/*
 * Picks a mesh's far version when its error on screen is small enough: 0.02 units at scale 2 and
 * 20 pixels per unit cover 0.8 pixels, under the limit of 1.
 */
#include "app/MeshDetail.hpp"

namespace app {

const GpuMesh& meshForDistance(const GpuMesh& mesh, float scale, float pixelsPerUnit) {
    if (mesh.far && mesh.farError * scale * pixelsPerUnit < farErrorPixels)
        return *mesh.far;
    return mesh;
}

} // namespace app
