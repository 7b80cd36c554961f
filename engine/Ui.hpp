#pragma once

#include "engine/Component.hpp"
#include "engine/MaskInteraction.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Object;
class Runtime;

struct Rect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    Vec2 size() const { return max - min; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Root of an interface tree. Laid out in canvas units: the reference width maps to the width of
// the area it covers (the whole screen, or the viewport of its camera).
class Canvas : public Cloneable<Canvas> {
public:
    Vec2 referenceSize{1080, 1920};
    Ref<Camera> camera; // none: covers the whole screen
    int sortingOrder = 0;
    // A canvas placed in the world meets sprite masks as a sprite would, so a label on a board
    // piece hides with the piece.
    MaskInteraction maskInteraction = MaskInteraction::None;
};

// Placement of an interface element inside its parent's rectangle (anchors, pivot, offset, size).
class UiRect : public Cloneable<UiRect> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    float width() const { return sizeDelta.x; }
    void setWidth(float width) { sizeDelta.x = width; }
    Vec2 size() const { return sizeDelta; }
    void setSize(Vec2 size) { sizeDelta = size; }
};

enum class TextAlign { Left, Center, Right };

class Text : public Cloneable<Text> {
public:
    std::string text;
    float fontSize = 48; // canvas units
    Color color = Color::white();
    TextAlign align = TextAlign::Center;
    bool bold = true;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Cloneable<Image> {
public:
    std::string sprite; // shape name; empty: a plain rectangle
    Color color = Color::white();
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;
};

// Clips what lies below the element to the element's own rectangle, on screen and for the
// pointer: a part moved outside it is neither seen nor pressed.
class RectMask : public Cloneable<RectMask> {};

// Fades and gates a whole subtree.
class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
};

struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressed{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selected{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabled{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    // The interface toolkit's own defaults.
    static ColorBlock defaults() { return {}; }
};

class Button : public Cloneable<Button> {
public:
    bool interactable = true;
    ColorBlock colors;
    std::vector<std::function<void()>> onClick;
    // Shown while the keyboard's focus is on the button (see KeyboardMenu); a button without one
    // is left out of keyboard play.
    Ref<Object> focusMark;
    void remapRefs(const CloneMap& map) override;
    // The tint the front-end multiplies into the button's image.
    Color tint() const;
    bool isPressed() const { return pressed_; }

private:
    friend class UiSystem;
    bool pressed_ = false;
};

// A slider; used as an on/off switch when its range is 0..1 in whole numbers (a press flips it).
// Any other slider follows the pointer along its width, left end to right end, from the press
// until the release, even outside it.
class Slider : public Cloneable<Slider> {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = true;
    std::vector<std::function<void(float)>> onValueChanged;
    // As on a button: shown while the keyboard's focus is on it; without one it is pointer-only.
    Ref<Object> focusMark;
    void remapRefs(const CloneMap& map) override;

    bool isSwitch() const { return wholeNumbers && maxValue - minValue == 1; }
    float value() const { return value_; }
    // Sets the value and tells the listeners (only when it changes).
    void setValue(float value);
    // Sets the value without telling anyone (loading a saved setting).
    void setValueWithoutNotify(float value);

private:
    float value_ = 0;
};

// A screen or popup worked from the keyboard while it is shown: the buttons and sliders under it
// that have a focus mark take the focus in reading order (top to bottom, then left to right).
// Tab, Down and Right move it on, Shift+Tab, Up and Left back (both wrap); Enter and Space press
// the focused button or flip the focused switch, and Left and Right move a focused slider that is
// not a switch by a tenth of its range. The focus starts on the first control. Only the menu shown
// last has the keyboard; while the game is paused, only one that runs while paused.
class KeyboardMenu : public Cloneable<KeyboardMenu> {
protected:
    void onEnable() override;
    void onDisable() override;
};

// Lays out interface trees and routes the pointer to buttons and sliders, and the keys to the
// keyboard menus.
class UiSystem {
public:
    // Screen rectangle (pixels, origin bottom left) of an element and its canvas scale.
    Rect screenRect(const Object& element, const Vec2& screenSize) const;
    float canvasScale(const Canvas& canvas, const Vec2& screenSize) const;
    Rect canvasScreenRect(const Canvas& canvas, const Vec2& screenSize) const;
    // Effective opacity from the canvas groups above (and on) the element.
    float groupAlpha(const Object& element) const;
    bool isInteractable(const Object& element) const;
    // Whether a screen point lies inside every mask above the element.
    bool insideMasks(const Object& element, Vec2 screen, const Vec2& screenSize) const;

    // Returns true while the pointer works a control, so the board does not see that press.
    bool handlePointer(Runtime& runtime);
    // This frame's key, for the keyboard menu that has the keyboard; shows its focus mark.
    void handleKeys(Runtime& runtime);
    // The control that has the keyboard's focus, if a menu is shown.
    Object* focused() const { return focused_.get(); }

private:
    friend class KeyboardMenu;
    Object* controlUnder(Runtime& runtime, Vec2 screen) const;
    void dragSlider(Runtime& runtime, Object& element, Slider& slider) const;
    KeyboardMenu* keyboardMenu(Runtime& runtime) const;
    void collectControls(Object& node);
    void setFocus(Object* control);
    void press(Runtime& runtime, Object& control);
    Ref<Object> pressed_;
    Ref<Object> focused_;
    std::vector<KeyboardMenu*> menus_; // shown menus, in the order they were shown
    std::vector<Object*> controls_;
    mutable std::vector<Object*> scratch_;
};

} // namespace engine
