/*
 * Checks what AudioSystem passes on to its device compared with what the game asks for. A
 * recording backend stands in for the device and notes the calls, while the system keeps its own
 * lists of requests and voices. The tests cover merging and stealing of voices, pausing, the
 * volumes, a change of device during music, and the dip in the music under an impact. Time comes
 * in through the arguments of play and update, so no real clock is involved.
 */
#include "engine/Audio.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioSystem;

// Notes every call the audio system makes of the device, in order.
class RecordingBackend final : public engine::AudioBackend {
public:
    void playVoice(engine::VoiceId voice, std::string_view clip, float volume, float) override {
        calls.push_back("play " + std::string(clip) + " #" + std::to_string(voice));
        lastVolume = volume;
    }
    void stopVoice(engine::VoiceId voice) override { calls.push_back("stop #" + std::to_string(voice)); }
    // The volume calls only keep the latest value and stay out of the list, so tests can compare
    // the list exactly.
    void setListenerVolume(float volume) override { listenerVolume = volume; }
    void setMusic(std::string_view clip) override { calls.push_back("music " + std::string(clip)); }
    void setMusicVolume(float volume) override { musicVolume = volume; }
    void setPaused(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }

    std::vector<std::string> calls;
    // Real volumes lie between 0 and 1, so -1 shows that the device has not been told one.
    float lastVolume = -1;
    float listenerVolume = -1;
    float musicVolume = -1;
};

constexpr float frame = 1.0f / 60;

class AudioSystemTest : public ::testing::Test {
protected:
    AudioSystemTest() {
        audio.setBackend(backend);
        audio.setRecording(true);
        // Attaching the backend may already send it the current state; clearing leaves only what
        // the test causes.
        backend->calls.clear();
    }
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    AudioSystem audio;
};

TEST_F(AudioSystemTest, EveryRequestIsRecordedWhileTheDeviceHearsOnlyTheVoicesLeft) {
    audio.voiceLimit().setClipLength("coin", 0.3);
    // Thirteen coins arrive within 0.048 s, four to a frame, far less than the 0.3 s a coin lasts.
    // Most of them are therefore merged into voices already sounding.
    for (int i = 0; i < 13; ++i)
        audio.play({"coin"}, 1, 1, 1 + i / 4, i * 0.004);
    audio.voiceLimit().setClipLength("thud", 2);
    for (int i = 0; i < 5; ++i)
        audio.play({"thud"}, 1, 1, 20 + i * 6, 1 + i * 0.1);

    EXPECT_EQ(audio.played().size(), 18u) << "the game's requests as it made them";
    ASSERT_EQ(audio.voices().size(), 18u);
    int started = 0;
    for (const AudioSystem::Voice& voice : audio.voices())
        started += voice.isMerged ? 0 : 1;
    // Two coins and all five thuds start a voice. The thuds are 0.1 s apart and last 2 s, so the
    // first four still sound when the fifth arrives.
    EXPECT_EQ(started, 7);
    const AudioSystem::Voice& fifthThud = audio.voices().back();
    // Entries 0 to 12 are the coins, so 13 is the first thud.
    EXPECT_EQ(fifthThud.stolen, audio.voices()[13].voice) << "the first thud makes room";
    // The stolen voice stops before the new one starts, so five never sound at once.
    ASSERT_GE(backend->calls.size(), 2u);
    EXPECT_EQ(backend->calls[backend->calls.size() - 2], "stop #" + std::to_string(fifthThud.stolen));
    EXPECT_EQ(backend->calls.back(), "play thud #" + std::to_string(fifthThud.voice));
    EXPECT_EQ(backend->calls.size(), 8u) << "seven voices and one stop";
}

TEST_F(AudioSystemTest, WhilePausedTheGamesRequestIsRecordedButStartsNoVoiceAndTheInterfacesSounds) {
    audio.setPaused(true);
    audio.play({"coin"}, 1, 1, 1, 0);
    EXPECT_EQ(audio.played().size(), 1u);
    EXPECT_TRUE(audio.voices().empty());
    // The last argument marks a sound of the interface, which is allowed to start during a pause.
    audio.play({"click"}, 1, 1, 1, 0, true);
    ASSERT_EQ(audio.voices().size(), 1u);
    EXPECT_EQ(audio.voices()[0].clip, "click");
    audio.setPaused(false);
    audio.play({"coin"}, 1, 1, 2, 0.01);
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"pause", "play click #1", "resume", "play coin #2"}))
        << "nothing to merge into: the paused request made no voice";
}

TEST_F(AudioSystemTest, TheSoundSwitchAndTheEffectsVolumeScaleTheEffectsAndLeaveTheMusic) {
    audio.setMusicVolume(0.8f);
    audio.setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(backend->listenerVolume, 0.5f);
    // The device hears the product of switch and effects volume: 0 times 0.5 is 0, and the music
    // is not touched by either.
    audio.setListenerVolume(0);
    EXPECT_FLOAT_EQ(backend->listenerVolume, 0);
    EXPECT_FLOAT_EQ(backend->musicVolume, 0.8f);
    audio.setListenerVolume(1);
    // Values outside 0 to 1 are clamped: 1.7 becomes 1 here, and -0.2 becomes 0 for the music
    // below.
    audio.setEffectsVolume(1.7f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1);
    audio.setMusicVolume(-0.2f);
    EXPECT_FLOAT_EQ(backend->musicVolume, 0);
}

TEST_F(AudioSystemTest, MusicKeepsPlayingWhenItsTrackIsAskedForAgainAndANewDeviceTakesItUp) {
    audio.playMusic({"dawn"});
    audio.playMusic({"dawn"});
    audio.playMusic({"dusk"});
    // The second request for "dawn" is recorded but not sent on, since sending it could start the
    // track afresh.
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"music dawn", "music dusk"}));
    EXPECT_EQ(audio.musicRequests(), (std::vector<std::string>{"dawn", "dawn", "dusk"}));
    audio.setMusicVolume(0.6f);
    audio.setPaused(true);

    // The window opens its sound device after the first picture, once the theme has asked.
    auto device = std::make_shared<RecordingBackend>();
    audio.setBackend(device);
    // A new device is brought up to date with the pause and the current track only; "dawn" is over
    // and is not repeated.
    EXPECT_EQ(device->calls, (std::vector<std::string>{"pause", "music dusk"}));
    EXPECT_FLOAT_EQ(device->musicVolume, 0.6f);

    audio.playMusic({});
    EXPECT_EQ(device->calls.back(), "music ");
    EXPECT_EQ(audio.music(), "");
}

// The duck's envelope, frame by frame: down to its level, held, and back, and only under impacts.
TEST_F(AudioSystemTest, AnImpactDipsTheMusicShortlyAndItRecovers) {
    audio.setMusicDuck({.level = 0.4f, .down = 0.04f, .hold = 0.15f, .up = 0.6f});
    // Only clips named here dip the music, which is why "whoosh" leaves the gain at 1.
    audio.setDuckingClips({"punch"});
    audio.setMusicVolume(0.5f);
    audio.play({"whoosh"}, 1, 1, 1, 0);
    audio.update(frame);
    EXPECT_FLOAT_EQ(audio.duckGain(), 1) << "not an impact";

    audio.play({"punch"}, 1, 1, 2, 0.1);
    std::vector<float> gains;
    // A frame is 16.7 ms and gains[i] is the gain after i + 1 frames. So gains[2] is at 50 ms,
    // past the 40 ms fall; gains[7] at 133 ms, within the hold; gains[9] at 167 ms, past it. The
    // hold counts from the impact, so the recovery ends at 0.15 + 0.6 = 0.75 s, and gains[47] at
    // 0.8 s is back at 1.
    for (int i = 0; i < 60; ++i) {
        audio.update(frame);
        gains.push_back(audio.duckGain());
    }
    EXPECT_LT(gains[0], 1.0f) << "the dip begins on the next frame";
    EXPECT_FLOAT_EQ(gains[2], 0.4f) << "down within 40 ms";
    EXPECT_FLOAT_EQ(gains[7], 0.4f) << "held until 150 ms after the impact";
    EXPECT_GT(gains[9], 0.4f);
    EXPECT_LT(gains[40], 1.0f) << "recovering over 0.6 s";
    EXPECT_FLOAT_EQ(gains[47], 1.0f);
    for (std::size_t i = 9; i < gains.size(); ++i)
        EXPECT_GE(gains[i], gains[i - 1]) << "the recovery only rises";
    EXPECT_FLOAT_EQ(backend->musicVolume, 0.5f) << "the device has the slider's volume again";

    // A second impact mid-recovery dips from where the music is, without jumping back up first.
    audio.play({"punch"}, 1, 1, 3, 2);
    // Twenty frames are 0.33 s, which is 0.18 s into the 0.6 s recovery, so the gain lies strictly
    // between 0.4 and 1.
    for (int i = 0; i < 20; ++i)
        audio.update(frame);
    const float midway = audio.duckGain();
    ASSERT_LT(midway, 1.0f);
    ASSERT_GT(midway, 0.4f);
    audio.duckMusic();
    audio.update(frame);
    EXPECT_LT(audio.duckGain(), midway);
    // The device gets the slider's volume times the gain; the slider's own value stays as set.
    EXPECT_FLOAT_EQ(backend->musicVolume, 0.5f * audio.duckGain());
}

} // namespace
