#pragma once

#include "engine/Component.hpp"

#include <memory>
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

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Plays one clip once; overlapping calls must all be heard (no call may cut another off).
    virtual void playOneShot(std::string_view clip, float volume, float pitch) = 0;
    // Global listener volume 0..1 (0 mutes every sound).
    virtual void setListenerVolume(float volume) = 0;
    virtual void setPaused(bool paused) = 0;
};

class SilentAudio : public AudioBackend {
public:
    void playOneShot(std::string_view, float, float) override {}
    void setListenerVolume(float) override {}
    void setPaused(bool) override {}
};

// Routes every one-shot to the backend and, when asked, remembers what played on which frame.
class AudioSystem {
public:
    struct Played {
        std::string clip;
        float volume;
        float pitch;
        float listenerVolume;
        long frame;
    };

    AudioSystem();
    void setBackend(std::shared_ptr<AudioBackend> backend);
    void play(const AudioClip& clip, float volume, float pitch, long frame);

    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);
    void setPaused(bool paused) { backend_->setPaused(paused); }

    void setRecording(bool recording) { recording_ = recording; }
    const std::vector<Played>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }

private:
    std::shared_ptr<AudioBackend> backend_;
    float listenerVolume_ = 1;
    bool recording_ = false;
    std::vector<Played> played_;
};

// One source that plays overlapping one-shots.
class AudioSource : public Cloneable<AudioSource> {
public:
    float volume = 1;
    float pitch = 1;
    void playOneShot(const AudioClip& clip, float volumeScale = 1);
};

} // namespace engine
