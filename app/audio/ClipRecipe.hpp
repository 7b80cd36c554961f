#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One clip of the catalogue is a sum of layers; each layer is one oscillator or noise source shaped by
// its own envelope, optional filter and modulations, placed at `start` for `length` seconds.
//
// Catalogue text: { "clips": { "<name>": <entry>, ... } }. An entry holds "duration" (s), "layers"
// (non-empty list), and optionally "peak" (normalised peak, 0..1), "pitch" (scales every frequency and
// cutoff) and "seed" (noise seed; defaults to a hash of the name). An entry with "variantOf" copies the
// named entry and replaces only the fields it gives itself, which keeps a series like step1..step4 short.
// Every entry also names the sound "file" the game plays; an entry with nothing else is a recorded
// sound, not a recipe, and is passed over here.
//
// Music is an entry with "loop": true. It may run longer, may ask for a lower "sampleRate" (22050)
// to stay small, and what sounds past its end (a layer or note that runs over) is heard at its
// start, so the loop joins without a seam. A layer with "notes" plays once per step of a pattern:
// { "step": seconds between notes, "length": seconds each note lasts, "play": ["C4", "-", "E4 G4",
// ...] }, "-" a rest, and notes of one step sounding together; the pattern sets the pitch, so such
// a layer has no "freq". A noise layer takes any name but "-" as a hit.
enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class FilterType { Lowpass, Highpass, Bandpass };

struct Envelope {
    float attack = 0.003f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
};

struct Filter {
    FilterType type = FilterType::Lowpass;
    float cutoff = 1000.0f;
    float cutoffEnd = 1000.0f; // exponential sweep over the layer's length
    float q = 0.707f;
};

// Vibrato depth is in semitones; tremolo depth is the fraction of amplitude it takes away at its trough.
struct Modulation {
    float rate = 0.0f;
    float depth = 0.0f;
};

struct Layer {
    Wave wave = Wave::Sine;
    float freq = 0.0f;
    float freqEnd = 0.0f; // exponential sweep over the layer's length
    float duty = 0.5f;    // square only
    float start = 0.0f;
    float length = 0.0f; // 0 runs to the end of the clip
    float gain = 1.0f;
    float drive = 0.0f; // 0 is clean; higher values saturate harder
    Envelope envelope;
    bool hasFilter = false;
    Filter filter;
    Modulation vibrato;
    Modulation tremolo;
};

struct ClipRecipe {
    std::string name;
    float duration = 0.0f;
    bool loop = false;
    int sampleRate = 44100;
    float peak = 0.9f;
    float pitch = 1.0f;
    std::uint32_t seed = 0;
    std::vector<Layer> layers;
};

struct ClipRecipeSet {
    std::vector<ClipRecipe> recipes; // in catalogue order
    std::vector<std::string> errors; // one line per faulty entry, naming the clip and the field
};

// Reads every entry of a catalogue. A faulty entry is left out with one error line; the entries around
// it still load. Text that is not a catalogue at all gives a single error naming `sourceName`.
ClipRecipeSet parseClipRecipes(std::string_view jsonText, std::string_view sourceName);

} // namespace app
