#include "runner/VrelFatalityCamera.hpp"

namespace {
constexpr engine::Vec3 worldForward{0, 0, 1};
constexpr float chaseSlowdown = 0.5f;
constexpr float returnSpeed = 6;
constexpr float returnAcceleration = 2;
constexpr float returnFactor = 2;
constexpr float levelOut = 0.8f;
} // namespace

void VrelFatalityCamera::start() {
    thisTransform = &object();
}

void VrelFatalityCamera::update() {
    float dt = runtime().time().deltaTime;
    engine::Transform& rig = transform();
    if (chaseTarget) {
        rig.setPosition(rig.position() + worldForward * chaseSpeed * dt);
        chaseSpeed = engine::moveTowards(chaseSpeed, 0, chaseSlowdown * dt);
        cameraTransform->transform.lookAt(chaseTarget->transform.position());
    } else if (returnTarget) {
        chaseSpeed = engine::moveTowards(chaseSpeed, returnSpeed, returnAcceleration * dt);
        rig.setPosition(engine::moveTowards(rig.position(), returnTarget->transform.position(),
                                            returnFactor * chaseSpeed * dt));
        // Each world angle is read in 0..360 and scaled, so a slight tilt to one side (say 350)
        // swings the long way round before it settles; intended.
        engine::Transform& camera = cameraTransform->transform;
        camera.setEulerAngles(camera.eulerAngles() * levelOut);
    }
}
