#include "content/ContentCheck.hpp"

#include "board/LevelFile.hpp"
#include "content/ArtFiles.hpp"
#include "content/BoardTuning.hpp"
#include "content/ClipFiles.hpp"
#include "content/FeedbackTuning.hpp"
#include "content/FlowTuning.hpp"
#include "content/LevelFiles.hpp"
#include "content/RunnerData.hpp"
#include "content/Scenes.hpp"
#include "content/Texts.hpp"
#include "engine/Animation.hpp"
#include "feedback/VrelAudioManager.hpp"
#include "flow/RateGame.hpp"

#include <algorithm>
#include <set>

namespace content {

namespace fs = std::filesystem;

namespace {

// The level folder's faults, their files named from the content root ("Levels/2.txt").
void checkLevelFiles(const fs::path& root, std::vector<std::string>& problems) {
    const fs::path levels = root / "Levels";
    const std::string prefix = levels.string();
    for (LevelProblem problem : checkLevelFolder(levels)) {
        if (problem.file.starts_with(prefix))
            problem.file = "Levels" + problem.file.substr(prefix.size());
        problems.push_back(problem.describe());
    }
}

// The fighter's finishing blow ends a track on its last enemy: the guard of the last guarded waypoint.
void checkTracks(const engine::Resources& resources, std::vector<std::string>& problems) {
    const EnemyCatalog enemies = loadEnemies(resources, problems);
    loadFighter(resources, problems);
    for (int id : levelFileIds(resources)) {
        const TrackData track = loadTrack(resources, id, enemies, problems);
        const bool guarded = std::any_of(track.waypoints.begin(), track.waypoints.end(),
                                         [](const auto& w) { return !w.guard.empty() || !w.spawn.empty(); });
        if (!track.waypoints.empty() && !guarded)
            problems.push_back("tracks/" + std::to_string(id) +
                               ".json: waypoints: no waypoint has an enemy, so the track has no last enemy");
    }
}

void checkTuning(const engine::Resources& resources, std::vector<std::string>& problems) {
    checkBoardTuning(resources, problems);
    loadThemes(resources, problems);
    loadTutorialCells(resources, problems);
    loadHapticHold(resources, problems);
    loadAttributionToken(resources, problems);
    loadStepSounds(resources, problems);
    loadInterfaceSounds(resources, problems);
    loadMusicDucking(resources, problems);
    checkClipFiles(resources, problems);
    Texts::load(resources, Texts::baseLanguage, problems);
    checkArtFiles(resources, problems);
    // The loaders fill the components the scene holds; a scene of their own takes them here.
    engine::Runtime runtime({resources.root(), {}, 1});
    loadRatePrompt(resources, runtime.create("RateGame").add<RateGame>(), problems);
    loadSoundSlots(resources, runtime.create("Sound").add<VrelAudioManager>(), problems);

    engine::AnimationLibrary animations;
    for (std::string& problem : loadAnimations(animations, resources))
        problems.push_back(std::move(problem));
}

// Files read by several loaders (the clip catalogue, the sound slots) would report a fault as often.
void dropRepeats(std::vector<std::string>& problems) {
    std::set<std::string> seen;
    std::erase_if(problems, [&](const std::string& problem) { return !seen.insert(problem).second; });
}

} // namespace

std::vector<std::string> checkContent(const fs::path& root) {
    const engine::Resources resources(root);
    std::vector<std::string> problems;
    checkLevelFiles(root, problems);
    checkTracks(resources, problems);
    checkTuning(resources, problems);
    dropRepeats(problems);
    return problems;
}

} // namespace content
