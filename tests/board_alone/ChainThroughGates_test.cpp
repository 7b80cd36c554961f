/*
 * Plays chains on a real board inside an engine runtime and checks what the board reports through
 * its gates. Stub gates record each report in namespace-level variables, and the fixture clears
 * those before each test. A test calls build() to write the level file, load the scene and let it
 * settle. It then draws over cells with pointer events, releases, steps frames and compares the
 * recorded values. build() has to come before any helper that touches the board or the runtime,
 * because it creates both.
 */
#include "board/BoardGates.hpp"
#include "board/GridController.hpp"
#include "engine/Animation.hpp"
#include "engine/Camera.hpp"
#include "tests/board_alone/HandBuiltBoard.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>;

// Rows top first: hearts and kicks; fist-downs; fists; fists around a x2 and a x4 bonus block.
constexpr std::string_view level = "SIZE 4/5\n"
                                   "7 7 6 6 6\n"
                                   "4 4 4 4 4\n"
                                   "5 5 5 5 5\n"
                                   "5 5 8 9 5\n"
                                   "SECTIONS 2\n";

// Equality is defaulted, so the multiplier is compared exactly. That works because the expected
// values are small whole numbers such as 1, 2 and 6, which a float holds without rounding.
struct Collected {
    Block::Type kind;
    int count;
    float multiplier;
    bool operator==(const Collected&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Collected; it makes failed vector comparisons readable.
void PrintTo(const Collected& c, std::ostream* os) {
    *os << "{kind " << static_cast<int>(c.kind) << ", count " << c.count << ", x" << c.multiplier << "}";
}

// What the stub gates were told; the gates are plain function pointers, so they write here.
std::vector<Collected> collected;
std::vector<int> piecesSent;
std::vector<int> sectionsReached;
// Read afresh on each levelIsOver call, so a test can flip it between drawing a chain and
// releasing it.
bool levelOver = false;

boardgates::Gates stubGates() {
    boardgates::Gates gates;
    gates.levelIsOver = [] { return levelOver; };
    gates.chainCollected = [](BlockKind::Type kind, int count, float multiplier) {
        collected.push_back({kind, count, multiplier});
    };
    gates.chainPiecesSent = [](int count) { piecesSent.push_back(count); };
    gates.sectionsLineReached = [](int sections) { sectionsReached.push_back(sections); };
    return gates;
}

// The board alone on an engine runtime: its level file in a temp content folder, fixed 1/60 s
// frames, the pointer aimed at cells through the board's camera.
class BoardAlone : public ::testing::Test {
protected:
    // The recorded values outlive a fixture when tests share a process, so they are reset here.
    // Connecting before build() matters too: the section line is reported while build() runs.
    BoardAlone() {
        collected.clear();
        piecesSent.clear();
        sectionsReached.clear();
        levelOver = false;
        boardgates::connect(stubGates());
    }
    // Puts default gates back so that the stubs do not stay connected after the test. This body
    // runs before the members are destroyed, so the runtime is torn down with the stubs already
    // gone.
    ~BoardAlone() override { boardgates::connect({}); }

    // Uses fatal assertions, which GoogleTest allows only in functions returning void, so this
    // work cannot move into the constructor.
    void build() {
        std::filesystem::create_directories(dir_.path() / "Levels");
        // The temporary stream closes at the end of this statement, so the level is fully written
        // before the runtime starts. Binary mode keeps the line ends as they are in the literal.
        std::ofstream(dir_.path() / "Levels" / "1.txt", std::ios::binary) << level;
        runtime_ = std::make_unique<engine::Runtime>(engine::Runtime::Config{dir_.path(), {}, 12345});
        ASSERT_EQ(runtime_->animations().loadFile(VREL_BOARD_ANIMATIONS), std::vector<std::string>{});
        runtime_->registerScene("Board", boardalone::buildBoard);
        runtime_->loadSceneNow("Board");
        // 120 frames of 1/60 s give the board two seconds of game time to start before a test
        // touches it.
        step(120);
        ASSERT_NE(GridController::Instance.get(), nullptr);
    }

    GridController& board() { return *GridController::Instance; }
    // Cells are (column, row) with row 0 at the bottom, and tiles are stored row by row, so (3, 1)
    // is index 3 + 1 * 5 = 8. The result is null when the tile holds no block.
    Block* blockAt(Cell cell) { return board().allTiles.at(cell.first + cell.second * 5)->block.get(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime_->frame(1.0f / 60.0f);
    }
    // Runs a frame after queuing, so each cell of a chain gets a frame of its own.
    void pointerAt(Cell cell, bool pressed) {
        const engine::Camera& camera = *runtime_->find("GridCamera")->get<engine::Camera>();
        const engine::Vec3 world = board().allTiles.at(cell.first + cell.second * 5)->transform().position();
        runtime_->input().queuePointer(camera.worldToScreen(world, runtime_->input().screenSize), pressed);
        step();
    }
    void draw(const std::vector<Cell>& cells) {
        for (Cell cell : cells)
            pointerAt(cell, true);
    }
    // Lets go where the pointer already is, so the release does not move it off the last cell
    // drawn.
    void release() {
        runtime_->input().queuePointer(runtime_->input().pointerPosition(), false);
        step();
    }
    // Gives up after 600 frames, ten seconds of game time, without failing; the caller's
    // comparison then sees an empty list.
    void stepUntilCollected() {
        for (int frames = 0; collected.empty() && frames < 600; ++frames)
            step();
    }
    std::vector<std::string> problemsLogged() const {
        std::vector<std::string> problems;
        for (const std::string& line : runtime_->log().recent())
            if (line.starts_with("error") || line.starts_with("warn"))
                problems.push_back(line);
        return problems;
    }

private:
    // Declared before the runtime so that it is destroyed after it; the runtime's content folder
    // is in here.
    testing_support::TempDir dir_;
    std::unique_ptr<engine::Runtime> runtime_;
};

// Comparing the whole vector also catches a repeat: a second report would make it {2, 2}.
TEST_F(BoardAlone, TheLevelsSectionLineIsPassedOnOnce) {
    build();
    EXPECT_EQ(sectionsReached, std::vector<int>{2});
    EXPECT_EQ(problemsLogged(), std::vector<std::string>{});
}

struct ChainCase {
    std::string name;
    std::vector<Cell> cells;
    Collected expected;
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes WithParamInterface rather than TestWithParam, because the fixture already derives from
// testing::Test and a second copy of that base would be ambiguous.
class ChainThroughGates : public BoardAlone, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainThroughGates, TheCollectedChainReachesTheGateWithItsKindLengthAndMultiplier) {
    const ChainCase& c = GetParam();
    build();
    draw(c.cells);
    release();
    // Stepping stops at the frame that fills the collected list, so the piece count must have been
    // reported by the end of that same frame.
    stepUntilCollected();

    EXPECT_EQ(collected, std::vector<Collected>{c.expected});
    EXPECT_EQ(piecesSent, std::vector<int>{c.expected.count});
    EXPECT_EQ(problemsLogged(), std::vector<std::string>{});
}

// Bonus blocks count towards the length and their values are added: (1,0) to (4,0) crosses the x2
// and the x4, giving 4 blocks at 2 + 4 = 6. A chain begun on both bonuses takes its kind from
// (3,1), the first plain block, here a fist.
INSTANTIATE_TEST_SUITE_P(
    Chains, ChainThroughGates,
    ::testing::Values(ChainCase{"Fists", {{0, 1}, {1, 1}, {2, 1}}, {Block::Fist, 3, 1}},
                      ChainCase{"FistDowns", {{0, 2}, {1, 2}}, {Block::FistDown, 2, 1}},
                      ChainCase{"Hearts", {{0, 3}, {1, 3}}, {Block::Heart, 2, 1}},
                      ChainCase{"Kicks", {{2, 3}, {3, 3}, {4, 3}}, {Block::Kick, 3, 1}},
                      ChainCase{"ThroughABonus", {{0, 0}, {1, 0}, {2, 0}}, {Block::Fist, 3, 2}},
                      ChainCase{"BonusesAdd", {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, {Block::Fist, 4, 6}},
                      ChainCase{
                          "BegunOnBonusesTakesTheFirstKind", {{2, 0}, {3, 0}, {3, 1}}, {Block::Fist, 3, 6}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

TEST_F(BoardAlone, AReleaseAfterTheLevelIsOverResolvesNothing) {
    build();
    const std::vector<Cell> chain = {{0, 1}, {1, 1}, {2, 1}};
    draw(chain);
    // Set after drawing, so the chain is already selected and only the release meets a finished
    // level.
    levelOver = true;
    release();
    step(120);

    EXPECT_EQ(collected, std::vector<Collected>{});
    EXPECT_EQ(board().selectedBlocks.size(), chain.size());
    for (Cell cell : chain) {
        ASSERT_NE(blockAt(cell), nullptr);
        EXPECT_FALSE(blockAt(cell)->isDestroyed);
    }
}

TEST_F(BoardAlone, WithNothingConnectedAChainStillResolves) {
    // Replaces the stubs from the constructor, so nothing is recorded and the test steps a fixed
    // number of frames instead of waiting for a report.
    boardgates::connect({});
    build();
    const std::vector<Cell> chain = {{0, 1}, {1, 1}, {2, 1}};
    // Refs are taken before the chain resolves, because they turn empty once their block is
    // destroyed and so show that these very blocks are gone.
    std::vector<engine::Ref<Block>> blocks;
    for (Cell cell : chain)
        blocks.emplace_back(blockAt(cell));
    draw(chain);
    release();
    step(120);

    EXPECT_TRUE(std::all_of(blocks.begin(), blocks.end(), [](const engine::Ref<Block>& b) { return !b; }))
        << "the chain's blocks are gone";
    EXPECT_TRUE(board().selectedBlocks.empty());
    EXPECT_EQ(problemsLogged(), std::vector<std::string>{});
}

} // namespace
