#pragma once

#include "engine/Runtime.hpp"
#include "game/SavedKeys.hpp"

#include <string>
#include <string_view>

// Which level is played: level number, level file id, attempt number, the game-over flag; saves
// them and reloads the scene to go on or retry. A fresh controller comes with every scene load.
class LevelController : public engine::Component {
public:
    static constexpr std::string_view sceneName = "Runner";

    inline static engine::Ref<LevelController> _instance;

    // No attempt is under way until the creation step reads one, so a controller that has not been
    // created yet reads as attempt 0, below any saved attempt (which reads as 1 when absent).
    static constexpr int attemptsBeforeCreation = 0;
    static_assert(attemptsBeforeCreation < savedkeys::attempts.min);

    int level = savedkeys::level.defaultValue;
    int levelID = savedkeys::levelID.defaultValue;
    std::string storeKey_level{savedkeys::level.name};
    std::string storeKey_levelID{savedkeys::levelID.name};
    std::string storeKey_attempts{savedkeys::attempts.name};
    bool isGameOver = false;
    int sectionsCount = 3;
    int attempts = attemptsBeforeCreation;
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
    // For the pause menu: the level starts again now, as a retry that adds no attempt ("ATTEMPTS"
    // stays as it is), reported with the restart event. Refused once the level is won or lost,
    // which go on by themselves, and while a load is already requested.
    void RestartAttempt();

    std::span<const engine::NamedCall> namedCalls() const override;

protected:
    // Before any start step: the board reads these values when it loads its level.
    void awake() override;
    void start() override;
};
