/*
 * Resolves the chain when the finger lifts. HandleFingerRelease either cancels the selection or
 * moves it into a list of its own, explodes the blocks, destroys them, may leave a bonus block,
 * reports the result and lets the board settle. Beside it run separate routines: one flying piece
 * for each block that gives health or blows, and one scan per block for covers next to it. The
 * pieces share linkSize, which picks their sound and the strength of the vibration.
 */
#include "board/BlockKinds.hpp"
#include "board/BoardGates.hpp"
#include "board/GridController.hpp"
#include "feedback/EventManager.hpp"
#include "feedback/VibrationManager.hpp"
#include "feedback/VrelAudioManager.hpp"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t shortestChain = 2;
constexpr float noMovesDelay = 2;
constexpr float coverScanDelay = 0.1f;
// Neighbouring cells are 1 apart in local units, diagonal ones about 1.41, so a reach of 1.1 takes
// in the four direct neighbours and leaves out the diagonals.
constexpr float coverReach = 1.1f;
constexpr float crackDrawDelay = 0.2f;
constexpr float coverParticlesDelay = 0.1f;
constexpr float coverGoneDelay = 0.3f;
// Non-bonus kinds ignore the value; the copy only needs its face back.
constexpr int pieceBonusValue = 3;
constexpr float pieceSpreadTime = 0.2f;
constexpr float pieceSpreadRadius = 0.3f;
constexpr float pieceSpreadRate = 15;
constexpr float pieceStagger = 0.1f;
constexpr float pieceArrivalDistance = 0.2f;
constexpr float pieceFlightRate = 15;
constexpr float pieceShrinkRate = 6;
constexpr engine::Vec3 pieceScale{0.3f, 0.3f, 0.3f};

// The bonus block a chain of `length` blocks without bonus blocks leaves behind (0: none).
int bonusLeftBy(std::size_t length) {
    // Tested from the longest down, so the first match is the highest step reached: 13 blocks
    // leave an 8, 9 leave a 4, 5 leave a 2 and 3 leave nothing.
    if (length >= 12)
        return 8;
    if (length >= 8)
        return 4;
    if (length >= 4)
        return 2;
    return 0;
}

engine::Animator& animatorOf(engine::Object& object) {
    auto* animator = object.get<engine::Animator>();
    if (!animator)
        throw engine::SetupError(object.name + " has no animator");
    return *animator;
}

engine::Object& childOf(engine::Object& object, std::string_view path) {
    engine::Object* child = object.find(path);
    if (!child)
        throw engine::SetupError(object.name + " has no child \"" + std::string(path) + "\"");
    return *child;
}

// Local positions are in cell units, x being the column and y the row, so a block at (2, 3) lies
// in cell 2 + 3 * columns. Rounding absorbs small offsets from the cell's centre; a position
// outside the tiles throws from at().
Tile& cellAt(const GridController& board, const engine::Vec3& local) {
    const int column = engine::roundHalfEven(local.x);
    const int row = engine::roundHalfEven(local.y);
    return *board.allTiles.at(column + row * GridController::columns);
}

// A chain needs two blocks and at least one that is not a bonus. The tutorial also demands its
// exact length and end tile. The size test comes first, so back() is never called on an empty
// chain.
bool releaseIsCancelled(const GridController& board) {
    const auto& chain = board.selectedBlocks;
    if (chain.size() < shortestChain || board.AllSelectedAreBonuses())
        return true;
    if (!boardgates::tutorialIsActive())
        return false;
    return chain.back()->tile.get() != boardgates::tutorialEndTile() ||
           static_cast<int>(chain.size()) != boardgates::tutorialChainLength();
}

} // namespace

engine::Routine GridController::HandleFingerRelease() {
    // Before the track is built there is no waypoint to run to; the run starts once there is.
    if (!boardgates::startRunAtFirstWaypoint())
        runAwaitsTrack_ = true;
    playerIsPlaying = true;
    // Withdraws a check still waiting from an earlier move; a new one is scheduled when this
    // release is cancelled or its board has settled.
    cancelInvoke(CheckNoMovesCall);
    if (releaseIsCancelled(*this)) {
        for (const engine::Ref<Block>& block : selectedBlocks)
            block->UnmarkSelection();
        selectedBlocks.clear();
        polyline->clear();
        if (!boardgates::tutorialIsActive()) {
            playerIsPlaying = false;
            invoke(CheckNoMovesCall, noMovesDelay);
        }
        co_return;
    }

    // Taken over by this release, from the pool, while the selection keeps its room for the next
    // chain (one may begin during the explosion).
    std::vector<engine::Ref<Block>, engine::PoolAllocator<engine::Ref<Block>>> resolving(
        selectedBlocks.begin(), selectedBlocks.end());
    selectedBlocks.clear();
    // The chain's kind as released: a chain begun during the explosion sets `selectedType` anew.
    const Block::Type kind = selectedType;
    // Restarts the count of pieces sent off, so the collect sounds begin again at the first one.
    linkSize = 0;
    if (auto* audio = VrelAudioManager::Instance.get())
        audio->PlaySound(audio->completeLink);
    for (std::size_t i = 0; i < resolving.size(); ++i) {
        Block& block = *resolving[i];
        // Marked before the explosion because the block keeps its tile until the wait below is
        // over; VisibleBoard skips blocks with this mark.
        block.isDestroyed = true;
        block.UnmarkSelection();
        startRoutine(CheckNearbyBreakable(&block));
        block.Explode();
        // The block's own kind decides, not the chain's: a bonus block in the chain does not fly.
        const Block::Gain gain = Block::giftOf(block.type).gives;
        if (gain == Block::Gain::Health)
            startRoutine(AnimateCollectResource(&block.object(), collectToHealth, static_cast<int>(i)));
        else if (gain == Block::Gain::Blows)
            startRoutine(AnimateCollectResource(&block.object(), collectToAttack, static_cast<int>(i)));
    }
    polyline->clear();
    // The blocks stay alive while the first one's effect plays. front() is valid here, since a
    // chain of fewer than two blocks was cancelled above.
    co_await engine::WaitSeconds{animatorOf(*resolving.front()->boomEffect).currentStateLength()};

    // Read before the loop destroys the blocks: a new bonus block appears where the chain ended.
    const engine::Vec3 head = resolving.back()->transform().localPosition;
    float multiplier = 0;
    bool heldBonus = false;
    for (const engine::Ref<Block>& block : resolving) {
        if (block->type == Block::Bonus) {
            heldBonus = true;
            // Bonus values add up rather than multiply: a 2 and a 4 in one chain give 6. Without a
            // bonus the sum stays 0 and is passed on as 1.
            multiplier += block->bonusValue;
            if (auto* events = EventManager::_instance.get())
                events->LogUsedMultiplierEvent();
        }
        // The tile must let go of the block, or the cell would not count as empty when the blocks
        // above look for room.
        if (Tile* cell = block->tile.get())
            cell->block = nullptr;
        std::erase(allBlocks, block);
        if (!IsNullOrDestroyed(block))
            runtime().destroy(block->object());
    }
    const std::size_t length = resolving.size();
    // A chain that used a bonus block leaves no new one, whatever its length. Row comes before
    // column in the call, hence y before x.
    if (!heldBonus && bonusLeftBy(length) > 0)
        CreateBlock(engine::roundHalfEven(head.y), engine::roundHalfEven(head.x), Block::Bonus,
                    bonusLeftBy(length));
    boardgates::chainPiecesSent(static_cast<int>(length));
    if (!boardgates::levelIsOver())
        boardgates::chainCollected(kind, static_cast<int>(length), multiplier == 0 ? 1 : multiplier);
    resolving.clear();
    polyline->clear();
    co_await engine::WaitEndOfFrame{};

    // Straight falls are started first; CheckForDiagonalMoves then waits until they have come to
    // rest before it moves anything sideways.
    for (const engine::Ref<Block>& block : allBlocks)
        if (!IsNullOrDestroyed(block))
            block->CheckForMove();
    CheckForDiagonalMoves();
}

// Flies a copy of the block to the health or attack target, so the original can be destroyed while
// the copy is under way. The copy spreads out a little, waits its turn, then travels and shrinks.
// `delay` is the block's place in the chain, not a time.
engine::Routine GridController::AnimateCollectResource(engine::Ref<engine::Object> block,
                                                       engine::Ref<engine::Object> collectTo, int delay) {
    engine::Runtime& rt = runtime();
    engine::Ref<engine::Object> piece =
        &rt.copy(*block, nullptr, block->transform.position(), engine::Quat(1, 0, 0, 0));
    Block* face = piece->get<Block>();
    if (!face)
        throw engine::SetupError("the copy of " + block->name + " has no Block component");
    face->SetShape(face->type, pieceBonusValue);
    face->outlineEffect->setActive(true);
    // The component was needed only to set the copy's face. Without it the copy is a mere picture
    // and no second block.
    rt.destroy(*face);
    engine::Animator& animator = animatorOf(*piece);
    animator.play(Block::DestroyState);
    engine::Ref<engine::Animator> pieceAnimator = &animator;
    // This buffer is shared by all pieces in flight. It is filled, used and cleared without a wait
    // in between, so no other piece's routine can come in halfway.
    pieceSprites_.clear();
    piece->getAllInChildren(pieceSprites_);
    for (engine::SpriteRenderer* sprite : pieceSprites_)
        sprite->maskInteraction = engine::MaskInteraction::None;
    pieceSprites_.clear();

    const engine::Vec3 spreadPoint =
        piece->transform.position() + rt.random().insideUnitSphere() * pieceSpreadRadius;
    for (float left = pieceSpreadTime; left > 0;) {
        const engine::Time& time = rt.time();
        // Covers a share of the remaining way each frame: at 0.02 s it is 0.3. A 0.1 s frame would
        // give 1.5, and the cap of 1 keeps the piece from overshooting the point.
        const float step = std::min(1.0f, pieceSpreadRate * time.unscaledDeltaTime);
        engine::Vec3 position = piece->transform.position();
        position.x += (spreadPoint.x - position.x) * step;
        position.y += (spreadPoint.y - position.y) * step;
        position.z = 0;
        piece->transform.setPosition(position);
        left -= time.unscaledDeltaTime;
        // Intended: the scaled frame delta, waited on the real clock.
        co_await engine::WaitRealSeconds{time.deltaTime};
    }

    // Sends the pieces off one after another: the first at once, the third, with delay 2, after
    // 0.2 s.
    co_await engine::WaitRealSeconds{static_cast<float>(delay) * pieceStagger};
    // Each piece plays the sound after the previous piece's, and the last sound repeats once the
    // list runs out: with 5 sounds, the count 7 plays index 4.
    if (auto* audio = VrelAudioManager::Instance.get())
        audio->PlaySoundIndex(
            audio->collectSounds,
            std::min(std::max(linkSize, 0), static_cast<int>(audio->collectSounds.size()) - 1));
    ++linkSize;
    // From here on the loop below sets position and scale itself.
    pieceAnimator->setEnabled(false);

    // The target's position is read anew in every pass, so the piece follows a target that moves.
    // It counts as arrived within 0.2, since a step by shares only draws nearer.
    while (glm::distance(piece->transform.position(), collectTo->transform.position()) >
           pieceArrivalDistance) {
        const float realStep = rt.time().unscaledDeltaTime;
        piece->transform.setPosition(engine::slerpVectors(piece->transform.position(),
                                                          collectTo->transform.position(),
                                                          std::min(1.0f, pieceFlightRate * realStep)));
        piece->transform.localScale =
            engine::moveTowards(piece->transform.localScale, pieceScale, pieceShrinkRate * realStep);
        // Intended: the real frame delta, waited on the game clock, so slow motion holds the pieces back.
        co_await engine::WaitSeconds{realStep};
    }

    rt.destroy(*piece);
    // The target object tells which gain the piece carried, and that gain is reported on arrival,
    // not when the chain is released.
    if (collectTo == collectToAttack)
        boardgates::attackPieceArrived();
    else if (collectTo == collectToHealth)
        boardgates::healthPieceArrived();
    if (auto* vibration = VibrationManager::_instance.get()) {
        // linkSize counts the pieces sent off so far, not those arrived. When six have left, an
        // arrival gives the medium impact; from the seventh on it is heavy.
        if (linkSize >= 7)
            vibration->HeavyImpactHaptic();
        else if (linkSize >= 4)
            vibration->MediumImpactHaptic();
        else
            vibration->LightImpactHaptic();
    }
}

engine::Routine GridController::CheckNearbyBreakable(engine::Ref<Block> block) {
    // Where the block was when released, should it be gone before the scan.
    engine::Vec3 blockCell = block->transform().localPosition;
    co_await engine::WaitSeconds{coverScanDelay};
    co_await engine::WaitUntil{[] { return true; }};
    if (block)
        blockCell = block->transform().localPosition;

    // Goes by index because OnDestroyAnimationFinished finds the cover again by it after its
    // waits. Covers are marked as destroyed here, not erased, which keeps the index valid; erasing
    // one would shift those behind it.
    for (std::size_t i = 0; i < breakableBlocks.size(); ++i) {
        const engine::Ref<BreakableBlock>& cover = breakableBlocks[i];
        if (IsNullOrDestroyed(cover) || cover->isDestroyed)
            continue;
        const engine::Vec3 coverCell = cover->transform().localPosition;
        if (glm::distance(coverCell, blockCell) > coverReach)
            continue;
        Tile& cell = cellAt(*this, coverCell);
        // A cover with health 2 takes two hits: the first shows the cracks and leaves 1, the next
        // one removes it. The health is kept in the tile, not in the cover.
        if (cell.blockHealth <= 1) {
            animatorOf(cover->object()).play(BreakableBlock::DestroyState);
            startRoutine(OnDestroyAnimationFinished(&cover->object(), static_cast<int>(i)));
            if (auto* events = EventManager::_instance.get())
                events->LogBreakBlockEvent();
        } else if (cell.blockHealth == 2) {
            cell.blockHealth = 1;
            childOf(cover->object(), BreakableBlock::CracksPath).setActive(true);
            animatorOf(cover->object()).play(BreakableBlock::CrackState);
            startRoutine(OnCrackAnimationFinished(&cover->object()));
        } else {
            continue;
        }
        if (auto* audio = VrelAudioManager::Instance.get(); audio && !audio->comedy_bite_chew.empty())
            audio->PlaySound(audio->RandomClip(audio->comedy_bite_chew));
    }
}

engine::Routine GridController::OnCrackAnimationFinished(engine::Ref<engine::Object> breakableBlock) {
    co_await engine::WaitSeconds{crackDrawDelay};
    engine::Object& cracks = childOf(*breakableBlock, BreakableBlock::CracksPath);
    cracks.setActive(true);
    auto* image = cracks.get<engine::Image>();
    if (!image)
        throw engine::SetupError("the cracks of " + breakableBlock->name + " have no image");
    // Shows the cracks in full, whatever share of them was drawn by then.
    image->fillAmount = 1;
}

// Removes the cover in two steps. After 0.1 s the particles start and the tile stops being
// breakable, so blocks may count it as a free cell; 0.3 s later the cover itself is marked as
// destroyed and later scans pass over it.
engine::Routine GridController::OnDestroyAnimationFinished(engine::Ref<engine::Object> breakableBlock,
                                                           int index) {
    co_await engine::WaitSeconds{coverParticlesDelay};
    auto* particles = childOf(*breakableBlock, BreakableBlock::ParticlesPath).get<engine::ParticleEffect>();
    if (!particles)
        throw engine::SetupError("the cover " + breakableBlock->name + " has no particle effect");
    particles->play();
    cellAt(*this, breakableBlock->transform.localPosition).isBreakable = false;
    co_await engine::WaitSeconds{coverGoneDelay};
    breakableBlocks.at(static_cast<std::size_t>(index))->isDestroyed = true;
}
