/*
 * Reads a JSON catalogue of sound clips into checked ClipRecipe values. parseClipRecipes visits
 * the entries twice, plain ones before variants, and hands each to readClip, which reads the
 * clip's own fields, gets its layers from readLayers and readNotes, and ends with checkLayersFit.
 * The readers report a bad field by throwing FieldError through fail; parseClipRecipes catches it
 * per entry, so one faulty clip costs one error line and the rest still load.
 */
#include "app/audio/ClipRecipe.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace app {
namespace {

// Ordered so that clips and their errors come out in the order the author wrote them.
using Json = nlohmann::ordered_json;

// This limit also bounds the envelope times, even for layers of a longer loop.
constexpr float maxClipSeconds = 4.0f;
constexpr float maxLoopSeconds = 16.0f;
constexpr std::array<int, 2> sampleRates{22050, 44100};

// Keeps the field's path apart from the message, so that describe can add the source and clip
// names, which the readers do not know.
class FieldError : public std::runtime_error {
public:
    FieldError(std::string field, const std::string& what)
        : std::runtime_error(what), field(std::move(field)) {}
    // Empty when the entry itself is at fault rather than one of its fields.
    std::string field;
};

[[noreturn]] void fail(std::string field, const std::string& what) {
    throw FieldError(std::move(field), what);
}

std::string show(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string fieldPath(const std::string& prefix, const std::string& key) {
    return prefix.empty() ? key : prefix + "." + key;
}

// Throws at the first key outside the list. Without this, a misspelt optional field would silently
// fall back to its default.
void rejectUnknownFields(const Json& object, const std::string& prefix,
                         std::initializer_list<const char*> known) {
    for (const auto& [key, value] : object.items()) {
        if (std::none_of(known.begin(), known.end(), [&](const char* name) { return key == name; })) {
            fail(fieldPath(prefix, key), "is not a known field");
        }
    }
}

const Json& requireObject(const Json& value, const std::string& field) {
    if (!value.is_object()) {
        fail(field, "must be an object");
    }
    return value;
}

// The fallback is used only when the key is absent. A key that is present with the wrong type,
// null included, is an error rather than a request for the default.
float number(const Json& object, const std::string& prefix, const std::string& key, float fallback, float min,
             float max) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    const std::string field = fieldPath(prefix, key);
    if (!found->is_number()) {
        fail(field, "must be a number");
    }
    const double value = found->get<double>();
    // Written as a negated test so that a NaN, which fails both comparisons, would be rejected
    // too.
    if (!(value >= min && value <= max)) {
        fail(field, "must be from " + show(min) + " to " + show(max) + ", not " + show(value));
    }
    return static_cast<float>(value);
}

// The presence check comes first, so the 0 passed on as a fallback is never returned.
float requiredNumber(const Json& object, const std::string& prefix, const std::string& key, float min,
                     float max) {
    if (!object.contains(key)) {
        fail(fieldPath(prefix, key), "is missing");
    }
    return number(object, prefix, key, 0.0f, min, max);
}

// Looks the text up in a table of names, which also supplies the list of accepted words for the
// error. A value that is not a string skips the search and ends in the same error.
template <typename Enum, std::size_t N>
Enum choice(const Json& object, const std::string& prefix, const std::string& key,
            const std::array<std::pair<const char*, Enum>, N>& names) {
    const std::string field = fieldPath(prefix, key);
    const auto found = object.find(key);
    if (found == object.end()) {
        fail(field, "is missing");
    }
    if (found->is_string()) {
        for (const auto& [name, value] : names) {
            if (found->get<std::string>() == name) {
                return value;
            }
        }
    }
    std::string expected;
    for (const auto& [name, value] : names) {
        expected += expected.empty() ? name : std::string(", ") + name;
    }
    fail(field, found->dump() + " is not one of " + expected);
}

// Matched exactly, so "Sine" with a capital is refused.
constexpr std::array<std::pair<const char*, Wave>, 5> waveNames{{{"sine", Wave::Sine},
                                                                 {"square", Wave::Square},
                                                                 {"triangle", Wave::Triangle},
                                                                 {"saw", Wave::Saw},
                                                                 {"noise", Wave::Noise}}};
constexpr std::array<std::pair<const char*, FilterType>, 3> filterNames{{{"lowpass", FilterType::Lowpass},
                                                                         {"highpass", FilterType::Highpass},
                                                                         {"bandpass", FilterType::Bandpass}}};

// Fields left out keep the defaults of Envelope, since each current value is passed as its own
// fallback.
Envelope readEnvelope(const Json& value, const std::string& path) {
    const Json& object = requireObject(value, path);
    rejectUnknownFields(object, path, {"attack", "decay", "sustain", "release"});
    Envelope envelope;
    envelope.attack = number(object, path, "attack", envelope.attack, 0.0f, maxClipSeconds);
    envelope.decay = number(object, path, "decay", envelope.decay, 0.0f, maxClipSeconds);
    envelope.sustain = number(object, path, "sustain", envelope.sustain, 0.0f, 1.0f);
    envelope.release = number(object, path, "release", envelope.release, 0.0f, maxClipSeconds);
    return envelope;
}

Filter readFilter(const Json& value, const std::string& path) {
    const Json& object = requireObject(value, path);
    rejectUnknownFields(object, path, {"type", "cutoff", "cutoffEnd", "q"});
    Filter filter;
    filter.type = choice(object, path, "type", filterNames);
    filter.cutoff = requiredNumber(object, path, "cutoff", 20.0f, 20000.0f);
    // Falls back to the cutoff just read, not to the struct's 1000, so "cutoff": 800 alone holds
    // steady at 800. The cutoff must therefore be read first.
    filter.cutoffEnd = number(object, path, "cutoffEnd", filter.cutoff, 20.0f, 20000.0f);
    filter.q = number(object, path, "q", filter.q, 0.1f, 20.0f);
    return filter;
}

// Rate and depth are both required once the object is present. The limits come from the caller
// because vibrato and tremolo measure depth in different units.
Modulation readModulation(const Json& value, const std::string& path, float maxRate, float maxDepth) {
    const Json& object = requireObject(value, path);
    rejectUnknownFields(object, path, {"rate", "depth"});
    Modulation modulation;
    modulation.rate = requiredNumber(object, path, "rate", 0.0f, maxRate);
    modulation.depth = requiredNumber(object, path, "depth", 0.0f, maxDepth);
    return modulation;
}

// "A4" is 440 Hz; "C4" middle C; a sharp ("F#3") or flat ("Bb2") moves a semitone.
std::optional<float> noteFrequency(std::string_view name) {
    // Semitones above C within one octave, indexed by letter starting from A.
    static constexpr std::array<int, 7> fromC{9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return std::nullopt;
    }
    int semitone = fromC[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t at = 1;
    // At most one sharp or flat is taken. The octave stays the written one, so "Cb4" becomes -1
    // semitones from C4, the same pitch as B3.
    if (name[at] == '#' || name[at] == 'b') {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one character, a digit from 0 to 8, must be left. The length test comes first, so
    // "F#" is refused without reading past its end.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') {
        return std::nullopt;
    }
    const int octave = name[at] - '0';
    // A lies 9 semitones above C, hence the -9. For "C4" the exponent is (0 - 9 + 0) / 12 = -0.75,
    // which gives about 261.63 Hz.
    return static_cast<float>(440.0 * std::exp2((semitone - 9 + 12 * (octave - 4)) / 12.0));
}

// Any run of whitespace separates words, and blank text gives an empty list, which readNotes
// treats like a rest.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        out.push_back(word);
    }
    return out;
}

// One layer per note of the pattern, each a copy of `layer` placed at its step.
std::vector<Layer> readNotes(const Json& value, const std::string& path, const Layer& layer,
                             float maxSeconds) {
    const Json& object = requireObject(value, path);
    rejectUnknownFields(object, path, {"step", "length", "play"});
    const float step = requiredNumber(object, path, "step", 0.01f, maxSeconds);
    const float length = requiredNumber(object, path, "length", 0.01f, maxSeconds);
    const auto play = object.find("play");
    // The list must hold at least one step, but the steps may all be rests; the result is then
    // empty, and readClip decides whether the clip still has something to play.
    if (play == object.end() || !play->is_array() || play->empty()) {
        fail(fieldPath(path, "play"), "must be a non-empty list of steps");
    }
    std::vector<Layer> notes;
    for (std::size_t i = 0; i < play->size(); ++i) {
        const std::string field = fieldPath(path, "play") + "[" + std::to_string(i) + "]";
        if (!play->at(i).is_string()) {
            fail(field, "must be a text of notes, or \"-\" for a rest");
        }
        for (const std::string& word : words(play->at(i).get<std::string>())) {
            if (word == "-") {
                continue;
            }
            Layer note = layer;
            // Timing follows the position in the list, so rests take up time as well. With a layer
            // start of 0.5 and a step of 0.25, the third entry begins at 1.0. Words of one entry
            // share this start and sound together.
            note.start = layer.start + step * static_cast<float>(i);
            note.length = length;
            // Noise has no pitch to set, so its words are not checked as notes.
            if (layer.wave != Wave::Noise) {
                const std::optional<float> freq = noteFrequency(word);
                if (!freq) {
                    fail(field, "\"" + word + "\" is not a note such as C4, F#3 or Bb2");
                }
                // Setting both ends to the same pitch keeps the note from sweeping.
                note.freq = note.freqEnd = *freq;
            }
            notes.push_back(note);
        }
    }
    return notes;
}

// Gives one layer, or one per note when the entry has a pattern. The shared settings are read
// before the notes because readNotes copies the finished layer for each of them.
std::vector<Layer> readLayers(const Json& value, const std::string& path, float maxSeconds) {
    const Json& object = requireObject(value, path);
    rejectUnknownFields(object, path,
                        {"wave", "freq", "freqEnd", "duty", "start", "length", "gain", "drive", "envelope",
                         "filter", "vibrato", "tremolo", "notes"});
    Layer layer;
    layer.wave = choice(object, path, "wave", waveNames);
    const bool hasNotes = object.contains("notes");
    if (hasNotes && (object.contains("freq") || object.contains("freqEnd"))) {
        // Names the field that is really there, and "freq" when both are.
        fail(fieldPath(path, object.contains("freq") ? "freq" : "freqEnd"), "is set by the notes");
    }
    // An oscillator without a pattern must state its pitch; freqEnd then defaults to freq, meaning
    // no sweep.
    if (layer.wave != Wave::Noise && !hasNotes) {
        layer.freq = requiredNumber(object, path, "freq", 10.0f, 20000.0f);
        layer.freqEnd = number(object, path, "freqEnd", layer.freq, 10.0f, 20000.0f);
    }
    layer.duty = number(object, path, "duty", layer.duty, 0.05f, 0.95f);
    layer.start = number(object, path, "start", layer.start, 0.0f, maxSeconds);
    layer.length = number(object, path, "length", layer.length, 0.0f, maxSeconds);
    layer.gain = number(object, path, "gain", layer.gain, 0.0f, 4.0f);
    layer.drive = number(object, path, "drive", layer.drive, 0.0f, 50.0f);
    if (object.contains("envelope")) {
        layer.envelope = readEnvelope(object.at("envelope"), fieldPath(path, "envelope"));
    }
    if (object.contains("filter")) {
        layer.hasFilter = true;
        layer.filter = readFilter(object.at("filter"), fieldPath(path, "filter"));
    }
    if (object.contains("vibrato")) {
        // The depth limit of 24 semitones is two octaves.
        layer.vibrato = readModulation(object.at("vibrato"), fieldPath(path, "vibrato"), 100.0f, 24.0f);
    }
    if (object.contains("tremolo")) {
        // A depth of 1 takes away the whole amplitude at the trough, so more would have no
        // meaning.
        layer.tremolo = readModulation(object.at("tremolo"), fieldPath(path, "tremolo"), 500.0f, 1.0f);
    }
    if (hasNotes) {
        return readNotes(object.at("notes"), fieldPath(path, "notes"), layer, maxSeconds);
    }
    return {layer};
}

// The 32-bit FNV-1a hash. Unlike std::hash, it gives the same value on every platform, so a clip's
// default noise seed stays the same between builds. The bytes are read as unsigned char so that
// non-ASCII names do not depend on the signedness of char.
std::uint32_t nameHash(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : name) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// Checked on the finished recipe because a variant may shorten its base's duration. A loop's layer
// may run past the end, into the loop's start, but not round it twice.
void checkLayersFit(const ClipRecipe& recipe, const std::vector<std::string>& paths) {
    // paths runs parallel to the layers and must have the same length. Notes of one pattern share
    // the path of the layer they came from.
    for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
        const Layer& layer = recipe.layers[i];
        const std::string& path = paths[i];
        if (layer.start >= recipe.duration) {
            fail(path + ".start",
                 show(layer.start) + " is not before the clip's end at " + show(recipe.duration));
        }
        // The small margin absorbs float rounding in start + length. In a clip of 2 s, a layer
        // starting at 1.5 with length 1 is refused, since 2.5 is past the end; in a loop only the
        // length counts, and 1 is within 2.
        if (recipe.loop ? layer.length > recipe.duration + 1e-4f
                        : layer.start + layer.length > recipe.duration + 1e-4f) {
            fail(path + ".length", recipe.loop ? "is longer than the loop, " + show(recipe.duration)
                                               : "runs past the clip's end at " + show(recipe.duration));
        }
    }
}

// `base` gives every field the entry leaves out; a plain entry starts from an empty recipe.
ClipRecipe readClip(const std::string& name, const Json& entry, const ClipRecipe& base, bool isVariant) {
    rejectUnknownFields(
        entry, "",
        {"file", "variantOf", "duration", "peak", "pitch", "seed", "layers", "loop", "sampleRate"});
    // The copy carries over everything the base holds, so the lines below replace only what must
    // differ or what the entry states.
    ClipRecipe recipe = base;
    recipe.name = name;
    // Read before the duration and layers, because it selects the time limit they are checked
    // against.
    if (const auto loop = entry.find("loop"); loop != entry.end()) {
        if (!loop->is_boolean()) {
            fail("loop", "must be true or false");
        }
        recipe.loop = loop->get<bool>();
    }
    if (const auto rate = entry.find("sampleRate"); rate != entry.end()) {
        // The integer test guards the conversion: 22050.5 would otherwise be cut to 22050 and
        // accepted.
        if (!rate->is_number_integer() ||
            std::find(sampleRates.begin(), sampleRates.end(), rate->get<int>()) == sampleRates.end()) {
            fail("sampleRate", "must be 22050 or 44100, not " + rate->dump());
        }
        recipe.sampleRate = rate->get<int>();
    }
    const float maxSeconds = recipe.loop ? maxLoopSeconds : maxClipSeconds;
    recipe.duration = isVariant ? number(entry, "", "duration", base.duration, 0.01f, maxSeconds)
                                : requiredNumber(entry, "", "duration", 0.01f, maxSeconds);
    recipe.peak = number(entry, "", "peak", recipe.peak, 0.1f, 1.0f);
    recipe.pitch = number(entry, "", "pitch", recipe.pitch, 0.1f, 10.0f);
    // Taken from the clip's own name even for a variant, so variants do not inherit the base's
    // seed and their noise differs unless they state one.
    recipe.seed = nameHash(name);
    if (const auto seed = entry.find("seed"); seed != entry.end()) {
        // Compared at 64 bits before narrowing, so a larger number is refused instead of wrapping
        // round. Negative and fractional numbers fail the type test.
        if (!seed->is_number_unsigned() || seed->get<std::uint64_t>() > UINT32_MAX) {
            fail("seed", "must be a whole number from 0 to " + std::to_string(UINT32_MAX));
        }
        recipe.seed = seed->get<std::uint32_t>();
    }
    std::vector<std::string> paths;
    if (const auto layers = entry.find("layers"); layers != entry.end()) {
        if (!layers->is_array() || layers->empty()) {
            fail("layers", "must be a non-empty list");
        }
        // A list in a variant replaces the base's layers as a whole; the two are not merged.
        recipe.layers.clear();
        for (std::size_t i = 0; i < layers->size(); ++i) {
            const std::string path = "layers[" + std::to_string(i) + "]";
            // One written layer may yield many when it has notes, and the path is pushed for each
            // to keep both lists in step.
            for (Layer& layer : readLayers(layers->at(i), path, maxSeconds)) {
                recipe.layers.push_back(layer);
                paths.push_back(path);
            }
        }
        // Reached when the written layers are all patterns of nothing but rests.
        if (recipe.layers.empty()) {
            fail("layers", "hold no note to play");
        }
    } else if (!isVariant) {
        fail("layers", "is missing");
    } else {
        // Inherited layers need paths too, because the variant may have changed the duration they
        // are checked against below.
        for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
            paths.push_back("layers[" + std::to_string(i) + "]");
        }
    }
    checkLayersFit(recipe, paths);
    return recipe;
}

// Produces a line such as: sounds.json: clip "hit", field "layers[0].freq": is missing.
std::string describe(std::string_view sourceName, const std::string& clip, const FieldError& error) {
    std::string line = std::string(sourceName) + ": clip \"" + clip + "\"";
    if (!error.field.empty()) {
        line += ", field \"" + error.field + "\"";
    }
    return line + ": " + error.what();
}

} // namespace

// Results are stored by catalogue position while the two passes run and gathered at the end, so
// reading variants late does not change the order of recipes or errors.
ClipRecipeSet parseClipRecipes(std::string_view jsonText, std::string_view sourceName) {
    ClipRecipeSet set;
    Json document;
    try {
        document = Json::parse(jsonText);
    } catch (const Json::parse_error& error) {
        set.errors.push_back(std::string(sourceName) + ": " + error.what());
        return set;
    }
    if (!document.is_object() || !document.contains("clips") || !document.at("clips").is_object()) {
        set.errors.push_back(std::string(sourceName) + ": needs an object \"clips\" at the top level");
        return set;
    }
    const Json& clips = document.at("clips");

    // One slot per entry in each list. A slot empty in both belongs to a recorded sound.
    std::vector<std::optional<ClipRecipe>> loaded(clips.size());
    std::vector<std::optional<std::string>> errors(clips.size());
    std::map<std::string, std::size_t> indexByName;
    for (const auto& [name, entry] : clips.items()) {
        // The map's size before the insertion is the entry's position, which matches the slot
        // numbers below because both loops walk the clips in the same order.
        indexByName.emplace(name, indexByName.size());
    }

    // Plain entries first, so a variant may name an entry written after it.
    for (const bool variants : {false, true}) {
        std::size_t index = 0;
        for (const auto& [name, entry] : clips.items()) {
            // Counted before any continue, so skipped entries still use up their number and slots
            // agree between the passes.
            const std::size_t slot = index++;
            // An entry with only a file has no recipe and is no error. A variant that names one is
            // refused below, since its slot stays empty.
            if (entry.is_object() && entry.size() == 1 && entry.contains("file"))
                continue;
            // An entry that is not an object counts as plain, so requireObject reports it once, in
            // the first pass.
            const bool isVariant = entry.is_object() && entry.contains("variantOf");
            if (isVariant != variants) {
                continue;
            }
            try {
                requireObject(entry, "");
                if (!isVariant) {
                    loaded[slot] = readClip(name, entry, ClipRecipe{}, false);
                    continue;
                }
                const Json& baseName = entry.at("variantOf");
                // A base name that is not a string is treated like an unknown one, so both end in
                // the same error.
                const auto base =
                    baseName.is_string() ? indexByName.find(baseName.get<std::string>()) : indexByName.end();
                if (base == indexByName.end()) {
                    fail("variantOf", "names no clip of this catalogue: " + baseName.dump());
                }
                // Variants of variants are refused, so a base is always a plain entry already
                // handled in the first pass. This also catches a clip that names itself.
                if (clips.at(baseName.get<std::string>()).contains("variantOf")) {
                    fail("variantOf", baseName.dump() + " is itself a variant");
                }
                // The base exists but gave no recipe, so there is nothing to copy.
                if (!loaded[base->second]) {
                    fail("variantOf", baseName.dump() + " did not load");
                }
                loaded[slot] = readClip(name, entry, *loaded[base->second], true);
            } catch (const FieldError& error) {
                errors[slot] = describe(sourceName, name, error);
            }
        }
    }

    // A slot holds a recipe or an error, not both, because readClip throws before its result is
    // stored.
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (loaded[i]) {
            set.recipes.push_back(std::move(*loaded[i]));
        }
        if (errors[i]) {
            set.errors.push_back(std::move(*errors[i]));
        }
    }
    return set;
}

} // namespace app
