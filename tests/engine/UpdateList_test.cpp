/*
 * Checks the order and membership of the engine's per-frame step list by writing the steps into
 * one string and comparing it with the expected text. For each case the fixture builds the same
 * small scene, runs a frame to get past its start, empties the log and then applies a change. The
 * first test makes its changes between frames, the second from inside a running step. Both end by
 * comparing the runtime's updating count with the steps logged in the last frame, so an entry that
 * stays listed without stepping fails too.
 */
#include "engine/UpdateList.hpp"

#include "engine/Runtime.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using testing_support::EngineFixture;

namespace {

std::string stepLog;

// Writes its label when it steps; `act` runs once, inside its next step.
class Step : public Cloneable<Step> {
public:
    std::string label;
    std::function<void()> act;

protected:
    void update() override {
        // The label is written before act runs, so a step that switches off its own object still
        // shows in the log. A space is put in front unless the log is empty or ends in one: b
        // after "a" gives "a b".
        stepLog += stepLog.empty() || stepLog.back() == ' ' ? label : " " + label;
        if (act) {
            // Emptied before the call, so the next frame finds nothing to run. The explicit null
            // is needed because a moved-from std::function is left in an unspecified state.
            auto now = std::move(act);
            act = nullptr;
            now();
        }
    }
};

// A component without a frame step, between the ones that have one.
class Still : public Cloneable<Still> {};

// Three objects created in this order: a [still, a], b [b, still, b2], c [c].
struct Scene {
    Runtime& r;
    Object& a;
    Object& b;
    Object& c;
    Step& a1;
    Step& b1;
    Step& b2;
    Step& c1;
};

Step& addStep(Object& o, const char* label) {
    Step& s = o.add<Step>();
    s.label = label;
    return s;
}

class UpdateListTest : public EngineFixture {
protected:
    Scene build() {
        // The expected logs rest on the order of these calls: an untouched scene logs "a b b2 c".
        // The Still components must add nothing to the log or to the updating count.
        Runtime& r = rt();
        Object& a = r.create("a");
        a.add<Still>();
        Step& a1 = addStep(a, "a");
        Object& b = r.create("b");
        Step& b1 = addStep(b, "b");
        b.add<Still>();
        Step& b2 = addStep(b, "b2");
        Object& c = r.create("c");
        Step& c1 = addStep(c, "c");
        return {r, a, b, c, a1, b1, b2, c1};
    }

public:
    // One frame, then a bar in the log.
    void frame() {
        step();
        stepLog += " |";
        // Cuts out what was logged since the previous bar. After "b b2 c |" lastBar_ is 8, so a
        // second frame that logs a, b, b2 and c leaves " a b b2 c |" here.
        lastFrame_ = stepLog.substr(lastBar_);
        lastBar_ = stepLog.size();
    }

protected:
    // Every component on the list steps in a frame whose changes came before it.
    std::size_t stepsInLastFrame() const {
        // Counts word starts: a character that is neither space nor bar, at the front or after a
        // space. " a b b2 c |" gives 4, as the 2 in b2 follows a letter.
        std::size_t words = 0;
        for (std::size_t i = 0; i < lastFrame_.size(); ++i)
            if (lastFrame_[i] != ' ' && lastFrame_[i] != '|' && (i == 0 || lastFrame_[i - 1] == ' '))
                ++words;
        return words;
    }
    void startLog() {
        // The log and the mark are reset together: a mark left from a longer log would lie past
        // the end of the new one, and substr would throw.
        stepLog.clear();
        lastBar_ = 0;
    }

private:
    std::string lastFrame_;
    std::size_t lastBar_ = 0;
};

TEST_F(UpdateListTest, StepsComeInCreationOrderWhateverHappenedToTheComponentsBetweenFrames) {
    struct Case {
        const char* name;
        std::function<void(Scene&, UpdateListTest&)> act; // may step frames itself
        const char* log;
    };
    const Case cases[] = {
        {"nothing", [](Scene&, UpdateListTest&) {}, "a b b2 c |"},
        {"a component added to an older object steps before the younger objects",
         [](Scene& s, UpdateListTest&) { addStep(s.a, "a2"); }, "a a2 b b2 c |"},
        {"disabled, then enabled again",
         [](Scene& s, UpdateListTest& t) {
             s.a1.setEnabled(false);
             t.frame();
             s.a1.setEnabled(true);
         },
         "b b2 c | a b b2 c |"},
        {"deactivated, then activated again",
         [](Scene& s, UpdateListTest& t) {
             s.b.setActive(false);
             t.frame();
             s.b.setActive(true);
         },
         "a c | a b b2 c |"},
        {"reparented under a younger object", [](Scene& s, UpdateListTest&) { s.a.setParent(&s.c); },
         "a b b2 c |"},
        {"a deactivated parent holds its children until it is active again",
         [](Scene& s, UpdateListTest& t) {
             // b keeps its place between a and c although it now hangs under the younger c; the
             // hierarchy decides whether it steps, not when.
             s.b.setParent(&s.c);
             s.c.setActive(false);
             t.frame();
             s.c.setActive(true);
         },
         "a | a b b2 c |"},
        {"reparented under an inactive object, then out again",
         [](Scene& s, UpdateListTest& t) {
             Object& off = s.r.create("off");
             off.setActive(false);
             s.a.setParent(&off);
             t.frame();
             s.a.setParent(nullptr);
         },
         "b b2 c | a b b2 c |"},
        {"a component of an inactive object disabled and enabled stays held",
         [](Scene& s, UpdateListTest& t) {
             s.a.setActive(false);
             // The object is inactive here, so switching the component back on must not put it on
             // the list; only setActive(true) does, after the logged frame.
             s.a1.setEnabled(false);
             s.a1.setEnabled(true);
             t.frame();
             s.a.setActive(true);
         },
         "b b2 c | a b b2 c |"},
        {"a destroyed component leaves the others in their places",
         [](Scene& s, UpdateListTest&) { s.r.destroy(s.b1); }, "a b2 c |"},
        {"a destroyed object is gone from its frame on; one created later comes last",
         [](Scene& s, UpdateListTest&) {
             s.r.destroy(s.a);
             addStep(s.r.create("d"), "d");
         },
         "b b2 c d |"},
        {"a copy comes after everything older",
         [](Scene& s, UpdateListTest&) {
             s.r.copy(s.a, nullptr, Vec3(0), Quat(1, 0, 0, 0)).get<Step>()->label = "a'";
         },
         "a b b2 c a' |"},
        {"a scene load keeps the kept objects' steps",
         [](Scene& s, UpdateListTest& t) {
             s.r.registerScene("next", [](Runtime& r) { addStep(r.create("d"), "d"); });
             s.r.keepAcrossLoads(s.b);
             // The load does not cut into the coming frame: that one still logs "a b b2 c", and
             // the next has the kept b and b2 followed by the new d.
             s.r.loadScene("next");
             t.frame();
         },
         "a b b2 c | b b2 d |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        Scene scene = build();
        step();
        startLog();
        c.act(scene, *this);
        frame();
        EXPECT_EQ(stepLog, c.log);
        EXPECT_EQ(rt().updatingCount(), stepsInLastFrame()) << "only what steps is on the list";
    }
}

TEST_F(UpdateListTest, ChangesMadeDuringTheStepTakeEffectAsTheWalkOverEveryObjectMadeThem) {
    // b steps second, so at the moment of the change a has had its turn while b2 and c are still
    // to come. The first logged frame shows what the change does at once, the second what remains
    // of it.
    struct Case {
        const char* name;
        std::function<void(Scene&)> before; // before the frame
        std::function<void(Scene&)> act;    // inside b's step
        const char* log;                    // that frame, then the next
    };
    const auto nothing = [](Scene&) {};
    const Case cases[] = {
        {"destroying a later object keeps it from its step", nothing, [](Scene& s) { s.r.destroy(s.c); },
         "a b b2 | a b b2 |"},
        {"destroying an earlier object: it has stepped", nothing, [](Scene& s) { s.r.destroy(s.a); },
         "a b b2 c | b b2 c |"},
        {"destroying a later component of the same object", nothing, [](Scene& s) { s.r.destroy(s.b2); },
         "a b c | a b c |"},
        {"disabling a later component", nothing, [](Scene& s) { s.c1.setEnabled(false); },
         "a b b2 | a b b2 |"},
        {"enabling a later component that was off", [](Scene& s) { s.c1.setEnabled(false); },
         [](Scene& s) { s.c1.setEnabled(true); }, "a b b2 c | a b b2 c |"},
        {"enabling an earlier component that was off", [](Scene& s) { s.a1.setEnabled(false); },
         [](Scene& s) { s.a1.setEnabled(true); }, "b b2 c | a b b2 c |"},
        {"deactivating a later object", nothing, [](Scene& s) { s.c.setActive(false); }, "a b b2 | a b b2 |"},
        {"activating a later object that was off", [](Scene& s) { s.c.setActive(false); },
         [](Scene& s) { s.c.setActive(true); }, "a b b2 c | a b b2 c |"},
        {"deactivating its own object stops the object's later step", nothing,
         [](Scene& s) { s.b.setActive(false); }, "a b c | a c |"},
        // The walk looks at an object once, as it reaches it, and after that only at the object's
        // own switch.
        {"deactivating its object's parent: the object was looked at already",
         [](Scene& s) { s.b.setParent(&s.r.create("p")); }, [](Scene& s) { s.b.parent()->setActive(false); },
         "a b b2 c | a c |"},
        {"taken off and put back in the same step keeps its turn", nothing,
         [](Scene& s) {
             // Four changes to one entry must neither drop it nor list it twice, in this frame or
             // the next.
             s.c1.setEnabled(false);
             s.c1.setEnabled(true);
             s.c.setActive(false);
             s.c.setActive(true);
         },
         "a b b2 c | a b b2 c |"},
        {"reparenting a later object under an inactive one", nothing,
         [](Scene& s) {
             Object& off = s.r.create("off");
             off.setActive(false);
             s.c.setParent(&off);
         },
         "a b b2 | a b b2 |"},
        {"a component added during the step waits for its start", nothing,
         [](Scene& s) {
             // One goes to an object still ahead of the walk and one to an object behind it. Both
             // miss this frame, then step right after their own object's older step.
             addStep(s.c, "c2");
             addStep(s.a, "a2");
         },
         "a b b2 c | a a2 b b2 c c2 |"},
        {"an object created during the step waits for its start", nothing,
         [](Scene& s) { addStep(s.r.create("d"), "d"); }, "a b b2 c | a b b2 c d |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        Scene scene = build();
        step();
        c.before(scene);
        // The captured references stay valid because both frames run within this iteration. It is
        // set after the first step(), which would otherwise use it up before the log starts.
        scene.b1.act = [&] { c.act(scene); };
        startLog();
        frame();
        frame();
        EXPECT_EQ(stepLog, c.log);
        EXPECT_EQ(rt().updatingCount(), stepsInLastFrame()) << "only what steps is on the list";
    }
}

} // namespace
