#pragma once

#include "engine/Math.hpp"
#include "engine/Resources.hpp"
#include "runner/VrelAttack.hpp"
#include "runner/VrelCharacter.hpp"

#include <map>
#include <string>
#include <vector>

// The runner's data files: content/fighter.json, content/enemies.json and content/tracks/N.json.
// Every reader reports each fault as "FILE: ENTRY: what is wrong" in `problems` and skips only the
// faulty entry (or keeps the default of a faulty value, one of the wrong form or out of its range
// in content/TuningFields.hpp), so bad data loses nothing else.
namespace content {

// A move as its file lists it: the runner's move and the name of the object that carries it.
struct MoveData : AttackMove {
    std::string name;
};

struct FighterData {
    int healthMax = 100;
    float moveSpeed = 5;
    float rotateSpeed = 5;
    std::vector<Vrelmont::VrelCharacter::Stat> defaultStats;
    std::vector<MoveData> fistAttacks, kickAttacks, swordAttacks, weaponAttacks;
};

struct EnemyData {
    std::string kind;
    std::vector<std::string> names;
    float health = 10;
    float rotateSpeed = 5;
    float attackRateMin = 1, attackRateMax = 3;
    float firstAttackChance = 0.2f;
    float damageMultiplier = 1;
    float comboChance = 0;
    int comboLength = 2;
    int minDropAmount = 2, maxDropAmount = 5;
    int coinsOnHit = 0;
    std::vector<MoveData> moves;
    std::vector<std::string> soundHit, soundDie;
    float scale = 1;
    std::vector<engine::Color> skinColors, topColors, bottomColors;
    bool armed = false;    // carries a random weapon model
    bool vanishes = false; // hidden in a puff at death instead of falling loose
};

struct EnemyCatalog {
    std::map<std::string, EnemyData, std::less<>> kinds;
    const EnemyData* find(std::string_view kind) const;
};

struct PieceData {
    std::string mesh;
    engine::Vec3 position{0};
    engine::Vec3 size{1};
    float turn = 0;
    bool windows = false;
};

struct WaypointData {
    engine::Vec3 position{0};
    std::string guard; // enemy kind placed in the section template
    std::string spawn; // enemy kind the waypoint creates when it starts
};

struct ObstacleData {
    engine::Vec3 position{0};
    float turn = 0;
    engine::Vec3 size{2.4f, 1.2f, 0.4f};
};

struct TrackData {
    float roadWidth = 4;
    float roadStart = -6;
    float roadEnd = 40;
    float groundWidth = 80;
    std::vector<WaypointData> waypoints;
    std::vector<PieceData> buildings, props;
    std::vector<ObstacleData> obstacles;
};

FighterData loadFighter(const engine::Resources& resources, std::vector<std::string>& problems);
EnemyCatalog loadEnemies(const engine::Resources& resources, std::vector<std::string>& problems);
// A guard or spawn of a kind the catalogue lacks is reported and left out, and so is a waypoint
// without a usable position.
TrackData loadTrack(const engine::Resources& resources, int levelID, const EnemyCatalog& enemies,
                    std::vector<std::string>& problems);

// Mesh names the track data may use for buildings and props.
bool isSceneryMesh(std::string_view mesh);

} // namespace content
