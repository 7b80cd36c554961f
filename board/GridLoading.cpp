#include "board/BoardGates.hpp"
#include "board/GridController.hpp"
#include "board/LevelFile.hpp"
#include "feedback/EventManager.hpp"
#include "game/SavedKeys.hpp"

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int fallbackLevelId = 1;
constexpr float cellBuildWait = 0.01f;

std::string levelResource(int levelID) {
    return "Levels/" + std::to_string(levelID);
}
std::string levelFileName(int levelID) {
    return levelResource(levelID) + ".txt";
}

// Logs what keeps the track of a level file id from being built; true when something does. A scene
// without a track builder builds no track, so nothing keeps it.
bool trackIsUnusable(engine::Runtime& runtime, int levelID) {
    const std::vector<std::string> faults = boardgates::trackFaults(levelID);
    for (const std::string& fault : faults)
        runtime.log().warn(fault);
    return !faults.empty();
}

// One byte over the limit tells a level file that is too large; the rest is never read.
engine::Resources::Text loadLevel(engine::Runtime& runtime, int levelID) {
    return runtime.resources().loadText(levelResource(levelID), maxLevelFileBytes + 1);
}

// Why a loaded level cannot be played: empty when it can. A text that was read is parsed into
// `level`, which the board is then built from.
std::string unusable(engine::Runtime& runtime, const engine::Resources::Text& loaded, int levelID,
                     LevelText& level) {
    switch (loaded.status) {
    case engine::Resources::Status::NotFound:
        return levelFileName(levelID) + " does not exist";
    case engine::Resources::Status::ReadError:
        return levelFileName(levelID) + " cannot be read: " + loaded.error;
    case engine::Resources::Status::Ok:
        break;
    }
    level = parseLevelText(loaded.text, levelFileName(levelID));
    for (const LevelProblem& problem : level.problems)
        runtime.log().warn(problem.describe());
    if (!level.ok())
        return levelFileName(levelID) + " is malformed";
    if (trackIsUnusable(runtime, levelID))
        return levelFileName(levelID) + " has no usable track";
    // Playable, but the author should hear of what spoils play, as the level check reports it.
    for (const LevelProblem& fault : checkLevelLayout(level, levelFileName(levelID)))
        runtime.log().warn(fault.describe());
    return {};
}

} // namespace

void GridController::CreateGrid() {
    LoadDataFromResources(boardgates::levelFileId().value_or(fallbackLevelId));
}

bool GridController::LoadDataFromResources(int levelID) {
    engine::Runtime& rt = runtime();

    LevelText level;
    engine::Resources::Text loaded = loadLevel(rt, levelID);
    if (const std::string why = unusable(rt, loaded, levelID, level); !why.empty()) {
        rt.prefs().setInt(savedkeys::levelID.name, fallbackLevelId);
        // Intended: a read error keeps the id in memory; only a missing, malformed or trackless file
        // resets it.
        if (loaded.status != engine::Resources::Status::ReadError)
            boardgates::setLevelFileId(fallbackLevelId);
        // The track builder builds the id in memory, so an id the read error kept needs a track too.
        if (const std::optional<int> kept = boardgates::levelFileId();
            kept && *kept != fallbackLevelId && trackIsUnusable(rt, *kept))
            boardgates::setLevelFileId(fallbackLevelId);
        if (loaded.status != engine::Resources::Status::NotFound)
            rt.log().warn(why + "; playing level file " + std::to_string(fallbackLevelId) + " instead");
        loaded = loadLevel(rt, fallbackLevelId);
        if (const std::string fallbackWhy = unusable(rt, loaded, fallbackLevelId, level);
            !fallbackWhy.empty())
            throw engine::SetupError("no level can be played: " + fallbackWhy +
                                     ", and level file 1 is the fall-back for every level");
    }

    if (const std::optional<boardgates::LevelAttempt> started = boardgates::levelAttempt())
        if (auto* events = EventManager::_instance.get())
            events->LogLevelStartEvent(started->level, started->attempt);
    startRoutine(ProcessGameDataFromStringYield(std::move(level)));
    return true;
}

engine::Routine GridController::ProcessGameDataFromStringYield(LevelText level) {
    int row = 0;
    for (std::size_t index = 0;; ++index) {
        for (; index < level.lines.size() && level.lines[index].kind != LevelLine::Kind::Grid; ++index) {
            const LevelLine& line = level.lines[index];
            if (line.kind == LevelLine::Kind::Size) {
                maxRows = line.rows;
                maxCols = line.cols;
                continue;
            }
            boardgates::sectionsLineReached(line.sections);
        }
        if (index == level.lines.size())
            break;
        // The loader refuses files with more grid lines than visible rows; a level given directly
        // builds only the visible rows.
        if (row >= visibleRows)
            continue;
        for (int column = 0; column < columns; ++column) {
            CreateCell(row, column, level.lines[index].codes[column]);
            co_await engine::WaitSeconds{cellBuildWait};
        }
        ++row;
    }
    PopulateHiddenTiles();
    startRoutine(CheckNoMovesOnceBuilt());
}
