#pragma once

#include "engine/Resources.hpp"

#include <string>
#include <vector>

namespace content {

// Every clip of audio/clips.json names the file under audio/ that holds its sound ("file":
// "whoosh1.wav"), so a sound designer can replace any one of them without touching the code.
struct ClipFile {
    std::string name;
    std::string path; // from the content root: "audio/whoosh1.wav"
};

// The clips in name order. An entry without a plain file name is left out with a problem line.
std::vector<ClipFile> readClipFiles(const engine::Resources& resources, std::vector<std::string>& problems);

// As readClipFiles, and a problem line for every clip whose file is not there.
void checkClipFiles(const engine::Resources& resources, std::vector<std::string>& problems);

} // namespace content
