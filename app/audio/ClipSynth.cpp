/*
 * Renders recipes into 16-bit clips by adding layers into one buffer of doubles, then scaling the
 * sum to the recipe's peak. In each layer an oscillator feeds drive, filter, tremolo and envelope
 * in that order, one sample at a time; phase, filter memory and noise state carry over between
 * samples, so samples must be made in sequence. One-shot clips get their edges faded before the
 * peak is measured. Catalogue loading runs every parsed recipe through the same path and turns
 * silent results into error lines.
 */
#include "app/audio/ClipSynth.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace app {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double edgeFadeSeconds = 0.002; // keeps a clip that starts or stops loud from clicking

class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    // Uniform in [-1, 1).
    double next() {
        // A linear congruential step. Its low bits repeat soonest, so the top 24 are used: 0 to
        // 2^24 - 1, divided by 2^23, less 1.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 40) / 8388608.0 - 1.0;
    }

private:
    std::uint64_t state_;
};

// Softens the steps of square and saw waves so high notes do not alias into harsh whistles.
double polyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(const Layer& layer, double phase, double step, Noise& noise) {
    switch (layer.wave) {
    case Wave::Sine:
        return std::sin(2.0 * pi * phase);
    case Wave::Square: {
        const double duty = layer.duty;
        // Centred, so a narrow pulse does not push the whole clip off zero.
        const double naive = (phase < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0);
        // The wave rises at phase 0 and falls at duty; the shifted phase puts that fall at 0 for
        // the second correction.
        return naive + polyBlep(phase, step) - polyBlep(std::fmod(phase + 1.0 - duty, 1.0), step);
    }
    case Wave::Triangle:
        return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Wave::Saw:
        return 2.0 * phase - 1.0 - polyBlep(phase, step);
    case Wave::Noise:
        return noise.next();
    }
    return 0.0;
}

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps every sample.
class SweptFilter {
public:
    explicit SweptFilter(double sampleRate) : sampleRate_(sampleRate) {}

    // Call once per sample, in order: each call advances the two integrator states. The cutoff
    // must stay below half the sample rate, where the tangent blows up, and q must not be zero.
    double process(double in, FilterType type, double cutoff, double q) {
        const double g = std::tan(pi * cutoff / sampleRate_);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (type) {
        case FilterType::Lowpass:
            return v2;
        case FilterType::Highpass:
            return in - k * v1 - v2;
        case FilterType::Bandpass:
            return k * v1; // unity gain at the centre
        }
        return 0.0;
    }

private:
    double sampleRate_;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

class EnvelopeShape {
public:
    // Attack, decay and release share the layer's length; when they ask for more, they shrink together.
    EnvelopeShape(const Envelope& envelope, double length)
        : attack_(envelope.attack), decay_(envelope.decay), release_(envelope.release),
          sustain_(envelope.sustain), length_(length) {
        // With attack 0.1, decay 0.2 and release 0.3 in a length of 0.3, the scale is 0.5, giving
        // 0.05, 0.1 and 0.15. Release therefore starts no earlier than decay ends.
        const double total = attack_ + decay_ + release_;
        if (total > length) {
            const double scale = length / total;
            attack_ *= scale;
            decay_ *= scale;
            release_ *= scale;
        }
    }

    // Decay and release fall along a square curve, which sounds like a struck thing dying away.
    double at(double t) const {
        // A zero attack or decay fails its comparison, so neither is used as a divisor.
        double level = sustain_;
        if (t < attack_) {
            level = t / attack_;
        } else if (t < attack_ + decay_) {
            const double rest = 1.0 - (t - attack_) / decay_;
            level = sustain_ + (1.0 - sustain_) * rest * rest;
        }
        const double releaseStart = length_ - release_;
        if (release_ > 0.0 && t > releaseStart) {
            // The floor at zero matters past the end: squaring a negative rest would bring the
            // sound back up.
            const double rest = std::max(0.0, 1.0 - (t - releaseStart) / release_);
            level *= rest * rest;
        }
        return level;
    }

private:
    double attack_;
    double decay_;
    double release_;
    double sustain_;
    double length_;
};

// Moves by equal ratios, not equal differences, so pitch glides evenly: 200 to 800 is at 400
// halfway. `from` must not be zero.
double sweep(double from, double to, double progress) {
    return from * std::pow(to / from, progress);
}

// A loop's layer that runs past the end goes on at the start, where the loop's next round hears it.
void addLayer(const ClipRecipe& recipe, std::size_t index, std::vector<double>& mix) {
    const Layer& layer = recipe.layers[index];
    const double sampleRate = recipe.sampleRate;
    const auto first = static_cast<std::size_t>(std::lround(layer.start * sampleRate));
    // Also catches an empty mix, which would otherwise make the index below a remainder by zero.
    if (first >= mix.size()) {
        return;
    }
    const double length = layer.length > 0.0f ? layer.length : recipe.duration - layer.start;
    const auto wanted = static_cast<std::size_t>(std::lround(length * sampleRate));
    // With a mix of 1000, a start at 800 and 500 wanted, a loop writes all 500, ending at index
    // 299, while a one-shot stops after 200. A loop's layer is held to one round, so it does not
    // overlap itself.
    const std::size_t count =
        recipe.loop ? std::min(wanted, mix.size()) : std::min(wanted, mix.size() - first);
    // Shaped by the full length, not by `count`, so a layer cut short keeps its timing.
    const EnvelopeShape envelope(layer.envelope, length);
    // The index gives each layer its own noise stream, so two noise layers do not simply double
    // each other.
    Noise noise(recipe.seed ^ (0xA24BAED4963EE407ull * (index + 1)));
    SweptFilter filter(sampleRate);
    // Dividing by this keeps an input of 1 at 1 whatever the drive; at drive 2, an input of 0.5
    // becomes about 0.79.
    const double driveNorm = layer.drive > 0.0f ? std::tanh(static_cast<double>(layer.drive)) : 1.0;
    double phase = 0.0;

    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / sampleRate;
        const double progress = t / length;
        double step = 0.0;
        if (layer.wave != Wave::Noise) {
            double freq = sweep(layer.freq, layer.freqEnd, progress) * recipe.pitch;
            if (layer.vibrato.depth > 0.0f) {
                // Depth is in semitones: at depth 1 the frequency swings by a factor of about
                // 1.059 either way.
                freq *= std::exp2(layer.vibrato.depth * std::sin(2.0 * pi * layer.vibrato.rate * t) / 12.0);
            }
            // Half a cycle per sample is the highest pitch the rate can hold, and keeps the two
            // polyBlep ranges from overlapping.
            step = std::min(freq / sampleRate, 0.5);
        }
        double value = oscillator(layer, phase, step, noise);
        // Phase is accumulated because the frequency changes per sample; working it out as
        // frequency times time would make it jump.
        phase += step;
        phase -= std::floor(phase);
        if (layer.drive > 0.0f) {
            value = std::tanh(value * layer.drive) / driveNorm;
        }
        if (layer.hasFilter) {
            // The cutoff follows the recipe's pitch, so the tone colour moves with the note. The
            // upper bound keeps the filter's tangent finite.
            const double cutoff =
                std::clamp(sweep(layer.filter.cutoff, layer.filter.cutoffEnd, progress) * recipe.pitch, 20.0,
                           0.45 * sampleRate);
            value = filter.process(value, layer.filter.type, cutoff, layer.filter.q);
        }
        if (layer.tremolo.depth > 0.0f) {
            // Starts at full level and dips to 1 - depth: depth 0.4 swings between 1 and 0.6.
            value *= 1.0 - layer.tremolo.depth * (0.5 - 0.5 * std::cos(2.0 * pi * layer.tremolo.rate * t));
        }
        mix[(first + n) % mix.size()] += value * layer.gain * envelope.at(t);
    }
}

void fadeEdges(std::vector<double>& mix, double sampleRate) {
    // At 44100 Hz this is 88 samples. Half the clip is the limit, so the two fades do not overlap
    // in a very short one.
    const std::size_t fade = std::min(static_cast<std::size_t>(edgeFadeSeconds * sampleRate), mix.size() / 2);
    for (std::size_t n = 0; n < fade; ++n) {
        const double gain = static_cast<double>(n) / static_cast<double>(fade);
        mix[n] *= gain;
        mix[mix.size() - 1 - n] *= gain;
    }
}

// Tests the rounded samples, so a clip too quiet to reach one step counts as silent, as does an
// empty one.
bool isSilent(const ClipPcm& clip) {
    return std::all_of(clip.samples.begin(), clip.samples.end(), [](std::int16_t s) { return s == 0; });
}

} // namespace

ClipPcm renderClip(const ClipRecipe& recipe) {
    std::vector<double> mix(static_cast<std::size_t>(std::lround(recipe.duration * recipe.sampleRate)), 0.0);
    for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
        addLayer(recipe, i, mix);
    }
    // A loop has no edges: its end runs on into its start.
    if (!recipe.loop) {
        fadeEdges(mix, recipe.sampleRate);
    }

    double peak = 0.0;
    for (const double value : mix) {
        peak = std::max(peak, std::abs(value));
    }
    ClipPcm clip{recipe.name, std::vector<std::int16_t>(mix.size(), 0), recipe.sampleRate, recipe.loop};
    // Too little signal to scale: dividing by it would fail at zero or blow rounding residue up to
    // full volume. The clip keeps its length, all zeros.
    if (peak < 1e-6) {
        return clip;
    }
    // A recipe peak of 0.8 puts the loudest sample at 26214, whatever the layers summed to.
    const double scale = recipe.peak * 32767.0 / peak;
    std::transform(mix.begin(), mix.end(), clip.samples.begin(), [scale](double value) {
        return static_cast<std::int16_t>(std::clamp(std::lround(value * scale), -32767l, 32767l));
    });
    return clip;
}

ClipCatalogue loadClipCatalogue(std::string_view jsonText, std::string_view sourceName) {
    ClipRecipeSet recipes = parseClipRecipes(jsonText, sourceName);
    ClipCatalogue catalogue;
    // Parse errors come first; silent clips add theirs after them.
    catalogue.errors = std::move(recipes.errors);
    for (const ClipRecipe& recipe : recipes.recipes) {
        ClipPcm clip = renderClip(recipe);
        if (isSilent(clip)) {
            catalogue.errors.push_back(std::string(sourceName) + ": clip \"" + recipe.name +
                                       "\", field \"layers\": renders silent");
            continue;
        }
        catalogue.clips.push_back(std::move(clip));
    }
    return catalogue;
}

ClipCatalogue loadClipCatalogueFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return ClipCatalogue{{}, {path.string() + ": cannot be read"}};
    }
    std::ostringstream text;
    text << file.rdbuf();
    // The path serves as the source name, so it appears in the error line of a silent clip.
    return loadClipCatalogue(text.str(), path.string());
}

} // namespace app
