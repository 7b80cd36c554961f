#pragma once

#include "engine/Prefs.hpp"
#include "engine/Services.hpp"

#include <memory>

namespace content {

// Where the game's reports (analytics, the publisher's kit, install attribution) go: to `reports`,
// unless the player has switched them off, for good with the preference "Telemetry" at 0 or for
// one run (`offThisRun`, from --no-telemetry); then to a backend that writes nothing anywhere.
std::shared_ptr<engine::TelemetryBackend> chooseTelemetry(const engine::Prefs& prefs, bool offThisRun,
                                                          std::shared_ptr<engine::TelemetryBackend> reports);

} // namespace content
