/*
 * Keeps one holder alive across scene loads and, when asked, gives its canvas the camera that
 * carries a tag, calling itself again by name until that works.
 */
#include "runner/SetCameraReference.hpp"

#include "engine/Camera.hpp"
#include "engine/Singleton.hpp"

namespace {
constexpr float retryDelay = 1;
}

std::span<const engine::NamedCall> SetCameraReference::namedCalls() const {
    static const engine::NamedCall calls[] = {
        {"SetReference", &engine::callMember<&SetCameraReference::SetReference>},
    };
    return calls;
}

void SetCameraReference::awake() {
    if (!engine::claimSingleton(Instance, *this)) {
        runtime().destroy(object());
        return;
    }
    runtime().keepAcrossLoads(object());
}

void SetCameraReference::SetReference() {
    engine::Object* tagged = runtime().findWithTag(cameraTag);
    engine::Camera* camera = tagged ? tagged->get<engine::Camera>() : nullptr;
    if (camera)
        canvas->camera = camera;
    // A failed lookup leaves the canvas's earlier camera in place but still schedules another try.
    if (!camera || !canvas->camera)
        invoke("SetReference", retryDelay);
}
