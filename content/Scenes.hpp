#pragma once

#include "engine/Runtime.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

inline constexpr const char* runnerScene = "Runner";

// Loads every animations/*.json of the content, in name order, into the library. Returns the
// problems found, each naming its file as the content does ("animations/board.json").
std::vector<std::string> loadAnimations(engine::AnimationLibrary& library,
                                        const engine::Resources& resources);

// Loads the content data (animations, tuning, the text of `language`, over English) into the
// runtime, sets the ranges of the saved values and registers the game's scenes.
// Returns the problems found in the content; an empty list means all is well.
std::vector<std::string> installGame(engine::Runtime& runtime, std::string_view language = "en");

} // namespace content
