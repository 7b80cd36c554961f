/*
 * Walks the fighter along the track and trades blows with the enemies on it. Each frame update()
 * moves toward a waypoint; on arrival it asks the track for the next one or, if an enemy stands
 * there, stops, engages it and strikes at once when power is stored. AttackEnemy pays one Attack
 * point per blow, LastHit closes the fight and schedules ResumeMoving, and HurtPlayer schedules
 * Lose when health runs out. Movement, fighting and the intake of blocks share currentEnemy, the
 * stats and the last block kind and multiplier.
 */
#include "engine/Camera.hpp"
#include "feedback/VibrationManager.hpp"
#include "feedback/VrelAudioManager.hpp"
#include "runner/Placement.hpp"
#include "runner/RunnerGates.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelEnemy.hpp"
#include "runner/VrelFatalityCamera.hpp"
#include "runner/VrelLevelGenerator.hpp"
#include "runner/VrelWaypoint.hpp"

#include <algorithm>

namespace Vrelmont {

namespace {
constexpr std::string_view attackStat = "Attack";
constexpr std::string_view healthStat = "Health";
constexpr float dashSpeed = 3;
constexpr float timescaleReturnRate = 0.5f; // per real-time second
constexpr float lastEnemyTimescale = 0.1f;
constexpr float leftoverPowerTimescale = 0.2f;
constexpr float positiveSoundDelay = 0.5f;
constexpr float positiveSoundChance = 0.7f;
constexpr engine::Vec3 fatalityKick{0, 20, 20};
constexpr float resumeDelay = 1;
constexpr float loseDelay = 0.4f;

VrelLevelGenerator& track() {
    auto* generator = VrelLevelGenerator::Instance.get();
    if (!generator)
        throw engine::SetupError("fighter: no track builder in the scene");
    return *generator;
}

engine::Vec3 positionOf(const engine::Ref<VrelWaypoint>& waypoint) {
    return waypoint->transform().position();
}

void playPositiveSoundLater() {
    if (auto* audio = VrelAudioManager::Instance.get())
        audio->PlaySoundDelayed(audio->RandomClip(audio->PositiveSounds), positiveSoundDelay);
}
} // namespace

void VrelCharacter::update() {
    const engine::Time& clock = runtime().time();
    float dt = clock.deltaTime;
    engine::Transform& self = transform();
    if (isMoving) {
        engine::Vec3 position = self.position();
        // Arrival means a distance of exactly zero, so this relies on moveTowards stopping on the
        // target instead of passing it. The waypoint is then handled one frame later, in the other
        // branch. At moveSpeed 5 the fighter covers 5 units a second, or 15 in a dash.
        if (glm::distance(position, targetPosition) > 0) {
            engine::Vec3 moved =
                engine::moveTowards(position, targetPosition, moveSpeed * speedMultiplier * dt);
            self.setPosition(moved);
            runner::turnTowards(self, targetPosition - moved, rotateSpeed * dt);
        } else {
            engine::Ref<VrelWaypoint> waypoint = track().GetCurrentWaypoint();
            if (engine::Ref<VrelEnemy> guard = waypoint->enemy) {
                // Stays set until LastHit clears it. Meanwhile AddStat turns new power straight
                // into a blow, and the last branch below keeps the fighter facing the guard.
                currentEnemy = guard;
                guard->Setup();
                guard->thisAnimator->setBool("InCombat", true);
                isMoving = false;
                thisAnimator->setBool("IsMoving", false);
                thisAnimator->setTrigger("Bump");
                // Power stored on the way pays for an opening blow, struck with the kind and
                // multiplier that AddStat last remembered.
                if (StatValue(attackStat) >= 1)
                    AttackEnemy(currentEnemy, lastType, lastMultiplier);
            } else {
                targetPosition = positionOf(track().NextWaypoint());
            }
        }
    } else if (currentEnemy) {
        runner::turnTowards(self, currentEnemy->transform().position() - self.position(), rotateSpeed * dt);
    }

    // Eases time back after slow motion. The step uses unscaled time because the scaled delta
    // would shrink with the time scale itself; from 0.1 back to 1 at 0.5 a second takes 1.8 real
    // seconds. Once both values agree, the engine's time scale is no longer written here.
    if (timescaleMultiplier != targetTimescale) {
        timescaleMultiplier = engine::moveTowards(timescaleMultiplier, targetTimescale,
                                                  timescaleReturnRate * clock.unscaledDeltaTime);
        runtime().setTimeScale(timescaleMultiplier);
    }
}

void VrelCharacter::StartMoving() {
    isMoving = true;
    thisAnimator->setBool("IsMoving", true);
    // The waypoint it stands on, not the next one: the next frame's arrival advances it.
    targetPosition = positionOf(track().GetCurrentWaypoint());
    thisAnimator->setFloat("MoveSpeed", 1);
}

const std::vector<engine::Ref<VrelAttack>>* VrelCharacter::attackList(BlockKind::Moves moves) const {
    switch (moves) {
    case BlockKind::Moves::Fist:
        return &fistAttacks;
    case BlockKind::Moves::Kick:
        return &kickAttacks;
    case BlockKind::Moves::Sword:
        return &swordAttacks;
    case BlockKind::Moves::None:
        break;
    }
    return nullptr;
}

void VrelCharacter::AttackEnemy(engine::Ref<VrelEnemy> enemy, BlockKind::Type type, float multiplier) {
    if (!enemy)
        return;
    speedMultiplier = 1;
    dashEffect->stop();

    // A weapon in hand overrides the block kind, so even a kind without moves of its own strikes
    // while the weapon lasts.
    const std::vector<engine::Ref<VrelAttack>>* moves =
        hasWeapon ? &weaponAttacks : attackList(BlockKind::giftOf(type).moves);

    if (moves) {
        int n = static_cast<int>(moves->size());
        if (n == 0)
            throw engine::SetupError("fighter: an attack list is empty");
        // Read before the blow is paid for. With five moves, power 7 gives 7 % 4 = 3, the fourth
        // move, and power 8 gives 0, the first again. A list of one skips the modulo, which would
        // divide by zero, and the clamp lifts a negative remainder to 0.
        int power = StatValue(attackStat);
        // Modulo n - 1, not n: the last move of a list of two or more is never chosen; intended.
        int index = n == 1 ? 0 : std::clamp(power % (n - 1), 0, n - 1);
        enemy->Hurt((*moves)[static_cast<std::size_t>(index)], type, multiplier);
    }

    // A blow is paid even when the remembered kind strikes nothing.
    ChangeStat(attackStat, -1);
    SetSkinColor(StatValue(attackStat));
    // The last stored point is spent, so the bonus effects that AddStat may have started end with
    // it.
    if (StatValue(attackStat) == 0) {
        SetSkinColor(0);
        MultiplierEffects(false);
    }
    runnergates::showPower(StatValue(attackStat));

    if (hasWeapon) {
        // SetWeapon(true) grants eight blows; the eighth brings the count to 0 and puts the weapon
        // away.
        weaponHits -= 1;
        runnergates::showWeaponBlows(std::max(weaponHits, 0));
        if (weaponHits <= 0)
            SetWeapon(false);
    }
}

void VrelCharacter::LastHit() {
    if (!currentEnemy)
        return;
    if (auto* haptics = VibrationManager::_instance.get())
        haptics->HeavyImpactHaptic();

    VrelEnemy& enemy = *currentEnemy;
    if (enemy.lastEnemy) {
        // The field must follow the engine's scale: with timescaleMultiplier left at 1, update()
        // would find it equal to its target and never bring time back to normal.
        runtime().setTimeScale(lastEnemyTimescale);
        timescaleMultiplier = lastEnemyTimescale;
        targetTimescale = 1;
        // Leftover power has to be tested before the ChangeStat further down wipes it out.
        playPositiveSoundLater();
    } else if (StatValue(attackStat) >= 1) {
        runtime().setTimeScale(leftoverPowerTimescale);
        timescaleMultiplier = leftoverPowerTimescale;
        targetTimescale = 1;
        if (runtime().random().value() < positiveSoundChance)
            playPositiveSoundLater();
    }

    // Takes away whatever is stored, so 4 points become 0 and no leftover strikes the next enemy.
    ChangeStat(attackStat, -StatValue(attackStat));
    SetSkinColor(0);
    MultiplierEffects(false);
    runnergates::showPower(0);

    if (enemy.lastEnemy) {
        engine::Camera* mainCamera = engine::Camera::main(runtime());
        if (!mainCamera)
            throw engine::SetupError("fighter: the chase camera needs a main camera");
        // The last enemy must have a rigidbody here: it is what the camera follows and what takes
        // the extra kick.
        engine::Rigidbody& body = *enemy.thisRigidbody;
        engine::Object& rig = runner::instantiateAt(
            runtime(), fatalityCamera, mainCamera->transform().position(), engine::Quat(1, 0, 0, 0));
        rig.setActive(true);
        auto* chase = rig.get<VrelFatalityCamera>();
        if (!chase)
            throw engine::SetupError("fighter: the fatality camera template has no VrelFatalityCamera");
        chase->chaseTarget = &body.object();
        body.addVelocity(fatalityKick);
        chase->returnTarget = &mainCamera->object();
        // The body would fly on until the next level loads, and the camera with it; taking it away
        // when the chase has had its time brings the camera back to see the win.
        enemy.startRoutine(enemy.RemoveLooseBody(chase->chaseTime));
    }

    // From here AddStat stores power and dashes again instead of striking, and update() no longer
    // turns the fighter toward the beaten enemy.
    currentEnemy = nullptr;
    invoke("ResumeMoving", resumeDelay);
}

void VrelCharacter::ResumeMoving() {
    // If the fighter was set running in the meantime, asking for another waypoint would skip the
    // one it is heading for.
    if (isMoving)
        return;
    isMoving = true;
    thisAnimator->setBool("IsMoving", true);
    // Unlike StartMoving, this aims past the waypoint underfoot, which may still hold the beaten
    // guard and would start the same fight again.
    targetPosition = positionOf(track().NextWaypoint());
    runnergates::hideEnemyPanel();
}

void VrelCharacter::HurtPlayer(const VrelAttack& attack, float multiplier) {
    thisAnimator->play(attack.enemyAnimation);
    // Halves round to the even number: damage 1 costs 2 health at a multiplier of 1.5 and also 2
    // at 2.5.
    ChangeStat(healthStat, -engine::roundHalfEven(static_cast<float>(attack.damage) * multiplier));
    runnergates::showPlayerHealth(static_cast<float>(health), static_cast<float>(healthMax), true);
    // Play stops at once, but Lose waits 0.4 seconds, which gives the hurt animation time to show
    // before the losing one replaces it.
    if (health <= 0) {
        isMoving = false;
        runnergates::markLevelOver();
        runnergates::hideBoard();
        invoke("Lose", loseDelay);
    }
}

void VrelCharacter::StartJump() {
    thisAnimator->setBool("IsJumping", true);
    if (auto* audio = VrelAudioManager::Instance.get())
        audio->PlaySound(audio->RandomClip(audio->JumpSounds));
}

void VrelCharacter::EndJump() {
    thisAnimator->setBool("IsJumping", false);
    thisAnimator->play("RunLand");
}

void VrelCharacter::Respawn() {
    // A level started again in mid-fight (from the pause menu) must not inherit the steps the
    // last one left pending: the fighter outlives the scene that scheduled them.
    cancelInvoke("ResumeMoving");
    cancelInvoke("Lose");
    thisAnimator->play("Spawn");
    // Only a lost attempt empties the weapon bar; a won level keeps its charge.
    if (health <= 0)
        runnergates::resetWeaponBar();
    // The static health and the stat behind it are reset together; with the stat left low, the
    // next ChangeStat would compute health from the old value.
    health = healthMax;
    StatValue(healthStat) = healthMax;
    runnergates::showPlayerHealth(static_cast<float>(health), static_cast<float>(healthMax), false);
    // Each level's HUD is new, while the stored power carries over from the last level.
    runnergates::showPower(StatValue(attackStat));
    isMoving = false;
    thisAnimator->setBool("IsMoving", false);
}

} // namespace Vrelmont
