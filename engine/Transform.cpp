/*
 * Turns local position, rotation and scale into world values and back. A read climbs the parent
 * chain to the root, then compares each cache with the local values and the parent's version on
 * the way down, rebuilding where they differ. Setters change only the local fields, converting
 * world values through the parent; the next read notices. The cache is mutable, so const reads
 * write to it.
 */
#include "engine/Transform.hpp"

#include "engine/Object.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <atomic>
#include <cstring>

namespace engine {

Transform* Transform::parent() const {
    return owner_->parent() ? &owner_->parent()->transform : nullptr;
}

Mat4 Transform::localMatrix() const {
    // Applied right to left: scale, rotation, translation. With scale 2, no rotation and position
    // (5,0,0), the local point (1,0,0) lands at (7,0,0).
    return glm::scale(glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation), localScale);
}

namespace {

// Versions are unique across all transforms, so a child can tell its parent's matrix changed even
// when the parent was replaced by another one at the same address.
std::atomic<std::uint64_t> lastWorldVersion{0};

} // namespace

const Mat4& Transform::localToWorld() const {
    return checkedWorld(0);
}

const Mat4& Transform::checkedWorld(std::uint64_t readPass) const {
    if (readPass != 0 && cache_.readPass == readPass)
        return cache_.world;
    // A read outside a pass stores 0 here, so the next read inside a pass checks again.
    cache_.readPass = readPass;
    const Transform* p = parent();
    // The parent is brought up to date first, because its version is compared below.
    const Mat4* parentWorld = p ? &p->checkedWorld(readPass) : nullptr;
    const std::uint64_t parentVersion = p ? p->cache_.version : 0;
    // Bitwise comparison: a few wide compares instead of ten float ones on the hottest path of a
    // frame; the only cost of its strictness (-0 against 0) is a needless recompute.
    if (cache_.version != 0 && cache_.parentVersion == parentVersion &&
        std::memcmp(&cache_.position, &localPosition, sizeof(Vec3)) == 0 &&
        std::memcmp(&cache_.rotation, &localRotation, sizeof(Quat)) == 0 &&
        std::memcmp(&cache_.scale, &localScale, sizeof(Vec3)) == 0)
        return cache_.world;
    cache_.position = localPosition;
    cache_.rotation = localRotation;
    cache_.scale = localScale;
    cache_.parentVersion = parentVersion;
    cache_.world = parentWorld ? *parentWorld * localMatrix() : localMatrix();
    cache_.worldRotation = p ? p->cache_.worldRotation * localRotation : localRotation;
    // A new number makes the children see a mismatch and rebuild at their own next read. Counting
    // starts at 1, leaving 0 for an empty cache.
    cache_.version = lastWorldVersion.fetch_add(1, std::memory_order_relaxed) + 1;
    return cache_.world;
}

Transform::World Transform::world(std::uint64_t readPass) const {
    const Mat4& matrix = checkedWorld(readPass);
    return {Vec3(matrix[3]), cache_.worldRotation, cache_.version};
}

std::uint64_t Transform::startReadPass() {
    static std::atomic<std::uint64_t> lastPass{0};
    return lastPass.fetch_add(1, std::memory_order_relaxed) + 1;
}

const Mat4& Transform::worldToLocal() const {
    return matrices().toLocal;
}

Transform::Matrices Transform::matrices(std::uint64_t readPass) const {
    const Mat4& world = checkedWorld(readPass);
    if (cache_.inverseVersion != cache_.version) {
        cache_.inverse = glm::inverse(world);
        cache_.inverseVersion = cache_.version;
    }
    return {world, cache_.inverse};
}

Vec3 Transform::position() const {
    return Vec3(localToWorld()[3]);
}

void Transform::setPosition(const Vec3& world) {
    Transform* p = parent();
    localPosition = p ? p->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    // Called to refresh the cache; worldRotation may be out of date before it.
    localToWorld();
    return cache_.worldRotation;
}

void Transform::setRotation(const Quat& world) {
    Transform* p = parent();
    // World is parent times local, so the parent's turn is undone on the left: world 90 degrees
    // under a parent at 30, about one axis, gives local 60.
    localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * localScale : localScale;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * glm::vec4(local, 1));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * glm::vec4(world, 1));
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 dir = worldTarget - position();
    if (glm::length(dir) > 1e-6f)
        setRotation(lookRotation(dir, worldUp));
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-9f)
        return;
    Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the point is turned and added back: 90 degrees about Y through the origin
    // moves (0,0,1) to (1,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::rotateSelf(const Vec3& eulerDegrees) {
    setRotation(rotation() * fromEulerDegrees(eulerDegrees));
}

Transform* Transform::find(std::string_view path) const {
    Object* found = owner_->find(path);
    return found ? &found->transform : nullptr;
}

} // namespace engine
