/*
 * Drives the UI with pointer and key input on a 1080x1920 screen and checks what is clicked,
 * dragged or focused. Three fixtures build small canvases: a masked strip with a button, a slider
 * beside a switch, and a keyboard menu. Input is handed over first and takes effect in the step
 * that follows, so the helpers pair the two. Positions count from the lower left of the screen,
 * with y growing upwards.
 */
#include "engine/Ui.hpp"

#include "engine/PausesGame.hpp"

#include "tests/support/EngineFixture.hpp"

namespace {

using testing_support::EngineFixture;

// A screen canvas of 1080x1920 on a screen of the same size: a masked strip over the upper half
// holds a button that may be moved out of it.
class RectMaskTest : public EngineFixture {
protected:
    RectMaskTest() {
        rt().input().screenSize = {1080, 1920};
        engine::Object& canvas = rt().create("Canvas");
        canvas.add<engine::Canvas>();
        strip = &rt().create("Strip", &canvas);
        auto& stripRect = strip->add<engine::UiRect>();
        // The anchors span the full width and the upper half, and the zero sizeDelta adds nothing,
        // so the strip covers y 960 to 1920 with its centre at {540, 1440}.
        stripRect.anchorMin = {0, 0.5f};
        stripRect.anchorMax = {1, 1};
        stripRect.sizeDelta = {0, 0};
        engine::Object& buttonObject = rt().create("Button", strip);
        button = &buttonObject.add<engine::UiRect>();
        button->sizeDelta = {200, 200};
        buttonObject.add<engine::Button>().onClick.push_back([this] { ++clicks; });
        step();
    }

    // Press and release fall in separate frames, so the UI sees both.
    void tap(engine::Vec2 at) {
        pointer(at, true);
        step();
        pointer(at, false);
        step();
    }

    engine::Object* strip = nullptr;
    engine::UiRect* button = nullptr;
    int clicks = 0;
};

TEST_F(RectMaskTest, AControlMovedOutOfItsMaskIsNotPressed) {
    struct Case {
        const char* what;
        bool masked;
        engine::Vec2 buttonOffset; // from the centre of the strip
        engine::Vec2 tapAt;
        int clicks;
    };
    // Moved down by 480, the button is centred on y 960 and covers 860 to 1060, while the strip
    // ends at 960. So y 1000 is on both, and y 900 is on the button but cut off by the mask. The
    // last row repeats the third without a mask, which shows that the mask alone stopped the
    // click.
    const Case cases[] = {
        {"inside the mask", true, {0, 0}, {540, 1440}, 1},
        {"half out, pressed on the part still inside", true, {0, -480}, {540, 1000}, 1},
        {"half out, pressed on the part outside", true, {0, -480}, {540, 900}, 0},
        {"no mask: the part outside still works", false, {0, -480}, {540, 900}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The strip is shared by the rows, so a mask from an earlier row is kept, or removed for
        // the row that wants none.
        if (c.masked && !strip->get<engine::RectMask>())
            strip->add<engine::RectMask>();
        if (!c.masked)
            if (auto* mask = strip->get<engine::RectMask>())
                rt().destroy(*mask);
        button->anchoredPosition = c.buttonOffset;
        step();
        clicks = 0;
        tap(c.tapAt);
        EXPECT_EQ(clicks, c.clicks);
    }
}

// The press lands on the visible part. The release at y 900 is still within the button's rectangle
// but below the strip, and that must not count as a release over the button.
TEST_F(RectMaskTest, AReleaseOnTheMaskedOffPartDoesNotClick) {
    strip->add<engine::RectMask>();
    button->anchoredPosition = {0, -480};
    step();
    pointer({540, 1000}, true);
    step();
    pointer({540, 900}, false);
    step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(RectMaskTest, InsideMasksChecksEveryMaskAbove) {
    strip->add<engine::RectMask>();
    engine::Object& inner = rt().create("Inner", strip);
    auto& innerRect = inner.add<engine::UiRect>();
    // Centred in the strip, so the inner mask covers x 340 to 740 and y 1240 to 1640. The point at
    // y 1700 is therefore inside the outer mask but not the inner one.
    innerRect.sizeDelta = {400, 400};
    inner.add<engine::RectMask>();
    engine::Object& leaf = rt().create("Leaf", &inner);
    leaf.add<engine::UiRect>();
    step();
    const engine::Vec2 screen{1080, 1920};
    EXPECT_TRUE(rt().ui().insideMasks(leaf, {540, 1440}, screen));
    EXPECT_FALSE(rt().ui().insideMasks(leaf, {540, 1700}, screen))
        << "inside the strip, outside the inner mask";
    EXPECT_FALSE(rt().ui().insideMasks(leaf, {540, 500}, screen)) << "outside both";
    EXPECT_TRUE(rt().ui().insideMasks(*strip, {540, 500}, screen)) << "a mask does not clip its own element";
}

// A slider 400 wide from x 340 to 740 at the centre of a 1080x1920 screen, and a switch beside it;
// every value the slider takes is noted.
class SliderDragTest : public EngineFixture {
protected:
    SliderDragTest() {
        rt().input().screenSize = {1080, 1920};
        engine::Object& canvas = rt().create("Canvas");
        canvas.add<engine::Canvas>();
        engine::Object& track = rt().create("Track", &canvas);
        track.add<engine::UiRect>().sizeDelta = {400, 100};
        slider = &track.add<engine::Slider>();
        // Makes this a slider that can be dragged. The other one keeps its defaults, which make it
        // a switch between 0 and 1.
        slider->wholeNumbers = false;
        slider->onValueChanged.push_back([this](float value) { values.push_back(value); });
        engine::Object& toggle = rt().create("Switch", &canvas);
        auto& toggleRect = toggle.add<engine::UiRect>();
        toggleRect.sizeDelta = {200, 100};
        // Puts the switch's centre at y 660; it covers x 440 to 640 and y 610 to 710.
        toggleRect.anchoredPosition = {0, -300};
        onOff = &toggle.add<engine::Slider>();
        step();
    }

    void press(float x, float y = 960) {
        pointer({x, y}, true);
        step();
    }
    // Moves the pointer without touching the pressed state, so a drag begun by press goes on until
    // release.
    void moveTo(float x, float y = 960) {
        rt().input().movePointer({x, y});
        step();
    }
    void release(float x, float y = 960) {
        pointer({x, y}, false);
        step();
    }

    engine::Slider* slider = nullptr;
    engine::Slider* onOff = nullptr;
    std::vector<float> values;
};

// The value is the pointer's share of the track: (440 - 340) / 400 = 0.25 and (640 - 340) / 400 =
// 0.75. Beyond the ends it is held at 1 or 0, and a height of 1500 is well off the track. The
// listener hears four values, because neither the release nor the move after it changes anything.
TEST_F(SliderDragTest, ASliderFollowsThePointerFromThePressToTheReleaseEvenBeyondItsEnds) {
    press(440);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f) << "a press sets it at once";
    moveTo(640);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    moveTo(1000, 1500);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "held beyond the right end and off the track";
    moveTo(100, 1500);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    release(100, 1500);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "let go off the track, it keeps where it was dragged";
    moveTo(640);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "after the release the pointer moves it no more";
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f, 0.0f})) << "told only of changes";
}

TEST_F(SliderDragTest, ASwitchStillFlipsOnceOnAReleaseOverIt) {
    // Starts at 1, so one flip gives 0 and a second one would show as 1 again.
    onOff->setValueWithoutNotify(1);
    press(540, 660);
    moveTo(600, 660);
    EXPECT_FLOAT_EQ(onOff->value(), 1.0f) << "a switch is not dragged";
    release(600, 660);
    EXPECT_FLOAT_EQ(onOff->value(), 0.0f);
    press(540, 660);
    // Far below the switch, so this press and release do not make a click.
    release(540, 200);
    EXPECT_FLOAT_EQ(onOff->value(), 0.0f) << "let go elsewhere: no flip";
}

// A menu on a 1080x1920 canvas: three buttons in a column (built bottom first, so tree order is not
// reading order), a switch beside the middle one, and a button without a focus mark; each control's
// mark is a sibling that starts hidden.
class KeyboardMenuTest : public EngineFixture {
protected:
    KeyboardMenuTest() {
        rt().input().screenSize = {1080, 1920};
        canvas = &rt().create("Canvas");
        canvas->add<engine::Canvas>();
        menu = &rt().create("Menu", canvas);
        menu->add<engine::UiRect>().sizeDelta = {1080, 1920};
        menu->add<engine::KeyboardMenu>();
        control("Bottom", {0, -400});
        control("Middle", {0, 0});
        control("Top", {0, 400});
        // The highest control of all: it would be first in reading order if a control without a
        // mark could take the focus.
        engine::Object& unmarked = node(*menu, "Unmarked", {0, 800});
        unmarked.add<engine::Button>().onClick.push_back([this] { pressed.push_back("Unmarked"); });
        engine::Object& toggle = node(*menu, "Switch", {400, 0});
        auto& slider = toggle.add<engine::Slider>();
        slider.focusMark = node(*menu, "SwitchMark", {400, 0});
        slider.focusMark->setActive(false);
        step();
    }

    engine::Object& node(engine::Object& parent, const char* name, engine::Vec2 at) {
        engine::Object& o = rt().create(name, &parent);
        auto& rect = o.add<engine::UiRect>();
        rect.anchoredPosition = at;
        rect.sizeDelta = {300, 200};
        return o;
    }

    // The mark is made at the same place and hidden before the button refers to it. The click
    // handler keeps the bare name pointer, so name must outlive the button; the callers pass
    // string literals.
    void control(const char* name, engine::Vec2 at) {
        engine::Object& mark = node(*menu, "Mark", at);
        mark.setActive(false);
        engine::Object& b = node(*menu, name, at);
        auto& button = b.add<engine::Button>();
        button.focusMark = mark;
        button.onClick.push_back([this, name] { pressed.push_back(name); });
    }

    void key(engine::Key k) {
        rt().input().queueKey(k);
        step();
    }

    std::string focused() {
        const engine::Object* o = rt().ui().focused();
        return o ? o->name : "(none)";
    }

    engine::Object* canvas = nullptr;
    engine::Object* menu = nullptr;
    std::vector<std::string> pressed;
};

// Reading order is Top, Middle, Switch, Bottom. Tab and BackTab follow it, and Tab from Bottom
// wraps to Top. The arrows go by direction: Down from Switch finds Bottom, and Up from Top wraps
// to Bottom. Escape leaves the focus alone, and none of these keys presses a button.
TEST_F(KeyboardMenuTest, TheKeysWalkTheMarkedControlsInReadingOrderAndWrap) {
    using engine::Key;
    EXPECT_EQ(focused(), "Top") << "the focus starts on the first control";
    const struct {
        Key key;
        const char* focus;
    } steps[] = {{Key::Tab, "Middle"},  {Key::Right, "Switch"}, {Key::Down, "Bottom"},
                 {Key::Tab, "Top"},     {Key::Up, "Bottom"},    {Key::BackTab, "Switch"},
                 {Key::Left, "Middle"}, {Key::Escape, "Middle"}};
    for (const auto& s : steps) {
        key(s.key);
        EXPECT_EQ(focused(), s.focus) << engine::keyName(s.key);
    }
    EXPECT_TRUE(pressed.empty());
}

TEST_F(KeyboardMenuTest, OnlyTheFocusedControlShowsItsMark) {
    // Adds the height to the name because the buttons' marks are all called "Mark"; "Mark@400" is
    // the one for Top. It asks for the mark's own active flag, so a hidden menu does not hide a
    // mark that was left on. "Unmarked" does not match, as the search is case-sensitive.
    auto shownMarks = [this] {
        std::vector<std::string> shown;
        for (const engine::Object* child : menu->children())
            if (child->name.find("Mark") != std::string::npos && child->activeSelf())
                shown.push_back(child->name + "@" +
                                std::to_string(int(child->get<engine::UiRect>()->anchoredPosition.y)));
        return shown;
    };
    EXPECT_EQ(shownMarks(), std::vector<std::string>{"Mark@400"});
    key(engine::Key::Tab);
    key(engine::Key::Tab);
    EXPECT_EQ(shownMarks(), std::vector<std::string>{"SwitchMark@0"});
    menu->setActive(false);
    step();
    EXPECT_EQ(focused(), "(none)");
    menu->setActive(true);
    // No step has run since the menu was shown again, so this reads what hiding it left behind and
    // not the mark of a new focus.
    EXPECT_EQ(shownMarks(), std::vector<std::string>{}) << "a menu hidden with its focus shows no stale mark";
}

TEST_F(KeyboardMenuTest, EnterAndSpacePressTheFocusedButtonOrFlipTheSwitch) {
    key(engine::Key::Enter);
    key(engine::Key::Tab);
    key(engine::Key::Space);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Top", "Middle"}));
    // Switched off while it has the focus. The next Enter must move the focus to Top and press Top
    // in the same step, which the last entry shows, since it was "Middle" before.
    menu->find("Middle")->get<engine::Button>()->interactable = false;
    key(engine::Key::Enter);
    EXPECT_EQ(pressed.back(), "Top") << "a control that cannot be pressed gives the focus back to the first";
    key(engine::Key::Tab);
    EXPECT_EQ(focused(), "Switch") << "and is passed over";
    auto* slider = menu->find("Switch")->get<engine::Slider>();
    key(engine::Key::Enter);
    EXPECT_EQ(slider->value(), 1);
    key(engine::Key::Space);
    EXPECT_EQ(slider->value(), 0);
}

// The arrows change the value by 0.1 a press: 0.5 to 0.6, then back through 0.5 to 0.4. The focus
// has to stay, although Left on a switch in the same place moves it to Middle.
TEST_F(KeyboardMenuTest, LeftAndRightMoveASliderThatIsNotASwitch) {
    auto* slider = menu->find("Switch")->get<engine::Slider>();
    slider->wholeNumbers = false;
    slider->setValueWithoutNotify(0.5f);
    key(engine::Key::Tab);
    key(engine::Key::Tab);
    ASSERT_EQ(focused(), "Switch");
    key(engine::Key::Right);
    EXPECT_NEAR(slider->value(), 0.6f, 1e-5);
    key(engine::Key::Left);
    key(engine::Key::Left);
    EXPECT_NEAR(slider->value(), 0.4f, 1e-5);
    EXPECT_EQ(focused(), "Switch");
}

TEST_F(KeyboardMenuTest, TheMenuShownLastHasTheKeyboardAndPausedOnlyOneThatRunsWhilePaused) {
    // Created after the menu under the same canvas, so its one control takes the focus while the
    // popup is active.
    engine::Object& popup = rt().create("Popup", canvas);
    popup.add<engine::UiRect>().sizeDelta = {1080, 1920};
    popup.add<engine::KeyboardMenu>();
    engine::Object& mark = node(popup, "PopupMark", {0, -800});
    mark.setActive(false);
    engine::Object& done = node(popup, "Done", {0, -800});
    done.add<engine::Button>().focusMark = mark;
    step();
    EXPECT_EQ(focused(), "Done");
    popup.setActive(false);
    step();
    EXPECT_EQ(focused(), "Top") << "back to the menu under it";

    rt().create("Pause").add<engine::PausesGame>();
    step();
    EXPECT_EQ(focused(), "(none)") << "the game's own menus wait out the pause";
    // Set on the canvas, yet it lets the menu below run too. One step is enough for Top to regain
    // the focus and receive the Enter.
    canvas->setRunsWhilePaused(true);
    key(engine::Key::Enter);
    EXPECT_EQ(pressed, std::vector<std::string>{"Top"});
}

} // namespace
