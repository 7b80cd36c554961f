#pragma once

#include "board/BlockKinds.hpp"
#include "engine/Math.hpp"
#include "engine/Resources.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace content {

// The board's look and feel, from tuning/board.json, with the kind weights of the level being
// played from tuning/level_weights.json. Every value has its default here, kept when the file
// lacks it or gives it in the wrong form.
struct BoardTuning {
    engine::Vec2 origin{1000, 0}; // far from the track, so the runner's camera never sees the board
    float detectionDistance = 1.5f;
    // At the kinds' values, named by their rows' weight keys.
    blockkinds::KindWeights weights = blockkinds::startingWeights();

    float cameraSize = 2.6f;
    engine::Vec2 cameraCenter{2, 1.75f}; // board coordinates
    engine::Color background{0.106f, 0.082f, 0.188f, 1};

    engine::Vec2 collectToAttack{0.5f, 4.05f};
    engine::Vec2 collectToHealth{3.5f, 4.05f};

    float lineThickness = 0.22f;
    std::vector<engine::Color> lineColors{engine::Color::white()};

    float tileSize = 0.96f, frameSize = 0.92f, iconSize = 4.2f, bonusIconSize = 0.72f, glowSize = 1.35f,
          outlineSize = 1.04f, bonusLabelSize = 0.26f;
    engine::Color tileColor{0.18f, 0.15f, 0.31f, 1};
    engine::Color bonusColor{0.71f, 0.36f, 1, 1};
    engine::Color blockerColor{0.35f, 0.33f, 0.44f, 1};
    engine::Color coverColor{0.79f, 0.64f, 0.42f, 1};
    engine::Color boomColor{1, 0.95f, 0.69f, 1};
};

// Problems go to `problems` as "FILE: FIELD: what is wrong".
BoardTuning readBoardTuning(const engine::Resources& resources, int levelID,
                            std::vector<std::string>& problems);

// The problems of tuning/board.json and of every entry of tuning/level_weights.json, each as the
// game reports it when it plays that level; keys that are no level file id are reported too.
void checkBoardTuning(const engine::Resources& resources, std::vector<std::string>& problems);

} // namespace content
