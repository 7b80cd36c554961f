// Renders the sound recipes of a content folder's audio/clips.json into the files the game plays.
//
//   vrel-render-sounds CONTENT_DIR [OUT_DIR]
//
// OUT_DIR defaults to CONTENT_DIR/audio, which rewrites the game's own sounds.

#include "app/audio/ClipSynth.hpp"
#include "app/audio/WavFile.hpp"
#include "content/ClipFiles.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: vrel-render-sounds CONTENT_DIR [OUT_DIR]\n";
        return 2;
    }
    const fs::path contentDir = argv[1];
    const fs::path outDir = argc == 3 ? fs::path(argv[2]) : contentDir / "audio";

    std::vector<std::string> problems;
    const std::vector<content::ClipFile> files =
        content::readClipFiles(engine::Resources(contentDir), problems);
    app::ClipCatalogue catalogue = app::loadClipCatalogueFile(contentDir / "audio" / "clips.json");
    problems.insert(problems.end(), catalogue.errors.begin(), catalogue.errors.end());
    std::map<std::string, const app::ClipPcm*> byName;
    for (const app::ClipPcm& clip : catalogue.clips)
        byName.emplace(clip.name, &clip);

    std::error_code error;
    fs::create_directories(outDir, error);
    for (const content::ClipFile& file : files) {
        const auto clip = byName.find(file.name);
        if (clip == byName.end())
            continue; // its recipe's fault is already among the problems
        const fs::path out = outDir / fs::path(file.path).filename();
        std::ofstream stream(out, std::ios::binary);
        stream << app::monoWavBytes(clip->second->samples, clip->second->sampleRate);
        if (!stream.flush())
            problems.push_back(out.string() + ": could not be written");
    }
    for (const std::string& problem : problems)
        std::cerr << "vrel-render-sounds: " << problem << '\n';
    return problems.empty() ? 0 : 1;
}
