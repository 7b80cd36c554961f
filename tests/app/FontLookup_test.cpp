/*
 * Runs findFontFaces against three fontconfig set-ups: the machine's own, an empty one that must
 * raise an error, and one holding a single font of another family. The last takes its font file
 * from the system through systemFontOf, so it too needs fonts installed.
 */
#include "app/FontLookup.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace app {
namespace {

namespace fs = std::filesystem;

// An FcConfig comes from a C library and must go back through FcConfigDestroy, so unique_ptr needs
// a deleter of its own.
struct ConfigFree {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigFree>;

TEST(FontLookup, TheSystemGivesTheDejaVuFacesTheInterfaceWasLaidOutWith) {
    const FontFaces faces = findFontFaces();
    EXPECT_TRUE(fs::is_regular_file(faces.regular)) << faces.regular;
    EXPECT_TRUE(fs::is_regular_file(faces.bold)) << faces.bold;
    EXPECT_NE(faces.regular, faces.bold);
    EXPECT_NE(faces.bold.filename().string().find("Bold"), std::string::npos) << faces.bold;
}

TEST(FontLookup, WithoutAnyFontItFailsNamingTheFamilyAndItsPackage) {
    const Config empty(FcConfigCreate());
    ASSERT_TRUE(empty);
    try {
        findFontFaces(empty.get());
        FAIL() << "a set-up without fonts gave faces";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(preferredFontFamily), std::string::npos) << message;
        EXPECT_NE(message.find("fonts-dejavu-core"), std::string::npos) << message;
    }
}

fs::path systemFontOf(const char* family) {
    const Config config(FcInitLoadConfigAndFonts());
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    // Both substitutions have to come before FcFontMatch, which expects a pattern with the
    // configured rules and the defaults filled in.
    FcConfigSubstitute(config.get(), wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config.get(), wanted, &result);
    FcChar8* file = nullptr;
    fs::path path;
    // file points into found, so its text is copied into path before the pattern is destroyed.
    if (found && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(found);
    FcPatternDestroy(wanted);
    return path;
}

// A set-up that knows one font of another family, in a folder of the test's: it stands in for both
// faces, and the lookup asks the set-up it is given and nothing else.
TEST(FontLookup, AnyOutlineFontStandsInForAMissingFamily) {
    testing_support::TempDir dir;
    const fs::path copy = dir.path() / "StandIn.ttf";
    fs::copy_file(systemFontOf("DejaVu Sans Mono"), copy);
    const Config config(FcConfigCreate());
    ASSERT_TRUE(config);
    ASSERT_TRUE(FcConfigAppFontAddFile(config.get(), reinterpret_cast<const FcChar8*>(copy.c_str())));
    const FontFaces faces = findFontFaces(config.get());
    // One file serves for both faces, as the set-up has no bold to offer.
    EXPECT_EQ(faces.regular, copy);
    EXPECT_EQ(faces.bold, copy);
}

} // namespace
} // namespace app
