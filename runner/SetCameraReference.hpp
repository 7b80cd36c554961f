#pragma once

#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"

#include <string>

// Hands the board camera of each newly loaded scene to a canvas that survives scene loads.
class SetCameraReference : public engine::Component {
public:
    inline static engine::Ref<SetCameraReference> Instance;

    engine::Ref<engine::Canvas> canvas;
    std::string cameraTag = "GridCamera";

    // Points `canvas` at the camera tagged `cameraTag`; retries every second until one is set.
    void SetReference();

    std::span<const engine::NamedCall> namedCalls() const override;

protected:
    void awake() override;
};
