/*
 * Reads the art catalogue and tests the files it names. readArtCatalogue turns the JSON into
 * name-to-path maps and leaves out bad entries; checkArtFiles starts from those maps, so it opens
 * only files whose entries passed. Faults are appended to the caller's list of problems, and work
 * goes on with the next entry.
 */
#include "content/ArtFiles.hpp"

#include "content/JsonData.hpp"
#include "content/MeshFile.hpp"
#include "content/SvgCheck.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace content {

namespace {

// A bare name keeps every picture and model inside art/, where the install puts them.
bool isPlainFileName(const nlohmann::json& file) {
    // The type comes first because get_ref throws when the value is not a string.
    if (!file.is_string())
        return false;
    const std::string& name = file.get_ref<const std::string&>();
    // Both slashes are refused on every platform, so a catalogue is judged alike everywhere.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

} // namespace

bool readArtFile(const std::filesystem::path& file, std::string& text) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        text = "no such file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    // Copying nothing sets the fail bit of the output stream, not of this one, so an empty file
    // counts as read and gives an empty text.
    if (!in) {
        text = "could not be read";
        return false;
    }
    text = std::move(read).str();
    return true;
}

namespace {

std::string fault(std::string_view what) {
    return std::string(artCatalogueFile) + ": " + std::string(what);
}

} // namespace

ArtCatalogue readArtCatalogue(const engine::Resources& resources, std::vector<std::string>& problems) {
    ArtCatalogue catalogue;
    const nlohmann::json file = readJson(resources, artCatalogueFile, problems);
    if (file.is_null())
        return catalogue;
    // When the top level is not an object, both iterators stand at the end, and the single test
    // below covers that case along with missing or mistyped members.
    const auto icons = file.is_object() ? file.find("icons") : file.end();
    const auto meshes = file.is_object() ? file.find("meshes") : file.end();
    if (icons == file.end() || !icons->is_object() || meshes == file.end() || !meshes->is_object()) {
        problems.push_back(fault("must hold the objects \"icons\" and \"meshes\""));
        return catalogue;
    }
    for (const auto& [name, entry] : icons->items()) {
        if (!isPlainFileName(entry)) {
            problems.push_back(fault("icon \"" + name + "\": must name an SVG file in art/"));
            continue;
        }
        catalogue.icons.emplace(name, "art/" + entry.get<std::string>());
    }
    for (const auto& [name, entry] : meshes->items()) {
        // This is the entry's own member and hides the catalogue's variable of the same name. The
        // iterators are compared with the end before they are dereferenced below.
        const auto file = entry.is_object() ? entry.find("file") : entry.end();
        const auto mesh = entry.is_object() ? entry.find("mesh") : entry.end();
        if (file == entry.end() || !isPlainFileName(*file) || mesh == entry.end() || !mesh->is_string()) {
            problems.push_back(
                fault("mesh \"" + name +
                      "\": must give \"file\", a glTF file in art/, and \"mesh\", its name there"));
            continue;
        }
        catalogue.meshes.emplace(name,
                                 MeshEntry{"art/" + file->get<std::string>(), mesh->get<std::string>()});
    }
    return catalogue;
}

void checkArtFiles(const engine::Resources& resources, std::vector<std::string>& problems) {
    const ArtCatalogue catalogue = readArtCatalogue(resources, problems);
    for (const auto& [name, path] : catalogue.icons) {
        std::string text;
        // On failure the text holds the reason instead of the file's contents, and goes straight
        // into the report.
        if (!readArtFile(resources.root() / path, text)) {
            problems.push_back(path + ": icon \"" + name + "\": " + text);
            continue;
        }
        if (const std::string why = svgFault(text); !why.empty())
            problems.push_back(path + ": icon \"" + name + "\": " + why);
    }
    // Keyed by path, so a glTF file named by several meshes is loaded once and then searched for
    // each of them.
    std::map<std::string, MeshFileLoad> files;
    for (const auto& [name, entry] : catalogue.meshes) {
        auto file = files.find(entry.path);
        if (file == files.end())
            file = files.emplace(entry.path, loadMeshFile(resources.root() / entry.path)).first;
        const MeshLevelsLoad load = file->second.findLevels(entry.mesh);
        // The two faults are independent, so one mesh can add two lines.
        if (!load.fault.empty())
            problems.push_back(entry.path + ": mesh \"" + name + "\": " + load.fault);
        if (!load.farFault.empty())
            problems.push_back(entry.path + ": mesh \"" + name + "\": " + load.farFault);
    }
}

} // namespace content
