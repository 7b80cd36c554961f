#include "content/TelemetrySwitch.hpp"

#include "game/SavedKeys.hpp"

namespace content {

std::shared_ptr<engine::TelemetryBackend> chooseTelemetry(const engine::Prefs& prefs, bool offThisRun,
                                                          std::shared_ptr<engine::TelemetryBackend> reports) {
    // Only a deliberate 0 switches the reports off: a damaged value reads as the default, on, as it
    // does once the key's range is set.
    const bool off =
        offThisRun || prefs.getInt(savedkeys::telemetry.name, savedkeys::telemetry.defaultValue) == 0;
    if (off)
        return std::make_shared<engine::NullTelemetry>();
    return reports;
}

} // namespace content
