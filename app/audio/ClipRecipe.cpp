#include "app/audio/ClipRecipe.hpp"

#include <algorithm>
#include <array>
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

constexpr float maxClipSeconds = 4.0f;

class FieldError : public std::runtime_error {
public:
    FieldError(std::string field, const std::string& what)
        : std::runtime_error(what), field(std::move(field)) {}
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
    if (!(value >= min && value <= max)) {
        fail(field, "must be from " + show(min) + " to " + show(max) + ", not " + show(value));
    }
    return static_cast<float>(value);
}

float requiredNumber(const Json& object, const std::string& prefix, const std::string& key, float min,
                     float max) {
    if (!object.contains(key)) {
        fail(fieldPath(prefix, key), "is missing");
    }
    return number(object, prefix, key, 0.0f, min, max);
}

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

constexpr std::array<std::pair<const char*, Wave>, 5> waveNames{{{"sine", Wave::Sine},
                                                                 {"square", Wave::Square},
                                                                 {"triangle", Wave::Triangle},
                                                                 {"saw", Wave::Saw},
                                                                 {"noise", Wave::Noise}}};
constexpr std::array<std::pair<const char*, FilterType>, 3> filterNames{{{"lowpass", FilterType::Lowpass},
                                                                         {"highpass", FilterType::Highpass},
                                                                         {"bandpass", FilterType::Bandpass}}};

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
    filter.cutoffEnd = number(object, path, "cutoffEnd", filter.cutoff, 20.0f, 20000.0f);
    filter.q = number(object, path, "q", filter.q, 0.1f, 20.0f);
    return filter;
}

Modulation readModulation(const Json& value, const std::string& path, float maxRate, float maxDepth) {
    const Json& object = requireObject(value, path);
    rejectUnknownFields(object, path, {"rate", "depth"});
    Modulation modulation;
    modulation.rate = requiredNumber(object, path, "rate", 0.0f, maxRate);
    modulation.depth = requiredNumber(object, path, "depth", 0.0f, maxDepth);
    return modulation;
}

Layer readLayer(const Json& value, const std::string& path) {
    const Json& object = requireObject(value, path);
    rejectUnknownFields(object, path,
                        {"wave", "freq", "freqEnd", "duty", "start", "length", "gain", "drive", "envelope",
                         "filter", "vibrato", "tremolo"});
    Layer layer;
    layer.wave = choice(object, path, "wave", waveNames);
    if (layer.wave != Wave::Noise) {
        layer.freq = requiredNumber(object, path, "freq", 10.0f, 20000.0f);
        layer.freqEnd = number(object, path, "freqEnd", layer.freq, 10.0f, 20000.0f);
    }
    layer.duty = number(object, path, "duty", layer.duty, 0.05f, 0.95f);
    layer.start = number(object, path, "start", layer.start, 0.0f, maxClipSeconds);
    layer.length = number(object, path, "length", layer.length, 0.0f, maxClipSeconds);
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
        layer.vibrato = readModulation(object.at("vibrato"), fieldPath(path, "vibrato"), 100.0f, 24.0f);
    }
    if (object.contains("tremolo")) {
        layer.tremolo = readModulation(object.at("tremolo"), fieldPath(path, "tremolo"), 500.0f, 1.0f);
    }
    return layer;
}

std::uint32_t nameHash(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : name) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// Checked on the finished recipe because a variant may shorten its base's duration.
void checkLayersFit(const ClipRecipe& recipe) {
    for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
        const Layer& layer = recipe.layers[i];
        const std::string path = "layers[" + std::to_string(i) + "]";
        if (layer.start >= recipe.duration) {
            fail(path + ".start",
                 show(layer.start) + " is not before the clip's end at " + show(recipe.duration));
        }
        if (layer.start + layer.length > recipe.duration + 1e-4f) {
            fail(path + ".length", "runs past the clip's end at " + show(recipe.duration));
        }
    }
}

// `base` gives every field the entry leaves out; a plain entry starts from an empty recipe.
ClipRecipe readClip(const std::string& name, const Json& entry, const ClipRecipe& base, bool isVariant) {
    rejectUnknownFields(entry, "", {"file", "variantOf", "duration", "peak", "pitch", "seed", "layers"});
    ClipRecipe recipe = base;
    recipe.name = name;
    recipe.duration = isVariant ? number(entry, "", "duration", base.duration, 0.01f, maxClipSeconds)
                                : requiredNumber(entry, "", "duration", 0.01f, maxClipSeconds);
    recipe.peak = number(entry, "", "peak", recipe.peak, 0.1f, 1.0f);
    recipe.pitch = number(entry, "", "pitch", recipe.pitch, 0.1f, 10.0f);
    recipe.seed = nameHash(name);
    if (const auto seed = entry.find("seed"); seed != entry.end()) {
        if (!seed->is_number_unsigned() || seed->get<std::uint64_t>() > UINT32_MAX) {
            fail("seed", "must be a whole number from 0 to " + std::to_string(UINT32_MAX));
        }
        recipe.seed = seed->get<std::uint32_t>();
    }
    if (const auto layers = entry.find("layers"); layers != entry.end()) {
        if (!layers->is_array() || layers->empty()) {
            fail("layers", "must be a non-empty list");
        }
        recipe.layers.clear();
        for (std::size_t i = 0; i < layers->size(); ++i) {
            recipe.layers.push_back(readLayer(layers->at(i), "layers[" + std::to_string(i) + "]"));
        }
    } else if (!isVariant) {
        fail("layers", "is missing");
    }
    checkLayersFit(recipe);
    return recipe;
}

std::string describe(std::string_view sourceName, const std::string& clip, const FieldError& error) {
    std::string line = std::string(sourceName) + ": clip \"" + clip + "\"";
    if (!error.field.empty()) {
        line += ", field \"" + error.field + "\"";
    }
    return line + ": " + error.what();
}

} // namespace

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

    std::vector<std::optional<ClipRecipe>> loaded(clips.size());
    std::vector<std::optional<std::string>> errors(clips.size());
    std::map<std::string, std::size_t> indexByName;
    for (const auto& [name, entry] : clips.items()) {
        indexByName.emplace(name, indexByName.size());
    }

    // Plain entries first, so a variant may name an entry written after it.
    for (const bool variants : {false, true}) {
        std::size_t index = 0;
        for (const auto& [name, entry] : clips.items()) {
            const std::size_t slot = index++;
            if (entry.is_object() && entry.size() == 1 && entry.contains("file"))
                continue;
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
                const auto base =
                    baseName.is_string() ? indexByName.find(baseName.get<std::string>()) : indexByName.end();
                if (base == indexByName.end()) {
                    fail("variantOf", "names no clip of this catalogue: " + baseName.dump());
                }
                if (clips.at(baseName.get<std::string>()).contains("variantOf")) {
                    fail("variantOf", baseName.dump() + " is itself a variant");
                }
                if (!loaded[base->second]) {
                    fail("variantOf", baseName.dump() + " did not load");
                }
                loaded[slot] = readClip(name, entry, *loaded[base->second], true);
            } catch (const FieldError& error) {
                errors[slot] = describe(sourceName, name, error);
            }
        }
    }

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
