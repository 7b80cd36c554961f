/*
 * Decides whether a recorded game can be run again here, and provides a throwaway folder for such
 * a run. loadReplay goes through its refusals one by one, from an unreadable file to a recording
 * that starts too late, and the first that applies gives the exit code and message. Only a
 * recording that passes them all is handed over, with exit code 0.
 */
#include "content/Replays.hpp"

#include "engine/ContentHash.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace content {

namespace fs = std::filesystem;

LoadedReplay loadReplay(const fs::path& file, const fs::path& contentRoot) {
    constexpr int badUsage = 2;
    constexpr int cannotReplay = 1;
    std::error_code ec;
    if (fs::is_directory(file, ec))
        return {std::nullopt, badUsage, file.string() + " is a folder, not a recording"};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {std::nullopt, badUsage, "cannot read the recording " + file.string()};
    engine::ReadRecording read = engine::readRecording(in, file.string());
    // A format other than 0 and the current one counts as a recording this program cannot replay,
    // exit code 1; any other failure to read is exit code 2.
    if (!read.recording)
        return {std::nullopt,
                read.format != 0 && read.format != engine::recordingFormat ? cannotReplay : badUsage,
                read.error};
    const engine::RecordingHeader& header = read.recording->header;
    const std::string name = file.string();
    // Compared before the content is hashed, so a recording from another version is refused
    // without that work.
    if (header.version != VREL_VERSION)
        return {std::nullopt, cannotReplay,
                name + " was recorded by version " + header.version + " of the game and this is version " +
                    VREL_VERSION + ", which may play it otherwise; replay it with version " + header.version};
    if (const std::uint64_t here = engine::contentHash(contentRoot); here != header.contentHash)
        return {std::nullopt, cannotReplay,
                name + " was recorded against other content (hash " + engine::hashText(header.contentHash) +
                    "; the content in " + contentRoot.string() + " hashes to " + engine::hashText(here) +
                    "): its levels, tracks or tuning have changed since, so the run cannot repeat"};
    // Frames count from 1, so any other first frame means the beginning is not in the recording.
    if (header.firstFrame != 1)
        return {
            std::nullopt, cannotReplay,
            name + " holds the input from frame " + std::to_string(header.firstFrame) +
                " on only (the last five minutes of a longer game), so it cannot be re-run from the start"};
    return {std::move(read.recording), 0, {}};
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "vrel-scratch-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the path is taken from it only afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temp folder for the run's preferences: " +
                                 std::string(std::strerror(errno)));
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace content
