#pragma once

#include "app/audio/ClipSynth.hpp"
#include "engine/Audio.hpp"

#include <chrono>
#include <filesystem>
#include <future>

namespace app {

// The game's sounds, rendered on a thread of their own while the game plays on silent. Rendering
// them takes longer than the whole start-up may, so they are started once the first picture is
// shown and join a moment later, in memory the start-up has just given back.
class BackgroundSounds {
public:
    BackgroundSounds(std::filesystem::path catalogue, bool mute,
                     std::chrono::steady_clock::time_point startedAt);

    void start();
    // Started and not yet handed to the game.
    bool isRendering() const { return clips_.valid(); }
    // Once the sounds are rendered, they become the game's audio, paused if the game is; before and
    // after that this does nothing.
    void installWhenReady(engine::AudioSystem& audio, bool paused);

private:
    std::filesystem::path catalogue_;
    bool mute_;
    std::chrono::steady_clock::time_point startedAt_;
    std::future<ClipCatalogue> clips_;
};

} // namespace app
