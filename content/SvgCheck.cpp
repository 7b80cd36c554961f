/*
 * Checks an SVG text in one pass over its tags and returns the first fault found as text, or an
 * empty string. svgFault keeps a stack of the open elements: an opening tag pushes its name, a
 * closing tag must match the top, and an empty stack means the top level, where a single svg
 * element with a valid viewBox may stand. It reads only tag names and that one attribute, not path
 * data or styles.
 */
#include "content/SvgCheck.hpp"

#include <array>
#include <charconv>
#include <vector>

namespace content {

namespace {

constexpr std::array drawable = {std::string_view("path"),    std::string_view("rect"),
                                 std::string_view("circle"),  std::string_view("ellipse"),
                                 std::string_view("polygon"), std::string_view("polyline"),
                                 std::string_view("line")};

// A colon counts as part of a name, so a prefixed svg:path is compared whole and does not match
// path.
bool isNameChar(char c) {
    return c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\n' && c != '\r';
}

// Finds the value of `name="..."` among a tag's attributes.
bool attribute(std::string_view tag, std::string_view name, std::string_view& value) {
    // Each hit must follow white space and be followed by an equals sign, or the search goes on:
    // in data-viewBox the hit comes after a hyphen and is passed over.
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' ||
                                       tag[at - 1] == '\r');
        std::size_t next = at + name.size();
        while (next < tag.size() && tag[next] == ' ')
            ++next;
        if (!starts || next >= tag.size() || tag[next] != '=')
            continue;
        ++next;
        while (next < tag.size() && tag[next] == ' ')
            ++next;
        if (next >= tag.size() || (tag[next] != '"' && tag[next] != '\''))
            return false;
        const std::size_t end = tag.find(tag[next], next + 1);
        if (end == std::string_view::npos)
            return false;
        value = tag.substr(next + 1, end - next - 1);
        return true;
    }
    return false;
}

// With 0 0 64 64 all four numbers parse and both sizes are 64, so it passes; 0 0 64 fails at the
// fourth number, and 0,0,0,64 on its zero width.
bool positiveViewBox(std::string_view box) {
    std::array<float, 4> numbers{};
    const char* at = box.data();
    const char* end = box.data() + box.size();
    for (float& number : numbers) {
        while (at < end && (*at == ' ' || *at == ','))
            ++at;
        const auto parsed = std::from_chars(at, end, number);
        if (parsed.ec != std::errc())
            return false;
        at = parsed.ptr;
    }
    while (at < end && (*at == ' ' || *at == ','))
        ++at;
    // Anything left after the fourth number, such as a unit or a fifth number, is refused.
    return at == end && numbers[2] > 0 && numbers[3] > 0;
}

} // namespace

std::string svgFault(std::string_view text) {
    std::vector<std::string_view> open;
    bool sawRoot = false;
    bool drawsSomething = false;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        // Comments are skipped first, since one may contain tags and angle brackets that must not
        // be counted.
        if (text.substr(at, 4) == "<!--") {
            const std::size_t end = text.find("-->", at);
            if (end == std::string_view::npos)
                return "a comment is never closed";
            at = end + 3;
            continue;
        }
        const std::size_t end = text.find('>', at);
        if (end == std::string_view::npos)
            return "the file ends inside a tag";
        const std::string_view tag = text.substr(at + 1, end - at - 1);
        at = end + 1;
        if (tag.empty())
            return "an empty tag";
        if (tag.front() == '?' || tag.front() == '!')
            continue;
        if (tag.front() == '/') {
            std::size_t length = 1;
            while (length < tag.size() && isNameChar(tag[length]))
                ++length;
            const std::string_view name = tag.substr(1, length - 1);
            if (open.empty() || open.back() != name)
                return "</" + std::string(name) + "> closes " +
                       (open.empty() ? std::string("nothing") : "<" + std::string(open.back()) + ">");
            open.pop_back();
            continue;
        }
        std::size_t length = 0;
        while (length < tag.size() && isNameChar(tag[length]))
            ++length;
        const std::string_view name = tag.substr(0, length);
        if (open.empty()) {
            if (sawRoot)
                return "more than one element at the top";
            if (name != "svg")
                return "the picture is not an <svg> element but <" + std::string(name) + ">";
            sawRoot = true;
            std::string_view box;
            if (!attribute(tag, "viewBox", box) || !positiveViewBox(box))
                return "<svg> needs a viewBox of four numbers with a positive width and height";
        }
        for (std::string_view shape : drawable)
            drawsSomething = drawsSomething || name == shape;
        // A self-closing tag ends with a slash and has no closing tag to pop it, so it is not
        // pushed.
        if (tag.back() != '/')
            open.push_back(name);
    }
    // An empty text passes the loop without a fault and is caught here.
    if (!sawRoot)
        return "no <svg> element";
    if (!open.empty())
        return "<" + std::string(open.back()) + "> is never closed";
    if (!drawsSomething)
        return "nothing to draw (no path or shape)";
    return {};
}

} // namespace content
