/*
 * Finds the regular and bold font files through fontconfig. matchFace runs once per weight and
 * reports failure as an empty file path, which findFontFaces turns into an exception if either
 * face is missing. A different family in place of the preferred one is accepted with a warning.
 */
#include "app/FontLookup.hpp"

#include <spdlog/spdlog.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace app {

namespace {

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

struct ConfigFree {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

const FcChar8* fcText(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

struct Match {
    std::filesystem::path file;
    std::string family;
};

// fontconfig's best match, as long as it is an outline font in a file: text is drawn at many sizes.
Match matchFace(FcConfig* config, int weight) {
    Pattern wanted(FcPatternCreate());
    if (!wanted)
        throw std::bad_alloc();
    FcPatternAddString(wanted.get(), FC_FAMILY, fcText(preferredFontFamily));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, weight);
    FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(wanted.get(), FC_OUTLINE, FcTrue);
    // FcFontMatch expects both substitutions to have been made: first the configuration's rules,
    // then defaults for whatever is still unset.
    FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    const Pattern found(FcFontMatch(config, wanted.get(), &result));
    FcChar8* file = nullptr;
    FcBool outline = FcFalse;
    // The outline request above is only a preference in the matching, so the font found is checked
    // again.
    if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetBool(found.get(), FC_OUTLINE, 0, &outline) != FcResultMatch || !outline)
        return {};
    // The text behind `file` belongs to `found`, so it is copied into the Match before that
    // pattern is destroyed on return.
    Match match{reinterpret_cast<const char*>(file), {}};
    // A missing family name is no failure: it stays empty, differs from the preferred one and so
    // leads to the warning.
    if (FcChar8* family = nullptr; FcPatternGetString(found.get(), FC_FAMILY, 0, &family) == FcResultMatch)
        match.family = reinterpret_cast<const char*>(family);
    return match;
}

} // namespace

FontFaces findFontFaces(FcConfig* config) {
    const Match regular = matchFace(config, FC_WEIGHT_REGULAR);
    const Match bold = matchFace(config, FC_WEIGHT_BOLD);
    if (regular.file.empty() || bold.file.empty())
        throw std::runtime_error(
            std::string("no font to draw text with: fontconfig finds no outline font of ") +
            preferredFontFamily + " (Debian package fonts-dejavu-core) nor of any family in its place");
    if (regular.family != preferredFontFamily)
        spdlog::warn("{} is not installed; drawing text with {}", preferredFontFamily, regular.family);
    spdlog::debug("Fonts: {} and {}", regular.file.string(), bold.file.string());
    return {regular.file, bold.file};
}

// Loads a configuration for this one lookup and frees it on return; the paths handed back are
// copies and do not depend on it.
FontFaces findFontFaces() {
    const std::unique_ptr<FcConfig, ConfigFree> config(FcInitLoadConfigAndFonts());
    if (!config)
        throw std::runtime_error("no font to draw text with: fontconfig could not read its set-up");
    return findFontFaces(config.get());
}

} // namespace app
