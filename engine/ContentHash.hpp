#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

// A hash of the content the game's logic reads: every .txt and .json file under `root` (links
// followed; CMakeLists.txt aside), by its path below the root and its bytes. Art and sound do not steer play,
// so they are left out; an install, which carries those files alone, hashes as its source tree does.
std::uint64_t contentHash(const std::filesystem::path& root);

} // namespace engine
