/*
 * Folds the state of a run into one FNV hash, so that two runs can be compared frame by frame.
 * stateHash passes a single hash through the clocks, level, board, fighter, enemies, and track and
 * weapon bar; since each value is mixed into what came before, the order of the calls and of the
 * fields is part of the result. Changing it, or adding a field, makes new hashes incomparable with
 * those taken earlier.
 */
#include "content/StateHash.hpp"

#include "board/GridController.hpp"
#include "engine/Fnv.hpp"
#include "engine/Runtime.hpp"
#include "flow/LevelController.hpp"
#include "flow/WeaponProgressBar.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelEnemy.hpp"
#include "runner/VrelLevelGenerator.hpp"

#include <algorithm>

namespace content {

namespace {

using Vrelmont::VrelCharacter;
using Vrelmont::VrelEnemy;

void addVector(engine::Fnv& hash, const engine::Vec3& v) {
    hash.add(v.x);
    hash.add(v.y);
    hash.add(v.z);
}

// Absent parts hash as a marker of their own, so a missing board differs from an empty one.
void addAbsent(engine::Fnv& hash) {
    hash.add(std::uint8_t{0xA5});
}

void addClocks(engine::Fnv& hash, engine::Runtime& rt) {
    const engine::Time& time = rt.time();
    hash.add(time.frameCount);
    hash.add(time.time);
    hash.add(time.unscaledTime);
    hash.add(time.timeScale);
    // The generator's state counts too: runs that look alike but have drawn a different number of
    // random values can part later.
    for (const std::uint32_t word : rt.random().state())
        hash.add(word);
    hash.add(rt.sceneLoads());
}

void addLevel(engine::Fnv& hash) {
    const LevelController* level = LevelController::_instance.get();
    if (!level)
        return addAbsent(hash);
    hash.add(level->level);
    hash.add(level->levelID);
    hash.add(level->attempts);
    hash.add(level->isGameOver);
}

void addBoard(engine::Fnv& hash) {
    const GridController* grid = GridController::Instance.get();
    if (!grid)
        return addAbsent(hash);
    for (const auto& tileRef : grid->allTiles) {
        const Tile* tile = tileRef.get();
        // A missing tile or block still adds its marker, so the cells after it are not mistaken
        // for their neighbours.
        if (!tile) {
            addAbsent(hash);
            continue;
        }
        hash.add(tile->isLocked);
        hash.add(tile->isBreakable);
        hash.add(tile->blockHealth);
        hash.add(tile->autoGenerating);
        const Block* block = tile->block.get();
        if (!block) {
            addAbsent(hash);
            continue;
        }
        hash.add(block->type);
        hash.add(block->bonusValue);
        hash.add(block->isMoving);
        addVector(hash, block->transform().position());
    }
    for (const auto& blockRef : grid->selectedBlocks) {
        const Block* block = blockRef.get();
        // A chain block is hashed as its tile's index in allTiles, not as an address, which could
        // differ between runs. With 30 tiles, a block on the eighth gives 7; a block that is gone,
        // or whose tile is not listed, gives 30, an index no tile has.
        const auto at = block ? std::find(grid->allTiles.begin(), grid->allTiles.end(), block->tile)
                              : grid->allTiles.end();
        // A fixed 64-bit width, as the iterators' difference type may vary by platform.
        hash.add(static_cast<std::int64_t>(at - grid->allTiles.begin()));
    }
    hash.add(grid->selectedType);
    hash.add(grid->playerIsPlaying);
}

void addFighter(engine::Fnv& hash) {
    const VrelCharacter* fighter = VrelCharacter::Instance.get();
    if (!fighter)
        return addAbsent(hash);
    hash.add(VrelCharacter::health);
    hash.add(fighter->healthMax);
    for (const auto& [name, value] : fighter->stats) {
        // Hashing the name with the value tells two stats with swapped values apart.
        hash.bytes(name);
        hash.add(value);
    }
    hash.add(fighter->coins);
    hash.add(fighter->isMoving);
    hash.add(fighter->speedMultiplier);
    hash.add(fighter->hasWeapon);
    hash.add(fighter->weaponHits);
    hash.add(fighter->lastType);
    hash.add(fighter->lastMultiplier);
    hash.add(fighter->targetTimescale);
    hash.add(fighter->timescaleMultiplier);
    addVector(hash, fighter->transform().position());
}

// Walks the objects as the runtime's own queries do, without gathering them into a list.
void addEnemies(engine::Fnv& hash, engine::Runtime& rt) {
    for (const auto& object : rt.objects()) {
        // Objects that are inactive or about to be destroyed are left out; the enemies among the
        // rest are hashed in the runtime's object order, which therefore has to match between runs
        // too.
        if (!object->activeInHierarchy() || object->isDestroyPending())
            continue;
        const VrelEnemy* enemy = object->get<VrelEnemy>();
        if (!enemy)
            continue;
        hash.add(enemy->health);
        hash.add(enemy->isDead);
        hash.add(enemy->inCombat);
        hash.add(enemy->isAttacking);
        addVector(hash, enemy->transform().position());
    }
}

void addTrackAndBar(engine::Fnv& hash) {
    if (const auto* generator = Vrelmont::VrelLevelGenerator::Instance.get())
        hash.add(generator->sectionIndex);
    else
        addAbsent(hash);
    if (const WeaponProgressBar* bar = WeaponProgressBar::Instance.get()) {
        hash.add(bar->value);
        hash.add(bar->currentValue);
        hash.add(bar->isShowingButton);
    } else {
        addAbsent(hash);
    }
}

} // namespace

std::uint64_t stateHash(engine::Runtime& runtime) {
    engine::Fnv hash;
    addClocks(hash, runtime);
    addLevel(hash);
    addBoard(hash);
    addFighter(hash);
    addEnemies(hash, runtime);
    addTrackAndBar(hash);
    return hash.value();
}

} // namespace content
