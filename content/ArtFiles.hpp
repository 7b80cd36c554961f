#pragma once

#include "engine/Resources.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// art/art.json names the file of every icon and mesh, so an artist can redraw any of them in an
// SVG editor or a 3D tool and the game shows it at the next start, with no rebuild:
//   "icons": {"block.fist": "block.fist.svg"}
//   "meshes": {"figure.head": {"file": "figure.gltf", "mesh": "head"}}
// Paths are from the content root ("art/block.fist.svg").
struct MeshEntry {
    std::string path;
    std::string mesh; // the mesh's name inside its glTF file
};
struct ArtCatalogue {
    std::map<std::string, std::string, std::less<>> icons;
    std::map<std::string, MeshEntry, std::less<>> meshes;
};

inline constexpr std::string_view artCatalogueFile = "art/art.json";

// An entry that does not name a plain file in art/ is left out with a problem line.
ArtCatalogue readArtCatalogue(const engine::Resources& resources, std::vector<std::string>& problems);

// Reads a whole art file into `text`; when it cannot, says why in `text` and returns false.
bool readArtFile(const std::filesystem::path& file, std::string& text);

// As readArtCatalogue, and a problem line for every icon or mesh whose file is missing or cannot be
// read as the game reads it, each naming the file.
void checkArtFiles(const engine::Resources& resources, std::vector<std::string>& problems);

} // namespace content
