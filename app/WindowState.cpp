/*
 * Reads and writes the window state as a small JSON object. Loading checks every value before it
 * fills in a state, so the caller gets a complete state or none at all, with a message when an
 * existing file was turned down.
 */
#include "app/WindowState.hpp"

#include "engine/AtomicFile.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace app {

namespace fs = std::filesystem;

namespace {

// The type is tested first because get on a string would throw. A value written as 540.0 is not an
// integer here and is refused.
bool sideInRange(const nlohmann::json& value) {
    return value.is_number_integer() && value.get<long>() >= minimumWindowSide &&
           value.get<long>() <= maximumWindowSide;
}

} // namespace

LoadedWindowState loadWindowState(const fs::path& file) {
    // With an error code, exists does not throw; a lookup that fails counts as no file and gives
    // no message.
    std::error_code ec;
    if (!fs::exists(file, ec))
        return {};
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty one gets past this and is refused by the
    // parser.
    if (!in)
        return {std::nullopt, "could not read " + file.string()};
    // The false turns exceptions off, so bad syntax comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return {std::nullopt, file.string() + " is not a JSON object"};
    const auto width = doc.find("width");
    const auto height = doc.find("height");
    const auto fullscreen = doc.find("fullscreen");
    if (width == doc.end() || height == doc.end() || !sideInRange(*width) || !sideInRange(*height))
        return {std::nullopt, file.string() + ": \"width\" and \"height\" must be whole numbers from " +
                                  std::to_string(minimumWindowSide) + " to " +
                                  std::to_string(maximumWindowSide)};
    if (fullscreen != doc.end() && !fullscreen->is_boolean())
        return {std::nullopt, file.string() + ": \"fullscreen\" must be true or false"};
    WindowState state;
    state.width = width->get<int>();
    state.height = height->get<int>();
    // Unlike the two sides, this key may be absent, which means windowed.
    state.fullscreen = fullscreen != doc.end() && fullscreen->get<bool>();
    return {state, {}};
}

bool saveWindowState(const fs::path& file, const WindowState& state, std::string& problem) {
    const nlohmann::json doc = {
        {"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
    if (engine::writeFileAtomically(file, doc.dump(2) + "\n"))
        return true;
    problem = "could not save the window state to " + file.string();
    return false;
}

} // namespace app
