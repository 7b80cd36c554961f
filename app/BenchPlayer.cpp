/*
 * Plays the game by queueing a whole gesture and sending it one step per call. plan reads the
 * board and fills steps_, and play sends from it until it is used up, rests, and then looks again.
 * mayTap_ and mayPoke_ limit taps to one of each kind until a chain has been queued.
 */
#include "app/BenchPlayer.hpp"

#include "engine/Runtime.hpp"
#include "sim/BotStrategies.hpp"
#include "sim/Probes.hpp"
#include "sim/StateJson.hpp"

#include <spdlog/spdlog.h>

namespace app {

namespace {

// Room reserved up front; a longer plan still works, the vector just grows.
constexpr std::size_t longestPlan = 32;

const char* kindName(PointerChange::Kind kind) {
    switch (kind) {
    case PointerChange::Kind::Press:
        return "press";
    case PointerChange::Kind::Move:
        return "move";
    case PointerChange::Kind::Release:
        return "release";
    }
    return "move";
}

} // namespace

BenchPlayer::BenchPlayer() {
    steps_.reserve(longestPlan);
}

void BenchPlayer::play(engine::Runtime& runtime) {
    if (next_ >= steps_.size()) {
        steps_.clear();
        next_ = 0;
        if (resting_ > 0) {
            --resting_;
            return;
        }
        // With lookEveryFrames at 3, two calls rest before the next look. The count goes down only
        // while the queue is empty, so after a gesture the rest begins once its last step is sent.
        resting_ = lookEveryFrames - 1;
        plan(runtime);
    }
    if (next_ < steps_.size())
        send(runtime, steps_[next_++]);
}

void BenchPlayer::send(engine::Runtime& runtime, const PointerChange& change) {
    // Qualified because the member of the same name hides the free function.
    app::send(runtime.input(), change);
    const glm::vec2 size = runtime.input().screenSize;
    // The change goes in before the frame runs, hence the count plus one. Positions are logged as
    // shares of the screen, so x 270 of 540 reads 0.500000 and does not depend on the resolution.
    spdlog::debug("Bench input: {} {} {:.6f} {:.6f}", runtime.time().frameCount + 1, kindName(change.kind),
                  change.position.x / size.x, change.position.y / size.y);
}

void BenchPlayer::plan(engine::Runtime& runtime) {
    const nlohmann::ordered_json state = sim::playerStateJson(runtime);
    const sim::BoardView board = sim::BoardView::fromState(state);
    if (!board.awaitsChain)
        return;
    const sim::FighterView fighter = sim::FighterView::fromState(state);
    // One press of the button per chain at most, so a button that does not answer cannot hold
    // the player in a loop of taps.
    if (fighter.weaponButton && !fighter.hasWeapon && mayTap_) {
        const glm::vec2 button{(*fighter.weaponButton)[0], (*fighter.weaponButton)[1]};
        steps_.push_back({PointerChange::Kind::Press, button});
        steps_.push_back({PointerChange::Kind::Release, button});
        mayTap_ = false;
        return;
    }
    auto cellPosition = [&](int cell) {
        return sim::cellOnScreen(runtime, {sim::BoardView::columnOf(cell), sim::BoardView::rowOf(cell)})
            .position;
    };
    const sim::Chain chain = sim::chooseChain(sim::Strategy::Greedy, board, fighter, random_);
    if (chain.empty()) {
        // The board reshuffles itself a while after it comes to rest; one that has not moved yet
        // is asked to by a tap.
        for (int cell = 0; mayPoke_ && cell < static_cast<int>(board.cells.size()); ++cell)
            if (board.cells[static_cast<std::size_t>(cell)].touchable)
                if (const auto at = cellPosition(cell)) {
                    steps_.push_back({PointerChange::Kind::Press, *at});
                    steps_.push_back({PointerChange::Kind::Release, *at});
                    break;
                }
        // Cleared even when no cell could be tapped; the next queued chain sets it again.
        mayPoke_ = false;
        return;
    }
    for (int cell : chain) {
        const auto at = cellPosition(cell);
        if (!at) {
            // One cell without a screen position drops the whole chain, so no press goes out
            // without its release.
            steps_.clear();
            return;
        }
        // A chain of three cells becomes press, move, move and, below, release: four steps, four
        // calls.
        steps_.push_back({steps_.empty() ? PointerChange::Kind::Press : PointerChange::Kind::Move, *at});
    }
    steps_.push_back({PointerChange::Kind::Release, steps_.back().position});
    mayTap_ = true;
    mayPoke_ = true;
    ++chains_;
}

} // namespace app
