/*
 * Drives a mixer as an audio device would, asking for buffers of given sizes, and compares the
 * output samples with hand-worked values. Voices are clips played once and then dropped, while
 * music loops until replaced; both are scaled by their volumes and summed into one clamped 16-bit
 * stream. Positions live in the mixer between buffers, so the order of play, pause and mix calls
 * decides what is heard. Each table case acts on a fresh mixer and returns what it heard.
 */
#include "app/audio/VoiceMixer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <numeric>
#include <string>
#include <vector>

namespace {

using app::VoiceMixer;
using Samples = std::vector<std::int16_t>;

// The next buffers the device would ask for, one after another, as one run of samples.
Samples mixed(VoiceMixer& mixer, std::initializer_list<std::size_t> buffers) {
    Samples out;
    for (const std::size_t size : buffers) {
        Samples buffer(size, 12345); // stale device memory: every sample must be written
        mixer.mix(buffer);
        out.insert(out.end(), buffer.begin(), buffer.end());
    }
    return out;
}

Samples concat(const Samples& first, const Samples& second) {
    Samples out = first;
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

// Short clips with easily told values, so a sum shows which sources took part: 1100 is steps plus
// flat, 101 is steps plus tune.
const Samples steps{100, 200, 300};
const Samples flat(3, 1000);
const Samples loud(2, 30000);
const Samples quietLoud(2, -30000);
const Samples tune{1, 2, 3};
const Samples otherTune{7, 8};
// Longer than the mixer works through at once.
const Samples ramp = [] {
    Samples samples(600);
    // The values 1 to 600 all differ, so a sample skipped or repeated partway would show.
    std::iota(samples.begin(), samples.end(), std::int16_t{1});
    return samples;
}();

struct Case {
    std::string name;
    std::function<Samples(VoiceMixer&)> run;
    Samples expected;
    // Counts voices only: looping music leaves it at 0, and so does a clip whose last sample fell
    // exactly at a buffer's end.
    std::size_t soundingAfter = 0;
};

TEST(VoiceMixer, MixesVoicesAndMusicAsTheyWereAskedFor) {
    const std::vector<Case> cases{
        {"two voices sum",
         [](VoiceMixer& m) {
             m.play(1, steps, 1.0f);
             m.play(2, flat, 1.0f);
             return mixed(m, {4});
         },
         {1100, 1200, 1300, 0}},
        {"a loud sum clamps to 16 bits either way",
         [](VoiceMixer& m) {
             m.play(1, loud, 1.0f);
             m.play(2, loud, 1.0f);
             const Samples up = mixed(m, {2});
             // The first two voices ended with the previous buffer, so these sum alone to -60000
             // and clamp at the lower limit.
             m.play(3, quietLoud, 1.0f);
             m.play(4, quietLoud, 1.0f);
             return concat(up, mixed(m, {2}));
         },
         {32767, 32767, -32768, -32768}},
        {"each voice's volume scales it, clamped to 0..1",
         [](VoiceMixer& m) {
             m.play(1, steps, 0.5f);
             // A volume of 3 counts as 1, so flat stays at 1000 and the first sample is 50 + 1000.
             m.play(2, flat, 3.0f);
             return mixed(m, {3});
         },
         {1050, 1100, 1150}},
        {"the effects volume scales the voices and not the music",
         [](VoiceMixer& m) {
             m.setEffectsVolume(0.5f);
             m.setMusic(tune);
             m.play(1, flat, 1.0f);
             return mixed(m, {3});
         },
         {501, 502, 503}},
        {"the music volume scales the music and not the voices",
         [](VoiceMixer& m) {
             m.setMusicVolume(0.0f);
             m.setMusic(tune);
             m.play(1, steps, 1.0f);
             return mixed(m, {3});
         },
         {100, 200, 300}},
        {"a clip ending mid-buffer leaves silence and its voice is gone",
         [](VoiceMixer& m) {
             m.play(1, steps, 1.0f);
             return mixed(m, {2, 3});
         },
         {100, 200, 300, 0, 0}},
        {"a clip longer than the mixer's step plays whole",
         [](VoiceMixer& m) {
             m.play(1, ramp, 1.0f);
             return mixed(m, {1000});
         },
         concat(ramp, Samples(400, 0))},
        {"the music loops seamlessly across buffer ends",
         [](VoiceMixer& m) {
             m.setMusic(tune);
             // The buffers come out as 1 2, then 3 1, then 2 3 1, with the loop wrapping inside
             // the second and third.
             return mixed(m, {2, 2, 3});
         },
         {1, 2, 3, 1, 2, 3, 1}},
        {"a new track starts at its beginning and an empty one stops the music",
         [](VoiceMixer& m) {
             m.setMusic(tune);
             const Samples first = mixed(m, {2});
             m.setMusic(otherTune);
             // otherTune's two samples loop to 7 8 7; the third sample of tune, not yet heard, is
             // dropped.
             const Samples second = mixed(m, {3});
             m.setMusic({});
             return concat(concat(first, second), mixed(m, {1}));
         },
         {1, 2, 7, 8, 7, 0}},
        {"stop removes that voice alone, and an unknown or ended voice's stop touches nothing",
         [](VoiceMixer& m) {
             m.play(1, steps, 1.0f);
             m.play(2, flat, 1.0f);
             const Samples before = mixed(m, {1});
             m.stop(1);
             m.stop(99);
             return concat(before, mixed(m, {2}));
         },
         {1100, 1000, 1000}},
        {"pause outputs silence and resumes where it was",
         [](VoiceMixer& m) {
             m.setMusic(tune);
             m.play(1, steps, 1.0f);
             const Samples before = mixed(m, {1});
             m.setPaused(true);
             const Samples paused = mixed(m, {2});
             m.setPaused(false);
             // Music and voice both go on from their second samples: 2 + 200, then 3 + 300.
             return concat(concat(before, paused), mixed(m, {2}));
         },
         {101, 0, 0, 202, 303}},
        {"a voice started while paused sounds at once and the held ones wait",
         [](VoiceMixer& m) {
             m.play(1, steps, 1.0f);
             m.setPaused(true);
             m.play(2, flat, 1.0f);
             // flat plays out during the pause, so steps is heard alone afterwards, from its first
             // sample.
             const Samples paused = mixed(m, {3});
             m.setPaused(false);
             return concat(paused, mixed(m, {3}));
         },
         {1000, 1000, 1000, 100, 200, 300}},
        {"music asked for while paused waits at its start",
         [](VoiceMixer& m) {
             m.setPaused(true);
             m.setMusic(tune);
             const Samples paused = mixed(m, {2});
             m.setPaused(false);
             return concat(paused, mixed(m, {2}));
         },
         {0, 0, 1, 2}},
        {"a held voice is still sounding",
         [](VoiceMixer& m) {
             m.play(1, steps, 1.0f);
             m.setPaused(true);
             // Five samples pass, more than the three in steps, yet the held voice does not
             // advance and so has not ended.
             return mixed(m, {5});
         },
         {0, 0, 0, 0, 0},
         1},
    };
    for (const Case& test : cases) {
        VoiceMixer mixer;
        EXPECT_EQ(test.run(mixer), test.expected) << test.name;
        // Read after run, since mixing is what carries the voices to their end.
        EXPECT_EQ(mixer.voicesSounding(), test.soundingAfter) << test.name;
    }
}

// Far more voices than the mixer first makes room for all sound together.
TEST(VoiceMixer, EveryOverlappingVoiceSounds) {
    VoiceMixer mixer;
    const Samples one{1, 1};
    for (engine::VoiceId voice = 1; voice <= 150; ++voice)
        mixer.play(voice, one, 1.0f);
    EXPECT_EQ(mixer.voicesSounding(), 150u);
    // Each voice adds 1, so a sum of 150 shows that none was left out; by the third sample the
    // clips have ended.
    EXPECT_EQ(mixed(mixer, {3}), (Samples{150, 150, 0}));
    EXPECT_EQ(mixer.voicesSounding(), 0u);
}

} // namespace
