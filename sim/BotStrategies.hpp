#pragma once

#include "sim/BoardView.hpp"
#include "sim/ChainFinder.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Random;
}

namespace sim {

enum class Strategy { Greedy, Casual, Random };

inline constexpr std::array<Strategy, 3> allStrategies{Strategy::Greedy, Strategy::Casual, Strategy::Random};

std::string_view strategyName(Strategy strategy);
std::optional<Strategy> strategyNamed(std::string_view name);
// "greedy, casual, random", for messages.
std::string strategyNames();

// The fighter as a player reads it off the snapshot's `fighter` and `hud` parts.
struct FighterView {
    bool inFight = false;
    int health = 0;
    int healthMax = 0;
    bool hasWeapon = false;
    // Where to tap the weapon bar's button while it is up (screen pixels, as `tap` takes them).
    std::optional<std::array<float, 2>> weaponButton;

    static FighterView fromState(const nlohmann::ordered_json& state);
};

// How a player of a strategy moves its hand: how long it looks at the board before each chain
// and before pressing the weapon button (drawn anew each time, uniform), and how fast it drags.
struct Habits {
    float lookSecondsMin = 0;
    float lookSecondsMax = 0;
    float cellsPerSecond = 0; // 0: one cell a frame, as fast as the board can read the pointer
};
Habits habitsOf(Strategy strategy);

// Health below this share of the maximum sends the greedy player to the hearts.
inline constexpr float lowHealthShare = 0.4f;

// The chain a player of the strategy links on this board; empty when it sees none.
//   greedy: the longest chain: hearts first when health is low, attack kinds first in a fight;
//   casual: the first chain of three or more it sees scanning down from the top row (of two when
//           there is none), dragged on while a neighbour fits;
//   random: any legal chain.
Chain chooseChain(Strategy strategy, const BoardView& board, const FighterView& fighter,
                  engine::Random& random);

} // namespace sim
