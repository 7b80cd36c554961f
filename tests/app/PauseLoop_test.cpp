#include "app/PauseLoop.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

enum Ask { nothing, redraw, play };

void push(Ask ask) {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    event.user.code = ask;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Each event asks for nothing, a redraw or the end of the pause; the second picture drawn asks the
// game to play on and to be drawn again, which it must not be once playing.
class PausedFake final : public PausedGame {
public:
    bool isPaused() const override { return paused; }
    void handle(const SDL_Event& event) override {
        ++handled;
        if (event.user.code == play)
            paused = false;
        dirty = event.user.code != nothing;
    }
    bool needsRedraw() const override { return dirty; }
    void drawPaused() override {
        dirty = false;
        if (++drawn == 2)
            push(play);
    }

    bool paused = true;
    bool dirty = false;
    int handled = 0;
    int drawn = 0;
};

// Only the event queue: no window, so this runs without a display.
class PauseLoopTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }
    PausedFake game;
};

TEST_F(PauseLoopTest, DrawsOnArrivalAndWhenTheWindowAsksUntilThePauseEnds) {
    push(redraw);
    waitWhilePaused(game);
    EXPECT_EQ(game.handled, 2);
    EXPECT_EQ(game.drawn, 2);
}

TEST_F(PauseLoopTest, AnEventThatAsksNothingDrawsNothingAndTheTimeLimitEndsTheWait) {
    push(nothing);
    const auto start = Clock::now();
    waitWhilePaused(game, start + std::chrono::milliseconds(100));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(game.handled, 1);
    EXPECT_EQ(game.drawn, 1);
    EXPECT_TRUE(game.paused);
}

} // namespace
} // namespace app
