/*
 * Checks how a log level is read from a name and how it is chosen from the command line flag, the
 * SPDLOG_LEVEL variable and the default, info. The choice carries both a level and an error text,
 * which is empty when the deciding source was valid.
 */
#include "engine/LogLevel.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using spdlog::level::level_enum;

TEST(LogLevel, ReadsEachNameAndNothingElse) {
    const std::pair<const char*, level_enum> names[] = {
        {"trace", level_enum::trace}, {"debug", level_enum::debug}, {"info", level_enum::info},
        {"warn", level_enum::warn},   {"error", level_enum::err},   {"off", level_enum::off},
    };
    for (const auto& [name, level] : names)
        EXPECT_EQ(engine::parseLogLevel(name), level) << name;
    // Matching is exact: case and a trailing blank count, and "critical" is refused although
    // spdlog has such a level.
    for (const char* bad : {"", "DEBUG", "warning", "err", "critical", "debug ", "1"})
        EXPECT_FALSE(engine::parseLogLevel(bad)) << '"' << bad << '"';
}

TEST(LogLevel, TheFlagWinsOverTheEnvironmentWhichWinsOverTheDefault) {
    // A valid flag hides even a nonsense variable, without an error. A bad flag falls back to
    // info, not to the variable's "debug", and an empty flag is an error while an absent one is
    // not.
    const struct {
        std::optional<std::string> flag;
        const char* environment;
        level_enum level;
        const char* error; // a part of the message, or nullptr for none
    } cases[] = {
        {std::nullopt, nullptr, level_enum::info, nullptr},
        {std::nullopt, "debug", level_enum::debug, nullptr},
        {"error", "debug", level_enum::err, nullptr},
        {"trace", "nonsense", level_enum::trace, nullptr},
        {std::nullopt, "loud", level_enum::info, "SPDLOG_LEVEL: \"loud\" is not a log level"},
        {"loud", "debug", level_enum::info, "--log-level: \"loud\" is not a log level"},
        {"", nullptr, level_enum::info, "--log-level: \"\" is not a log level; use trace, debug"},
    };
    for (const auto& c : cases) {
        const engine::LogLevelChoice choice = engine::chooseLogLevel(c.flag, c.environment);
        const std::string name =
            c.flag.value_or("(no flag)") + " / " + (c.environment ? c.environment : "(unset)");
        EXPECT_EQ(choice.level, c.level) << name;
        if (c.error)
            EXPECT_NE(choice.error.find(c.error), std::string::npos) << name << ": " << choice.error;
        else
            EXPECT_TRUE(choice.error.empty()) << name << ": " << choice.error;
    }
}

} // namespace
