#include "app/audio/MixerAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Long enough that every clip is still sounding when the test looks at the channels.
app::ClipPcm tone(const char* name, double seconds) {
    app::ClipPcm clip{name, {}};
    const auto count = static_cast<std::size_t>(seconds * app::clipSampleRate);
    for (std::size_t i = 0; i < count; ++i) {
        clip.samples.push_back(static_cast<std::int16_t>(8000.0 * std::sin(0.05 * static_cast<double>(i))));
    }
    return clip;
}

// The dummy driver mixes in real time without any sound hardware, so these tests run headless.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio =
            std::make_unique<app::MixerAudio>(std::vector<app::ClipPcm>{tone("hum", 3.0), tone("blip", 2.0)});
        ASSERT_TRUE(audio->isOpen());
        // The mixer stamps a paused channel with the tick count, which reads 0 (not paused) in the
        // first millisecond after the audio starts.
        while (SDL_GetTicks() == 0)
            SDL_Delay(1);
    }
    void TearDown() override { audio.reset(); }

    static int playing() { return Mix_Playing(-1); }

    std::unique_ptr<app::MixerAudio> audio;
};

TEST_F(MixerAudioTest, OverlappingOneShotsAllSoundBeyondTheFirstChannels) {
    for (int i = 0; i < 150; ++i) {
        audio->playOneShot(i % 2 == 0 ? "hum" : "blip", 1.0f, 1.0f);
    }
    EXPECT_EQ(playing(), 150);
    EXPECT_GE(Mix_AllocateChannels(-1), 150);
}

TEST_F(MixerAudioTest, EachOneShotKeepsItsOwnVolume) {
    audio->playOneShot("hum", 0.5f, 1.0f);
    audio->playOneShot("hum", 1.0f, 1.0f);
    audio->playOneShot("hum", 3.0f, 1.0f);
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

TEST_F(MixerAudioTest, PauseHoldsWhatPlaysAndDropsNewOneShots) {
    audio->playOneShot("hum", 1.0f, 1.0f);
    audio->playOneShot("blip", 1.0f, 1.0f);
    audio->setPaused(true);
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio->playOneShot("hum", 1.0f, 1.0f);
    EXPECT_EQ(playing(), 2);

    audio->setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(playing(), 2);
    audio->playOneShot("hum", 1.0f, 1.0f);
    EXPECT_EQ(playing(), 3);
}

TEST_F(MixerAudioTest, PitchPicksAVariantAWholeSemitoneAway) {
    audio->playOneShot("hum", 1.0f, 1.0f);
    audio->playOneShot("hum", 1.0f, 2.0f);
    audio->playOneShot("hum", 1.0f, 1.02f);
    audio->playOneShot("hum", 1.0f, 0.0f);
    const Mix_Chunk* base = Mix_GetChunk(0);
    const Mix_Chunk* octaveUp = Mix_GetChunk(1);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(octaveUp, nullptr);
    EXPECT_NEAR(static_cast<double>(base->alen) / octaveUp->alen, 2.0, 0.001);
    EXPECT_EQ(Mix_GetChunk(2), base) << "less than half a semitone plays the clip as it is";
    EXPECT_EQ(Mix_GetChunk(3), base) << "a pitch that is no pitch plays the clip as it is";
}

TEST_F(MixerAudioTest, UnknownClipPlaysNothing) {
    audio->playOneShot("noSuchClip", 1.0f, 1.0f);
    audio->playOneShot("noSuchClip", 1.0f, 1.0f);
    EXPECT_EQ(playing(), 0);
}

TEST(MixerAudioWithoutDevice, StaysSilentAndHarmless) {
    setenv("SDL_AUDIODRIVER", "noSuchDriver", 1);
    app::MixerAudio audio({tone("hum", 0.1)});
    EXPECT_FALSE(audio.isOpen());
    audio.playOneShot("hum", 1.0f, 1.0f);
    audio.setListenerVolume(0.0f);
    audio.setPaused(true);
    audio.setPaused(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
