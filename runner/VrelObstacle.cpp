/*
 * Breaks a prop when a heavy, moving body enters or hits it, or when ChangeHealth uses up its
 * health. All three paths end in Destroy, whose isDead flag lets the sound and the swap to
 * destroyEffect happen once.
 */
#include "runner/VrelObstacle.hpp"

#include "feedback/VrelAudioManager.hpp"

namespace Vrelmont {

namespace {
// Both limits are strict: mass 1 or a speed of exactly 1 breaks nothing.
bool breaks(const engine::Vec3& velocity, float mass) {
    return glm::length(velocity) > 1 && mass > 1;
}
} // namespace

// A negative value is damage; calls after health has run out reach Destroy again, which returns at
// once.
void VrelObstacle::ChangeHealth(float changeValue) {
    health += changeValue;
    if (health <= 0)
        Destroy();
}

void VrelObstacle::Destroy() {
    if (isDead)
        return;
    isDead = true;
    if (auto* audio = VrelAudioManager::Instance.get())
        audio->audioSource->playOneShot(destroySound);
    if (auto* collider = object().get<engine::Collider3D>())
        collider->setEnabled(false);
    wholeObject->setActive(false);
    destroyEffect->setActive(true);
}

void VrelObstacle::onTriggerEnter(const engine::TriggerContact& contact) {
    if (!contact.other)
        return;
    if (auto* body = contact.other->get<engine::Rigidbody>())
        if (breaks(body->velocity(), body->mass))
            Destroy();
}

void VrelObstacle::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.other)
        return;
    if (auto* body = collision.other->get<engine::Rigidbody>())
        if (breaks(collision.otherVelocity, body->mass))
            Destroy();
}

} // namespace Vrelmont
