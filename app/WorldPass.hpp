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
        std::uint32_t index;
    };

    enum class MaskMode { None, Cut, Stencil };

    void prepareMasks(const SceneWalk& walk, const CameraView& view);
    bool pixelAligned(const glm::mat4& frame, const CameraView& view) const;
    void sort(const SceneWalk& walk, const CameraView& view);
    glm::vec2 pixelsPerUnit(const glm::mat4& frame, const CameraView& view) const;
    void drawSprite(const SceneWalk::Item<engine::SpriteRenderer>& item, const CameraView& view);
    void drawLine(const SceneWalk::Item<engine::Polyline>& item);
    void drawInterface(const SceneWalk::WorldUiRoot& root, const CameraView& view);
    void drawInterfaceElement(const engine::Object& element, const SceneWalk::WorldUiRoot& root,
                              const glm::mat4& frame, const CameraView& view, float alpha, float scale);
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
    std::vector<Drawable> drawables_;
    std::vector<LineVertex> lineVertices_;
    std::vector<std::uint32_t> lineIndices_;
};

} // namespace app
