#include "feedback/AnalyticsSdk.hpp"

#include "engine/Runtime.hpp"

namespace analytics_sdk {

namespace {

std::string_view statusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "start";
    case ProgressionStatus::Complete:
        return "complete";
    case ProgressionStatus::Fail:
        return "fail";
    }
    return "start";
}

} // namespace

void Initialize(engine::Runtime& runtime) {
    runtime.telemetry().send(service, {{"type", "initialize"}});
}

void DesignEvent(engine::Runtime& runtime, std::string_view eventName) {
    runtime.telemetry().send(service, {{"type", "design"}, {"event", eventName}});
}

void ProgressionEvent(engine::Runtime& runtime, ProgressionStatus status, std::string_view progressionName) {
    runtime.telemetry().send(
        service, {{"type", "progression"}, {"status", statusName(status)}, {"name", progressionName}});
}

} // namespace analytics_sdk
