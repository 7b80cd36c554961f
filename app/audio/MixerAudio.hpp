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
typedef struct _Mix_Music Mix_Music;

namespace app {

// The mixer's own format, which every sound file is converted to as it loads: 16-bit mono.
constexpr int mixerSampleRate = 44100;

// Plays the game's sound files through SDL_mixer. Every voice gets a channel of its own, and the
// channel count grows when all are busy, so no sound cuts another off unless the audio system stops
// it. The music streams from its file on the mixer's music track, which has its own volume. Without
// an audio device it logs one line and plays nothing.
class MixerAudio final : public engine::AudioBackend {
public:
    // Loads every clip's file (its path taken from `contentRoot`); music is opened to stream. A file
    // that is missing or cannot be read is logged by name, and its clip plays nothing while the
    // others play.
    MixerAudio(const std::filesystem::path& contentRoot, const std::vector<content::ClipFile>& files);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // An unknown clip name plays nothing and is logged once. Pitch is rounded to whole semitones
    // within an octave either way; each such variant is resampled the first time it is asked for.
    void playVoice(engine::VoiceId voice, std::string_view clip, float volume, float pitch) override;
    void stopVoice(engine::VoiceId voice) override;
    void setListenerVolume(float volume) override;
    // The loop restarts from its beginning when the track changes. An unknown name is logged once
    // and leaves the music silent.
    void setMusic(std::string_view clip) override;
    void setMusicVolume(float volume) override;
    // A voice asked for while paused is dropped, not held: it would be stale by the time play resumes.
    // Music asked for while paused waits, paused, at its start.
    void setPaused(bool paused) override;

    bool isOpen() const { return isOpen_; }
    // The music track being looped, empty for none.
    const std::string& music() const { return music_; }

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
    std::map<std::string, Mix_Music*, std::less<>> musicByName_;
    std::string music_;
    std::vector<engine::VoiceId> voiceOnChannel_;
    std::set<std::string, std::less<>> reportedUnknown_;
};

} // namespace app
