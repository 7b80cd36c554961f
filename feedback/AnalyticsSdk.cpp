#include "feedback/AnalyticsSdk.hpp"

#include "engine/Runtime.hpp"

#include <string>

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
    // Sent with every chain: one event is kept and its name rewritten in place, so a name no longer
    // than one before it builds nothing. Only the frame thread reports.
    static nlohmann::json event = {{"type", "design"}, {"event", std::string()}};
    static std::string& name = event["event"].get_ref<std::string&>();
    name.assign(eventName);
    runtime.telemetry().send(service, event);
}

void ProgressionEvent(engine::Runtime& runtime, ProgressionStatus status, std::string_view progressionName) {
    runtime.telemetry().send(
        service, {{"type", "progression"}, {"status", statusName(status)}, {"name", progressionName}});
}

} // namespace analytics_sdk
