#include "app/Letterbox.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

struct FitCase {
    glm::ivec2 drawable;
    GameView expected;
};

TEST(LetterboxTest, FitsTheLargestPortraitViewCentredWithBars) {
    const FitCase cases[] = {
        {{540, 960}, {0, 0, 540, 960}},      // exact: no bars
        {{1920, 1080}, {656, 0, 607, 1080}}, // landscape monitor: bars left and right
        {{540, 1200}, {0, 120, 540, 960}},   // tall window: bars above and below
        {{1080, 1920}, {0, 0, 1080, 1920}},  // high-DPI drawable of a 540x960 window
        {{541, 960}, {0, 0, 540, 960}},      // one pixel too wide: the odd pixel is a bar
        {{0, 0}, {0, 0, 9, 16}},             // minimised: still something to lay out against
    };
    for (const FitCase& c : cases) {
        const GameView view = fitPortrait(c.drawable);
        EXPECT_EQ(view, c.expected) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_LE(view.x + view.width, std::max(c.drawable.x, 9));
        EXPECT_LE(view.y + view.height, std::max(c.drawable.y, 16));
    }
}

TEST(LetterboxTest, MapsWindowPointsToGamePixelsFromTheBottomLeft) {
    const GameView view = fitPortrait({1920, 1080}); // x from 656, 607 wide
    // The window's top-left corner of the view is the game's top-left: y counts up from the bottom.
    EXPECT_EQ(windowToGame({656, 0}, {1920, 1080}, {1920, 1080}, view), glm::vec2(0, 1080));
    EXPECT_EQ(windowToGame({656, 1080}, {1920, 1080}, {1920, 1080}, view), glm::vec2(0, 0));
    EXPECT_EQ(windowToGame({656 + 300, 540}, {1920, 1080}, {1920, 1080}, view), glm::vec2(300, 540));
    // In the left bar: outside the view.
    EXPECT_FALSE(insideView(windowToGame({100, 500}, {1920, 1080}, {1920, 1080}, view), view));
    EXPECT_TRUE(insideView(windowToGame({900, 500}, {1920, 1080}, {1920, 1080}, view), view));
}

TEST(LetterboxTest, ScalesHighDpiWindowPointsToDrawablePixels) {
    // A 540x960 window whose drawable has twice the pixels: the mouse reports window points.
    const GameView view = fitPortrait({1080, 1920});
    EXPECT_EQ(windowToGame({270, 480}, {540, 960}, {1080, 1920}, view), glm::vec2(540, 960));
    EXPECT_EQ(windowToGame({540, 960}, {540, 960}, {1080, 1920}, view), glm::vec2(1080, 0));
}

} // namespace
} // namespace app
