/*
 * Plays short text scripts into an engine::Input and checks what the game sees frame by frame. A
 * script line gives a frame, an action and a position as fractions of the view.
 */
#include "app/ScriptedInput.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace app {
namespace {

constexpr glm::vec2 view{540, 960};

// The file name is there for error messages; the text comes from the argument.
InputScript script(const char* text) {
    InputScript parsed = parseInputScript(text, "drag.txt");
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    return parsed;
}

TEST(ScriptedInputTest, EachEventArrivesOnItsFrameOnceAndInViewPixels) {
    ScriptedInput input(script("2 press 0.5 0.25\n"
                               "4 move 0.75 0.25\n"
                               "5 release 0.75 0.5\n"));
    engine::Input game;
    const auto frame = [&](long number) {
        // play comes before beginFrame so that the events it sends count for this same frame.
        input.play(number, view, game);
        game.beginFrame();
    };

    frame(1);
    EXPECT_FALSE(game.pointerHeld());
    frame(2);
    EXPECT_TRUE(game.pointerWentDown());
    // 540 * 0.5 = 270 and 960 * 0.25 = 240.
    EXPECT_EQ(game.pointerPosition(), glm::vec2(270, 240));
    frame(3);
    EXPECT_TRUE(game.pointerHeld());
    // A frame skipped over still gets its events, in order: the move, then the release.
    frame(5);
    EXPECT_TRUE(game.pointerWentUp());
    EXPECT_EQ(game.pointerPosition(), glm::vec2(405, 480));
    frame(6);
    EXPECT_FALSE(game.pointerHeld()) << "an event was sent again";
    EXPECT_EQ(game.pointerPosition(), glm::vec2(405, 480));
}

TEST(ScriptedInputTest, AFaultyScriptIsABadCommandLine) {
    // Parsing does not throw on the unknown word "tap". The error is kept in the script, and the
    // constructor throws it with the file name and line.
    InputScript faulty = parseInputScript("10 tap 0.5 0.5\n", "drag.txt");
    try {
        ScriptedInput input(faulty);
        FAIL() << "a faulty script was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("drag.txt:1"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace app
