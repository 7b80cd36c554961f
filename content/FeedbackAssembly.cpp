/*
 * Creates the objects for events, sound, vibration and, given a usable token, install attribution.
 * The loaders gather their problems in one list, logged at the end, so bad data does not stop the
 * assembly.
 */
#include "content/Assembly.hpp"

#include "content/FeedbackTuning.hpp"
#include "feedback/AttributionStarter.hpp"
#include "feedback/EventManager.hpp"
#include "feedback/VibrationManager.hpp"
#include "feedback/VrelAudioManager.hpp"

namespace content {

void assembleFeedback(engine::Runtime& runtime, SceneParts&) {
    std::vector<std::string> problems;
    const engine::Resources& resources = runtime.resources();

    runtime.create("EventManager").add<EventManager>();

    engine::Object& sound = runtime.create("VrelAudioManager");
    sound.add<engine::AudioSource>();
    loadSoundSlots(resources, sound.add<VrelAudioManager>(), problems);

    // The hold is 0 when the haptics file gives no usable value.
    runtime.create("VibrationManager").add<VibrationManager>().invokeDelay =
        loadHapticHold(resources, problems);

    if (std::optional<std::string> token = loadAttributionToken(resources, problems))
        runtime.create("AttributionStarter").add<AttributionStarter>(std::move(*token));

    for (const std::string& problem : problems)
        runtime.log().error(problem);
}

} // namespace content
