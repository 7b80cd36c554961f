/*
 * Loads fighter, enemy and track data through engine::Resources and checks what is kept and what
 * is reported. One test reads the game's real content; the others write small faulty files into a
 * temporary folder. The loaders append messages to a list passed in by the caller and return what
 * they could use. Enemies are loaded before tracks, because loadTrack looks up guards and spawns
 * in the enemy catalog.
 */
#include "content/RunnerData.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace content;

// Makes one text of the list, so a message can be searched for without knowing its position and a
// failing check can print them all.
std::string joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const auto& p : problems)
        all += p + "\n";
    return all;
}

TEST(RunnerData, TheShippedDataLoadsCleanAndEveryTrackIsGuarded) {
    engine::Resources resources(VREL_TEST_CONTENT_DIR);
    std::vector<std::string> problems;
    FighterData fighter = loadFighter(resources, problems);
    EnemyCatalog enemies = loadEnemies(resources, problems);
    ASSERT_TRUE(problems.empty()) << joined(problems);
    EXPECT_EQ(fighter.defaultStats.size(), 2u);
    float firstHealth = 0, lastHealth = 0;
    int firstCount = 0, lastCount = 0;
    // Track ids count up from 1 and the first missing level file ends the loop, so a gap in the
    // numbering would hide the tracks behind it. With no level at all both counts stay 0 and the
    // comparison after the loop fails.
    for (int id = 1; std::filesystem::exists(resources.root() / "Levels" / (std::to_string(id) + ".txt"));
         ++id) {
        TrackData track = loadTrack(resources, id, enemies, problems);
        // An unknown enemy kind is reported as a problem, so passing this means the find below has
        // an entry to dereference.
        ASSERT_TRUE(problems.empty()) << joined(problems);
        float health = 0;
        int count = 0;
        for (const WaypointData& w : track.waypoints)
            for (const std::string* kind : {&w.guard, &w.spawn})
                if (!kind->empty()) {
                    // Guard and spawn are counted separately, so a waypoint with both adds two
                    // enemies.
                    health += enemies.find(*kind)->health;
                    ++count;
                }
        EXPECT_GE(count, 1) << "track " << id;
        EXPECT_TRUE(track.waypoints.back().guard.empty() && track.waypoints.back().spawn.empty())
            << "track " << id << " ends past its last enemy";
        // The HUD counts only guards placed with the track, and its icon k marks waypoint k + 1:
        // a spawned or missing guard in between puts every later icon one fight ahead.
        for (std::size_t i = 1; i + 1 < track.waypoints.size(); ++i)
            EXPECT_FALSE(track.waypoints[i].guard.empty()) << "track " << id << " waypoint " << i;
        if (id == 1) {
            firstHealth = health;
            firstCount = count;
        }
        // Overwritten on every pass, so after the loop these hold the figures of the highest
        // track.
        lastHealth = health;
        lastCount = count;
    }
    EXPECT_GT(lastCount, firstCount) << "later tracks have more enemies";
    EXPECT_GT(lastHealth, 5 * firstHealth) << "and stronger ones";
}

class BadRunnerData : public ::testing::Test {
protected:
    // Creates the parent folders first, as an ofstream does not, and "tracks/1.json" needs one.
    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir.path() / relative).parent_path());
        std::ofstream(dir.path() / relative) << text;
    }
    testing_support::TempDir dir;
};

TEST_F(BadRunnerData, FaultsAreNamedAndOnlyTheFaultyEntryIsLost) {
    // "good" is the sound entry. "nameless" lacks its names; "oddHealth" has a text for its
    // health, a move that is not defined and a three-digit colour, each of which must be reported
    // separately.
    write("enemies.json", R"({
      "moves": {"punch": {"damage": 4}},
      "enemies": {
        "good": {"names": ["A"], "moves": ["punch"], "skinColors": ["#FFFFFF"], "topColors": ["#FFFFFF"], "bottomColors": ["#000000"]},
        "nameless": {"moves": ["punch"], "skinColors": ["#FFFFFF"], "topColors": ["#FFFFFF"], "bottomColors": ["#000000"]},
        "oddHealth": {"names": ["B"], "health": "lots", "moves": ["punch", "kick"], "skinColors": ["#FFFFFF"], "topColors": ["#FFF"], "bottomColors": ["#000000"]}
      }})");
    // The faults are a guard whose kind was rejected with enemies.json, a waypoint without a
    // position and a prop with an unknown mesh. The entries around them are valid and have to
    // survive.
    write("tracks/1.json", R"({
      "waypoints": [{"position": [0, 0, 0]}, {"position": [0, 0, 8], "guard": "nameless"}, {"guard": "good"},
                    {"position": [0, 0, 16], "spawn": "good"}],
      "props": [{"mesh": "prop.rocket", "position": [1, 0, 1]}, {"mesh": "prop.lamp", "position": [2, 0, 2]}]
    })");
    engine::Resources resources(dir.path());
    std::vector<std::string> problems;
    EnemyCatalog enemies = loadEnemies(resources, problems);
    std::string all = joined(problems);
    EXPECT_NE(all.find("enemies.json: enemies.nameless.names: needs at least one name"), std::string::npos)
        << all;
    EXPECT_NE(all.find("enemies.json: enemies.oddHealth: health: expected a number"), std::string::npos)
        << all;
    EXPECT_NE(all.find("unknown move \"kick\""), std::string::npos) << all;
    EXPECT_NE(all.find("topColors: expected colours"), std::string::npos) << all;
    EXPECT_TRUE(enemies.find("good"));
    EXPECT_FALSE(enemies.find("nameless"));

    // Emptied so that the checks below see only what loadTrack reports.
    problems.clear();
    TrackData track = loadTrack(resources, 1, enemies, problems);
    all = joined(problems);
    EXPECT_NE(all.find("tracks/1.json: waypoints[1].guard: unknown enemy kind \"nameless\""),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("tracks/1.json: waypoints[2].position: missing"), std::string::npos) << all;
    EXPECT_NE(all.find("tracks/1.json: props[0].mesh: unknown scenery mesh \"prop.rocket\""),
              std::string::npos)
        << all;
    // Four waypoints were written and the one without a position is dropped, so the fourth is now
    // at index 2. The messages above still use the index in the file.
    ASSERT_EQ(track.waypoints.size(), 3u);
    EXPECT_TRUE(track.waypoints[1].guard.empty()) << "left unguarded, not dropped";
    EXPECT_EQ(track.waypoints[2].spawn, "good");
    // The rejected rocket is removed, which moves the lamp from index 1 to 0.
    ASSERT_EQ(track.props.size(), 1u);
    EXPECT_EQ(track.props[0].mesh, "prop.lamp");
}

TEST_F(BadRunnerData, ValuesOutOfRangeKeepTheirDefaultsAndAWaypointWithoutAPlaceIsLeftOut) {
    // Both the move and the enemy hold numbers outside their ranges; names and colours are valid,
    // so nothing else can cost the entry.
    write("enemies.json", R"({
      "moves": {"punch": {"damage": 4, "duration": 0}},
      "enemies": {
        "greedy": {"names": ["A"], "moves": ["punch"], "health": -3, "maxDropAmount": 1000000, "comboChance": 1.5,
                   "scale": 0, "skinColors": ["#FFFFFF"], "topColors": ["#FFFFFF"], "bottomColors": ["#000000"]}
      }})");
    // The road's start is acceptable alone, but the length up to its end is not. The second
    // waypoint lies too far out, and the obstacle has a negative side.
    write("tracks/1.json", R"({
      "road": {"start": -8, "end": 1000000},
      "waypoints": [{"position": [0, 0, 0]}, {"position": [0, 0, 1e7], "guard": "greedy"}, {"position": [0, 0, 9]}],
      "obstacles": [{"position": [0, 0, 4], "size": [2, -1, 0.4]}]
    })");
    engine::Resources resources(dir.path());
    std::vector<std::string> problems;
    const EnemyCatalog enemies = loadEnemies(resources, problems);
    const TrackData track = loadTrack(resources, 1, enemies, problems);
    // Default-built structs supply the expected values, so the test goes on holding if a default
    // is changed.
    const EnemyData defaults;
    const TrackData trackDefaults;
    const std::string all = joined(problems);

    ASSERT_TRUE(enemies.find("greedy")) << "a value out of range costs that value, not the enemy";
    const EnemyData& greedy = *enemies.find("greedy");
    EXPECT_EQ(greedy.health, defaults.health);
    EXPECT_EQ(greedy.maxDropAmount, defaults.maxDropAmount);
    EXPECT_EQ(greedy.comboChance, defaults.comboChance);
    EXPECT_EQ(greedy.scale, defaults.scale);
    // at(0) throws if the move was lost, where operator[] would read past the end.
    EXPECT_EQ(greedy.moves.at(0).duration, MoveData{}.duration);
    EXPECT_EQ(track.roadEnd, trackDefaults.roadEnd);
    EXPECT_EQ(track.roadStart, trackDefaults.roadStart) << "start and end are kept or dropped together";
    // Here the bad position costs the whole waypoint, while the obstacle below stays with its
    // default size. The waypoint at z 9 moves from index 2 to 1.
    ASSERT_EQ(track.waypoints.size(), 2u);
    EXPECT_EQ(track.waypoints[1].position.z, 9);
    ASSERT_EQ(track.obstacles.size(), 1u);
    EXPECT_EQ(track.obstacles[0].size, ObstacleData{}.size);
    // Some of these stop short of the full message, as find needs only a part of it.
    for (const char* expected :
         {"enemies.json: enemies.greedy: health: -3 is out of range (above 0 and at most 1000000)",
          "enemies.json: enemies.greedy: maxDropAmount: 1000000 is out of range (0 to 100)",
          "enemies.json: moves.punch: duration: 0 is out of range", "tracks/1.json: road: its length",
          "tracks/1.json: waypoints[1].position: [0,0,10000000.0] is out of range",
          "tracks/1.json: obstacles[0].size: [2,-1,0.4] is out of range"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in\n" << all;
}

TEST_F(BadRunnerData, AMissingOrBrokenFileIsReportedWithItsName) {
    // The stray word stands on the third line of the text, which is the line number looked for
    // below. No enemies.json is written at all.
    write("tracks/2.json", "{\n  \"waypoints\": [\n  oops\n]}");
    engine::Resources resources(dir.path());
    std::vector<std::string> problems;
    EnemyCatalog none = loadEnemies(resources, problems);
    // Loaded in spite of the failed catalog, so the faults of both files end up in the same list.
    TrackData broken = loadTrack(resources, 2, none, problems);
    std::string all = joined(problems);
    EXPECT_NE(all.find("enemies.json: could not be read"), std::string::npos) << all;
    EXPECT_NE(all.find("tracks/2.json:3:"), std::string::npos) << all;
    EXPECT_TRUE(broken.waypoints.empty());
}

} // namespace
