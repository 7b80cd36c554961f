#pragma once

#include "engine/Audio.hpp"
#include "engine/Runtime.hpp"

#include <vector>

// Every sound effect of the game: the clip catalogue and the one source that plays one-shots.
// Kept across scene loads, so delayed sounds survive a level change.
class VrelAudioManager : public engine::Component {
public:
    using Clip = engine::AudioClip;
    using Clips = std::vector<engine::AudioClip>;

    inline static engine::Ref<VrelAudioManager> Instance;

    Clip WinSound, Victory_Male04, Start_Male04, Loser_Male04, FinalFight_Male04, BossFight_Male04, dash;
    Clips PositiveSounds, Death_Male5Sounds, PunchSounds, SimplePunchSounds, WoodImpact, MetalImpact,
        GlassImpact, BodyFallSounds, JumpSounds;
    Clip collect_item_11, collect_item_12, happy_collect_item_04, bubble_effect_04,
        cork_pop_open_bottle_boing_01;
    Clips collectSounds;
    Clip collectBonus;
    Clips whooshSounds;
    Clips comedy_bite_chew;
    Clip completeLink;
    engine::Ref<engine::AudioSource> audioSource;

    // One-shots overlap on the one source; an empty clip plays nothing.
    void PlaySound(const Clip& audioClip);
    // Plays after `delay` seconds of game time, as a routine of this kept manager.
    void PlaySoundDelayed(const Clip& audioClip, float delay);
    engine::Routine PlaySoundDelayedCo(Clip audioClip, float delay);
    // Nothing for an empty list; the index must be below the count.
    void PlaySoundIndex(const Clips& audioClips, int soundIndex);
    // A uniform pick over a list (the list must not be empty).
    const Clip& RandomClip(const Clips& clips);

protected:
    // The first manager claims Instance and is kept; a later scene's copy removes itself.
    void awake() override;
    // Takes the audio source of its own object.
    void start() override;
};
