#pragma once

#include "content/BoardTuning.hpp"
#include "engine/Render.hpp"
#include "engine/Runtime.hpp"

#include <string_view>

namespace content {

// A block: a face per kind that has one, as its row in board/BlockKinds.cpp names it (children
// "Icon" and "Frame", the frame in the kind's chain colour; the bonus face with "Icon", "Icon/Icon"
// and its value label), glow, both outlines, the boom effect and the state machine.
engine::Template blockTemplate(const BoardTuning& tuning);
engine::Template blockerTemplate(const BoardTuning& tuning);
// A cover: "Canvas/Image/Cracks", "ParticleEffect" and the states "Crack" and "Destroy".
engine::Template coverTemplate(const BoardTuning& tuning);

// A board object on the board's drawing layer.
engine::Object& boardNode(engine::Runtime& runtime, std::string name, engine::Object* parent);
// A sprite drawn only inside the board's mask, as blocks and cells are.
engine::SpriteRenderer& boardSprite(engine::Object& object, std::string_view sprite, float size,
                                    engine::Color color, int sortingOrder);

} // namespace content
