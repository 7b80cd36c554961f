#pragma once

#include <filesystem>
#include <string>

namespace content {

// Written by the build next to the programs it builds; it holds the path of the source tree's
// content folder. Only a program started from the build tree finds one beside it.
inline constexpr const char* buildTreeMarker = "vrel-build-content";

// Where a program may find its content, besides an override.
struct ContentPlaces {
    std::filesystem::path executable; // the running program, links resolved; empty if unknown
    std::filesystem::path configured; // the content folder of the prefix the build was set up for
};

struct ContentLookup {
    std::filesystem::path dir; // empty when no place holds the content
    std::string error;         // then: what was looked for and every place tried, in order
};

// The override when given, used as it is. Otherwise the first place holding the content (a
// Levels/1.txt): the install around the program (BIN/../share/vrel/content), which keeps a moved
// install working; the build tree's content, only when the marker sits beside the program; the
// configured prefix's content as the last resort.
ContentLookup findContentDir(const std::filesystem::path& override, const ContentPlaces& places);

// The same for the running program (/proc/self/exe) and the prefix it was configured for.
ContentLookup findContentDir(const std::filesystem::path& override);

} // namespace content
