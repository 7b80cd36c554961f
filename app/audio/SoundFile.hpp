#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A WAV file's sound as 16-bit mono at `sampleRate`, whatever the file's own format and rate, ready
// for the mixer. A loop is converted as a loop, so its end still runs smoothly into its start.
// None, with the reason in `error`, for a file that is missing or cannot be read.
std::optional<std::vector<std::int16_t>> readSoundFile(const std::filesystem::path& file, int sampleRate,
                                                       bool loops, std::string& error);

} // namespace app
