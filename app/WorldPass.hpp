#pragma once

#include "app/CameraView.hpp"
#include "app/ParticleSystem.hpp"
#include "app/PolylineMesh.hpp"
#include "app/SceneWalk.hpp"
#include "app/ShapeCache.hpp"
#include "app/SpriteBatch.hpp"
#include "app/TextEmitter.hpp"

#include <vector>

namespace app {

// The flat part of a camera's picture, over its meshes: sprites, lines and interface trees that
// live in the world, in sorting order (then farthest first, then scene order); then particles;
// then world text. Sprites that ask for it are drawn only inside (or outside) the sprite masks the
// camera sees: cut to the rectangle when there is one, through the stencil otherwise.
class WorldPass {
public:
    WorldPass(SpriteBatch& batch, ShapeCache& shapes, ShapeAtlas& atlas, TextEmitter& text,
              const ParticleSystem& particles);

    void draw(const SceneWalk& walk, const CameraView& view, bool depthTest);

private:
    enum class Kind : std::uint8_t { Sprite, Line, Interface };
    struct Drawable {
        int sortingOrder;
        float depth;
        std::uint32_t order;
        Kind kind;
        std::uint32_t index;    // into the walk's list of its kind
        std::uint32_t prepared; // sprites: into sprites_
    };
    struct PreparedSprite {
        ShapeEmitter::Prepared prepared;
        const MaskClip* cut = nullptr;
        bool shown = true;
        bool hasHole = false;
        UnitRect hole; // the part a later picture hides, in this one's unit square
    };
    struct Plane {
        UnitRect full;   // the sprite's whole rectangle, on the screen's plane
        UnitRect hiding; // where it is fully opaque (empty: nowhere)
    };

    enum class MaskMode { None, Cut, Stencil };

    void prepareMasks(const SceneWalk& walk, const CameraView& view);
    bool pixelAligned(const glm::mat4& frame, const CameraView& view) const;
    void sort(const SceneWalk& walk, const CameraView& view);
    glm::vec2 pixelsPerUnit(const glm::mat4& frame, const CameraView& view) const;
    void prepareSprite(const SceneWalk::Item<engine::SpriteRenderer>& item, const CameraView& view);
    glm::vec2 onScreenPlane(const glm::vec3& world, const CameraView& view) const;
    // Finds, for every picture, the part that a fully opaque picture drawn after it hides, so the
    // rasteriser does not fill those pixels twice (a board cell under its block).
    void findCoveredParts(const CameraView& view);
    void drawSprite(const PreparedSprite& sprite);
    void drawLine(const SceneWalk::Item<engine::Polyline>& item);
    // How a picture meeting the masks as `interaction` says is drawn: the stencil test to use or
    // the rectangle to cut it to. False when it cannot show at all.
    bool applyMask(engine::MaskInteraction interaction, BatchState& state, const MaskClip*& cut) const;
    void drawInterface(const SceneWalk::WorldUiRoot& root, const CameraView& view);
    void drawInterfaceElement(const engine::Object& element, const engine::Rect& rect, const glm::mat4& frame,
                              const CameraView& view, float alpha);
    void drawParticles(const CameraView& view);
    void drawTextMeshes(const SceneWalk& walk, const CameraView& view);

    SpriteBatch& batch_;
    ShapeCache& shapes_;
    ShapeEmitter emitter_;
    TextEmitter& text_;
    const ParticleSystem& particles_;
    BatchState base_;
    MaskMode maskMode_ = MaskMode::None;
    MaskClip cut_;
    // The interface tree being drawn: its state and mask cut.
    BatchState interfaceState_;
    const MaskClip* interfaceCut_ = nullptr;
    UnitRect cutOnScreen_; // the cut's rectangle on the screen's plane
    std::vector<PreparedSprite> sprites_;
    std::vector<Plane> planes_;
    std::vector<Drawable> drawables_;
    std::vector<LineVertex> lineVertices_;
    std::vector<std::uint32_t> lineIndices_;
};

} // namespace app
