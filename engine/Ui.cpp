#include "engine/Ui.hpp"

#include "engine/Camera.hpp"
#include "engine/Runtime.hpp"

#include <algorithm>

namespace engine {

Color Button::tint() const {
    Color c = !interactable ? colors.disabled : pressed_ ? colors.pressed : colors.normal;
    return {c.r * colors.colorMultiplier, c.g * colors.colorMultiplier, c.b * colors.colorMultiplier, c.a};
}

void Slider::setValue(float value) {
    float before = value_;
    setValueWithoutNotify(value);
    if (value_ != before)
        for (auto& listener : onValueChanged)
            listener(value_);
}

void Slider::setValueWithoutNotify(float value) {
    value = std::clamp(value, minValue, maxValue);
    value_ = wholeNumbers ? static_cast<float>(roundHalfEven(value)) : value;
}

Rect UiSystem::canvasScreenRect(const Canvas& canvas, const Vec2& screenSize) const {
    if (Camera* cam = canvas.camera.get()) {
        const ViewRect& v = cam->viewport;
        return {Vec2(v.x, v.y) * screenSize, Vec2(v.x + v.width, v.y + v.height) * screenSize};
    }
    return {Vec2(0), screenSize};
}

float UiSystem::canvasScale(const Canvas& canvas, const Vec2& screenSize) const {
    Rect area = canvasScreenRect(canvas, screenSize);
    return area.size().x / std::max(1.0f, canvas.referenceSize.x);
}

Rect UiSystem::screenRect(const Object& element, const Vec2& screenSize) const {
    const Object* parent = element.parent();
    if (const Canvas* canvas = element.get<Canvas>(); canvas || !parent)
        return canvas ? canvasScreenRect(*canvas, screenSize) : Rect{Vec2(0), screenSize};
    Rect outer = screenRect(*parent, screenSize);
    const UiRect* r = element.get<UiRect>();
    if (!r)
        return outer;
    const Canvas* canvas = element.getInParent<Canvas>();
    float scale = canvas ? canvasScale(*canvas, screenSize) : 1;
    Vec2 outerSize = outer.size();
    Vec2 anchorLo = outer.min + outerSize * r->anchorMin;
    Vec2 anchorHi = outer.min + outerSize * r->anchorMax;
    Vec2 size = (anchorHi - anchorLo) + r->sizeDelta * scale;
    Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * r->pivot + r->anchoredPosition * scale;
    Vec3 s = element.transform.localScale;
    Vec2 scaled = size * Vec2(s.x, s.y);
    return {pivotAt - scaled * r->pivot, pivotAt + scaled * (Vec2(1) - r->pivot)};
}

float UiSystem::groupAlpha(const Object& element) const {
    float alpha = 1;
    for (const Object* o = &element; o; o = o->parent())
        if (const CanvasGroup* g = o->get<CanvasGroup>())
            alpha *= g->alpha;
    return alpha;
}

bool UiSystem::isInteractable(const Object& element) const {
    for (const Object* o = &element; o; o = o->parent())
        if (const CanvasGroup* g = o->get<CanvasGroup>(); g && !g->interactable)
            return false;
    return true;
}

bool UiSystem::insideMasks(const Object& element, Vec2 screen, const Vec2& screenSize) const {
    for (const Object* o = element.parent(); o; o = o->parent())
        if (o->get<RectMask>() && !screenRect(*o, screenSize).contains(screen))
            return false;
    return true;
}

Object* UiSystem::controlUnder(Runtime& runtime, Vec2 screen) const {
    // Later elements draw on top, so the last hit in tree order wins.
    Object* best = nullptr;
    int bestOrder = -1000000;
    for (const auto& o : runtime.objects()) {
        if (o->isDestroyPending() || !o->activeInHierarchy())
            continue;
        const Button* button = o->get<Button>();
        const Slider* slider = o->get<Slider>();
        if ((!button || !button->isActiveAndEnabled()) && (!slider || !slider->isActiveAndEnabled()))
            continue;
        const Canvas* canvas = o->getInParent<Canvas>();
        if (!canvas)
            continue;
        const Vec2 size = runtime.input().screenSize;
        if (!screenRect(*o, size).contains(screen) || !insideMasks(*o, screen, size) || !isInteractable(*o))
            continue;
        if (canvas->sortingOrder >= bestOrder) {
            bestOrder = canvas->sortingOrder;
            best = o.get();
        }
    }
    return best;
}

void UiSystem::dragSlider(Runtime& runtime, Object& element, Slider& slider) const {
    const Input& input = runtime.input();
    const Rect r = screenRect(element, input.screenSize);
    const float t = (input.pointerPosition().x - r.min.x) / std::max(1.0f, r.size().x);
    runtime.guarded("slider",
                    [&] { slider.setValue(slider.minValue + (slider.maxValue - slider.minValue) * t); });
}

bool UiSystem::handlePointer(Runtime& runtime) {
    Input& input = runtime.input();
    Vec2 screen = input.pointerPosition();
    if (input.pointerWentDown()) {
        Object* hit = controlUnder(runtime, screen);
        pressed_ = Ref<Object>(hit);
        if (Button* b = hit ? hit->get<Button>() : nullptr; b && b->interactable)
            b->pressed_ = true;
        if (Slider* s = hit ? hit->get<Slider>() : nullptr; s && !s->isSwitch())
            dragSlider(runtime, *hit, *s);
        return hit != nullptr;
    }
    Object* pressed = pressed_.get();
    if (!pressed)
        return false;
    if (input.pointerHeld() && !input.pointerWentUp()) {
        if (Slider* s = pressed->get<Slider>(); s && !s->isSwitch() && pressed->activeInHierarchy())
            dragSlider(runtime, *pressed, *s);
        return true;
    }
    if (input.pointerWentUp()) {
        pressed_ = nullptr;
        bool inside = screenRect(*pressed, input.screenSize).contains(screen) &&
                      insideMasks(*pressed, screen, input.screenSize);
        if (Button* b = pressed->get<Button>()) {
            b->pressed_ = false;
            if (inside && b->interactable && pressed->activeInHierarchy()) {
                auto listeners = b->onClick;
                for (auto& listener : listeners)
                    runtime.guarded("button click", [&] { listener(); });
            }
        }
        if (Slider* s = pressed->get<Slider>(); s && s->isSwitch() && inside)
            runtime.guarded("switch",
                            [&] { s->setValue(s->value() == s->maxValue ? s->minValue : s->maxValue); });
        else if (s && !s->isSwitch() && pressed->activeInHierarchy())
            dragSlider(runtime, *pressed, *s);
        return true;
    }
    return true;
}

} // namespace engine
