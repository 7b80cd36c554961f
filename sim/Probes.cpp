/*
 * Answers the command runner's questions about the running scene: where a cell lies on screen,
 * whether the board rests and whether a fight goes on. The functions look up the controllers anew
 * on each call and change nothing in the scene, so they can be asked after every frame and across
 * scene loads.
 */
#include "sim/Probes.hpp"

#include "board/GridController.hpp"
#include "engine/Camera.hpp"
#include "flow/LevelController.hpp"
#include "flow/OnboardingManager.hpp"
#include "runner/VrelEnemy.hpp"

#include <algorithm>

namespace sim {

namespace {

// Width of a row in the flat tile list.
constexpr int kColumns = 5;

std::string cellName(Cell cell) {
    return "cell " + std::to_string(cell.column) + " " + std::to_string(cell.row);
}

} // namespace

CellOnScreen cellOnScreen(engine::Runtime& runtime, Cell cell) {
    const GridController* grid = GridController::Instance.get();
    if (!grid)
        return {std::nullopt, "the scene has no board (no GridController)"};
    // Tiles lie row by row from the bottom left: column 3, row 2 is 3 + 2 * 5 = 13. An index past
    // the list counts as no tile.
    const std::size_t index = static_cast<std::size_t>(cell.column + cell.row * kColumns);
    const Tile* tile = index < grid->allTiles.size() ? grid->allTiles[index].get() : nullptr;
    if (!tile)
        return {std::nullopt, "the board has no tile at " + cellName(cell) + " (flat index " +
                                  std::to_string(index) + ", " + std::to_string(grid->allTiles.size()) +
                                  " tiles)"};
    const engine::Object* cameraObject = runtime.findWithTag("GridCamera");
    const engine::Camera* camera = cameraObject ? cameraObject->get<engine::Camera>() : nullptr;
    if (!camera)
        return {std::nullopt, "the scene has no camera tagged \"GridCamera\""};
    return {camera->worldToScreen(tile->transform().position(), runtime.input().screenSize), {}};
}

bool boardAtRest() {
    const GridController* grid = GridController::Instance.get();
    // A board that is missing or not yet filled is not at rest, so a wait goes on until it is
    // built.
    if (!grid || grid->visibleTiles.empty())
        return false;
    const bool blockBusy = std::any_of(grid->allBlocks.begin(), grid->allBlocks.end(), [](const auto& ref) {
        const Block* block = ref.get();
        return block && (block->isMoving || block->isDestroyed);
    });
    if (blockBusy || grid->VisibleGridHasEmptyTile())
        return false;
    const OnboardingManager* tutorial = OnboardingManager::Instance.get();
    return !grid->playerIsPlaying || (tutorial && tutorial->isActive);
}

bool FightProbe::fightGoesOn(engine::Runtime& runtime) {
    const LevelController* level = LevelController::_instance.get();
    if (level && level->isGameOver)
        return false;
    // Drops the pointers of the last call, whose enemies may be gone by now, but keeps the
    // capacity.
    enemies_.clear();
    runtime.findAll(enemies_);
    return std::any_of(enemies_.begin(), enemies_.end(),
                       [](const Vrelmont::VrelEnemy* enemy) { return enemy->inCombat && !enemy->isDead; });
}

} // namespace sim
