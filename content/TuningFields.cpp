#include "content/TuningFields.hpp"

#include <charconv>

namespace content {

void TuningFields::report(std::string_view field, std::string_view what) const {
    problems.push_back(file + ": " + std::string(field) + ": " + std::string(what));
}

std::optional<float> TuningFields::number(const nlohmann::json& object, std::string_view key) const {
    auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    if (!it->is_number()) {
        report(key, "expected a number");
        return std::nullopt;
    }
    return it->get<float>();
}

std::optional<int> TuningFields::integer(const nlohmann::json& object, std::string_view key) const {
    auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    if (!it->is_number_integer()) {
        report(key, "expected a whole number");
        return std::nullopt;
    }
    return it->get<int>();
}

std::optional<std::string> TuningFields::text(const nlohmann::json& object, std::string_view key) const {
    auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    if (!it->is_string()) {
        report(key, "expected a text");
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<engine::Color> TuningFields::color(const nlohmann::json& object, std::string_view key,
                                                 std::string_view field) const {
    auto it = object.find(key);
    if (it == object.end()) {
        report(field, "missing");
        return std::nullopt;
    }
    std::optional<engine::Color> parsed =
        it->is_string() ? parseHexColor(it->get<std::string>()) : std::nullopt;
    if (!parsed)
        report(field, "expected a colour such as \"#FFB273\"");
    return parsed;
}

std::optional<engine::Color> parseHexColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9)
        return std::nullopt;
    if (text.front() != '#')
        return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        const char* begin = text.data() + 1 + i * 2;
        auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
        if (error != std::errc() || end != begin + 2)
            return std::nullopt;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

} // namespace content
