/*
 * Loads the game's content into the runtime and registers the runner scene, whose builder
 * assembles the parts in a fixed order over one shared SceneParts. installGame does not stop at a
 * bad file: the loaders' problems gather in one list, so a single run reports them all.
 */
#include "content/Scenes.hpp"

#include "content/Assembly.hpp"
#include "content/ClipFiles.hpp"
#include "content/FeedbackTuning.hpp"
#include "content/GateWiring.hpp"
#include "content/SavedValues.hpp"
#include "content/Texts.hpp"
#include "engine/Animation.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace content {

namespace fs = std::filesystem;

std::vector<std::string> loadAnimations(engine::AnimationLibrary& library,
                                        const engine::Resources& resources) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With an error code passed, a folder that cannot be opened gives no entries instead of
    // throwing.
    for (const auto& entry : fs::directory_iterator(resources.root() / "animations", ec))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes files load, and their problems appear, in the
    // same order everywhere.
    std::sort(files.begin(), files.end());
    std::vector<std::string> problems;
    for (const fs::path& file : files) {
        const std::string name = "animations/" + file.filename().string();
        std::ifstream in(file, std::ios::binary);
        // An unreadable file is reported and skipped; the rest still load.
        if (!in) {
            problems.push_back(name + ": could not be read");
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        for (std::string& problem : library.loadText(text.str(), name))
            problems.push_back(std::move(problem));
    }
    return problems;
}

std::vector<std::string> installGame(engine::Runtime& runtime, std::string_view language) {
    connectGates();
    limitSavedValues(runtime.prefs());
    std::vector<std::string> problems = loadAnimations(runtime.animations(), runtime.resources());
    auto texts = std::make_shared<const Texts>(Texts::load(runtime.resources(), language, problems));
    measureClips(runtime.resources(), runtime.audio().voiceLimit(), problems);
    MusicDucking ducking = loadMusicDucking(runtime.resources(), problems);
    runtime.audio().setMusicDuck(ducking.duck);
    runtime.audio().setDuckingClips(std::move(ducking.clips));

    runtime.registerScene(runnerScene, [texts](engine::Runtime& rt) {
        SceneParts parts;
        // A bare pointer is enough here: the builder's captured shared pointer keeps the texts
        // alive after installGame returns.
        parts.texts = texts.get();
        assembleFeedback(rt, parts);
        assembleFlow(rt, parts);
        assembleBoard(rt, parts);
        assembleFlowOverBoard(rt, parts);
        assembleRunner(rt, parts);
    });
    return problems;
}

} // namespace content
