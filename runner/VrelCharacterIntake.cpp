/*
 * Turns collected blocks into health or attack power and keeps coins, skin colour and weapon in
 * step with the display. awake() claims the single instance before it fills the stats; after that,
 * AddStat is where each chain comes in, to heal, to strike the current enemy or to store power and
 * start a dash. The stats map holds the raw numbers, and the static health is a clamped copy that
 * ChangeStat refreshes. Delayed steps are invoked by name, so their names must match the entries
 * in namedCalls().
 */
#include "engine/Saturating.hpp"
#include "engine/Singleton.hpp"
#include "feedback/VrelAudioManager.hpp"
#include "game/SavedKeys.hpp"
#include "runner/RunnerGates.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelEnemy.hpp"

#include <algorithm>
#include <string>

namespace Vrelmont {

namespace {
constexpr std::string_view healthStat = "Health";
constexpr std::string_view attackStat = "Attack";
constexpr std::string_view skinColor = "_Color";
constexpr float skinStep = 0.05f;
constexpr int weaponBlows = 8;
constexpr float weaponHideDelay = 0.3f;
} // namespace

std::span<const engine::NamedCall> VrelCharacter::namedCalls() const {
    static const engine::NamedCall calls[] = {
        {"DeactivateWeapon", &engine::callMember<&VrelCharacter::DeactivateWeapon>},
        {"ResumeMoving", &engine::callMember<&VrelCharacter::ResumeMoving>},
        {"Lose", &engine::callMember<&VrelCharacter::Lose>},
    };
    return calls;
}

void VrelCharacter::awake() {
    // The fighter of an earlier scene carries on; the copy each reload brings removes itself,
    // switched off at once so its camera and parts never show for the frame it lingers.
    if (!engine::claimSingleton(Instance, *this)) {
        object().setActive(false);
        runtime().destroy(object());
        return;
    }
    thisTransform = &object();
    runtime().keepAcrossLoads(object());
    SetupStats();
}

void VrelCharacter::start() {
    // Adding nothing still reads the saved total into the field and shows it.
    AddCoins(0);
}

void VrelCharacter::SetupStats() {
    for (const Stat& s : defaultStats)
        if (!stats.emplace(s.statName, s.statValue).second)
            throw engine::SetupError("fighter: stat \"" + s.statName + "\" is listed twice in defaultStats");
    AddCoins(0);
    runnergates::showPlayerName(playerName);
    runnergates::showPlayerHealth(static_cast<float>(health), static_cast<float>(healthMax), false);
    // SetSkinColor reaches the material through Instance, so the set-up can run only after awake()
    // has claimed it.
    SetSkinColor(StatValue(attackStat));
    SetWeapon(false);
}

int& VrelCharacter::StatValue(std::string_view statName) {
    auto it = stats.find(statName);
    if (it == stats.end())
        throw engine::SetupError("fighter: no stat \"" + std::string(statName) + "\"");
    return it->second;
}

void VrelCharacter::ChangeStat(std::string_view statName, int changeValue) {
    // Only the copy is clamped. With healthMax 100 and the stat at 95, a gain of 10 stores 105 and
    // sets health to 100; a loss of 10 then brings both to 95.
    StatValue(statName) += changeValue;
    if (statName == healthStat)
        health = std::clamp(StatValue(healthStat), 0, healthMax);
}

void VrelCharacter::AddCoins(int value) {
    // The saved total, not the field, is the base of every addition.
    engine::Prefs& prefs = runtime().prefs();
    // The saturating sum stops at the limit of int instead of wrapping a huge total round to a
    // negative one.
    coins = prefs.setInt(
        storeKeycoins,
        engine::saturatingAdd(prefs.getInt(storeKeycoins, savedkeys::coins.defaultValue), value));
    runnergates::showCoins(coins);
}

void VrelCharacter::AddStat(BlockKind::Type type, int amount, float multiplier) {
    if (BlockKind::giftOf(type).gives == BlockKind::Gain::Health) {
        // The multiplier is rounded before it scales the amount: 3 blocks at 1.5 heal 3 * 2 = 6.
        ChangeStat(healthStat, amount * engine::roundHalfEven(multiplier));
        runnergates::showPlayerHealth(static_cast<float>(health), static_cast<float>(healthMax), false);
    } else {
        auto* audio = VrelAudioManager::Instance.get();
        if (multiplier > 1) {
            MultiplierEffects(true);
            if (audio)
                audio->PlaySound(audio->collectBonus);
        }
        // A chain of n blocks stores n - 1 blows; the multiplier scales each blow's damage instead.
        ChangeStat(attackStat, amount - 1);
        runnergates::showPower(StatValue(attackStat));
        // In a fight the chain strikes at once and pays for that blow: a chain of 3 adds 2 points,
        // spends 1 and leaves 1 more than before.
        if (currentEnemy) {
            AttackEnemy(currentEnemy, type, multiplier);
        } else {
            // The triple speed lasts until AttackEnemy or Win sets it back to 1.
            speedMultiplier = 3;
            dashEffect->play();
            if (audio)
                audio->PlaySound(audio->dash);
        }
    }
    // A health chain replaces the remembered kind too, so the next enemy's first blow may strike nothing.
    lastType = type;
    lastMultiplier = multiplier;
}

void VrelCharacter::SetSkinColor(int setValue) {
    VrelCharacter& fighter = *Instance;
    if (!fighter.playerMaterial)
        throw engine::SetupError("fighter: no playerMaterial");
    // Power 0 gives an even grey of 0.75; power 5 gives a = 0.25 and the colour 1, 0.625, 0.5, so
    // the skin reddens as power grows.
    float a = skinStep * static_cast<float>(setValue);
    fighter.playerMaterial->setColor(skinColor, {0.75f + a, 0.75f - 0.5f * a, 0.75f - a, 1});
}

void VrelCharacter::ChangeSkinColor(int changeValue) {
    VrelCharacter& fighter = *Instance;
    if (!fighter.playerMaterial)
        throw engine::SetupError("fighter: no playerMaterial");
    // Starts from the material's present colour, so repeated calls add up, while SetSkinColor
    // counts from the grey each time.
    float a = skinStep * static_cast<float>(changeValue);
    engine::Color c = fighter.playerMaterial->color(skinColor);
    // The alpha is added to as well (it grows past 1); intended.
    fighter.playerMaterial->setColor(skinColor, {c.r + a, c.g - 0.5f * a, c.b - a, c.a + 1});
    PulseHands();
}

void VrelCharacter::PulseHands() {
    for (const auto& hand : handAnimators) {
        hand->play("Pulse");
        hand->play("Pulse2");
    }
}

void VrelCharacter::MultiplierEffects(bool setValue) {
    for (const auto& effect : multiplierEffects) {
        if (setValue)
            effect->play();
        else
            effect->stop();
    }
}

void VrelCharacter::SetWeapon(bool setValue) {
    hasWeapon = setValue;
    if (setValue) {
        weaponObject->setActive(true);
        weaponHits = weaponBlows;
        runnergates::showWeaponBlows(weaponHits);
    } else {
        auto* holder = weaponObject->get<engine::Animator>();
        if (!holder)
            throw engine::SetupError("fighter: the weapon holder has no animator");
        holder->play("Despawn");
        // The holder has to stay active for its despawn animation to be seen, so it is switched
        // off only 0.3 seconds later.
        invoke("DeactivateWeapon", weaponHideDelay);
    }
    if (!hasWeapon) {
        runnergates::resetWeaponBar();
        weaponUsed = false;
    }
}

void VrelCharacter::DeactivateWeapon() {
    weaponObject->setActive(false);
    currentWeapon = nullptr;
    // Sent once the weapon is out of sight; the counts shown while it is in use run from 8 down to
    // 0.
    runnergates::showWeaponBlows(-1);
}

} // namespace Vrelmont
