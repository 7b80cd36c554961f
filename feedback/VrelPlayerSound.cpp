/*
 * Chooses the step and punch clips and plays them through the shared audio manager. Steps draw
 * from this component's own list, while punches draw from the manager's lists, chosen by the tag
 * of the weapon that feedbackgates reports. Both methods dereference VrelAudioManager::Instance,
 * so a manager must have claimed it first.
 */
#include "feedback/VrelPlayerSound.hpp"

#include "feedback/FeedbackGates.hpp"
#include "feedback/VrelAudioManager.hpp"

namespace {

// The bounds check matters because the index was drawn for WoodImpact: index 3 on a list of three
// clips throws std::out_of_range.
const engine::AudioClip& pick(const std::vector<engine::AudioClip>& clips, int index) {
    return clips.at(static_cast<std::size_t>(index));
}

} // namespace

void VrelPlayerSound::PlayStepSound() {
    VrelAudioManager& sound = *VrelAudioManager::Instance;
    sound.PlaySound(sound.RandomClip(stepSounds));
}

void VrelPlayerSound::PlayPunchSound() {
    runtime().log().debug(punchLogLine);
    VrelAudioManager& sound = *VrelAudioManager::Instance;
    // One draw serves whichever impact list applies: the three lists are kept the same length.
    int r = runtime().random().range(0, static_cast<int>(sound.WoodImpact.size()));
    const engine::Object* weapon = feedbackgates::heldWeapon();
    if (!weapon) {
        // Bare fists make a second draw, since PunchSounds may have a different length from the
        // impact lists; r is not used on this path.
        sound.PlaySound(sound.RandomClip(sound.PunchSounds));
        return;
    }
    const std::string& material = weapon->tag;
    if (material == "Wood")
        sound.PlaySound(pick(sound.WoodImpact, r));
    if (material == "Glass")
        sound.PlaySound(pick(sound.GlassImpact, r));
    if (material == "Metal")
        sound.PlaySound(pick(sound.MetalImpact, r));
}

std::span<const engine::NamedCall> VrelPlayerSound::namedCalls() const {
    static constexpr engine::NamedCall calls[] = {
        {"PlayStepSound", &engine::callMember<&VrelPlayerSound::PlayStepSound>},
        {"PlayPunchSound", &engine::callMember<&VrelPlayerSound::PlayPunchSound>}};
    return calls;
}
