#pragma once

#include "engine/Audio.hpp"
#include "engine/Physics3D.hpp"
#include "engine/Runtime.hpp"

namespace Vrelmont {

// A breakable prop on the track: a heavy body moving through it (an enemy knocked away by a
// finishing blow) shatters it, once.
class VrelObstacle : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> thisRigidbody;
    engine::Ref<engine::Object> wholeObject;
    engine::Ref<engine::Object> destroyEffect;
    float health = 10;
    engine::AudioClip destroySound;
    bool isDead = false;

    void ChangeHealth(float changeValue);
    void Destroy();

protected:
    void onTriggerEnter(const engine::TriggerContact& contact) override;
    void onCollisionEnter(const engine::Collision& collision) override;
};

} // namespace Vrelmont
