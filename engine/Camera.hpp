#pragma once

#include "engine/Component.hpp"

#include <cstdint>

namespace engine {

// Normalised rectangle of the screen (0..1, origin bottom left).
struct ViewRect {
    float x = 0, y = 0, width = 1, height = 1;
    bool contains(Vec2 normalised) const {
        return normalised.x >= x && normalised.x <= x + width && normalised.y >= y &&
               normalised.y <= y + height;
    }
};

// A view into the scene. The front-end draws each enabled camera in depth order into its
// viewport; pointer events reach the 2D colliders that an orthographic camera sees.
class Camera : public Cloneable<Camera> {
public:
    bool orthographic = false;
    float orthographicSize = 5; // half the view height in world units
    float fieldOfView = 60;     // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    ViewRect viewport;
    int depth = 0;
    std::uint32_t cullingMask = 0xFFFFFFFFu; // layers this camera draws and hit-tests
    Color background{0, 0, 0, 1};
    bool clearsBackground = true;

    Mat4 view() const;
    Mat4 projection(Vec2 screenSize) const;
    // Screen pixel to world point at the given distance in front of the camera.
    Vec3 screenToWorld(Vec2 screen, Vec2 screenSize, float distance) const;
    Vec2 worldToScreen(const Vec3& world, Vec2 screenSize) const;
    bool sees(int layer) const { return (cullingMask >> layer) & 1u; }
    // The main camera is the enabled camera tagged "MainCamera".
    static Camera* main(class Runtime& runtime);

protected:
    // Enabled cameras are listed with the runtime, so finding one never walks the scene.
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
