/*
 * Tests for recording a play session to a file and replaying it. Played pairs a Runtime with a
 * PlaySession whose state hash comes from pointerHash, and the fixture's recordDrag scripts 150
 * frames of input that the first tests read back, replay unchanged, or replay with one event
 * altered. Every test steps the session by hand, so an input queued after frame n belongs to frame
 * n + 1. The last tests cover the recent input saved on request or when a guarded hook throws.
 */
#include "engine/PlaySession.hpp"

#include "engine/Fnv.hpp"
#include "engine/Runtime.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = RecordedEvent::Kind;

// Stands in for the game's state: what the pointer did, and the clock.
std::uint64_t pointerHash(Runtime& rt) {
    // The frame count goes in first, so two frames with the same pointer state still hash
    // differently, and a replay that is one frame off shows up.
    Fnv hash;
    hash.add(rt.time().frameCount);
    hash.add(rt.input().pointerPosition().x);
    hash.add(rt.input().pointerPosition().y);
    hash.add(rt.input().pointerHeld());
    hash.add(rt.input().screenSize.x);
    const std::optional<Key> key = rt.input().keyThisFrame();
    // The shift by one keeps "no key" (0) apart from a key whose enum value is 0.
    hash.add(key ? static_cast<int>(*key) + 1 : 0);
    hash.add(rt.input().focusWentAway());
    return hash.value();
}

// Throws on a recording that does not parse, so the calling test fails with the reader's own error
// instead of going on with an empty result. The file must be finished before this is called.
Recording readBack(const fs::path& file) {
    std::ifstream in(file);
    ReadRecording read = readRecording(in, file.string());
    if (!read.recording)
        throw std::runtime_error(read.error);
    return std::move(*read.recording);
}

// A runtime with its session, preferences in memory, begun on an empty content folder.
struct Played {
    explicit Played(const fs::path& content) {
        // Set before begin, so that the value is there for the recording's header, which a test
        // expects to list LEVEL as 4.
        runtime.prefs().setInt("LEVEL", 4);
        session.begin(5, "1.2.3", content, {540, 960});
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i)
            session.step();
    }
    // The runtime is declared before the session because the session is built on it; members are
    // destroyed in reverse, so the session also goes first.
    Runtime runtime{Runtime::Config{{}, {}, 5}};
    PlaySession session{runtime, pointerHash};
};

class PlaySessionTest : public ::testing::Test {
protected:
    // A drag over 150 frames with a window resize in it, written to a file.
    Recording recordDrag() {
        Played game(dir_.path());
        std::string problem;
        EXPECT_TRUE(game.session.recordTo(file(), problem)) << problem;
        // Nine empty frames, so the press queued next is taken by frame 10. The later counts add
        // up the same way: 10 + 60 = 70 puts the resize and the release in frame 71, 30 more reach
        // 100 so Escape and the lost focus fall in frame 101, and 50 more end at 150.
        game.steps(9);
        game.runtime.input().queuePointer({100, 200}, true);
        game.steps(1);
        // Two moves before one frame: the input keeps the last, and so does the recording.
        game.runtime.input().movePointer({110, 200});
        game.runtime.input().movePointer({120, 210});
        game.steps(60);
        game.session.setView({600, 1067});
        game.runtime.input().movePointer({130, 220.25f});
        game.runtime.input().queuePointer({130, 220.25f}, false);
        game.steps(30);
        // The keys and the focus move the game too (the pause menu), so they are recorded.
        game.runtime.input().queueKey(Key::Escape);
        game.runtime.input().noteFocusLost();
        game.steps(50);
        // The recording has to be finished before the file is read back; its last frame, 150, is
        // checked by the first test.
        game.session.finishRecording();
        return readBack(file());
    }

    fs::path file() const { return dir_.path() / "run.jsonl"; }

    testing_support::TempDir dir_;
};

TEST_F(PlaySessionTest, RecordsEachEventWithTheFrameThatTakesItAndAHashEverySixtyFrames) {
    const Recording recording = recordDrag();
    EXPECT_EQ(recording.header.seed, 5u);
    EXPECT_EQ(recording.header.version, "1.2.3");
    EXPECT_EQ(recording.header.prefs, (std::vector<std::pair<std::string, int>>{{"LEVEL", 4}}));
    // Events of one frame are expected in the order they were made: in frame 71 the view comes
    // before the move, and the move before the release. The move to {110, 200} is absent because
    // {120, 210} replaced it before frame 11 ran.
    const struct {
        int frame;
        Kind kind;
        Vec2 value;
    } expected[] = {{10, Kind::Press, {100, 200}},
                    {11, Kind::Move, {120, 210}},
                    {71, Kind::View, {600, 1067}},
                    {71, Kind::Move, {130, 220.25f}},
                    {71, Kind::Release, {130, 220.25f}},
                    {101, Kind::Key, {static_cast<float>(static_cast<int>(Key::Escape)), 0}},
                    {101, Kind::Away, {0, 0}}};
    // Asserted rather than expected, since the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(recording.events.size(), std::size(expected));
    for (std::size_t i = 0; i < recording.events.size(); ++i) {
        EXPECT_EQ(recording.events[i].frame, expected[i].frame) << i;
        EXPECT_EQ(recording.events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(recording.events[i].value, expected[i].value) << i;
    }
    // 150 frames hold two multiples of 60, so hashes stand at 60 and 120, and the last 30 frames
    // have none.
    ASSERT_EQ(recording.hashes.size(), 2u);
    EXPECT_EQ(recording.hashes[0].frame, 60);
    EXPECT_EQ(recording.hashes[1].frame, 120);
    EXPECT_EQ(recording.lastFrame, 150);
}

TEST_F(PlaySessionTest, AReplayRunsToTheEndAndEveryHashMatches) {
    Recording recording = recordDrag();
    Played again(dir_.path());
    again.session.replay(recording);
    // The player's own input is not asked for: the replay's pointer alone moves.
    while (!again.session.replayIsOver())
        again.session.step();
    EXPECT_EQ(again.runtime.time().frameCount, 150);
    EXPECT_FALSE(again.session.replayOutcome().mismatch);
    // Frames 121 to 150 are still played, which the frame count above shows, but no recorded hash
    // falls in them.
    EXPECT_EQ(again.session.replayOutcome().hashesChecked, 2);
    EXPECT_EQ(again.runtime.input().screenSize, Vec2(600, 1067));
    EXPECT_EQ(describe(again.session.replayOutcome(), 150), "all 2 state hashes match, through frame 150");
}

TEST_F(PlaySessionTest, AReplayThatGoesAnotherWayNamesTheFirstFrameWhoseHashDiffers) {
    Recording recording = recordDrag();
    // The drag is let go elsewhere: frame 60 still matches, frame 120 does not.
    recording.events[4].value.x += 1;
    Played again(dir_.path());
    again.session.replay(recording);
    while (!again.session.replayIsOver())
        again.session.step();
    const ReplayOutcome& outcome = again.session.replayOutcome();
    ASSERT_TRUE(outcome.mismatch);
    // Event 4 is the release in frame 71. Moving its x from 130 to 131 leaves the hash of frame 60
    // as it was and changes the pointer position that goes into the hash of frame 120.
    EXPECT_EQ(*outcome.mismatch, 120);
    EXPECT_EQ(outcome.lastMatch, 60);
    EXPECT_EQ(outcome.recorded, recording.hashes[1].hash);
    EXPECT_NE(outcome.replayed, outcome.recorded);
    // It stops there: the frames after a difference tell nothing more.
    EXPECT_EQ(again.runtime.time().frameCount, 120);
    // rfind with position 0 can match only at the start, so this checks a prefix; the hashes that
    // follow in the text are left out.
    EXPECT_EQ(describe(outcome, 150).rfind("the state first differs at frame 120 (recorded ", 0), 0u);
}

TEST_F(PlaySessionTest, AnAbandonedHookSavesTheRecentInputWithItsLogLine) {
    Played game(dir_.path());
    const fs::path reports = dir_.path() / "data";
    game.session.saveWhenAbandoned(reports);
    game.runtime.input().queuePointer({50, 60}, true);
    // 61 frames are one more than the hash interval, so the saved recording should hold exactly
    // one hash, while its last frame is 61. The press was queued before the first step and so
    // belongs to frame 1.
    game.steps(61);
    // An error in the log is not enough to trigger a save: the reports folder is not even created
    // until a guarded hook throws.
    game.runtime.log().error("a plain error, nothing abandoned");
    EXPECT_FALSE(fs::exists(reports));

    game.runtime.guarded("update of Broken", [] { throw std::runtime_error("no board"); });
    game.runtime.guarded("update of Broken", [] { throw std::runtime_error("no board"); });
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(reports))
        saved.push_back(entry.path());
    // The same line again, as a broken hook logs every frame, saves no second file.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].filename().string().rfind("replay-", 0), 0u);
    EXPECT_EQ(saved[0].extension(), ".jsonl");
    const Recording recording = readBack(saved[0]);
    // The reason joins the name given to guarded with the exception's text.
    EXPECT_EQ(recording.header.reason, "update of Broken abandoned: no board");
    EXPECT_EQ(recording.header.seed, 5u);
    ASSERT_EQ(recording.events.size(), 1u);
    EXPECT_EQ(recording.events[0].frame, 1);
    EXPECT_EQ(recording.hashes.size(), 1u);
    EXPECT_EQ(recording.lastFrame, 61);
    bool logged = false;
    for (const std::string& line : game.runtime.log().recent())
        logged = logged || line.find(saved[0].string()) != std::string::npos;
    EXPECT_TRUE(logged) << "the log names the saved file";
}

TEST_F(PlaySessionTest, TwoSavesInOneSecondGetNamesOfTheirOwn) {
    Played game(dir_.path());
    // Two saves directly after each other will nearly always share a clock second, so a name built
    // from the time alone would let the second overwrite the first. Reading both reasons back
    // shows that neither did.
    const auto first = game.session.saveRecent(dir_.path(), "first");
    const auto second = game.session.saveRecent(dir_.path(), "second");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(readBack(*first).header.reason, "first");
    EXPECT_EQ(readBack(*second).header.reason, "second");
}

} // namespace
} // namespace engine
