#pragma once

#include <glm/glm.hpp>

#include <filesystem>
#include <string>

namespace app {

// Writes what the back buffer holds (the frame just drawn, before it is shown) as a PNG.
// Returns false with a message when the file could not be written (its folder is never made).
bool writeScreenshot(const std::filesystem::path& file, glm::ivec2 drawableSize, std::string& problem);

} // namespace app
