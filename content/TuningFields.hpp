#pragma once

#include "engine/Math.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// The values a number of the data may take, from `min` to `max`.
struct Range {
    double min;
    double max;
    bool minExcluded = false; // sizes must be above 0, not 0

    bool contains(double value) const;
    // "0 to 1000", "above 0 and at most 1000000".
    std::string describe() const;
};

// The ranges of the data's numbers, one place for the game's loaders and the content check.
namespace ranges {

// No number of the data is larger than this: far beyond any coordinate, size or speed of the game,
// small enough that a float still keeps it to an eighth of a unit, and it keeps out infinities (JSON holds no
// NaN, but a big enough number overflows a float).
inline constexpr double limit = 1e6;
inline constexpr Range any{-limit, limit};
inline constexpr Range size{0, limit, true}; // sizes, lengths, scales and speeds
inline constexpr Range notNegative{0, limit};
inline constexpr Range chance{0, 1};
// The board draws a random kind from a list holding each kind as often as its weight.
inline constexpr Range kindWeight{0, 1000};
// Things made one at a time: coins dropped, blows of a combo.
inline constexpr Range count{0, 100};
// A track's road is laid in tiles of 4 units: at most 1000 of them.
inline constexpr Range roadLength{0, 4000, true};

} // namespace ranges

// Typed reads from a tuning file. A value of the wrong type or shape, or out of its range, is
// reported in `problems` as "FILE: FIELD: what is wrong" and the caller keeps its default, so bad
// data loses nothing. `field` names the value in the report; empty, it is the key.
struct TuningFields {
    std::string file;
    std::vector<std::string>& problems;

    void report(std::string_view field, std::string_view what) const;
    // Reports a number outside `range` and returns false.
    bool inRange(const nlohmann::json& value, Range range, std::string_view field) const;

    std::optional<float> number(const nlohmann::json& object, std::string_view key, Range range = ranges::any,
                                std::string_view field = {}) const;
    std::optional<int> integer(const nlohmann::json& object, std::string_view key, Range range = ranges::any,
                               std::string_view field = {}) const;
    std::optional<std::string> text(const nlohmann::json& object, std::string_view key) const;
    // "#RRGGBB" or "#RRGGBBAA".
    std::optional<engine::Color> color(const nlohmann::json& object, std::string_view key,
                                       std::string_view field) const;
};

// "VALUE is out of range (RANGE)", the report of a number outside its range.
std::string outOfRange(const nlohmann::json& value, Range range);

// "#RRGGBB" or "#RRGGBBAA" to a colour; none for anything else.
std::optional<engine::Color> parseHexColor(std::string_view text);

} // namespace content
