#pragma once

#include "engine/Object.hpp"

class Block;

// One board cell: what rests on it, whether it is locked, covered or generating, and the pointer
// gates that start and extend chains.
class Tile : public engine::Component {
public:
    // The level file's cell codes.
    enum TileTypes : int {
        EMPTY = 0,
        NONE = 1,
        BLOCK = 2,
        SOLIDBLOCK = 3,
        YellowFist = 4,
        BlueFist = 5,
        KickAttack = 6,
        HeartBlock = 7,
        PowerUpX2 = 8,
        PowerUpX4 = 9,
        PowerUpX6 = 10,
        PowerUpX8 = 11,
        PowerUpX10 = 12,
        PowerUpX99 = 13,
        Locked = 14
    };

    engine::Ref<Block> block;
    bool isLocked = false;
    bool autoGenerating = false;
    bool alreadyPopulated = false;
    bool isBreakable = false;
    bool isEmpty = false;
    int blockHealth = 0;

protected:
    // Every frame: a hidden-row cell left without a block makes a new random one.
    void update() override;
    // The press gate: may start a chain (also after the game is over).
    void onPointerDown() override;
    // The enter gate: may extend a chain, or begin one when the finger is dragged onto the board.
    void onPointerEnter() override;
};
