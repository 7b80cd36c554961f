#pragma once

#include "board/BlockKind.hpp"
#include "engine/Animator.hpp"
#include "engine/Render.hpp"
#include "engine/Runtime.hpp"
#include "game/SavedKeys.hpp"
#include "runner/VrelAttack.hpp"

#include <map>
#include <string>
#include <vector>

namespace Vrelmont {

class VrelEnemy;

// The player's fighter: stats, coins, skin colour, weapon and power intake; running, fighting,
// winning and losing. Kept across scene loads; the copy each reload brings removes itself.
class VrelCharacter : public engine::Component {
public:
    struct Stat {
        std::string statName = "Health";
        int statValue = 10;
    };

    inline static engine::Ref<VrelCharacter> Instance;

    engine::Ref<engine::Object> thisTransform;
    engine::Ref<engine::Animator> thisAnimator;
    engine::Vec3 targetPosition{0};
    float moveSpeed = 5;
    float rotateSpeed = 5;
    float speedMultiplier = 1;
    bool isMoving = false;
    int healthMax = 100;
    inline static int health = 0;
    std::vector<Stat> defaultStats;
    // The name the health panel shows for the fighter.
    std::string playerName;
    std::map<std::string, int, std::less<>> stats;
    engine::Ref<VrelEnemy> currentEnemy;
    float targetTimescale = 1;
    float timescaleMultiplier = 1;
    BlockKind::Type lastType = BlockKind::Random;
    float lastMultiplier = 0;
    std::vector<engine::Ref<VrelAttack>> fistAttacks, kickAttacks, swordAttacks;
    bool hasWeapon = false;
    bool weaponUsed = false;
    int weaponHits = 0;
    engine::Ref<engine::Object> weaponObject;
    std::vector<engine::Ref<VrelAttack>> weaponAttacks;
    engine::Ref<engine::Object> currentWeapon;
    std::vector<std::string> crashAnimations;
    engine::MaterialRef playerMaterial;
    float collectToAttackDelay = 0;
    std::vector<engine::Ref<engine::Animator>> handAnimators;
    std::vector<engine::Ref<engine::ParticleEffect>> multiplierEffects;
    engine::Ref<engine::ParticleEffect> dashEffect;
    engine::Ref<engine::Object> collectPoint;
    int coins = 0;
    engine::Template fatalityCamera;
    std::string storeKeycoins{savedkeys::coins.name};

    // Fills `stats` from `defaultStats` (a repeated name is a set-up error), shows coins, name,
    // health and skin colour, and puts the weapon away.
    void SetupStats();
    // The stat of that name; a name missing from `stats` is a set-up error.
    int& StatValue(std::string_view statName);

    void AddStat(BlockKind::Type type, int amount, float multiplier);
    void ChangeStat(std::string_view statName, int changeValue);
    void AddCoins(int value);
    void SetSkinColor(int setValue);
    void ChangeSkinColor(int changeValue);
    void PulseHands();
    void MultiplierEffects(bool setValue);
    void SetWeapon(bool setValue);
    void DeactivateWeapon();

    void StartMoving();
    void AttackEnemy(engine::Ref<VrelEnemy> enemy, BlockKind::Type type, float multiplier);
    void LastHit();
    void ResumeMoving();
    void HurtPlayer(const VrelAttack& attack, float multiplier);
    void StartJump();
    void EndJump();
    void Win();
    void Lose();
    void Respawn();

    std::span<const engine::NamedCall> namedCalls() const override;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    // The attack list a block kind's blows are drawn from; null for a kind whose blows strike nothing.
    const std::vector<engine::Ref<VrelAttack>>* attackList(BlockKind::Moves moves) const;
};

} // namespace Vrelmont
