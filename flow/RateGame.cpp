/*
 * Shows the rating prompt on request; accepting it saves the rated flag, then tries the store
 * link, and hides the prompt even if that fails.
 */
#include "flow/RateGame.hpp"

#include "engine/Singleton.hpp"
#include "game/SavedKeys.hpp"

void RateGame::awake() {
    if (!engine::claimSingleton(Instance, *this))
        runtime().destroy(object());
}

void RateGame::ShowRateApp() {
    rateAppCanvas->setActive(true);
}

void RateGame::RateUs() {
    runtime().prefs().setInt(savedkeys::alreadyRated.name, 1);
    if (!runtime().urls().open(android_URL))
        runtime().log().warn("the store link could not be opened: " + android_URL);
    rateAppCanvas->setActive(false);
}
