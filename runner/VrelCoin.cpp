/*
 * Takes a dropped coin from its toss to the saved total. Enabling it throws it at random and
 * schedules Pickup, which freezes the body and sets collectPoint; that target is the signal for
 * update() to fly the coin to the fighter. HideCoin then pays it in and removes it. awake() must
 * come first, as the later steps rely on the fighter and body it finds.
 */
#include "runner/VrelCoin.hpp"

#include "feedback/VibrationManager.hpp"
#include "feedback/VrelAudioManager.hpp"
#include "runner/VrelCharacter.hpp"

namespace {
constexpr float flySpeed = 20;
constexpr float hideDelay = 0.05f;
constexpr float removeDelay = 0.2f;
} // namespace

std::span<const engine::NamedCall> VrelCoin::namedCalls() const {
    static const engine::NamedCall calls[] = {
        {"Pickup", &engine::callMember<&VrelCoin::Pickup>},
        {"HideCoin", &engine::callMember<&VrelCoin::HideCoin>},
    };
    return calls;
}

void VrelCoin::awake() {
    thisTransform = &object();
    thisRigidbody = object().get<engine::Rigidbody>();
    character = runtime().findFirst<Vrelmont::VrelCharacter>();
    if (!character)
        throw engine::SetupError("coin: no fighter in the scene");
    auto* audio = runtime().findFirst<VrelAudioManager>();
    if (!audio)
        throw engine::SetupError("coin: no sound manager in the scene");
    audioSource = audio->audioSource;
}

void VrelCoin::onEnable() {
    // A coin that is enabled again must fall freely first, so the target of an earlier flight is
    // dropped.
    collectPoint = nullptr;
    invoke("Pickup", collectAfter);
    engine::Rigidbody& body = *thisRigidbody;
    body.setKinematic(false);
    // Drawn in this order; the sideways range is lopsided (-1.5 to 3.5); intended.
    engine::Random& random = runtime().random();
    float x = random.range(-1.5f, 3.5f);
    float y = random.range(1.5f, 3.5f);
    float z = random.range(1.5f, 3.5f);
    body.setVelocity({x, y, z});
}

void VrelCoin::onCollisionEnter(const engine::Collision& collision) {
    runtime().log().debug(collision.other ? collision.other->name : std::string());
    if (thisAnimator && object().activeInHierarchy())
        thisAnimator->play("Bounce");
    if (audioSource && !soundBounce.empty()) {
        audioSource->pitch = 1;
        audioSource->playOneShot(soundBounce);
    }
}

void VrelCoin::Pickup() {
    collectPoint = character->collectPoint;
    // update() now sets the position directly, and gravity or a collision would pull against it.
    thisRigidbody->setKinematic(true);
    if (audioSource && !soundPickup.empty()) {
        audioSource->pitch = 1;
        audioSource->playOneShot(soundPickup);
    }
    if (thisAnimator)
        thisAnimator->play("Pickup");
    if (auto* haptics = VibrationManager::_instance.get())
        haptics->LightImpactHaptic();
    invoke("HideCoin", hideDelay);
}

void VrelCoin::update() {
    if (!collectPoint)
        return;
    engine::Transform& self = transform();
    // HideCoin comes after 0.05 seconds and removal 0.2 seconds later, so at speed 20 the flight
    // covers about 5 units at most.
    self.setPosition(engine::moveTowards(self.position(), collectPoint->transform.position(),
                                         runtime().time().deltaTime * flySpeed));
}

void VrelCoin::HideCoin() {
    if (thisAnimator)
        thisAnimator->play("Despawn");
    // Paid before the delayed removal, so the total rises while the coin is still on its last
    // stretch.
    character->AddCoins(1);
    runtime().destroy(object(), removeDelay);
}
