#pragma once

#include "engine/Component.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class Runtime;

// An axis-aligned box in its object's local XY plane, for probes and pointer hits.
class BoxCollider2D : public Cloneable<BoxCollider2D> {
public:
    Vec2 size{1, 1};
    Vec2 offset{0, 0};

    bool containsWorldPoint(Vec2 world) const;
    // Distance along the ray to the box, or a negative value if the ray misses within maxDistance.
    // A ray that starts inside the box hits at distance 0.
    float raycast(Vec2 origin, Vec2 direction, float maxDistance) const;

protected:
    void onEnable() override;
    void onDisable() override;
};

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// The enabled 2D colliders of the scene, in the order they were enabled.
class Physics2D {
public:
    // The closest collider on the mask's layers hit by the ray (the first registered on a tie).
    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) const;
    BoxCollider2D* overlapPoint(Vec2 point, std::uint32_t layerMask) const;

    void add(BoxCollider2D* collider);
    void remove(BoxCollider2D* collider);

private:
    std::vector<BoxCollider2D*> colliders_;
};

} // namespace engine
