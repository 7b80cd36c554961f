/*
 * Checks the SVG text that sim::balanceSvg makes from small hand-made level summaries. The tests
 * look for pieces of markup as plain substrings, so they depend on the exact spelling, quoting and
 * spacing of the tags.
 */
#include "sim/SvgPlot.hpp"

#include <gtest/gtest.h>

namespace {

using sim::Strategy;

sim::LevelSummary summary(int level, Strategy strategy, double winRate, std::optional<double> seconds) {
    sim::LevelSummary s;
    s.level = level;
    s.strategy = strategy;
    s.runs = 4;
    s.winRate = winRate;
    s.secondsPerWin = seconds;
    return s;
}

// The search resumes one character after a hit, so overlapping hits count too: "aa" is found twice
// in "aaa".
std::size_t count(const std::string& text, const std::string& piece) {
    std::size_t found = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++found;
    return found;
}

TEST(SvgPlot, DrawsOneLineAStrategyInEachChartWithAxesAndALegend) {
    const std::string svg =
        sim::balanceSvg({summary(1, Strategy::Greedy, 1.0, 10), summary(1, Strategy::Casual, 1.0, 20),
                         summary(2, Strategy::Greedy, 0.9, 30), summary(2, Strategy::Casual, 0.5, {})});

    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    // Two strategies in two charts give 2 x 2 = 4 lines, told apart by the ids below.
    EXPECT_EQ(count(svg, "<polyline "), 4u);
    for (const char* id : {"winrate-greedy", "winrate-casual", "time-greedy", "time-casual"})
        EXPECT_EQ(count(svg, std::string("id=\"") + id + "\""), 1u) << id;
    EXPECT_EQ(count(svg, "random"), 0u) << "only the strategies that played";
    EXPECT_NE(svg.find(">greedy</text>"), std::string::npos) << "in the legend";
    EXPECT_NE(svg.find(">level</text>"), std::string::npos);
    EXPECT_NE(svg.find(">per cent</text>"), std::string::npos);
    EXPECT_NE(svg.find(">seconds</text>"), std::string::npos);
    EXPECT_EQ(count(svg, "<svg "), 1u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(SvgPlot, ALevelWithoutAWinHasNoPointOnTheTimeLine) {
    const std::string svg =
        sim::balanceSvg({summary(1, Strategy::Casual, 1.0, 20), summary(2, Strategy::Casual, 0.0, {})});
    const auto line = svg.find("id=\"time-casual\"");
    ASSERT_NE(line, std::string::npos);
    // Cuts out the points of this one line, up to the end of its tag. A point is expected as one
    // x,y pair, so level 1 gives the single comma and level 2, without seconds, adds none.
    const std::string points =
        svg.substr(svg.find("points=\"", line), svg.find("/>", line) - svg.find("points=\"", line));
    EXPECT_EQ(count(points, ","), 1u) << points;
}

} // namespace
