/*
 * Sends each line to spdlog and keeps the latest ones in a fixed set of reused strings.
 */
#include "engine/Log.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

// Reserved up front so that ordinary lines fit without allocating while the game runs.
Log::Log() : recent_(maxRecent) {
    for (std::string& line : recent_)
        line.reserve(lineRoom);
}

void Log::keep(std::string_view level, std::string_view line) {
    if (kept_ >= maxRecent) {
        // The oldest line's string goes to the back and is written over.
        std::rotate(recent_.begin(), recent_.begin() + 1,
                    recent_.begin() + static_cast<std::ptrdiff_t>(kept_));
        // The rotation put the oldest string in the last kept slot; stepping back makes the code
        // below overwrite it.
        --kept_;
    }
    std::string& entry = recent_[kept_++];
    entry.assign(level);
    entry += ": ";
    entry += line;
}

void Log::debug(std::string_view line) {
    // The line goes in as an argument, so braces in it are not read as formatting.
    spdlog::debug("{}", line);
    keep("debug", line);
}

void Log::info(std::string_view line) {
    spdlog::info("{}", line);
    keep("info", line);
}

void Log::warn(std::string_view line) {
    spdlog::warn("{}", line);
    keep("warn", line);
}

void Log::error(std::string_view line) {
    spdlog::error("{}", line);
    keep("error", line);
    // The listener runs last, when the line is already kept.
    if (errorListener_)
        errorListener_(line);
}

} // namespace engine
