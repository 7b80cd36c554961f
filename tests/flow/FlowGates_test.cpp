/*
 * Runs the tutorial and the HUD against gates the tests supply, to show that both work without the
 * game's real board. The gates are one process-wide set of callbacks: the fixture empties it,
 * connectStubBoard fills it with lambdas over StubBoard's static state, and the destructor
 * restores the game's wiring. The tutorial polls these gates frame by frame, so a test changes the
 * static state, steps, and reads back which cells were asked for or dimmed. The parameterised
 * suite varies the block kind, and the last test leaves the gates empty.
 */
#include "flow/FlowGates.hpp"

#include "content/FlowParts.hpp"
#include "content/GateWiring.hpp"
#include "content/Scenes.hpp"
#include "flow/OnboardingManager.hpp"
#include "flow/VrelRunnerInterface.hpp"
#include "game/SavedKeys.hpp"
#include "tests/flow/SmallScene.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/ShippedTexts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::EngineFixture;

// A board that is nothing but what the tutorial asks of it through its gates.
struct StubBoard : engine::Component {
    // Null means no board is in the scene yet; a test sets it once it wants the tutorial to begin.
    inline static engine::Ref<StubBoard> live;
    inline static bool chainDrawn = false;
    // Read after a release: true means the chain was cancelled and its blocks remain, false means
    // they were collected.
    inline static bool endCellKeepsItsBlock = true;
    // Cell numbers in the order the tutorial asked for them, start cell before end cell for each
    // move.
    inline static std::vector<int> cellsAsked;
    // One entry per call, as cell and new state, so lifting a dimming shows up as a later entry
    // with false.
    inline static std::vector<std::pair<int, bool>> dimming;
    inline static BlockKind::Type kindOnEveryCell = BlockKind::Random;
};

// The flow's gates as this file sets them; the game's own wiring is put back after each test.
class FlowGatesTest : public EngineFixture {
protected:
    FlowGatesTest() {
        content::installGame(rt());
        // Connecting an empty set after installGame leaves every gate unset, whatever the
        // installation wired up. In the reverse order the installation could fill them again.
        flowgates::connect({});
    }
    ~FlowGatesTest() override {
        // The gates outlast the runtime of one test, so a later test in the same process would
        // otherwise meet the stub's lambdas.
        content::connectFlowGates();
        StubBoard::live = nullptr;
        StubBoard::chainDrawn = false;
        StubBoard::endCellKeepsItsBlock = true;
        StubBoard::cellsAsked.clear();
        StubBoard::dimming.clear();
        StubBoard::kindOnEveryCell = BlockKind::Random;
    }

    void connectStubBoard() {
        flowgates::connect({
            .liveBoard = []() -> engine::Component* { return StubBoard::live.get(); },
            .boardCell = [](engine::Component&, int cell) -> engine::Ref<Tile> {
                // Notes the request and hands out no tile. The tutorial must get along with a null
                // cell and pass it on to cellKeepsItsBlock, which ignores its argument.
                StubBoard::cellsAsked.push_back(cell);
                return nullptr;
            },
            .dimCell = [](engine::Component&, int cell,
                          bool dim) { StubBoard::dimming.emplace_back(cell, dim); },
            .chainIsDrawn = [](const engine::Component&) { return StubBoard::chainDrawn; },
            .cellKeepsItsBlock = [](const Tile*) { return StubBoard::endCellKeepsItsBlock; },
            .cellBlockKind = [](engine::Component&, int) { return StubBoard::kindOnEveryCell; },
        });
    }

    OnboardingManager& spawnTutorial() {
        engine::Object& root = flow_tests::spawn(rt(), [](engine::Runtime& r) -> engine::Object& {
            engine::Object& o = r.create("Tutorial");
            auto& tutorial = o.add<OnboardingManager>();
            tutorial.P1 = r.create("Hint1", &o);
            tutorial.P2 = r.create("Hint2", &o);
            // Both hints start hidden, so an active one later proves that the tutorial showed it.
            tutorial.P1->setActive(false);
            tutorial.P2->setActive(false);
            tutorial.toGreyOut1 = {1, 2};
            tutorial.toGreyOut2 = {4};
            return o;
        });
        return *root.get<OnboardingManager>();
    }

    // One chain drawn and released over a frame each; `collected` says what the board made of it.
    void drawChain(bool collected) {
        // The first frame lets the tutorial see a chain being drawn, the second lets it see the
        // release. The state of the end cell is set before that second frame, since it is what
        // tells a collected chain from a cancelled one.
        StubBoard::chainDrawn = true;
        step();
        StubBoard::chainDrawn = false;
        StubBoard::endCellKeepsItsBlock = !collected;
        step();
    }
};

TEST_F(FlowGatesTest, TheTutorialTeachesItsMovesOnWhateverBoardItsGatesOffer) {
    connectStubBoard();
    OnboardingManager& tutorial = spawnTutorial();
    stepSeconds(2);
    EXPECT_TRUE(tutorial.isActive);
    EXPECT_FALSE(tutorial.P1->activeSelf()) << "no board yet: the tutorial waits for one";

    StubBoard::live = &rt().create("Board").add<StubBoard>();
    // The first move is set up about a second after a board appears, and 1.1 s leaves a margin.
    // The two seconds already spent without a board do not count.
    stepSeconds(1.1f);
    ASSERT_TRUE(tutorial.P1->activeSelf());
    EXPECT_EQ(StubBoard::cellsAsked, (std::vector<int>{11, 7}));
    EXPECT_EQ(StubBoard::dimming, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));

    drawChain(false);
    EXPECT_TRUE(tutorial.P1->activeSelf()) << "a cancelled chain asks for the same move again";
    EXPECT_FALSE(tutorial.P2->activeSelf());

    drawChain(true);
    // The cells of toGreyOut1 are released in list order, so cell 2 comes last.
    EXPECT_EQ(StubBoard::dimming.back(), std::pair(2, false));
    stepSeconds(1.1f);
    ASSERT_TRUE(tutorial.P2->activeSelf());
    // Cells 11 and 7 appear once despite the cancelled chain: repeating a move does not look its
    // cells up again.
    EXPECT_EQ(StubBoard::cellsAsked, (std::vector<int>{11, 7, 0, 3}));

    drawChain(true);
    EXPECT_FALSE(tutorial.isActive);
    EXPECT_EQ(StubBoard::dimming.back(), std::pair(4, false));
    EXPECT_EQ(rt().prefs().getInt(savedkeys::finishedOnboarding.name, -1), 1);
}

// One row of the parameterised test: the kind reported for every cell and the hint text expected
// for it.
struct KindWordsCase {
    const char* name;
    BlockKind::Type kind;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const KindWordsCase& c, std::ostream* os) {
    *os << c.name;
}

class SecondHint : public FlowGatesTest, public testing::WithParamInterface<KindWordsCase> {};

TEST_P(SecondHint, NamesTheKindOfBlockItsChainBeginsOn) {
    connectStubBoard();
    // Set before the board goes live, so the kind is in place whenever the tutorial asks for it.
    StubBoard::kindOnEveryCell = GetParam().kind;
    OnboardingManager& tutorial = spawnTutorial();
    tutorial.P2Text = &rt().create("Words", &*tutorial.P2).add<engine::Text>();
    // This text is the fallback: a kind with no entry in P2TextByKind leaves it as it stands.
    tutorial.P2Text->text = "Link 4!";
    tutorial.P2TextByKind[BlockKind::Heart] = "Link 4 hearts!";
    tutorial.P2TextByKind[BlockKind::Kick] = "Link 4 kicks!";
    StubBoard::live = &rt().create("Board").add<StubBoard>();
    stepSeconds(1.1f);
    EXPECT_EQ(tutorial.P2Text->text, "Link 4!") << "the first move leaves the second hint alone";
    drawChain(true);
    stepSeconds(1.1f);
    ASSERT_TRUE(tutorial.P2->activeSelf());
    EXPECT_EQ(tutorial.P2Text->text, GetParam().shown);
}

// Bonus and Random have no entry in the map and so expect the fallback. The lambda turns each name
// into part of the test's name, which must consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, SecondHint,
                         testing::Values(KindWordsCase{"Hearts", BlockKind::Heart, "Link 4 hearts!"},
                                         KindWordsCase{"Kicks", BlockKind::Kick, "Link 4 kicks!"},
                                         KindWordsCase{"AKindWithoutWords", BlockKind::Bonus, "Link 4!"},
                                         KindWordsCase{"NoBlock", BlockKind::Random, "Link 4!"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowGatesTest, UnconnectedTheHudHasNoTrackToShowProgressAlong) {
    flow_tests::spawn(rt(), [](engine::Runtime& r) -> engine::Object& {
        content::SceneParts parts;
        parts.texts = &testing_support::shippedTexts();
        content::buildHud(r, parts);
        return *parts.hudCanvas;
    });
    step();
    Vrelmont::VrelRunnerInterface& hud = *Vrelmont::VrelRunnerInterface::Instance;
    // With no gates connected there is no track to measure, so even a valid level yields an empty
    // icon list and a hidden icon.
    hud.SetLevel(1);
    EXPECT_TRUE(hud.progressIcons.empty());
    EXPECT_FALSE(hud.progressIcon->activeSelf());
}

} // namespace
