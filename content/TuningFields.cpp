/*
 * Reads typed values from JSON objects and turns bad ones into report lines instead of exceptions.
 * The number readers check in a fixed order: presence, type, range, then conversion. An empty
 * result tells the caller to keep its default, whether the key was absent or its value was
 * refused; the report list tells the two apart.
 */
#include "content/TuningFields.hpp"

#include <charconv>
#include <sstream>

namespace content {

namespace {

// Ten digits keep the largest limit readable: the stream's default of six would print 1000000 as
// 1e+06.
std::string bound(double value) {
    std::ostringstream out;
    out.precision(10);
    out << value;
    return out.str();
}

std::string fieldName(std::string_view key, std::string_view field) {
    return std::string(field.empty() ? key : field);
}

} // namespace

// The upper bound is always included. With the size range, 0 is refused and 1000000 accepted.
bool Range::contains(double value) const {
    return (minExcluded ? value > min : value >= min) && value <= max;
}

std::string Range::describe() const {
    return minExcluded ? "above " + bound(min) + " and at most " + bound(max)
                       : bound(min) + " to " + bound(max);
}

std::string outOfRange(const nlohmann::json& value, Range range) {
    return value.dump() + " is out of range (" + range.describe() + ")";
}

// Can be const although it adds a line, because the list is a reference to the caller's vector,
// which must outlive this object.
void TuningFields::report(std::string_view field, std::string_view what) const {
    problems.push_back(file + ": " + std::string(field) + ": " + std::string(what));
}

// A value that is not a number also ends in the out-of-range report, so callers test the type
// first to give the clearer message.
bool TuningFields::inRange(const nlohmann::json& value, Range range, std::string_view field) const {
    // Compared as a double, before any narrowing, so a value beyond float or int is out of range too.
    if (value.is_number() && range.contains(value.get<double>()))
        return true;
    report(field, outOfRange(value, range));
    return false;
}

std::optional<float> TuningFields::number(const nlohmann::json& object, std::string_view key, Range range,
                                          std::string_view field) const {
    auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    if (!it->is_number()) {
        report(fieldName(key, field), "expected a number");
        return std::nullopt;
    }
    if (!inRange(*it, range, fieldName(key, field)))
        return std::nullopt;
    return static_cast<float>(it->get<double>());
}

// A number written as 3.0 is stored as floating point and refused; 3 is accepted. The range given
// must itself lie within int, since the cast at the end relies on it.
std::optional<int> TuningFields::integer(const nlohmann::json& object, std::string_view key, Range range,
                                         std::string_view field) const {
    auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    if (!it->is_number_integer()) {
        report(fieldName(key, field), "expected a whole number");
        return std::nullopt;
    }
    if (!inRange(*it, range, fieldName(key, field)))
        return std::nullopt;
    return static_cast<int>(it->get<double>());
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

// Unlike the other readers, this one reports an absent key.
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
    // Runs three times for 7 characters and four times for 9, so alpha stays 1 when it isn't
    // given. "#FFB273" yields 255, 178 and 115, which become 1, about 0.698 and about 0.451.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        const char* begin = text.data() + 1 + i * 2;
        auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
        // The end check catches a pair such as "1G", where parsing succeeds but stops after one
        // digit.
        if (error != std::errc() || end != begin + 2)
            return std::nullopt;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

} // namespace content
