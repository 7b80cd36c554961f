#pragma once

#include <spdlog/common.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr const char* logLevelVariable = "SPDLOG_LEVEL";
inline constexpr const char* logLevelNames = "trace, debug, info, warn, error or off";

// One of logLevelNames, exactly; nothing otherwise.
std::optional<spdlog::level::level_enum> parseLogLevel(std::string_view name);

struct LogLevelChoice {
    spdlog::level::level_enum level = spdlog::level::info;
    std::string error; // set when the value that counts names no level; says whose value it was
};

// The flag's value when given, else the environment variable's when set, else info. A bad value of
// the one that counts is an error, even where the other would have been good.
LogLevelChoice chooseLogLevel(const std::optional<std::string>& flag, const char* environment);

} // namespace engine
