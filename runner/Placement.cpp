/*
 * Two helpers for placing objects in the world: one builds a template at a given pose, the other
 * turns a transform by a fraction of the way. The first wraps the caller's template in a temporary
 * one, so the pose is set inside the build step rather than after instantiate returns.
 */
#include "runner/Placement.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace runner {

engine::Object& instantiateAt(engine::Runtime& runtime, const engine::Template& recipe,
                              const engine::Vec3& position, const engine::Quat& rotation,
                              engine::Object* parent) {
    if (!recipe)
        throw engine::SetupError("instantiate: empty template");
    // One reference captured, so the recipe's wrapper holds it in place and builds nothing.
    struct Placing {
        const engine::Template& recipe;
        const engine::Vec3& position;
        const engine::Quat& rotation;
    } placing{recipe, position, rotation};
    engine::Template placed{recipe.name,
                            [&placing](engine::Runtime& rt, engine::Object* under) -> engine::Object& {
                                engine::Object& root = placing.recipe.build(rt, under);
                                root.transform.setPosition(placing.position);
                                root.transform.setRotation(placing.rotation);
                                return root;
                            }};
    return *runtime.instantiate(placed, parent);
}

void turnTowards(engine::Transform& transform, const engine::Vec3& direction, float fraction) {
    // Normalizing a vector this close to zero would give no usable direction.
    if (glm::length(direction) < 1e-6f)
        return;
    engine::Quat wanted = engine::lookRotation(glm::normalize(direction));
    // With 90 degrees to go, a fraction of 0.25 turns by 22.5; 1.5 counts as 1 and faces the
    // direction fully.
    transform.setRotation(glm::slerp(transform.rotation(), wanted, std::clamp(fraction, 0.0f, 1.0f)));
}

} // namespace runner
