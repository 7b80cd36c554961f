#include "content/Scenes.hpp"
#include "engine/Runtime.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Hash of everything a player could see: which objects exist, where, and whether they show.
std::uint64_t sceneHash(const engine::Runtime& rt) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t n) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
    };
    for (const auto& o : rt.objects()) {
        mix(o->name.data(), o->name.size());
        engine::Vec3 p = o->transform.position();
        mix(&p, sizeof p);
        bool active = o->activeInHierarchy();
        mix(&active, sizeof active);
    }
    return h;
}

std::uint64_t playScripted(std::uint64_t seed) {
    testing_support::TempDir dir;
    engine::Runtime rt({VREL_TEST_CONTENT_DIR, dir.path() / "prefs.json", seed});
    rt.prefs().setInt("FinishedOnboarding", 1);
    content::installGame(rt);
    rt.loadSceneNow(content::runnerScene);
    // A few drags across the board half of the screen, the same every run.
    for (int frame = 0; frame < 900; ++frame) {
        if (frame % 120 == 60)
            rt.input().queuePointer({100.0f + frame % 7 * 40, 300}, true);
        if (frame % 120 == 70)
            rt.input().movePointer({180.0f + frame % 5 * 40, 300});
        if (frame % 120 == 80)
            rt.input().queuePointer({260, 200}, false);
        rt.frame(1.0f / 60.0f);
    }
    return sceneHash(rt);
}

TEST(Determinism, SameSeedAndSameInputGiveTheSameScene) {
    EXPECT_EQ(playScripted(7), playScripted(7));
}

} // namespace
