#include "engine/Services.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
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

} // namespace
