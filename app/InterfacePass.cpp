/*
 * Draws the screen canvases by walking each element tree depth first, a parent before its
 * children, into one sprite batch. draw() sets a projection in view pixels with the origin at the
 * bottom left, then drawElement() hands the rectangle, frame, unit scale and alpha down the tree.
 * The scissor is shared state kept in clip_, so a mask has to put the outer clip back when its
 * children are done.
 */
#include "app/InterfacePass.hpp"

#include "app/ImageDraw.hpp"

#include "engine/Runtime.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace app {

namespace {

glm::vec4 toVec4(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

} // namespace

InterfacePass::InterfacePass(SpriteBatch& batch, ShapeCache& shapes, ShapeAtlas& atlas, TextEmitter& text)
    : batch_(batch), shapes_(shapes), emitter_(atlas), text_(text) {}

void InterfacePass::draw(engine::Runtime& runtime, const SceneWalk& walk, const GameView& view) {
    if (walk.canvases.empty())
        return;
    screen_ = view.size();
    origin_ = {view.x, view.y};
    batch_.begin(glm::ortho(0.0f, screen_.x, 0.0f, screen_.y, -1.0f, 1.0f), screen_);
    for (const SceneWalk::ScreenCanvas& entry : walk.canvases)
        drawElement(runtime, *entry.object, {}, glm::mat4(1), 1.0f, 1.0f);
    batch_.end();
    setClip({});
}

// The scissor applies when quads are drawn, not when they are queued, so the batch is flushed
// before the state changes.
void InterfacePass::setClip(const ScreenClip& clip) {
    batch_.flush();
    clip_ = clip;
    if (!clip.on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // An empty overlap, say min 50 and max 30, becomes size 0 and hides everything; glScissor
    // rejects negative sizes.
    const glm::ivec2 size = glm::max(clip.max - clip.min, glm::ivec2(0));
    glScissor(clip.min.x, clip.min.y, size.x, size.y);
}

namespace {

bool isPlain(const glm::mat4& frame) {
    // Only the scale and turn terms are compared, and exactly, so a frame that is merely moved is
    // plain while one scaled by 1.001 is not.
    return frame[0][0] == 1 && frame[1][1] == 1 && frame[0][1] == 0 && frame[1][0] == 0;
}

} // namespace

void InterfacePass::drawElement(engine::Runtime& runtime, const engine::Object& element,
                                const engine::Rect& parent, const glm::mat4& parentFrame,
                                float unitsPerCanvasUnit, float alpha) {
    if (!element.activeSelf() || element.isDestroyPending())
        return;
    if (const auto* group = element.get<engine::CanvasGroup>())
        alpha *= group->alpha;
    if (alpha <= 0.0f)
        return;
    engine::Rect rect = parent;
    glm::mat4 frame = parentFrame;
    // Alpha is not reset with the rest, so a canvas nested under a faded group stays faded.
    if (const auto* canvas = element.get<engine::Canvas>()) {
        // A canvas covers the screen, or its camera's view, whatever lies above it.
        rect = runtime.ui().canvasScreenRect(*canvas, screen_);
        unitsPerCanvasUnit = runtime.ui().canvasScale(*canvas, screen_);
        frame = glm::mat4(1);
    } else {
        if (const auto* r = element.get<engine::UiRect>())
            rect = placeInParent(parent, *r, unitsPerCanvasUnit);
        frame = elementFrame(parentFrame, rect, element);
    }
    const bool plain = isPlain(frame);
    if (const auto* image = element.get<engine::Image>(); image && image->enabled()) {
        ShapeDraw draw = imageDraw(shapes_, element, *image, rect, frame, alpha);
        draw.pixelsPerUnit = {glm::length(glm::vec3(frame[0])), glm::length(glm::vec3(frame[1]))};
        draw.pixelAligned = plain;
        emitter_.emit(batch_, draw);
    }
    if (const auto* text = element.get<engine::Text>(); text && text->enabled() && !text->text.empty()) {
        // A plain text of font size 13 at 1.5 pixels per unit is 19.5 high, gets 20 as its pixel
        // size and is placed at scale 0.975. The floor of 1 keeps that division away from zero.
        const float size = text->fontSize * unitsPerCanvasUnit;
        const float onScreen = size * glm::length(glm::vec3(frame[1]));
        // Text at rest is rendered at its exact size; text that grows or shrinks at a few sizes.
        const int pixels = plain ? static_cast<int>(std::lround(std::max(onScreen, 1.0f)))
                                 : TextEmitter::quantisedPixelSize(onScreen);
        TextPlacement placement{rect.min,    rect.max, frame, size / static_cast<float>(pixels),
                                text->align, plain};
        glm::vec4 color = toVec4(text->color);
        color.a *= alpha;
        text_.emit(batch_, {}, text->text, text->bold ? TextStyle::Bold : TextStyle::Regular, pixels,
                   placement, color);
    }
    const ScreenClip outer = clip_;
    const bool masks = element.get<engine::RectMask>() != nullptr;
    // The element's own image and text are already emitted and get flushed under the outer clip,
    // so the mask cuts only the children.
    if (masks)
        setClip(maskClip(rect, frame, origin_, outer));
    for (const engine::Object* child : element.children())
        drawElement(runtime, *child, rect, frame, unitsPerCanvasUnit, alpha);
    // Siblings drawn after this element must not inherit its mask.
    if (masks)
        setClip(outer);
}

} // namespace app
