#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace engine;

namespace {

void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p) << text;
}

TEST(Prefs, ValuesSurviveARestart) {
    testing_support::TempDir dir;
    Log log;
    auto file = dir.path() / "nested" / "prefs.json";
    {
        Prefs prefs(file, log);
        EXPECT_EQ(prefs.getInt("LEVEL", 1), 1);
        prefs.setInt("LEVEL", 8);
        prefs.setInt("coins", -3);
        ASSERT_TRUE(prefs.flush());
    }
    Prefs again(file, log);
    EXPECT_EQ(again.getInt("LEVEL", 1), 8);
    EXPECT_EQ(again.getInt("coins", 0), -3);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

struct CorruptCase {
    const char* name;
    const char* text;
};

class CorruptPrefs : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptPrefs, AreKeptAsideAndReadAsDefaults) {
    testing_support::TempDir dir;
    Log log;
    auto file = dir.path() / "prefs.json";
    writeFile(file, GetParam().text);
    Prefs prefs(file, log);
    EXPECT_EQ(prefs.getInt("LEVEL", 1), 1);
    ASSERT_FALSE(prefs.quarantined().empty());
    std::ifstream kept(prefs.quarantined());
    std::string keptText((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(keptText, GetParam().text) << "the corrupt file is never lost";
    EXPECT_FALSE(log.recent().empty());
    EXPECT_NE(log.recent().back().find("corrupt"), std::string::npos);
    prefs.setInt("LEVEL", 2);
    EXPECT_TRUE(prefs.flush());
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptPrefs,
                         ::testing::Values(CorruptCase{"truncated", "{\"LEVEL\": 4"},
                                           CorruptCase{"notObject", "[1,2]"},
                                           CorruptCase{"notInteger", "{\"LEVEL\": \"four\"}"},
                                           CorruptCase{"binary", "\x01\x02\x03"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Prefs, InMemoryWithoutAFile) {
    Log log;
    Prefs prefs({}, log);
    prefs.setInt("a", 1);
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(prefs.getInt("a", 0), 1);
}

} // namespace

namespace {

TEST(Prefs, AFailedSaveKeepsTheValuesSaysSoOnceAndSucceedsLater) {
    testing_support::TempDir dir;
    Log log;
    auto blocker = dir.path() / "data";
    writeFile(blocker, "a file where the data folder should be");
    Prefs prefs(blocker / "prefs.json", log);
    prefs.setInt("coins", 12);
    EXPECT_FALSE(prefs.flush());
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(
        std::count_if(log.recent().begin(), log.recent().end(),
                      [](const std::string& l) { return l.find("could not save") != std::string::npos; }),
        1);
    EXPECT_EQ(prefs.getInt("coins", 0), 12);
    std::filesystem::remove(blocker);
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(Prefs(blocker / "prefs.json", log).getInt("coins", 0), 12);
}

} // namespace
