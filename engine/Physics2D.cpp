/*
 * Answers 2D ray and point queries from a table of placed boxes. Colliders join the list when
 * enabled and leave it when disabled; either change only marks the table stale, and the next query
 * rebuilds it through sync(). The exact tests run in each box's own frame, so rotated and scaled
 * boxes need no special case.
 */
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

namespace {

// Distance along the segment a..b (in the box's own frame, the box centred on the origin) to the
// box, or -1 when it misses; a segment that starts inside hits at 0.
float segmentHit(Vec2 a, Vec2 b, Vec2 half, float length) {
    // Narrows the segment's range 0..1 to the part between the box's sides, one axis at a time.
    // From (-3, 0) to (1, 0) with half size 1 and length 4, x leaves 0.5..1 and the hit is at 2.
    const Vec2 d = b - a;
    float tMin = 0, tMax = 1;
    for (int axis = 0; axis < 2; ++axis) {
        // Parallel to this pair of sides: the segment is between them all along or never, and
        // dividing by d would be meaningless.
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
    // The fraction along the segment is the same in local and world space, so the world length
    // gives a world distance even for a scaled box.
    return tMin * length;
}

} // namespace

void Physics2D::add(BoxCollider2D* collider) {
    if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end())
        colliders_.push_back(collider);
    synced_ = false;
}

void Physics2D::remove(BoxCollider2D* collider) {
    std::erase(colliders_, collider);
    synced_ = false;
}

void Physics2D::sync() const {
    placed_.clear();
    // The cells of a board share their parents: each parent is checked once for all of them.
    const std::uint64_t reading = Transform::startReadPass();
    for (BoxCollider2D* c : colliders_) {
        const Transform::Matrices m = c->transform().matrices(reading);
        Placed p{c,
                 1u << c->object().layer,
                 m.toLocal,
                 m.toWorld[3].z,
                 c->offset,
                 c->size / 2.0f,
                 Vec2(std::numeric_limits<float>::max()),
                 Vec2(std::numeric_limits<float>::lowest())};
        // All four corners are needed, since under rotation any of them can be the outermost.
        for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
            const Vec2 world(m.toWorld * glm::vec4(p.offset + corner * p.half, 0, 1));
            p.worldMin = glm::min(p.worldMin, world);
            p.worldMax = glm::max(p.worldMax, world);
        }
        placed_.push_back(p);
    }
    synced_ = true;
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) const {
    const float len = glm::length(direction);
    if (len < 1e-9f)
        return {};
    if (!synced_)
        sync();
    // Only the heading of direction counts; its length is divided out.
    const Vec2 end = origin + direction / len * distance;
    const Vec2 lo = glm::min(origin, end), hi = glm::max(origin, end);
    RaycastHit2D best;
    best.distance = std::numeric_limits<float>::max();
    for (const Placed& p : placed_) {
        // A cheap test of world bounds that spares most misses the matrix work; a box that passes
        // may still be missed.
        if (!(layerMask & p.layerBit) || p.worldMax.x < lo.x || p.worldMin.x > hi.x || p.worldMax.y < lo.y ||
            p.worldMin.y > hi.y)
            continue;
        // The point is given the object's own depth, so that on a tilted object its local x and y
        // are not shifted by the object's distance from z 0.
        const Vec2 a = Vec2(p.toLocal * glm::vec4(origin, p.z, 1)) - p.offset;
        const Vec2 b = Vec2(p.toLocal * glm::vec4(end, p.z, 1)) - p.offset;
        const float hit = segmentHit(a, b, p.half, distance);
        if (hit >= 0 && hit < best.distance) {
            best.collider = p.collider;
            best.distance = hit;
        }
    }
    // On a miss best still holds the huge starting distance, so a fresh result with distance 0 is
    // returned.
    return best.collider ? best : RaycastHit2D{};
}

BoxCollider2D* Physics2D::overlapPoint(Vec2 point, std::uint32_t layerMask) const {
    if (!synced_)
        sync();
    for (const Placed& p : placed_) {
        if (!(layerMask & p.layerBit))
            continue;
        const Vec2 local = Vec2(p.toLocal * glm::vec4(point, p.z, 1)) - p.offset;
        // Edges count as inside. Where boxes overlap, the one enabled first wins, whatever its
        // depth.
        if (std::fabs(local.x) <= p.half.x && std::fabs(local.y) <= p.half.y)
            return p.collider;
    }
    return nullptr;
}

} // namespace engine
