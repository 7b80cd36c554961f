/*
 * Turns art names into shapes and mesh levels. A name leads through the catalogue to a path under
 * root_, whose file is then read and checked; a name or file that fails ends in a warning and a
 * placeholder. The catalogue and the mesh files are kept after first use, while an icon file is
 * read again on each loadShape call.
 */
#include "app/art/ArtFolder.hpp"

#include "content/SvgCheck.hpp"

#include <spdlog/spdlog.h>

namespace app::art {

const content::ArtCatalogue& ArtFolder::catalogue() {
    // Filled once, so the catalogue's problems are logged on the first call only and later lookups
    // share one object.
    if (!catalogue_) {
        std::vector<std::string> problems;
        catalogue_ = content::readArtCatalogue(engine::Resources(root_), problems);
        for (const std::string& problem : problems)
            spdlog::warn("Art: {}", problem);
    }
    return *catalogue_;
}

Shape ArtFolder::loadShape(std::string_view name) {
    const auto entry = catalogue().icons.find(name);
    if (entry == catalogue().icons.end()) {
        spdlog::warn("Art: no icon named '{}' in {}; showing a placeholder", name,
                     (root_ / content::artCatalogueFile).string());
        return placeholderShape();
    }
    const std::filesystem::path file = root_ / entry->second;
    std::string text;
    // On failure text carries the reason instead of the file's content, which is why the warning
    // prints it.
    if (!content::readArtFile(file, text)) {
        spdlog::warn("Art: icon '{}': {}: {}; showing a placeholder", name, file.string(), text);
        return placeholderShape();
    }
    if (const std::string fault = content::svgFault(text); !fault.empty()) {
        spdlog::warn("Art: icon '{}': {}: {}; showing a placeholder", name, file.string(), fault);
        return placeholderShape();
    }
    return shapeFromSvg(std::move(text));
}

content::MeshLevels ArtFolder::loadMesh(std::string_view name) {
    const auto entry = catalogue().meshes.find(name);
    if (entry == catalogue().meshes.end()) {
        spdlog::warn("Art: no mesh named '{}' in {}; showing a placeholder", name,
                     (root_ / content::artCatalogueFile).string());
        return {content::placeholderMesh(), std::nullopt, 0};
    }
    const std::filesystem::path file = root_ / entry->second.path;
    auto read = meshFiles_.find(file);
    // The result is stored whether or not the load succeeded, so a broken file is not read again
    // for its next mesh name.
    if (read == meshFiles_.end())
        read = meshFiles_.emplace(file, content::loadMeshFile(file)).first;
    content::MeshLevelsLoad load = read->second.findLevels(entry->second.mesh);
    if (!load.fault.empty()) {
        spdlog::warn("Art: mesh '{}': {}: {}; showing a placeholder", name, file.string(), load.fault);
        return {content::placeholderMesh(), std::nullopt, 0};
    }
    if (!load.farFault.empty())
        spdlog::warn("Art: mesh '{}': {}: {}; drawing the full mesh at every distance", name, file.string(),
                     load.farFault);
    // levels is a member of load, so a plain return would copy it.
    return std::move(load.levels);
}

} // namespace app::art
