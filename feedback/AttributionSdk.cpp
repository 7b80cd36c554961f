/*
 * Turns an attribution configuration into one telemetry "start" message, followed by a debug log
 * line. The two enum settings travel as lower-case words supplied by the local helpers, and the
 * token goes through MaskedToken on both routes, so only its length is written.
 */
#include "feedback/AttributionSdk.hpp"

namespace {

// Whatever is not Production is named "sandbox", so a value added to Environment would be reported
// as sandbox until it gets a branch here.
std::string_view environmentName(AttributionConfig::Environment environment) {
    return environment == AttributionConfig::Environment::Production ? "production" : "sandbox";
}

std::string_view logLevelName(AttributionConfig::LogLevel level) {
    switch (level) {
    case AttributionConfig::LogLevel::Verbose:
        return "verbose";
    case AttributionConfig::LogLevel::Debug:
        return "debug";
    case AttributionConfig::LogLevel::Info:
        return "info";
    case AttributionConfig::LogLevel::Warn:
        return "warn";
    case AttributionConfig::LogLevel::Error:
        return "error";
    case AttributionConfig::LogLevel::Suppress:
        return "suppress";
    }
    // Reached only by a value outside the named levels, such as one cast from an integer.
    return "info";
}

} // namespace

void AttributionSdk::Start(const AttributionConfig& config) {
    // The report is a file on the player's disk: it says that a token was given, never the token.
    runtime().telemetry().send(service, {{"type", "start"},
                                         {"appToken", AttributionConfig::MaskedToken(config.appToken)},
                                         {"environment", environmentName(config.environment)},
                                         {"allowSuppressLogLevel", config.allowSuppressLogLevel},
                                         {"logLevel", logLevelName(config.logLevel)},
                                         {"sendInBackground", config.sendInBackground}});
    runtime().log().debug("attribution started with app token " +
                          AttributionConfig::MaskedToken(config.appToken));
}
