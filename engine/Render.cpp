/*
 * Looks up material colours by name, gives a renderer its own material on demand, and tracks
 * whether a particle effect is playing. Effects run on the runtime's clock: play() notes the start
 * and update() compares against it.
 */
#include "engine/Render.hpp"

#include "engine/Runtime.hpp"

namespace engine {

Color Material::color(std::string_view property) const {
    for (const auto& [name, value] : colors_)
        if (name == property)
            return value;
    // An unset property reads as white; hasColor() tells the two apart.
    return Color::white();
}

void Material::setColor(std::string_view property, Color value) {
    for (auto& [name, stored] : colors_)
        if (name == property) {
            stored = value;
            return;
        }
    colors_.emplace_back(std::string(property), value);
}

bool Material::hasColor(std::string_view property) const {
    for (const auto& entry : colors_)
        if (entry.first == property)
            return true;
    return false;
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        // Without a shared material the copy starts from a new one named "default".
        sharedMaterial = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material("default"));
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

void ParticleEffect::awake() {
    if (playOnAwake)
        play();
}

void ParticleEffect::play() {
    playing_ = true;
    // Settled once per play, so a setting changed midway takes effect at the next play().
    reduced_ = runtime().flashingReduced() && !reducedEffect.empty();
    startedAt_ = runtime().time().time;
}

void ParticleEffect::stop() {
    playing_ = false;
}

void ParticleEffect::update() {
    if (playing_ && !loop && runtime().time().time - startedAt_ >= duration)
        playing_ = false;
}

} // namespace engine
