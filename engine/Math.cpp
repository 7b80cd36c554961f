/*
 * Stateless helpers for rounding, stepping towards a target, and building or reading rotations.
 * Very short vectors and nearly parallel axes get branches of their own, because the general
 * formulas divide by a length or a sine. The two Euler functions are a pair: the angles are read
 * from the matrix of the same Y * X * Z product that builds the quaternion.
 */
#include "engine/Math.hpp"

#include <cmath>

namespace engine {

int roundHalfEven(double value) {
    double floorValue = std::floor(value);
    double diff = value - floorValue;
    if (diff > 0.5)
        return static_cast<int>(floorValue + 1);
    if (diff < 0.5)
        return static_cast<int>(floorValue);
    // Only an exact half gets here: 2.5 has floor 2 and stays 2, 3.5 has floor 3 and becomes 4,
    // -2.5 has floor -3 and becomes -2.
    auto even = static_cast<long long>(floorValue);
    return static_cast<int>(even % 2 == 0 ? even : even + 1);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 delta = target - current;
    float distance = glm::length(delta);
    if (distance <= maxDistance || distance == 0.0f)
        return target;
    return current + delta / distance * maxDistance;
}

Vec3 slerpVectors(const Vec3& from, const Vec3& to, float t) {
    float lenFrom = glm::length(from);
    float lenTo = glm::length(to);
    if (lenFrom < 1e-6f || lenTo < 1e-6f)
        return from + (to - from) * t;
    Vec3 a = from / lenFrom;
    Vec3 b = to / lenTo;
    float dot = glm::clamp(glm::dot(a, b), -1.0f, 1.0f);
    float angle = std::acos(dot);
    float length = lenFrom + (lenTo - lenFrom) * t;
    // The sine of so small an angle is too close to zero to divide by; a straight blend is just as
    // good here.
    if (angle < 1e-4f)
        return glm::normalize(a + (b - a) * t) * length;
    Vec3 dir = (std::sin((1 - t) * angle) * a + std::sin(t * angle) * b) / std::sin(angle);
    return dir * length;
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f)
        return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(forward);
    Vec3 u = up;
    // With up almost along forward their cross product vanishes, so another axis stands in: Z,
    // unless forward itself leans that way, then X.
    if (std::fabs(glm::dot(f, glm::normalize(up))) > 0.9999f)
        u = std::fabs(f.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    Vec3 r = glm::normalize(glm::cross(u, f));
    Vec3 realUp = glm::cross(f, r);
    glm::mat3 m(r, realUp, f);
    return glm::normalize(glm::quat_cast(m));
}

namespace {
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0)
        d += 360.0f;
    // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added; this brings
    // it back to 0.
    if (d >= 360.0f)
        d -= 360.0f;
    return d;
}
} // namespace

Quat fromEulerDegrees(const Vec3& e) {
    Vec3 r = glm::radians(e);
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vec3 toEulerDegrees(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row]
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // At a pitch of 90 degrees up or down, yaw and roll turn about the same axis, so yaw takes
        // the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

} // namespace engine
