/*
 * Builds the playing board from tuning data: a root node with tiles, containers, collection
 * markers and the idle hint below it, and a separate camera that shows it. assembleBoard first
 * reads the tuning for the saved level, then makes the root and the GridController, because the
 * later steps attach nodes to the one and fill lists and pointers in the other. Below the root one
 * unit is one cell, with column 0, row 0 at the root's origin. At the end the root and the camera
 * are handed on through SceneParts, whose texts must already be set on entry.
 */
#include "board/BoardHint.hpp"
#include "board/GridController.hpp"
#include "content/Assembly.hpp"
#include "content/BoardTemplates.hpp"
#include "content/BoardTuning.hpp"
#include "content/TextKeys.hpp"
#include "engine/Animation.hpp"
#include "engine/Camera.hpp"
#include "engine/Physics2D.hpp"
#include "game/SavedKeys.hpp"

#include <string>

namespace content {

namespace {

constexpr int columns = 5;
constexpr int rows = 5; // the top row is the hidden one that makes new blocks
// Rows 0 to 3 are shown; row 4 lies above them, outside the mask.
constexpr int visibleRows = 4;
constexpr float cameraDistance = 10;

// Tiles are added row by row from the bottom, so a tile's index is row * columns + column: column
// 3 of row 2 is 13. The hidden row comes last, which gives visible tiles the same index in both
// lists.
void buildTiles(engine::Runtime& rt, engine::Object& board, GridController& grid, const BoardTuning& tuning) {
    engine::Object& tiles = boardNode(rt, "Tiles", &board);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            engine::Object& node =
                rt.create("Tile " + std::to_string(column) + "," + std::to_string(row), &tiles);
            // Tiles go on their own layer instead of boardNode's, since a block's layerMask
            // selects CellLayer alone.
            node.layer = CellLayer;
            node.transform.localPosition = engine::Vec3(column, row, 0);
            node.add<engine::BoxCollider2D>();
            Tile& tile = node.add<Tile>();
            grid.allTiles.emplace_back(&tile);
            // A tile of the hidden row has a collider like the others but no sprite.
            if (row < visibleRows) {
                boardSprite(node, "block.tile", tuning.tileSize, tuning.tileColor, 0);
                grid.visibleTiles.emplace_back(&tile);
            } else {
                tile.autoGenerating = true;
            }
        }
}

engine::Object& marker(engine::Runtime& rt, const char* name, engine::Object& board, engine::Vec2 at) {
    engine::Object& node = boardNode(rt, name, &board);
    node.transform.localPosition = engine::Vec3(at, 0);
    return node;
}

engine::Object& buildCamera(engine::Runtime& rt, const BoardTuning& tuning) {
    engine::Object& node = rt.create("GridCamera");
    node.tag = "GridCamera";
    // The camera is not a child of the board, so the board's origin is added here; cameraCenter is
    // an offset from it. At z = -10 the board's plane lies 10 units away, well between the clip
    // distances 0.3 and 20.
    node.transform.localPosition = engine::Vec3(tuning.origin + tuning.cameraCenter, -cameraDistance);
    auto& camera = node.add<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = tuning.cameraSize;
    camera.nearClip = 0.3f;
    camera.farClip = 2 * cameraDistance;
    // Full width, lower half of the screen.
    camera.viewport = {0, 0, 1, 0.5f};
    camera.depth = 1;
    // Both layers are needed: tiles are on CellLayer, while blocks, effects and the hint are on
    // BoardLayer.
    camera.cullingMask = (1u << BoardLayer) | (1u << CellLayer);
    camera.background = tuning.background;
    return node;
}

// The idle hint: the tutorial's pointer, its fingertip on the hand's origin and drawn over
// everything on the board, and a soft glow behind every visible cell's block that pulses while the
// cell is hinted.
void buildHint(engine::Runtime& rt, engine::Object& board, GridController& grid, const BoardTuning& tuning) {
    constexpr float handSize = 0.85f;
    constexpr engine::Vec2 fingertip{0.44f, 0.95f}; // in the pointer art, from its bottom left
    constexpr int handOrder = 20;
    constexpr int markOrder = 1; // behind the block's frame, as its own glow
    auto& hint = grid.object().add<BoardHint>();
    engine::Object& hand = boardNode(rt, "HintHand", &board);
    hand.add<engine::Animation>("BoardHintHand");
    engine::Object& art = boardNode(rt, "Art", &hand);
    // Shifts the art by (0.5 - 0.44, 0.5 - 0.95) * 0.85, about (0.05, -0.38), which brings the
    // fingertip to the hand's origin. Moving the hand to a cell's position therefore points at
    // that cell's centre.
    art.transform.localPosition = engine::Vec3((engine::Vec2(0.5f) - fingertip) * handSize, 0);
    // boardSprite clips to the mask; that is undone here because the hand reaches past the visible
    // cells.
    boardSprite(art, "ui.pointer", handSize, engine::Color::white(), handOrder).maskInteraction =
        engine::MaskInteraction::None;
    hint.hand = &hand;
    engine::Object& marks = boardNode(rt, "HintMarks", &board);
    for (int cell = 0; cell < columns * visibleRows; ++cell) {
        engine::Object& mark = boardNode(rt, "Mark " + std::to_string(cell), &marks);
        // Same numbering as visibleTiles: cell 7 is column 2, row 1.
        mark.transform.localPosition = engine::Vec3(cell % columns, cell / columns, 0);
        boardSprite(mark, "block.glow", tuning.glowSize, engine::Color::white(), markOrder);
        mark.add<engine::Animation>("BoardHintMark");
        hint.cellMarks.emplace_back(&mark);
    }
}

} // namespace

void assembleBoard(engine::Runtime& rt, SceneParts& parts) {
    std::vector<std::string> problems;
    const BoardTuning tuning = readBoardTuning(
        rt.resources(), rt.prefs().getInt(savedkeys::levelID.name, savedkeys::levelID.defaultValue),
        problems);
    // Problems in the tuning are only logged; the board is still built with the values that could
    // be read and defaults for the rest.
    for (const std::string& problem : problems)
        rt.log().warn(problem);

    engine::Object& board = boardNode(rt, "Board", nullptr);
    board.transform.localPosition = engine::Vec3(tuning.origin, 0);
    // Centred at (2, 1.5) with size 5 by 4, the mask spans -0.5 to 4.5 across and -0.5 to 3.5 up,
    // so it ends halfway between the last visible row and the hidden one.
    auto& mask =
        marker(rt, "Mask", board, {(columns - 1) / 2.0f, (visibleRows - 1) / 2.0f}).add<engine::SpriteMask>();
    mask.size = {columns, visibleRows};

    GridController& grid = boardNode(rt, "GridController", &board).add<GridController>();
    grid.levelLabel = (*parts.texts)[textkeys::hudLevel];
    grid.gridAnimator = &board.add<engine::Animator>("Board");
    grid.weights = tuning.weights;
    grid.detectionDistance = tuning.detectionDistance;
    grid.polylineColors2 = tuning.lineColors;
    auto& line = boardNode(rt, "Polyline", &board).add<engine::Polyline>();
    line.baseThickness = tuning.lineThickness;
    grid.polyline = &line;

    buildTiles(rt, board, grid, tuning);
    grid.blocksContainer = &boardNode(rt, "Blocks", &board);
    grid.blockersContainer = &boardNode(rt, "Blockers", &board);
    grid.breakableContainer = &boardNode(rt, "Breakables", &board);
    grid.blockTemplate = blockTemplate(tuning);
    grid.blockerTemplate = blockerTemplate(tuning);
    grid.breakableBlockTemplate = coverTemplate(tuning);
    grid.collectToAttack = &marker(rt, "CollectToAttack", board, tuning.collectToAttack);
    grid.collectToHealth = &marker(rt, "CollectToHealth", board, tuning.collectToHealth);
    buildHint(rt, board, grid, tuning);

    // assembleFlowOverBoard needs both pointers to place the tutorial's hints over the cells.
    parts.boardRoot = &board;
    parts.gridCamera = &buildCamera(rt, tuning);
}

} // namespace content
