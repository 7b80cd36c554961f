/*
 * Loads the clip catalogue on another thread and, once it is there, builds the audio backend from
 * it. start comes first, then installWhenReady is polled; its get leaves the future invalid, so
 * the hand-over happens once.
 */
#include "app/BackgroundSounds.hpp"

#include "app/MutedAudio.hpp"
#include "app/ProcessStats.hpp"
#include "app/audio/MixerAudio.hpp"

#include <spdlog/spdlog.h>

#include <memory>
#include <utility>

namespace app {

BackgroundSounds::BackgroundSounds(std::filesystem::path catalogue, bool mute,
                                   std::chrono::steady_clock::time_point startedAt)
    : catalogue_(std::move(catalogue)), mute_(mute), startedAt_(startedAt) {}

void BackgroundSounds::start() {
    // The path is copied into the task, so the thread does not touch this object's members.
    clips_ = std::async(std::launch::async, [file = catalogue_] { return loadClipCatalogueFile(file); });
}

void BackgroundSounds::installWhenReady(engine::AudioSystem& audio, bool paused) {
    // A wait of zero seconds only asks for the state and does not hold up the frame.
    if (!clips_.valid() || clips_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    ClipCatalogue catalogue = clips_.get();
    spdlog::debug("Sounds ready {:.0f} ms after start", secondsSinceProcessStart(startedAt_) * 1000);
    for (const std::string& error : catalogue.errors)
        spdlog::warn("Sound: {}", error);
    std::shared_ptr<engine::AudioBackend> backend = std::make_shared<MixerAudio>(std::move(catalogue.clips));
    if (mute_)
        backend = std::make_shared<MutedAudio>(std::move(backend));
    audio.setBackend(std::move(backend));
    if (paused)
        audio.setPaused(true);
}

} // namespace app
