#pragma once

#include "app/ParticleLooks.hpp"
#include "app/SceneWalk.hpp"
#include "engine/Random.hpp"
#include "engine/Ref.hpp"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace app {

// Simulates the particles of every playing effect on the CPU: a few dozen per effect, integrated
// in game time (so slow motion slows them), in world space so that a moving effect leaves them
// behind. Uses its own random generator, seeded once, so the same run looks the same and the
// game's own random numbers are never touched.
class ParticleSystem {
public:
    explicit ParticleSystem(std::uint64_t seed);

    void update(std::span<const SceneWalk::ParticleItem> effects, float deltaTime);

    struct Particle {
        glm::vec3 position; // world, or relative to the effect for looks that follow it
        glm::vec3 velocity;
        float age;
        float life;
        float rotation;
        float spin;
        glm::vec4 color;
    };
    // Calls draw(look, worldPosition, size, rotation, colour) for every live particle on the layers.
    template <class F> void forEach(std::uint32_t cullingMask, F&& draw) const;

    std::size_t liveParticles() const;
    std::size_t emitters() const { return emitters_.size(); }

    static constexpr std::size_t maxParticlesPerEmitter = 48;

private:
    struct Emitter {
        engine::Ref<engine::ParticleEffect> effect;
        const engine::ParticleEffect* address = nullptr;
        const ParticleLook* look = nullptr;
        double startedAt = 0;
        glm::vec3 origin{0};
        float scale = 1;
        glm::vec4 tint{1};
        int layer = 0;
        bool emitting = false;
        bool seen = false;
        float carry = 0;
        std::size_t count = 0;
        std::array<Particle, maxParticlesPerEmitter> particles;
    };

    Emitter& emitterFor(const SceneWalk::ParticleItem& item);
    void spawn(Emitter& emitter, int count);
    void advance(Emitter& emitter, float deltaTime);

    engine::Random random_;
    std::vector<Emitter> emitters_;
};

template <class F> void ParticleSystem::forEach(std::uint32_t cullingMask, F&& draw) const {
    for (const Emitter& e : emitters_) {
        if (!((cullingMask >> e.layer) & 1u))
            continue;
        for (std::size_t i = 0; i < e.count; ++i) {
            const Particle& p = e.particles[i];
            const float t = p.age / p.life;
            const float size = (e.look->sizeStart + (e.look->sizeEnd - e.look->sizeStart) * t) * e.scale;
            glm::vec4 color = p.color;
            color.a *= 1.0f - t * t;
            draw(*e.look, e.look->followsEmitter ? e.origin + p.position : p.position, size, p.rotation,
                 color);
        }
    }
}

} // namespace app
