#include "content/ClipFiles.hpp"

#include "content/JsonData.hpp"

#include <filesystem>

namespace content {

namespace {

constexpr std::string_view catalogueFile = "audio/clips.json";

// A bare name keeps every sound inside audio/, where the install puts them.
bool isPlainFileName(const std::string& file) {
    return !file.empty() && file != "." && file != ".." && file.find_first_of("/\\") == std::string::npos;
}

} // namespace

std::vector<ClipFile> readClipFiles(const engine::Resources& resources, std::vector<std::string>& problems) {
    std::vector<ClipFile> files;
    const nlohmann::json catalogue = readJson(resources, catalogueFile, problems);
    if (!catalogue.is_object() || !catalogue.contains("clips") || !catalogue.at("clips").is_object())
        return files;
    for (const auto& [name, entry] : catalogue.at("clips").items()) {
        const auto file = entry.is_object() ? entry.find("file") : entry.end();
        if (file == entry.end() || !file->is_string() || !isPlainFileName(file->get<std::string>())) {
            problems.push_back(std::string(catalogueFile) + ": clip \"" + name +
                               "\": \"file\" must name a file in audio/");
            continue;
        }
        files.push_back({name, "audio/" + file->get<std::string>()});
    }
    return files;
}

void checkClipFiles(const engine::Resources& resources, std::vector<std::string>& problems) {
    for (const ClipFile& clip : readClipFiles(resources, problems)) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(resources.root() / clip.path, error))
            problems.push_back(std::string(catalogueFile) + ": clip \"" + clip.name + "\": no such file " +
                               clip.path);
    }
}

} // namespace content
