/*
 * Drives an Animator from a small JSON library and checks the pose, state and events that result.
 * The fixture loads the library, builds an object with an Icon child and adds the animator; the
 * tests then set parameters or call play and step time. Rules pick the state from the parameters,
 * the state picks a clip, and the clip's tracks write to the objects named by their paths. The
 * last two tests load faulty libraries and check the messages.
 */
#include "engine/Animator.hpp"
#include "engine/Render.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Track paths are relative to the animated object: "Icon" is its child, the empty path the object
// itself. Idle and Run share the looping clip "run", Bump has a length but no clip, and Gone names
// itself as its next state so that it holds.
constexpr const char* library = R"({
  "clips": {
    "pulse": {"length": 0.5, "tracks": [{"path": "Icon", "property": "scale", "keys": [[0, 1, 1, 1], [0.5, 2, 2, 2]]}]},
    "run": {"length": 1, "loop": true, "tracks": [{"path": "", "property": "euler", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]}],
            "events": [[0.25, "Step"], [0.75, "Step"]]},
    "fade": {"length": 1, "tracks": [{"path": "Icon", "property": "alpha", "keys": [[0, 1], [1, 0]]}]},
    "glimmer": {"length": 0.5, "tracks": [{"path": "Icon", "property": "alpha", "keys": [[0, 0.2], [0.5, 0]]}]}
  },
  "controllers": {
    "fighter": {
      "default": "Idle",
      "states": [{"name": "Idle", "clip": "run", "speedParameter": "MoveSpeed"},
                 {"name": "Hit", "clip": "pulse", "reducedClip": "glimmer"},
                 {"name": "Run", "clip": "run", "speedParameter": "MoveSpeed"},
                 {"name": "Gone", "clip": "fade", "next": "Gone"},
                 {"name": "Bump", "length": 0.25}],
      "rules": [{"state": "Run", "when": [["IsMoving", "true"]]},
                {"state": "Idle", "when": [["IsMoving", "false"]]},
                {"state": "Bump", "when": [["Bump", "trigger"]], "interrupts": true}]
    }
  }
})";

class Feet : public Component {
public:
    int steps = 0;
    void Step() { ++steps; }
    // The span only refers to the table, so the table is static and outlives the call.
    std::span<const NamedCall> namedCalls() const override {
        static constexpr NamedCall calls[] = {{"Step", &callMember<&Feet::Step>}};
        return calls;
    }
};

class AnimatorTest : public EngineFixture {
protected:
    AnimatorTest() {
        problems = rt().animations().loadText(library, "test.json");
        root = &rt().create("fighter");
        // The name must match the path in the tracks, or the clips would find nothing to move.
        icon = &rt().create("Icon", root);
        icon->add<SpriteRenderer>();
        animator = &root->add<Animator>("fighter");
        // Forgets what was noted while the animator was set up, so that a test sees only its own
        // plays.
        rt().animations().clearPlayed();
    }
    std::vector<std::string> problems;
    Object* root;
    Object* icon;
    Animator* animator;
};

TEST_F(AnimatorTest, PlaysAStateRestoresUntouchedPropertiesAndReportsItsLength) {
    ASSERT_TRUE(problems.empty()) << problems.front();
    animator->play("Hit");
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.5f);
    stepSeconds(0.25f);
    // Halfway through the 0.5 s pulse the scale is halfway from 1 to 2. The tolerance leaves room
    // for time advancing in whole frames.
    EXPECT_NEAR(icon->transform.localScale.x, 1.5f, 0.05f);
    // Together 0.65 s have passed, more than the 0.5 s of the clip. IsMoving was never set, so the
    // rule for Idle applies.
    stepSeconds(0.4f);
    EXPECT_EQ(animator->currentState(), "Idle") << "a one-shot hands back to the rules";
    EXPECT_FLOAT_EQ(icon->transform.localScale.x, 1) << "the icon returns to rest";
    EXPECT_EQ(rt().animations().played(), std::vector<std::string>{"fighter: Hit"});
}

TEST_F(AnimatorTest, ParametersDriveStatesAndTriggersCutIn) {
    animator->setBool("IsMoving", true);
    step();
    EXPECT_EQ(animator->currentState(), "Run");
    animator->setTrigger("Bump");
    step();
    EXPECT_EQ(animator->currentState(), "Bump");
    EXPECT_FALSE(animator->getBool("Bump")) << "a trigger is used up";
    // Bump lasts 0.25 s. IsMoving is still true, so the rules lead back to Run rather than Idle.
    stepSeconds(0.3f);
    EXPECT_EQ(animator->currentState(), "Run");
}

TEST_F(AnimatorTest, SpeedParameterScalesTheStateAndAHoldingStateKeepsItsLastPose) {
    animator->setFloat("MoveSpeed", 2);
    // The current state is Idle, whose clip lasts 1 s; at speed 2 it takes 0.5 s.
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.5f);
    animator->play("Gone");
    // The fade ends after 1 s, so this looks at the pose 0.2 s past the end, where alpha must
    // still be 0.
    stepSeconds(1.2f);
    EXPECT_EQ(animator->currentState(), "Gone");
    EXPECT_FLOAT_EQ(icon->get<SpriteRenderer>()->color.a, 0);
}

TEST_F(AnimatorTest, UnknownStateShowsNothingAndSlowMotionSlowsPlayback) {
    animator->play("NoSuchState");
    EXPECT_EQ(animator->currentState(), "Idle");
    rt().setTimeScale(0.1f);
    animator->play("Hit");
    // At a time scale of 0.1, half a second plays only 0.05 s of the 0.5 s clip, so Hit is still
    // running. At full speed it would have ended.
    stepSeconds(0.5f);
    EXPECT_EQ(animator->currentState(), "Hit");
}

TEST_F(AnimatorTest, ClipEventsCallTheNamedOperationOncePerPassIncludingLoops) {
    Feet& feet = root->add<Feet>();
    animator->setBool("IsMoving", true);
    // The clip's pace follows this parameter, so it is set to 1 to make a cycle last exactly 1 s.
    animator->setFloat("MoveSpeed", 1);
    step();
    // Events fall at 0.25, 0.75, 1.25 and 1.75 s. The next would come at 2.25 s, so 2.1 s gives
    // four with some margin on both sides.
    stepSeconds(2.1f);
    EXPECT_EQ(feet.steps, 4) << "two footfalls a cycle over two cycles";
}

TEST_F(AnimatorTest, ReducedFlashingPlaysTheGentlerClipFromTheNextEntryOn) {
    SpriteRenderer& sprite = *icon->get<SpriteRenderer>();
    animator->play("Hit");
    rt().setFlashingReduced(true);
    stepSeconds(0.1f);
    EXPECT_GT(icon->transform.localScale.x, 1) << "a state already playing keeps the clip it began with";
    EXPECT_FLOAT_EQ(sprite.color.a, 1);

    // Playing the same state again counts as a new entry, and the clip is chosen on entry.
    animator->play("Hit");
    step();
    EXPECT_FLOAT_EQ(icon->transform.localScale.x, 1) << "the gentler clip leaves the scale alone";
    // The gentler clip starts at alpha 0.2 and falls by 0.4 a second, so the tolerance of 0.01
    // covers a step of up to 0.025 s.
    EXPECT_NEAR(sprite.color.a, 0.2f, 0.01f);
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.5f);

    animator->play("Gone");
    stepSeconds(0.5f);
    EXPECT_NEAR(sprite.color.a, 0.5f, 0.05f) << "a state without a gentler clip plays its own";

    rt().setFlashingReduced(false);
    animator->play("Hit");
    stepSeconds(0.25f);
    EXPECT_NEAR(icon->transform.localScale.x, 1.5f, 0.05f);
}

TEST(AnimationLibrary, NamesTheFileAndEntryOfEveryFault) {
    AnimationLibrary lib;
    auto problems = lib.loadText(R"({"clips": {"bad": {"tracks": []}, "ok": {"length": 1}},
        "controllers": {"c": {"default": "Missing", "states": [{"name": "A", "clip": "ok"}]}}})",
                                 "board.json");
    // One fault is the clip without a length, the other the default state that is not in the list.
    // The sound clip "ok" is still loaded beside them.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("board.json: clip \"bad\""), std::string::npos);
    EXPECT_NE(problems[1].find("controller \"c\""), std::string::npos);
    EXPECT_NE(lib.clip("ok"), nullptr);
    EXPECT_FALSE(lib.loadText("{not json", "x.json").empty());
}

TEST(AnimationLibrary, AGentlerClipThatDoesNotExistIsNamed) {
    AnimationLibrary lib;
    auto problems = lib.loadText(R"({"clips": {"ok": {"length": 1}},
        "controllers": {"c": {"states": [{"name": "A", "clip": "ok", "reducedClip": "soft"}]}}})",
                                 "flow.json");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("state \"A\" uses unknown clip \"soft\""), std::string::npos) << problems[0];
}

} // namespace
