#include "engine/Transform.hpp"

#include "engine/Object.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform* Transform::parent() const {
    return owner_->parent() ? &owner_->parent()->transform : nullptr;
}

Mat4 Transform::localMatrix() const {
    return glm::scale(glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation), localScale);
}

Mat4 Transform::localToWorld() const {
    Transform* p = parent();
    return p ? p->localToWorld() * localMatrix() : localMatrix();
}

Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 Transform::position() const {
    return Vec3(localToWorld()[3]);
}

void Transform::setPosition(const Vec3& world) {
    Transform* p = parent();
    localPosition = p ? p->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::setRotation(const Quat& world) {
    Transform* p = parent();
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
