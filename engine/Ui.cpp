/*
 * Computes where interface elements lie on screen and turns pointer and key input into clicks,
 * switch flips and slider values. A pointer press looks for the topmost control under it and
 * remembers it in pressed_ until the release, which does the clicking. Keys go to the newest
 * usable menu, whose controls are gathered and sorted afresh on each call, while focused_ carries
 * the focus from frame to frame. Both paths measure elements with screenRect and run listeners
 * through the runtime's guarded calls.
 */
#include "engine/Ui.hpp"

#include "engine/Camera.hpp"
#include "engine/Runtime.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Color Button::tint() const {
    // Disabled outranks pressed. The multiplier below brightens or darkens the colour and leaves
    // alpha alone.
    Color c = !interactable ? colors.disabled : pressed_ ? colors.pressed : colors.normal;
    return {c.r * colors.colorMultiplier, c.g * colors.colorMultiplier, c.b * colors.colorMultiplier, c.a};
}

void Button::remapRefs(const CloneMap& map) {
    map.remap(focusMark);
}

void Slider::remapRefs(const CloneMap& map) {
    map.remap(focusMark);
}

void Slider::setValue(float value) {
    float before = value_;
    setValueWithoutNotify(value);
    // Compared after clamping and rounding, so a drag that lands on the same value stays silent:
    // on a whole-number slider at 3, setting 3.2 tells nobody.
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
    // Width alone sets the scale: an area 540 pixels wide with a reference width of 1080 gives
    // 0.5. The lower bound of 1 avoids dividing by zero.
    return area.size().x / std::max(1.0f, canvas.referenceSize.x);
}

Rect UiSystem::screenRect(const Object& element, const Vec2& screenSize) const {
    const Object* parent = element.parent();
    // The recursion ends at a canvas, which ignores any UiRect of its own, or at a root without
    // one, which covers the screen.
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
    // Anchors are fractions of the parent's rectangle; where they coincide, sizeDelta alone gives
    // the size. In a parent spanning 0 to 1000, with anchors and pivot at 0.5, no offset,
    // sizeDelta 200 and scale 0.5, the size is 100 and the element spans 450 to 550.
    Vec2 size = (anchorHi - anchorLo) + r->sizeDelta * scale;
    Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * r->pivot + r->anchoredPosition * scale;
    Vec3 s = element.transform.localScale;
    Vec2 scaled = size * Vec2(s.x, s.y);
    // Local scale grows the element about its pivot, which stays in place.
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
    // Covers groups only; a button's own interactable flag is checked by the callers.
    for (const Object* o = &element; o; o = o->parent())
        if (const CanvasGroup* g = o->get<CanvasGroup>(); g && !g->interactable)
            return false;
    return true;
}

bool UiSystem::insideMasks(const Object& element, Vec2 screen, const Vec2& screenSize) const {
    // Starts at the parent, since a mask clips what lies below it and not its own element.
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
        if (o->isDestroyPending() || !o->activeInHierarchy() || !runtime.runsNow(*o))
            continue;
        const Button* button = o->get<Button>();
        const Slider* slider = o->get<Slider>();
        // A button with interactable off still counts as a hit, so it takes the press instead of
        // letting it through to whatever lies behind.
        if ((!button || !button->isActiveAndEnabled()) && (!slider || !slider->isActiveAndEnabled()))
            continue;
        const Canvas* canvas = o->getInParent<Canvas>();
        if (!canvas)
            continue;
        const Vec2 size = runtime.input().screenSize;
        if (!screenRect(*o, size).contains(screen) || !insideMasks(*o, screen, size) || !isInteractable(*o))
            continue;
        // Equal orders go to the later element, hence >= and not >.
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
    // Not limited to 0..1, as setValue clamps. On a slider from pixel 100 to 300 with range 0..10,
    // a pointer at 200 gives 5, and one at 350 gives 12.5, cut to 10.
    const float t = (input.pointerPosition().x - r.min.x) / std::max(1.0f, r.size().x);
    runtime.guarded("slider",
                    [&] { slider.setValue(slider.minValue + (slider.maxValue - slider.minValue) * t); });
}

bool UiSystem::handlePointer(Runtime& runtime) {
    Input& input = runtime.input();
    Vec2 screen = input.pointerPosition();
    if (input.pointerWentDown()) {
        Object* hit = controlUnder(runtime, screen);
        // A press on empty space stores null, which also drops a control left from an earlier
        // press.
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
    // No hit test here: a slider keeps following a pointer that has left its rectangle.
    if (input.pointerHeld() && !input.pointerWentUp()) {
        if (Slider* s = pressed->get<Slider>(); s && !s->isSwitch() && pressed->activeInHierarchy())
            dragSlider(runtime, *pressed, *s);
        return true;
    }
    if (input.pointerWentUp()) {
        pressed_ = nullptr;
        // A control pressed before a pause began waits out the pause like the rest of the game.
        bool inside = screenRect(*pressed, input.screenSize).contains(screen) &&
                      insideMasks(*pressed, screen, input.screenSize) && runtime.runsNow(*pressed);
        Runtime::ClockScope clock(runtime, *pressed);
        if (Button* b = pressed->get<Button>()) {
            // Reset even when the release is outside, where the button loses its pressed tint
            // without a click.
            b->pressed_ = false;
            if (inside && b->interactable && pressed->activeInHierarchy()) {
                // A copy, because a listener may change onClick while the loop runs.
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

void KeyboardMenu::onEnable() {
    // The newest menu sits at the back. When it is disabled, the keyboard falls to the one shown
    // before it.
    runtime().ui().menus_.push_back(this);
}

void KeyboardMenu::onDisable() {
    std::erase(runtime().ui().menus_, this);
}

KeyboardMenu* UiSystem::keyboardMenu(Runtime& runtime) const {
    for (auto it = menus_.rbegin(); it != menus_.rend(); ++it) {
        const Object& o = (*it)->object();
        if (!o.isDestroyPending() && o.activeInHierarchy() && runtime.runsNow(o) && isInteractable(o))
            return *it;
    }
    return nullptr;
}

void UiSystem::collectControls(Object& node) {
    // activeSelf is enough on the way down: the ancestors were checked by this walk, and the menu
    // itself by keyboardMenu.
    if (node.isDestroyPending() || !node.activeSelf())
        return;
    if (const auto* g = node.get<CanvasGroup>(); g && !g->interactable)
        return;
    const Button* button = node.get<Button>();
    const Slider* slider = node.get<Slider>();
    if ((button && button->focusMark && button->isActiveAndEnabled() && button->interactable) ||
        (slider && slider->focusMark && slider->isActiveAndEnabled()))
        controls_.push_back(&node);
    for (Object* child : node.children())
        collectControls(*child);
}

void UiSystem::setFocus(Object* control) {
    Object* before = focused_.get();
    auto markOf = [](Object* o) -> Object* {
        if (!o)
            return nullptr;
        if (const Button* b = o->get<Button>(); b && b->focusMark)
            return b->focusMark.get();
        if (const Slider* s = o->get<Slider>(); s && s->focusMark)
            return s->focusMark.get();
        return nullptr;
    };
    if (before != control)
        if (Object* mark = markOf(before))
            mark->setActive(false);
    focused_ = Ref<Object>(control);
    // handleKeys comes here each frame, so a mark that something else hid is shown again, and one
    // already shown is left alone.
    if (Object* mark = markOf(control); mark && !mark->activeSelf())
        mark->setActive(true);
}

void UiSystem::press(Runtime& runtime, Object& control) {
    Runtime::ClockScope clock(runtime, control);
    // Unlike a pointer release, a control with both a usable button and a switch gets only the
    // button press.
    if (Button* b = control.get<Button>(); b && b->interactable) {
        auto listeners = b->onClick;
        for (auto& listener : listeners)
            runtime.guarded("button click", [&] { listener(); });
    } else if (Slider* s = control.get<Slider>(); s && s->isSwitch()) {
        runtime.guarded("switch",
                        [&] { s->setValue(s->value() == s->maxValue ? s->minValue : s->maxValue); });
    }
}

void UiSystem::handleKeys(Runtime& runtime) {
    KeyboardMenu* menu = keyboardMenu(runtime);
    controls_.clear();
    if (menu)
        collectControls(menu->object());
    if (controls_.empty()) {
        setFocus(nullptr);
        return;
    }
    // Reading order; insertion sort, as std::stable_sort would take a buffer from the heap.
    const Vec2 size = runtime.input().screenSize;
    auto before = [&](const Object* a, const Object* b) {
        const Rect ra = screenRect(*a, size);
        const Rect rb = screenRect(*b, size);
        const float ya = (ra.min.y + ra.max.y) / 2;
        const float yb = (rb.min.y + rb.max.y) / 2;
        // The origin is at the bottom, so a larger y comes first. Centres within one pixel count
        // as one row: at 800.4 and 800, the left one wins.
        if (std::abs(ya - yb) > 1)
            return ya > yb;
        return (ra.min.x + ra.max.x) < (rb.min.x + rb.max.x);
    };
    for (std::size_t i = 1; i < controls_.size(); ++i)
        for (std::size_t j = i; j > 0 && before(controls_[j], controls_[j - 1]); --j)
            std::swap(controls_[j], controls_[j - 1]);
    auto at = std::find(controls_.begin(), controls_.end(), focused_.get());
    // If the focused control has gone or was hidden, the focus returns to the first one.
    std::size_t index = at == controls_.end() ? 0 : static_cast<std::size_t>(at - controls_.begin());
    const std::size_t count = controls_.size();
    Object& current = *controls_[index];
    Slider* slider = current.get<Slider>();
    const bool slides = slider && !slider->isSwitch();
    if (const std::optional<Key> key = runtime.input().keyThisFrame()) {
        switch (*key) {
        case Key::Left:
        case Key::Right:
            if (slides) {
                // A range of 0..10 moves by 1 per key. The break below leaves the focus where it
                // is.
                const float step = (slider->maxValue - slider->minValue) / 10;
                runtime.guarded("slider", [&] {
                    slider->setValue(slider->value() + (*key == Key::Right ? step : -step));
                });
                break;
            }
            // Adding count before subtracting keeps the unsigned index from wrapping below zero:
            // from 0 of 3 controls, back gives 2.
            index = *key == Key::Right ? (index + 1) % count : (index + count - 1) % count;
            break;
        case Key::Tab:
        case Key::Down:
            index = (index + 1) % count;
            break;
        case Key::BackTab:
        case Key::Up:
            index = (index + count - 1) % count;
            break;
        case Key::Enter:
        case Key::Space:
            setFocus(&current);
            press(runtime, current);
            // Returns at once, since the listeners may have closed the menu and controls_ may no
            // longer match the scene.
            return;
        case Key::Escape:
        case Key::F9:
            break;
        }
    }
    // Reached without a key too, which is how a newly shown menu gets its first focus.
    setFocus(controls_[index]);
}

} // namespace engine
