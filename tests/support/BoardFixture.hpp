#pragma once

#include "board/GridController.hpp"
#include "tests/support/EngineFixture.hpp"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace testing_support {

// The board on the engine fixture, with level files written by the test: the content folder is the
// real one except for "Levels", which starts empty. The pointer helpers aim at cells through the
// board camera, as a finger would.
class BoardFixture : public EngineFixture {
protected:
    BoardFixture();

    void writeLevel(int levelID, std::string_view text);
    void removeLevel(int levelID);
    // The board half of the scene with the level controller and the analytics facade, nothing else
    // (the runner, the HUD, sound and haptics are absent and skipped by the board).
    void loadBoardScene();
    // The real scene "Runner" with the tutorial marked as finished.
    void loadRunnerScene();

    GridController& board();
    Tile& tile(int column, int row);
    Block* blockAt(int column, int row);
    // Kinds of the visible board, top row first: "F" Fist, "D" FistDown, "H" Heart, "K" Kick,
    // "B" bonus, "#" blocker, "C" cover, "." open.
    std::string picture();
    char letterAt(int column, int row);

    engine::Vec2 screenOf(int column, int row);
    void pressCell(int column, int row);
    void enterCell(int column, int row);
    void release();
    // Press on the first cell, enter the others, release: one frame each.
    void drawChain(std::initializer_list<std::pair<int, int>> cells);
    // Frames until no block moves and the settling has ended (playerIsPlaying cleared).
    void settle();
    bool boardAtRest();

    // Analytics design events of that name sent so far.
    int designEvents(std::string_view name) const;
    bool logHas(std::string_view text);

    const std::filesystem::path& levelsDir() const { return levels_; }

private:
    void useTempContent();
    std::filesystem::path content_;
    std::filesystem::path levels_;
};

} // namespace testing_support
