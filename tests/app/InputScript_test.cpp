/*
 * Feeds whole scripts to the parser as text and checks what comes back. A good script yields
 * pointer events and keys in two separate lists, each in frame order whatever the order of the
 * lines. A faulty one yields an error message and leaves both lists empty, even if the lines
 * before the fault were good.
 */
#include "app/InputScript.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

using Kind = ScriptedPointer::Kind;

TEST(InputScriptTest, ReadsEventsInFrameOrder) {
    // The comment, the blank line and the "\r" before the last line end yield nothing, and the
    // line for frame 25 moves to the front: 25, 30, 31, 32.
    const InputScript script = parseInputScript("# a drag across two cells\n"
                                                "30 press 0.1 0.2\n"
                                                "\n"
                                                "31 move 0.3 0.2\n"
                                                "25 move 0.5 0.5\n"
                                                "32 release 0.3 0.2\r\n",
                                                "drag.txt");
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(script.events.size(), 4u);
    EXPECT_EQ(script.events[0].frame, 25);
    EXPECT_EQ(script.events[1].kind, Kind::Press);
    EXPECT_EQ(script.events[1].position, glm::vec2(0.1f, 0.2f));
    EXPECT_EQ(script.events[3].kind, Kind::Release);
}

TEST(InputScriptTest, KeysComeByNameInFrameOrderBesideThePointer) {
    const InputScript script = parseInputScript("40 key Escape\n"
                                                "30 press 0.1 0.2\n"
                                                "35 key Shift+Tab\n",
                                                "keys.txt");
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(script.events.size(), 1u);
    ASSERT_EQ(script.keys.size(), 2u);
    // Frame 35 is written after frame 40 but comes first, and Shift+Tab arrives as a single key of
    // its own.
    EXPECT_EQ(script.keys[0].frame, 35);
    EXPECT_EQ(script.keys[0].key, engine::Key::BackTab);
    EXPECT_EQ(script.keys[1].key, engine::Key::Escape);
}

TEST(InputScriptTest, AFaultyLineIsNamedAndNothingIsKept) {
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"10 press 0.5\n", "drag.txt:1"},
        {"10 tap 0.5 0.5\n", "tap"},
        {"1 press 0.5 0.5\n0 move 0.5 0.5\n", "drag.txt:2"},
        {"10 press 1.5 0.5\n", "fractions"},
        {"10 press 0.5 0.5 extra\n", "extra"},
        {"10 key Esc\n", "unknown key 'Esc'"},
        {"10 key\n", "<frame> key <NAME>"},
        {"10 key Enter Enter\n", "after the key"},
        {"0 key Enter\n", "from 1"},
        {"5 key Enter\n10 press 0.5\n", "drag.txt:2"},
    };
    // Lines are counted from 1 and named after the file name passed in, so "drag.txt:2" shows that
    // the good first line was read and then discarded.
    for (const auto& c : cases) {
        const InputScript script = parseInputScript(c.text, "drag.txt");
        EXPECT_TRUE(script.events.empty()) << c.text;
        EXPECT_TRUE(script.keys.empty()) << c.text;
        EXPECT_NE(script.error.find(c.mentions), std::string::npos) << script.error;
    }
}

} // namespace
} // namespace app
