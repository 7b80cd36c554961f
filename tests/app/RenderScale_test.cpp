#include "app/RenderScale.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace app {
namespace {

constexpr double ms = 1e-3;
constexpr double budget = RenderScaleController::defaultBudgetSeconds;

// A frame's cost at a scale: a part that does not care for pixels and one that grows with them.
struct Load {
    double fixed;
    double pixels; // at the full scale
    double at(float scale) const { return fixed + pixels * scale * scale; }
};

// The scale after each frame, with the controller fed the cost of the scale it chose.
std::vector<float> drive(RenderScaleController& controller, const std::function<Load(int)>& loadAt,
                         int frames) {
    std::vector<float> scales;
    float scale = controller.scale();
    for (int frame = 0; frame < frames; ++frame) {
        scale = controller.afterFrame(loadAt(frame).at(scale));
        scales.push_back(scale);
    }
    return scales;
}

int changes(const std::vector<float>& scales, std::size_t from = 0) {
    int n = 0;
    for (std::size_t i = from + 1; i < scales.size(); ++i)
        n += scales[i] != scales[i - 1] ? 1 : 0;
    return n;
}

TEST(RenderScaleTest, SettlesOnTheLargestScaleTheFrameAffords) {
    struct Case {
        const char* name;
        Load load;
        float settled;
    } cases[] = {
        {"cheap frames keep the full scale", {2 * ms, 3 * ms}, 1.0f},
        {"just under the budget keeps it", {3 * ms, 5 * ms}, 1.0f},
        {"a pixel-heavy frame steps down", {2 * ms, 10 * ms}, 0.7f},
        {"mostly fixed cost steps down a little", {6 * ms, 3 * ms}, 0.8f},
        {"far over the budget stops at the smallest", {12 * ms, 20 * ms}, 0.6f},
    };
    for (const Case& c : cases) {
        RenderScaleController controller;
        const std::vector<float> scales = drive(
            controller, [&](int) { return c.load; }, 3000);
        EXPECT_FLOAT_EQ(scales.back(), c.settled) << c.name;
        // Settled within the first few windows, and still after that.
        EXPECT_EQ(changes(scales, 10 * RenderScaleController::windowFrames), 0) << c.name;
        for (float s : scales)
            EXPECT_TRUE(s >= renderScales.front() && s <= renderScales.back()) << c.name;
    }
}

// Under any steady load the scale moves one way only, and then stays: no step up is ever
// followed by a step down, which is what a player would see as the picture pumping.
TEST(RenderScaleTest, NeverSwingsUnderASteadyLoad) {
    for (double fixed = 0; fixed <= 12 * ms; fixed += 0.25 * ms)
        for (double pixels = 0; pixels <= 20 * ms; pixels += 0.25 * ms) {
            RenderScaleController controller;
            const std::vector<float> scales = drive(
                controller,
                [&](int) {
                    return Load{fixed, pixels};
                },
                1200);
            bool wentDown = false, wentUp = false;
            for (std::size_t i = 1; i < scales.size(); ++i) {
                wentDown = wentDown || scales[i] < scales[i - 1];
                wentUp = wentUp || scales[i] > scales[i - 1];
            }
            EXPECT_FALSE(wentDown && wentUp)
                << "fixed " << fixed / ms << " ms, pixels " << pixels / ms << " ms";
        }
}

TEST(RenderScaleTest, FollowsALoadThatComesAndGoes) {
    struct Case {
        const char* name;
        std::vector<Load> phases; // 600 frames each
        std::vector<float> endOfPhase;
    } cases[] = {
        {"a heavy stretch, then cheap again",
         {{2 * ms, 3 * ms}, {6 * ms, 12 * ms}, {2 * ms, 3 * ms}},
         {1.0f, 0.6f, 1.0f}},
        {"cheap, then heavier and heavier",
         {{2 * ms, 3 * ms}, {3 * ms, 7 * ms}, {5 * ms, 12 * ms}},
         {1.0f, 0.8f, 0.6f}},
    };
    for (const Case& c : cases) {
        RenderScaleController controller;
        const int phaseFrames = 600;
        const std::vector<float> scales = drive(
            controller, [&](int frame) { return c.phases[static_cast<std::size_t>(frame / phaseFrames)]; },
            phaseFrames * static_cast<int>(c.phases.size()));
        for (std::size_t p = 0; p < c.phases.size(); ++p)
            EXPECT_FLOAT_EQ(scales[(p + 1) * phaseFrames - 1], c.endOfPhase[p]) << c.name << ", phase " << p;
    }
}

TEST(RenderScaleTest, OneOddFrameDoesNotMoveTheScale) {
    RenderScaleController controller;
    // One long hitch inside an otherwise cheap window: the mean stays under the budget.
    const std::vector<float> scales = drive(
        controller,
        [](int frame) {
            return frame == 45 ? Load{40 * ms, 0} : Load{2 * ms, 3 * ms};
        },
        300);
    EXPECT_EQ(changes(scales), 0);
}

TEST(RenderScaleTest, AQualityChoiceFixesTheScale) {
    struct Case {
        int quality;
        std::optional<float> scale;
    } cases[] = {{0, std::nullopt}, {1, 0.6f}, {2, 0.8f}, {3, 1.0f}, {4, std::nullopt}, {-1, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(fixedScaleOf(c.quality), c.scale) << c.quality;
}

} // namespace
} // namespace app
