/*
 * Runs the board on a temporary content folder and plays it through queued pointer input, one
 * frame per action. The constructor prepares the folder and installs the game; a test then writes
 * its levels, loads a scene and only after that uses the board helpers, since they go through
 * GridController::Instance. Results are read back as letters per tile, as recorded telemetry or as
 * log lines.
 */
#include "tests/support/BoardFixture.hpp"
#include "tests/support/ShippedTexts.hpp"

#include "content/Assembly.hpp"
#include "content/Scenes.hpp"
#include "engine/Camera.hpp"
#include "feedback/EventManager.hpp"
#include "flow/LevelController.hpp"

#include <algorithm>
#include <fstream>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

constexpr const char* boardScene = "BoardOnly";

// The order decides what shows: a locked tile is '#' and a breakable one 'C' even when it holds a
// block. A block kind without a letter gives '?', so it stands out in a compared picture.
char letterOf(const Tile& cell) {
    if (cell.isLocked)
        return '#';
    if (cell.isBreakable)
        return 'C';
    const Block* block = cell.block.get();
    if (!block)
        return '.';
    switch (block->type) {
    case Block::Fist:
        return 'F';
    case Block::FistDown:
        return 'D';
    case Block::Heart:
        return 'H';
    case Block::Kick:
        return 'K';
    case Block::Bonus:
        return 'B';
    default:
        return '?';
    }
}

} // namespace

BoardFixture::BoardFixture() {
    useTempContent();
}

void BoardFixture::useTempContent() {
    const fs::path real = VREL_TEST_CONTENT_DIR;
    content_ = dir().path() / "content";
    levels_ = content_ / "Levels";
    // Creates content_ on the way, which the links below need as their parent.
    fs::create_directories(levels_);
    // "Levels" must not be linked: the real folder made above already has that name, and a link
    // would send the levels a test writes into the shared content.
    for (const auto& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "Levels")
            fs::create_symlink(entry.path(), content_ / entry.path().filename());
    // Has to come before installGame, which is handed this runtime and should find it on the
    // temporary folder.
    rt().resources() = engine::Resources(content_);
    // ADD_FAILURE does not stop the test, so all problems are reported and not just the first.
    for (const std::string& problem : content::installGame(rt()))
        ADD_FAILURE() << problem;
    rt().registerScene(boardScene, [](engine::Runtime& runtime) {
        content::SceneParts parts;
        // Points at a function-local static, so the texts outlive every scene built here.
        parts.texts = &testing_support::shippedTexts();
        runtime.create("EventManager").add<EventManager>();
        runtime.create("LevelController").add<LevelController>();
        content::assembleBoard(runtime, parts);
    });
}

void BoardFixture::writeLevel(int levelID, std::string_view text) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a scene can load it. An earlier text for the same level is overwritten.
    std::ofstream(levels_ / (std::to_string(levelID) + ".txt"), std::ios::binary) << text;
}

void BoardFixture::removeLevel(int levelID) {
    fs::remove(levels_ / (std::to_string(levelID) + ".txt"));
}

void BoardFixture::loadBoardScene() {
    rt().loadSceneNow(boardScene);
}

void BoardFixture::loadRunnerScene() {
    // Set before the load, so the scene already finds it when it is built.
    rt().prefs().setInt("FinishedOnboarding", 1);
    rt().loadSceneNow(content::runnerScene);
}

GridController& BoardFixture::board() {
    return *GridController::Instance;
}

Tile& BoardFixture::tile(int column, int row) {
    // Tiles lie row by row from the bottom, five to a row: column 2, row 3 is 2 + 3 * 5 = 17. at()
    // checks only the total, so column 5 of row 0 gives the first tile of row 1.
    return *board().allTiles.at(column + row * 5);
}

Block* BoardFixture::blockAt(int column, int row) {
    return tile(column, row).block.get();
}

char BoardFixture::letterAt(int column, int row) {
    return letterOf(tile(column, row));
}

// Four rows of five letters with '/' between them, 23 characters in all. Row 3 is the top one,
// hence the downward loop.
std::string BoardFixture::picture() {
    std::string out;
    for (int row = 3; row >= 0; --row) {
        for (int column = 0; column < 5; ++column)
            out += letterOf(tile(column, row));
        if (row > 0)
            out += '/';
    }
    return out;
}

engine::Vec2 BoardFixture::screenOf(int column, int row) {
    engine::Object* cameraObject = rt().findWithTag("GridCamera");
    EXPECT_NE(cameraObject, nullptr);
    return cameraObject->get<engine::Camera>()->worldToScreen(tile(column, row).transform().position(),
                                                              rt().input().screenSize);
}

void BoardFixture::pressCell(int column, int row) {
    pointer(screenOf(column, row), true);
    step();
}

// Queues the same input as pressCell; it counts as a drag because the pointer was already down in
// the frame before.
void BoardFixture::enterCell(int column, int row) {
    pointer(screenOf(column, row), true);
    step();
}

void BoardFixture::release() {
    // Lets go where the pointer already is, so the release itself moves it to no other cell.
    pointer(rt().input().pointerPosition(), false);
    step();
}

// A chain of n cells takes n + 1 frames, the last for the release: three cells take four.
void BoardFixture::drawChain(std::initializer_list<std::pair<int, int>> cells) {
    bool first = true;
    for (auto [column, row] : cells) {
        if (first)
            pressCell(column, row);
        else
            enterCell(column, row);
        first = false;
    }
    release();
}

int BoardFixture::designEvents(std::string_view name) const {
    return static_cast<int>(
        std::count_if(telemetry->sent.begin(), telemetry->sent.end(), [&](const auto& sent) {
            // The empty defaults let events without these fields be passed over and not counted.
            return sent.event.value("type", "") == "design" && sent.event.value("event", "") == name;
        }));
}

bool BoardFixture::logHas(std::string_view text) {
    const auto& lines = rt().log().recent();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

bool BoardFixture::boardAtRest() {
    const GridController& grid = board();
    // Index 20 is where row 4 starts, just above the four visible rows, so the list must hold at
    // least 20 tiles.
    const bool hiddenRowReady =
        std::all_of(grid.allTiles.begin() + 20, grid.allTiles.end(),
                    [](const engine::Ref<Tile>& cell) { return cell->alreadyPopulated; });
    // Empty references in the list count as still.
    const bool still =
        std::none_of(grid.allBlocks.begin(), grid.allBlocks.end(),
                     [](const engine::Ref<Block>& b) { return b && (b->isMoving || b->isDestroyed); });
    return hiddenRowReady && still && !grid.playerIsPlaying;
}

void BoardFixture::settle() {
    // A release sets the flag at once, so a settled board is one that stays at rest for a moment.
    int calmFrames = 0;
    // One busy frame sets the count back to zero. The condition is tested before each step, so a
    // board at rest from the start is left after nine frames; one that never rests fails the test
    // at the limit of stepUntil.
    stepUntil([&] {
        calmFrames = boardAtRest() ? calmFrames + 1 : 0;
        return calmFrames >= 10;
    });
}

} // namespace testing_support
