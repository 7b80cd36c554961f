/*
 * Captures a camera's matrices, pose and pixel viewport for one frame, and derives the scale of
 * things at a distance. The view keeps a pointer to the camera, which pixelsPerUnit reads, so the
 * camera must outlive it.
 */
#include "app/CameraView.hpp"

#include "engine/Object.hpp"

#include <algorithm>
#include <cmath>

namespace app {

CameraView CameraView::of(const engine::Camera& camera, const GameView& game) {
    CameraView v;
    v.camera = &camera;
    const glm::vec2 screen = game.size();
    v.view = camera.view();
    v.projection = camera.projection(screen);
    v.viewProjection = v.projection * v.view;
    const engine::Transform& t = camera.transform();
    v.position = t.position();
    v.forward = t.forward();
    v.right = t.right();
    v.up = t.up();
    const engine::ViewRect& r = camera.viewport;
    // Edges are rounded rather than sizes, so neighbouring viewports meet exactly: halves of a 101
    // pixel screen both use edge 51 and get widths 51 and 50.
    const int x0 = static_cast<int>(std::lround(r.x * screen.x));
    const int y0 = static_cast<int>(std::lround(r.y * screen.y));
    const int x1 = static_cast<int>(std::lround((r.x + r.width) * screen.x));
    const int y1 = static_cast<int>(std::lround((r.y + r.height) * screen.y));
    v.viewport = {game.x + x0, game.y + y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    return v;
}

float CameraView::pixelsPerUnit(float distance) const {
    const float height = static_cast<float>(viewport.height);
    if (camera->orthographic)
        return height / std::max(2 * camera->orthographicSize, 1e-4f);
    const float halfFov = glm::radians(camera->fieldOfView) / 2;
    // At 90 degrees and distance 5 the view is 10 units high, so 960 pixels give 96 per unit.
    // Distances short of the near plane count as the near plane.
    return height / std::max(2 * std::max(distance, camera->nearClip) * std::tan(halfFov), 1e-4f);
}

} // namespace app
