/*
 * Gives a board block its face, its selection look and its fall from cell to cell. SetShape must
 * run before the selection and greying methods, because it fills the icon, frame or canvas group
 * they use. An update either eases the block toward targetPosition or, once it is there, lets
 * CheckForMove claim an open cell below and set the next target. CanMoveDownDiagonally moves
 * nothing: it answers whether a diagonal drop is open, reading and extending lists kept on
 * GridController.
 */
#include "board/Block.hpp"

#include "board/BlockKinds.hpp"
#include "board/GridController.hpp"
#include "board/Tile.hpp"
#include "engine/Animation.hpp"
#include "engine/Runtime.hpp"
#include "feedback/VibrationManager.hpp"
#include "feedback/VrelAudioManager.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

constexpr float restingIconScale = 0.2f;
constexpr float selectedIconScale = 0.22f;
constexpr float greyedAlpha = 0.3f;
// Intended: the icon comes back slightly see-through, not fully opaque.
constexpr float restoredIconAlpha = 0.8f;
constexpr float inPlaceDistance = 0.1f;
constexpr float settleTime = 0.05f;
// Probes start this far from the block's centre, so a straight one covers 0.55 to 1.55 units from
// it.
constexpr float probeOffset = 0.55f;
constexpr float probeLength = 1.0f;
constexpr engine::Vec3 down{0, -1, 0};
constexpr engine::Vec3 up{0, 1, 0};

engine::Object& childOf(const engine::Ref<engine::Object>& face, std::string_view path) {
    engine::Object* child = face->find(path);
    if (!child)
        throw engine::SetupError(face->name + " has no child \"" + std::string(path) + "\"");
    return *child;
}

bool isOpen(const Tile& cell) {
    return !cell.block && !cell.isLocked && !cell.isBreakable;
}

// Null means either that the ray met nothing or that what it met carries no Tile; callers treat
// both as no cell there.
Tile* tileHit(engine::Runtime& runtime, engine::Vec3 origin, engine::Vec3 direction, std::uint32_t mask) {
    engine::RaycastHit2D hit =
        runtime.physics2d().raycast(engine::Vec2(origin), engine::Vec2(direction), probeLength, mask);
    return hit ? hit.collider->object().get<Tile>() : nullptr;
}

} // namespace

// A copied block still refers to the template's parts until each is mapped to its own copy, so a
// new reference to a part must be added here too.
void Block::remapRefs(const engine::CloneMap& map) {
    for (engine::Ref<engine::Object>& face : faces)
        map.remap(face);
    for (auto* part :
         {&glowEffect, &outlineEffect, &outlineEffectCircle, &boomEffect, &selectedIcon, &selectedFrame})
        map.remap(*part);
    map.remap(animator);
    map.remap(bonusValueText);
    map.remap(selectedCanvasGroup);
}

Block::Type Block::weightedRandomType() {
    // As if each drawn kind stood in a list as many times as its weight, in the kinds' order, and
    // one entry of that list were picked; counted rather than listed, so a new block builds nothing.
    const GridController& board = *GridController::Instance;
    int total = 0;
    for (const Type kind : blockkinds::drawnKinds())
        total += std::max(board.weights.weight(kind), 0);
    if (total == 0)
        throw engine::SetupError("no block kind can be drawn: every kind weight is below 1");
    // With Fist at weight 2 and the other three at 1 the total is 5; a pick of 2 drops to 0 at
    // Fist and to -1 at FistDown, which is returned. Both loops must clamp negative weights alike.
    int pick = runtime().random().range(0, total);
    for (const Type kind : blockkinds::drawnKinds()) {
        pick -= std::max(board.weights.weight(kind), 0);
        if (pick < 0)
            return kind;
    }
    throw engine::SetupError("no block kind can be drawn: the weights changed while drawing");
}

void Block::SetShape(Type choosenType, int value) {
    if (choosenType == Random)
        choosenType = weightedRandomType();
    type = choosenType;
    // The ordinary faces only: a block is shaped once, and the template leaves the bonus face hidden.
    for (const blockkinds::Row& row : blockkinds::all())
        if (row.kind != Bonus && !row.face.empty())
            face(row.kind)->setActive(false);
    // Checked before face(type), which indexes its array without a bounds check.
    if (!blockkinds::find(type) || blockkinds::find(type)->face.empty())
        throw std::out_of_range("SetShape: " + std::to_string(static_cast<int>(type)) +
                                " is not a block kind");
    const engine::Ref<engine::Object>& shown = face(type);
    shown->setActive(true);
    if (type == Bonus) {
        selectedIcon = &childOf(shown, "Icon");
        selectedCanvasGroup = shown->getInChildren<engine::CanvasGroup>(true);
        glowEffect->setActive(true);
        bonusValue = static_cast<float>(value);
        bonusValueText->text = std::to_string(value) + "x";
        return;
    }
    selectedIcon = &childOf(shown, "Icon");
    selectedFrame = &childOf(shown, "Frame");
}

engine::SpriteRenderer& Block::spriteOf(const engine::Ref<engine::Object>& part) const {
    auto* sprite = part->get<engine::SpriteRenderer>();
    if (!sprite)
        throw engine::SetupError(part->name + " of " + object().name + " has no sprite");
    return *sprite;
}

engine::Object& Block::bonusIcon() const {
    return childOf(face(Bonus), "Icon/Icon");
}

void Block::setBonusIconAnimation(bool running) const {
    auto* animation = bonusIcon().get<engine::Animation>();
    if (!animation)
        throw engine::SetupError("the bonus icon of " + object().name + " has no animation");
    animation->setEnabled(running);
}

void Block::MarkAsSelected() {
    selectedIcon->transform.localScale = engine::Vec3(selectedIconScale);
    glowEffect->setActive(true);
    animator->play(SelectedState);
    (type == Bonus ? outlineEffectCircle : outlineEffect)->setActive(true);
    if (auto* audio = VrelAudioManager::Instance.get(); audio && !audio->whooshSounds.empty())
        audio->PlaySound(audio->RandomClip(audio->whooshSounds));
    if (auto* vibration = VibrationManager::_instance.get())
        vibration->SelectionHaptic();
}

// Bonus blocks keep the glow SetShape gave them. Both outlines go off, whichever one
// MarkAsSelected lit.
void Block::UnmarkSelection() {
    selectedIcon->transform.localScale = engine::Vec3(restingIconScale);
    if (type == Bonus)
        setBonusIconAnimation(true);
    else
        glowEffect->setActive(false);
    outlineEffect->setActive(false);
    outlineEffectCircle->setActive(false);
    animator->play(IdleState);
}

// An ordinary block fades through its frame, a bonus block through its canvas group; the icon
// needs a sprite either way, or spriteOf throws.
void Block::GreyOut() {
    if (type == Bonus)
        selectedCanvasGroup->alpha = greyedAlpha;
    else
        spriteOf(selectedFrame).color.a = greyedAlpha;
    spriteOf(selectedIcon).color.a = greyedAlpha;
}

void Block::ResetGreyOut() {
    if (type == Bonus)
        selectedCanvasGroup->alpha = 1;
    else
        spriteOf(selectedFrame).color.a = 1;
    spriteOf(selectedIcon).color.a = restoredIconAlpha;
}

// The links between block and tile stay, so a cell that holds this block still fails isOpen
// afterwards.
void Block::Explode() {
    for (const engine::Ref<engine::Object>& face : faces)
        if (face)
            face->setActive(false);
    glowEffect->setActive(false);
    boomEffect->setActive(true);
    isDestroyed = true;
}

// Without a tile the target equals the start, so the first update finds the block in place and
// probes for a fall at once.
void Block::start() {
    startPosition = transform().position();
    // A block created late in a frame can be handed a fall before its first frame (the bonus block
    // a long chain leaves, when the board drops at the end of that frame); its cell stays the target.
    targetPosition = tile ? tile->transform().position() : startPosition;
}

void Block::update() {
    const engine::Time& time = runtime().time();
    const float distance = glm::distance(targetPosition, transform().position());
    if (distance < inPlaceDistance) {
        timeWhileInPlace += time.deltaTime;
        // Between the cells of a longer fall the block rests for one frame, less than settleTime
        // at 60 frames a second, so isMoving stays true until the last cell.
        if (timeWhileInPlace >= settleTime)
            isMoving = false;
        // Snap first: CheckForMove probes from this position and stores it as the start of the
        // next fall, which also needs timeElapsed back at 0.
        transform().setPosition(targetPosition);
        timeElapsed = 0;
        CheckForMove();
        return;
    }
    isMoving = true;
    timeWhileInPlace = 0;
    // At 0.1 seconds of a 0.2 second move t is 0.5, halfway; the clamp keeps a long frame from
    // overshooting the cell.
    const float t = glm::clamp(timeElapsed / moveDuration, 0.0f, 1.0f);
    transform().setPosition(glm::mix(startPosition, targetPosition, t));
    timeElapsed += time.unscaledDeltaTime;
}

void Block::CheckForMove() {
    const engine::Vec3 position = transform().position();
    Tile* below = tileHit(runtime(), position + down * probeOffset, down, layerMask);
    if (!below || !isOpen(*below))
        return;
    // The old cell is freed and the new one taken as the fall begins, not when it ends, so isOpen
    // turns other blocks away while this one is on its way.
    if (Tile* old = tile.get())
        old->block = nullptr;
    tile = below;
    below->block = this;
    startPosition = position;
    targetPosition = below->transform().position();
}

// The destination can be set even when the answer is false, so callers must go by the return
// value.
bool Block::CanMoveDownDiagonally(engine::Vec3 direction, engine::Ref<Tile>& destination) {
    destination = nullptr;
    direction = engine::Vec3(direction.x, direction.y, 0);
    const engine::Vec3 position = transform().position();
    Tile* diagonal = tileHit(runtime(), position + direction * probeOffset + down * probeOffset,
                             direction + down, layerMask);
    if (!diagonal || !isOpen(*diagonal))
        return false;
    destination = diagonal;
    Tile* above = tileHit(runtime(), position + up * probeOffset, up, layerMask);
    if (!above || isOpen(*above))
        return true;
    Block* resting = above->block.get();
    const GridController& board = *GridController::Instance;
    const auto listed = [resting](const std::vector<engine::Ref<Block>>& list) {
        return resting && std::find(list.begin(), list.end(), resting) != list.end();
    };
    // The block above is already tied up in a diagonal move, so this one waits and is listed too;
    // a block beneath it, asked later, is then refused the same way. A blocked cell above that
    // holds no block does not cause a wait.
    if (listed(board.blocksToMoveDiagonally) || listed(board.blocksInvolvedInDiagonalMove)) {
        GridController::Instance->blocksInvolvedInDiagonalMove.emplace_back(this);
        return false;
    }
    return true;
}
