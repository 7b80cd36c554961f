#include "content/SavedValues.hpp"

#include "flow/OnboardingManager.hpp"
#include "flow/RateGame.hpp"
#include "flow/VrelSettings.hpp"

#include <array>
#include <string_view>

namespace content {

namespace {

struct SavedValue {
    std::string_view key;
    int min;
    int max;
};

constexpr int maxLevel = 1'000'000;
constexpr int maxCoins = 1'000'000'000;

// The level controller and the fighter hold their keys in fields; these are the keys they hold.
constexpr std::array savedValues{
    SavedValue{"LEVEL", 1, maxLevel},
    SavedValue{"LEVELID", 1, maxLevel},
    SavedValue{"ATTEMPTS", 1, maxLevel},
    SavedValue{"coins", 0, maxCoins},
    SavedValue{Vrelmont::VrelSettings::soundFxKey, 0, 1},
    SavedValue{Vrelmont::VrelSettings::vibrationsKey, 0, 1},
    SavedValue{RateGame::alreadyRatedKey, 0, 1},
    SavedValue{OnboardingManager::finishedKey, 0, 1},
};

} // namespace

void limitSavedValues(engine::Prefs& prefs) {
    for (const SavedValue& value : savedValues)
        prefs.setRange(value.key, value.min, value.max);
}

} // namespace content
