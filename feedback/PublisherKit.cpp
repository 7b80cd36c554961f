/*
 * Sends the publisher kit's messages through the runtime's telemetry. The three level calls differ
 * only in the type string they hand to levelReport, which builds their common message;
 * HideDebugOverlay sends a type and nothing else.
 */
#include "feedback/PublisherKit.hpp"

#include "engine/Runtime.hpp"

namespace publisher_kit {

namespace {

void levelReport(engine::Runtime& runtime, std::string_view type, int level, int attempt) {
    runtime.telemetry().send(service, {{"type", type}, {"level", level}, {"attempt", attempt}});
}

} // namespace

void LevelStart(engine::Runtime& runtime, int level, int attempt) {
    levelReport(runtime, "levelStart", level, attempt);
}

void LevelComplete(engine::Runtime& runtime, int level, int attempt) {
    levelReport(runtime, "levelComplete", level, attempt);
}

void LevelFail(engine::Runtime& runtime, int level, int attempt) {
    levelReport(runtime, "levelFail", level, attempt);
}

void HideDebugOverlay(engine::Runtime& runtime) {
    runtime.telemetry().send(service, {{"type", "hideDebugOverlay"}});
}

} // namespace publisher_kit
