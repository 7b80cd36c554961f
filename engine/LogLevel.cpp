/*
 * Turns a level name into spdlog's level and settles which of two sources counts. A bad name comes
 * back as text in the result rather than as an exception, with info as the level to go on with.
 */
#include "engine/LogLevel.hpp"

#include <array>
#include <utility>

namespace engine {

std::optional<spdlog::level::level_enum> parseLogLevel(std::string_view name) {
    using spdlog::level::level_enum;
    static constexpr std::array<std::pair<std::string_view, level_enum>, 6> levels{{
        {"trace", level_enum::trace},
        {"debug", level_enum::debug},
        {"info", level_enum::info},
        {"warn", level_enum::warn},
        {"error", level_enum::err},
        {"off", level_enum::off},
    }};
    for (const auto& [text, level] : levels)
        if (text == name)
            return level;
    return std::nullopt;
}

LogLevelChoice chooseLogLevel(const std::optional<std::string>& flag, const char* environment) {
    if (!flag && !environment)
        return {};
    // The flag wins by being given, not by being good: with flag "loud" and environment "debug"
    // the result is info and an error naming --log-level.
    const std::string value = flag ? *flag : std::string(environment);
    if (const auto level = parseLogLevel(value))
        return {*level, {}};
    const std::string whose = flag ? "--log-level" : std::string(logLevelVariable);
    return {spdlog::level::info, whose + ": \"" + value + "\" is not a log level; use " + logLevelNames};
}

} // namespace engine
