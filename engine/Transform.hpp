#pragma once

#include "engine/Math.hpp"

#include <cstdint>
#include <string_view>

namespace engine {

class Object;

// Position, rotation and scale of one scene object relative to its parent. The local values are
// plain fields that anyone may write; world matrices are cached, and every read checks the cache
// against the local values and the parent chain, so a world value is never stale.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    Vec3 localPosition{0, 0, 0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1, 1, 1};

    Object& object() const { return *owner_; }
    Transform* parent() const;

    Mat4 localMatrix() const;
    const Mat4& localToWorld() const;
    const Mat4& worldToLocal() const;
    struct Matrices {
        const Mat4& toWorld;
        const Mat4& toLocal;
    };
    // Both ways at the price of one check of the parent chain; within a read pass, less (see
    // startReadPass).
    Matrices matrices(std::uint64_t readPass = 0) const;

    struct World {
        Vec3 position;
        Quat rotation;
        // Changes whenever the world values may have changed (a local value of this transform or
        // of a parent was written), so a caller that kept it knows the object did not move while
        // it holds.
        std::uint64_t version;
    };
    // Position and rotation in the world, and their version, at the price of one check of the
    // parent chain; within a read pass, less (see startReadPass).
    World world(std::uint64_t readPass = 0) const;
    // For reading many objects of one tree, parents shared: within one read pass (from its start
    // to the start of the next) a transform is checked once and trusted on every later read in
    // the pass, so the caller must write no transform during it.
    static std::uint64_t startReadPass();

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(fromEulerDegrees(degrees)); }
    Vec3 localEulerAngles() const { return toEulerDegrees(localRotation); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation = fromEulerDegrees(degrees); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = {0, 1, 0});
    // Rotates the object about an axis through a world point, moving and turning it.
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    // Rotates about the object's own axes (self space).
    void rotateSelf(const Vec3& eulerDegrees);
    void translateSelf(const Vec3& delta) { setPosition(position() + rotation() * delta); }

    // Child lookup by name or slash-separated path ("Icon/Icon"); inactive children count.
    Transform* find(std::string_view path) const;

private:
    struct WorldCache {
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        Quat worldRotation{1, 0, 0, 0};  // the parents' rotations times this one, scale left out
        std::uint64_t parentVersion = 0; // 0: no parent
        std::uint64_t version = 0;       // 0: nothing cached yet; otherwise unique among all transforms
        Mat4 world{1};
        std::uint64_t inverseVersion = 0;
        Mat4 inverse{1};
        std::uint64_t readPass = 0; // the read pass that last checked this cache
    };

    // A read pass of 0 checks as ever.
    const Mat4& checkedWorld(std::uint64_t readPass) const;

    Object* owner_;
    mutable WorldCache cache_;
};

} // namespace engine
