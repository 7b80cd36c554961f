/*
 * Checks the label that floats over an enemy: its health text, bar, trailing flash and name, and
 * its turning toward the camera. The fixture assembles one label by hand and runs a frame, after
 * which the tests call its setters and read the widgets or the log of played animation states.
 */
#include "content/Scenes.hpp"
#include "engine/Camera.hpp"
#include "flow/VrelCharacterUI.hpp"
#include "tests/flow/SmallScene.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::EngineFixture;
using Vrelmont::VrelCharacterUI;

// An enemy's floating label at the origin and the main camera off to one side.
class EnemyLabelTest : public EngineFixture {
protected:
    EnemyLabelTest() {
        content::installGame(rt());
        engine::Object& camera = rt().create("MainCamera");
        camera.tag = "MainCamera";
        camera.add<engine::Camera>();
        camera.transform.localPosition = {4, 3, -6};
        // spawn() lets the creation hooks run after every widget reference and size is in place.
        engine::Object& root = flow_tests::spawn(rt(), [](engine::Runtime& r) -> engine::Object& {
            engine::Object& o = r.create("Label");
            auto& label = o.add<VrelCharacterUI>();
            engine::Object& panel = r.create("Panel", &o);
            label.enemyUI = panel;
            label.enemyUIAnimator = &panel.add<engine::Animator>("flow.EnemyPanel");
            label.enemyNameText = &r.create("Name", &panel).add<engine::Text>();
            label.enemyHealthText = &r.create("Health", &panel).add<engine::Text>();
            label.enemyHealthBar = &r.create("Bar", &panel).add<engine::UiRect>();
            label.enemyHealthFlash = &r.create("Flash", &panel).add<engine::UiRect>();
            label.enemyHealthBar->setSize({300, 20});
            label.enemyHealthFlash->setSize({300, 20});
            return o;
        });
        label = root.get<VrelCharacterUI>();
        step();
    }
    // Log entries join the object's name and the state, so the prefix is "Panel", the object
    // holding the animator, and not the "flow.EnemyPanel" key.
    bool played(const std::string& state) {
        const auto& p = rt().animations().played();
        return std::find(p.begin(), p.end(), "Panel: " + state) != p.end();
    }
    VrelCharacterUI* label = nullptr;
};

TEST_F(EnemyLabelTest, SetHealthRoundsHalfToEvenAndBouncesOnEveryCallUntilZero) {
    struct Case {
        float health;
        float healthMax;
        std::string text;
        const char* state;
    };
    // The two halves tell the rounding rule apart: 12.5 goes down to 12 and 13.5 up to 14, both to
    // the even neighbour, where rounding half up would give 13 and 14. The bar uses the unrounded
    // value, so 12.5 of 40 fills 0.3125 of its size.
    for (const Case& c : {Case{40, 40, "40", "Bounce"}, Case{12.5f, 40, "12", "Bounce"},
                          Case{13.5f, 40, "14", "Bounce"}, Case{0, 40, "0", "Outro"}}) {
        SCOPED_TRACE(c.text);
        // Without clearing, a "Bounce" left from the previous case would satisfy the next one.
        rt().animations().clearPlayed();
        label->SetHealth(c.health, c.healthMax);
        EXPECT_EQ(label->enemyHealthText->text, c.text);
        EXPECT_FLOAT_EQ(label->enemyHealthBar->width(), c.health / c.healthMax * label->healthBarSize);
        EXPECT_FLOAT_EQ(label->enemyFlashDelay, 0.5f);
        EXPECT_TRUE(played(c.state));
    }
    label->SetName("Brute");
    EXPECT_EQ(label->enemyNameText->text, "Brute");
}

TEST_F(EnemyLabelTest, TheFlashFollowsTheBarAfterItsHold) {
    label->SetHealth(10, 40);
    // Still inside the 0.5 s hold, so the flash keeps its full 300 although the bar has already
    // dropped to a quarter.
    stepSeconds(0.45f);
    EXPECT_FLOAT_EQ(label->enemyHealthFlash->width(), 300);
    stepSeconds(2.5f);
    EXPECT_NEAR(label->enemyHealthFlash->width(), label->enemyHealthBar->width(), 0.5f);
}

TEST_F(EnemyLabelTest, TheLabelTurnsTowardTheMainCameraEveryFrame) {
    engine::Object& camera = *rt().findWithTag("MainCamera");
    // The first position is the fixture's own; the second moves the camera, which a label turned
    // just once at set-up would miss.
    for (engine::Vec3 at : {engine::Vec3{4, 3, -6}, engine::Vec3{-5, 0, 2}}) {
        camera.transform.localPosition = at;
        step();
        engine::Vec3 toCamera = glm::normalize(at - label->object().transform.position());
        // A dot product above 0.999 allows an error of about 2.5 degrees.
        EXPECT_GT(glm::dot(label->object().transform.forward(), toCamera), 0.999f);
    }
}

} // namespace
