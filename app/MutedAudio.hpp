#pragma once

#include "engine/Audio.hpp"

#include <memory>

namespace app {

// Silences a backend for a muted run (--mute) while the game goes on setting its own listener
// volume from the saved sound setting, which stays as the player left it.
class MutedAudio final : public engine::AudioBackend {
public:
    explicit MutedAudio(std::shared_ptr<engine::AudioBackend> inner) : inner_(std::move(inner)) {
        inner_->setListenerVolume(0);
    }
    void playOneShot(std::string_view clip, float volume, float pitch) override {
        inner_->playOneShot(clip, volume, pitch);
    }
    void setListenerVolume(float) override { inner_->setListenerVolume(0); }
    void setPaused(bool paused) override { inner_->setPaused(paused); }

private:
    std::shared_ptr<engine::AudioBackend> inner_;
};

} // namespace app
