/*
 * Builds the running half of the scene: sky, fighter, level generator and coin template. Data is
 * loaded first, looks are made from it, and the objects are built from both; the fighter must
 * exist before the generator that refers to it. Problems met on the way are gathered in one list
 * and logged at the end, so bad data does not stop the assembly.
 */
#include "content/Assembly.hpp"
#include "content/LevelFiles.hpp"
#include "content/RunnerData.hpp"
#include "content/RunnerTemplates.hpp"
#include "content/TextKeys.hpp"
#include "content/TrackBuilder.hpp"
#include "engine/Physics3D.hpp"
#include "engine/Ui.hpp"
#include "flow/LevelController.hpp"
#include "runner/SetCameraReference.hpp"
#include "runner/VrelLevelGenerator.hpp"

#include <memory>
#include <string>

namespace content {

namespace {

void buildSky(engine::Runtime& rt, const RunnerLooks& looks) {
    engine::Object& sky = rt.create("Sky");
    sky.layer = RunnerLayer;
    sky.transform.localScale = engine::Vec3(500);
    auto& dome = sky.add<engine::MeshRenderer>();
    dome.mesh = "sky.dome";
    dome.sharedMaterial = looks.sky;
}

} // namespace

void assembleRunner(engine::Runtime& rt, SceneParts& parts) {
    std::vector<std::string> problems;
    // Limbs of one loose body are held by joints; letting them collide too makes them fight.
    rt.physics3d().world().setLayersCollide(RagdollLayer, RagdollLayer, false);

    auto enemies = std::make_shared<const EnemyCatalog>(loadEnemies(rt.resources(), problems));
    FighterData fighterData = loadFighter(rt.resources(), problems);
    auto looks =
        std::make_shared<RunnerLooks>(makeRunnerLooks(*enemies, parts.skyMaterial, parts.buildingMaterial));
    // The looks are made from the materials in parts, and the ones they settled on are written
    // back for later users of parts.
    parts.skyMaterial = looks->sky;
    parts.buildingMaterial = looks->building;

    buildSky(rt, *looks);
    BuiltFighter fighter = buildFighter(rt, fighterData, *looks);
    parts.mainCamera = fighter.mainCamera;

    engine::Object& trackRoot = rt.create("LevelGenerator");
    auto& generator = trackRoot.add<Vrelmont::VrelLevelGenerator>();
    generator.character = fighter.fighter->get<Vrelmont::VrelCharacter>();
    generator.character->playerName = (*parts.texts)[textkeys::hudPlayer];
    // One template for each level file found, under the file's id. The templates are given the
    // same shared catalog and looks, not a set each.
    for (int id : levelFileIds(rt.resources()))
        generator.allSections.emplace(id, sectionTemplate(id, enemies, looks));
    // The generator keeps this check after the function has returned, so it holds its own copy of
    // the resources and a share in the catalog.
    generator.checkSection = [resources = rt.resources(), enemies](int levelID) {
        return trackFaults(resources, levelID, *enemies);
    };

    // The controller has to be in the scene before this runs; otherwise the coin template has
    // nowhere to go and that is logged.
    if (auto* level = rt.findFirst<LevelController>())
        level->coinTemplate = coinTemplate(looks);
    else
        problems.push_back("runner: no LevelController in the scene for the coin template");

    if (parts.boardCanvas)
        if (auto* canvas = parts.boardCanvas->get<engine::Canvas>()) {
            auto& reference = parts.boardCanvas->add<SetCameraReference>();
            reference.canvas = canvas;
        }

    for (const std::string& p : problems)
        rt.log().error(p);
}

} // namespace content
