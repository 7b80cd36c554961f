#include "engine/Log.hpp"

#include <spdlog/spdlog.h>

namespace engine {

void Log::keep(std::string_view level, std::string_view line) {
    if (recent_.size() >= maxRecent)
        recent_.erase(recent_.begin());
    std::string entry(level);
    entry += ": ";
    entry += line;
    recent_.push_back(std::move(entry));
}

void Log::debug(std::string_view line) {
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
    if (errorListener_)
        errorListener_(line);
}

} // namespace engine
