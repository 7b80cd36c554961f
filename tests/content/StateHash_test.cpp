/*
 * Checks that content::stateHash repeats for an unchanged game and differs once a single value
 * that affects play is altered. The fixture plays a short script first, so the board, the fighter
 * and the weapon bar exist by the time they are reached through their instances. Each case in the
 * table then changes one value, compares the hash, undoes the change and expects the original hash
 * again.
 */
#include "content/StateHash.hpp"

#include "board/GridController.hpp"
#include "flow/WeaponProgressBar.hpp"
#include "runner/VrelCharacter.hpp"
#include "sim/CommandRunner.hpp"
#include "sim/Game.hpp"
#include "sim/Script.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using Vrelmont::VrelCharacter;

// Level 1 after its board is built and one chain has been taken.
class StateHashTest : public ::testing::Test {
protected:
    // game_ is built from dir_ and err_, so both must stay declared before it: members are
    // initialised in order of declaration.
    StateHashTest()
        : game_({.contentRoot = VREL_TEST_CONTENT_DIR,
                 .prefsFile = dir_.path() / "prefs.json",
                 .seed = 11,
                 .prefs = {{"FinishedOnboarding", 1}}},
                err_) {
        sim::CommandRunner runner(game_, "hash", out_, err_);
        // The second settle lets the board come to rest after the chain, so the tests start from a
        // quiet state.
        std::istringstream in("settle\nchain 0 0 1 0 2 0 3 0\nsettle\n");
        for (const sim::Command& command : sim::readScript(in).commands)
            EXPECT_EQ(runner.run(command), sim::CommandRunner::Outcome::Continue) << err_.str();
    }

    engine::Runtime& rt() { return game_.runtime(); }

    testing_support::TempDir dir_;
    std::ostringstream out_, err_;
    sim::Game game_;
};

TEST_F(StateHashTest, StaysTheSameWhileNothingChanges) {
    // Nothing runs between the two calls, so this also fails if hashing itself altered the state
    // it reads.
    EXPECT_EQ(content::stateHash(rt()), content::stateHash(rt()));
}

TEST_F(StateHashTest, EachPartOfTheGameThatDecidesWhatComesNextChangesIt) {
    GridController& grid = *GridController::Instance.get();
    VrelCharacter& fighter = *VrelCharacter::Instance.get();
    Block& block = *grid.allTiles[7].get()->block.get();
    const struct {
        const char* what;
        std::function<void()> change;
        // Where an undo captures a value by copy, the copy is made while the table is built,
        // before any change has run. The lock needs no copy, as toggling it twice restores it.
        std::function<void()> undo;
    } cases[] = {
        {"a block's kind", [&] { block.type = block.type == Block::Heart ? Block::Kick : Block::Heart; },
         [&, kind = block.type] { block.type = kind; }},
        {"a block's bonus", [&] { block.bonusValue += 2; }, [&] { block.bonusValue -= 2; }},
        {"a block's place", [&] { block.transform().localPosition.y += 0.5f; },
         [&, at = block.transform().localPosition] { block.transform().localPosition = at; }},
        {"a cell's lock", [&] { grid.allTiles[3].get()->isLocked ^= true; },
         [&] { grid.allTiles[3].get()->isLocked ^= true; }},
        {"the fighter's health", [&] { VrelCharacter::health -= 1; }, [&] { VrelCharacter::health += 1; }},
        {"the fighter's coins", [&] { fighter.coins += 1; }, [&] { fighter.coins -= 1; }},
        {"the fighter's stored blows", [&] { fighter.stats["Attack"] += 1; },
         [&] { fighter.stats["Attack"] -= 1; }},
        {"the weapon bar", [&] { WeaponProgressBar::Instance.get()->value += 0.1f; },
         [&, value = WeaponProgressBar::Instance.get()->value] {
             // Adding 0.1f and subtracting it again may leave a slightly different float, so the
             // saved value is put back.
             WeaponProgressBar::Instance.get()->value = value;
         }},
        {"the time scale", [&] { rt().setTimeScale(0.2f); }, [&] { rt().setTimeScale(1); }},
    };
    // Taken once for all cases: each undo has to lead back to exactly this hash, otherwise a
    // leftover change would hide what the next case does.
    const std::uint64_t before = content::stateHash(rt());
    for (const auto& c : cases) {
        c.change();
        EXPECT_NE(content::stateHash(rt()), before) << c.what;
        c.undo();
        EXPECT_EQ(content::stateHash(rt()), before) << c.what << " undone";
    }
    // A number drawn moves the generator on for good, and the hash with it.
    rt().random().nextU32();
    // Comes after the loop because this change has no undo, and every later comparison with
    // `before` would fail.
    EXPECT_NE(content::stateHash(rt()), before) << "the random generator";
}

} // namespace
