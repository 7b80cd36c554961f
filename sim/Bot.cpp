#include "sim/Bot.hpp"

#include "sim/Game.hpp"
#include "sim/StateJson.hpp"

#include <cmath>
#include <stdexcept>
#include <string_view>

namespace sim {

using json = nlohmann::ordered_json;

namespace {

// While the lost level waits for its reload there is nothing to decide; a look every half second
// keeps the wait cheap.
constexpr long reloadLookFrames = 30;
constexpr std::string_view reshuffleLine = "No chain left on the board, reshuffling";

long wholeOr(const json& value, long otherwise) {
    return value.is_number() ? value.get<long>() : otherwise;
}

bool isTrue(const json& value) {
    return value.is_boolean() && value.get<bool>();
}

// The seed of the bot's own generator: another sequence than the game's, which gets `seed` itself.
std::uint64_t botSeed(std::uint64_t seed, Strategy strategy) {
    return (seed ^ 0x9E3779B97F4A7C15ull) + static_cast<std::uint64_t>(strategy) * 0x100000001B3ull;
}

Cell cellAt(int index) {
    return {BoardView::columnOf(index), BoardView::rowOf(index)};
}

} // namespace

Bot::Bot(Game& game, Strategy strategy, std::uint64_t seed, std::ostream& err, PlayLimits limits)
    : game_(game), strategy_(strategy), habits_(habitsOf(strategy)), random_(botSeed(seed, strategy)),
      runner_(game, "bot " + std::string(strategyName(strategy)), silent_, err), limits_(limits) {}

RunStats Bot::play() {
    double attemptStart = 0;
    bool mayTap = true;
    bool mayPoke = true;
    // Counted here: the level controller's own count is reset by the win and raised only when the
    // lose screen comes up, a little after the fatal hit.
    stats_.attempts = 1;
    for (;;) {
        const json& state = look();
        const json& level = memberOf(state, "levelController");
        if (isTrue(memberOf(level, "isGameOver"))) {
            const json& fighter = memberOf(state, "fighter");
            if (wholeOr(memberOf(fighter, "health"), 0) > 0) {
                stats_.end = RunStats::End::Won;
                stats_.powerLeft =
                    static_cast<int>(wholeOr(memberOf(memberOf(fighter, "stats"), "Attack"), 0));
                break;
            }
            if (stats_.attempts >= limits_.attempts) {
                stats_.end = RunStats::End::OutOfAttempts;
                break;
            }
            const long loads = wholeOr(memberOf(state, "sceneLoads"), 0);
            while (wholeOr(memberOf(look(), "sceneLoads"), 0) == loads)
                frames(reloadLookFrames);
            ++stats_.attempts;
            attemptStart = now();
            enemy_.reset();
            health_.reset();
            continue;
        }
        if (now() - attemptStart > limits_.attemptSeconds) {
            stats_.end = RunStats::End::OutOfTime;
            break;
        }
        const BoardView board = BoardView::fromState(state);
        if (!board.awaitsChain) {
            frames(lookEveryFrames);
            continue;
        }
        const FighterView fighter = FighterView::fromState(state);
        // One press of the button per chain at most, so a button that does not answer cannot hold
        // the bot in a loop of taps.
        if (fighter.weaponButton && !fighter.hasWeapon && mayTap) {
            const std::array<float, 2> button = *fighter.weaponButton;
            frames(lookFrames());
            tap(button);
            mayTap = false;
            continue;
        }
        const Chain chain = chooseChain(strategy_, board, fighter, random_);
        if (chain.empty()) {
            // Nothing to link. The board reshuffles itself a while after it comes to rest; a board
            // that has not moved yet (a level that starts without a chain) is asked to by a tap.
            if (mayPoke)
                poke(board);
            mayPoke = false;
            frames(lookEveryFrames);
            continue;
        }
        frames(lookFrames());
        drag(chain);
        ++stats_.chains;
        mayTap = true;
        mayPoke = true;
    }
    stats_.gameSeconds = now();
    return stats_;
}

const json& Bot::look() {
    state_ = stateJson(game_);
    for (const json& line : memberOf(state_, "log"))
        if (line.is_string() && line.get_ref<const std::string&>().find(reshuffleLine) != std::string::npos)
            ++stats_.reshuffles;
    noteFighter(memberOf(state_, "fighter"));
    return state_;
}

void Bot::noteFighter(const json& fighter) {
    if (!fighter.is_object())
        return;
    const json& engaged = memberOf(fighter, "currentEnemy");
    const std::optional<int> enemy =
        engaged.is_number() ? std::optional<int>(engaged.get<int>()) : std::nullopt;
    if (enemy && enemy != enemy_)
        ++stats_.fights;
    // The unclamped stat, so a hit that only eats health above the maximum still counts.
    const json& health = memberOf(memberOf(fighter, "stats"), "Health");
    if (health.is_number()) {
        const int now = health.get<int>();
        if (health_ && (enemy || enemy_) && now < *health_)
            stats_.fightHealthLost += *health_ - now;
        health_ = now;
    }
    enemy_ = enemy;
    const bool armed = isTrue(memberOf(fighter, "hasWeapon"));
    if (armed && !armed_)
        ++stats_.weaponsArmed;
    armed_ = armed;
    stats_.coins = static_cast<int>(wholeOr(memberOf(fighter, "coins"), stats_.coins));
}

void Bot::run(Command command) {
    if (runner_.run(command) == CommandRunner::Outcome::Failed)
        throw std::runtime_error("the " + std::string(strategyName(strategy_)) +
                                 " bot cannot play: the scene lacks what its commands need");
}

void Bot::frames(long count) {
    if (count <= 0)
        return;
    Command wait{.kind = Command::Kind::Frames};
    wait.frames = count;
    run(std::move(wait));
}

long Bot::lookFrames() {
    if (habits_.lookSecondsMax <= 0)
        return 0;
    return std::lround(random_.range(habits_.lookSecondsMin, habits_.lookSecondsMax) / frameStep);
}

void Bot::drag(const Chain& chain) {
    if (habits_.cellsPerSecond <= 0) {
        Command whole{.kind = Command::Kind::Chain};
        for (int cell : chain)
            whole.cells.push_back(cellAt(cell));
        run(std::move(whole));
        return;
    }
    // The finger reaches the i-th cell i / cellsPerSecond seconds after the press; each command
    // itself takes one frame.
    const double framesPerCell = 1.0 / (static_cast<double>(habits_.cellsPerSecond) * frameStep);
    long reached = 0;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const long at = std::lround(static_cast<double>(i) * framesPerCell);
        frames(at - reached - (i == 0 ? 0 : 1));
        reached = at;
        run({.kind = i == 0 ? Command::Kind::Press : Command::Kind::Enter, .cells = {cellAt(chain[i])}});
    }
    run({.kind = Command::Kind::Release});
}

void Bot::poke(const BoardView& board) {
    for (int cell = 0; cell < static_cast<int>(board.cells.size()); ++cell)
        if (board.cells[cell].touchable) {
            run({.kind = Command::Kind::Press, .cells = {cellAt(cell)}});
            run({.kind = Command::Kind::Release});
            return;
        }
}

void Bot::tap(const std::array<float, 2>& screen) {
    Command press{.kind = Command::Kind::Tap};
    press.screen = engine::Vec2(screen[0], screen[1]);
    run(std::move(press));
}

double Bot::now() const {
    const json& time = memberOf(state_, "time");
    return time.is_number() ? time.get<double>() : 0.0;
}

} // namespace sim
