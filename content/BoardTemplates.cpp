/*
 * Supplies the recipes from which the grid makes blocks, blockers and covers, and the two helpers
 * that other board code uses for its nodes and sprites. A template pairs a name with a function
 * that builds a complete node tree under the given parent each time it runs. Nodes are put on
 * BoardLayer, drawn parts are clipped to the board's mask, and the Order values settle what covers
 * what. Faces and effects are built switched off, and the Block keeps pointers to them so that
 * they can be shown later.
 */
#include "content/BoardTemplates.hpp"

#include "board/Block.hpp"
#include "board/BlockKinds.hpp"
#include "board/BreakableBlock.hpp"
#include "content/Assembly.hpp"
#include "engine/Animation.hpp"
#include "engine/Render.hpp"
#include "engine/Ui.hpp"

namespace content {

namespace {

// Drawing order within the board, back to front.
enum Order : int {
    TileOrder = 0,
    GlowOrder = 1,
    FrameOrder = 2,
    IconOrder = 3,
    InnerIconOrder = 4,
    OutlineOrder = 5,
    // Shares the icon's order, 3, so it is drawn over tiles, glows and frames.
    BlockerOrder = 3,
    // Above every part of a block except the boom: a cover at 7 is drawn over the bonus label at
    // 6, while cracks (8) and boom (9) still show on top of it.
    CoverOrder = 7,
    LabelOrder = 6,
    CracksOrder = 8,
    BoomOrder = 9
};

// The icon node's scale as built: the icon shows at a fifth of tuning.iconSize until something
// changes the scale.
constexpr float restingIconScale = 0.2f;

// The kind must have a row, as the result of find is used unchecked.
const blockkinds::Row& kindRow(Block::Type kind) {
    return *blockkinds::find(kind);
}

// The face and icon of an ordinary kind, as its row names them, framed in its chain colour.
engine::Object& face(engine::Runtime& rt, const blockkinds::Row& row, engine::Object& block,
                     const BoardTuning& tuning) {
    engine::Object& root = boardNode(rt, std::string(row.face), &block);
    // Each face starts hidden, since a block carries the faces of all kinds at once.
    root.setActive(false);
    engine::Object& iconNode = boardNode(rt, "Icon", &root);
    // Only the icon's node is scaled; the frame is its sibling and keeps its full size.
    iconNode.transform.localScale = engine::Vec3(restingIconScale);
    boardSprite(iconNode, row.icon, tuning.iconSize, engine::Color::white(), IconOrder);
    boardSprite(boardNode(rt, "Frame", &root), "block.frame", tuning.frameSize, row.chainColor, FrameOrder);
    return root;
}

// Differs from an ordinary face in having a round badge with a second icon inside it, and a text
// for its value. It also sets the block's bonusValueText, so the block is passed in as a model.
engine::Object& bonusFace(engine::Runtime& rt, engine::Object& block, const BoardTuning& tuning,
                          Block& model) {
    engine::Object& root = boardNode(rt, std::string(kindRow(Block::Bonus).face), &block);
    root.setActive(false);
    root.add<engine::CanvasGroup>();
    engine::Object& icon = boardNode(rt, "Icon", &root);
    icon.transform.localScale = engine::Vec3(restingIconScale);
    boardSprite(icon, "block.frameRound", tuning.iconSize, tuning.bonusColor, IconOrder);
    // As a child of the badge this icon inherits its scale, so bonusIconSize is a share of the
    // badge: 0.5 gives half the badge's width at any scale.
    engine::Object& inner = boardNode(rt, "Icon", &icon);
    boardSprite(inner, kindRow(Block::Bonus).icon, tuning.iconSize * tuning.bonusIconSize,
                engine::Color::white(), InnerIconOrder);
    inner.add<engine::Animation>("BonusIcon");
    // The value sits on the badge's light centre, where it reads; a world-space canvas only to
    // draw it above the face's sprites.
    engine::Object& label = boardNode(rt, "Value", &root);
    // The label hangs from the face's root, not from the icon, so the icon's scale of 0.2 does not
    // shrink it. Its size is in board units, a little under one cell wide.
    label.add<engine::UiRect>().setSize({0.8f, 0.4f});
    auto& labelCanvas = label.add<engine::Canvas>();
    labelCanvas.sortingOrder = LabelOrder;
    // Text does not pass through boardSprite, so clipping is set by hand; otherwise the label of a
    // block in the hidden row could show above the board.
    labelCanvas.maskInteraction = engine::MaskInteraction::VisibleInsideMask;
    auto& text = label.add<engine::Text>();
    text.fontSize = tuning.bonusLabelSize;
    text.color = tuning.bonusColor; // reads on the white badge
    model.bonusValueText = &text;
    return root;
}

// Makes a hidden child with one sprite. The caller keeps the returned node, as switching it on is
// how the effect is shown.
engine::Object& effect(engine::Runtime& rt, const char* name, engine::Object& block, const char* sprite,
                       float size, engine::Color color, int order) {
    engine::Object& node = boardNode(rt, name, &block);
    node.setActive(false);
    boardSprite(node, sprite, size, color, order);
    return node;
}

} // namespace

// A null parent gives a node without a parent, as for the board's root.
engine::Object& boardNode(engine::Runtime& runtime, std::string name, engine::Object* parent) {
    engine::Object& node = runtime.create(std::move(name), parent);
    node.layer = BoardLayer;
    return node;
}

// The sprite is square, with size used for both width and height. Each call adds a renderer, so
// call it once per object; the returned reference lets a caller change a setting, as the hint's
// hand does with the mask.
engine::SpriteRenderer& boardSprite(engine::Object& object, std::string_view sprite, float size,
                                    engine::Color color, int sortingOrder) {
    auto& renderer = object.add<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.size = engine::Vec2(size);
    renderer.color = color;
    renderer.sortingOrder = sortingOrder;
    renderer.maskInteraction = engine::MaskInteraction::VisibleInsideMask;
    return renderer;
}

// The tuning is captured by value because the template outlives the caller's copy: assembleBoard's
// tuning is a local, while the grid keeps the template to make blocks during play.
engine::Template blockTemplate(const BoardTuning& tuning) {
    return {"Block", [tuning](engine::Runtime& rt, engine::Object* parent) -> engine::Object& {
                engine::Object& root = boardNode(rt, "Block", parent);
                Block& block = root.add<Block>();
                // The block itself is on BoardLayer, but its mask picks out CellLayer, where the
                // tiles and their colliders are.
                block.layerMask = 1u << CellLayer;
                block.animator = &root.add<engine::Animator>("Block");
                // The bonus kind is tested first because it needs its own builder. A kind whose
                // row names no face is passed over, and its entry in the block stays as it was.
                for (const blockkinds::Row& row : blockkinds::all())
                    if (row.kind == Block::Bonus)
                        block.face(row.kind) = &bonusFace(rt, root, tuning, block);
                    else if (!row.face.empty())
                        block.face(row.kind) = &face(rt, row, root, tuning);
                block.glowEffect = &effect(rt, "Glow", root, "block.glow", tuning.glowSize,
                                           engine::Color::white(), GlowOrder);
                block.outlineEffect = &effect(rt, "Outline", root, "block.outline", tuning.outlineSize,
                                              engine::Color::white(), OutlineOrder);
                block.outlineEffectCircle = &effect(rt, "OutlineCircle", root, "block.outlineCircle",
                                                    tuning.outlineSize, engine::Color::white(), OutlineOrder);
                engine::Object& boom =
                    effect(rt, "Boom", root, "block.glow", tuning.glowSize, tuning.boomColor, BoomOrder);
                boom.add<engine::Animator>("BlockBoom");
                auto& burst = boom.add<engine::ParticleEffect>();
                burst.effect = "explosion";
                burst.reducedEffect = "explosionSoft";
                burst.color = tuning.boomColor;
                burst.duration = 0.4f;
                // The boom's node is already inactive at this point, so the burst belongs to the
                // moment the boom is switched on, not to the making of the block.
                burst.playOnAwake = true;
                block.boomEffect = &boom;
                return root;
            }};
}

engine::Template blockerTemplate(const BoardTuning& tuning) {
    return {"Blocker", [tuning](engine::Runtime& rt, engine::Object* parent) -> engine::Object& {
                engine::Object& root = boardNode(rt, "Blocker", parent);
                // Uses the tile's size, so a blocker takes up the same area as the tile below it.
                boardSprite(root, "blocker", tuning.tileSize, tuning.blockerColor, BlockerOrder);
                return root;
            }};
}

engine::Template coverTemplate(const BoardTuning& tuning) {
    return {"Cover", [tuning](engine::Runtime& rt, engine::Object* parent) -> engine::Object& {
                engine::Object& root = boardNode(rt, "Cover", parent);
                root.add<BreakableBlock>();
                root.add<engine::Animator>("Cover");
                boardSprite(root, "cover", tuning.tileSize, tuning.coverColor, CoverOrder);
                engine::Object& canvas = boardNode(rt, "Canvas", &root);
                // A world-space canvas only to draw the cracks above the cover's sprite.
                auto& cracksCanvas = canvas.add<engine::Canvas>();
                cracksCanvas.sortingOrder = CracksOrder;
                cracksCanvas.maskInteraction = engine::MaskInteraction::VisibleInsideMask;
                // Has nothing to draw itself; it is there as a step in the path
                // "Canvas/Image/Cracks".
                engine::Object& image = boardNode(rt, "Image", &canvas);
                engine::Object& cracks = boardNode(rt, "Cracks", &image);
                // A new cover is whole, so its cracks start hidden.
                cracks.setActive(false);
                cracks.add<engine::UiRect>().setSize({tuning.tileSize, tuning.tileSize});
                auto& drawn = cracks.add<engine::Image>();
                drawn.sprite = "cover.cracks";
                // Half drawn at the first crack; the crack routine completes it.
                drawn.fillAmount = 0.5f;
                drawn.fillMethod = engine::FillMethod::Radial;
                // The cracks are only a picture and must not take pointer input from the board.
                drawn.raycastTarget = false;
                auto& dust = boardNode(rt, "ParticleEffect", &root).add<engine::ParticleEffect>();
                dust.effect = "dust";
                dust.color = tuning.coverColor;
                dust.duration = 0.6f;
                return root;
            }};
}

} // namespace content
