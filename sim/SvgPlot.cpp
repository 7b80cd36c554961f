/*
 * Turns balance summaries into the text of an SVG picture with two charts stacked over a shared
 * row of levels. balanceSvg gathers the levels, the strategies and the largest time, describes
 * each chart as a Chart, and lets one Drawing place the parts. Everything goes into the Drawing's
 * single stream, so the order of the calls is both the order of the document and the order of
 * painting: header, then for each chart its axes and its lines, then the legend and the closing
 * tag.
 */
#include "sim/SvgPlot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>

namespace sim {

namespace {

// The plot runs from x = 80 to 860 - 150 = 710, so it is 630 wide. With these values the second
// chart's top lies at 70 + 250 + 90 = 410 and the picture is 720 high.
constexpr double width = 860;
constexpr double left = 80;
constexpr double right = 150; // room for the legend
constexpr double chartHeight = 250;
constexpr double firstTop = 70;
constexpr double gap = 90;

const char* colourOf(Strategy strategy) {
    switch (strategy) {
    case Strategy::Greedy:
        return "#d1495b";
    case Strategy::Casual:
        return "#2e86ab";
    case Strategy::Random:
        return "#6a994e";
    }
    return "#000000";
}

// Dashed apart, so that lines lying on one another still show each.
const char* dashesOf(Strategy strategy) {
    switch (strategy) {
    case Strategy::Greedy:
        return "none";
    case Strategy::Casual:
        return "7 4";
    case Strategy::Random:
        return "2 3";
    }
    return "none";
}

// One decimal keeps coordinates and small tick labels short; snprintf cuts off text that would
// overrun the buffer.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The top of an axis from 0: a round number at or above `value` that splits into five ticks.
double niceTop(double value) {
    // The logarithm below needs a value above 0, and y() divides by the result, so an empty axis
    // still gets a top of 1.
    if (value <= 0)
        return 1;
    // The power is the largest power of ten not above the value. For 37 it is 10 and the first
    // step that reaches is 4, giving 40; for 120 it is 100 and the step is 1.5, giving 150 with
    // ticks 30 apart.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (step * power >= value)
            return step * power;
    // The step of 10 already reaches the next power of ten, so this is left for a value the loop
    // could not place.
    return 10 * power;
}

// All that differs between the two charts, so that axes() and line() serve both. The id is the
// first part of the ids of its polylines.
struct Chart {
    std::string id;
    std::string title;
    std::string unit;
    double top;  // y of the chart's upper edge
    double yMax; // value at the upper edge
    // Empty means that the level has no point in this chart, which is different from a value of 0.
    std::function<std::optional<double>(const LevelSummary&)> value;
};

// Holds the levels as columns and the document as written so far. The levels must be sorted and
// without repeats, as balanceSvg's set delivers them, for the lines to run from left to right.
class Drawing {
public:
    explicit Drawing(std::vector<int> levels) : levels_(std::move(levels)) {}

    // Columns are spaced by index, not by level number: levels 1, 2 and 16 stand at 80, 395 and
    // 710. A single level goes to the middle, since the division would otherwise be by 0.
    double x(std::size_t index) const {
        const double span = width - left - right;
        return levels_.size() < 2 ? left + span / 2 : left + span * index / (levels_.size() - 1);
    }
    // SVG counts y downwards, hence the 1 minus. In the upper chart 50 of 100 lands at 70 + 250 *
    // 0.5 = 195; values outside the axis are held at its edge.
    static double y(const Chart& chart, double value) {
        return chart.top + chartHeight * (1 - std::clamp(value / chart.yMax, 0.0, 1.0));
    }

    void axes(const Chart& chart) {
        const double bottom = chart.top + chartHeight;
        out_ << "<g class=\"axes\">\n";
        out_ << "<text x=\"" << left << "\" y=\"" << chart.top - 14 << "\" class=\"title\">" << chart.title
             << "</text>\n";
        for (int tick = 0; tick <= 5; ++tick) {
            const double value = chart.yMax * tick / 5;
            const double at = y(chart, value);
            out_ << "<line x1=\"" << left << "\" y1=\"" << at << "\" x2=\"" << width - right << "\" y2=\""
                 << at << "\" class=\"grid\"/>\n";
            // A top of 10 or more splits into whole ticks, so rounding loses nothing; a top of 1.5
            // needs the decimal for 0.3, 0.6 and so on.
            out_ << "<text x=\"" << left - 8 << "\" y=\"" << at + 4 << "\" text-anchor=\"end\">"
                 << (chart.yMax >= 10 ? std::to_string(static_cast<long>(std::lround(value))) : number(value))
                 << "</text>\n";
        }
        out_ << "<line x1=\"" << left << "\" y1=\"" << chart.top << "\" x2=\"" << left << "\" y2=\"" << bottom
             << "\" class=\"axis\"/>\n";
        out_ << "<line x1=\"" << left << "\" y1=\"" << bottom << "\" x2=\"" << width - right << "\" y2=\""
             << bottom << "\" class=\"axis\"/>\n";
        for (std::size_t i = 0; i < levels_.size(); ++i)
            out_ << "<text x=\"" << x(i) << "\" y=\"" << bottom + 18 << "\" text-anchor=\"middle\">"
                 << levels_[i] << "</text>\n";
        out_ << "<text x=\"" << (left + width - right) / 2 << "\" y=\"" << bottom + 40
             << "\" text-anchor=\"middle\">level</text>\n";
        // The shift stands before the turn, so the text rotates about its own middle beside the
        // axis and reads upwards.
        out_ << "<text transform=\"translate(" << left - 52 << ' ' << chart.top + chartHeight / 2
             << ") rotate(-90)\" text-anchor=\"middle\">" << chart.unit << "</text>\n";
        out_ << "</g>\n";
    }

    // Walks the levels rather than the summaries, so the points come in column order however the
    // summaries are sorted. If a level and strategy occur twice, the first summary counts.
    void line(const Chart& chart, Strategy strategy, const std::vector<LevelSummary>& summaries) {
        std::ostringstream points, dots;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const auto at = std::find_if(summaries.begin(), summaries.end(), [&](const LevelSummary& s) {
                return s.level == levels_[i] && s.strategy == strategy;
            });
            // A level without a summary or a value adds no point, and the polyline runs straight
            // from its neighbour on one side to the one on the other.
            const std::optional<double> value = at == summaries.end() ? std::nullopt : chart.value(*at);
            if (!value)
                continue;
            // The dots wait in a stream of their own because the points all belong inside one
            // attribute of the polyline. They follow it, so they are painted on top, and a
            // strategy with a single point still shows as a dot.
            points << (points.tellp() > 0 ? " " : "") << number(x(i)) << ',' << number(y(chart, *value));
            dots << "<circle cx=\"" << number(x(i)) << "\" cy=\"" << number(y(chart, *value))
                 << "\" r=\"3\" fill=\"" << colourOf(strategy) << "\"/>\n";
        }
        const std::string name(strategyName(strategy));
        out_ << "<polyline id=\"" << chart.id << '-' << name
             << "\" class=\"strategy\" fill=\"none\" stroke=\"" << colourOf(strategy)
             << "\" stroke-width=\"2.5\" stroke-dasharray=\"" << dashesOf(strategy) << "\" points=\""
             << points.str() << "\"/>\n"
             << dots.str();
    }

    // Rows are 24 apart, starting at y = 80 in the right margin, with the colour and dashes that
    // line() uses.
    void legend(const std::vector<Strategy>& strategies) {
        const double at = width - right + 24;
        out_ << "<g class=\"legend\">\n";
        for (std::size_t i = 0; i < strategies.size(); ++i) {
            const double y = firstTop + 10 + 24.0 * i;
            out_ << "<line x1=\"" << at << "\" y1=\"" << y << "\" x2=\"" << at + 26 << "\" y2=\"" << y
                 << "\" stroke=\"" << colourOf(strategies[i]) << "\" stroke-width=\"2.5\" stroke-dasharray=\""
                 << dashesOf(strategies[i]) << "\"/>\n";
            out_ << "<text x=\"" << at + 34 << "\" y=\"" << y + 4 << "\">" << strategyName(strategies[i])
                 << "</text>\n";
        }
        out_ << "</g>\n";
    }

    // Lets balanceSvg write the header and the closing tag around what the methods add; the
    // reference is good as long as the Drawing lives.
    std::ostringstream& out() { return out_; }

private:
    std::vector<int> levels_;
    std::ostringstream out_;
};

} // namespace

std::string balanceSvg(const std::vector<LevelSummary>& summaries) {
    std::set<int> levelSet;
    std::set<Strategy> strategySet;
    double mostSeconds = 0;
    int runs = 0;
    for (const LevelSummary& s : summaries) {
        levelSet.insert(s.level);
        strategySet.insert(s.strategy);
        // A strategy without a win counts as 0 here; if nobody won, niceTop turns the 0 into an
        // axis up to 1.
        mostSeconds = std::max(mostSeconds, s.secondsPerWin.value_or(0));
        // The heading names one number, the largest, even where summaries differ in their runs.
        runs = std::max(runs, s.runs);
    }
    // Taking the order from allStrategies fixes the order of lines and legend, whatever order the
    // summaries came in.
    std::vector<Strategy> strategies;
    for (Strategy strategy : allStrategies)
        if (strategySet.count(strategy))
            strategies.push_back(strategy);

    const Chart winRate{
        "winrate",  "Win rate: won attempts per attempt",
        "per cent", firstTop,
        100,        [](const LevelSummary& s) { return std::optional<double>(100 * s.winRate); }};
    const Chart time{"time",
                     "Time per win: game seconds of all the runs per win",
                     "seconds",
                     firstTop + chartHeight + gap,
                     niceTop(mostSeconds),
                     [](const LevelSummary& s) { return s.secondsPerWin; }};
    // The 60 below the lower chart hold its level numbers, 18 down, and the axis label, 40 down.
    const double height = time.top + chartHeight + 60;

    Drawing drawing(std::vector<int>(levelSet.begin(), levelSet.end()));
    std::ostringstream& out = drawing.out();
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height
        << "\" font-family=\"sans-serif\" font-size=\"13\">\n"
        << "<style>.grid{stroke:#e3e3e3;stroke-width:1}.axis{stroke:#444;stroke-width:1.2}"
           ".title{font-size:15px;font-weight:bold}</style>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << left << "\" y=\"28\" font-size=\"18\" font-weight=\"bold\">Balance by level, "
        << runs << (runs == 1 ? " run" : " runs") << " a level and strategy</text>\n";
    for (const Chart* chart : {&winRate, &time}) {
        drawing.axes(*chart);
        for (Strategy strategy : strategies)
            drawing.line(*chart, strategy, summaries);
    }
    drawing.legend(strategies);
    out << "</svg>\n";
    return out.str();
}

} // namespace sim
