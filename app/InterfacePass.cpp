#include "app/InterfacePass.hpp"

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
    batch_.begin(glm::ortho(0.0f, screen_.x, 0.0f, screen_.y, -1.0f, 1.0f));
    for (const SceneWalk::ScreenCanvas& entry : walk.canvases)
        drawElement(runtime, *entry.object, *entry.canvas, 1.0f, 1.0f);
    batch_.end();
}

void InterfacePass::drawElement(engine::Runtime& runtime, const engine::Object& element,
                                const engine::Canvas& canvas, float alpha, float scale) {
    if (!element.activeSelf() || element.isDestroyPending())
        return;
    if (const auto* group = element.get<engine::CanvasGroup>())
        alpha *= group->alpha;
    if (alpha <= 0.0f)
        return;
    if (!element.get<engine::Canvas>())
        scale *= element.transform.localScale.y;
    const auto* image = element.get<engine::Image>();
    const auto* text = element.get<engine::Text>();
    const bool drawsImage = image && image->enabled();
    const bool drawsText = text && text->enabled() && !text->text.empty();
    if (drawsImage || drawsText) {
        const engine::Rect rect = runtime.ui().screenRect(element, screen_);
        if (drawsImage) {
            ShapeDraw draw;
            draw.shape = shapes_.find(image->sprite);
            draw.lo = rect.min;
            draw.hi = rect.max;
            draw.color = toVec4(image->color);
            if (const auto* button = element.get<engine::Button>())
                draw.color *= toVec4(button->tint());
            draw.color.a *= alpha;
            draw.fill = fillShape(image->fillMethod, image->fillAmount);
            emitter_.emit(batch_, draw);
        }
        if (drawsText) {
            const float wanted = text->fontSize * runtime.ui().canvasScale(canvas, screen_) * scale;
            const int pixels = static_cast<int>(std::lround(std::max(wanted, 1.0f)));
            TextPlacement placement{rect.min,    rect.max, glm::mat4(1), wanted / static_cast<float>(pixels),
                                    text->align, true};
            glm::vec4 color = toVec4(text->color);
            color.a *= alpha;
            text_.emit(batch_, {}, text->text, text->bold ? TextStyle::Bold : TextStyle::Regular, pixels,
                       placement, color);
        }
    }
    for (const engine::Object* child : element.children())
        drawElement(runtime, *child, canvas, alpha, scale);
}

void InterfacePass::drawNotice(const GameView& view, std::string_view title, std::string_view hint) {
    screen_ = view.size();
    batch_.begin(glm::ortho(0.0f, screen_.x, 0.0f, screen_.y, -1.0f, 1.0f));
    ShapeDraw dim;
    dim.hi = screen_;
    dim.color = {0.03f, 0.04f, 0.08f, 0.6f};
    emitter_.emit(batch_, dim);
    const float unit = screen_.x / 1080.0f;
    const glm::vec2 centre = screen_ * 0.5f;
    auto line = [&](std::string_view words, float size, float offset, TextStyle style) {
        const int pixels = static_cast<int>(std::lround(std::max(size * unit, 6.0f)));
        const glm::vec2 at = centre + glm::vec2(0, offset * unit);
        text_.emit(batch_, {}, words, style, pixels,
                   {at, at, glm::mat4(1), 1, engine::TextAlign::Center, true}, {1, 1, 1, 1});
    };
    line(title, 110, 60, TextStyle::Bold);
    line(hint, 44, -60, TextStyle::Regular);
    batch_.end();
}

} // namespace app
