/*
 * Runs an enemy's side of a duel, frame by frame and through timed routines. Setup switches update
 * from idle taunts to fighting, where a countdown leads to Attack; AttackSequence waits for the
 * hit moment, strikes the fighter and may chain into Attack again. Hurt cancels that attack and
 * starts HurtSequence, which lands the fighter's blow, lowers health and then hands on to the
 * fighter's next blow or ends the enemy. The routines share isAttacking, comboLengthCount,
 * hitsRecieved and isDead, which can change during a wait and so are read again after it.
 */
#include "feedback/VibrationManager.hpp"
#include "feedback/VrelAudioManager.hpp"
#include "runner/Placement.hpp"
#include "runner/RunnerGates.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelEnemy.hpp"

#include <algorithm>
#include <string>

namespace Vrelmont {

namespace {
constexpr float chargePerBlow = 0.1f;
// HurtSequence multiplies this by the fighter's collectToAttackDelay: a count of 5 holds the blow
// back for 0.5 seconds.
constexpr float collectStepSeconds = 0.1f;
constexpr float strafeChangeSeconds = 2;
constexpr float strafeDegreesPerSecond = 10;
constexpr int tauntRateMin = 3, tauntRateMax = 12; // whole seconds, upper bound exclusive
// Hurt counts a blow before HurtSequence compares with <=, so with power left blows 1 and 2 go on
// without a look at health, and blow 3 is the first to reach the death check.
constexpr int hitsBeforeDeathCheck = 2;

void heavyImpact() {
    if (auto* haptics = VibrationManager::_instance.get())
        haptics->HeavyImpactHaptic();
}

VrelCharacter& fighter() {
    auto* f = VrelCharacter::Instance.get();
    if (!f)
        throw engine::SetupError("enemy: no fighter in the scene");
    return *f;
}

bool fighterHasPower() {
    return fighter().StatValue("Attack") >= 1;
}
} // namespace

void VrelEnemy::awake() {
    thisAnimator->setEnabled(true);
    levelController = runnergates::findLevelController(runtime());
    if (thisRigidbody) {
        thisRigidbody->setKinematic(true);
        thisRigidbody->setUseGravity(false);
    }
    std::vector<engine::Rigidbody*> bodies;
    object().getAllInChildren(bodies);
    rigidBodies.clear();
    for (engine::Rigidbody* body : bodies) {
        body->setKinematic(true);
        body->setUseGravity(false);
        rigidBodies.emplace_back(body);
    }
    runnergates::showEnemyLabel(enemyUI.get(), false);
    thisTransform = &object();
}

void VrelEnemy::start() {
    SetWeapon(hasWeapon);
    if (auto* f = VrelCharacter::Instance.get())
        currentTarget = &f->object();
    tauntRate = static_cast<float>(runtime().random().range(tauntRateMin, tauntRateMax));
}

void VrelEnemy::Setup() {
    if (names.empty())
        throw engine::SetupError("enemy \"" + object().name + "\" has no names");
    runnergates::showEnemyLabel(enemyUI.get(), true);
    runnergates::nameEnemyLabel(
        enemyUI.get(),
        names[static_cast<std::size_t>(runtime().random().range(0, static_cast<int>(names.size())))]);
    // Whatever health the enemy has on entering the fight counts as full, and HurtSequence clamps
    // to it, so health has to be set before Setup is called.
    healthMax = health;
    runnergates::showEnemyHealth(enemyUI.get(), health, health);
    if (runtime().random().value() < firstAttackChance)
        attackRateCount = 0;
    else
        attackRateCount = runtime().random().range(attackRateMin, attackRateMax);
    inCombat = true;
}

void VrelEnemy::update() {
    if (attacks.empty())
        return;
    float dt = runtime().time().deltaTime;
    engine::Random& random = runtime().random();
    if (currentTarget)
        runner::turnTowards(transform(), currentTarget->transform.position() - transform().position(),
                            rotateSpeed * dt);

    if (inCombat) {
        // During an attack both the countdown and the circling stand still; they resume once
        // AttackSequence or Hurt clears isAttacking.
        if (!isAttacking) {
            if (attackRateCount > 0) {
                attackRateCount -= dt;
            } else {
                // The count is the number of follow-ups, each used up by AttackSequence: a count
                // of 2 gives three attacks in a row. With comboLength 4 the draw is 2 or 3, the
                // upper bound being exclusive.
                if (random.value() < comboChance && comboLengthCount <= 0)
                    comboLengthCount = random.range(2, comboLength);
                Attack();
            }
            transform().rotateAround(currentTarget->transform.position(), {0, 1, 0},
                                     dt * strafeSpeed * static_cast<float>(strafeDirection));
            if (strafeRate > 0) {
                strafeRate -= dt;
            } else {
                strafeRate = strafeChangeSeconds;
                strafeDirection = -strafeDirection;
                // One draw decides both speed and animation, so the two agree: 0.3 stands still,
                // 0.7 circles at 10 degrees a second.
                float v = random.value();
                strafeSpeed = v < 0.5f ? 0 : strafeDegreesPerSecond;
                thisAnimator->setBool("Strafe", v >= 0.5f);
            }
        }
        return;
    }

    if (tauntRate > 0) {
        tauntRate -= dt;
    } else {
        tauntRate = static_cast<float>(random.range(tauntRateMin, tauntRateMax));
        thisAnimator->play("Taunt" + std::to_string(random.range(1, 3)));
    }
}

void VrelEnemy::Attack() {
    if (runnergates::levelIsOver(levelController.get()))
        return;
    isAttacking = true;
    engine::Ref<VrelAttack> move =
        attacks[static_cast<std::size_t>(runtime().random().range(0, static_cast<int>(attacks.size())))];
    thisAnimator->play(move->attackAnimation);
    // A new attack restarts the count, which gives the fighter's next blows their run without a
    // death check again.
    hitsRecieved = 0;
    startRoutine(AttackSequence(move));
}

engine::Routine VrelEnemy::AttackSequence(engine::Ref<VrelAttack> attack) {
    co_await engine::WaitSeconds{attack->hitDelay};
    // Every attack that reaches its hit moment charges the bar, interrupted or not.
    runnergates::chargeWeaponBar(chargePerBlow);
    // Hurt clears isAttacking during the wait to call the blow off; it also zeroes
    // comboLengthCount, so the routine then ends at the check below.
    if (isAttacking) {
        fighter().HurtPlayer(*attack, damageMultiplier);
        if (auto* audio = VrelAudioManager::Instance.get())
            audio->PlaySound(audio->RandomClip(audio->SimplePunchSounds));
        attackRateCount = runtime().random().range(attackRateMin, attackRateMax);
        heavyImpact();
        thisAnimator->setInteger("Attack", 0);
    }
    if (comboLengthCount <= 0) {
        isAttacking = false;
        co_return;
    }
    comboLengthCount -= 1;
    co_await engine::WaitSeconds{attack->duration - attack->hitDelay};
    // A follow-up already waiting here starts even if a blow of the fighter came meanwhile; intended.
    Attack();
}

// Takes effect in two parts: the enemy's own attack is cancelled and its countdown redrawn now,
// while the damage waits for the hit moment in HurtSequence.
void VrelEnemy::Hurt(engine::Ref<VrelAttack> attack, BlockKind::Type type, float multiplier) {
    isAttacking = false;
    comboLengthCount = 0;
    attackRateCount = runtime().random().range(attackRateMin, attackRateMax);
    hitsRecieved += 1;
    startRoutine(HurtSequence(attack, type, multiplier));
}

engine::Routine VrelEnemy::HurtSequence(engine::Ref<VrelAttack> attack, BlockKind::Type type,
                                        float multiplier) {
    // The first blow after a chain waits for its collected pieces to arrive.
    co_await engine::WaitSeconds{fighter().collectToAttackDelay * collectStepSeconds};
    if (!isDead) {
        fighter().collectToAttackDelay = 0;
        fighter().thisAnimator->play(attack->attackAnimation);
    }
    co_await engine::WaitSeconds{attack->hitDelay};
    // Another sequence may have ended the enemy during either wait; a blow that comes too late
    // must not charge the bar, pay coins or show damage.
    if (isDead)
        co_return;

    runnergates::chargeWeaponBar(chargePerBlow);
    if (coinsOnHit >= 1)
        startRoutine(SpawnCoin(coinsOnHit));
    heavyImpact();
    thisAnimator->play(attack->enemyAnimation);
    float damage = multiplier * static_cast<float>(attack->damage);
    health = std::clamp(health - damage, 0.0f, healthMax);
    runnergates::showEnemyHealth(enemyUI.get(), health, healthMax);
    runnergates::showHitDamage(engine::roundHalfEven(damage), attack->hitForce.x);
    if (auto* audio = VrelAudioManager::Instance.get())
        // Length - 1, not length: the last clip of a list of two or more is never heard; intended.
        audio->PlaySoundIndex(soundHit, runtime().random().range(0, static_cast<int>(soundHit.size()) - 1));

    // Health plays no part here: with power left, the first three blows since the enemy's last
    // attack all land, even after health has reached 0; intended.
    if (fighterHasPower() && hitsRecieved <= hitsBeforeDeathCheck) {
        // hitDelay has already passed, so just the rest of the move is waited for: a duration of
        // 1.0 with a hitDelay of 0.4 leaves 0.6 seconds.
        co_await engine::WaitSeconds{attack->duration - attack->hitDelay};
        // Another blow sequence of this fight may have spent the last power, or a finishing blow
        // emptied it, while this one waited: striking now would take the power below 0.
        if (isDead)
            co_return;
        if (fighterHasPower()) {
            fighter().AttackEnemy(this, type, multiplier);
            co_return;
        }
    }
    // Reached from the third blow on, or earlier when the power has run out, even during the wait
    // above. Blows before that may have brought health to 0 without ending the enemy.
    if (health <= 0) {
        Die(attack->hitForce);
        fighter().LastHit();
        co_return;
    }
    if (fighterHasPower()) {
        co_await engine::WaitSeconds{attack->duration - attack->hitDelay};
        if (!isDead && fighterHasPower())
            fighter().AttackEnemy(this, type, multiplier);
    }
}

} // namespace Vrelmont
