#pragma once

#include "board/BlockKind.hpp"
#include "engine/Animator.hpp"
#include "engine/Audio.hpp"
#include "engine/Physics3D.hpp"
#include "engine/Runtime.hpp"
#include "runner/VrelAttack.hpp"

#include <string>
#include <vector>

namespace Vrelmont {

// An opponent waiting at a waypoint: it turns toward the fighter and taunts; once engaged it
// circles, attacks on a random rhythm (sometimes in combos) and takes the fighter's blows; at death
// its body falls loose (or is hidden) and coins drop.
class VrelEnemy : public engine::Component {
public:
    engine::Ref<engine::Object> thisTransform;
    // The scene's level controller, found at creation; the runner only hands it to its gates.
    engine::Ref<engine::Component> levelController;
    engine::Ref<engine::Animator> thisAnimator;
    float moveSpeed = 5;
    float rotateSpeed = 5;
    float strafeSpeed = 0;
    int strafeDirection = 1;
    float strafeRate = 5;
    engine::Ref<engine::Rigidbody> thisRigidbody;
    std::vector<engine::Ref<engine::Rigidbody>> rigidBodies;
    engine::Ref<engine::Object> bodyToHide;
    engine::Ref<engine::Object> deathEffect;
    // The puff shown where the loose body was when a chase camera's time with it is up.
    engine::Ref<engine::Object> chaseEndEffect;
    float health = 10;
    float healthMax = 0;
    bool isDead = false;
    std::vector<std::string> names;
    int rank = 1;
    bool inCombat = false;
    bool isAttacking = false;
    float attackRateMin = 1;
    float attackRateMax = 3;
    float attackRateCount = 0;
    float tauntRate = 0;
    float firstAttackChance = 0.2f;
    float damageMultiplier = 1;
    std::vector<engine::Ref<VrelAttack>> attacks;
    // The floating label over the enemy, shown and filled through the runner's gates.
    engine::Ref<engine::Component> enemyUI;
    int hitsRecieved = 0;
    float comboChance = 0;
    int comboLength = 2;
    int comboLengthCount = 0;
    int minDropAmount = 2;
    int maxDropAmount = 5;
    int coinsOnHit = 0;
    float coinSpawnOffset = 0.3f;
    engine::Ref<engine::Object> weaponHolder;
    bool hasWeapon = false;
    bool isRigidBody = false;
    engine::Ref<engine::Object> currentTarget;
    bool lastEnemy = false;
    std::vector<engine::AudioClip> soundHit;
    std::vector<engine::AudioClip> soundDie;

    // Engages: shows the label with a random name and full health, and sets the first pause.
    void Setup();
    // One blow of the fighter: interrupts an attack in progress and times the blow.
    void Hurt(engine::Ref<VrelAttack> attack, BlockKind::Type type, float multiplier);
    void Attack();
    void Die(engine::Vec3 hitForce);
    void SetWeapon(bool setValue);

    // Timed routines on game time; all stretch under the finishing blow's slow motion.
    engine::Routine HurtSequence(engine::Ref<VrelAttack> attack, BlockKind::Type type, float multiplier);
    engine::Routine AttackSequence(engine::Ref<VrelAttack> attack);
    engine::Routine SpawnCoin(int spawns);
    // After `delay` game seconds the loose body goes with a puff, as a vanishing enemy's does at
    // once; a chase camera following it then turns back.
    engine::Routine RemoveLooseBody(float delay);

protected:
    void awake() override;
    void start() override;
    // Stops for good once Die disables the component; routines already started go on.
    void update() override;
};

} // namespace Vrelmont
