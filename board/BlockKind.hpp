#pragma once

// The kinds of block. The board calls them Block::Type; the fighter and the interface, which never
// see a block, name them through this header alone. Plain integers: the values appear in level
// files and reports.
struct BlockKind {
    enum Type : int { Random = 0, Fist = 1, FistDown = 2, Heart = 3, Kick = 4, Bonus = 5 };
};
