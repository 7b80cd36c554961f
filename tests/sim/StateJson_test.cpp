/*
 * Checks the JSON lines the simulator prints for the state and prefs commands. Two tests run the
 * whole simulator on a short script and parse what it prints; the other two call sim::stateJson
 * and sim::prefsJson themselves, on a game or preferences set up by hand. One concern is text from
 * outside that is not UTF-8, which must not stop a run or break the JSON; the other is what a
 * state line says about hints, sounds and music.
 */
#include "sim/StateJson.hpp"

#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "sim/Game.hpp"
#include "sim/Simulator.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD
const std::string goodLevel = "SIZE 4/5\n6 6 6 6 6\n7 7 7 7 7\n6 6 6 6 6\n7 7 7 7 7\nSECTIONS 1\n";

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Text from outside the game that is not UTF-8, as the simulator meets it: the arguments of a run,
// with its data and level folders set up in a temp folder, and a piece that the printed log must
// then hold.
struct OutsideTextCase {
    std::string name;
    // Called with the temp folder, whose path is known only once the test runs; it writes the
    // files the case needs and returns the arguments that go with them.
    std::function<std::vector<std::string>(const fs::path&)> arguments;
    std::string inLog;
};

void PrintTo(const OutsideTextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextThatIsNotUtf8 : public testing::TestWithParam<OutsideTextCase> {};

TEST_P(TextThatIsNotUtf8, NeverStopsTheSimulatorAndPrintsValidJson) {
    testing_support::TempDir dir;
    std::vector<std::string> args{"vrel-sim", "--seed", "3"};
    for (std::string& arg : GetParam().arguments(dir.path()))
        args.push_back(std::move(arg));
    // Built once args is full, because push_back may move the strings and leave earlier c_str
    // pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::istringstream in("frames 30\nstate\nprefs\n");
    std::ostringstream out, err;

    const int code = sim::runSimulator(static_cast<int>(argv.size()), argv.data(), in, out, err);

    EXPECT_EQ(code, 0) << err.str();
    std::istringstream printed(out.str());
    std::vector<json> lines;
    // json::parse throws on invalid text, and a line that fails is not added, so the count below
    // fails as well. frames prints nothing, which leaves one line for state and one for prefs.
    for (std::string line; std::getline(printed, line);)
        EXPECT_NO_THROW(lines.push_back(json::parse(line))) << line;
    ASSERT_EQ(lines.size(), 2u);
    // An empty inLog asks for valid output alone. The log is part of the state line, the first of
    // the two.
    if (!GetParam().inLog.empty()) {
        const json& log = lines[0].at("log");
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const json& line) {
            return line.get<std::string>().find(GetParam().inLog) != std::string::npos;
        })) << log.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, TextThatIsNotUtf8,
    testing::Values(
        OutsideTextCase{
            "InAGridLineOfALevelFile",
            [](const fs::path& dir) {
                // Level 1 is good because the simulator does not start without it; the broken
                // level 2 then shows up in the log. There the bad byte is written out as the four
                // characters \xff, whereas the data folder's name gets U+FFFD in its place.
                write(dir / "levels" / "1.txt", goodLevel);
                write(dir / "levels" / "2.txt", "SIZE 4/5\n5 5 \xff 5 5\nSECTIONS 1\n");
                return std::vector<std::string>{"--levels", (dir / "levels").string(), "--pref", "LEVELID=2"};
            },
            "Levels/2.txt:2: column 2 holds \"\\xff\""},
        OutsideTextCase{"InTheNameOfTheLevelsFolder",
                        [](const fs::path& dir) {
                            write(dir / "levels\xfe" / "1.txt", goodLevel);
                            return std::vector<std::string>{"--data-dir", (dir / "data").string(), "--levels",
                                                            (dir / "levels\xfe").string()};
                        },
                        ""},
        // A damaged preferences file makes the log name the data folder.
        OutsideTextCase{"InTheNameOfTheDataFolder",
                        [](const fs::path& dir) {
                            write(dir / "data\xfe" / "prefs.json", "{not json");
                            return std::vector<std::string>{"--data-dir", (dir / "data\xfe").string()};
                        },
                        "data" + replacement},
        OutsideTextCase{
            "InAPreferenceKey",
            [](const fs::path& dir) {
                // The hex escape ends at the equals sign, which is no hex digit; a key that went
                // on with a letter from a to f would be swallowed by it.
                return std::vector<std::string>{"--data-dir", (dir / "data").string(), "--pref", "K\xff=1"};
            },
            ""}),
    [](const auto& info) { return info.param.name; });

TEST(StateLine, ShowsTheIdleHintsCellsOrNull) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    const char* argv[] = {
        "vrel-sim", "--seed", "3", "--data-dir", data.c_str(), "--pref", "FinishedOnboarding=1"};
    // wait 7 passes the six idle seconds a hint needs, and the tap takes it away again, so the
    // three states give null, cells, null.
    std::istringstream in("settle\nstate\nwait 7\nstate\ntap 270 900\nstate\n");
    std::ostringstream out, err;

    ASSERT_EQ(sim::runSimulator(static_cast<int>(std::size(argv)), argv, in, out, err), 0) << err.str();
    std::istringstream printed(out.str());
    std::vector<json> hints;
    for (std::string line; std::getline(printed, line);)
        hints.push_back(json::parse(line).at("hint"));
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_TRUE(hints[0].is_null()) << "not before six idle seconds";
    ASSERT_TRUE(hints[1].is_array()) << hints[1].dump();
    EXPECT_GE(hints[1].size(), 2u);
    // Cells are numbered 0 to 19, one for each place on a board of 4 rows and 5 columns. The type
    // is checked first, since get<int> throws on a value such as a string.
    for (const json& cell : hints[1])
        EXPECT_TRUE(cell.is_number_integer() && cell.get<int>() >= 0 && cell.get<int>() < 20) << cell.dump();
    EXPECT_TRUE(hints[2].is_null()) << "a tap hides it";
}

TEST(JsonLine, WritesAPreferenceKeyThatIsNotUtf8AsAReplacementCharacter) {
    engine::Log log;
    engine::Prefs prefs({}, log);
    prefs.setInt("K\xff", 1);
    prefs.setInt("LEVEL", 4);

    // By default nlohmann's dump throws on invalid UTF-8, so jsonLine has to ask for replacement
    // to get a line out of this key.
    const std::string line = sim::jsonLine(sim::prefsJson(prefs));

    EXPECT_EQ(json::parse(line), json::parse("{\"K" + replacement + "\": 1, \"LEVEL\": 4}")) << line;
}

// The requests stay as the game made them; the voices are what the mix started of them, and the
// music shows its track, its volume under the duck and what was asked of it since the last state.
TEST(StateJson, ShowsTheVoicesPlayedNextToTheRequestsAndTheMusic) {
    testing_support::TempDir dir;
    std::ostringstream err;
    sim::Game game({.contentRoot = VREL_TEST_CONTENT_DIR, .prefsFile = dir.path() / "prefs.json", .seed = 5},
                   err);
    engine::Runtime& rt = game.runtime();
    // Called for its side effect: a state reports the requests since the one before, so this
    // clears what the start of the game asked for.
    sim::stateJson(game);
    // Thirteen requests 4 ms apart span 0.048 s, and the mix starts just two of them. The punch at
    // 0.06 s gets its own voice, so 14 requests become 3 voices.
    for (int i = 0; i < 13; ++i)
        rt.audio().play({"coinBounce"}, 1, 1, rt.time().frameCount, rt.time().unscaledTime + i * 0.004);
    rt.audio().play({"punch1"}, 1, 1, rt.time().frameCount, rt.time().unscaledTime + 0.06);
    rt.frame(1.0f / 60);
    const json state = sim::stateJson(game);
    EXPECT_EQ(state["sounds"].size(), 14u);
    EXPECT_EQ(state["voices"], json({"coinBounce", "coinBounce", "punch1"}));
    const json& music = state["music"];
    ASSERT_TRUE(music["track"].is_string()) << music.dump();
    EXPECT_EQ(music["track"].get<std::string>().rfind("music", 0), 0u) << "the theme's track";
    EXPECT_LT(music["volume"].get<float>(), 1.0f) << "dipped under the punch";

    // No frame runs in between. The lists are empty because the last state took their entries,
    // while the track is a lasting value and stays.
    const json next = sim::stateJson(game);
    EXPECT_TRUE(next["sounds"].empty());
    EXPECT_TRUE(next["voices"].empty());
    EXPECT_TRUE(next["music"]["requests"].empty());
    EXPECT_EQ(next["music"]["track"], music["track"]) << "the track plays on";
}

} // namespace
