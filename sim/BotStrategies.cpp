/*
 * Holds what sets the strategies apart: their names, the pace of their hand and the chain they
 * pick. chooseChain builds a ChainFinder for the one board it is given and puts a different
 * question to it for each strategy, with FighterView steering only the greedy one. Of the three,
 * only Random draws from the generator here.
 */
#include "sim/BotStrategies.hpp"

#include <algorithm>

namespace sim {

using json = nlohmann::ordered_json;

namespace {

int whole(const json& value) {
    return value.is_number() ? value.get<int>() : 0;
}

// The second, wider search runs only when the preferred one came back empty.
Chain orElse(Chain chain, const ChainFinder& finder, KindFilter filter) {
    return chain.empty() ? finder.longest(filter) : chain;
}

} // namespace

std::string_view strategyName(Strategy strategy) {
    switch (strategy) {
    case Strategy::Greedy:
        return "greedy";
    case Strategy::Casual:
        return "casual";
    case Strategy::Random:
        return "random";
    }
    return "?";
}

std::optional<Strategy> strategyNamed(std::string_view name) {
    // Searches allStrategies, so an enumerator left out of that array can't be found by name.
    const auto at = std::find_if(allStrategies.begin(), allStrategies.end(),
                                 [&](Strategy strategy) { return strategyName(strategy) == name; });
    return at == allStrategies.end() ? std::nullopt : std::optional<Strategy>(*at);
}

std::string strategyNames() {
    std::string names;
    for (Strategy strategy : allStrategies)
        names += (names.empty() ? "" : ", ") + std::string(strategyName(strategy));
    return names;
}

FighterView FighterView::fromState(const json& state) {
    FighterView view;
    const json& fighter = memberOf(state, "fighter");
    // Any value but null means a fight, an enemy number of 0 included.
    view.inFight = !memberOf(fighter, "currentEnemy").is_null();
    view.health = whole(memberOf(fighter, "health"));
    view.healthMax = whole(memberOf(fighter, "healthMax"));
    const json& weapon = memberOf(fighter, "hasWeapon");
    view.hasWeapon = weapon.is_boolean() && weapon.get<bool>();
    const json& button = memberOf(memberOf(memberOf(state, "hud"), "weaponBar"), "button");
    // Unless both coordinates are numbers the button stays unset, which the bot takes as nothing
    // to tap.
    if (button.is_array() && button.size() == 2 && button[0].is_number() && button[1].is_number())
        view.weaponButton = std::array<float, 2>{button[0].get<float>(), button[1].get<float>()};
    return view;
}

Habits habitsOf(Strategy strategy) {
    switch (strategy) {
    case Strategy::Casual:
        // Looks for 0.6 to 1.5 seconds, then drags at 8 cells a second, 0.125 seconds from cell to
        // cell.
        return {0.6f, 1.5f, 8.0f};
    case Strategy::Greedy:
    case Strategy::Random:
        // All zeros: no wait before a chain, and Bot::drag sends it as one whole command.
        return {};
    }
    return {};
}

Chain chooseChain(Strategy strategy, const BoardView& board, const FighterView& fighter,
                  engine::Random& random) {
    const ChainFinder finder(board);
    switch (strategy) {
    case Strategy::Greedy: {
        // With a maximum of 100, health 39 is low and 50 isn't. When both are 0, as for a missing
        // fighter, 0 < 0 is false and the player isn't low.
        const bool low =
            static_cast<float>(fighter.health) < lowHealthShare * static_cast<float>(fighter.healthMax);
        if (low)
            return orElse(finder.longest(KindFilter::hearts()), finder, KindFilter::any());
        // Tested after low health, so a weak fighter looks for hearts even in the middle of a
        // fight.
        if (fighter.inFight)
            return orElse(finder.longest(KindFilter::attacks()), finder, KindFilter::any());
        return finder.longest(KindFilter::any());
    }
    case Strategy::Casual: {
        Chain chain = finder.firstSeen(3);
        return chain.empty() ? finder.firstSeen(2) : chain;
    }
    case Strategy::Random:
        return finder.random(random);
    }
    return {};
}

} // namespace sim
