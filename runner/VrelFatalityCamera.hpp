#pragma once

#include "engine/Runtime.hpp"

// The camera rig of the final blow: it chases the last enemy's flying body, then drifts back to
// the main camera once that body is gone. It ends with the scene.
class VrelFatalityCamera : public engine::Component {
public:
    engine::Ref<engine::Object> thisTransform;
    engine::Ref<engine::Object> cameraTransform;
    engine::Ref<engine::Object> chaseTarget;
    engine::Ref<engine::Object> returnTarget;
    float chaseSpeed = 6;
    // Game seconds the chased body is followed before it is taken away (see VrelCharacter::LastHit).
    float chaseTime = 2;

protected:
    void start() override;
    // Game time, so the chase crawls while the finishing blow's slow motion lasts.
    void update() override;
};
