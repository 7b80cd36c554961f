#include "runner/Placement.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace runner {

engine::Object& instantiateAt(engine::Runtime& runtime, const engine::Template& recipe,
                              const engine::Vec3& position, const engine::Quat& rotation,
                              engine::Object* parent) {
    if (!recipe)
        throw engine::SetupError("instantiate: empty template");
    engine::Template placed{recipe.name, [&](engine::Runtime& rt, engine::Object* under) -> engine::Object& {
                                engine::Object& root = recipe.build(rt, under);
                                root.transform.setPosition(position);
                                root.transform.setRotation(rotation);
                                return root;
                            }};
    return *runtime.instantiate(placed, parent);
}

void turnTowards(engine::Transform& transform, const engine::Vec3& direction, float fraction) {
    if (glm::length(direction) < 1e-6f)
        return;
    engine::Quat wanted = engine::lookRotation(glm::normalize(direction));
    transform.setRotation(glm::slerp(transform.rotation(), wanted, std::clamp(fraction, 0.0f, 1.0f)));
}

} // namespace runner
