/*
 * Copies each saved key's name and bounds into the preferences as ranges.
 */
#include "content/SavedValues.hpp"

#include "game/SavedKeys.hpp"

namespace content {

void limitSavedValues(engine::Prefs& prefs) {
    for (const SavedKey& key : savedkeys::all)
        prefs.setRange(key.name, key.min, key.max);
}

} // namespace content
