#include "app/MeshDetail.hpp"

#include "app/CameraView.hpp"

#include <gtest/gtest.h>

namespace {

// The game's chase view: 55 degrees high, 480 pixels tall in a 540x960 window. One world unit
// covers 461.1 pixels at a distance of 1, so a gap of 2 cm covers one pixel at 9.22 and less
// than one past it.
struct Lens {
    engine::Camera camera;
    app::CameraView view;
    Lens() {
        camera.fieldOfView = 55;
        view.camera = &camera;
        view.viewport = {0, 480, 540, 480};
    }
};

// A mesh with a far version that strays 2 cm from it, and one without.
struct Meshes {
    app::GpuMesh withFar;
    app::GpuMesh alone;
    Meshes() {
        withFar.far = std::make_unique<app::GpuMesh>();
        withFar.farError = 0.02f;
    }
};

TEST(MeshDetail, TheFarVersionIsDrawnOnceItsDifferenceCoversUnderAPixel) {
    const Lens lens;
    const Meshes meshes;
    struct Case {
        const char* label;
        const app::GpuMesh& mesh;
        float scale;
        float distance;
        bool far;
    };
    const Case cases[] = {
        {"near", meshes.withFar, 1, 3, false},
        {"inside the camera's near clip", meshes.withFar, 1, 0.1f, false},
        {"just before the switch", meshes.withFar, 1, 9.1f, false},
        {"just past the switch", meshes.withFar, 1, 9.3f, true},
        {"deep in the fog", meshes.withFar, 1, 200, true},
        // Scaled up five times, its gaps are five times wider, so it switches five times further.
        {"a large instance at the small one's switch", meshes.withFar, 5, 9.3f, false},
        {"a large instance just before its switch", meshes.withFar, 5, 46.0f, false},
        {"a large instance just past its switch", meshes.withFar, 5, 46.3f, true},
        {"no far version, near", meshes.alone, 1, 3, false},
        {"no far version, deep in the fog", meshes.alone, 1, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const app::GpuMesh& drawn =
            app::meshForDistance(c.mesh, c.scale, lens.view.pixelsPerUnit(c.distance));
        EXPECT_EQ(&drawn, c.far ? c.mesh.far.get() : &c.mesh);
    }
}

TEST(MeshDetail, AFarVersionIdenticalToTheFullMeshIsDrawnAtAnyDistance) {
    const Lens lens;
    app::GpuMesh mesh;
    mesh.far = std::make_unique<app::GpuMesh>();
    EXPECT_EQ(&app::meshForDistance(mesh, 1, lens.view.pixelsPerUnit(0.5f)), mesh.far.get());
}

} // namespace
