#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A linked program as the driver hands it out, in the driver's own format.
struct ProgramBinary {
    std::uint32_t format = 0;
    std::vector<std::uint8_t> bytes;
};

// The file a program binary is kept in between runs. It carries the key it was made for (the
// driver and the exact shader sources), so a binary is only ever handed back for the program it
// came from: a changed shader or driver reads as no binary, never as a wrong one.
//
// Absent, a file is simply none (and `problem` stays empty); unreadable, written for another key
// or cut short, it is none and `problem` says why.
std::optional<ProgramBinary> readProgramBinary(const std::filesystem::path& file, std::string_view key,
                                               std::string& problem);
bool writeProgramBinary(const std::filesystem::path& file, std::string_view key, const ProgramBinary& binary,
                        std::string& problem);

} // namespace app
