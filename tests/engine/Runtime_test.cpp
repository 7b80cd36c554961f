/*
 * Drives a runtime through the fixture to check component lifetimes, destruction, copying,
 * references and scene loads. Hooks writes the calls it gets into the shared hookLog, and tests
 * compare that log with the expected order. Destruction is marked when asked for and carried out
 * at the end of a frame, so tests step before they look at the result. Where an object may be gone
 * by then, a Ref is held, since it reads absent instead of dangling. Scene tests register builders
 * by name and load them at once or at the next step.
 */
#include "engine/Camera.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Physics3D.hpp"
#include "engine/Runtime.hpp"
#include "engine/Singleton.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using testing_support::EngineFixture;

namespace {

// Shared by the tests and not tied to a runtime, so it has to be emptied before a test reads it.
std::vector<std::string> hookLog;

// Records each hook it receives, in order.
class Hooks : public Cloneable<Hooks> {
public:
    std::string label = "hooks";
    int seenInAwake = -1;
    int value = 0;

protected:
    void awake() override {
        seenInAwake = value;
        hookLog.push_back(label + ":awake");
    }
    void onEnable() override { hookLog.push_back(label + ":enable"); }
    void start() override { hookLog.push_back(label + ":start"); }
    void update() override { hookLog.push_back(label + ":update"); }
    void onDisable() override { hookLog.push_back(label + ":disable"); }
    void onDestroy() override { hookLog.push_back(label + ":destroy"); }
};

class Single : public Component {
public:
    // Static, so it outlives a scene. Once its holder is destroyed it reads absent, which lets the
    // next copy claim it.
    inline static Ref<Single> Instance;
    int counter = 0;

protected:
    void awake() override {
        // The claim fails while another live instance holds Instance. The latecomer then takes its
        // whole object down, not only itself.
        if (!claimSingleton(Instance, *this))
            runtime().destroy(object());
    }
};

// Holds a reference into its own tree, remapped when copied.
class Holder : public Cloneable<Holder> {
public:
    Ref<Object> icon;
    // Without this the copy's icon would still point at the original's child instead of the child
    // made for the copy.
    void remapRefs(const CloneMap& map) override { map.remap(icon); }
};

class RuntimeTest : public EngineFixture {
protected:
    RuntimeTest() { hookLog.clear(); }
};

TEST_F(RuntimeTest, HooksRunInOrderAcrossALifetime) {
    Object& o = rt().create("o");
    o.add<Hooks>();
    // Outside a template, add() wakes and enables the component at once, while start() waits for
    // the first frame.
    EXPECT_EQ(hookLog, (std::vector<std::string>{"hooks:awake", "hooks:enable"}));
    step(2);
    o.setActive(false);
    o.setActive(true);
    rt().destroy(o);
    EXPECT_TRUE(o.isAlive()) << "destruction waits for the end of the frame";
    step();
    // Two frames give one start and two updates. Switching off and on adds a disable and an enable
    // but no second start, and the last step sends the doomed object no update, only disable and
    // destroy.
    EXPECT_EQ(hookLog, (std::vector<std::string>{"hooks:awake", "hooks:enable", "hooks:start", "hooks:update",
                                                 "hooks:update", "hooks:disable", "hooks:enable",
                                                 "hooks:disable", "hooks:destroy"}));
}

// The hooks that open and close a component's time on the engine's lists, in the order sent.
std::vector<std::string> enableHooks() {
    // Drops awake, start and update lines, so the frames a case steps through do not show up in
    // its expected list.
    std::vector<std::string> out;
    for (const std::string& h : hookLog)
        if (h.ends_with(":enable") || h.ends_with(":disable") || h.ends_with(":destroy"))
            out.push_back(h);
    return out;
}

TEST_F(RuntimeTest, EveryEnableIsClosedByOneDisableBeforeDestructionWhateverTheOrder) {
    using Act = std::function<void(Runtime&, Object & parent, Object & child, Hooks & parentHooks)>;
    struct Case {
        const char* name;
        Act act;
        std::vector<std::string> hooks; // after the frame's end
    };
    // Deactivating walks the whole tree at once, so both disables come before the destroys.
    const std::vector<std::string> treeGoes{"p:disable", "c:disable", "p:destroy", "c:destroy"};
    // Here only the teardown reaches the child: it finishes the parent with p:destroy, then
    // disables and destroys the child.
    const std::vector<std::string> treeGoesParentOff{"p:disable", "p:destroy", "c:disable", "c:destroy"};
    const Case cases[] = {
        {"destroy, then deactivate",
         [](Runtime& r, Object& p, Object&, Hooks&) {
             r.destroy(p);
             p.setActive(false);
         },
         treeGoes},
        {"deactivate, then destroy",
         [](Runtime& r, Object& p, Object&, Hooks&) {
             p.setActive(false);
             r.destroy(p);
         },
         treeGoes},
        {"destroy, deactivate, reactivate",
         [](Runtime& r, Object& p, Object&, Hooks&) {
             r.destroy(p);
             p.setActive(false);
             // A doomed object may be switched on again, but no second enable is sent for it;
             // otherwise a further disable would have to follow.
             p.setActive(true);
         },
         treeGoes},
        {"disable a component, then destroy",
         [](Runtime& r, Object& p, Object&, Hooks& h) {
             h.setEnabled(false);
             r.destroy(p);
         },
         treeGoesParentOff},
        {"destroy, disable a component, enable it again",
         [](Runtime& r, Object& p, Object&, Hooks& h) {
             r.destroy(p);
             h.setEnabled(false);
             h.setEnabled(true);
         },
         treeGoesParentOff},
        {"destroy the parent, then deactivate the child",
         [](Runtime& r, Object& p, Object& c, Hooks&) {
             r.destroy(p);
             // The child is closed ahead of its parent, and the teardown that follows must not
             // disable it a second time.
             c.setActive(false);
         },
         {"c:disable", "p:disable", "p:destroy", "c:destroy"}},
        {"destroy a component, then deactivate its object",
         [](Runtime& r, Object& p, Object&, Hooks& h) {
             // Only the component is doomed. Its object and the child outlive the frame, so the
             // child is disabled but gets no destroy.
             r.destroy(h);
             p.setActive(false);
         },
         {"p:disable", "c:disable", "p:destroy"}},
        {"destroy a component, then disable it",
         [](Runtime& r, Object&, Object&, Hooks& h) {
             r.destroy(h);
             h.setEnabled(false);
         },
         {"p:disable", "p:destroy"}},
        {"disable a component, destroy it, enable it again",
         [](Runtime& r, Object&, Object&, Hooks& h) {
             h.setEnabled(false);
             r.destroy(h);
             h.setEnabled(true);
         },
         {"p:disable", "p:destroy"}},
        {"destroy a component, then switch its object off, on and off",
         [](Runtime& r, Object& p, Object&, Hooks& h) {
             r.destroy(h);
             p.setActive(false);
             // Only the child answers this. The doomed parent component stays off, so c:enable and
             // the next c:disable come without a p line.
             p.setActive(true);
             p.setActive(false);
         },
         {"p:disable", "c:disable", "c:enable", "c:disable", "p:destroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& parent = rt().create("parent");
        Hooks& parentHooks = parent.add<Hooks>();
        parentHooks.label = "p";
        Object& child = rt().create("child", &parent);
        child.add<Hooks>().label = "c";
        Ref<Object> survivor(parent);
        step();
        hookLog.clear();
        c.act(rt(), parent, child, parentHooks);
        step();
        EXPECT_EQ(enableHooks(), c.hooks);
        // Cases that destroy only a component leave the tree standing; it goes now so that the
        // next case starts without it.
        if (survivor)
            rt().destroy(*survivor);
        step();
    }
}

// Everything that lists itself with the engine while enabled, under one root: a camera and the
// pointer cell it sees, a static floor, and a limb held by a joint to a kinematic anchor.
Object& listedRig(Runtime& runtime) {
    // Built through a template so that layers, positions, sizes and isKinematic are set before the
    // components wake.
    return *runtime.instantiate({"rig", [](Runtime& r, Object*) -> Object& {
                                     Object& rig = r.create("rig");
                                     Object& cam = r.create("cam", &rig);
                                     cam.transform.localPosition = Vec3(0, 0, -10);
                                     auto& camera = cam.add<Camera>();
                                     camera.orthographic = true;
                                     camera.orthographicSize = 2;
                                     camera.cullingMask = 1u << 9;
                                     Object& cell = r.create("cell", &rig);
                                     cell.layer = 9;
                                     cell.add<BoxCollider2D>();
                                     Object& floor = r.create("floor", &rig);
                                     floor.transform.localPosition = Vec3(0, -0.5f, 0);
                                     floor.add<BoxCollider>().size = Vec3(20, 1, 20);
                                     Object& anchor = r.create("anchor", &rig);
                                     anchor.transform.localPosition = Vec3(5, 3, 0);
                                     anchor.add<SphereCollider>();
                                     anchor.add<Rigidbody>().isKinematic = true;
                                     Object& limb = r.create("limb", &rig);
                                     limb.transform.localPosition = Vec3(5, 2, 0);
                                     limb.add<SphereCollider>();
                                     limb.add<Rigidbody>();
                                     limb.add<Joint>().connectedBody =
                                         Ref<Rigidbody>(anchor.get<Rigidbody>());
                                     return rig;
                                 }});
}

TEST_F(RuntimeTest, WhatLeavesDoomedAndSwitchedOffIsOffEveryListBeforeItIsFreed) {
    using Act = std::function<void(Runtime&, Object & rig)>;
    struct Case {
        const char* name;
        Act act;
    };
    const Case cases[] = {
        {"destroy the rig, then deactivate it",
         [](Runtime& r, Object& rig) {
             r.destroy(rig);
             rig.setActive(false);
         }},
        {"destroy each part, then deactivate it",
         [](Runtime& r, Object& rig) {
             for (Object* part : rig.children()) {
                 // Only marked here and freed at the frame's end, so the list being walked keeps
                 // its parts.
                 r.destroy(*part);
                 part->setActive(false);
             }
         }},
        {"destroy each component, then disable it",
         [](Runtime& r, Object& rig) {
             for (Object* part : rig.children())
                 for (const auto& component : part->components()) {
                     r.destroy(*component);
                     component->setEnabled(false);
                 }
         }},
    };
    // The cell lies at the origin, straight ahead of the camera, which puts it under the middle of
    // the screen.
    const Vec2 centre = rt().input().screenSize * 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& rig = listedRig(rt());
        Ref<Object> survivor(rig);
        step(2);
        // The id is copied while the Rigidbody lives, so the physics world can still be asked
        // about it afterwards.
        const BodyId limb = rig.find("limb")->get<Rigidbody>()->body();
        // Without proof that the rig was listed, the empty lists checked later would mean nothing.
        ASSERT_EQ(rt().enabledCameras().size(), 1u);
        ASSERT_NE(rt().physics2d().overlapPoint(Vec2(0, 0), 1u << 9), nullptr);
        ASSERT_TRUE(rt().physics3d().world().hasBody(limb));

        c.act(rt(), rig);
        step();
        // The next frame delivers the pointer through the cameras and steps physics over the bodies.
        pointer(centre, true);
        step();
        pointer(centre, false);
        step();
        EXPECT_TRUE(rt().enabledCameras().empty());
        EXPECT_EQ(rt().physics2d().overlapPoint(Vec2(0, 0), 1u << 9), nullptr);
        EXPECT_FALSE(rt().physics3d().world().hasBody(limb));
        // The ball starts at y = 1, over the floor's 20-wide span at x = -5 and clear of the limb
        // at x = 5. The floor was centred at y = -0.5, so a ball below -1 a second later has met
        // nothing on the way.
        Object& ball = *rt().instantiate({"ball", [](Runtime& r, Object*) -> Object& {
                                              Object& b = r.create("ball");
                                              b.transform.localPosition = Vec3(-5, 1, 0);
                                              b.add<SphereCollider>().radius = 0.25f;
                                              b.add<Rigidbody>();
                                              return b;
                                          }});
        stepSeconds(1);
        EXPECT_LT(ball.transform.position().y, -1) << "the floor is gone";
        rt().destroy(ball);
        if (survivor)
            rt().destroy(*survivor);
        step();
    }
}

TEST_F(RuntimeTest, TemplateWakesAfterItsFieldsAreSetAndObjectsCreatedMidFrameUpdateNextFrame) {
    Template tpl{"thing", [](Runtime& r, Object* parent) -> Object& {
                     Object& root = r.create("thing", parent);
                     auto& h = root.add<Hooks>();
                     // Set after add(). A component woken inside add() would have seen 0, not 7.
                     h.value = 7;
                     return root;
                 }};
    Object* made = rt().instantiate(tpl);
    EXPECT_EQ(made->get<Hooks>()->seenInAwake, 7);
    step();
    EXPECT_EQ(hookLog.back(), "hooks:update");
}

TEST_F(RuntimeTest, InactiveObjectWakesOnFirstActivation) {
    Template tpl{"hidden", [](Runtime& r, Object* parent) -> Object& {
                     Object& root = r.create("hidden", parent);
                     // Switched off before the component is added, so neither awake nor enable may
                     // run until setActive(true).
                     root.setActive(false);
                     root.add<Hooks>();
                     return root;
                 }};
    Object* made = rt().instantiate(tpl);
    EXPECT_TRUE(hookLog.empty());
    made->setActive(true);
    EXPECT_EQ(hookLog, (std::vector<std::string>{"hooks:awake", "hooks:enable"}));
}

TEST_F(RuntimeTest, ReferenceToADestroyedObjectReadsAbsentForever) {
    Object& o = rt().create("o");
    Ref<Object> ref(o);
    Ref<Hooks> comp(o.add<Hooks>());
    rt().destroy(o);
    step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    // Using an absent reference throws instead of reading freed memory.
    EXPECT_THROW((void)comp->label, MissingReference);
    rt().create("other"); // reuse of memory must not revive the reference
    EXPECT_FALSE(ref);
}

TEST_F(RuntimeTest, DelayedDestroyWaitsGameTime) {
    Object& o = rt().create("o");
    Ref<Object> ref(o);
    rt().destroy(o, 0.5f);
    // 0.4 s is short of the 0.5 s delay, and 0.4 + 0.2 = 0.6 s is past it.
    stepSeconds(0.4f);
    EXPECT_TRUE(ref);
    stepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(RuntimeTest, DestroyingAComponentKeepsItsObject) {
    Object& o = rt().create("o");
    Ref<Hooks> comp(o.add<Hooks>());
    rt().destroy(*comp);
    EXPECT_EQ(o.get<Hooks>(), nullptr) << "a component on its way out is not found";
    step();
    EXPECT_FALSE(comp);
    EXPECT_TRUE(o.isAlive());
}

TEST_F(RuntimeTest, CopyKeepsFieldValuesAndPointsReferencesIntoTheCopy) {
    Object& original = rt().create("block");
    Object& icon = rt().create("Icon", &original);
    auto& holder = original.add<Holder>();
    holder.icon = Ref<Object>(icon);
    original.add<Hooks>().value = 42;

    Object& copy = rt().copy(original, nullptr, Vec3(3, 4, 0), Quat(1, 0, 0, 0));
    ASSERT_NE(copy.find("Icon"), nullptr);
    EXPECT_EQ(copy.get<Holder>()->icon.get(), copy.find("Icon"));
    EXPECT_EQ(copy.get<Hooks>()->value, 42);
    EXPECT_EQ(copy.transform.position(), Vec3(3, 4, 0));
    EXPECT_EQ(holder.icon.get(), &icon) << "the original is untouched";
}

TEST_F(RuntimeTest, CopyOfAnUncopyableComponentIsASetupError) {
    Object& original = rt().create("o");
    // Single derives straight from Component and not from Cloneable, so copy() cannot duplicate it
    // and throws.
    original.add<Single>();
    EXPECT_THROW(rt().copy(original, nullptr, Vec3(0), Quat(1, 0, 0, 0)), SetupError);
}

class SceneTest : public EngineFixture {
protected:
    SceneTest() {
        // The same builder runs on each load, so a reload makes a second Single while the first is
        // still kept.
        rt().registerScene("Runner", [](Runtime& r) {
            Object& kept = r.create("single");
            kept.add<Single>();
            r.keepAcrossLoads(kept);
            r.create("plain").add<Hooks>().label = "plain";
        });
    }
};

TEST_F(SceneTest, AfterAReloadTheKeptSingletonKeepsItsStateAndTheNewCopyRemovesItself) {
    rt().loadSceneNow("Runner");
    Single* first = Single::Instance.get();
    ASSERT_NE(first, nullptr);
    first->counter = 5;
    Ref<Object> plain(rt().find("plain"));
    step();
    rt().loadScene("Runner");
    step();
    EXPECT_FALSE(plain) << "objects not kept are discarded";
    EXPECT_EQ(Single::Instance.get(), first);
    EXPECT_EQ(first->counter, 5);
    std::vector<Single*> all;
    rt().findAll(all);
    // The second copy lost the claim and destroyed its object, so only the kept one is left. The
    // two loads counted next are one immediate and one deferred.
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(rt().sceneLoads(), 2);
}

TEST_F(SceneTest, ASingletonStoredInThePreviousSceneReadsAbsent) {
    // No keepAcrossLoads here, so the old object must already read absent when the new one wakes.
    // If it did not, the new copy would lose the claim and destroy itself.
    rt().registerScene("Plain", [](Runtime& r) { r.create("single").add<Single>(); });
    rt().loadSceneNow("Plain");
    // A copy of the reference, because Instance itself is about to name the new scene's object.
    Ref<Single> first = Single::Instance;
    rt().loadScene("Plain");
    step();
    EXPECT_FALSE(first) << "the previous scene's copy counts as absent";
    ASSERT_TRUE(Single::Instance) << "so the new copy took over";
}

TEST_F(SceneTest, UnknownSceneIsReportedAndIgnored) {
    rt().loadSceneNow("Runner");
    // An unregistered name must leave the current scene standing, with nothing thrown.
    rt().loadScene("Nowhere");
    step();
    EXPECT_EQ(rt().sceneName(), "Runner");
}

} // namespace
