#pragma once

#include <string_view>

namespace engine {
class Runtime;
}

// The analytics SDK's three calls, carried to the "analytics" telemetry service. Nothing is sent
// back: the game never examines a result.
namespace analytics_sdk {

inline constexpr std::string_view service = "analytics";

enum class ProgressionStatus { Start, Complete, Fail };

void Initialize(engine::Runtime& runtime);
void DesignEvent(engine::Runtime& runtime, std::string_view eventName);
void ProgressionEvent(engine::Runtime& runtime, ProgressionStatus status, std::string_view progressionName);

} // namespace analytics_sdk
