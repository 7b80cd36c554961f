/*
 * Checks the path from a JSON catalogue to finished samples: parseClipRecipes reads recipes,
 * renderClip turns one into PCM, and the loadClipCatalogue functions do both and collect errors
 * beside the clips that worked. The GameCatalogue tests judge the game's own catalogue, loaded
 * once and shared. The others feed small inline catalogues and compare rendered sound, parsed
 * layers or error messages with expected ones. Sound is judged by measures on the samples, such as
 * peak, length and sign changes, rather than against stored recordings.
 */
#include "app/audio/ClipSynth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path cataloguePath =
    std::filesystem::path(VREL_TEST_CONTENT_DIR) / "audio" / "clips.json";

// Sign changes per second between the first and the last change, so a quiet tail that rounds to
// silence does not dilute the count; for a tone whose fundamental dominates this is twice its frequency.
double crossingsPerSecond(const std::vector<std::int16_t>& samples) {
    // The count is turned into a rate with clipSampleRate, not the clip's own sampleRate, so it
    // suits clips rendered at that rate.
    int crossings = 0;
    int previousSign = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Gives -1, 0 or 1. Samples of 0 are passed over and leave previousSign alone, so a wave
        // that touches 0 on its way from plus to minus counts once.
        const int sign = (samples[i] > 0) - (samples[i] < 0);
        if (sign != 0 && previousSign != 0 && sign != previousSign) {
            first = crossings == 0 ? i : first;
            last = i;
            ++crossings;
        }
        if (sign != 0) {
            previousSign = sign;
        }
    }
    // Fewer than two changes span no time, and the division below would be by 0.
    if (crossings < 2) {
        return 0.0;
    }
    // Changes enclose one interval fewer than their number: 11 changes spread over 0.0125 s give
    // 10 / 0.0125 = 800 a second, the mark of a 400 Hz tone.
    return (crossings - 1) * static_cast<double>(app::clipSampleRate) / static_cast<double>(last - first);
}

// Full scale is 32767, so a sample of -32768 comes out slightly above 1 and fails the upper limit
// tested below. A clip without samples gives 0.
float peakOf(const app::ClipPcm& clip) {
    int peak = 0;
    for (const std::int16_t sample : clip.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return static_cast<float>(peak) / 32767.0f;
}

// The pointer leads into the catalogue's own vector, so it holds only while the catalogue lives
// and its clips stay put. An unknown name gives null.
const app::ClipPcm* findClip(const app::ClipCatalogue& catalogue, const std::string& name) {
    const auto found = std::find_if(catalogue.clips.begin(), catalogue.clips.end(),
                                    [&](const app::ClipPcm& clip) { return clip.name == name; });
    return found == catalogue.clips.end() ? nullptr : &*found;
}

// Counting starts at 1: a stem of "jump" and a count of 2 give jump1 and jump2.
std::vector<std::string> numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        names.push_back(stem + std::to_string(i));
    }
    return names;
}

// The names the catalogue must provide: 11 single clips and 48 from numbered series. The list is
// kept by hand, so a sound added to the game is checked only once it is added here too.
std::vector<std::string> gameClipNames() {
    std::vector<std::string> names = {"completeLink",  "collectBonus", "dash",       "win",
                                      "victory",       "loser",        "coinBounce", "coinPickup",
                                      "obstacleBreak", "buttonClick",  "weaponReady"};
    for (const auto& [stem, count] : std::vector<std::pair<std::string, int>>{{"whoosh", 3},
                                                                              {"collect", 8},
                                                                              {"bite", 3},
                                                                              {"punch", 4},
                                                                              {"simplePunch", 3},
                                                                              {"wood", 4},
                                                                              {"metal", 4},
                                                                              {"glass", 4},
                                                                              {"bodyFall", 3},
                                                                              {"jump", 2},
                                                                              {"death", 3},
                                                                              {"positive", 3},
                                                                              {"step", 4}}) {
        const auto series = numbered(stem, count);
        names.insert(names.end(), series.begin(), series.end());
    }
    return names;
}

// The catalogue is loaded and rendered once for the whole suite rather than per test. As all tests
// share it, they must only read it.
class GameCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        catalogue = new app::ClipCatalogue(app::loadClipCatalogueFile(cataloguePath));
    }
    static void TearDownTestSuite() { delete catalogue; }
    static app::ClipCatalogue* catalogue;
};
// Null until SetUpTestSuite runs, before the first test of the suite.
app::ClipCatalogue* GameCatalogue::catalogue = nullptr;

TEST_F(GameCatalogue, LoadsWithoutErrorsAndHoldsEveryClipTheGameNames) {
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list. The same holds for the other checks in these tests that print the first error.
    EXPECT_TRUE(catalogue->errors.empty()) << catalogue->errors.front();
    for (const std::string& name : gameClipNames()) {
        EXPECT_NE(findClip(*catalogue, name), nullptr) << name;
    }
}

TEST_F(GameCatalogue, EveryClipIsShortNormalisedAndStartsAndEndsAtRest) {
    const std::vector<std::string> longerClips = {"win", "victory", "loser"};
    for (const app::ClipPcm& clip : catalogue->clips) {
        if (clip.loop) {
            continue; // the music, whose own test follows
        }
        SCOPED_TRACE(clip.name);
        ASSERT_FALSE(clip.samples.empty());
        const float seconds = static_cast<float>(clip.samples.size()) / app::clipSampleRate;
        // The three clips that mark the end of a level may last up to 2 seconds; the rest must
        // stay within 0.6.
        const bool mayRunLong =
            std::find(longerClips.begin(), longerClips.end(), clip.name) != longerClips.end();
        EXPECT_LE(seconds, mayRunLong ? 2.0f : 0.6f);
        // The lower limit catches a clip that renders almost silent, the upper one a sample beyond
        // full scale.
        EXPECT_GE(peakOf(clip), 0.2f);
        EXPECT_LE(peakOf(clip), 1.0f);
        // A first or last sample away from 0 is a jump from or to silence, which is heard as a
        // click.
        EXPECT_EQ(clip.samples.front(), 0) << "would click on start";
        EXPECT_EQ(clip.samples.back(), 0) << "would click on stop";
    }
}

// Music sits under the effects, and its end runs into its start with no step a listener would hear
// as a click: the join is no steeper than what the music itself does between nearly any two samples.
TEST_F(GameCatalogue, EveryMusicLoopIsQuietSmallAndJoinsWithoutASeam) {
    int loops = 0;
    for (const app::ClipPcm& clip : catalogue->clips) {
        if (!clip.loop) {
            continue;
        }
        SCOPED_TRACE(clip.name);
        ++loops;
        ASSERT_GT(clip.samples.size(), 2u);
        EXPECT_EQ(clip.sampleRate, 22050);
        // Loops have a sample rate of their own, so their length is worked out from that and not
        // from clipSampleRate.
        const float seconds = static_cast<float>(clip.samples.size()) / static_cast<float>(clip.sampleRate);
        EXPECT_GE(seconds, 2.0f);
        EXPECT_LE(seconds, 8.0f);
        EXPECT_LE(peakOf(clip), 0.35f);
        // The size of every step between neighbouring samples, sorted so that a rank can be read
        // off as a percentile.
        std::vector<int> steps;
        for (std::size_t i = 1; i < clip.samples.size(); ++i) {
            steps.push_back(std::abs(clip.samples[i] - clip.samples[i - 1]));
        }
        std::sort(steps.begin(), steps.end());
        const int join = std::abs(clip.samples.front() - clip.samples.back());
        // The step from the last sample back to the first may be as large as the 99th percentile.
        // A loop of 44100 samples has 44099 steps and the limit is the one at index 43658, with
        // 440 ranked above it.
        EXPECT_LE(join, steps[steps.size() * 99 / 100]);
    }
    // Without this the test would pass on a catalogue with no loops at all.
    EXPECT_GE(loops, 6) << "one track per theme";
}

TEST_F(GameCatalogue, NoTwoClipsSoundTheSame) {
    // Compares each pair once. The match is sample by sample, so it catches a clip whose settings
    // never reach its sound, not two that merely resemble each other.
    for (std::size_t a = 0; a < catalogue->clips.size(); ++a) {
        for (std::size_t b = a + 1; b < catalogue->clips.size(); ++b) {
            EXPECT_NE(catalogue->clips[a].samples, catalogue->clips[b].samples)
                << catalogue->clips[a].name << " and " << catalogue->clips[b].name;
        }
    }
}

TEST_F(GameCatalogue, CollectSeriesRisesStepByStep) {
    double previous = 0.0;
    for (const std::string& name : numbered("collect", 8)) {
        const app::ClipPcm* clip = findClip(*catalogue, name);
        ASSERT_NE(clip, nullptr) << name;
        const double rate = crossingsPerSecond(clip->samples);
        // Each clip must cross zero over 4 per cent more often than the one before. A semitone is
        // close to 6 per cent, so a rise of one semitone passes with some room for the error of
        // the count. The first clip is compared with 0 and only has to sound.
        EXPECT_GT(rate, previous * 1.04) << name << " is not a step above the one before";
        previous = rate;
    }
}

// Noise is the wave most likely to differ between runs, so one recipe with noise, drive and a
// moving filter is rendered twice from the same recipe. Then the whole catalogue is loaded twice,
// which also covers the parsing and any state carried from one clip to the next.
TEST(ClipSynth, RendersTheSameSamplesEveryTime) {
    const app::ClipRecipeSet recipes = app::parseClipRecipes(
        R"({"clips": {"hiss": {"duration": 0.1, "layers": [{"wave": "noise", "drive": 2,
            "filter": {"type": "bandpass", "cutoff": 800, "cutoffEnd": 3000}}]}}})",
        "inline");
    ASSERT_EQ(recipes.recipes.size(), 1u);
    EXPECT_EQ(app::renderClip(recipes.recipes[0]).samples, app::renderClip(recipes.recipes[0]).samples);

    const app::ClipCatalogue first = app::loadClipCatalogueFile(cataloguePath);
    const app::ClipCatalogue second = app::loadClipCatalogueFile(cataloguePath);
    ASSERT_EQ(first.clips.size(), second.clips.size());
    for (std::size_t i = 0; i < first.clips.size(); ++i) {
        EXPECT_EQ(first.clips[i].samples, second.clips[i].samples) << first.clips[i].name;
    }
}

TEST(ClipSynth, OscillatorsSoundAtTheirFrequencyTimesPitch) {
    // The layer's JSON, the clip's pitch and the sign changes expected per second, which are 2 *
    // freq * pitch.
    struct Row {
        const char* layer;
        float pitch;
        double expectedCrossings;
    };
    // The last row gives 441 * 1.5 * 2 = 1323. Its filter weakens the harmonics of the square wave
    // but must leave the frequency alone.
    const std::vector<Row> rows = {
        {R"({"wave": "sine", "freq": 441})", 1.0f, 882.0},
        {R"({"wave": "square", "freq": 441})", 1.0f, 882.0},
        {R"({"wave": "triangle", "freq": 441})", 1.0f, 882.0},
        {R"({"wave": "saw", "freq": 441})", 1.0f, 882.0},
        {R"({"wave": "sine", "freq": 441})", 2.0f, 1764.0},
        {R"({"wave": "square", "freq": 441, "filter": {"type": "lowpass", "cutoff": 600}})", 1.5f, 1323.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layer);
        // The pitch belongs to the clip and the wave to the layer, so the two are set at different
        // depths of the JSON.
        const std::string text = std::string(R"({"clips": {"tone": {"duration": 0.5, "pitch": )") +
                                 std::to_string(row.pitch) + R"(, "layers": [)" + row.layer + "]}}}";
        const app::ClipCatalogue catalogue = app::loadClipCatalogue(text, "inline");
        ASSERT_EQ(catalogue.clips.size(), 1u) << catalogue.errors.front();
        // Two per cent of 882 allows about 17 changes a second either way.
        EXPECT_NEAR(crossingsPerSecond(catalogue.clips[0].samples), row.expectedCrossings,
                    row.expectedCrossings * 0.02);
    }
}

TEST(ClipSynth, SweepRisesAcrossTheLayer) {
    const app::ClipCatalogue catalogue = app::loadClipCatalogue(
        R"({"clips": {"rise": {"duration": 0.4, "layers": [{"wave": "sine", "freq": 200, "freqEnd": 2000}]}}})",
        "inline");
    ASSERT_EQ(catalogue.clips.size(), 1u);
    // The halves are measured apart. Were the frequency to rise by equal amounts, they would
    // average 650 and 1550 Hz, a ratio of about 2.4, and fail; rising by equal ratios gives about
    // 3.2, the square root of 2000 / 200. The factor of 2.5 tells the two apart.
    const auto& samples = catalogue.clips[0].samples;
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    EXPECT_GT(crossingsPerSecond({middle, samples.end()}),
              2.5 * crossingsPerSecond({samples.begin(), middle}));
}

TEST(ClipCatalogue, FaultyEntryIsReportedByClipAndFieldWhileTheOthersLoad) {
    struct Row {
        const char* entry;
        const char* field; // empty when the fault is the entry as a whole
    };
    // The fault is named at the field to mend, which is not always where a value is wrong. A lone
    // layer with gain 0, or notes that are all rests, leave nothing to hear and count against
    // "layers". Two notes of 0.15 s at a step of 0.1 end at 0.25, past a clip of 0.2, and count
    // against the layer's length. A loop may let a layer run past its end, yet the layer may not
    // be longer than the loop: 0.3 against 0.2.
    const std::vector<Row> rows = {
        {R"(3)", ""},
        {R"({"duration": 0.2})", "layers"},
        {R"({"duration": "long", "layers": [{"wave": "sine", "freq": 440}]})", "duration"},
        {R"({"duration": 9, "layers": [{"wave": "sine", "freq": 440}]})", "duration"},
        {R"({"duration": 0.2, "layers": []})", "layers"},
        {R"({"duration": 0.2, "layers": [{"wave": "sqare", "freq": 440}]})", "layers[0].wave"},
        {R"({"duration": 0.2, "layers": [{"wave": "sine"}]})", "layers[0].freq"},
        {R"({"duration": 0.2, "layers": [{"wave": "sine", "frq": 440}]})", "layers[0].frq"},
        {R"({"duration": 0.2, "layers": [{"wave": "noise"}, {"wave": "noise", "start": 0.3}]})",
         "layers[1].start"},
        {R"({"duration": 0.2, "layers": [{"wave": "noise", "start": 0.1, "length": 0.2}]})",
         "layers[0].length"},
        {R"({"duration": 0.2, "layers": [{"wave": "noise", "envelope": {"sustain": 2}}]})",
         "layers[0].envelope.sustain"},
        {R"({"duration": 0.2, "layers": [{"wave": "noise", "filter": {"type": "lowpass", "cutoff": 5}}]})",
         "layers[0].filter.cutoff"},
        {R"({"duration": 0.2, "layers": [{"wave": "noise", "filter": {"cutoff": 500}}]})",
         "layers[0].filter.type"},
        {R"({"duration": 0.2, "layers": [{"wave": "noise", "tremolo": {"rate": 10}}]})",
         "layers[0].tremolo.depth"},
        {R"({"duration": 0.2, "seed": -1, "layers": [{"wave": "noise"}]})", "seed"},
        {R"({"duration": 0.2, "layers": [{"wave": "noise", "gain": 0}]})", "layers"},
        {R"({"variantOf": "nothing"})", "variantOf"},
        {R"({"variantOf": "good", "pitch": "high"})", "pitch"},
        {R"({"loop": "yes", "duration": 0.2, "layers": [{"wave": "noise"}]})", "loop"},
        {R"({"loop": true, "sampleRate": 16000, "duration": 0.2, "layers": [{"wave": "noise"}]})",
         "sampleRate"},
        {R"({"loop": true, "duration": 17, "layers": [{"wave": "noise"}]})", "duration"},
        {R"({"loop": true, "duration": 0.2, "layers": [{"wave": "noise", "start": 0.1, "length": 0.3}]})",
         "layers[0].length"},
        {R"({"duration": 0.2, "layers": [{"wave": "sine", "notes": {"step": 0.1, "length": 0.1, "play": ["H4"]}}]})",
         "layers[0].notes.play[0]"},
        {R"({"duration": 0.2, "layers": [{"wave": "sine", "notes": {"step": 0.1, "length": 0.1, "play": [4]}}]})",
         "layers[0].notes.play[0]"},
        {R"({"duration": 0.2, "layers": [{"wave": "sine", "notes": {"step": 0.1, "length": 0.1}}]})",
         "layers[0].notes.play"},
        {R"({"duration": 0.2, "layers": [{"wave": "sine", "freq": 440,
             "notes": {"step": 0.1, "length": 0.1, "play": ["C4"]}}]})",
         "layers[0].freq"},
        {R"({"duration": 0.2, "layers": [{"wave": "sine", "notes": {"step": 0.1, "length": 0.1, "play": ["-"]}}]})",
         "layers"},
        {R"({"duration": 0.2, "layers": [{"wave": "sine", "notes": {"step": 0.1, "length": 0.15, "play": ["C4", "C4"]}}]})",
         "layers[0].length"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        // The good entry stands beside the bad one to show that a fault stays with its clip. It is
        // also the base that one of the faulty variants names.
        const std::string text =
            std::string(R"({"clips": {"bad": )") + row.entry +
            R"(, "good": {"duration": 0.1, "layers": [{"wave": "sine", "freq": 440}]}}})";
        const app::ClipCatalogue catalogue = app::loadClipCatalogue(text, "test.json");
        // Exactly one error: a fault is neither lost nor reported again by a later stage.
        ASSERT_EQ(catalogue.errors.size(), 1u);
        const std::string& error = catalogue.errors[0];
        // The message must lead its reader to the place: the source, the clip and, where there is
        // one, the path of the field with the indexes of its arrays.
        EXPECT_NE(error.find("test.json"), std::string::npos) << error;
        EXPECT_NE(error.find("clip \"bad\""), std::string::npos) << error;
        if (*row.field != '\0') {
            EXPECT_NE(error.find(std::string("field \"") + row.field + "\""), std::string::npos) << error;
        }
        // The count is asserted first, since reading clips[0] of an empty list would be undefined.
        ASSERT_EQ(catalogue.clips.size(), 1u);
        EXPECT_EQ(catalogue.clips[0].name, "good");
    }
}

TEST(ClipCatalogue, ANotePatternIsOneLayerPerNoteAtItsStepAndPitch) {
    const app::ClipRecipeSet set = app::parseClipRecipes(
        R"({"clips": {
            "tune": {"duration": 1, "layers": [{"wave": "triangle", "start": 0.1, "gain": 0.5,
                "notes": {"step": 0.2, "length": 0.15, "play": ["A4", "-", "C4 E4", "Bb2"]}}]},
            "beat": {"duration": 1, "layers": [{"wave": "noise", "notes": {"step": 0.5, "length": 0.1,
                "play": ["x", "-"]}}]}}})",
        "inline");
    ASSERT_TRUE(set.errors.empty()) << set.errors.front();
    ASSERT_EQ(set.recipes.size(), 2u);
    struct Note {
        float start;
        float freq;
    };
    // A note starts at the layer's start plus its place in the list times the step. A4 is at 0.1;
    // the rest at place 1 sounds nothing but takes its time; C4 and E4 share place 2 and start
    // together at 0.1 + 2 * 0.2 = 0.5; Bb2 follows at 0.7. The pitches are those of equal
    // temperament with A4 at 440 Hz.
    const std::vector<Note> expected = {{0.1f, 440.0f}, {0.5f, 261.626f}, {0.5f, 329.628f}, {0.7f, 116.541f}};
    const std::vector<app::Layer>& layers = set.recipes[0].layers;
    ASSERT_EQ(layers.size(), expected.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(layers[i].start, expected[i].start, 1e-5);
        EXPECT_NEAR(layers[i].freq, expected[i].freq, 0.01);
        // An equal end frequency means that the note holds its pitch and does not glide.
        EXPECT_EQ(layers[i].freqEnd, layers[i].freq);
        EXPECT_FLOAT_EQ(layers[i].length, 0.15f);
        EXPECT_FLOAT_EQ(layers[i].gain, 0.5f);
        EXPECT_EQ(layers[i].wave, app::Wave::Triangle);
    }
    ASSERT_EQ(set.recipes[1].layers.size(), 1u) << "a rest is no hit";
    // Noise has no pitch, so "x" marks just a hit; here it is the first place, at 0.
    EXPECT_FLOAT_EQ(set.recipes[1].layers[0].start, 0.0f);
}

TEST(ClipSynth, ALoopHearsWhatRunsPastItsEndAtItsStart) {
    // The layer sounds from 0.4 to 0.7 s. In a loop of 0.5 s its last 0.2 s must come round to the
    // start, while the straight clip of 0.7 s holds it whole and serves as the measure.
    const std::string layer = R"([{"wave": "sine", "freq": 441, "start": 0.4, "length": 0.3,
        "envelope": {"attack": 0.01, "sustain": 1, "release": 0.05}}])";
    const app::ClipCatalogue catalogue =
        app::loadClipCatalogue(R"({"clips": {"loop": {"loop": true, "duration": 0.5, "layers": )" + layer +
                                   R"(}, "straight": {"duration": 0.7, "layers": )" + layer + "}}}",
                               "inline");
    ASSERT_TRUE(catalogue.errors.empty()) << catalogue.errors.front();
    const std::vector<std::int16_t>& loop = findClip(catalogue, "loop")->samples;
    const std::vector<std::int16_t>& straight = findClip(catalogue, "straight")->samples;
    constexpr std::size_t rate = app::clipSampleRate;
    ASSERT_EQ(loop.size(), rate / 2);
    // Allows a difference of one step of the 16-bit scale, so rounding at different places does
    // not count. Both runs must hold at least count samples.
    auto sameRun = [](const std::int16_t* a, const std::int16_t* b, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (std::abs(a[i] - b[i]) > 1) {
                return false;
            }
        }
        return true;
    };
    // The sample at 0.4 s, where the layer begins in both clips.
    const std::size_t from = rate * 4 / 10;
    EXPECT_TRUE(sameRun(&loop[from], &straight[from], rate / 2 - from)) << "up to the loop's end";
    // The straight clip fades its last 2 ms; the loop has no end to fade.
    const std::size_t overrun = rate * 2 / 10 - rate / 100;
    // The straight clip from 0.5 s on is what the loop must play from 0. Of those 0.2 s the first
    // 0.19 are compared, which stays clear of the fade at the straight clip's end.
    EXPECT_TRUE(sameRun(&loop[0], &straight[rate / 2], overrun)) << "what runs past the end, at the start";
    EXPECT_NE(loop.front(), 0) << "a loop's start is not faded in";
    // The overrun is over at 0.2 s and the layer begins at 0.4, so from 0.21 on there must be
    // silence between them.
    EXPECT_TRUE(std::all_of(loop.begin() + rate * 21 / 100, loop.begin() + static_cast<std::ptrdiff_t>(from),
                            [](std::int16_t sample) { return sample == 0; }));
}

TEST(ClipCatalogue, VariantTakesItsBaseAndReplacesOnlyWhatItGives) {
    // "high" stands before the clip it is based on, so a variant must not depend on its base
    // having been read first.
    const app::ClipRecipeSet set = app::parseClipRecipes(
        R"({"clips": {
            "high": {"variantOf": "low", "pitch": 2},
            "low": {"duration": 0.3, "peak": 0.5, "layers": [{"wave": "sine", "freq": 300}]},
            "short": {"variantOf": "low", "duration": 0.1}}})",
        "inline");
    ASSERT_TRUE(set.errors.empty()) << set.errors.front();
    ASSERT_EQ(set.recipes.size(), 3u);
    const app::ClipRecipe& high = set.recipes[0];
    EXPECT_EQ(high.name, "high");
    EXPECT_FLOAT_EQ(high.pitch, 2.0f);
    // The variant gave no duration, peak or layers, so these must equal those of "low".
    EXPECT_FLOAT_EQ(high.duration, 0.3f);
    EXPECT_FLOAT_EQ(high.peak, 0.5f);
    ASSERT_EQ(high.layers.size(), 1u);
    // The pitch stays a factor of its own and is not worked into the frequencies of the layers
    // taken over.
    EXPECT_FLOAT_EQ(high.layers[0].freq, 300.0f);
    EXPECT_NE(high.seed, set.recipes[1].seed) << "variants need noise of their own";
    EXPECT_FLOAT_EQ(set.recipes[2].duration, 0.1f);
}

// A sound designer's recording stands in the catalogue with its file alone; it has no recipe to render.
TEST(ClipCatalogue, ARecordedSoundIsPassedOverAndARecipeKeepsItsFile) {
    const app::ClipRecipeSet set = app::parseClipRecipes(
        R"({"clips": {
            "recorded": {"file": "recorded.ogg"},
            "made": {"file": "made.wav", "duration": 0.1, "layers": [{"wave": "sine", "freq": 440}]}}})",
        "inline");
    ASSERT_TRUE(set.errors.empty()) << set.errors.front();
    // The entry with nothing but a file yields neither a recipe nor an error, while the one with
    // layers as well is still read as a recipe.
    ASSERT_EQ(set.recipes.size(), 1u);
    EXPECT_EQ(set.recipes[0].name, "made");
}

// A variant needs a base that loaded and is not itself a variant. "echo" fails because its base
// did, and "thrice" because "twice" is a variant, though "twice" itself is fine and loads.
TEST(ClipCatalogue, VariantOfAFaultyOrVariantEntryIsReportedToo) {
    const app::ClipCatalogue catalogue = app::loadClipCatalogue(
        R"({"clips": {
            "broken": {"duration": 0.2, "layers": [{"wave": "buzz"}]},
            "echo": {"variantOf": "broken"},
            "good": {"duration": 0.1, "layers": [{"wave": "sine", "freq": 440}]},
            "twice": {"variantOf": "good"},
            "thrice": {"variantOf": "twice"}}})",
        "inline");
    // The broken base and the variant resting on it are reported separately, each under its own
    // name.
    ASSERT_EQ(catalogue.errors.size(), 3u);
    EXPECT_NE(catalogue.errors[0].find("clip \"broken\", field \"layers[0].wave\""), std::string::npos);
    EXPECT_NE(catalogue.errors[1].find("clip \"echo\", field \"variantOf\""), std::string::npos);
    EXPECT_NE(catalogue.errors[2].find("clip \"thrice\", field \"variantOf\""), std::string::npos);
    ASSERT_EQ(catalogue.clips.size(), 2u);
    EXPECT_EQ(catalogue.clips[0].name, "good");
    EXPECT_EQ(catalogue.clips[1].name, "twice");
}

TEST(ClipCatalogue, TextThatIsNoCatalogueGivesOneErrorNamingTheSource) {
    struct Row {
        const char* text;
        const char* expected;
    };
    // The first text has a doubled comma after its line break, so the message must carry the
    // parser's line number. The other two are valid JSON, but one is no object and the other holds
    // a list under "clips", so the message names that key.
    const std::vector<Row> rows = {
        {"{\"clips\": {\n  \"a\": {\"duration\": 0.1,,}\n}}", "line 2"},
        {R"([1, 2])", "\"clips\""},
        {R"({"clips": []})", "\"clips\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const app::ClipCatalogue catalogue = app::loadClipCatalogue(row.text, "broken.json");
        ASSERT_EQ(catalogue.errors.size(), 1u);
        EXPECT_NE(catalogue.errors[0].find("broken.json"), std::string::npos) << catalogue.errors[0];
        EXPECT_NE(catalogue.errors[0].find(row.expected), std::string::npos) << catalogue.errors[0];
        // With no usable catalogue there are no clips, and the failure arrives as an error in the
        // result rather than as an exception.
        EXPECT_TRUE(catalogue.clips.empty());
    }
}

TEST(ClipCatalogue, MissingFileIsReportedByPath) {
    // The folder is missing as well as the file, so opening it must fail. The caller gets an
    // ordinary result with one error that holds the full path.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "vrel-no-such-dir" / "clips.json";
    const app::ClipCatalogue catalogue = app::loadClipCatalogueFile(path);
    ASSERT_EQ(catalogue.errors.size(), 1u);
    EXPECT_NE(catalogue.errors[0].find(path.string()), std::string::npos);
    EXPECT_TRUE(catalogue.clips.empty());
}

} // namespace
