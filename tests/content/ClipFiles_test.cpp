#include "content/ClipFiles.hpp"

#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// A PCM WAV file's bytes: a format block of `formatSize` bytes, an optional chunk before the data,
// and `dataBytes` of silence.
std::string wav(std::uint32_t bytesPerSecond, std::uint32_t dataBytes, std::uint32_t formatSize = 16,
                const std::string& extraChunk = "") {
    std::string format = le(1, 2) + le(1, 2) + le(bytesPerSecond / 2, 4) + le(bytesPerSecond, 4) + le(2, 2) +
                         le(16, 2) + std::string(formatSize - 16, '\0');
    std::string body = "WAVEfmt " + le(formatSize, 4) + format + extraChunk + "data" + le(dataBytes, 4) +
                       std::string(dataBytes, '\0');
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

TEST(WavSeconds, ReadsTheLengthFromTheHeaderAndNamesNoneForWhatIsNotAWavFile) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"a plain file", wav(88200, 44100), 0.5},
        {"a longer format block", wav(44100, 44100, 18), 1.0},
        {"a chunk before the data, of odd size", wav(88200, 88200, 16, "LIST" + le(3, 4) + "abc" + '\0'),
         1.0},
        {"not RIFF", "RIFX" + wav(88200, 10).substr(4), std::nullopt},
        {"cut short before the data", wav(88200, 10).substr(0, 30), std::nullopt},
        {"empty", "", std::nullopt},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir.path() / "sound.wav";
        std::ofstream(file, std::ios::binary) << c.bytes;
        EXPECT_EQ(content::wavSeconds(file), c.seconds);
    }
    EXPECT_EQ(content::wavSeconds(dir.path() / "missing.wav"), std::nullopt);
}

// The voice limit knows every effect's length from its file, so it knows when a voice is over; the
// music plays on its own track and is not measured.
TEST(MeasureClips, TellsTheVoiceLimitEachShippedEffectsLength) {
    std::vector<std::string> problems;
    engine::VoiceLimit voices;
    content::measureClips(engine::Resources(VREL_TEST_CONTENT_DIR), voices, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_GT(voices.clipLength("coinBounce"), 0.01);
    EXPECT_LT(voices.clipLength("coinBounce"), 1.0);
    EXPECT_GT(voices.clipLength("loser"), voices.clipLength("coinBounce"));
    EXPECT_EQ(voices.clipLength("musicDawn"), 0.0);
}

} // namespace
