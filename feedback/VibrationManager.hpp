#pragma once

#include "engine/Runtime.hpp"

// The one door to the haptic motor: drops requests while vibrations are off or while an earlier
// feedback is still within its hold time.
class VibrationManager : public engine::Component {
public:
    inline static engine::Ref<VibrationManager> _instance;

    bool isHapticOn = false;
    float invokeDelay = 0;

    void SelectionHaptic();
    void SuccessHaptic();
    void WarningHaptic();
    void FailureHaptic();
    void LightImpactHaptic();
    void MediumImpactHaptic();
    void HeavyImpactHaptic();
    void RigidImpactHaptic();
    void SoftImpactHaptic();
    void ResetHaptic();

    std::span<const engine::NamedCall> namedCalls() const override;

protected:
    // The newest manager always takes _instance.
    void awake() override;

private:
    void Play(engine::HapticKind kind);
};
