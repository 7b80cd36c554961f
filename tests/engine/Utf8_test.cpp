/*
 * Runs a decoder over short byte strings and compares the code points it returns, malformed input
 * included. In these cases a bad sequence gives one U+FFFD per rejected byte, and a valid
 * character after it survives.
 */
#include "engine/Utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::nextCodepoint;

TEST(NextCodepointTest, DecodesUtf8AndReplacesWhatIsMalformed) {
    struct Case {
        std::string text;
        std::vector<char32_t> codepoints;
    };
    const Case cases[] = {
        {"Az", {U'A', U'z'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC!", {0x20AC, U'!'}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xE2\x82", {0xFFFD, 0xFFFD}},             // cut short
        {"\xC0\x80", {0xFFFD, 0xFFFD}},             // overlong
        {"\x80x", {0xFFFD, U'x'}},                  // a lone continuation
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // a surrogate
        {"\xC3(", {0xFFFD, U'('}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // The loop has no increment: nextCodepoint must move at forward itself, on malformed bytes
        // too, or this never ends.
        for (std::size_t at = 0; at < c.text.size();)
            got.push_back(nextCodepoint(c.text, at));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

} // namespace
