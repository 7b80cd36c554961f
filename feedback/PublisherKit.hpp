#pragma once

#include <string_view>

namespace engine {
class Runtime;
}

// The publisher's analytics kit, carried to the "publisher" telemetry service. Its optional score,
// reward, level collections and mission are always left empty, so they are not sent.
namespace publisher_kit {

inline constexpr std::string_view service = "publisher";

void LevelStart(engine::Runtime& runtime, int level, int attempt);
void LevelComplete(engine::Runtime& runtime, int level, int attempt);
void LevelFail(engine::Runtime& runtime, int level, int attempt);
void HideDebugOverlay(engine::Runtime& runtime);

} // namespace publisher_kit
