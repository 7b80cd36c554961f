#pragma once

#include "engine/Runtime.hpp"

#include <string>

// The rate-the-game prompt and its store link.
class RateGame : public engine::Component {
public:
    inline static engine::Ref<RateGame> Instance;

    std::string iOS_URL;
    std::string android_URL;
    engine::Ref<engine::Object> rateAppCanvas;
    int firstShowIndex = 20;
    int showFrequency = 10;

    void ShowRateApp();
    // Follows the store link and saves "AlreadyRated"; nothing reads that key, so the prompt still
    // shows at the next qualifying level.
    void RateUs();

protected:
    void awake() override;
};
