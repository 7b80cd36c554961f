#include "engine/Services.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(JsonLinesTelemetry, WritesOneValidLinePerEventEvenForTextThatIsNotUtf8) {
    testing_support::TempDir dir;
    {
        engine::JsonLinesTelemetry telemetry(dir.path());
        telemetry.send("analytics", {{"event", "level"}, {"name", "7"}});
        telemetry.send("analytics", {{"event", "level"}, {"name", "lv\xfe"}});
    }

    std::ifstream in(dir.path() / "analytics.jsonl", std::ios::binary);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(in, line);)
        events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].at("name"), "7");
    EXPECT_EQ(events[1].at("name"), "lv\xEF\xBF\xBD");
}

// The file is read by tools that were written against the lines `dump()` makes, so every kind of
// value must come out byte for byte as it did, and a short event after a long one must not carry
// the long one's tail.
TEST(JsonLinesTelemetry, WritesEachEventExactlyAsDumpWritesIt) {
    const std::vector<nlohmann::json> events = {
        {{"type", "progression"}, {"status", "complete"}, {"name", "level 12"}, {"attempt", 3}},
        {{"type", "design"}, {"event", "x"}},
        {{"negative", -7}, {"large", 18446744073709551615u}, {"zero", 0}},
        {{"floats", {0.1, 1.5, -0.0, 1e21, 3e-7, 100.0, 2.5e300}}},
        {{"flags", {true, false, nullptr}},
         {"empty", nlohmann::json::object()},
         {"none", nlohmann::json::array()}},
        {{"escaped", "quote \" backslash \\ tab \t line \n bell \x07"}},
        {{"utf8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2"}, {"broken", "a\xC3(b\xFF"}},
        {{"nested", {{"deeper", {{"deepest", {1, {2, 3}}}}}}}},
        {{"k", 1}},
    };
    testing_support::TempDir dir;
    std::string expected;
    {
        engine::JsonLinesTelemetry telemetry(dir.path());
        for (const nlohmann::json& event : events) {
            telemetry.send("analytics", event);
            expected += event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        }
    }

    std::ifstream in(dir.path() / "analytics.jsonl", std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, expected);
}

} // namespace
