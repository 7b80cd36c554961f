/*
 * Checks that chooseTelemetry yields a sender that passes a report on only if the saved preference
 * and the flag for this run both allow it. Each case sends one report through the chosen sender
 * and counts what reached the recording one.
 */
#include "content/TelemetrySwitch.hpp"

#include "engine/Log.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(TelemetrySwitch, ReportsGoOutOnlyWhenNeitherThePlayerNorTheRunSwitchedThemOff) {
    const struct {
        const char* name;
        std::optional<int> saved; // "Telemetry" in the preferences, if there
        bool offThisRun;
        bool written;
    } cases[] = {
        {"a fresh install", std::nullopt, false, true},
        {"switched on", 1, false, true},
        {"switched off", 0, false, false},
        {"--no-telemetry", std::nullopt, true, false},
        {"--no-telemetry over a saved 1", 1, true, false},
        {"a damaged value reads as on", 7, false, true},
    };
    for (const auto& c : cases) {
        engine::Log log;
        engine::Prefs prefs({}, log);
        // Without a saved value the key stays unset, which must count as on.
        if (c.saved)
            prefs.setInt("Telemetry", *c.saved);
        const auto reports = std::make_shared<engine::RecordingTelemetry>();
        const auto chosen = content::chooseTelemetry(prefs, c.offThisRun, reports);
        chosen->send("analytics", {{"type", "initialize"}});
        EXPECT_EQ(reports->sent.size(), c.written ? 1u : 0u) << c.name;
    }
}

} // namespace
