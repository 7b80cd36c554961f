#pragma once

#include "content/ClipFiles.hpp"
#include "engine/Audio.hpp"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace app {

// The mixer's own format, which every sound file is converted to as it loads: 16-bit mono.
constexpr int mixerSampleRate = 44100;

// Plays the game's sound files through SDL_mixer. Every one-shot gets a channel of its own, and the
// channel count grows when all are busy, so no sound ever cuts another off. Without an audio device
// it logs one line and plays nothing.
class MixerAudio final : public engine::AudioBackend {
public:
    // Loads every clip's file (its path taken from `contentRoot`). A file that is missing or cannot
    // be read is logged by name, and its clip plays nothing while the others play.
    MixerAudio(const std::filesystem::path& contentRoot, const std::vector<content::ClipFile>& files);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // An unknown clip name plays nothing and is logged once. Pitch is rounded to whole semitones
    // within an octave either way; each such variant is resampled the first time it is asked for.
    void playOneShot(std::string_view clip, float volume, float pitch) override;
    void setListenerVolume(float volume) override;
    // A one-shot asked for while paused is dropped, not held: it would be stale by the time play resumes.
    void setPaused(bool paused) override;

    bool isOpen() const { return isOpen_; }

private:
    static constexpr int semitoneRange = 12;

    struct Sound {
        std::vector<std::int16_t> samples; // resampled; the clip as it is plays from the clip's own
        Mix_Chunk* chunk = nullptr;        // borrows its samples
    };
    struct Clip {
        std::vector<std::int16_t> mono;
        std::array<std::unique_ptr<Sound>, 2 * semitoneRange + 1> bySemitone;
    };

    void load(const std::filesystem::path& contentRoot, const content::ClipFile& file);
    Sound& soundFor(Clip& clip, int semitone);
    int freeChannel();

    bool isOpen_ = false;
    bool isPaused_ = false;
    std::vector<Clip> clips_;
    std::map<std::string, std::size_t, std::less<>> indexByName_;
    std::set<std::string, std::less<>> reportedUnknown_;
};

} // namespace app
