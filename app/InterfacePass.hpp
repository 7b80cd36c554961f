#pragma once

#include "app/Letterbox.hpp"
#include "app/SceneWalk.hpp"
#include "app/ShapeCache.hpp"
#include "app/SpriteBatch.hpp"
#include "app/TextEmitter.hpp"
#include "app/UiLayout.hpp"

namespace engine {
class Runtime;
}

namespace app {

// Screen canvases over every camera, in sorting order, each tree in child order: images (a shape
// or a plain rectangle, tinted by a button's state, cut by the fill) and text, faded by the
// canvas groups above them. Rectangles are laid out as the engine lays them out for the pointer,
// so what is drawn is what can be pressed; scale and turn also carry down to children (UiLayout).
class InterfacePass {
public:
    InterfacePass(SpriteBatch& batch, ShapeCache& shapes, ShapeAtlas& atlas, TextEmitter& text);

    void draw(engine::Runtime& runtime, const SceneWalk& walk, const GameView& view);

private:
    void drawElement(engine::Runtime& runtime, const engine::Object& element, const engine::Rect& parent,
                     const glm::mat4& parentFrame, float unitsPerCanvasUnit, float alpha);

    void setClip(const ScreenClip& clip);

    SpriteBatch& batch_;
    ShapeCache& shapes_;
    ShapeEmitter emitter_;
    TextEmitter& text_;
    glm::vec2 screen_{1, 1};
    glm::ivec2 origin_{0, 0}; // of the game's view in the window
    ScreenClip clip_;
};

} // namespace app
