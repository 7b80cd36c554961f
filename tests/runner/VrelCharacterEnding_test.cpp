/*
 * Checks that a loss raises the attempt number and its saved copy by one, except at INT_MAX or,
 * once content::limitSavedValues has run, at 1,000,000, where both stay put.
 */
#include "content/SavedValues.hpp"
#include "tests/runner/RunnerFixture.hpp"

#include <climits>

namespace runner_test {
namespace {

class CharacterEnding : public RunnerFixture {};

TEST_F(CharacterEnding, ALossAtTheLargestAttemptNumberKeepsIt) {
    LevelController& level = makeLevelController();
    Vrelmont::VrelCharacter& f = makeFighter();
    auto lose = [&](int attempts, int expected) {
        level.attempts = attempts;
        f.Lose();
        EXPECT_EQ(level.attempts, expected) << "after attempt " << attempts;
        EXPECT_EQ(rt().prefs().getInt("ATTEMPTS", 0), expected) << "after attempt " << attempts;
    };
    lose(41, 42);
    lose(INT_MAX, INT_MAX);
    // The limit holds from here on, so the INT_MAX case comes first.
    content::limitSavedValues(rt().prefs());
    lose(1'000'000, 1'000'000);
}

} // namespace
} // namespace runner_test
