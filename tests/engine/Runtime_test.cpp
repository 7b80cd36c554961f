#include "engine/Runtime.hpp"
#include "engine/Singleton.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::EngineFixture;

namespace {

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
    inline static Ref<Single> Instance;
    int counter = 0;

protected:
    void awake() override {
        if (!claimSingleton(Instance, *this))
            runtime().destroy(object());
    }
};

// Holds a reference into its own tree, remapped when copied.
class Holder : public Cloneable<Holder> {
public:
    Ref<Object> icon;
    void remapRefs(const CloneMap& map) override { map.remap(icon); }
};

class RuntimeTest : public EngineFixture {
protected:
    RuntimeTest() { hookLog.clear(); }
};

TEST_F(RuntimeTest, HooksRunInOrderAcrossALifetime) {
    Object& o = rt().create("o");
    o.add<Hooks>();
    EXPECT_EQ(hookLog, (std::vector<std::string>{"hooks:awake", "hooks:enable"}));
    step(2);
    o.setActive(false);
    o.setActive(true);
    rt().destroy(o);
    EXPECT_TRUE(o.isAlive()) << "destruction waits for the end of the frame";
    step();
    EXPECT_EQ(hookLog, (std::vector<std::string>{"hooks:awake", "hooks:enable", "hooks:start", "hooks:update",
                                                 "hooks:update", "hooks:disable", "hooks:enable",
                                                 "hooks:disable", "hooks:destroy"}));
}

TEST_F(RuntimeTest, TemplateWakesAfterItsFieldsAreSetAndObjectsCreatedMidFrameUpdateNextFrame) {
    Template tpl{"thing", [](Runtime& r, Object* parent) -> Object& {
                     Object& root = r.create("thing", parent);
                     auto& h = root.add<Hooks>();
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
    EXPECT_THROW((void)comp->label, MissingReference);
    rt().create("other"); // reuse of memory must not revive the reference
    EXPECT_FALSE(ref);
}

TEST_F(RuntimeTest, DelayedDestroyWaitsGameTime) {
    Object& o = rt().create("o");
    Ref<Object> ref(o);
    rt().destroy(o, 0.5f);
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
    original.add<Single>();
    EXPECT_THROW(rt().copy(original, nullptr, Vec3(0), Quat(1, 0, 0, 0)), SetupError);
}

class SceneTest : public EngineFixture {
protected:
    SceneTest() {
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
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(rt().sceneLoads(), 2);
}

TEST_F(SceneTest, ASingletonStoredInThePreviousSceneReadsAbsent) {
    rt().registerScene("Plain", [](Runtime& r) { r.create("single").add<Single>(); });
    rt().loadSceneNow("Plain");
    Ref<Single> first = Single::Instance;
    rt().loadScene("Plain");
    step();
    EXPECT_FALSE(first) << "the previous scene's copy counts as absent";
    ASSERT_TRUE(Single::Instance) << "so the new copy took over";
}

TEST_F(SceneTest, UnknownSceneIsReportedAndIgnored) {
    rt().loadSceneNow("Runner");
    rt().loadScene("Nowhere");
    step();
    EXPECT_EQ(rt().sceneName(), "Runner");
}

} // namespace
