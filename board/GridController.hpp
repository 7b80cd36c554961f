#pragma once

#include "board/Block.hpp"
#include "board/BlockKinds.hpp"
#include "board/BoardMoves.hpp"
#include "board/BreakableBlock.hpp"
#include "board/LevelFile.hpp"
#include "board/Tile.hpp"
#include "engine/Animator.hpp"
#include "engine/Render.hpp"
#include "engine/Runtime.hpp"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The puzzle board: cells, blocks, blockers and covers; loading and building the level, chain
// selection and resolution, settling.
class GridController : public engine::Component {
public:
    inline static engine::Ref<GridController> Instance;

    // The weight of each kind among random blocks, at the kind's value.
    blockkinds::KindWeights weights = blockkinds::startingWeights();
    engine::Ref<engine::Polyline> polyline;
    std::vector<engine::Color> polylineColors2;
    float detectionDistance = 1.5f;
    std::vector<engine::Ref<Block>> allBlocks;
    std::vector<engine::Ref<Tile>> allTiles;
    std::vector<engine::Ref<Tile>> visibleTiles;
    engine::Ref<engine::Object> blocksContainer, blockersContainer, breakableContainer;
    engine::Template blockTemplate, blockerTemplate, breakableBlockTemplate;
    std::vector<engine::Ref<Block>> selectedBlocks;
    std::vector<engine::Ref<Block>> blocksToMoveDiagonally, blocksInvolvedInDiagonalMove;
    std::vector<engine::Ref<Tile>> blocksToMoveDiagonallyDestinations;
    std::vector<engine::Ref<BreakableBlock>> breakableBlocks;
    std::map<std::string, engine::Color, std::less<>> dictColors;
    // The level label's text, the level's number in place of "{}".
    std::string levelLabel = "{}";
    engine::Color currentColor = engine::Color::white();
    Block::Type selectedType = Block::Random;
    engine::Ref<engine::Animator> gridAnimator;
    int maxCols = 0, maxRows = 0;
    engine::Ref<engine::Object> collectToAttack, collectToHealth;
    int linkSize = 0;
    bool playerIsPlaying = false;

    // Cells are indexed column + row x columns, whatever the level's size line says; the row above
    // the visible ones is the hidden row that makes new blocks.
    static constexpr int columns = 5;
    static constexpr int visibleRows = 4;
    static constexpr int hiddenRow = visibleRows;

    // Names of the delayed call and of the board's animation state.
    static constexpr std::string_view CheckNoMovesCall = "CheckNoMoves";
    static constexpr std::string_view HideGridState = "HideGrid";

    GridController();

    void CreateGrid();
    bool LoadDataFromResources(int levelID);
    // The timed build from the level file's text as the loader parsed and checked it: one cell per
    // 0.01 s of game time, bottom row first; the first cell is placed inside the start call.
    engine::Routine ProcessGameDataFromStringYield(LevelText level);
    void CreateBlock(int row, int col, Block::Type type, int bonusValue);
    void CreateBlocker(int row, int col);
    void CreateBreakable(int row, int col, int health);
    void PopulateHiddenTiles();
    void HideGrid();
    void TryAdd(Block& newBlock);
    bool AllSelectedAreBonuses() const;

    // Chain resolution: the release routine and the routines it starts for every chain block.
    engine::Routine HandleFingerRelease();
    engine::Routine AnimateCollectResource(engine::Ref<engine::Object> block,
                                           engine::Ref<engine::Object> collectTo, int delay);
    engine::Routine CheckNearbyBreakable(engine::Ref<Block> block);
    engine::Routine OnCrackAnimationFinished(engine::Ref<engine::Object> breakableBlock);
    engine::Routine OnDestroyAnimationFinished(engine::Ref<engine::Object> breakableBlock, int index);

    // Settling: starts the routine that waits for rest and slides blocks diagonally into gaps.
    void CheckForDiagonalMoves();
    bool VisibleGridHasEmptyTile() const;
    // The no-move check; only ever reached as the delayed call "CheckNoMoves".
    void CheckNoMoves();
    // The visible board within the size line's bounds, as the no-move check judges it.
    BoardSnapshot VisibleBoard() const;
    // No block is on its way to a cell.
    bool AllBlocksAtRest() const;

    // Missing, or a scene object that is destroyed or about to be at the end of this frame.
    template <class T> static bool IsNullOrDestroyed(const engine::Ref<T>& ref);

    std::span<const engine::NamedCall> namedCalls() const override;

protected:
    void awake() override;
    // Builds the level (the first cell inside this call), then sets the HUD's labels.
    void start() override;
    // The release watch: once per frame, after input, so a release is seen on its own frame. Also
    // starts the run that a release made before the track was built asked for.
    void update() override;

private:
    void CreateCell(int row, int col, int code);
    void RecolourBonusIcons();
    void ResumeBonusIconAnimations();
    void DrawPointerLine();
    engine::Routine SettleBoard();
    // The built board waits for rest, then for the no-move check as an idle board does, so that a
    // level starting without a chain is dealt anew without waiting for a tap.
    engine::Routine CheckNoMovesOnceBuilt();
    void ReshuffleVisibleBlocks();

    std::vector<engine::Polyline::Point> linePoints_;
    // A flying piece's sprites while it is set up, kept so each piece reuses the room.
    std::vector<engine::SpriteRenderer*> pieceSprites_;
    // A release came before the track was built: the run starts as soon as it is.
    bool runAwaitsTrack_ = false;
};

template <class T> bool GridController::IsNullOrDestroyed(const engine::Ref<T>& ref) {
    T* target = ref.get();
    if (!target)
        return true;
    if constexpr (std::is_base_of_v<engine::Component, T>)
        return target->object().isDestroyPending();
    else
        return target->isDestroyPending();
}
