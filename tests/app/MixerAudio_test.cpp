/*
 * Runs the real mixer on SDL's dummy driver, with short and long sound files written to a
 * temporary folder. Most tests start voices under ids they choose themselves and then read how
 * many are sounding, waiting where a clip has to end by itself. Others cover files that cannot be
 * read, music, and a device that does not open. The driver is chosen through the environment, so
 * it has to be set before a mixer is built.
 */
#include "app/audio/MixerAudio.hpp"

#include "app/audio/WavFile.hpp"
#include "tests/support/TempDir.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using app::MixerAudio;
using content::ClipFile;

// A sine of amplitude 8000, well inside the 16-bit range, which repeats about every 126 samples (2
// pi / 0.05) at any length.
std::vector<std::int16_t> tone(double seconds) {
    std::vector<std::int16_t> samples;
    const auto count = static_cast<std::size_t>(seconds * app::mixerSampleRate);
    for (std::size_t i = 0; i < count; ++i)
        samples.push_back(static_cast<std::int16_t>(8000.0 * std::sin(0.05 * static_cast<double>(i))));
    return samples;
}

// The parent folders are made first because a file stream does not create them. The stream is a
// temporary that closes at the end of its statement, so the file is complete on return.
void write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The game's sound files in a content folder of their own: "hum" outlasts any test, "blip" is over
// at once.
struct SoundFolder {
    SoundFolder() {
        write(dir.path() / "audio" / "hum.wav", app::monoWavBytes(tone(30.0), app::mixerSampleRate));
        write(dir.path() / "audio" / "blip.wav", app::monoWavBytes(tone(0.05), app::mixerSampleRate));
        // The header gives half the mixer's rate for samples counted at the full rate, so the tune
        // lasts 0.1 s and covers a file whose rate differs from the mixer's.
        write(dir.path() / "audio" / "tune.wav", app::monoWavBytes(tone(0.05), app::mixerSampleRate / 2));
    }
    testing_support::TempDir dir;
    std::vector<ClipFile> files{
        {"hum", "audio/hum.wav"}, {"blip", "audio/blip.wav"}, {"tune", "audio/tune.wav", true}};
};

// Waits, within reason, for the device to play what it holds down to `count` voices.
bool soundingFallsTo(const MixerAudio& audio, std::size_t count) {
    // Looks every 10 ms and gives up after 200 tries, about two seconds.
    for (int waited = 0; waited < 2000 && audio.voicesSounding() > count; waited += 10)
        SDL_Delay(10);
    // Compared for equality, so falling below the count fails just as staying above it does.
    return audio.voicesSounding() == count;
}

// The dummy driver plays in real time without any sound hardware, so these tests run headless.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = std::make_unique<MixerAudio>(sounds.dir.path(), sounds.files);
        ASSERT_TRUE(audio->isOpen());
    }

    // Declared before the mixer, so the folder is removed only after the mixer is gone.
    SoundFolder sounds;
    std::unique_ptr<MixerAudio> audio;
    engine::VoiceId voice = 0;
};

// A missing or broken file costs its own clip only, and the log names the file.
TEST(MixerAudioFiles, AFileThatCannotBeReadIsLoggedAndOnlyItsClipIsSilent) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundFolder sounds;
    write(sounds.dir.path() / "audio" / "broken.wav", "RIFF, but not a sound");
    sounds.files.push_back({"broken", "audio/broken.wav"});
    sounds.files.push_back({"gone", "audio/gone.wav"});
    sounds.files.push_back({"lostTune", "audio/lostTune.wav", true});
    engine::VoiceId voice = 0;

    std::ostringstream log;
    auto logger =
        std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    const auto previous = spdlog::default_logger();
    // Swapped in before the mixer is built, because lostTune is never played and must still be
    // logged.
    spdlog::set_default_logger(logger);
    {
        MixerAudio audio(sounds.dir.path(), sounds.files);
        ASSERT_TRUE(audio.isOpen());
        audio.playVoice(++voice, "broken", 1.0f, 1.0f);
        audio.playVoice(++voice, "gone", 1.0f, 1.0f);
        // Neither clip could be read, so asking for them takes no voice.
        EXPECT_EQ(audio.voicesSounding(), 0u);
        audio.playVoice(++voice, "hum", 1.0f, 1.0f);
        // The same clip can sound twice at once, each time under its own id.
        audio.playVoice(++voice, "hum", 1.0f, 2.0f);
        EXPECT_EQ(audio.voicesSounding(), 2u);
    }
    spdlog::set_default_logger(previous);
    for (const char* file : {"broken.wav", "gone.wav", "lostTune.wav"}) {
        EXPECT_NE(log.str().find((sounds.dir.path() / "audio" / file).string() + " could not be read"),
                  std::string::npos)
            << log.str();
    }
}

TEST_F(MixerAudioTest, VoicesPlayOutAndStopEndsOneAlone) {
    audio->playVoice(1, "hum", 1.0f, 1.0f);
    audio->playVoice(2, "hum", 0.5f, 0.5f);
    audio->playVoice(3, "blip", 1.0f, 1.0f);
    audio->playVoice(4, "noSuchClip", 1.0f, 1.0f);
    // Three of the four: an unknown clip takes no voice.
    EXPECT_EQ(audio->voicesSounding(), 3u);
    EXPECT_TRUE(soundingFallsTo(*audio, 2)) << "the short clip ends on its own";
    audio->stopVoice(1);
    audio->stopVoice(3);
    audio->stopVoice(99);
    // Only voice 2 is left. Stopping voice 3, which has already ended, and 99, which was never
    // started, changes nothing.
    EXPECT_EQ(audio->voicesSounding(), 1u);
}

TEST_F(MixerAudioTest, PauseHoldsWhatPlaysWhileAVoiceAskedForThenSoundsAtOnce) {
    audio->playVoice(++voice, "blip", 1.0f, 1.0f);
    audio->setPaused(true);
    audio->playVoice(++voice, "blip", 1.0f, 1.0f);
    EXPECT_TRUE(soundingFallsTo(*audio, 1)) << "the interface's voice plays out";
    // Four times the blip's 0.05 s, so a voice that was still playing would have ended by now.
    // Held voices go on being counted as sounding.
    SDL_Delay(200);
    EXPECT_EQ(audio->voicesSounding(), 1u) << "the held voice waits";
    audio->setPaused(false);
    EXPECT_TRUE(soundingFallsTo(*audio, 0));
}

TEST_F(MixerAudioTest, MusicIsNamedAsAskedForAndAnUnknownTrackIsSilent) {
    audio->setMusic("tune");
    EXPECT_EQ(audio->music(), "tune");
    EXPECT_EQ(audio->voicesSounding(), 0u) << "the music takes no voice";
    audio->setMusic("noSuchTune");
    EXPECT_EQ(audio->music(), "noSuchTune");
    audio->setMusic("");
    EXPECT_EQ(audio->music(), "");
}

TEST(MixerAudioWithoutDevice, StaysSilentAndHarmless) {
    // SDL knows no driver of this name, so the device cannot open even on a machine that has sound
    // hardware.
    setenv("SDL_AUDIODRIVER", "noSuchDriver", 1);
    SoundFolder sounds;
    MixerAudio audio(sounds.dir.path(), sounds.files);
    EXPECT_FALSE(audio.isOpen());
    engine::VoiceId voice = 0;
    audio.playVoice(++voice, "hum", 1.0f, 1.0f);
    EXPECT_EQ(audio.voicesSounding(), 0u);
    audio.stopVoice(voice);
    audio.setListenerVolume(0.0f);
    audio.setMusic("tune");
    audio.setMusicVolume(0.5f);
    audio.setPaused(true);
    audio.setPaused(false);
    // The environment belongs to the whole process, so the dummy driver is set again for whatever
    // runs next.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
