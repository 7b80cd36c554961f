/*
 * Checks that sounds rendered in the background reach the audio system and follow the game's pause
 * and mute. Each case starts the rendering, polls until the sounds are installed, then plays one
 * and asks SDL_mixer for its state.
 */
#include "app/BackgroundSounds.hpp"

#include "tests/support/TempDir.hpp"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace app {
namespace {

// The dummy driver mixes without any sound hardware, so this runs headless.
TEST(BackgroundSoundsTest, TheSoundsJoinOnceRenderedPausedOrMutedAsTheGameIs) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir dir;
    const auto catalogue = dir.path() / "clips.json";
    std::ofstream(catalogue)
        << R"({"clips": {"hum": {"duration": 2, "layers": [{"wave": "sine", "freq": 220}]}}})";
    // A pause leaves no channel playing but the volume full; a mute lets the sound play at volume
    // 0.
    const struct {
        bool paused;
        bool mute;
        int playing;
        int masterVolume;
    } cases[] = {
        {false, false, 1, MIX_MAX_VOLUME},
        {true, false, 0, MIX_MAX_VOLUME},
        {false, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "paused " << c.paused << ", mute " << c.mute);
        engine::AudioSystem audio;
        BackgroundSounds sounds(catalogue, c.mute, std::chrono::steady_clock::now());
        EXPECT_FALSE(sounds.isRendering());
        sounds.start();
        EXPECT_TRUE(sounds.isRendering());
        // Waits at most 500 * 10 ms, about 5 seconds.
        for (int wait = 0; wait < 500 && sounds.isRendering(); ++wait) {
            sounds.installWhenReady(audio, c.paused);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(sounds.isRendering()) << "the sounds never joined";
        audio.play({"hum"}, 1, 1, 0);
        // The clip lasts 2 seconds, so it is still sounding when counted. For both calls -1 means
        // all channels, and as a volume it only asks.
        EXPECT_EQ(Mix_Playing(-1), c.playing);
        EXPECT_EQ(Mix_MasterVolume(-1), c.masterVolume);
    }
}

} // namespace
} // namespace app
