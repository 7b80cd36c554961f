/*
 * Turns the JSON for the fighter, the enemies and one level's track into plain data, with a text
 * for each fault it meets. The three loaders work alike: readJson parses the file, and an Entry
 * reads each field over the struct's default, so a missing or refused value leaves that default
 * standing. A bad field costs only itself, while a move, enemy kind, waypoint or scenery piece
 * that cannot be used is left out and the rest still loads. Enemies must be loaded before a track,
 * because loadTrack looks up its guards and spawns in their catalog.
 */
#include "content/RunnerData.hpp"

#include "content/JsonData.hpp"
#include "content/TuningFields.hpp"

#include <array>

namespace content {

using nlohmann::json;

namespace {

// Reads typed values out of one entry; faults are named "FILE: ENTRY.FIELD".
struct Entry {
    // Held by reference, as is the problem list, so an Entry must not outlive the JSON it reads
    // from.
    const json& object;
    std::string file;
    std::string where;
    std::vector<std::string>& problems;

    // An empty field puts the fault on the entry itself: "fighter.json: kickAttacks[0]: ..."
    // instead of "fighter.json: kickAttacks[0].damage: ...".
    void fail(std::string_view field, std::string_view what) const {
        problems.push_back(file + ": " + where + (field.empty() ? "" : ".") + std::string(field) + ": " +
                           std::string(what));
    }
    // Carries the same file and entry name as fail, and the same problem list.
    TuningFields fields() const { return TuningFields{file + ": " + where, problems}; }

    // Takes the value of `key` into `out` and returns true; a missing key, or a value of the wrong
    // form or out of `range` (each coordinate, for a point), leaves `out` as it was.
    template <class T> bool read(std::string_view key, T& out, Range range = ranges::any) const {
        TuningFields f = fields();
        // The type of `out` picks the branch at compile time. A type without a branch reaches the
        // static_assert in the last one, so supporting a new type means adding a branch before it.
        if constexpr (std::is_same_v<T, float>) {
            auto v = f.number(object, key, range);
            if (v)
                out = *v;
            return v.has_value();
        } else if constexpr (std::is_same_v<T, int>) {
            auto v = f.integer(object, key, range);
            if (v)
                out = *v;
            return v.has_value();
        } else if constexpr (std::is_same_v<T, std::string>) {
            auto v = f.text(object, key);
            if (v)
                out = *v;
            return v.has_value();
        } else if constexpr (std::is_same_v<T, bool>) {
            auto it = object.find(key);
            if (it == object.end())
                return false;
            if (!it->is_boolean()) {
                fail(key, "expected true or false");
                return false;
            }
            out = it->template get<bool>();
            return true;
        } else if constexpr (std::is_same_v<T, engine::Vec3>) {
            auto it = object.find(key);
            if (it == object.end())
                return false;
            if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
                !(*it)[2].is_number()) {
                fail(key, "expected [x, y, z]");
                return false;
            }
            // All three coordinates are checked before `out` is written, so a point with one bad
            // coordinate is refused whole and never half replaced.
            for (const json& c : *it)
                if (!range.contains(c.template get<double>())) {
                    fail(key, it->dump() + " is out of range (x, y and z each " + range.describe() + ")");
                    return false;
                }
            out = {static_cast<float>((*it)[0].template get<double>()),
                   static_cast<float>((*it)[1].template get<double>()),
                   static_cast<float>((*it)[2].template get<double>())};
            return true;
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            auto it = object.find(key);
            if (it == object.end())
                return false;
            if (!it->is_array()) {
                fail(key, "expected a list of texts");
                return false;
            }
            // Cleared only once the value is known to be a list, so a value of the wrong form
            // keeps the default. Bad items are reported and skipped: ["A", 3] gives one text, one
            // fault and true. An empty list therefore empties the default, too.
            out.clear();
            for (const json& item : *it) {
                if (item.is_string())
                    out.push_back(item.template get<std::string>());
                else
                    fail(key, "expected a list of texts");
            }
            return true;
        } else {
            static_assert(std::is_same_v<T, std::vector<engine::Color>>);
            auto it = object.find(key);
            if (it == object.end())
                return false;
            if (!it->is_array()) {
                fail(key, "expected a list of colours");
                return false;
            }
            out.clear();
            for (const json& item : *it) {
                // An item that is not a text and a text that is not a colour both end up as no
                // value, so they share one fault and the remaining colours are kept.
                auto parsed =
                    item.is_string() ? parseHexColor(item.template get<std::string>()) : std::nullopt;
                if (parsed)
                    out.push_back(*parsed);
                else
                    fail(key, "expected colours such as \"#FFB273\"");
            }
            return true;
        }
    }
};

// Used for the fighter's moves and the enemies' alike. The name comes from the caller, because the
// one takes it from the move's own field and the other from its key.
MoveData readMove(const Entry& e, std::string name) {
    MoveData m;
    m.name = std::move(name);
    e.read("damage", m.damage, ranges::notNegative);
    e.read("attackAnimation", m.attackAnimation);
    e.read("enemyAnimation", m.enemyAnimation);
    e.read("duration", m.duration, ranges::size);
    e.read("hitDelay", m.hitDelay, ranges::notNegative);
    e.read("hitForce", m.hitForce);
    // Tested after both reads, since either number may be a default the file did not mention. A
    // duration of 0.5 with a hitDelay of 0.8 is reported, and the hit then falls at 0.5, the end
    // of the move.
    if (m.duration < m.hitDelay) {
        e.fail("", "needs 0 <= hitDelay <= duration");
        m.hitDelay = m.duration;
    }
    return m;
}

// Reads a list of moves in file order. An entry that is no object is reported and left out, so the
// result can be shorter than the list, even empty.
std::vector<MoveData> readMoveList(const json& root, const std::string& file, std::string_view key,
                                   std::vector<std::string>& problems) {
    std::vector<MoveData> moves;
    auto it = root.find(key);
    if (it == root.end() || !it->is_array() || it->empty()) {
        problems.push_back(file + ": " + std::string(key) + ": expected a list of at least one move");
        return moves;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& item = (*it)[i];
        // Numbered by place in the file, so a skipped entry does not shift the names in later
        // faults.
        std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            problems.push_back(file + ": " + where + ": expected a move object");
            continue;
        }
        Entry e{item, file, where, problems};
        // A move without a name is called after its place, such as "kickAttacks[2]".
        moves.push_back(readMove(e, item.value("name", where)));
    }
    return moves;
}

// Lets the callers look up keys without testing the form first: anything but an object reads as
// one with no fields. The empty object is static because a reference is returned; otherwise the
// reference is to `j` itself, which must outlive it.
const json& objectOrEmpty(const json& j) {
    static const json empty = json::object();
    return j.is_object() ? j : empty;
}

} // namespace

// Gives null for an unknown kind. The pointer leads into the catalog, so it is good only as long
// as the catalog lives and keeps that entry.
const EnemyData* EnemyCatalog::find(std::string_view kind) const {
    auto it = kinds.find(kind);
    return it == kinds.end() ? nullptr : &it->second;
}

// loadTrack drops a building or prop whose mesh is not listed here, so a new scenery mesh has to
// be added to this list, and the array's size raised, before tracks can use it.
bool isSceneryMesh(std::string_view mesh) {
    static constexpr std::array<std::string_view, 11> names = {
        "building.block", "building.tower", "building.stepped", "prop.lamp",  "prop.crate",  "prop.barrier",
        "prop.tree",      "prop.bench",     "prop.cone",        "track.road", "track.ground"};
    for (std::string_view n : names)
        if (n == mesh)
            return true;
    return false;
}

// Gives a FighterData in every case: a file that cannot be read leaves the defaults, with the
// reason in `problems`.
FighterData loadFighter(const engine::Resources& resources, std::vector<std::string>& problems) {
    const std::string file = "fighter.json";
    FighterData data;
    json root = readJson(resources, file, problems);
    if (!root.is_object()) {
        // readJson reports the files it fails on and returns null for them; a second fault here
        // would only repeat that.
        if (!root.is_null())
            problems.push_back(file + ": expected an object");
        return data;
    }
    Entry top{root, file, "fighter", problems};
    top.read("healthMax", data.healthMax, Range{1, ranges::limit});
    top.read("moveSpeed", data.moveSpeed, ranges::size);
    top.read("rotateSpeed", data.rotateSpeed, ranges::size);
    auto stats = root.find("defaultStats");
    if (stats != root.end() && stats->is_array()) {
        for (std::size_t i = 0; i < stats->size(); ++i) {
            const json& item = (*stats)[i];
            // An item that is no object is read as an empty one, so it still adds a stat with
            // default values and the later stats keep their places.
            Entry e{objectOrEmpty(item), file, "defaultStats[" + std::to_string(i) + "]", problems};
            Vrelmont::VrelCharacter::Stat stat;
            e.read("statName", stat.statName);
            e.read("statValue", stat.statValue);
            data.defaultStats.push_back(stat);
        }
    } else {
        problems.push_back(file + ": defaultStats: expected a list of {statName, statValue}");
    }
    // Each list is read and reported separately, so one that is missing leaves the other three
    // intact.
    data.fistAttacks = readMoveList(root, file, "fistAttacks", problems);
    data.kickAttacks = readMoveList(root, file, "kickAttacks", problems);
    data.swordAttacks = readMoveList(root, file, "swordAttacks", problems);
    data.weaponAttacks = readMoveList(root, file, "weaponAttacks", problems);
    return data;
}

// Reads the shared moves and then the enemy kinds that refer to them by name. A kind enters the
// catalog only with at least one name, one known move and a colour in each palette, so users of
// the catalog can pick from those lists without testing for empty ones.
EnemyCatalog loadEnemies(const engine::Resources& resources, std::vector<std::string>& problems) {
    const std::string file = "enemies.json";
    EnemyCatalog catalog;
    json root = readJson(resources, file, problems);
    if (root.is_null())
        return catalog;
    const json& top = objectOrEmpty(root);
    // When the file has no moves object this is empty, and every move an enemy lists is then
    // reported as unknown.
    const json moves = top.contains("moves") ? objectOrEmpty(top["moves"]) : json::object();
    const json kinds = top.contains("enemies") ? objectOrEmpty(top["enemies"]) : json::object();
    if (kinds.empty())
        problems.push_back(file + ": enemies: expected an object of enemy kinds");
    for (const auto& [kind, item] : kinds.items()) {
        std::string where = "enemies." + kind;
        if (!item.is_object()) {
            problems.push_back(file + ": " + where + ": expected an object");
            continue;
        }
        Entry e{item, file, where, problems};
        EnemyData data;
        data.kind = kind;
        e.read("names", data.names);
        e.read("health", data.health, ranges::size);
        e.read("rotateSpeed", data.rotateSpeed, ranges::size);
        e.read("attackRateMin", data.attackRateMin, ranges::notNegative);
        e.read("attackRateMax", data.attackRateMax, ranges::notNegative);
        e.read("firstAttackChance", data.firstAttackChance, ranges::chance);
        e.read("damageMultiplier", data.damageMultiplier, ranges::notNegative);
        e.read("comboChance", data.comboChance, ranges::chance);
        e.read("comboLength", data.comboLength, ranges::count);
        e.read("minDropAmount", data.minDropAmount, ranges::count);
        e.read("maxDropAmount", data.maxDropAmount, ranges::count);
        e.read("coinsOnHit", data.coinsOnHit, ranges::count);
        e.read("soundHit", data.soundHit);
        e.read("soundDie", data.soundDie);
        e.read("scale", data.scale, ranges::size);
        e.read("skinColors", data.skinColors);
        e.read("topColors", data.topColors);
        e.read("bottomColors", data.bottomColors);
        e.read("armed", data.armed);
        e.read("vanishes", data.vanishes);
        // Only the names stand in the enemy's entry; the moves themselves are looked up in the
        // shared table below.
        std::vector<std::string> moveNames;
        e.read("moves", moveNames);
        for (const std::string& name : moveNames) {
            auto m = moves.find(name);
            if (m == moves.end() || !m->is_object()) {
                e.fail("moves", "unknown move \"" + name + "\"");
                continue;
            }
            // Each kind gets its own copy of the move, named by its key in the table. The move is
            // read again for every kind that lists it, so a fault in a shared move is reported
            // once for each of them.
            data.moves.push_back(readMove(Entry{*m, file, "moves." + name, problems}, name));
        }
        // Faults are noted and the decision is left to the end, so one load reports everything
        // that keeps a kind out.
        bool usable = true;
        if (data.names.empty()) {
            e.fail("names", "needs at least one name");
            usable = false;
        }
        if (data.moves.empty()) {
            e.fail("moves", "needs at least one known move");
            usable = false;
        }
        for (auto* palette : {&data.skinColors, &data.topColors, &data.bottomColors})
            if (palette->empty()) {
                e.fail("", "every palette (skinColors, topColors, bottomColors) needs a colour");
                usable = false;
            }
        // A kind left out here is unknown to find, and loadTrack will then clear the waypoints'
        // guards and spawns that name it.
        if (usable)
            catalog.kinds.emplace(kind, std::move(data));
    }
    return catalog;
}

// Reads one level's track. Callers tell a usable track by its waypoints: trackFaults takes an
// empty list to mean that the track cannot be built, and any other fault as a lesser one.
TrackData loadTrack(const engine::Resources& resources, int levelID, const EnemyCatalog& enemies,
                    std::vector<std::string>& problems) {
    const std::string file = "tracks/" + std::to_string(levelID) + ".json";
    TrackData data;
    json root = readJson(resources, file, problems);
    if (root.is_null())
        return data;
    const json& top = objectOrEmpty(root);
    // A road that is missing, empty or no object keeps the default width, start and end.
    if (const json road = top.contains("road") ? objectOrEmpty(top["road"]) : json::object(); !road.empty()) {
        Entry e{road, file, "road", problems};
        e.read("width", data.roadWidth, ranges::size);
        // Start and end are read into copies and stored only as a pair, once their distance is
        // known to be in range. A file that gives only one of them is measured against the default
        // of the other, and a refused pair leaves both defaults in place.
        float start = data.roadStart, end = data.roadEnd;
        e.read("start", start);
        e.read("end", end);
        if (ranges::roadLength.contains(static_cast<double>(end) - start)) {
            data.roadStart = start;
            data.roadEnd = end;
        } else {
            // The number goes through json for its short form: 12.5 is written as "12.5", where
            // std::to_string would give "12.500000".
            e.fail("", "its length (end - start) " + json(static_cast<double>(end) - start).dump() +
                           " is out of range (" + ranges::roadLength.describe() + ")");
        }
    }
    Entry{top, file, "track", problems}.read("groundWidth", data.groundWidth, ranges::size);

    // A missing list counts as empty without a fault; a value of another form is reported and then
    // counts as empty. The return type is spelled out so that the list is passed by reference and
    // not copied, and the empty one is static so that the reference stays valid.
    auto list = [&](std::string_view key) -> const json& {
        static const json none = json::array();
        auto it = top.find(key);
        if (it == top.end())
            return none;
        if (!it->is_array()) {
            problems.push_back(file + ": " + std::string(key) + ": expected a list");
            return none;
        }
        return *it;
    };

    const json& waypoints = list("waypoints");
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        std::string where = "waypoints[" + std::to_string(i) + "]";
        Entry e{objectOrEmpty(waypoints[i]), file, where, problems};
        // read returns false for a missing key without reporting it, so that case gets its fault
        // here; a position of the wrong form is reported by read itself below.
        if (!e.object.contains("position")) {
            e.fail("position", "missing");
            continue;
        }
        WaypointData w;
        if (!e.read("position", w.position))
            continue;
        e.read("guard", w.guard);
        e.read("spawn", w.spawn);
        // An unknown kind costs the waypoint its enemy, not its place on the track. This has to
        // come before the test for two enemies: with an unknown guard and a known spawn, the guard
        // is cleared first and the spawn is kept.
        for (std::string* kind : {&w.guard, &w.spawn})
            if (!kind->empty() && !enemies.find(*kind)) {
                // Both fields share the loop, so the address tells which of them the fault belongs
                // to.
                e.fail(kind == &w.guard ? "guard" : "spawn",
                       "unknown enemy kind \"" + *kind + "\"; left unguarded");
                kind->clear();
            }
        if (!w.guard.empty() && !w.spawn.empty()) {
            e.fail("spawn", "a waypoint has one enemy: the guard is kept");
            w.spawn.clear();
        }
        data.waypoints.push_back(w);
    }
    // Also reached when every waypoint in the list was refused, so an unusable track has at least
    // this fault for trackFaults to return.
    if (data.waypoints.empty())
        problems.push_back(file + ": waypoints: a track needs at least one waypoint");

    // Buildings and props have the same fields and differ only in the list they are read from and
    // the one they are added to.
    for (auto [key, out] : {std::pair{"buildings", &data.buildings}, std::pair{"props", &data.props}}) {
        const json& pieces = list(key);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            Entry e{objectOrEmpty(pieces[i]), file, std::string(key) + "[" + std::to_string(i) + "]",
                    problems};
            PieceData p;
            e.read("mesh", p.mesh);
            e.read("position", p.position);
            e.read("size", p.size, ranges::size);
            e.read("turn", p.turn);
            e.read("windows", p.windows);
            // Tested after the other fields have been read, so their faults are reported even for
            // a piece that is then left out.
            if (!isSceneryMesh(p.mesh)) {
                e.fail("mesh", "unknown scenery mesh \"" + p.mesh + "\"");
                continue;
            }
            out->push_back(p);
        }
    }

    const json& obstacles = list("obstacles");
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        Entry e{objectOrEmpty(obstacles[i]), file, "obstacles[" + std::to_string(i) + "]", problems};
        // No fault drops an obstacle: a field that is missing or refused keeps its default, and
        // the obstacle is added all the same.
        ObstacleData o;
        e.read("position", o.position);
        e.read("turn", o.turn);
        e.read("size", o.size, ranges::size);
        data.obstacles.push_back(o);
    }
    return data;
}

} // namespace content
