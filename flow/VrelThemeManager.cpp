/*
 * Lets one theme manager survive, picks a theme index when the scene starts and writes that
 * theme's colours and music out. SetTheme reads themeIndex, which start sets and NextTheme
 * advances, so a step to another theme shows only after a further SetTheme call.
 */
#include "flow/VrelThemeManager.hpp"

#include "engine/Singleton.hpp"

namespace Vrelmont {

void VrelThemeManager::awake() {
    if (!engine::claimSingleton(Instance, *this))
        runtime().destroy(object());
}

void VrelThemeManager::start() {
    themeIndex = runtime().random().range(0, static_cast<int>(themes.size()));
    SetTheme();
}

void VrelThemeManager::SetTheme() {
    if (themeIndex < 0 || themeIndex >= static_cast<int>(themes.size()))
        throw engine::SetupError("theme " + std::to_string(themeIndex) + " does not exist (" +
                                 std::to_string(themes.size()) + " themes)");
    // Both checks come before the first colour is written, so a set-up error leaves the materials
    // untouched.
    if (!skyboxMaterial || !buildingMaterial)
        throw engine::SetupError("the theme manager needs its sky and building materials");
    const Theme& theme = themes[static_cast<std::size_t>(themeIndex)];
    skyboxMaterial->setColor(skyBottomProperty, theme.skyColorBottom);
    skyboxMaterial->setColor(skyTopProperty, theme.skyColorTop);
    buildingMaterial->setColor(buildingProperty, theme.buildingColor);
    runtime().audio().playMusic(theme.music);
}

// With three themes, index 2 becomes 3 and wraps to 0.
void VrelThemeManager::NextTheme() {
    themeIndex += 1;
    if (themeIndex >= static_cast<int>(themes.size()))
        themeIndex = 0;
}

} // namespace Vrelmont
