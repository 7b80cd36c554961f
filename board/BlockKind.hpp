#pragma once

#include <cstddef>
#include <iterator>

// The kinds of block. The board calls them Block::Type; the fighter and the interface, which never
// see a block, name them through this header alone. Plain integers: the values appear in level
// files and reports.
//
// What a chain of a kind gives the fighter sits here, beside its value, because the fighter reads
// it; every other fact of a kind is its row in board/BlockKinds.cpp.
struct BlockKind {
    enum Type : int { Random = 0, Fist = 1, FistDown = 2, Heart = 3, Kick = 4, Bonus = 5 };

    // What a collected chain of the kind gives the fighter; its pieces fly to that mark of the board.
    enum class Gain { Nothing, Blows, Health };
    // The fighter's attack list a blow of the kind is drawn from; None: the blow strikes nothing.
    enum class Moves { None, Fist, Kick, Sword };
    struct Gift {
        Gain gives;
        Moves moves;
    };

    // At the kinds' values. Random is never collected as such and a bonus block only multiplies the
    // chain it joins; a blow remembered from either, or from a Heart chain, strikes nothing.
    static constexpr Gift gifts[] = {
        {Gain::Nothing, Moves::None}, // Random
        {Gain::Blows, Moves::Fist},   // Fist
        {Gain::Blows, Moves::Sword},  // FistDown
        {Gain::Health, Moves::None},  // Heart
        {Gain::Blows, Moves::Kick},   // Kick
        {Gain::Nothing, Moves::None}, // Bonus
    };
    static constexpr std::size_t kindCount = std::size(gifts);

    // A value that is no kind gives nothing.
    static constexpr Gift giftOf(Type kind) {
        const auto index = static_cast<std::size_t>(kind);
        return index < kindCount ? gifts[index] : Gift{Gain::Nothing, Moves::None};
    }
};
