#pragma once

#include "app/Letterbox.hpp"
#include "engine/Camera.hpp"

#include <glm/glm.hpp>

namespace app {

// One camera as this frame draws it: its matrices, pose and pixel viewport in the drawable.
struct CameraView {
    const engine::Camera* camera = nullptr;
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::mat4 viewProjection{1};
    glm::vec3 position{0};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    GameView viewport; // drawable pixels, origin bottom left

    static CameraView of(const engine::Camera& camera, const GameView& game);
    // Screen pixels covered by one world unit at the given distance in front of the camera.
    float pixelsPerUnit(float distance) const;
    float distanceTo(const glm::vec3& world) const { return glm::dot(world - position, forward); }
};

} // namespace app
