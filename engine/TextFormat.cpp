/*
 * Puts a number in place of a pattern's first "{}", reusing the caller's string.
 */
#include "engine/TextFormat.hpp"

#include <charconv>

namespace engine {

void formatNumber(std::string& out, std::string_view pattern, long value) {
    // The longest 64-bit long takes 20 characters, sign included, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::string_view number(digits, static_cast<std::size_t>(end - digits));
    const std::size_t slot = pattern.find("{}");
    // The pattern must not point into out, whose text is lost here.
    out.clear();
    if (slot == std::string_view::npos) {
        out.append(pattern);
        return;
    }
    out.append(pattern.substr(0, slot));
    out.append(number);
    out.append(pattern.substr(slot + 2));
}

} // namespace engine
