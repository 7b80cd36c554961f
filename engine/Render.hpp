#pragma once

#include "engine/Component.hpp"
#include "engine/MaskInteraction.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A material: a shader look plus named colour properties ("_Color", "_RimColor"). Shared between
// renderers unless a renderer asks for its own copy.
class Material {
public:
    explicit Material(std::string name, std::string shader = "lit")
        : name(std::move(name)), shader(std::move(shader)) {}
    std::string name;
    std::string shader; // "lit", "unlit", "sky", "rim"

    Color color(std::string_view property) const;
    void setColor(std::string_view property, Color value);
    bool hasColor(std::string_view property) const;
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

private:
    std::vector<std::pair<std::string, Color>> colors_;
};

using MaterialRef = std::shared_ptr<Material>;

class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    std::string mesh; // name in the front-end's mesh library
    MaterialRef sharedMaterial;
    bool visible = true;
    // The renderer's own copy of its material, made on first use; the shared one stays untouched.
    Material& material();
    bool hasOwnMaterial() const { return ownsMaterial_; }

private:
    bool ownsMaterial_ = false;
};

// A flat picture on the board or in the world, from the front-end's vector shape library.
class SpriteRenderer : public Cloneable<SpriteRenderer> {
public:
    // Copied with every block and flying piece, so its room comes from the pool.
    PoolString sprite;
    Color color = Color::white();
    Vec2 size{1, 1};
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;
};

// Clips sprites that are visible inside masks to this rectangle (in the object's local units).
class SpriteMask : public Cloneable<SpriteMask> {
public:
    Vec2 size{1, 1};
};

// A particle effect; its look ("explosion", "dust", "trail", "glow", "sparks") is the front-end's.
class ParticleEffect : public Cloneable<ParticleEffect> {
public:
    std::string effect;
    // The gentler look played instead while flashing is reduced; empty: `effect` always.
    std::string reducedEffect;
    Color color = Color::white();
    float duration = 0.5f;
    bool loop = false;
    bool playOnAwake = false;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    double startedAt() const { return startedAt_; }
    // The look of the current (or last) play, chosen when it started.
    const std::string& shownEffect() const { return reduced_ ? reducedEffect : effect; }

protected:
    void awake() override;
    void update() override;

private:
    bool playing_ = false;
    bool reduced_ = false;
    double startedAt_ = 0;
};

// The vector line drawer: a polyline with per-point colour and thickness factor.
class Polyline : public Cloneable<Polyline> {
public:
    struct Point {
        Vec3 position; // relative to the drawer's own position
        Color color;
        float thickness;
    };
    float baseThickness = 0.2f;
    int sortingOrder = 10;
    // Replaces every point; reuses its storage, so redrawing each frame allocates nothing.
    void setPoints(const std::vector<Point>& points) { points_ = points; }
    void clear() { points_.clear(); }
    // Room for a line of this many points, so the longest line drawn later takes nothing new.
    void reserve(std::size_t points) { points_.reserve(points); }
    const std::vector<Point>& points() const { return points_; }

private:
    std::vector<Point> points_;
};

// World-space text (damage numbers, floating labels).
class TextMesh : public Cloneable<TextMesh> {
public:
    std::string text;
    Color color = Color::white();
    float size = 0.5f;
};

} // namespace engine
