/*
 * Keeps one emitter slot per effect, found by the effect's address, and moves its particles
 * forward each frame. An update first refreshes each slot from the scene and fires bursts for new
 * starts, then ages, moves and tops up the particles. An effect that drops out of the list stops
 * emitting, but its particles live out their time before the slot is reused. Particles fill the
 * front of a fixed array, the first `count` entries being the live ones.
 */
#include "app/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

namespace {

glm::vec4 toVec4(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Alpha is not looked at, so a translucent white counts as white too.
bool isWhite(const engine::Color& c) {
    return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f;
}

// Averages the lengths of the three axis columns, so a scale of (1, 2, 3) gives 2.
float axisScale(const glm::mat4& world) {
    return (glm::length(glm::vec3(world[0])) + glm::length(glm::vec3(world[1])) +
            glm::length(glm::vec3(world[2]))) /
           3.0f;
}

} // namespace

ParticleSystem::ParticleSystem(std::uint64_t seed) : random_(seed ^ 0x5eed'f00dull) {
    // More than 64 slots still work, but growth moves the emitters with their particle arrays and
    // ends references to them.
    emitters_.reserve(64);
}

// The returned reference holds only until the next call that may grow the vector.
ParticleSystem::Emitter& ParticleSystem::emitterFor(const SceneWalk::ParticleItem& item) {
    for (Emitter& e : emitters_)
        if (e.address == item.component && e.effect.get() == item.component)
            return e;
    // Reuse a finished slot before growing.
    for (Emitter& e : emitters_)
        if (!e.emitting && e.count == 0) {
            e = Emitter{};
            e.effect = engine::Ref<engine::ParticleEffect>(item.component);
            e.address = item.component;
            // The default of 0 would match an effect that started at time 0, and update would then
            // skip its burst.
            e.startedAt = -1;
            return e;
        }
    Emitter& e = emitters_.emplace_back();
    e.effect = engine::Ref<engine::ParticleEffect>(item.component);
    e.address = item.component;
    e.startedAt = -1;
    return e;
}

// Needs `look`, `origin`, `scale` and `tint` set beforehand. Particles past the limit of 48 are
// dropped: a burst of 40 on top of 20 live ones adds 28.
void ParticleSystem::spawn(Emitter& e, int count) {
    const ParticleLook& look = *e.look;
    for (int n = 0; n < count && e.count < maxParticlesPerEmitter; ++n) {
        Particle& p = e.particles[e.count++];
        glm::vec3 direction;
        switch (look.spread) {
        case ParticleLook::Spread::Sphere: {
            direction = random_.insideUnitSphere();
            // Normalising a vector of almost no length would divide by about zero, so it goes
            // straight up instead.
            if (glm::length(direction) < 1e-3f)
                direction = {0, 1, 0};
            direction = glm::normalize(direction);
            break;
        }
        case ParticleLook::Spread::Up: {
            const glm::vec3 d = random_.insideUnitSphere();
            // The fixed height of 1 against at most 0.6 sideways keeps the lean within about 31
            // degrees of vertical.
            direction = glm::normalize(glm::vec3(d.x * 0.6f, 1.0f, d.z * 0.6f));
            break;
        }
        case ParticleLook::Spread::Ring: {
            const float angle = random_.range(0.0f, 2 * std::numbers::pi_v<float>);
            direction = glm::vec3(std::cos(angle), 0.25f, std::sin(angle));
            break;
        }
        }
        const float speed = random_.range(look.speedMin, look.speedMax) * e.scale;
        // For a look that follows, this is an offset; forEach adds the current origin when
        // drawing.
        p.position = look.followsEmitter ? glm::vec3(0) : e.origin;
        p.velocity = direction * speed;
        p.age = 0;
        p.life = random_.range(look.lifeMin, look.lifeMax);
        p.rotation = random_.range(0.0f, 2 * std::numbers::pi_v<float>);
        p.spin = random_.range(-8.0f, 8.0f);
        // A negative tint alpha is the mark set in update for white effects.
        p.color = e.tint.a < 0 ? glm::mix(look.colorA, look.colorB, random_.value()) : e.tint;
    }
}

void ParticleSystem::advance(Emitter& e, float dt) {
    const ParticleLook& look = *e.look;
    // With drag 2.5 and a step of 0.1 s, 0.75 of the speed stays. The floor at 0 keeps a long step
    // from reversing the motion.
    const float keep = std::max(0.0f, 1.0f - look.drag * dt);
    for (std::size_t i = 0; i < e.count;) {
        Particle& p = e.particles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last live particle fills the gap, and `i` stays put so that it is also aged this
            // frame. Draw order is therefore not kept.
            p = e.particles[--e.count];
            continue;
        }
        p.velocity.y -= look.gravity * e.scale * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (e.emitting && look.rate > 0) {
        // The fraction carries over between frames: at rate 60 and 0.016 s, the first step gives
        // 0.96 and no particle, the second 1.92 and one, leaving 0.92.
        e.carry += look.rate * dt;
        const int due = static_cast<int>(e.carry);
        e.carry -= static_cast<float>(due);
        spawn(e, due);
    }
}

void ParticleSystem::update(std::span<const SceneWalk::ParticleItem> effects, float deltaTime) {
    for (Emitter& e : emitters_)
        e.seen = false;
    for (const SceneWalk::ParticleItem& item : effects) {
        const engine::ParticleEffect& effect = *item.component;
        const bool known = std::any_of(emitters_.begin(), emitters_.end(), [&](const Emitter& e) {
            return e.address == item.component && e.effect.get() == item.component;
        });
        // A stopped effect without a slot has nothing to show, so it takes none. One with a slot
        // is still refreshed, so leftover particles follow its position and scale.
        if (!effect.isPlaying() && !known)
            continue;
        Emitter& e = emitterFor(item);
        e.seen = true;
        e.look = &particleLook(effect.shownEffect());
        e.origin = glm::vec3(item.world[3]);
        e.scale = axisScale(item.world);
        e.layer = item.layer;
        // White leaves the look its own two colours (marked by a negative alpha); any other colour wins.
        e.tint = isWhite(effect.color) ? glm::vec4(1, 1, 1, -1) : toVec4(effect.color);
        e.emitting = effect.isPlaying();
        // A new start time means a new play, so an effect restarted while still playing bursts
        // again.
        if (effect.isPlaying() && effect.startedAt() != e.startedAt) {
            e.startedAt = effect.startedAt();
            e.carry = 0;
            spawn(e, e.look->burst);
        }
    }
    for (Emitter& e : emitters_) {
        if (!e.seen)
            e.emitting = false;
        if (e.look)
            advance(e, deltaTime);
    }
}

std::size_t ParticleSystem::liveParticles() const {
    std::size_t total = 0;
    for (const Emitter& e : emitters_)
        total += e.count;
    return total;
}

} // namespace app
