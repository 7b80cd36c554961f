#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes a whole file through a temp file of its own (FILE.tmp-XXXXXX, unique per write, in the
// same folder) that is flushed to disk and renamed over the old one; then the folder is flushed,
// so the rename itself survives a power cut. A crash leaves the old file or the new one, never half
// of either, and at most a stray temp file. Two writers never share a temp file. Creates the
// folder. Given a `backup` name, the old file (if any) is kept under it before it is replaced.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view text,
                         const std::filesystem::path& backup = {});

// What the names of writeFileAtomically's temp files for `file` begin with.
std::string atomicTempPrefix(const std::filesystem::path& file);

} // namespace engine
