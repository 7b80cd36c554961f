/*
 * Validates and decodes UTF-8 one sequence at a time. utf8Length judges the bytes from the lead
 * byte's range and the continuation bytes after it, and nextCodepoint waits for that verdict
 * before it strips the marker bits. Both read the byte at `at` straight away, so `at` must be
 * below the text's size.
 */
#include "engine/Utf8.hpp"

namespace engine {

std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byteAt(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 needs a second byte from A0 up, and ED one no higher than 9F: ED A0 80 would
        // otherwise decode to the surrogate U+D800.
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    // The size test comes first, so a sequence cut off by the end of the text is refused before
    // its second byte is read.
    if (at + length > text.size() || byteAt(at + 1) < low || byteAt(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byteAt(at + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

char32_t nextCodepoint(std::string_view text, std::size_t& at) {
    const std::size_t length = utf8Length(text, at);
    if (length == 0) {
        ++at;
        return 0xFFFD;
    }
    // Indexed by sequence length. For E2 82 AC the length is 3, so 0x0F keeps 2; the loop then
    // makes 0x82 and finally 0x20AC.
    constexpr unsigned char leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t value = static_cast<unsigned char>(text[at]) & leadBits[length];
    for (std::size_t i = 1; i < length; ++i)
        value = value << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    at += length;
    return value;
}

} // namespace engine
