/*
 * Finds the numbered level files and tests whether a level has what it needs to be played. The ids
 * come from the file names in the Levels folder, and the tests run the ordinary parsers and
 * loaders and return their problems as the answer. The start level is tested in stages, its text
 * first and its track second, so a malformed level file is reported without track faults on top.
 */
#include "content/LevelFiles.hpp"

#include "board/LevelFile.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace content {

namespace {

constexpr int startLevelId = 1;
constexpr const char* startLevelResource = "Levels/1";
constexpr const char* startLevelFile = "Levels/1.txt";

} // namespace

std::optional<int> levelFileId(std::string_view text) {
    // Refusing a leading zero gives each id a single spelling, so "07" cannot stand beside "7",
    // and it rules out 0 too.
    if (text.empty() || text.front() == '0' ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // Digits alone can still overflow an int: "99999999999" passes the test above and is turned
    // away here.
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return id;
}

std::vector<int> levelFileIds(const engine::Resources& resources) {
    namespace fs = std::filesystem;
    std::vector<int> ids;
    std::error_code error;
    // With the error code a missing folder ends the loop instead of throwing, and the list stays
    // empty.
    for (fs::directory_iterator it(resources.root() / "Levels", error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == ".txt")
            if (auto id = levelFileId(it->path().stem().string()))
                ids.push_back(*id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<std::string> trackFaults(const engine::Resources& resources, int levelID,
                                     const EnemyCatalog& enemies) {
    std::vector<std::string> problems;
    // One usable waypoint is enough; whatever else loadTrack reported is then dropped.
    if (!loadTrack(resources, levelID, enemies, problems).waypoints.empty())
        return {};
    return problems;
}

std::vector<std::string> startLevelFaults(const engine::Resources& resources) {
    const engine::Resources::Text loaded = resources.loadText(startLevelResource, maxLevelFileBytes + 1);
    switch (loaded.status) {
    case engine::Resources::Status::NotFound:
        return {std::string(startLevelFile) + ": does not exist"};
    case engine::Resources::Status::ReadError:
        return {std::string(startLevelFile) + ": cannot be read: " + loaded.error};
    case engine::Resources::Status::Ok:
        break;
    }
    std::vector<std::string> faults;
    for (const LevelProblem& problem : parseLevelText(loaded.text, startLevelFile).problems)
        faults.push_back(problem.describe());
    if (!faults.empty())
        return faults;
    // The enemies' own faults cost a guard, never the track, so they are left to the scene's log.
    std::vector<std::string> enemyProblems;
    return trackFaults(resources, startLevelId, loadEnemies(resources, enemyProblems));
}

} // namespace content
