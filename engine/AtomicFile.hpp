#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Writes a whole file through a temp file that is flushed to disk and renamed over the old one,
// so a crash leaves either the old file or the new one, never half of either. Creates the folder.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view text);

} // namespace engine
