/*
 * Turns a component's transform, lens settings and viewport into matrices, and maps points between
 * screen pixels and the world. Both mapping directions build on the same projection() * view()
 * product, so a change to either matrix moves drawing and picking together. Enabling and disabling
 * keep the runtime's camera list current, and main() searches that list.
 */
#include "engine/Camera.hpp"

#include "engine/Object.hpp"
#include "engine/Runtime.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 Camera::view() const {
    const Transform& t = transform();
    // Only position and rotation enter the pose, so scaling the object does not change the view.
    Mat4 pose = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // Cameras look along their own +Z with +X to the right of the screen; view space looks down -Z,
    // so the mirror flips Z. Renderers therefore treat clockwise triangles as front-facing.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::projection(Vec2 screenSize) const {
    float aspect = (viewport.width * screenSize.x) / std::max(1.0f, viewport.height * screenSize.y);
    if (orthographic) {
        // Half the height sets the width: size 5 at aspect 0.5 shows 10 units by 5.
        float h = orthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec3 Camera::screenToWorld(Vec2 screen, Vec2 screenSize, float distance) const {
    Vec2 n = screen / screenSize;
    // Undo the viewport first, then stretch to -1..1: with x = 0.5 and width 0.5, a pixel at 0.75
    // of the screen gives 0, the viewport's middle.
    Vec2 ndc{((n.x - viewport.x) / viewport.width) * 2 - 1, ((n.y - viewport.y) / viewport.height) * 2 - 1};
    Mat4 inv = glm::inverse(projection(screenSize) * view());
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1, 1);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1, 1);
    Vec3 a = Vec3(nearPoint) / nearPoint.w;
    Vec3 b = Vec3(farPoint) / farPoint.w;
    Vec3 dir = glm::normalize(b - a);
    Vec3 eye = transform().position();
    // Orthographic rays are parallel and start on the near plane, already nearClip in front of the
    // camera, so that part is taken off.
    if (orthographic)
        return a + dir * (distance - nearClip);
    // Distance counts along forward, not along the ray: where the dot product is 0.5, a distance
    // of 10 needs 20 units of ray. The floor keeps the divisor above zero.
    return eye + dir * (distance / std::max(1e-4f, glm::dot(dir, transform().forward())));
}

Vec2 Camera::worldToScreen(const Vec3& world, Vec2 screenSize) const {
    glm::vec4 clip = projection(screenSize) * view() * glm::vec4(world, 1);
    Vec2 ndc = Vec2(clip) / clip.w;
    Vec2 n{viewport.x + (ndc.x + 1) / 2 * viewport.width, viewport.y + (ndc.y + 1) / 2 * viewport.height};
    return n * screenSize;
}

void Camera::onEnable() {
    runtime().noteCameraEnabled(*this, true);
}

void Camera::onDisable() {
    runtime().noteCameraEnabled(*this, false);
}

// With several tagged cameras the first in the runtime's list wins; null when none is enabled.
Camera* Camera::main(Runtime& runtime) {
    for (Camera* camera : runtime.enabledCameras())
        if (camera->object().tag == "MainCamera")
            return camera;
    return nullptr;
}

} // namespace engine
