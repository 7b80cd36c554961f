/*
 * Swaps the runner's links to the rest of the game for stubs that write down each request, then
 * checks which requests a fighter or an enemy makes and in what order. The stubs share file-level
 * state, which the fixture resets and connects before a test builds its scene. The last test
 * connects no gates at all and plays a fight through to show that the runner copes alone.
 */
#include "content/GateWiring.hpp"
#include "runner/RunnerGates.hpp"
#include "tests/runner/RunnerFixture.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace runner_test {
namespace {

using Vrelmont::VrelCharacter;
using Vrelmont::VrelEnemy;

// What the stub gates were asked, in order; a gate is a plain function, so it writes here.
std::vector<std::string> asked;
// The answer the playedLevel stub gives; empty stands for a scene with no level being played.
std::optional<runnergates::PlayedLevel> played;
// Kept only to compare addresses with the label the enemy holds; it is not dereferenced.
const engine::Component* lastLabel = nullptr;

void note(std::string call) {
    asked.push_back(std::move(call));
}

runnergates::Gates stubGates() {
    runnergates::Gates gates;
    // This one is not noted, so the expected lists name the requests for action but not the
    // question about the level.
    gates.playedLevel = [] { return played; };
    gates.markLevelOver = [] { note("markLevelOver"); };
    gates.nextLevelAfter = [](float delay) { note("nextLevelAfter " + std::to_string(delay)); };
    gates.restartLevelAfter = [](float delay) { note("restartLevelAfter " + std::to_string(delay)); };
    gates.hideBoard = [] { note("hideBoard"); };
    gates.showWinScreen = [] { note("showWinScreen"); };
    gates.showLoseScreen = [] { note("showLoseScreen"); };
    gates.showEnemyLabel = [](engine::Component* label, bool shown) {
        lastLabel = label;
        note(shown ? "showEnemyLabel" : "hideEnemyLabel");
    };
    gates.nameEnemyLabel = [](engine::Component*, std::string_view name) {
        note("nameEnemyLabel " + std::string(name));
    };
    gates.showEnemyHealth = [](engine::Component*, float health, float healthMax) {
        // Cast to int so that the entry reads "10/10" and not "10.000000/10.000000".
        note("showEnemyHealth " + std::to_string(static_cast<int>(health)) + "/" +
             std::to_string(static_cast<int>(healthMax)));
    };
    return gates;
}

// A runner scene with no flow and no board: only the gates stand for them. Each test leaves the
// game's own wiring connected again for the tests after it.
class RunnerGates : public RunnerFixture {
protected:
    // The stubs must be connected before a test creates an enemy, because creation alone already
    // asks for the label to be hidden.
    RunnerGates() {
        asked.clear();
        played.reset();
        lastLabel = nullptr;
        runnergates::connect(stubGates());
    }
    ~RunnerGates() override { content::connectRunnerGates(); }
};

TEST_F(RunnerGates, TheFighterEndsItsLevelThroughTheGates) {
    // Formatted the same way as in the stubs, giving "3.000000", so the strings can be compared
    // exactly.
    const std::string reload = std::to_string(3.0f);
    struct Case {
        const char* what;
        bool won;
        std::optional<runnergates::PlayedLevel> level;
        std::vector<std::string> expected;
    };
    // Without a level the screens still show and a win still marks the level over; only the
    // delayed load drops out.
    const Case cases[] = {
        {"won",
         true,
         runnergates::PlayedLevel{4, 2},
         {"markLevelOver", "hideBoard", "showWinScreen", "nextLevelAfter " + reload}},
        {"won without a level", true, std::nullopt, {"markLevelOver", "hideBoard", "showWinScreen"}},
        {"lost", false, runnergates::PlayedLevel{4, 2}, {"showLoseScreen", "restartLevelAfter " + reload}},
        {"lost without a level", false, std::nullopt, {"showLoseScreen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        VrelCharacter& f = makeFighter();
        played = c.level;
        // Cleared after the fighter is made, so the list holds just what Win() or Lose() asks for.
        asked.clear();
        if (c.won)
            f.Win();
        else
            f.Lose();
        EXPECT_EQ(asked, c.expected);
    }
}

TEST_F(RunnerGates, AnEnemyShowsAndFillsTheLabelItHolds) {
    VrelEnemy& e = makeEnemy({0, 0, 2});
    EXPECT_EQ(asked, std::vector<std::string>{"hideEnemyLabel"}) << "hidden when the enemy is created";
    EXPECT_EQ(lastLabel, e.enemyUI.get());
    asked.clear();
    e.Setup();
    EXPECT_EQ(asked,
              (std::vector<std::string>{"showEnemyLabel", "nameEnemyLabel RICKY", "showEnemyHealth 10/10"}));
}

TEST_F(RunnerGates, UnconnectedAFightEndsWithoutTheRestOfTheGame) {
    runnergates::connect({});
    // One blow of 10 matches the 10 health an enemy shows after Setup() in the test above, so a
    // single hit is enough to kill.
    VrelCharacter& f = makeFighter({{"Smash", 10, 0.3f, 0.6f}});
    f.Respawn();
    VrelEnemy& e = makeEnemy({0, 0, 2}, {{"Punch", 5}}, [](VrelEnemy& enemy) {
        enemy.firstAttackChance = 0;
        // A wait of 100 is far longer than the one second played below, which keeps the enemy's
        // own attacks out of the result.
        enemy.attackRateMin = enemy.attackRateMax = 100;
    });
    step();
    e.Setup();
    f.currentEnemy = &e;
    f.stats["Attack"] = 1;
    f.AttackEnemy(&e, BlockKind::Fist, 1);
    // Long enough for both the hit at 0.3 s and the end of the move at 0.6 s.
    stepSeconds(1.0f);
    EXPECT_TRUE(e.isDead);
    EXPECT_FALSE(f.currentEnemy);
    const auto& log = rt().log().recent();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("enemy: no level controller to drop coins from") != std::string::npos;
    })) << "its coins have nowhere to come from";
    f.Win();
    EXPECT_FALSE(f.isMoving);
}

} // namespace
} // namespace runner_test
