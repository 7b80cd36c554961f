/*
 * Puts together the flow part of the scene: level control, settings, themes, HUD, screens, board
 * canvas and rate prompt. Later steps use what earlier ones return, so the HUD comes before the
 * screens and the screens before the rate prompt. The tuning loaders add their complaints to one
 * shared list, which is logged at the end.
 */
#include "content/Assembly.hpp"
#include "content/FeedbackTuning.hpp"
#include "content/FlowParts.hpp"
#include "content/FlowTuning.hpp"
#include "flow/LevelController.hpp"
#include "flow/RateGame.hpp"
#include "flow/VrelSettings.hpp"
#include "flow/VrelThemeManager.hpp"

namespace content {

namespace {

void buildThemes(engine::Runtime& rt, SceneParts& parts, std::vector<std::string>& problems) {
    // A material already present in parts is kept, so objects that share it follow the theme
    // manager too.
    if (!parts.skyMaterial)
        parts.skyMaterial = std::make_shared<engine::Material>("Sky", "sky");
    if (!parts.buildingMaterial)
        parts.buildingMaterial = std::make_shared<engine::Material>("Buildings", "rim");
    auto& themes = rt.create("VrelThemeManager").add<Vrelmont::VrelThemeManager>();
    themes.skyboxMaterial = parts.skyMaterial;
    themes.buildingMaterial = parts.buildingMaterial;
    themes.themes = loadThemes(rt.resources(), problems);
}

} // namespace

void assembleFlow(engine::Runtime& rt, SceneParts& parts) {
    std::vector<std::string> problems;
    InterfaceSounds sounds = loadInterfaceSounds(rt.resources(), problems);

    rt.create("LevelController").add<LevelController>();
    rt.create("VrelSettings").add<Vrelmont::VrelSettings>();
    buildThemes(rt, parts, problems);

    HudParts hud = buildHud(rt, parts);
    // parts.texts must be set by now, since it is dereferenced here.
    ScreenParts screens = buildScreens(rt, hud, sounds, *parts.texts);
    buildBoardCanvas(rt, parts, sounds);

    auto& rate = rt.create("RateGame").add<RateGame>();
    rate.rateAppCanvas = screens.ratePrompt;
    loadRatePrompt(rt.resources(), rate, problems);

    for (const std::string& problem : problems)
        rt.log().error(problem);
}

} // namespace content
