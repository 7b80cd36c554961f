#include "app/audio/MixerAudio.hpp"

#include "app/audio/WavFile.hpp"
#include "tests/support/TempDir.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using app::MixerAudio;
using content::ClipFile;

// Long enough that every clip is still sounding when the test looks at the channels.
std::vector<std::int16_t> tone(double seconds) {
    std::vector<std::int16_t> samples;
    const auto count = static_cast<std::size_t>(seconds * app::mixerSampleRate);
    for (std::size_t i = 0; i < count; ++i)
        samples.push_back(static_cast<std::int16_t>(8000.0 * std::sin(0.05 * static_cast<double>(i))));
    return samples;
}

void write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The game's sound files in a content folder of their own.
struct SoundFolder {
    SoundFolder() {
        write(dir.path() / "audio" / "hum.wav", app::monoWavBytes(tone(3.0), app::mixerSampleRate));
        write(dir.path() / "audio" / "blip.wav", app::monoWavBytes(tone(2.0), app::mixerSampleRate));
        // Music may be at a rate of its own; the mixer converts it as it streams.
        write(dir.path() / "audio" / "tune.wav", app::monoWavBytes(tone(0.05), app::mixerSampleRate / 2));
    }
    testing_support::TempDir dir;
    std::vector<ClipFile> files{
        {"hum", "audio/hum.wav"}, {"blip", "audio/blip.wav"}, {"tune", "audio/tune.wav", true}};
};

// The dummy driver mixes in real time without any sound hardware, so these tests run headless.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = std::make_unique<MixerAudio>(sounds.dir.path(), sounds.files);
        ASSERT_TRUE(audio->isOpen());
        // The mixer stamps a paused channel with the tick count, which reads 0 (not paused) in the
        // first millisecond after the audio starts.
        while (SDL_GetTicks() == 0)
            SDL_Delay(1);
    }
    void TearDown() override { audio.reset(); }

    static int playing() { return Mix_Playing(-1); }

    SoundFolder sounds;
    std::unique_ptr<MixerAudio> audio;
    engine::VoiceId voice = 0;
};

TEST_F(MixerAudioTest, AClipPlaysItsFileSampleForSample) {
    audio->playVoice(++voice, "hum", 1.0f, 1.0f);
    const Mix_Chunk* chunk = Mix_GetChunk(0);
    ASSERT_NE(chunk, nullptr);
    const std::vector<std::int16_t> written = tone(3.0);
    ASSERT_EQ(chunk->alen, written.size() * sizeof(std::int16_t));
    const auto* played = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    EXPECT_TRUE(std::equal(written.begin(), written.end(), played));
}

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
    spdlog::set_default_logger(logger);
    {
        MixerAudio audio(sounds.dir.path(), sounds.files);
        ASSERT_TRUE(audio.isOpen());
        audio.playVoice(++voice, "broken", 1.0f, 1.0f);
        audio.playVoice(++voice, "gone", 1.0f, 1.0f);
        EXPECT_EQ(Mix_Playing(-1), 0);
        audio.playVoice(++voice, "hum", 1.0f, 1.0f);
        audio.playVoice(++voice, "blip", 1.0f, 1.0f);
        EXPECT_EQ(Mix_Playing(-1), 2);
    }
    spdlog::set_default_logger(previous);
    for (const char* file : {"broken.wav", "gone.wav", "lostTune.wav"}) {
        EXPECT_NE(log.str().find((sounds.dir.path() / "audio" / file).string() + " could not be read"),
                  std::string::npos)
            << log.str();
    }
}

TEST_F(MixerAudioTest, OverlappingOneShotsAllSoundBeyondTheFirstChannels) {
    for (int i = 0; i < 150; ++i) {
        audio->playVoice(++voice, i % 2 == 0 ? "hum" : "blip", 1.0f, 1.0f);
    }
    EXPECT_EQ(playing(), 150);
    EXPECT_GE(Mix_AllocateChannels(-1), 150);
}

TEST_F(MixerAudioTest, EachOneShotKeepsItsOwnVolume) {
    audio->playVoice(++voice, "hum", 0.5f, 1.0f);
    audio->playVoice(++voice, "hum", 1.0f, 1.0f);
    audio->playVoice(++voice, "hum", 3.0f, 1.0f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(2, -1), MIX_MAX_VOLUME);
}

TEST_F(MixerAudioTest, ListenerVolumeScalesEverySound) {
    for (const auto& [volume, expected] :
         std::vector<std::pair<float, int>>{{0.0f, 0}, {0.5f, 64}, {1.0f, 128}}) {
        audio->setListenerVolume(volume);
        EXPECT_EQ(Mix_MasterVolume(-1), expected) << volume;
    }
}

TEST_F(MixerAudioTest, PauseHoldsWhatPlaysAndAVoiceAskedForThenSoundsAtOnce) {
    audio->playVoice(++voice, "hum", 1.0f, 1.0f);
    audio->playVoice(++voice, "blip", 1.0f, 1.0f);
    audio->setPaused(true);
    EXPECT_EQ(Mix_Paused(-1), 2);
    // The audio layer lets only the interface's voices through while paused: they play.
    audio->playVoice(++voice, "hum", 1.0f, 1.0f);
    EXPECT_EQ(playing(), 3);
    EXPECT_EQ(Mix_Paused(-1), 2);

    audio->setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(playing(), 3);
}

TEST_F(MixerAudioTest, StoppingAVoiceEndsItAloneAndAVoiceWhoseChannelMovedOnIsLeftAlone) {
    audio->playVoice(1, "hum", 1.0f, 1.0f);
    audio->playVoice(2, "blip", 1.0f, 1.0f);
    audio->stopVoice(1);
    EXPECT_EQ(Mix_Playing(0), 0);
    EXPECT_EQ(Mix_Playing(1), 1);

    audio->playVoice(3, "hum", 1.0f, 1.0f);
    ASSERT_EQ(Mix_Playing(0), 1) << "the freed channel is taken again";
    audio->stopVoice(1);
    audio->stopVoice(99);
    EXPECT_EQ(playing(), 2);
}

TEST_F(MixerAudioTest, MusicLoopsOnItsOwnTrackWithItsOwnVolumeAndPausesWithTheVoices) {
    audio->setMusic("tune");
    EXPECT_EQ(audio->music(), "tune");
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(playing(), 0) << "the music takes no voice's channel";
    // Far longer than the track: only a loop still plays.
    SDL_Delay(300);
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    audio->setListenerVolume(0.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME) << "muting the effects leaves the music";
    audio->setMusicVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    audio->playVoice(++voice, "hum", 1.0f, 1.0f);
    audio->setPaused(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(Mix_Paused(-1), 1);
    audio->setPaused(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);

    audio->setMusic("");
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio->setMusic("noSuchTune");
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(MixerAudioTest, MusicAskedForWhilePausedWaitsForTheGame) {
    audio->setPaused(true);
    audio->setMusic("tune");
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio->setPaused(false);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_PausedMusic(), 0);
}

TEST_F(MixerAudioTest, PitchPicksAVariantAWholeSemitoneAway) {
    audio->playVoice(++voice, "hum", 1.0f, 1.0f);
    audio->playVoice(++voice, "hum", 1.0f, 2.0f);
    audio->playVoice(++voice, "hum", 1.0f, 1.02f);
    audio->playVoice(++voice, "hum", 1.0f, 0.0f);
    const Mix_Chunk* base = Mix_GetChunk(0);
    const Mix_Chunk* octaveUp = Mix_GetChunk(1);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(octaveUp, nullptr);
    EXPECT_NEAR(static_cast<double>(base->alen) / octaveUp->alen, 2.0, 0.001);
    EXPECT_EQ(Mix_GetChunk(2), base) << "less than half a semitone plays the clip as it is";
    EXPECT_EQ(Mix_GetChunk(3), base) << "a pitch that is no pitch plays the clip as it is";
}

TEST_F(MixerAudioTest, UnknownClipPlaysNothing) {
    audio->playVoice(++voice, "noSuchClip", 1.0f, 1.0f);
    audio->playVoice(++voice, "noSuchClip", 1.0f, 1.0f);
    EXPECT_EQ(playing(), 0);
}

TEST(MixerAudioWithoutDevice, StaysSilentAndHarmless) {
    setenv("SDL_AUDIODRIVER", "noSuchDriver", 1);
    SoundFolder sounds;
    MixerAudio audio(sounds.dir.path(), sounds.files);
    EXPECT_FALSE(audio.isOpen());
    engine::VoiceId voice = 0;
    audio.playVoice(++voice, "hum", 1.0f, 1.0f);
    audio.stopVoice(voice);
    audio.setListenerVolume(0.0f);
    audio.setMusic("tune");
    audio.setMusicVolume(0.5f);
    audio.setPaused(true);
    audio.setPaused(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
