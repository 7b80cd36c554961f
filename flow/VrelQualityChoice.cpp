/*
 * Shows the saved render quality and steps it round on each tap, counting from the saved value
 * rather than from a copy of its own.
 */
#include "flow/VrelQualityChoice.hpp"

#include "game/SavedKeys.hpp"

namespace Vrelmont {

// Each choice from 0 to the saved maximum needs a name to show.
static_assert(VrelQualityChoice::names.size() == savedkeys::renderQuality.max + 1);

namespace {

int savedChoice(engine::Runtime& runtime) {
    return runtime.prefs().getInt(savedkeys::renderQuality.name, savedkeys::renderQuality.defaultValue);
}

} // namespace

void VrelQualityChoice::awake() {
    show(savedChoice(runtime()));
}

void VrelQualityChoice::Next() {
    // From 3 (HIGH) the next choice is 4 % 4 = 0, which is AUTO.
    const int next = (savedChoice(runtime()) + 1) % static_cast<int>(names.size());
    runtime().prefs().setInt(savedkeys::renderQuality.name, next);
    show(next);
}

void VrelQualityChoice::show(int choice) {
    if (label && choice >= 0 && choice < static_cast<int>(names.size()))
        label->text = std::string(names[static_cast<std::size_t>(choice)]);
}

} // namespace Vrelmont
