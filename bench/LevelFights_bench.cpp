#include "board/GridController.hpp"
#include "flow/LevelController.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelEnemy.hpp"
#include "sim/Game.hpp"
#include "sim/Probes.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 16;
// A play that has not ended by then is stuck: half an hour of game time, where the longest track
// takes about ten minutes.
constexpr long kFrameLimit = 60L * 60 * 30;

double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) * 1e-3;
}

// How a track is made longer: every part of it repeated end to end (more fights), or only its
// scenery repeated while the waypoints, guards and obstacles are spread over the whole length (the
// same fights, far apart).
enum class Longer { Repeated, Stretched };

// A content folder whose track for the level is `copies` times as long as the real one.
class LongTrackContent {
public:
    LongTrackContent(int copies, Longer how)
        : root_(fs::temp_directory_path() / ("vrel-bench-track-" + std::to_string(getpid()) + "-" +
                                             std::to_string(copies) + "-" + std::to_string(int(how)))) {
        const fs::path source = VREL_SOURCE_CONTENT_DIR;
        fs::remove_all(root_);
        fs::create_directories(root_ / "tracks");
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().filename() != "tracks")
                fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
        const std::string own = std::to_string(kLevel) + ".json";
        for (const auto& entry : fs::directory_iterator(source / "tracks"))
            if (entry.path().filename() != own)
                fs::create_symlink(entry.path(), root_ / "tracks" / entry.path().filename());
        std::ifstream in(source / "tracks" / own);
        std::ofstream(root_ / "tracks" / own) << longer(nlohmann::json::parse(in), copies, how).dump(1);
    }
    ~LongTrackContent() { fs::remove_all(root_); }
    LongTrackContent(const LongTrackContent&) = delete;
    LongTrackContent& operator=(const LongTrackContent&) = delete;
    const fs::path& path() const { return root_; }

private:
    static nlohmann::json longer(const nlohmann::json& track, int copies, Longer how) {
        const float start = track["road"]["start"];
        const float period = float(track["road"]["end"]) - start;
        nlohmann::json out = track;
        out["road"]["end"] = start + period * float(copies);
        for (const char* list : {"waypoints", "buildings", "props", "obstacles"}) {
            const bool spread = how == Longer::Stretched && std::string_view(list) != "buildings" &&
                                std::string_view(list) != "props";
            out[list] = nlohmann::json::array();
            for (int copy = 0; copy < (spread ? 1 : copies); ++copy)
                for (nlohmann::json item : track[list]) {
                    const float z = item["position"][2];
                    item["position"][2] = spread ? z * float(copies) : z + period * float(copy);
                    out[list].push_back(std::move(item));
                }
        }
        return out;
    }

    fs::path root_;
};

// Plays as the simulator's win scenario does: the longest chain it sees, hearts when the fighter
// is low, and waits for the board to reshuffle when no chain is left.
class Player {
public:
    // Cells of the longest chain of touching blocks of one of the kinds (bonus blocks join any).
    static std::vector<int> longestChain(std::initializer_list<Block::Type> kinds) {
        std::array<int, 20> types{};
        const GridController* grid = GridController::Instance.get();
        for (int cell = 0; cell < 20; ++cell) {
            const Tile* tile = grid && std::size_t(cell) < grid->allTiles.size()
                                   ? grid->allTiles[std::size_t(cell)].get()
                                   : nullptr;
            const Block* block = tile ? tile->block.get() : nullptr;
            types[std::size_t(cell)] = block && !block->isDestroyed ? int(block->type) : -1;
        }
        std::vector<int> best, path;
        auto grow = [&](auto& self, int kind) -> void {
            if (path.size() > best.size())
                best = path;
            if (path.size() == 8)
                return;
            const int column = path.back() % 5, row = path.back() / 5;
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr) {
                    const int c = column + dc, r = row + dr, cell = c + r * 5;
                    if (c < 0 || c >= 5 || r < 0 || r >= 4 ||
                        std::find(path.begin(), path.end(), cell) != path.end())
                        continue;
                    const int type = types[std::size_t(cell)];
                    if (type != kind && type != Block::Bonus)
                        continue;
                    path.push_back(cell);
                    self(self, kind);
                    path.pop_back();
                }
        };
        for (int start = 0; start < 20; ++start) {
            const int type = types[std::size_t(start)];
            if (std::find(kinds.begin(), kinds.end(), type) == kinds.end())
                continue;
            path = {start};
            grow(grow, type);
        }
        return best;
    }

    static std::vector<int> nextChain() {
        const auto* fighter = Vrelmont::VrelCharacter::Instance.get();
        const bool low = fighter && Vrelmont::VrelCharacter::health < fighter->healthMax / 2;
        std::vector<int> path = low ? longestChain({Block::Heart}) : longestChain(attacks);
        if (path.size() < 2)
            path = longestChain({Block::Fist, Block::FistDown, Block::Kick, Block::Heart});
        return path;
    }

private:
    static constexpr std::initializer_list<Block::Type> attacks = {Block::Fist, Block::FistDown, Block::Kick};
};

struct Frame {
    double micros = 0;
    int kills = 0;
    bool load = false;
};

class TimedPlay {
public:
    TimedPlay(const fs::path& content, const fs::path& prefs)
        : game_({.contentRoot = content,
                 .prefsFile = prefs,
                 .seed = 7,
                 .prefs = {{"FinishedOnboarding", 1}, {"LEVEL", kLevel}, {"LEVELID", kLevel}}},
                err_) {}

    // Until the level is won or lost, or the frame limit; true for a win.
    bool play() {
        const long startLoads = game_.runtime().sceneLoads();
        loading_ = true;
        settle();
        loading_ = false;
        while (frames_.size() < std::size_t(kFrameLimit)) {
            const LevelController* level = LevelController::_instance.get();
            if (level && level->isGameOver)
                break;
            const std::vector<int> path = Player::nextChain();
            if (path.size() < 2) {
                for (int i = 0; i < 180; ++i)
                    frame();
            } else {
                chain(path);
            }
            settle();
        }
        const bool won = Vrelmont::VrelCharacter::health > 0;
        // The finish, up to the load of the next level (that frame counts as a load).
        while (frames_.size() < std::size_t(kFrameLimit) && game_.runtime().sceneLoads() == startLoads)
            frame();
        if (!frames_.empty() && game_.runtime().sceneLoads() != startLoads)
            frames_.back().load = true;
        return won && game_.runtime().sceneLoads() != startLoads;
    }

    const std::vector<Frame>& frames() const { return frames_; }

private:
    void frame() {
        const double before = threadMicros();
        game_.frame();
        const double spent = threadMicros() - before;
        enemies_.clear();
        game_.runtime().findAll(enemies_);
        const int kills = int(std::count_if(enemies_.begin(), enemies_.end(),
                                            [](const Vrelmont::VrelEnemy* e) { return e->isDead; }));
        frames_.push_back({spent, kills, loading_});
    }

    void settle() {
        int calm = 0;
        for (int i = 0; i < 60 * 10 && calm < 2; ++i) {
            frame();
            calm = sim::boardAtRest() ? calm + 1 : 0;
        }
    }

    void chain(const std::vector<int>& cells) {
        engine::Vec2 at{0, 0};
        for (int cell : cells) {
            const sim::CellOnScreen target = sim::cellOnScreen(game_.runtime(), {cell % 5, cell / 5});
            if (!target.position)
                return;
            at = *target.position;
            game_.runtime().input().queuePointer(at, true);
            frame();
        }
        game_.runtime().input().queuePointer(at, false);
        frame();
    }

    std::ostringstream err_;
    sim::Game game_;
    std::vector<Frame> frames_;
    std::vector<Vrelmont::VrelEnemy*> enemies_;
    bool loading_ = false;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

// Logic of level 16 played through its fights, one frame at a time in thread CPU time: p50, p99
// and worst frame of the play, without and with the frames of the level load, and the median frame
// while 0, 1, 3, 5 (and on a long track 20, 50 and 90) enemies lie dead. The arguments: how many
// times as long the track is, and whether only its scenery repeats (its fights spread out).
void LevelFights(benchmark::State& state) {
    const int copies = int(state.range(0));
    LongTrackContent content(copies, state.range(1) ? Longer::Stretched : Longer::Repeated);
    const fs::path prefsDir = fs::temp_directory_path() / ("vrel-bench-fights-" + std::to_string(getpid()));
    std::vector<Frame> frames;
    bool won = false;
    for (auto _ : state) {
        fs::remove_all(prefsDir);
        TimedPlay play(content.path(), prefsDir / "prefs.json");
        won = play.play();
        frames = play.frames();
    }
    fs::remove_all(prefsDir);

    std::vector<double> all, played;
    for (const Frame& f : frames) {
        all.push_back(f.micros);
        if (!f.load)
            played.push_back(f.micros);
    }
    state.counters["frames"] = double(frames.size());
    state.counters["won"] = won ? 1 : 0;
    state.counters["p50_us"] = percentile(played, 0.5);
    state.counters["p99_us"] = percentile(played, 0.99);
    state.counters["max_us"] = percentile(played, 1);
    state.counters["p99_load_us"] = percentile(all, 0.99);
    state.counters["max_load_us"] = percentile(all, 1);
    for (int kills : {0, 1, 3, 5, 20, 50, 90}) {
        std::vector<double> after;
        for (const Frame& f : frames)
            if (!f.load && f.kills == kills)
                after.push_back(f.micros);
        if (!after.empty())
            state.counters["kill" + std::to_string(kills) + "_us"] = percentile(after, 0.5);
    }
}
BENCHMARK(LevelFights)
    ->ArgNames({"copies", "stretched"})
    ->Args({1, 0})
    ->Args({16, 0})
    ->Args({16, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
