#pragma once

#include "engine/Runtime.hpp"

#include <string>
#include <string_view>

// Which level is played: level number, level file id, attempt number, the game-over flag; saves
// them and reloads the scene to go on or retry. A fresh controller comes with every scene load.
class LevelController : public engine::Component {
public:
    static constexpr std::string_view sceneName = "Runner";

    inline static engine::Ref<LevelController> _instance;

    int level = 1;
    int levelID = 1;
    std::string storeKey_level = "LEVEL";
    std::string storeKey_levelID = "LEVELID";
    std::string storeKey_attempts = "ATTEMPTS";
    bool isGameOver = false;
    int sectionsCount = 3;
    int attempts = 0;
    engine::Template coinTemplate;

    // Reached as the delayed calls "NextLevel" (3 s after the win) and "RestartLevel" (3 s after
    // the loss). The scene is loaded at the end of the frame.
    void NextLevel();
    void RestartLevel();
    void UpdateLevel(int newLevel);
    int GetLevel() const { return level; }
    int GetLevelID() const { return levelID; }
    int GetAttempts() const { return attempts; }

    // For the buttons of the win and lose screens: skip the rest of the wait. The pending delayed
    // call is cancelled and a load already requested wins, so one press never loads twice.
    void ContinueToNextLevel();
    void RetryLevel();

    std::span<const engine::NamedCall> namedCalls() const override;

protected:
    // Before any start step: the board reads these values when it loads its level.
    void awake() override;
    void start() override;
};
