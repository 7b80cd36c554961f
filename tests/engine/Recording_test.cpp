/*
 * Turns a recording into text and back, and checks that nothing is lost, that lines come in the
 * right order and that faults are reported by line. sample() builds a recording of awkward values,
 * written() gives its text and read() parses text under the name run.jsonl. Further tests cut or
 * hand-write that text to reach the reader's error paths. A failed read leaves the recording empty
 * and puts name, line number and cause in error.
 */
#include "engine/Recording.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace engine {
namespace {

Recording sample() {
    Recording recording;
    recording.header.version = "9.8.7";
    // The largest 64-bit value, 2^64 - 1. A reader that took numbers through a double would round
    // it to 2^64 and lose it.
    recording.header.seed = 18446744073709551615ULL;
    recording.header.contentHash = 0x0123456789abcdefULL;
    recording.header.view = {600, 1067};
    recording.header.prefs = {{"FinishedOnboarding", 1}, {"LEVEL", 7}, {"coins", -3}};
    // The inner quotes must be escaped on the way out, or the header's string would end early and
    // the line would not parse.
    recording.header.reason = "routine of \"Grid\" abandoned: missing reference";
    // Positions no decimal prints short: they must come back to the last bit.
    recording.events = {
        {12, RecordedEvent::Kind::Press, {270.123456f, 0.1f}},
        {13, RecordedEvent::Kind::Move, {1.0f / 3.0f, 959.99994f}},
        {60, RecordedEvent::Kind::Release, {3e-7f, 1e7f}},
        {61, RecordedEvent::Kind::View, {540, 960}},
        {62, RecordedEvent::Kind::Key, {static_cast<float>(static_cast<int>(Key::BackTab)), 0}},
        {62, RecordedEvent::Kind::Away, {0, 0}}};
    // Frame 60 also has a Release event, which lets the order test compare the two. Frame 120 is
    // later than the last event at 62, and lastFrame 150 is later still, so the cut-off test can
    // tell where its answer came from.
    recording.hashes = {{60, 0xfedcba9876543210ULL}, {120, 1}};
    recording.lastFrame = 150;
    return recording;
}

std::string written(const Recording& recording) {
    std::ostringstream out;
    writeRecording(out, recording);
    return out.str();
}

ReadRecording read(const std::string& text) {
    std::istringstream in(text);
    return readRecording(in, "run.jsonl");
}

TEST(RecordingTest, ComesBackExactlyAsItWasWritten) {
    const Recording original = sample();
    const ReadRecording back = read(written(original));
    ASSERT_TRUE(back.recording) << back.error;
    const Recording& r = *back.recording;
    EXPECT_EQ(r.header.version, original.header.version);
    EXPECT_EQ(r.header.seed, original.header.seed);
    EXPECT_EQ(r.header.contentHash, original.header.contentHash);
    EXPECT_EQ(r.header.view, original.header.view);
    EXPECT_EQ(r.header.prefs, original.header.prefs);
    EXPECT_EQ(r.header.reason, original.header.reason);
    EXPECT_EQ(r.header.firstFrame, 1);
    ASSERT_EQ(r.events.size(), original.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(r.events[i].frame, original.events[i].frame) << i;
        EXPECT_EQ(r.events[i].kind, original.events[i].kind) << i;
        EXPECT_EQ(r.events[i].value, original.events[i].value) << i;
    }
    ASSERT_EQ(r.hashes.size(), 2u);
    EXPECT_EQ(r.hashes[0].hash, 0xfedcba9876543210ULL);
    EXPECT_EQ(r.hashes[1].frame, 120);
    EXPECT_EQ(r.lastFrame, 150);
}

TEST(RecordingTest, AnEventOfAFrameComesBeforeItsHash) {
    // The event went in before frame 60 ran, the hash was taken after it.
    const std::string text = written(sample());
    // find gives npos, the largest size_t, for text that is absent, so a missing release line or
    // hash fails here instead of passing. The header's view is 600 wide, so the search for 540 can
    // only meet the View event.
    EXPECT_LT(text.find("\"release\""), text.find("\"hash\":\"fedcba9876543210\""));
    EXPECT_LT(text.find("\"hash\":\"fedcba9876543210\""), text.find("\"view\":[540"));
}

TEST(RecordingTest, ARunThatWasCutOffEndsWithItsLastLine) {
    std::string text = written(sample());
    // Drops the end line, leaving the hash of frame 120 as the highest frame in the text. The
    // reader has to take lastFrame from that instead of the 150 that was written.
    text.erase(text.rfind("{\"end\""));
    const ReadRecording back = read(text);
    ASSERT_TRUE(back.recording) << back.error;
    EXPECT_EQ(back.recording->lastFrame, 120);
}

TEST(RecordingTest, AFaultNamesItsLine) {
    const std::string header = written(Recording{{"1.0", 1, 0, {540, 960}, {}, 1, {}}, {}, {}, 0});
    const std::string good = header.substr(0, header.find('\n') + 1);
    const struct {
        const char* what;
        std::string text;
        std::string error;
    } cases[] = {
        {"an empty file", "", "run.jsonl:1: no header line"},
        {"not JSON", good + "{\"frame\":1,\n", "run.jsonl:2: not a JSON object"},
        {"a JSON array", good + "[1,2]\n", "run.jsonl:2: not a JSON object"},
        {"a header without its format", "{\"version\":\"1.0\"}\n", "run.jsonl:1: the first line is not"},
        {"a header without a seed", "{\"recording\":1,\"version\":\"1\",\"content\":\"0000000000000000\"}\n",
         "run.jsonl:1: the header's \"seed\""},
        {"a content hash too short",
         "{\"recording\":1,\"version\":\"1\",\"seed\":1,\"content\":\"abc\",\"view\":[1,1],\"prefs\":{}}\n",
         "run.jsonl:1: the header's \"content\""},
        {"a preference that is no whole number",
         "{\"recording\":1,\"version\":\"1\",\"seed\":1,\"content\":\"0000000000000000\",\"view\":[1,1],"
         "\"prefs\":{\"LEVEL\":1.5}}\n",
         "run.jsonl:1: the header's preference \"LEVEL\""},
        {"an event without a frame", good + "{\"press\":[1,2]}\n", "run.jsonl:2: no \"frame\""},
        {"frame 0", good + "{\"frame\":0,\"press\":[1,2]}\n", "run.jsonl:2: no \"frame\""},
        {"a frame out of order", good + "{\"frame\":9,\"press\":[1,2]}\n\n{\"frame\":8,\"move\":[1,2]}\n",
         "run.jsonl:4: frame 8 comes after frame 9"},
        {"a position that is not a pair", good + "{\"frame\":1,\"move\":[1]}\n",
         "run.jsonl:2: \"move\" is not an [x, y] pair"},
        {"a key of no name", good + "{\"frame\":1,\"key\":\"Home\"}\n", "run.jsonl:2: \"key\" is not one of"},
        {"an unknown event", good + "{\"frame\":1,\"jump\":[1,2]}\n", "run.jsonl:2: neither an input event"},
        {"a bad hash", good + "{\"frame\":60,\"hash\":\"xyz\"}\n", "run.jsonl:2: \"hash\" is not 16 hex"},
        {"an end before the last event", good + "{\"frame\":9,\"press\":[1,2]}\n{\"end\":5}\n",
         "run.jsonl:3: \"end\" is not a frame number"},
        {"a line after the end", good + "{\"end\":5}\n{\"frame\":6,\"press\":[1,2]}\n",
         "run.jsonl:3: a line after the end line"},
    };
    for (const auto& c : cases) {
        const ReadRecording back = read(c.text);
        EXPECT_FALSE(back.recording) << c.what;
        EXPECT_EQ(back.error.rfind(c.error, 0), 0u) << c.what << ": " << back.error;
    }
}

TEST(RecordingTest, AnotherFormatIsToldApartFromDamage) {
    // Seed, content and view are absent too, yet the format is what gets reported, so it has to be
    // judged before the other fields.
    const ReadRecording back = read("{\"recording\":2,\"whatever\":true}\n");
    EXPECT_FALSE(back.recording);
    EXPECT_EQ(back.format, 2);
    EXPECT_EQ(back.error, "run.jsonl:1: recorded in format 2; this program reads format 1");
}

} // namespace
} // namespace engine
