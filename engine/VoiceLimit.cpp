#include "engine/VoiceLimit.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Real times are sums of frame steps; a request meant to land exactly on the window's edge must
// not fall out of it by a rounding error.
constexpr double timeTolerance = 1e-6;

} // namespace

void VoiceLimit::setClipLength(std::string_view clip, double seconds) {
    auto found = clips_.find(clip);
    if (found == clips_.end())
        found = clips_.emplace(std::string(clip), ClipVoices{}).first;
    found->second.length = std::max(0.0, seconds);
}

double VoiceLimit::clipLength(std::string_view clip) const {
    const auto found = clips_.find(clip);
    return found == clips_.end() ? 0.0 : found->second.length;
}

VoiceLimit::Decision VoiceLimit::request(std::string_view clip, double now, float pitch) {
    auto found = clips_.find(clip);
    if (found == clips_.end())
        found = clips_.emplace(std::string(clip), ClipVoices{}).first;
    ClipVoices& voices = found->second;

    if (voices.newest != 0 && now - voices.newestStart <= mergeWindow + timeTolerance)
        return {voices.newest, true, 0};

    // A free slot, else one whose voice has ended, else the oldest voice, which is stolen.
    Voice* slot = &voices.voices[0];
    for (Voice& voice : voices.voices) {
        if (voice.id == 0 || voice.end <= now) {
            slot = &voice;
            break;
        }
        if (voice.start < slot->start)
            slot = &voice;
    }
    Decision decision;
    if (slot->id != 0 && slot->end > now)
        decision.stolen = slot->id;
    const double speed = pitch > 0 && std::isfinite(pitch) ? pitch : 1.0;
    *slot = {nextId_++, now, now + voices.length / speed};
    if (nextId_ == 0)
        nextId_ = 1;
    voices.newest = slot->id;
    voices.newestStart = now;
    decision.voice = slot->id;
    return decision;
}

void VoiceLimit::clear() {
    for (auto& [name, voices] : clips_) {
        voices.voices = {};
        voices.newest = 0;
        voices.newestStart = 0;
    }
}

} // namespace engine
