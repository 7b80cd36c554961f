#pragma once

#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"
#include "game/SavedKeys.hpp"

namespace Vrelmont {

// One volume slider of the settings popup: a press or a drag along its track sets it; it applies
// the volume at once, saves it in percent, and moves its fill and knob to the value.
class VrelVolumeSlider : public engine::Component {
public:
    enum Channel : int { Effects = 0, Music = 1 };

    Channel channel = Effects;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Image> fill;  // filled from the left up to the value
    engine::Ref<engine::UiRect> knob; // anchored at the value along the track

    // The saved key of a channel; an unknown channel is an argument-out-of-range error.
    static const SavedKey& KeyOf(Channel channel);
    // Applies a saved percentage to the audio system (0..100, clamped).
    static void Apply(engine::AudioSystem& audio, Channel channel, int percent);

    // Bound to the slider's value change (0..1).
    void Set(float newValue);

protected:
    // Shows the saved value; loading it is not a change, so nothing is saved.
    void awake() override;
    void update() override;

private:
    void show();
};

} // namespace Vrelmont
