#pragma once

#include "board/BlockKind.hpp"
#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"

#include <array>
#include <string>
#include <vector>

class Tile;

// The first-run tutorial: two prescribed chains, published as gates that the board obeys. Kept
// across scene loads; the cells it names are resolved against the live board.
class OnboardingManager : public engine::Component {
public:
    // One prescribed chain: where it begins and ends (flat cell indices) and how long it is.
    struct Move {
        int beginCell;
        int endCell;
        int length;
    };
    static constexpr std::array<Move, 2> moves{{{11, 7, 5}, {0, 3, 4}}};

    inline static engine::Ref<OnboardingManager> Instance;

    bool isActive = false;
    engine::Ref<engine::Object> P1, P2;
    // The second hint names what its chain is made of ("Link 4 fists for a bonus block!"): as the
    // move begins, `P2Text` takes the words for the kind of block on the move's first cell. A kind
    // without words leaves the text as it is.
    engine::Ref<engine::Text> P2Text;
    std::array<std::string, BlockKind::kindCount> P2TextByKind;
    std::vector<int> toGreyOut1, toGreyOut2; // cell indices, resolved against the live board
    engine::Ref<Tile> allowedToSelectTile;
    engine::Ref<Tile> allowedToDeselectTile;
    int allowedCount = 0;

    void ActivatePart1();
    // The whole tutorial as one routine. A scene load in the middle takes the cells with it, so the
    // tutorial starts over on the new board, as it would at the next launch.
    engine::Routine Onboarding();

protected:
    void awake() override;
    void start() override;

private:
    // The board is the one from the gate's liveBoard(); it reads as absent once a scene load takes it.
    engine::Routine PlayMove(engine::Ref<engine::Component> board, std::size_t moveIndex);
    void NameTheKind(engine::Component& board, const Move& move);
};
