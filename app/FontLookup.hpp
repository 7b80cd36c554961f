#pragma once

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace app {

// The family the interface was laid out with; fontconfig may offer a close one in its place.
inline constexpr const char* preferredFontFamily = "DejaVu Sans";

struct FontFaces {
    std::filesystem::path regular;
    std::filesystem::path bold;
};

// Asks fontconfig (the system's own set-up) for the regular and bold faces of the preferred
// family, or of the outline family it matches instead. Throws std::runtime_error naming the
// family and its Debian package when there is no outline font at all.
FontFaces findFontFaces();

// The same within a fontconfig set-up of the caller's.
FontFaces findFontFaces(FcConfig* config);

} // namespace app
