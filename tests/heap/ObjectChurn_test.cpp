#include "engine/Runtime.hpp"
#include "tests/heap/CountingAllocator.hpp"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Lives a few frames in a routine, then takes its object with it: what a flying piece or a coin
// does, without the game around it.
class ShortLived : public Cloneable<ShortLived> {
public:
    Ref<Object> partner;
    void remapRefs(const CloneMap& map) override { map.remap(partner); }

protected:
    void start() override { startRoutine(LiveThenGo()); }

private:
    Routine LiveThenGo() {
        co_await WaitNextFrame{};
        co_await WaitSeconds{0.05f};
        runtime().destroy(object());
    }
};

// Every frame a new piece built and a copy of a parked one, as the board builds blocks and copies
// them into flying pieces.
class Spawner : public Component {
public:
    Ref<Object> model;

protected:
    void update() override {
        Object& built = runtime().create("piece");
        Object& face = runtime().create("face", &built);
        built.add<ShortLived>().partner = &face;
        runtime().destroy(face, 0.02f);
        Object& copied = runtime().copy(*model, nullptr, Vec3(1, 2, 0), Quat(1, 0, 0, 0));
        copied.setActive(true);
        ASSERT_NE(copied.get<ShortLived>()->partner.get(), model->child(0)) << "the copy points into itself";
    }
};

TEST(ObjectChurn, ObjectsComponentsAndRoutinesMadeAndDroppedEveryFrameCostNoHeapCallOnceWarm) {
    if (!pool::pooling())
        GTEST_SKIP() << "the pool hands every block to the heap under the address sanitizer";
    Runtime rt{{}};
    Object& model = rt.create("model");
    model.add<ShortLived>().partner = &rt.create("face", &model);
    model.setActive(false);
    rt.create("spawner").add<Spawner>().model = &model;
    const auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            rt.frame(1.0f / 60.0f);
    };
    play(120);
    const std::size_t objects = rt.objects().size();
    long calls = 0;
    {
        const testing_support::HeapCount count;
        play(600);
        calls = count.calls();
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(rt.objects().size(), objects) << "the pieces go as fast as they come";
}

} // namespace
