#pragma once

#include "engine/Runtime.hpp"

namespace runner {

// Builds a template already standing at a world pose, so the bodies that physics creates when the
// tree wakes start where the object stands (a dynamic body does not follow a later move).
engine::Object& instantiateAt(engine::Runtime& runtime, const engine::Template& recipe,
                              const engine::Vec3& position, const engine::Quat& rotation,
                              engine::Object* parent = nullptr);

// Turns an object part of the way toward facing along `direction` (spherical interpolation by
// `fraction`, clamped to 0..1); a zero direction leaves it as it is.
void turnTowards(engine::Transform& transform, const engine::Vec3& direction, float fraction);

} // namespace runner
