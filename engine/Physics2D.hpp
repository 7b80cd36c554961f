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
//
// Queries read the colliders where they stood at the first query of the frame: the board casts
// a hundred short probes a frame against cells that do not move, and a flat table of world boxes
// answers them without walking every cell's transform for every probe. A collider moved later in
// the same frame is seen where it went from the next frame on, or at once after syncTransforms().
class Physics2D {
public:
    // The closest collider on the mask's layers hit by the ray (the first registered on a tie); a
    // ray that starts inside a box hits it at distance 0.
    RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) const;
    BoxCollider2D* overlapPoint(Vec2 point, std::uint32_t layerMask) const;

    void add(BoxCollider2D* collider);
    void remove(BoxCollider2D* collider);
    // Reads the colliders' poses again at the next query (the runtime calls it as a frame begins).
    void syncTransforms() { synced_ = false; }

private:
    struct Placed {
        BoxCollider2D* collider;
        std::uint32_t layerBit;
        Mat4 toLocal;
        float z;
        Vec2 offset;
        Vec2 half;
        Vec2 worldMin; // bounds of the box in the world's XY plane
        Vec2 worldMax;
    };
    void sync() const;

    std::vector<BoxCollider2D*> colliders_;
    mutable std::vector<Placed> placed_;
    mutable bool synced_ = false;
};

} // namespace engine
