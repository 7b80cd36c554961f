// Companion of tests/app/smoke.sh and installed_smoke.sh. "script FILE" writes a pointer script
// that links the four blocks of the bottom row of level 1 (placed where the board really puts
// them); "check PNG" replays the same run without drawing and holds the screenshot against it:
// every visible cell must show its block's colour, the cells of level 1 that the chain leaves
// alone must still show the blocks the level file puts there, and the runner's half must show a
// picture, not a blank.
#include "app/InputScript.hpp"
#include "app/ScriptedInput.hpp"
#include "board/GridController.hpp"
#include "content/ContentDir.hpp"
#include "content/Scenes.hpp"
#include "engine/Camera.hpp"
#include "engine/Runtime.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The content the game ran on: --content DIR, else the one the lookup finds for this program.
fs::path contentDir;

constexpr glm::vec2 screen{540, 960};
constexpr float step = 1.0f / 60.0f;
constexpr long settleFrames = 60; // the board is built and at rest
constexpr long pressFrame = 90;
constexpr long framesPerCell = 4;

struct Replay {
    std::unique_ptr<engine::Runtime> runtime;
    fs::path dir;
    explicit Replay(std::uint64_t seed) {
        dir = fs::temp_directory_path() / ("vrel-smoke-check-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "prefs.json") << "{\"FinishedOnboarding\": 1}\n";
        runtime =
            std::make_unique<engine::Runtime>(engine::Runtime::Config{contentDir, dir / "prefs.json", seed});
        content::installGame(*runtime);
        runtime->loadSceneNow(content::runnerScene);
        runtime->input().screenSize = screen;
    }
    ~Replay() {
        runtime.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

engine::Camera& gridCamera(engine::Runtime& rt) {
    engine::Object* o = rt.findWithTag("GridCamera");
    if (!o || !o->get<engine::Camera>())
        throw std::runtime_error("the scene has no camera tagged GridCamera");
    return *o->get<engine::Camera>();
}

glm::vec2 cellOnScreen(engine::Runtime& rt, int col, int row) {
    GridController& grid = *GridController::Instance;
    const Tile& tile = *grid.allTiles.at(static_cast<std::size_t>(col + row * GridController::columns));
    return gridCamera(rt).worldToScreen(tile.transform().position(), screen);
}

int writeScript(const fs::path& file) {
    Replay replay(1);
    for (long f = 0; f < settleFrames; ++f)
        replay.runtime->frame(step);
    std::ofstream out(file);
    out << "# links the four fists along the bottom row of level 1, left to right\n";
    for (int col = 0; col < 4; ++col) {
        const glm::vec2 at = cellOnScreen(*replay.runtime, col, 0) / screen;
        out << pressFrame + col * framesPerCell << (col == 0 ? " press " : " move ") << at.x << ' ' << at.y
            << '\n';
    }
    const glm::vec2 end = cellOnScreen(*replay.runtime, 3, 0) / screen;
    out << pressFrame + 4 * framesPerCell << " release " << end.x << ' ' << end.y << '\n';
    return out ? 0 : 1;
}

// What a cell should show at the screenshot's frame: the colour of its block's face, and where
// that block stands.
struct Expected {
    int col, row;
    Block::Type kind;
    engine::Color color;
    glm::vec3 position;
};

engine::Color faceColor(const Block& block) {
    auto frameOf = [](const engine::Ref<engine::Object>& face, const char* child) {
        engine::Object* part = face ? face->find(child) : nullptr;
        engine::SpriteRenderer* sprite = part ? part->get<engine::SpriteRenderer>() : nullptr;
        if (!sprite)
            throw std::runtime_error("a block face lacks its coloured part");
        return sprite->color;
    };
    switch (block.type) {
    case Block::Fist:
        return frameOf(block.fist(), "Frame");
    case Block::FistDown:
        return frameOf(block.fistDown(), "Frame");
    case Block::Heart:
        return frameOf(block.heart(), "Frame");
    case Block::Kick:
        return frameOf(block.kick(), "Frame");
    case Block::Bonus:
        return frameOf(block.bonus(), "Icon");
    case Block::Random:
        break;
    }
    throw std::runtime_error("a block on the board has no kind");
}

std::vector<Expected> replayTo(app::ScriptedInput input, long frames, std::uint64_t seed,
                               std::map<Block::Type, engine::Color>& palette) {
    Replay replay(seed);
    engine::Runtime& rt = *replay.runtime;
    std::vector<Expected> cells;
    for (long f = 1; f <= frames; ++f) {
        input.play(f, screen, rt.input());
        // The screenshot shows the last frame as it was drawn, so the board is read at that point.
        rt.frame(step, [&] {
            if (f != frames)
                return;
            GridController& grid = *GridController::Instance;
            for (int row = 0; row < GridController::visibleRows; ++row)
                for (int col = 0; col < GridController::columns; ++col) {
                    const Tile& tile =
                        *grid.allTiles.at(static_cast<std::size_t>(col + row * GridController::columns));
                    if (const Block* block = tile.block.get())
                        cells.push_back(
                            {col, row, block->type, faceColor(*block), block->transform().position()});
                }
            for (const auto& ref : grid.allBlocks)
                if (const Block* block = ref.get(); block && block->type != Block::Random)
                    palette[block->type] = faceColor(*block);
        });
    }
    return cells;
}

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    glm::vec3 at(int x, int yFromBottom) const {
        x = std::clamp(x, 0, width - 1);
        const int y = std::clamp(height - 1 - yFromBottom, 0, height - 1);
        const std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
};

Image load(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded)
        throw std::runtime_error("could not read " + file.string() + ": " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    Image image{rgba->w, rgba->h, {}};
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        image.rgba.insert(image.rgba.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

// The kind whose colour points the same way as the pixel (shading changes brightness, not hue),
// or Random for a pixel with too little colour to tell (icons are white and grey).
Block::Type classify(glm::vec3 pixel, const std::map<Block::Type, engine::Color>& palette) {
    const float top = std::max({pixel.r, pixel.g, pixel.b});
    const float bottom = std::min({pixel.r, pixel.g, pixel.b});
    if (top < 0.08f || top - bottom < 0.15f * top)
        return Block::Random;
    Block::Type best = Block::Random;
    float bestScore = -1;
    for (const auto& [kind, c] : palette) {
        const glm::vec3 k{c.r, c.g, c.b};
        const float score = glm::dot(glm::normalize(pixel), glm::normalize(k));
        if (score > bestScore) {
            bestScore = score;
            best = kind;
        }
    }
    return best;
}

const char* name(Block::Type kind) {
    switch (kind) {
    case Block::Fist:
        return "fist";
    case Block::FistDown:
        return "downward fist";
    case Block::Heart:
        return "heart";
    case Block::Kick:
        return "kick";
    case Block::Bonus:
        return "bonus";
    case Block::Random:
        break;
    }
    return "nothing";
}

// Level 1's kinds by cell, from the level file itself (its grid lines run top row first).
std::map<std::pair<int, int>, Block::Type> levelOne() {
    std::ifstream in(contentDir / "Levels" / "1.txt");
    std::vector<std::vector<int>> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("SIZE", 0) == 0 || line.rfind("SECTIONS", 0) == 0 || line.empty())
            continue;
        std::istringstream codes(line);
        std::vector<int> row;
        for (int code; codes >> code;)
            row.push_back(code);
        lines.push_back(row);
    }
    const std::map<int, Block::Type> kinds = {{Tile::YellowFist, Block::FistDown},
                                              {Tile::BlueFist, Block::Fist},
                                              {Tile::KickAttack, Block::Kick},
                                              {Tile::HeartBlock, Block::Heart}};
    std::map<std::pair<int, int>, Block::Type> fixed;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t col = 0; col < lines[i].size(); ++col)
            if (auto k = kinds.find(lines[i][col]); k != kinds.end())
                fixed[{static_cast<int>(col), static_cast<int>(lines.size() - 1 - i)}] = k->second;
    return fixed;
}

int check(const fs::path& png, const fs::path& scriptFile, long frames, std::uint64_t seed) {
    const app::InputScript script = app::loadInputScript(scriptFile);
    if (!script.error.empty())
        throw std::runtime_error(script.error);
    const Image image = load(png);
    if (image.width != static_cast<int>(screen.x) || image.height != static_cast<int>(screen.y))
        throw std::runtime_error("the screenshot is " + std::to_string(image.width) + "x" +
                                 std::to_string(image.height) + ", not 540x960");
    std::map<Block::Type, engine::Color> palette;
    const std::vector<Expected> cells = replayTo(app::ScriptedInput(script), frames, seed, palette);
    const auto fixed = levelOne();
    // Cells the chain along the bottom row cannot reach: the last column, untouched by the fall.
    const std::set<int> untouchedColumns = {4};

    Replay layout(seed);
    for (long f = 0; f < settleFrames; ++f)
        layout.runtime->frame(step);
    const engine::Camera& camera = gridCamera(*layout.runtime);
    const float cell =
        glm::length(camera.worldToScreen({1, 0, 0}, screen) - camera.worldToScreen({0, 0, 0}, screen));

    int failures = 0;
    if (cells.size() != static_cast<std::size_t>(GridController::columns * GridController::visibleRows)) {
        std::printf("FAIL: the replayed board has %zu blocks on its 20 visible cells\n", cells.size());
        ++failures;
    }
    for (const Expected& e : cells) {
        const glm::vec2 centre = camera.worldToScreen(e.position, screen);
        // The face shows around the icon: vote over points on a ring inside the block's edge.
        std::map<Block::Type, int> votes;
        for (int i = 0; i < 16; ++i) {
            const float angle = static_cast<float>(i) * 6.2831853f / 16;
            const glm::vec2 p = centre + glm::vec2(std::cos(angle), std::sin(angle)) * (0.38f * cell);
            ++votes[classify(image.at(static_cast<int>(p.x), static_cast<int>(p.y)), palette)];
        }
        votes.erase(Block::Random);
        Block::Type shown = Block::Random;
        int most = 0;
        for (const auto& [kind, count] : votes)
            if (count > most) {
                most = count;
                shown = kind;
            }
        if (shown != e.kind) {
            std::printf("FAIL: cell %d,%d shows %s where the game has a %s\n", e.col, e.row, name(shown),
                        name(e.kind));
            ++failures;
        }
        if (auto f = fixed.find({e.col, e.row});
            f != fixed.end() && untouchedColumns.contains(e.col) && f->second != e.kind) {
            std::printf("FAIL: cell %d,%d holds a %s; level 1 puts a %s there\n", e.col, e.row, name(e.kind),
                        name(f->second));
            ++failures;
        }
    }
    bool chainTaken = true;
    for (const Expected& e : cells)
        if (e.row == 0 && e.col < 4 && e.kind == Block::Fist)
            chainTaken = false;
    if (!chainTaken) {
        std::printf(
            "FAIL: the four fists of the bottom row are still there: the drag did not reach the board\n");
        ++failures;
    }

    // The runner's half: a picture has many colours and no one of them covers nearly all of it.
    std::map<std::uint32_t, int> colours;
    int samples = 0;
    for (int y = image.height / 2; y < image.height; y += 3)
        for (int x = 0; x < image.width; x += 3, ++samples) {
            const glm::vec3 c = image.at(x, y) * 15.0f;
            ++colours[static_cast<std::uint32_t>(c.r) << 8 | static_cast<std::uint32_t>(c.g) << 4 |
                      static_cast<std::uint32_t>(c.b)];
        }
    int largest = 0;
    for (const auto& [colour, count] : colours)
        largest = std::max(largest, count);
    if (colours.size() < 24 || largest > samples * 6 / 10) {
        std::printf("FAIL: the runner's half looks empty (%zu colours, the commonest on %d%% of it)\n",
                    colours.size(), largest * 100 / std::max(samples, 1));
        ++failures;
    }
    if (failures == 0)
        std::printf(
            "ok: %zu cells show their blocks, the chain was taken, the runner's half has %zu colours\n",
            cells.size(), colours.size());
    return failures == 0 ? 0 : 1;
}

// Two screenshots of one run differ where a pixel moved by more than `tolerance` in any channel
// (under a tenth of the range: antialiased edges and soft glows may shift by less without a player
// seeing it); passes while fewer than `limit` of the pixels do.
int compare(const fs::path& first, const fs::path& second) {
    constexpr int tolerance = 24;
    constexpr double limit = 0.01;
    const Image a = load(first);
    const Image b = load(second);
    if (a.width != b.width || a.height != b.height) {
        std::printf("FAIL: %dx%d against %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        bool differs = false;
        for (std::size_t channel = 0; channel < 3; ++channel)
            differs = differs || std::abs(int(a.rgba[i + channel]) - int(b.rgba[i + channel])) > tolerance;
        differing += differs ? 1 : 0;
    }
    const std::size_t pixels = a.rgba.size() / 4;
    const double share = static_cast<double>(differing) / static_cast<double>(pixels);
    std::printf("%s: %zu of %zu pixels differ (%.3f %%, the limit is %.0f %%)\n",
                share < limit ? "ok" : "FAIL", differing, pixels, share * 100.0, limit * 100.0);
    return share < limit ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() >= 2 && args[0] == "--content") {
            contentDir = args[1];
            args.erase(args.begin(), args.begin() + 2);
        }
        const content::ContentLookup found = content::findContentDir(contentDir);
        if (found.dir.empty())
            throw std::runtime_error(found.error);
        contentDir = found.dir;
        if (args.size() == 2 && args[0] == "script")
            return writeScript(args[1]);
        if (args.size() == 3 && args[0] == "compare")
            return compare(args[1], args[2]);
        if (args.size() == 5 && args[0] == "check")
            return check(args[1], args[2], std::stol(args[3]), std::stoull(args[4]));
        std::fprintf(stderr,
                     "usage: vrel-smoke-check [--content DIR] script FILE | check PNG SCRIPT FRAMES SEED | "
                     "compare PNG PNG\n");
        return 2;
    } catch (const std::exception& e) {
        std::printf("FAIL: %s\n", e.what());
        return 1;
    }
}
