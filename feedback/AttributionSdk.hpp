#pragma once

#include "engine/Runtime.hpp"
#include "feedback/AttributionConfig.hpp"

#include <string_view>

// The install-attribution SDK's own scene component: started once with its configuration, it
// registers the install with the "attribution" telemetry service.
class AttributionSdk : public engine::Component {
public:
    static constexpr std::string_view objectName = "AttributionSdk";
    static constexpr std::string_view service = "attribution";

    void Start(const AttributionConfig& config);
};
