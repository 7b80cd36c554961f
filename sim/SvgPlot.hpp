#pragma once

#include "sim/BalanceReport.hpp"

#include <string>
#include <vector>

namespace sim {

// The difficulty curve as a picture: two charts over the levels, the win rate (won attempts per
// attempt, in per cent) above and the game seconds per win below, one line per strategy in each
// (a polyline with id "winrate-NAME" and one with id "time-NAME"), with axes, labels and a legend.
// A level a strategy never won has no time, and its time line skips it.
std::string balanceSvg(const std::vector<LevelSummary>& summaries);

} // namespace sim
