#pragma once

#include "engine/Resources.hpp"
#include "engine/VoiceLimit.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content {

// Every clip of audio/clips.json names the file under audio/ that holds its sound ("file":
// "whoosh1.wav"), so a sound designer can replace any one of them without touching the code. A
// clip marked "loop" is music: it plays over and over, its end running on into its start.
struct ClipFile {
    std::string name;
    std::string path; // from the content root: "audio/whoosh1.wav"
    bool isMusic = false;
};

// The clips in name order. An entry without a plain file name is left out with a problem line.
std::vector<ClipFile> readClipFiles(const engine::Resources& resources, std::vector<std::string>& problems);

// As readClipFiles, and a problem line for every clip whose file is not there.
void checkClipFiles(const engine::Resources& resources, std::vector<std::string>& problems);

// How long a WAV file sounds, from its header alone; none for a file that is not a PCM WAV file.
std::optional<double> wavSeconds(const std::filesystem::path& file);

// Tells the voice limit how long each effect sounds, so that it knows when a voice is over. A file
// that cannot be read leaves its clip's length unknown (the sound device will not play it either).
void measureClips(const engine::Resources& resources, engine::VoiceLimit& voices,
                  std::vector<std::string>& problems);

} // namespace content
