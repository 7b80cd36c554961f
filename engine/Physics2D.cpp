#include "engine/Physics2D.hpp"

#include "engine/Object.hpp"
#include "engine/Runtime.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void BoxCollider2D::onEnable() {
    runtime().physics2d().add(this);
}
void BoxCollider2D::onDisable() {
    runtime().physics2d().remove(this);
}

bool BoxCollider2D::containsWorldPoint(Vec2 world) const {
    Vec3 local = transform().inverseTransformPoint(Vec3(world, transform().position().z));
    Vec2 p = Vec2(local) - offset;
    return std::fabs(p.x) <= size.x / 2 && std::fabs(p.y) <= size.y / 2;
}

float BoxCollider2D::raycast(Vec2 origin, Vec2 direction, float maxDistance) const {
    // Board probes cast many rays a frame; the matrices are read once per collider.
    const Transform::Matrices m = transform().matrices();
    const float z = m.toWorld[3].z;
    Vec2 a = Vec2(m.toLocal * glm::vec4(origin, z, 1)) - offset;
    Vec2 b = Vec2(m.toLocal * glm::vec4(origin + direction * maxDistance, z, 1)) - offset;
    Vec2 d = b - a;
    Vec2 half = size / 2.0f;
    float tMin = 0, tMax = 1;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < 1e-9f) {
            if (std::fabs(a[axis]) > half[axis])
                return -1;
            continue;
        }
        float t1 = (-half[axis] - a[axis]) / d[axis];
        float t2 = (half[axis] - a[axis]) / d[axis];
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return -1;
    }
    return tMin * maxDistance;
}

void Physics2D::add(BoxCollider2D* collider) {
    if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end())
        colliders_.push_back(collider);
}

void Physics2D::remove(BoxCollider2D* collider) {
    std::erase(colliders_, collider);
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) const {
    RaycastHit2D best;
    best.distance = std::numeric_limits<float>::max();
    float len = glm::length(direction);
    if (len < 1e-9f)
        return {};
    Vec2 dir = direction / len;
    for (BoxCollider2D* c : colliders_) {
        if (!((layerMask >> c->object().layer) & 1u))
            continue;
        float hit = c->raycast(origin, dir, distance);
        if (hit >= 0 && hit < best.distance) {
            best.collider = c;
            best.distance = hit;
        }
    }
    return best.collider ? best : RaycastHit2D{};
}

BoxCollider2D* Physics2D::overlapPoint(Vec2 point, std::uint32_t layerMask) const {
    for (BoxCollider2D* c : colliders_)
        if (((layerMask >> c->object().layer) & 1u) && c->containsWorldPoint(point))
            return c;
    return nullptr;
}

} // namespace engine
