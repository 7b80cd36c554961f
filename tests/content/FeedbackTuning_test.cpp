/*
 * Checks the loaders of sounds, the haptic hold and the attribution token, against the shipped
 * content and against small faulty files written for a case. Each loader reads through an
 * engine::Resources and appends its complaints to a list of problems, so a test judges the result
 * and the messages together. Bad input costs only the value concerned: a slot stays empty, the
 * hold is 0 or the token is absent, and a message says why.
 */
#include "content/FeedbackTuning.hpp"
#include "feedback/VrelAudioManager.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

using testing_support::TempDir;

// A content folder of its own, with only the files a case writes.
class FeedbackTuningTest : public ::testing::Test {
protected:
    // The variable wins over the file, so a value inherited from the shell, or left by a test that
    // stopped early, would change the token tests. Clearing it before and after keeps them
    // independent.
    FeedbackTuningTest() { unsetenv(std::string(content::attributionTokenVariable).c_str()); }
    ~FeedbackTuningTest() override { unsetenv(std::string(content::attributionTokenVariable).c_str()); }

    void write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir.path() / relative).parent_path());
        std::ofstream(dir.path() / relative) << text;
    }
    bool reported(const std::string& part) const {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(part) != std::string::npos; });
    }

    TempDir dir;
    // Must stay below dir, whose path it takes, because members are initialised in the order of
    // their declaration.
    engine::Resources resources{dir.path()};
    std::vector<std::string> problems;
};

TEST_F(FeedbackTuningTest, TheShippedTuningLoadsWithoutProblems) {
    engine::Resources shipped{VREL_TEST_CONTENT_DIR};
    engine::Runtime runtime({VREL_TEST_CONTENT_DIR, {}, 1});
    auto& sound = runtime.create("Sound").add<VrelAudioManager>();
    content::loadSoundSlots(shipped, sound, problems);
    EXPECT_EQ(content::loadStepSounds(shipped, problems).size(), 4u);
    EXPECT_FLOAT_EQ(content::loadHapticHold(shipped, problems), 0.1f);
    EXPECT_TRUE(content::loadAttributionToken(shipped, problems).has_value());
    content::InterfaceSounds ui = content::loadInterfaceSounds(shipped, problems);
    EXPECT_EQ(ui.buttonClick.name, "buttonClick");
    // One check covers all five loads above. The streamed part is evaluated only on failure, so
    // front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(sound.collectSounds.size(), 8u);
    EXPECT_EQ(sound.WinSound.name, "win");
    EXPECT_TRUE(sound.Start_Male04.empty());
}

TEST_F(FeedbackTuningTest, TheEnvironmentOverridesTheTokenOfTheFile) {
    write("tuning/attribution.json", R"({"appToken": "aaaaaaaaaaaa"})");
    setenv(std::string(content::attributionTokenVariable).c_str(), "bbbbbbbbbbbb", 1);
    EXPECT_EQ(content::loadAttributionToken(resources, problems), "bbbbbbbbbbbb");
    unsetenv(std::string(content::attributionTokenVariable).c_str());
    // The same file gives its own token once the variable is gone, so the environment is read at
    // each call and not remembered.
    EXPECT_EQ(content::loadAttributionToken(resources, problems), "aaaaaaaaaaaa");
    EXPECT_TRUE(problems.empty());
}

TEST_F(FeedbackTuningTest, ABadTokenTurnsAttributionOffWithAMessageThatHidesIt) {
    struct Case {
        const char* file;
        const char* expectedProblem;
    };
    // The first value has the required 12 characters and fails on its capitals alone; the second
    // has valid characters but only six. The others are a number, a missing key and JSON that
    // breaks off.
    for (const Case& c : {Case{R"({"appToken": "SECRETTOKEN1"})", "12 lower-case letters or digits"},
                          Case{R"({"appToken": "short9"})", "12 lower-case letters or digits"},
                          Case{R"({"appToken": 12})", "expected a text"}, Case{R"({})", "no app token"},
                          Case{R"({"appToken": )", "attribution.json:"}}) {
        SCOPED_TRACE(c.file);
        // Without this, a message from an earlier case could satisfy the check for the current
        // one.
        problems.clear();
        write("tuning/attribution.json", c.file);
        EXPECT_FALSE(content::loadAttributionToken(resources, problems).has_value());
        EXPECT_TRUE(reported(c.expectedProblem));
        EXPECT_FALSE(reported("SECRETTOKEN1"));
        EXPECT_FALSE(reported("short9"));
    }
}

TEST_F(FeedbackTuningTest, UnknownClipsAndSlotsAreReportedAndLeaveTheSlotEmpty) {
    write("audio/clips.json", R"({"clips": {"win": {}, "punch1": {}}})");
    write("tuning/sounds.json", R"({"VrelAudioManager": {
        "WinSound": "win", "dash": "dahs", "PunchSounds": ["punch1", "punch9"], "Fanfare": "win"}})");
    engine::Runtime runtime({dir.path(), {}, 1});
    auto& sound = runtime.create("Sound").add<VrelAudioManager>();
    content::loadSoundSlots(resources, sound, problems);
    EXPECT_EQ(sound.WinSound.name, "win");
    EXPECT_TRUE(sound.dash.empty());
    // The unknown clip is dropped and not kept as an empty entry, while its message still uses the
    // index from the file, [1].
    ASSERT_EQ(sound.PunchSounds.size(), 1u);
    EXPECT_TRUE(reported("tuning/sounds.json: VrelAudioManager.dash: no clip named \"dahs\""));
    EXPECT_TRUE(reported("VrelAudioManager.PunchSounds[1]: no clip named \"punch9\""));
    EXPECT_TRUE(reported("VrelAudioManager.Fanfare: the sound manager has no such slot"));
    // The file does not mention JumpSounds at all: a list drawn from at random is reported when it
    // ends up empty.
    EXPECT_TRUE(reported("VrelAudioManager.JumpSounds: a list drawn from at random needs a clip"));
}

TEST_F(FeedbackTuningTest, AMalformedHoldKeepsNoHold) {
    // A text, a negative number and broken JSON must all end in a hold of 0.
    for (const char* file : {R"({"invokeDelay": "soon"})", R"({"invokeDelay": -1})", "{"}) {
        SCOPED_TRACE(file);
        problems.clear();
        write("tuning/haptics.json", file);
        EXPECT_EQ(content::loadHapticHold(resources, problems), 0);
        EXPECT_TRUE(reported("haptics.json"));
    }
}

} // namespace
