#pragma once

#include "engine/Audio.hpp"

#include <memory>

namespace app {

// Silences a backend for a muted run (--mute) while the game goes on setting its own listener and
// music volumes from the saved sound settings, which stay as the player left them.
class MutedAudio final : public engine::AudioBackend {
public:
    explicit MutedAudio(std::shared_ptr<engine::AudioBackend> inner) : inner_(std::move(inner)) {
        inner_->setListenerVolume(0);
        inner_->setMusicVolume(0);
    }
    void playVoice(engine::VoiceId voice, std::string_view clip, float volume, float pitch) override {
        inner_->playVoice(voice, clip, volume, pitch);
    }
    void stopVoice(engine::VoiceId voice) override { inner_->stopVoice(voice); }
    void setListenerVolume(float) override { inner_->setListenerVolume(0); }
    void setMusic(std::string_view clip) override { inner_->setMusic(clip); }
    void setMusicVolume(float) override { inner_->setMusicVolume(0); }
    void setPaused(bool paused) override { inner_->setPaused(paused); }

private:
    std::shared_ptr<engine::AudioBackend> inner_;
};

} // namespace app
