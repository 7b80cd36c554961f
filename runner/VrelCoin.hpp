#pragma once

#include "engine/Animator.hpp"
#include "engine/Audio.hpp"
#include "engine/Physics3D.hpp"
#include "engine/Runtime.hpp"

namespace Vrelmont {
class VrelCharacter;
}

// A dropped coin: thrown up, it bounces loose for `collectAfter` seconds, then jumps to the
// fighter's collect point, counts into the saved total and goes.
class VrelCoin : public engine::Component {
public:
    engine::Ref<Vrelmont::VrelCharacter> character;
    engine::Ref<engine::Object> thisTransform;
    engine::Ref<engine::Rigidbody> thisRigidbody;
    engine::Ref<engine::Animator> thisAnimator;
    engine::Ref<engine::Object> collectPoint;
    float collectAfter = 6;
    // Shared by every coin: the sound manager's one source.
    inline static engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClip soundBounce;
    engine::AudioClip soundPickup;

    void Pickup();
    void HideCoin();

    std::span<const engine::NamedCall> namedCalls() const override;

protected:
    // A missing fighter or sound manager is a set-up error.
    void awake() override;
    void onEnable() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
};
