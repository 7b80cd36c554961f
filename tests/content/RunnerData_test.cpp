#include "content/RunnerData.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace content;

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
    for (int id = 1; std::filesystem::exists(resources.root() / "Levels" / (std::to_string(id) + ".txt"));
         ++id) {
        TrackData track = loadTrack(resources, id, enemies, problems);
        ASSERT_TRUE(problems.empty()) << joined(problems);
        float health = 0;
        int count = 0;
        for (const WaypointData& w : track.waypoints)
            for (const std::string* kind : {&w.guard, &w.spawn})
                if (!kind->empty()) {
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
        lastHealth = health;
        lastCount = count;
    }
    EXPECT_GT(lastCount, firstCount) << "later tracks have more enemies";
    EXPECT_GT(lastHealth, 5 * firstHealth) << "and stronger ones";
}

class BadRunnerData : public ::testing::Test {
protected:
    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir.path() / relative).parent_path());
        std::ofstream(dir.path() / relative) << text;
    }
    testing_support::TempDir dir;
};

TEST_F(BadRunnerData, FaultsAreNamedAndOnlyTheFaultyEntryIsLost) {
    write("enemies.json", R"({
      "moves": {"punch": {"damage": 4}},
      "enemies": {
        "good": {"names": ["A"], "moves": ["punch"], "skinColors": ["#FFFFFF"], "topColors": ["#FFFFFF"], "bottomColors": ["#000000"]},
        "nameless": {"moves": ["punch"], "skinColors": ["#FFFFFF"], "topColors": ["#FFFFFF"], "bottomColors": ["#000000"]},
        "oddHealth": {"names": ["B"], "health": "lots", "moves": ["punch", "kick"], "skinColors": ["#FFFFFF"], "topColors": ["#FFF"], "bottomColors": ["#000000"]}
      }})");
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
    ASSERT_EQ(track.waypoints.size(), 3u);
    EXPECT_TRUE(track.waypoints[1].guard.empty()) << "left unguarded, not dropped";
    EXPECT_EQ(track.waypoints[2].spawn, "good");
    ASSERT_EQ(track.props.size(), 1u);
    EXPECT_EQ(track.props[0].mesh, "prop.lamp");
}

TEST_F(BadRunnerData, AMissingOrBrokenFileIsReportedWithItsName) {
    write("tracks/2.json", "{\n  \"waypoints\": [\n  oops\n]}");
    engine::Resources resources(dir.path());
    std::vector<std::string> problems;
    EnemyCatalog none = loadEnemies(resources, problems);
    TrackData broken = loadTrack(resources, 2, none, problems);
    std::string all = joined(problems);
    EXPECT_NE(all.find("enemies.json: could not be read"), std::string::npos) << all;
    EXPECT_NE(all.find("tracks/2.json:3:"), std::string::npos) << all;
    EXPECT_TRUE(broken.waypoints.empty());
}

} // namespace
