#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The length of the UTF-8 sequence that begins at `at`, or 0 when the bytes there are not one
// (a stray continuation byte, a cut sequence, an overlong form or a surrogate).
std::size_t utf8Length(std::string_view text, std::size_t at);

// The next codepoint of UTF-8 text from `at`, which it moves past it; a malformed sequence gives
// U+FFFD and moves one byte.
char32_t nextCodepoint(std::string_view text, std::size_t& at);

} // namespace engine
