/*
 * Takes a beaten enemy out of play. Die acts once, guarded by isDead: it hides the body or hands
 * it to physics, starts the coin drop and disables the component, while the started routine runs
 * on. For the last enemy, the fighter's LastHit also starts RemoveLooseBody, which clears the body
 * away after the chase.
 */
#include "feedback/VrelAudioManager.hpp"
#include "runner/Placement.hpp"
#include "runner/RunnerGates.hpp"
#include "runner/VrelEnemy.hpp"

namespace Vrelmont {

namespace {
constexpr float coinHeight = 2;
constexpr float coinInterval = 0.01f;
} // namespace

void VrelEnemy::Die(engine::Vec3 hitForce) {
    if (isDead)
        return;
    isDead = true;
    if (deathEffect)
        deathEffect->setActive(true);
    auto* audio = VrelAudioManager::Instance.get();
    if (bodyToHide) {
        bodyToHide->setActive(false);
    } else {
        // An animator left on would go on posing the body against the physics that takes over
        // below.
        thisAnimator->setEnabled(false);
        if (thisRigidbody) {
            thisRigidbody->setKinematic(false);
            thisRigidbody->setUseGravity(true);
            for (const auto& body : rigidBodies) {
                body->setKinematic(false);
                body->setUseGravity(true);
            }
            if (audio)
                audio->PlaySound(audio->RandomClip(audio->Death_Male5Sounds));
            isRigidBody = true;
            // Set after the body stops being kinematic, since physics does not carry a kinematic
            // body along by its velocity.
            thisRigidbody->setVelocity(hitForce);
        }
    }
    // The upper end is left out: the defaults 2 and 5 drop 2, 3 or 4 coins.
    startRoutine(SpawnCoin(runtime().random().range(minDropAmount, maxDropAmount)));
    if (audio)
        // Never the last clip of a list of two or more, as with the hit sounds; intended.
        audio->PlaySoundIndex(soundDie, runtime().random().range(0, static_cast<int>(soundDie.size()) - 1));
    setEnabled(false);
}

engine::Routine VrelEnemy::SpawnCoin(int spawns) {
    while (spawns > 0) {
        engine::Random& random = runtime().random();
        float x = random.range(-coinSpawnOffset, coinSpawnOffset);
        float y = random.range(-coinSpawnOffset, coinSpawnOffset);
        float z = random.range(-coinSpawnOffset, coinSpawnOffset);
        // With the default offset of 0.3, coins appear 1.7 to 2.3 units above the enemy.
        engine::Vec3 at = transform().position() + engine::Vec3(x, y + coinHeight, z);
        runner::instantiateAt(runtime(), runnergates::coinTemplate(levelController.get()), at,
                              engine::Quat(1, 0, 0, 0));
        spawns -= 1;
        co_await engine::WaitSeconds{coinInterval};
    }
}

engine::Routine VrelEnemy::RemoveLooseBody(float delay) {
    co_await engine::WaitSeconds{delay};
    // Fetched after the wait, because the body may have gone in the meantime.
    engine::Rigidbody* body = thisRigidbody.get();
    if (!body)
        co_return;
    if (engine::Object* puff = chaseEndEffect.get()) {
        // The position has to be read before the body's object is destroyed.
        puff->transform.setPosition(body->transform().position());
        puff->setActive(true);
    }
    runtime().destroy(body->object());
}

void VrelEnemy::SetWeapon(bool setValue) {
    if (weaponHolder)
        weaponHolder->setActive(setValue);
}

} // namespace Vrelmont
