#pragma once

#include "engine/Math.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Typed reads from a tuning file. A value of the wrong type or shape is reported in `problems` as
// "FILE: FIELD: what is wrong" and the caller keeps its default, so bad data loses nothing.
struct TuningFields {
    std::string file;
    std::vector<std::string>& problems;

    void report(std::string_view field, std::string_view what) const;

    std::optional<float> number(const nlohmann::json& object, std::string_view key) const;
    std::optional<int> integer(const nlohmann::json& object, std::string_view key) const;
    std::optional<std::string> text(const nlohmann::json& object, std::string_view key) const;
    // "#RRGGBB" or "#RRGGBBAA".
    std::optional<engine::Color> color(const nlohmann::json& object, std::string_view key,
                                       std::string_view field) const;
};

// "#RRGGBB" or "#RRGGBBAA" to a colour; none for anything else.
std::optional<engine::Color> parseHexColor(std::string_view text);

} // namespace content
