/*
 * Assembles in code the scene that GridController needs. buildBoard creates the nodes, stores
 * pointers to them in the controller, fills its tile lists and gives it templates that build a
 * block or a blocker when called. Cells, the blocks' layer mask and the camera's culling mask
 * share cellLayer, so changing the layer in one place alone would break the link between them. The
 * runtime creates the nodes and hands back references, so nothing here deletes them.
 */
#include "tests/board_alone/HandBuiltBoard.hpp"

#include "board/GridController.hpp"
#include "engine/Camera.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Ui.hpp"

#include <string>

namespace boardalone {

namespace {

// One row more than is visible: the extra one is the hidden row, whose tiles are marked as
// generating.
constexpr int rows = GridController::visibleRows + 1;

// The node starts switched off, and callers go on adding children and components to it through the
// returned reference.
engine::Object& hiddenNode(engine::Runtime& rt, const char* name, engine::Object& parent) {
    engine::Object& node = rt.create(name, &parent);
    node.setActive(false);
    return node;
}

// A face as the block switches it on: "Icon" and "Frame" children with sprites.
engine::Object& face(engine::Runtime& rt, const char* name, engine::Object& block) {
    engine::Object& root = hiddenNode(rt, name, block);
    rt.create("Icon", &root).add<engine::SpriteRenderer>();
    rt.create("Frame", &root).add<engine::SpriteRenderer>();
    return root;
}

// The bonus face: a fading group, the badge "Icon" with its animated inner "Icon/Icon", the label.
engine::Object& bonusFace(engine::Runtime& rt, engine::Object& block, Block& model) {
    engine::Object& root = hiddenNode(rt, "Bonus", block);
    root.add<engine::CanvasGroup>();
    engine::Object& badge = rt.create("Icon", &root);
    badge.add<engine::SpriteRenderer>();
    engine::Object& inner = rt.create("Icon", &badge);
    inner.add<engine::SpriteRenderer>();
    inner.add<engine::Animation>("BonusIcon");
    // The block keeps a direct pointer to the label, so it need not look it up by name.
    model.bonusValueText = &rt.create("Value", &root).add<engine::Text>();
    return root;
}

// The lambda captures nothing, so the template can be stored and called long after this function
// returns. Each call builds a separate tree and fills in that block's own pointers.
engine::Template blockTemplate() {
    return {"Block", [](engine::Runtime& rt, engine::Object* parent) -> engine::Object& {
                engine::Object& root = rt.create("Block", parent);
                Block& block = root.add<Block>();
                // A mask with one bit set, 1u << 9 = 512, so it matches the cells' layer and no
                // other.
                block.layerMask = 1u << cellLayer;
                block.animator = &root.add<engine::Animator>("Block");
                // The accessor returns a reference, so this assignment stores the face in the
                // block itself.
                block.fist() = &face(rt, "Fist", root);
                block.fistDown() = &face(rt, "FistDown", root);
                block.heart() = &face(rt, "Heart", root);
                block.kick() = &face(rt, "Kick", root);
                block.bonus() = &bonusFace(rt, root, block);
                block.glowEffect = &hiddenNode(rt, "Glow", root);
                block.outlineEffect = &hiddenNode(rt, "Outline", root);
                block.outlineEffectCircle = &hiddenNode(rt, "OutlineCircle", root);
                engine::Object& boom = hiddenNode(rt, "Boom", root);
                boom.add<engine::Animator>("BlockBoom");
                block.boomEffect = &boom;
                return root;
            }};
}

// A blocker here is a bare node without components.
engine::Template blockerTemplate() {
    return {"Blocker", [](engine::Runtime& rt, engine::Object* parent) -> engine::Object& {
                return rt.create("Blocker", parent);
            }};
}

// Appends the tiles row by row from the bottom, so with five columns the tile at column 3, row 1
// has index 3 + 1 * 5 = 8. The chain tests compute their indices the same way, so the loops must
// not be swapped.
void buildCells(engine::Runtime& rt, engine::Object& board, GridController& grid) {
    engine::Object& cells = rt.create("Tiles", &board);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < GridController::columns; ++column) {
            engine::Object& node =
                rt.create("Tile " + std::to_string(column) + "," + std::to_string(row), &cells);
            // Has to match the block's layer mask and the camera's culling mask.
            node.layer = cellLayer;
            // Cells are one unit apart, with column 0 of the bottom row at the parent's origin.
            node.transform.localPosition = engine::Vec3(column, row, 0);
            node.add<engine::BoxCollider2D>();
            Tile& cell = node.add<Tile>();
            grid.allTiles.emplace_back(&cell);
            // Hidden tiles are listed in allTiles only; visibleTiles leaves them out.
            if (row == GridController::hiddenRow)
                cell.autoGenerating = true;
            else
                grid.visibleTiles.emplace_back(&cell);
        }
}

void buildCamera(engine::Runtime& rt) {
    engine::Object& node = rt.create("GridCamera");
    // x = 2 is the middle of columns 0 to 4. At z = -10 the cells are ten units away, inside the
    // far clip of 20.
    node.transform.localPosition = engine::Vec3(2, 1.75f, -10);
    // The lower half of the portrait screen, which shows the board with a margin on either side.
    auto& camera = node.add<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 2.6f;
    camera.viewport = {0, 0, 1, 0.5f};
    camera.farClip = 20;
    // Limits the camera to the cells' layer.
    camera.cullingMask = 1u << cellLayer;
}

} // namespace

// The controller is added before its fields are set, so no frame should run until this function
// has returned.
void buildBoard(engine::Runtime& rt) {
    engine::Object& board = rt.create("Board");
    GridController& grid = rt.create("GridController", &board).add<GridController>();
    grid.gridAnimator = &board.add<engine::Animator>("Board");
    grid.polylineColors2 = {engine::Color::white()};
    grid.polyline = &rt.create("Polyline", &board).add<engine::Polyline>();
    buildCells(rt, board, grid);
    grid.blocksContainer = &rt.create("Blocks", &board);
    grid.blockersContainer = &rt.create("Blockers", &board);
    grid.breakableContainer = &rt.create("Breakables", &board);
    grid.blockTemplate = blockTemplate();
    grid.blockerTemplate = blockerTemplate();
    // The two collect marks share a height and sit 1.5 units either side of the board's middle at
    // x = 2.
    engine::Object& attackMark = rt.create("CollectToAttack", &board);
    attackMark.transform.localPosition = engine::Vec3(0.5f, 4, 0);
    engine::Object& healthMark = rt.create("CollectToHealth", &board);
    healthMark.transform.localPosition = engine::Vec3(3.5f, 4, 0);
    grid.collectToAttack = &attackMark;
    grid.collectToHealth = &healthMark;
    buildCamera(rt);
}

} // namespace boardalone
