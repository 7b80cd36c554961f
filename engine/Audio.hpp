#pragma once

#include "engine/Component.hpp"
#include "engine/VoiceLimit.hpp"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A sound clip, named as in the clip catalogue. An empty name is an empty slot: it plays nothing.
struct AudioClip {
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

// The sound device. The audio system decides which voices sound; a backend only starts and stops
// them. All calls come from the main thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts one voice of a clip; voices overlap freely, and `voice` names it for stopVoice.
    virtual void playVoice(VoiceId voice, std::string_view clip, float volume, float pitch) = 0;
    // Cuts a voice short; a voice that has already ended is left alone.
    virtual void stopVoice(VoiceId voice) = 0;
    // Volume 0..1 of every voice (0 mutes them); the music has its own.
    virtual void setListenerVolume(float volume) = 0;
    // Loops one clip as the music until another is asked for; an empty name stops the music.
    virtual void setMusic(std::string_view clip) = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Pauses the voices and the music together.
    virtual void setPaused(bool paused) = 0;
};

class SilentAudio : public AudioBackend {
public:
    void playVoice(VoiceId, std::string_view, float, float) override {}
    void stopVoice(VoiceId) override {}
    void setListenerVolume(float) override {}
    void setMusic(std::string_view) override {}
    void setMusicVolume(float) override {}
    void setPaused(bool) override {}
};

// How the music dips under an impact: down to `level` of its volume within `down` seconds, held
// there until `hold` seconds after the impact, then back up within `up` seconds. An impact during
// the dip or the recovery dips again from wherever the music is. Real seconds.
struct MusicDuck {
    float level = 0.4f;
    float down = 0.04f;
    float hold = 0.15f;
    float up = 0.6f;
};

// Routes every sound to the backend through the per-clip voice limit and, when asked, remembers
// each request and what became of it. The two are kept apart on purpose: the requests are the
// game's, exactly as it made them; the voices are what the mix let through.
class AudioSystem {
public:
    // One request of a clip, as the game made it.
    struct Played {
        std::string clip;
        float volume;
        float pitch;
        float listenerVolume;
        long frame;
    };
    // What one request became: a voice of its own (maybe taking the place of `stolen`), or merged
    // into a voice that had just started.
    struct Voice {
        std::string clip;
        long frame;
        VoiceId voice;
        bool isMerged;
        VoiceId stolen;
    };

    AudioSystem();
    void setBackend(std::shared_ptr<AudioBackend> backend);
    // `now` is real seconds; the voice limit judges by it. While paused only the interface's
    // requests play (a click in the pause menu); the game's are recorded and start nothing.
    void play(const AudioClip& clip, float volume, float pitch, long frame, double now,
              bool fromInterface = false);
    VoiceLimit& voiceLimit() { return voiceLimit_; }

    // The sound switch: 0 mutes every effect (the music keeps its own volume).
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);
    // The effects slider, 0..1, under the switch.
    float effectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    // The same clip asked for again keeps playing from where it is; an empty clip stops the music.
    void playMusic(const AudioClip& clip);
    const std::string& music() const { return music_; }
    float musicVolume() const { return musicVolume_; }
    void setMusicVolume(float volume);
    // The music's volume as the device has it now: the slider's under the duck.
    float musicGain() const { return musicVolume_ * duckGain_; }
    float duckGain() const { return duckGain_; }
    void setMusicDuck(const MusicDuck& duck) { duck_ = duck; }
    // Requests of these clips dip the music.
    void setDuckingClips(std::set<std::string, std::less<>> clips) { duckingClips_ = std::move(clips); }
    // Dips the music now, as an impact does.
    void duckMusic();
    // Runs once per frame with the real frame time: moves the duck along.
    void update(float realDelta);

    bool isPaused() const { return isPaused_; }
    void setPaused(bool paused);

    void setRecording(bool recording) { recording_ = recording; }
    const std::vector<Played>& played() const { return played_; }
    const std::vector<Voice>& voices() const { return voices_; }
    // Every music request, in order, including repeats of the playing track.
    const std::vector<std::string>& musicRequests() const { return musicRequests_; }
    void clearPlayed();

private:
    void applyEffectsVolume();
    void applyMusicVolume();

    std::shared_ptr<AudioBackend> backend_;
    VoiceLimit voiceLimit_;
    float listenerVolume_ = 1;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
    std::string music_;
    MusicDuck duck_;
    std::set<std::string, std::less<>> duckingClips_;
    float duckGain_ = 1;
    float sinceImpact_ = 0;
    bool isDucking_ = false;
    bool isPaused_ = false;
    bool recording_ = false;
    std::vector<Played> played_;
    std::vector<Voice> voices_;
    std::vector<std::string> musicRequests_;
};

// One source that plays overlapping one-shots.
class AudioSource : public Cloneable<AudioSource> {
public:
    float volume = 1;
    float pitch = 1;
    void playOneShot(const AudioClip& clip, float volumeScale = 1);
};

} // namespace engine
