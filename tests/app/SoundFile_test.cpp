/*
 * Writes small WAV files into a temporary directory and reads them back through
 * app::readSoundFile, comparing the samples it returns at a requested rate. The inputs cover a
 * file already in the target format, one at half the rate and one in stereo, built by patching a
 * mono file's header. Bad input must yield no samples and a filled error string.
 */
#include "app/audio/SoundFile.hpp"

#include "app/audio/WavFile.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Samples = std::vector<std::int16_t>;

void write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A 16-bit stereo WAV file, which the game's own files never are.
std::string stereoWavBytes(const Samples& interleaved, int sampleRate) {
    // Interleaved pairs take the same bytes as twice as many mono samples, so only the header
    // fields that describe the layout change; the data and its length stay.
    std::string mono = app::monoWavBytes(interleaved, sampleRate);
    const auto put = [&mono](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            mono[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(22, 2, 2);                                          // channels
    put(28, static_cast<std::uint32_t>(sampleRate) * 4, 4); // bytes per second
    put(32, 4, 2);                                          // bytes per frame
    return mono;
}

TEST(SoundFile, ReadsAsSixteenBitMonoAtTheMixerRate) {
    testing_support::TempDir dir;
    const Samples clip{0, 1000, -1000, 32767, -32768, 5};
    write(dir.path() / "same.wav", app::monoWavBytes(clip, 44100));
    write(dir.path() / "half.wav", app::monoWavBytes({0, 100, 200, 300}, 22050));
    write(dir.path() / "stereo.wav", stereoWavBytes({1000, 3000, -2000, -4000}, 44100));

    std::string error;
    EXPECT_EQ(app::readSoundFile(dir.path() / "same.wav", 44100, false, error), clip)
        << "a file in the mixer's format plays sample for sample";
    EXPECT_EQ(app::readSoundFile(dir.path() / "half.wav", 44100, true, error),
              (Samples{0, 50, 100, 150, 200, 250, 300, 150}))
        << "a loop at half the rate, its last sample running towards its first";
    const std::optional<Samples> stereo = app::readSoundFile(dir.path() / "stereo.wav", 44100, false, error);
    ASSERT_TRUE(stereo) << error;
    ASSERT_EQ(stereo->size(), 2u);
    // Each left and right pair averages to one sample: 1000 and 3000 give 2000, -2000 and -4000
    // give -3000, with 2 allowed for rounding.
    EXPECT_NEAR((*stereo)[0], 2000, 2);
    EXPECT_NEAR((*stereo)[1], -3000, 2);
}

TEST(SoundFile, AFileThatCannotBeReadGivesItsReason) {
    testing_support::TempDir dir;
    write(dir.path() / "broken.wav", "RIFF, but not a sound");
    for (const char* name : {"broken.wav", "gone.wav"}) {
        // Fresh for each name, so a message from the first file cannot satisfy the second's check.
        std::string error;
        EXPECT_FALSE(app::readSoundFile(dir.path() / name, 44100, false, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

} // namespace
