#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA in 0..1, not clamped: game code relies on colours past 1 (skin tint).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
};

// Rounds to the nearest integer, a half to the even neighbour, independent of the FPU mode.
int roundHalfEven(double value);

float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
// Interpolates direction and length separately, as positions along an arc.
Vec3 slerpVectors(const Vec3& from, const Vec3& to, float t);
Quat lookRotation(const Vec3& forward, const Vec3& up = {0, 1, 0});
// Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw), each in [0, 360).
Vec3 toEulerDegrees(const Quat& q);
Quat fromEulerDegrees(const Vec3& euler);

} // namespace engine
