/*
 * Runs a table of driver names and requests through displayProblem, which answers with an empty
 * string when the game may start and otherwise with a message naming the driver.
 */
#include "app/DisplayCheck.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(DisplayCheckTest, ADriverThatShowsNothingStopsTheGameUnlessItWasAskedFor) {
    const struct {
        const char* driver;
        // A comma-separated list matched by whole names: "x11,dummy" lets dummy through, while
        // "offscreenx" does not let offscreen through.
        const char* requested;
        bool refused;
    } cases[] = {
        {"x11", nullptr, false},           {"wayland", "wayland", false}, {"KMSDRM", nullptr, false},
        {"offscreen", nullptr, true},      {"dummy", nullptr, true},      {"offscreen", "x11", true},
        {"offscreen", "offscreen", false}, {"dummy", "x11,dummy", false}, {"offscreen", "offscreenx", true},
    };
    for (const auto& c : cases) {
        const std::string problem = displayProblem(c.driver, c.requested);
        EXPECT_EQ(!problem.empty(), c.refused) << c.driver << " / " << (c.requested ? c.requested : "unset");
        if (c.refused) {
            EXPECT_NE(problem.find("no display"), std::string::npos) << problem;
            EXPECT_NE(problem.find(c.driver), std::string::npos) << problem;
        }
    }
}

} // namespace
} // namespace app
