#pragma once

#include "engine/Runtime.hpp"

#include <string>
#include <string_view>

// The rate-the-game prompt and its store link.
class RateGame : public engine::Component {
public:
    // Written when the player follows the store link; nothing reads it, so the prompt still shows
    // at the next qualifying level.
    static constexpr std::string_view alreadyRatedKey = "AlreadyRated";

    inline static engine::Ref<RateGame> Instance;

    std::string iOS_URL;
    std::string android_URL;
    engine::Ref<engine::Object> rateAppCanvas;
    int firstShowIndex = 20;
    int showFrequency = 10;

    void ShowRateApp();
    void RateUs();

protected:
    void awake() override;
};
