#pragma once

#include <string>
#include <string_view>

// What the install-attribution SDK is started with. The app token identifies the game to the
// attribution service; it is a build setting, never written to the log in the clear.
struct AttributionConfig {
    enum class Environment { Sandbox, Production };
    enum class LogLevel { Verbose, Debug, Info, Warn, Error, Suppress };

    std::string appToken;
    Environment environment = Environment::Production;
    bool allowSuppressLogLevel = false;
    LogLevel logLevel = LogLevel::Info;
    bool sendInBackground = false;

    // 12 characters, lower-case letters and digits.
    static bool IsValidAppToken(std::string_view token);
    // The token as it may appear in a log line: its length only.
    static std::string MaskedToken(std::string_view token);
};
