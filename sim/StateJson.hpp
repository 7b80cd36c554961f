#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Prefs;
class Runtime;
} // namespace engine

namespace sim {

class Game;

// One snapshot of the game, keyed by the game's own field names: clocks, level, board, chain,
// fighter, track, enemies (with their floating labels), the HUD's labels and weapon bar, the
// tutorial's gates, and what the recording backends saw since the last snapshot, which this
// clears. Parts the scene does not have (yet) are null.
nlohmann::ordered_json stateJson(Game& game);

// Only the parts of a snapshot a player reads (level, board, fighter, HUD, tutorial), from any
// runtime that plays the scene, the window's included; it takes nothing from the recordings.
nlohmann::ordered_json playerStateJson(engine::Runtime& runtime);

nlohmann::ordered_json prefsJson(const engine::Prefs& prefs);

// One line of JSON. Text from outside the game (level files, folder names, preference keys) reaches
// the snapshot through the log and the preferences and need not be UTF-8: such bytes are written as
// U+FFFD, so the line is always valid JSON and printing it never fails.
std::string jsonLine(const nlohmann::ordered_json& value);

} // namespace sim
