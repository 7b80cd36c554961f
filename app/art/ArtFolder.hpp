#pragma once

#include "app/art/Shape.hpp"
#include "content/ArtFiles.hpp"
#include "content/MeshFile.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

namespace app::art {

// The art of a content folder, read file by file as it is first asked for. A name that art/art.json
// lacks, or whose file is missing or broken, is logged once with the file and the reason, and
// gives a placeholder that shows the fault on screen; the game goes on.
class ArtFolder {
public:
    explicit ArtFolder(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

    Shape loadShape(std::string_view name);
    // The mesh and its far version; a far version that cannot be used is logged once and left
    // out, so the full mesh is drawn at every distance.
    content::MeshLevels loadMesh(std::string_view name);

private:
    const content::ArtCatalogue& catalogue();

    std::filesystem::path root_;
    std::optional<content::ArtCatalogue> catalogue_;
    // Each glTF file is read once however many meshes it holds.
    std::map<std::filesystem::path, content::MeshFileLoad> meshFiles_;
};

} // namespace app::art
