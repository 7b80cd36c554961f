/*
 * Finds the enemy among the limb's parents on enabling, then checks its isRigidBody at each
 * contact before playing a random clip.
 */
#include "runner/RigidBodyCollide.hpp"

#include "feedback/VrelAudioManager.hpp"
#include "runner/VrelEnemy.hpp"

void RigidBodyCollide::onEnable() {
    thisEnemy = object().getInParent<Vrelmont::VrelEnemy>();
}

void RigidBodyCollide::onCollisionEnter(const engine::Collision&) {
    if (!thisEnemy || !thisEnemy->isRigidBody)
        return;
    if (auto* audio = VrelAudioManager::Instance.get())
        audio->audioSource->playOneShot(audio->RandomClip(audio->BodyFallSounds));
}
