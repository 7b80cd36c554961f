#pragma once

#include "app/audio/ClipRecipe.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace app {

constexpr int clipSampleRate = 44100;

// Mono 16-bit PCM, at clipSampleRate unless the recipe asks for another.
struct ClipPcm {
    std::string name;
    std::vector<std::int16_t> samples;
    int sampleRate = clipSampleRate;
    bool loop = false;
};

struct ClipCatalogue {
    std::vector<ClipPcm> clips;      // in catalogue order
    std::vector<std::string> errors; // one line per clip left out, naming the clip and the field
};

// Renders one recipe, normalised to its peak. The same recipe always gives the same samples: noise comes
// from the recipe's seed alone. A recipe whose layers cancel or filter away to nothing renders silent.
ClipPcm renderClip(const ClipRecipe& recipe);

// Parses and renders a whole catalogue; a faulty or silent entry is left out with an error line while
// the others load.
ClipCatalogue loadClipCatalogue(std::string_view jsonText, std::string_view sourceName);

// As loadClipCatalogue, reading the file; an unreadable file gives one error line naming it.
ClipCatalogue loadClipCatalogueFile(const std::filesystem::path& path);

} // namespace app
