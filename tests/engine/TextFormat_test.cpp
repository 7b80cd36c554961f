/*
 * Checks that engine::formatNumber puts the number in the first {} only and copies a pattern
 * without a slot unchanged.
 */
#include "engine/TextFormat.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FormatNumber, PutsTheNumberInTheFirstSlot) {
    struct Case {
        std::string_view pattern;
        long value;
        std::string_view expected;
    };
    const Case cases[] = {{"POWER: {}", 12, "POWER: 12"},
                          {"{} left", 0, "0 left"},
                          {"LEVEL {}!", -3, "LEVEL -3!"},
                          {"no slot", 5, "no slot"},
                          {"{} and {}", 1, "1 and {}"}};
    for (const Case& c : cases) {
        // Starts with text in it because the result must replace the string, not be appended to
        // it.
        std::string out = "old text that must go";
        engine::formatNumber(out, c.pattern, c.value);
        EXPECT_EQ(out, c.expected) << c.pattern;
    }
}

} // namespace
