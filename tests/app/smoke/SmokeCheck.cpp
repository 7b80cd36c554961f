// Companion of tests/app/smoke.sh and installed_smoke.sh. "script FILE" writes a pointer script
// that links the four blocks of the bottom row of level 1 (placed where the board really puts
// them); "check PNG" replays the same run without drawing and holds the screenshot against it:
// every visible cell must show its block's colour, the cells of level 1 that the chain leaves
// alone must still show the blocks the level file puts there, and the runner's half must show a
// picture, not a blank. "panel PNG" checks that an interface panel covers the picture's middle.
// "check-hint PNG" holds an idle player's screenshot against the hint the
// replay has up; "win-script FILE" writes a script that plays level 1 to its win (printing the
// frame of the win) and "check-win" replays it to see the fighter won, in its win pose and in view.
// "armed-script FILE" plays level 1 headless until the weapon bar is full,
// presses its button and strikes a few weapon blows, writes the pointer script and prints the
// frame to take the picture at; "armed-check PNG SCRIPT FRAMES SEED" replays it and checks that
// the bar counts the blows left and shows the drawn weapon, in the game and in the picture.
#include "app/InputScript.hpp"
#include "app/ScriptedInput.hpp"
#include "board/BoardHint.hpp"
#include "board/BoardMoves.hpp"
#include "board/GridController.hpp"
#include "content/ContentDir.hpp"
#include "content/InterfaceStyle.hpp"
#include "content/Scenes.hpp"
#include "content/WeaponLooks.hpp"
#include "engine/Camera.hpp"
#include "engine/Runtime.hpp"
#include "flow/LevelController.hpp"
#include "flow/VrelUIManager.hpp"
#include "flow/WeaponProgressBar.hpp"
#include "runner/VrelCharacter.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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

bool fighterHasWon() {
    const LevelController* level = LevelController::_instance.get();
    return level && level->isGameOver && Vrelmont::VrelCharacter::health > 0;
}

// Plays level 1 to its win as a plain player would, linking the longest chain the board offers
// whenever it rests, and writes the pointer script of that play. Prints the frame the win came on.
int writeWinScript(const fs::path& file) {
    Replay replay(1);
    engine::Runtime& rt = *replay.runtime;
    std::ofstream out(file);
    out << "# plays level 1 to its win: the longest chain on the board each time it rests\n";
    std::vector<app::ScriptedPointer> planned;
    std::size_t next = 0;
    constexpr long maxFrames = 60 * 180;
    for (long f = 1; f <= maxFrames; ++f) {
        for (; next < planned.size() && planned[next].frame == f; ++next) {
            const app::ScriptedPointer& event = planned[next];
            app::send(rt.input(), {event.kind, event.position * screen});
        }
        rt.frame(step);
        if (fighterHasWon()) {
            std::printf("%ld\n", f);
            return out ? 0 : 1;
        }
        const GridController* grid = GridController::Instance.get();
        if (next < planned.size() || !grid || grid->playerIsPlaying || !grid->AllBlocksAtRest() ||
            LevelController::_instance->isGameOver)
            continue;
        const BoardChain chain = longestChain(grid->VisibleBoard());
        if (chain.length < 2)
            continue;
        for (int i = 0; i <= chain.length; ++i) {
            const int cell = chain.cells[std::min(i, chain.length - 1)];
            const auto kind = i == 0              ? app::ScriptedPointer::Kind::Press
                              : i == chain.length ? app::ScriptedPointer::Kind::Release
                                                  : app::ScriptedPointer::Kind::Move;
            // Replayed as written, at the script's own precision, so that the window sees the same.
            const glm::vec2 exact =
                cellOnScreen(rt, cell % GridController::columns, cell / GridController::columns) / screen;
            std::ostringstream text;
            text << exact.x << ' ' << exact.y;
            glm::vec2 position;
            std::istringstream(text.str()) >> position.x >> position.y;
            planned.push_back({f + 1 + i * framesPerCell, kind, position});
            out << planned.back().frame
                << (i == 0              ? " press "
                    : i == chain.length ? " release "
                                        : " move ")
                << text.str() << '\n';
        }
    }
    throw std::runtime_error("level 1 was not won in three minutes of play");
}

// Runs the scripted play (none: an idle player) headless up to the screenshot's frame.
void playQuietly(Replay& replay, const fs::path& scriptFile, long frames) {
    app::InputScript script;
    if (!scriptFile.empty()) {
        script = app::loadInputScript(scriptFile);
        if (!script.error.empty())
            throw std::runtime_error(script.error);
    }
    app::ScriptedInput input(script);
    for (long f = 1; f <= frames; ++f) {
        input.play(f, screen, replay.runtime->input());
        replay.runtime->frame(step);
    }
}

// The level won: the win screen is up and the fighter, in its win pose, stands inside the view of
// the camera that draws the runner on top.
int checkWin(const fs::path& scriptFile, long frames, std::uint64_t seed) {
    Replay replay(seed);
    playQuietly(replay, scriptFile, frames);
    engine::Runtime& rt = *replay.runtime;
    int failures = 0;
    const auto fail = [&](const std::string& why) {
        std::printf("FAIL: %s\n", why.c_str());
        ++failures;
    };
    const Vrelmont::VrelCharacter* fighter = Vrelmont::VrelCharacter::Instance.get();
    if (!fighterHasWon() || !fighter)
        throw std::runtime_error("the scripted play has not won level 1 by frame " + std::to_string(frames));
    const Vrelmont::VrelUIManager* screens = Vrelmont::VrelUIManager::Instance.get();
    if (!screens || !screens->winScreen || !screens->winScreen->activeInHierarchy())
        fail("the win screen is not up");
    if (fighter->thisAnimator->currentState() != "Win1")
        fail("the fighter plays \"" + fighter->thisAnimator->currentState() + "\", not its win pose");
    const engine::Camera* top = nullptr;
    for (const engine::Camera* camera : rt.enabledCameras())
        if (camera->sees(fighter->object().layer) && (!top || camera->depth >= top->depth))
            top = camera;
    if (!top)
        throw std::runtime_error("no camera draws the fighter");
    const engine::Vec3 feet = fighter->transform().position();
    for (const auto& [part, at] : {std::pair{"head", feet + engine::Vec3(0, 1.7f, 0)},
                                   std::pair{"waist", feet + engine::Vec3(0, 1, 0)}}) {
        const glm::vec2 seen = top->worldToScreen(at, screen);
        const bool inside = seen.x > 0 && seen.x < screen.x && seen.y > screen.y / 2 && seen.y < screen.y;
        if (!inside)
            fail(std::string("the fighter's ") + part + " is out of the view of \"" + top->object().name +
                 "\"");
    }
    if (failures == 0)
        std::printf("ok: the win screen is up, the fighter in its win pose in the view of \"%s\"\n",
                    top->object().name.c_str());
    return failures == 0 ? 0 : 1;
}

// The chain a player would link next, or none while the board is busy: the longest run of one
// attacking kind (bonus blocks may join) through touching cells, at most six long.
std::vector<int> nextChain(const GridController& grid) {
    if (grid.playerIsPlaying || !LevelController::_instance || LevelController::_instance->isGameOver)
        return {};
    const int visible = GridController::columns * GridController::visibleRows;
    std::vector<Block::Type> kinds(static_cast<std::size_t>(visible), Block::Random);
    for (int cell = 0; cell < visible; ++cell) {
        const Tile& tile = *grid.allTiles.at(static_cast<std::size_t>(cell));
        const Block* block = tile.block.get();
        if (tile.isLocked || tile.isBreakable)
            continue;
        if (!block || block->isMoving)
            return {};
        kinds[static_cast<std::size_t>(cell)] = block->type;
    }
    std::vector<int> best, path;
    auto near = [](int a, int b) {
        return std::abs(a % GridController::columns - b % GridController::columns) <= 1 &&
               std::abs(a / GridController::columns - b / GridController::columns) <= 1;
    };
    std::function<void(Block::Type)> extend = [&](Block::Type kind) {
        if (kind != Block::Bonus && path.size() > best.size())
            best = path;
        if (path.size() == 6)
            return;
        for (int cell = 0; cell < visible; ++cell) {
            const Block::Type k = kinds[static_cast<std::size_t>(cell)];
            const bool fits = k == Block::Bonus || (k != Block::Random && k != Block::Heart &&
                                                    (kind == Block::Bonus || k == kind));
            if (!fits || !near(path.back(), cell) || std::find(path.begin(), path.end(), cell) != path.end())
                continue;
            path.push_back(cell);
            extend(kind == Block::Bonus ? k : kind);
            path.pop_back();
        }
    };
    for (int start = 0; start < visible; ++start) {
        const Block::Type k = kinds[static_cast<std::size_t>(start)];
        if (k == Block::Random || k == Block::Heart)
            continue;
        path = {start};
        extend(k);
    }
    return best.size() >= 2 ? best : std::vector<int>{};
}

// Plays level 1 as a player who links attack chains and presses the weapon button once it shows,
// and stops a little after the third weapon blow. Each pointer event goes to the game as the
// window's script player would send it, and into the script.
int writeArmedScript(const fs::path& file) {
    Replay replay(1);
    engine::Runtime& rt = *replay.runtime;
    std::vector<app::ScriptedPointer> events;
    long frame = 0;
    auto advance = [&](long frames) {
        for (long i = 0; i < frames; ++i, ++frame)
            rt.frame(step);
    };
    auto pointer = [&](app::PointerChange::Kind kind, glm::vec2 at) {
        events.push_back({frame + 1, kind, at / screen});
        app::send(rt.input(), {kind, at});
        advance(framesPerCell);
    };
    const long giveUp = 60L * 120;
    advance(settleFrames);
    bool pressedButton = false;
    while (frame < giveUp) {
        const Vrelmont::VrelCharacter* fighter = Vrelmont::VrelCharacter::Instance.get();
        const WeaponProgressBar* bar = WeaponProgressBar::Instance.get();
        if (fighter && fighter->hasWeapon && fighter->weaponHits <= 5)
            break;
        if (!pressedButton && bar && bar->activateButton->activeInHierarchy() &&
            rt.ui().isInteractable(*bar->activateButton)) {
            advance(20); // the button has grown to its full size
            const engine::Rect button = rt.ui().screenRect(*bar->activateButton, screen);
            const glm::vec2 centre = (button.min + button.max) / 2.0f;
            pointer(app::PointerChange::Kind::Press, centre);
            pointer(app::PointerChange::Kind::Release, centre);
            pressedButton = true;
            continue;
        }
        const std::vector<int> chain =
            GridController::Instance ? nextChain(*GridController::Instance) : std::vector<int>{};
        if (chain.empty()) {
            advance(1);
            continue;
        }
        for (std::size_t i = 0; i < chain.size(); ++i)
            pointer(i == 0 ? app::PointerChange::Kind::Press : app::PointerChange::Kind::Move,
                    cellOnScreen(rt, chain[i] % GridController::columns, chain[i] / GridController::columns));
        pointer(app::PointerChange::Kind::Release, cellOnScreen(rt, chain.back() % GridController::columns,
                                                                chain.back() / GridController::columns));
    }
    if (frame >= giveUp) {
        std::printf("FAIL: two minutes of play did not arm the fighter (the button was %spressed)\n",
                    pressedButton ? "" : "never ");
        return 1;
    }
    advance(30);
    std::ofstream out(file);
    out << "# plays level 1 until the weapon bar fills, presses its button, strikes weapon blows\n";
    for (const app::ScriptedPointer& e : events)
        out << e.frame
            << (e.kind == app::PointerChange::Kind::Press     ? " press "
                : e.kind == app::PointerChange::Kind::Release ? " release "
                                                              : " move ")
            << e.position.x << ' ' << e.position.y << '\n';
    std::printf("%ld\n", frame);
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

bool lightAround(const Image& image, glm::vec2 at, int radius) {
    int light = 0, all = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx, ++all) {
            const glm::vec3 c = image.at(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
            light += std::min({c.r, c.g, c.b}) > 0.75f;
        }
    return light * 2 > all;
}

int checkHint(const fs::path& png, long frames, std::uint64_t seed) {
    Replay replay(seed);
    playQuietly(replay, {}, frames);
    const GridController& grid = *GridController::Instance;
    const BoardHint* hint = grid.object().get<BoardHint>();
    if (!hint || hint->hintedCells().empty()) {
        std::printf("FAIL: an idle player has no hint after %ld frames\n", frames);
        return 1;
    }
    const engine::Object* art = hint->hand->find("Art");
    if (!art)
        throw std::runtime_error("the hint's hand has no \"Art\"");
    const glm::vec2 hand = gridCamera(*replay.runtime).worldToScreen(art->transform.position(), screen);
    if (!lightAround(load(png), hand, 4)) {
        std::printf("FAIL: the screenshot shows no hand at %.0f,%.0f, where the hint has it\n", hand.x,
                    hand.y);
        return 1;
    }
    std::printf("ok: the hint shows %zu cells, its hand drawn at %.0f,%.0f\n", hint->hintedCells().size(),
                hand.x, hand.y);
    return 0;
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

// What the weapon bar shows at the last frame of a replay, read where the game keeps it.
struct ArmedBar {
    bool armed = false;
    int blowsLeft = 0;
    std::string drawn, named, counter, badge, button;
    engine::Rect track;
};

int armedCheck(const fs::path& png, const fs::path& scriptFile, long frames, std::uint64_t seed) {
    const app::InputScript script = app::loadInputScript(scriptFile);
    if (!script.error.empty())
        throw std::runtime_error(script.error);
    const Image image = load(png);
    Replay replay(seed);
    engine::Runtime& rt = *replay.runtime;
    app::ScriptedInput input(script);
    ArmedBar seen;
    for (long f = 1; f <= frames; ++f) {
        input.play(f, screen, rt.input());
        rt.frame(step, [&] {
            if (f != frames)
                return;
            const Vrelmont::VrelCharacter& fighter = *Vrelmont::VrelCharacter::Instance;
            const WeaponProgressBar& bar = *WeaponProgressBar::Instance;
            seen.armed = fighter.hasWeapon;
            seen.blowsLeft = fighter.weaponHits;
            seen.drawn = fighter.currentWeapon ? fighter.currentWeapon->name : "";
            seen.named = bar.weaponText->text;
            seen.counter = bar.blowsText->object().activeInHierarchy() ? bar.blowsText->text : "";
            seen.badge = bar.weaponIcons.at(0)->sprite;
            seen.button = bar.weaponIcons.at(1)->sprite;
            seen.track = rt.ui().screenRect(*bar.fill->parent(), screen);
        });
    }
    int failures = 0;
    auto fail = [&](const std::string& what) {
        std::printf("FAIL: %s\n", what.c_str());
        ++failures;
    };
    if (!seen.armed)
        fail("the fighter holds no weapon at the picture's frame");
    const std::string expected = std::to_string(seen.blowsLeft) + " BLOWS LEFT";
    if (seen.counter != expected)
        fail("the bar reads \"" + seen.counter + "\" with " + std::to_string(seen.blowsLeft) + " blows left");
    if (seen.named != seen.drawn)
        fail("the bar names " + seen.named + " while the fighter holds " + seen.drawn);
    const auto look = std::find_if(content::weaponLooks.begin(), content::weaponLooks.end(),
                                   [&](const content::WeaponLook& w) { return w.name == seen.drawn; });
    if (look == content::weaponLooks.end() || seen.badge != look->icon || seen.button != look->icon)
        fail("the badge shows " + seen.badge + " and the button " + seen.button + " for the " + seen.drawn);

    // The picture: the full bar is the charge's orange, with the counter's dark letters on it.
    int orange = 0, dark = 0, samples = 0;
    for (int y = static_cast<int>(seen.track.min.y) + 2; y < static_cast<int>(seen.track.max.y) - 2; ++y)
        for (int x = static_cast<int>(seen.track.min.x) + 2; x < static_cast<int>(seen.track.max.x) - 2;
             x += 2, ++samples) {
            const glm::vec3 c = image.at(x, y);
            if (c.r > 0.8f && c.g > 0.4f && c.g < 0.75f && c.b < 0.35f)
                ++orange;
            else if (c.r < 0.35f && c.g < 0.35f)
                ++dark;
        }
    if (samples == 0 || orange < samples / 2 || dark < samples / 50)
        fail("the weapon bar in the picture is not a full bar with a counter (" + std::to_string(orange) +
             " orange and " + std::to_string(dark) + " dark of " + std::to_string(samples) + " points)");
    if (failures == 0)
        std::printf("ok: the %s is drawn on the badge and the button, the full bar reads \"%s\"\n",
                    seen.drawn.c_str(), seen.counter.c_str());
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

// A panel of the interface (the pause menu, the settings popup) lies over the middle of the
// picture: right of the centre, beside its buttons and switches, the panel's own colour shows.
int checkPanel(const fs::path& png) {
    const Image image = load(png);
    const glm::vec3 seen =
        image.at(static_cast<int>(image.width * (0.5f + 360.0f / 1080.0f)), image.height / 2);
    const engine::Color want = content::style::panelSolid;
    if (glm::distance(seen, glm::vec3(want.r, want.g, want.b)) > 0.04f) {
        std::printf("FAIL: %s shows no panel over its middle (colour %.2f %.2f %.2f there)\n", png.c_str(),
                    seen.r, seen.g, seen.b);
        return 1;
    }
    return 0;
}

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
        if (args.size() == 2 && args[0] == "win-script")
            return writeWinScript(args[1]);
        if (args.size() == 4 && args[0] == "check-hint")
            return checkHint(args[1], std::stol(args[2]), std::stoull(args[3]));
        if (args.size() == 4 && args[0] == "check-win")
            return checkWin(args[1], std::stol(args[2]), std::stoull(args[3]));
        if (args.size() == 3 && args[0] == "compare")
            return compare(args[1], args[2]);
        if (args.size() == 5 && args[0] == "check")
            return check(args[1], args[2], std::stol(args[3]), std::stoull(args[4]));
        if (args.size() == 2 && args[0] == "panel")
            return checkPanel(args[1]);
        if (args.size() == 2 && args[0] == "armed-script")
            return writeArmedScript(args[1]);
        if (args.size() == 5 && args[0] == "armed-check")
            return armedCheck(args[1], args[2], std::stol(args[3]), std::stoull(args[4]));
        std::fprintf(
            stderr,
            "usage: vrel-smoke-check [--content DIR] script FILE | check PNG SCRIPT FRAMES SEED |\n"
            "       panel PNG | win-script FILE | check-hint PNG FRAMES SEED |\n"
            "       check-win SCRIPT FRAMES SEED | armed-script FILE | armed-check PNG SCRIPT FRAMES SEED |\n"
            "       compare PNG PNG\n");
        return 2;
    } catch (const std::exception& e) {
        std::printf("FAIL: %s\n", e.what());
        return 1;
    }
}
