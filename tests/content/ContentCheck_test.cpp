/*
 * Runs the content check on whole folders and compares the lines it returns. The shipped content
 * has to give none. Each broken case then starts from that same content linked into a temporary
 * folder, changes a single file through breakIt and looks for a line that starts with the expected
 * text. The last test passes a folder with no content at all, which must produce problems and not
 * an exception.
 */
#include "content/ContentCheck.hpp"

#include "tests/support/ContentLayer.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testing_support::replaceContentFile;

// One problem to a line, used in failure messages and for searching all the problems at once.
std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems)
        text += p + "\n";
    return text;
}

// Also the baseline for the broken cases: a problem in the shipped content would be counted in
// each of them and upset those that expect exactly one.
TEST(ContentCheck, TheShippedContentIsClean) {
    const std::vector<std::string> problems = content::checkContent(VREL_TEST_CONTENT_DIR);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// One fault put into the shipped content: the value at `pointer` of a JSON file replaced, or (no
// pointer) the whole file replaced by `text`, or removed (no pointer, no text).
struct BrokenCase {
    // Becomes part of the GoogleTest name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    // Relative to the content folder, with forward slashes.
    std::string file;
    // A JSON Pointer: list positions count from 0, so "/waypoints/2/guard" is the guard of the
    // third waypoint. A dot has no special meaning, so "/win.title" is a single key.
    std::string pointer;
    // With a pointer this is parsed as JSON and must be present, so a string value carries its own
    // quotes, as in R"("ninja")". Without one it is written as it stands and need not be valid
    // JSON.
    std::optional<std::string> text;
    // The start of the problem line, so a case can leave out wording that comes from a parser, as
    // "tracks/3.json:3: " does.
    std::string expected;
    // False turns off only the count; the expected line is still required. It suits faults with
    // several consequences, such as a text file cut down to one entry.
    bool alone = true; // the only problem the check finds
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenContent : public testing::TestWithParam<BrokenCase> {
protected:
    // The members are already initialised when this body runs, so root is known by now.
    BrokenContent() { testing_support::linkRealContent(root); }

    // Prepares the new text for one file and leaves the swap to replaceContentFile. An empty
    // optional is passed on as it is and means removal.
    void breakIt(const BrokenCase& c) {
        std::optional<std::string> text = c.text;
        if (!c.pointer.empty()) {
            // Parses the shipped file itself, so the edit starts from the real content and differs
            // from it in one value.
            std::ifstream in(fs::path(VREL_TEST_CONTENT_DIR) / c.file);
            nlohmann::json doc = nlohmann::json::parse(in);
            // A key that does not exist yet is created, which is how the unknown text line case
            // adds an entry instead of replacing one.
            doc[nlohmann::json::json_pointer(c.pointer)] = nlohmann::json::parse(*c.text);
            // Writing the document out again changes its layout, so the cases that expect a line
            // number replace the whole file instead.
            text = doc.dump(1);
        }
        replaceContentFile(root, c.file, text);
    }

    testing_support::TempDir dir;
    // Must stay below dir, from which it is built.
    fs::path root = dir.path() / "content";
};

TEST_P(BrokenContent, IsNamedAsFileFieldAndWhat) {
    const BrokenCase& c = GetParam();
    // Has to come before the check, which reads the files from disk.
    breakIt(c);
    const std::vector<std::string> problems = content::checkContent(root);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    const bool found = std::any_of(problems.begin(), problems.end(),
                                   [&](const std::string& p) { return p.rfind(c.expected, 0) == 0; });
    EXPECT_TRUE(found) << "expected a line starting \"" << c.expected << "\" in\n" << joined(problems);
    if (c.alone) {
        EXPECT_EQ(problems.size(), 1u) << joined(problems);
    }
}

const std::string guardedTrack =
    R"({"waypoints": [{"position": [0, 0, 0]}, {"position": [0, 0, 9], "guard": "rookie"}]})";

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenContent,
    testing::Values(
        BrokenCase{"MalformedLevelFile", "Levels/2.txt", "", "SIZE 4/5\n5 5 x 5 5\nSECTIONS 1\n",
                   "Levels/2.txt:2: column 2 holds \"x\""},
        BrokenCase{"HoleInTheLevelIds", "Levels/5.txt", "", std::nullopt,
                   "Levels/6.txt: is never played: there is no level file 5", false},
        BrokenCase{"MissingTrack", "tracks/3.json", "", std::nullopt, "tracks/3.json: could not be read"},
        BrokenCase{"UnreadableTrack", "tracks/3.json", "", "{\n \"waypoints\": [\n oops ]}",
                   "tracks/3.json:3: "},
        BrokenCase{"TrackWithoutWaypoints", "tracks/3.json", "/waypoints", "[]",
                   "tracks/3.json: waypoints: a track needs at least one waypoint"},
        BrokenCase{"TrackWithoutALastEnemy", "tracks/3.json", "/waypoints",
                   R"([{"position": [0, 0, 0]}, {"position": [0, 0, 9]}])",
                   "tracks/3.json: waypoints: no waypoint has an enemy, so the track has no last enemy"},
        BrokenCase{"UnknownEnemyKind", "tracks/3.json", "/waypoints/2/guard", R"("ninja")",
                   "tracks/3.json: waypoints[2].guard: unknown enemy kind \"ninja\""},
        BrokenCase{"HugeCoordinate", "tracks/3.json", "/waypoints/3/position", "[0, 0, 1e7]",
                   "tracks/3.json: waypoints[3].position: [0,0,10000000.0] is out of range (x, y and z each "
                   "-1000000 to 1000000)"},
        BrokenCase{"CoordinateBeyondAFloat", "tracks/3.json", "/buildings/0/position", "[1e39, 0, 0]",
                   "tracks/3.json: buildings[0].position: [1e+39,0,0] is out of range"},
        BrokenCase{
            "FlatBuilding", "tracks/3.json", "/buildings/0/size", "[6, 0, 6]",
            "tracks/3.json: buildings[0].size: [6,0,6] is out of range (x, y and z each above 0 and at "
            "most 1000000)"},
        BrokenCase{
            "EndlessRoad", "tracks/3.json", "/road/end", "900000",
            "tracks/3.json: road: its length (end - start) 900008.0 is out of range (above 0 and at most "
            "4000)"},
        BrokenCase{"HugeKindWeight", "tuning/level_weights.json", "/3/weightFist", "2000000000",
                   "tuning/level_weights.json: 3.weightFist: 2000000000 is out of range (0 to 1000)"},
        BrokenCase{"NegativeBoardSize", "tuning/board.json", "/sizes/tile", "-1",
                   "tuning/board.json: sizes.tile: -1 is out of range (above 0 and at most 1000000)"},
        BrokenCase{"CoinFlood", "enemies.json", "/enemies/thug/maxDropAmount", "1000000",
                   "enemies.json: enemies.thug: maxDropAmount: 1000000 is out of range (0 to 100)"},
        BrokenCase{"ChanceAboveOne", "enemies.json", "/enemies/thug/comboChance", "1.5",
                   "enemies.json: enemies.thug: comboChance: 1.5 is out of range (0 to 1)"},
        BrokenCase{"StandingFighter", "fighter.json", "/moveSpeed", "0",
                   "fighter.json: fighter: moveSpeed: 0 is out of range (above 0 and at most 1000000)"},
        BrokenCase{"BrokenAnimations", "animations/board.json", "",
                   "{ \"clips\": ", "animations/board.json: file: is not a JSON object"},
        BrokenCase{"UnknownSoundClip", "tuning/sounds.json", "/VrelAudioManager/WinSound", R"("fanfare")",
                   "tuning/sounds.json: VrelAudioManager.WinSound: no clip named \"fanfare\""},
        BrokenCase{"MissingSoundFile", "audio/clips.json", "/clips/whoosh1/file", R"("nosuch.wav")",
                   "audio/clips.json: clip \"whoosh1\": no such file audio/nosuch.wav"},
        BrokenCase{"SoundFileOutsideAudio", "audio/clips.json", "/clips/whoosh1/file", R"("../fighter.json")",
                   "audio/clips.json: clip \"whoosh1\": \"file\" must name a file in audio/"},
        BrokenCase{"UnreadableClipCatalogue", "audio/clips.json", "", "{\n\"clips\": {,}}",
                   "audio/clips.json:2: ", false},
        BrokenCase{"MissingIconFile", "art/block.fist.svg", "", std::nullopt,
                   "art/block.fist.svg: icon \"block.fist\": no such file"},
        BrokenCase{"MalformedIconFile", "art/ui.coin.svg", "",
                   "<svg viewBox=\"0 0 9 9\"><path d=\"M0 0H9V9Z\"/>",
                   "art/ui.coin.svg: icon \"ui.coin\": <svg> is never closed"},
        BrokenCase{"IconOutsideArt", "art/art.json", "/icons/ui.star", R"("../enemies.json")",
                   "art/art.json: icon \"ui.star\": must name an SVG file in art/"},
        BrokenCase{"MissingMeshFile", "art/coin.gltf", "", std::nullopt,
                   "art/coin.gltf: mesh \"coin\": no such file"},
        BrokenCase{"MalformedMeshFile", "art/prop.gltf", "", "{\"asset\": ", "art/prop.gltf: mesh \"prop.",
                   false},
        BrokenCase{"MissingMeshBuffer", "art/sky.bin", "", std::nullopt, "art/sky.gltf: mesh \"sky.dome\": "},
        BrokenCase{"FarMeshWithoutItsError", "art/figure.gltf", "/meshes/12/extras", "{}",
                   "art/figure.gltf: mesh \"figure.head\": far version \"head.far\": must give \"extras\": "
                   "{\"error\": metres}, how far it strays"},
        BrokenCase{"MeshNotInItsFile", "art/art.json", "/meshes/figure.head/mesh", R"("face")",
                   "art/figure.gltf: mesh \"figure.head\": no mesh named \"face\""},
        BrokenCase{"TutorialCellOffTheBoard", "tutorial.json", "/toGreyOut1/0", "25",
                   "tutorial.json: toGreyOut1: 25 is not a cell index (0 to 24)"},
        BrokenCase{"ThemeColour", "tuning/themes.json", "/themes/0/skyColorTop", R"("blue")",
                   "tuning/themes.json: themes[0].skyColorTop: expected a colour"},
        BrokenCase{"MissingTextLine", "text/en.json", "", R"({"win.title": "WON"})",
                   "text/en.json: win.continue: missing", false},
        BrokenCase{"UnknownTextLine", "text/en.json", "/win.titel", R"("WON")",
                   "text/en.json: win.titel: the game never shows this line"},
        BrokenCase{"TextWithoutItsNumber", "text/en.json", "/hud.power", R"("POWER")",
                   "text/en.json: hud.power: needs 1 \"{}\" for its number, has 0"},
        BrokenCase{"TextThatIsNotAString", "text/en.json", "/hud.enemy", "7",
                   "text/en.json: hud.enemy: must be a string"},
        BrokenCase{"MissingMusicFile", "audio/clips.json", "/clips/musicDawn/file", R"("nosuch.wav")",
                   "audio/clips.json: clip \"musicDawn\": no such file audio/nosuch.wav"},
        BrokenCase{"UnknownThemeMusic", "tuning/themes.json", "/themes/0/music", R"("fanfare")",
                   "tuning/themes.json: themes[0].music: no clip named \"fanfare\" in audio/clips.json"},
        BrokenCase{"ThemeMusicThatDoesNotLoop", "tuning/themes.json", "/themes/1/music", R"("win")",
                   "tuning/themes.json: themes[1].music: clip \"win\" is not marked \"loop\""},
        BrokenCase{"MusicDuckingUnderNoSlot", "tuning/sounds.json", "/music/ducksUnder/0", R"("Thunder")",
                   "tuning/sounds.json: music.ducksUnder[0]: \"Thunder\" is not a slot of the sound manager"},
        BrokenCase{"MusicDuckBelowSilence", "tuning/sounds.json", "/music/duckLevel", "1.5",
                   "tuning/sounds.json: music.duckLevel: 1.5 is out of range (0 to 1)"},
        BrokenCase{"NegativeHapticHold", "tuning/haptics.json", "/invokeDelay", "-0.5",
                   "tuning/haptics.json: invokeDelay: -0.5 is out of range (0 to 1000000)"}),
    [](const auto& info) { return info.param.name; });

// The folder exists but is empty. Finding both the levels and the enemies problem shows that the
// check carries on after the first missing part; an exception would fail the test.
TEST(ContentCheck, AFolderWithoutContentIsReportedNotThrown) {
    testing_support::TempDir dir;
    const std::vector<std::string> problems = content::checkContent(dir.path());
    EXPECT_NE(joined(problems).find("Levels: is not a folder"), std::string::npos) << joined(problems);
    EXPECT_NE(joined(problems).find("enemies.json: could not be read"), std::string::npos)
        << joined(problems);
}

} // namespace
