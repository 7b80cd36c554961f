#pragma once

#include "app/audio/VoiceMixer.hpp"
#include "content/ClipFiles.hpp"
#include "engine/Audio.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The mixer's own format, which every sound file is converted to as it loads: 16-bit mono.
constexpr int mixerSampleRate = 44100;

// Plays the game's sound files on the audio device through the game's own mixer. Voices overlap
// without limit, so no sound cuts another off unless the audio system stops it. The music loops on
// a track of its own, with its own volume. Without an audio device it logs one line and plays
// nothing.
class MixerAudio final : public engine::AudioBackend {
public:
    // Loads every effect's file (its path taken from `contentRoot`); a music file is checked here and
    // read when its track is asked for. A file that is missing or cannot be read is logged by name,
    // and its clip plays nothing while the others play.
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
    // Paused, what sounds is held where it is, and a voice asked for meanwhile (the interface's)
    // sounds at once. Music asked for while paused waits, paused, at its start.
    void setPaused(bool paused) override;

    bool isOpen() const { return device_ != 0; }
    // The music track being looped, empty for none.
    const std::string& music() const { return music_; }
    // Voices started and not yet over, held ones included.
    std::size_t voicesSounding() const;

private:
    static constexpr int semitoneRange = 12;

    struct Clip {
        std::array<std::vector<std::int16_t>, 2 * semitoneRange + 1> bySemitone; // empty until asked for
        std::vector<std::int16_t>& original() { return bySemitone[semitoneRange]; }
    };

    static void fill(void* self, std::uint8_t* stream, int length);
    void load(const std::filesystem::path& contentRoot, const content::ClipFile& file);
    const std::vector<std::int16_t>& samplesFor(Clip& clip, int semitone);
    void startMusic(std::string_view clip);

    std::uint32_t device_ = 0;
    VoiceMixer mixer_;
    std::vector<std::unique_ptr<Clip>> clips_;
    std::map<std::string, std::size_t, std::less<>> indexByName_;
    std::map<std::string, std::filesystem::path, std::less<>> musicFiles_;
    std::string music_;
    std::vector<std::int16_t> musicSamples_;
    std::set<std::string, std::less<>> reportedUnknown_;
};

} // namespace app
