#include "engine/Animation.hpp"
#include "engine/Physics3D.hpp"
#include "engine/PoolMemory.hpp"
#include "engine/Services.hpp"
#include "game/SavedKeys.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelFlyOff.hpp"
#include "sim/BoardView.hpp"
#include "sim/ChainFinder.hpp"
#include "sim/Game.hpp"
#include "sim/Probes.hpp"
#include "sim/StateJson.hpp"
#include "tests/heap/CountingAllocator.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A fight-heavy level played chain after chain, the way a player links them: each cell entered in
// its own frame, released, then the board left to settle while the fighter fights. Only the game's
// frames are counted; looking at the board and choosing a chain is the test's own business and
// happens between them. Frames that load a level are left out, as level loads may build. The
// game's reports go to the backend under test: none, or the files the desktop game writes.
enum class Reports { Dropped, WrittenToFiles };

class SteadyPlay : public testing::TestWithParam<Reports> {
protected:
    testing_support::TempDir dir;
    std::ostringstream err;
    sim::Game game{{.contentRoot = VREL_TEST_CONTENT_DIR,
                    .prefsFile = dir.path() / "prefs.json",
                    .seed = 7,
                    .prefs = {{std::string(savedkeys::finishedOnboarding.name), 1},
                              {std::string(savedkeys::level.name), 16},
                              {std::string(savedkeys::levelID.name), 16}}},
                   err};

    bool counting = false;
    long steadyCalls = 0;
    long releaseCalls = 0; // in the frames that take a chain's release
    long worstFrame = 0;
    long steadyFrames = 0;
    int mostPairs = 0;
    int releases = 0;

    void SetUp() override {
        if (!engine::pool::pooling())
            GTEST_SKIP() << "the pool hands every block to the heap under the address sanitizer";
        // The game still builds every report it sends; only the simulator's recording of them, and of
        // the animation states played, is left out.
        if (GetParam() == Reports::WrittenToFiles)
            game.runtime().setTelemetry(std::make_shared<engine::JsonLinesTelemetry>(dir.path()));
        else
            game.runtime().setTelemetry(std::make_shared<engine::NullTelemetry>());
        game.runtime().animations().setRecording(false);
    }

    long frame() {
        if (!counting) {
            game.frame();
            return 0;
        }
        const long loads = game.runtime().sceneLoads();
        long calls = 0;
        {
            const testing_support::HeapCount count;
            game.frame();
            calls = count.calls();
        }
        mostPairs = std::max(mostPairs, game.runtime().physics3d().world().overlappingPairs());
        if (game.runtime().sceneLoads() == loads) {
            ++steadyFrames;
            steadyCalls += calls;
            worstFrame = std::max(worstFrame, calls);
        }
        return calls;
    }

    // Links the longest chain the board offers, once it awaits one; false while it does not.
    bool linkAChain() {
        const sim::BoardView board = sim::BoardView::fromState(sim::stateJson(game));
        if (!board.awaitsChain)
            return false;
        const sim::Chain chain = sim::ChainFinder(board).longest(sim::KindFilter::any());
        if (chain.empty())
            return false;
        std::vector<engine::Vec2> path;
        for (const int cell : chain) {
            const sim::CellOnScreen target = sim::cellOnScreen(
                game.runtime(), {cell % sim::BoardView::columns, cell / sim::BoardView::columns});
            if (!target.position)
                return false;
            path.push_back(*target.position);
        }
        for (const engine::Vec2& at : path) {
            game.runtime().input().queuePointer(at, true);
            frame();
        }
        game.runtime().input().queuePointer(path.back(), false);
        const long calls = frame();
        if (counting) {
            releaseCalls += calls;
            ++releases;
        }
        return true;
    }

    int coins() const {
        return Vrelmont::VrelCharacter::Instance ? Vrelmont::VrelCharacter::Instance->coins : 0;
    }

    // Every number thrown stays in the scene to its end.
    long damageNumbers() {
        const auto& objects = game.runtime().objects();
        return std::count_if(objects.begin(), objects.end(), [](const auto& o) {
            return o->isAlive() && o->template get<Vrelmont::VrelFlyOff>();
        });
    }

    void play(int chains) {
        for (int linked = 0; linked < chains;) {
            if (linkAChain())
                ++linked;
            else
                frame();
        }
        for (int i = 0; i < 60; ++i)
            frame();
    }

    // Lines written so far to the analytics file; 0 without one.
    long reportLines() const {
        std::ifstream in(dir.path() / "analytics.jsonl");
        return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    }
};

TEST_P(SteadyPlay, ChainReleasesCoinsAndDamageNumbersMakeNoHeapCall) {
    play(6);
    const long linesBefore = reportLines();
    const int coinsBefore = coins();
    const long numbersBefore = damageNumbers();
    counting = true;
    play(12);
    counting = false;
    EXPECT_EQ(releases, 12);
    EXPECT_GT(coins(), coinsBefore) << "the stretch drops coins";
    EXPECT_GT(damageNumbers(), numbersBefore) << "the stretch shows damage numbers";
    EXPECT_EQ(game.runtime().sceneLoads(), 1) << err.str();
    EXPECT_EQ(steadyCalls, 0) << "over " << steadyFrames << " frames; " << releaseCalls << " in the "
                              << releases << " release frames, " << worstFrame << " in the worst frame";
    // Bullet takes a pair past its pools from the heap with its own allocator, which the count
    // above does not see.
    EXPECT_GT(mostPairs, 0);
    EXPECT_LE(mostPairs, engine::PhysicsWorld3D::kPooledPairs);
    if (GetParam() == Reports::WrittenToFiles) {
        EXPECT_GT(reportLines(), linesBefore) << "the stretch writes reports";
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, SteadyPlay, testing::Values(Reports::Dropped, Reports::WrittenToFiles),
                         [](const testing::TestParamInfo<Reports>& info) {
                             return info.param == Reports::Dropped ? "Dropped" : "WrittenToFiles";
                         });

} // namespace
