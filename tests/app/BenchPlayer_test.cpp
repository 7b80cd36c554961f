#include "app/BenchPlayer.hpp"

#include "sim/Game.hpp"
#include "sim/Probes.hpp"
#include "tests/support/TempDir.hpp"

#include "runner/VrelEnemy.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace app {
namespace {

// The benchmark is only honest while its player really plays: it links chains from the board's
// first rest on and brings the fighter into fights, and kills, without a person at the keys.
TEST(BenchPlayerTest, PlaysTheFightsOfALevelThroughThePointer) {
    testing_support::TempDir dir;
    std::ostringstream err;
    sim::Game game({VREL_TEST_CONTENT_DIR,
                    dir.path() / "prefs.json",
                    1,
                    {{"FinishedOnboarding", 1}, {"LEVEL", 16}, {"LEVELID", 16}}},
                   err);
    BenchPlayer player;
    std::vector<Vrelmont::VrelEnemy*> enemies;
    sim::FightProbe fight;
    long fightFrames = 0;
    int killed = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        player.play(game.runtime());
        game.frame();
        fightFrames += fight.fightGoesOn(game.runtime()) ? 1 : 0;
        enemies.clear();
        game.runtime().findAll(enemies);
        killed = std::max(killed, static_cast<int>(std::count_if(enemies.begin(), enemies.end(),
                                                                 [](const auto* e) { return e->isDead; })));
    }
    EXPECT_GE(player.chainsLinked(), 10);
    EXPECT_GT(fightFrames, 60 * 5);
    EXPECT_GE(killed, 1);
    EXPECT_EQ(err.str(), "");
}

} // namespace
} // namespace app
