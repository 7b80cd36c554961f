#pragma once

#include "content/RunnerData.hpp"
#include "engine/Render.hpp"
#include "engine/Runtime.hpp"

#include <map>
#include <memory>
#include <string>

// The runner's object templates: enemies, the coin, the fatality camera, the fighter and its main
// camera. Built in code from the data of content/*.json; the animations are in animations/runner.json.
namespace content {

// Materials shared across one scene. Buildings and sky come from SceneParts (the theme manager
// paints them); the rest are the runner's own.
struct RunnerLooks {
    engine::MaterialRef sky, building, windows, road, ground, prop, coin, spark, weapon, wall;
    engine::MaterialRef fighterSkin, fighterBottom, hair, shoes;
    // Per enemy kind: the kind's shared skin, top and bottom ("_Color1", "_Color2", "_Color3").
    struct EnemyMaterials {
        engine::MaterialRef skin, top, bottom;
    };
    std::map<std::string, EnemyMaterials, std::less<>> enemies;
};

RunnerLooks makeRunnerLooks(const EnemyCatalog& enemies, engine::MaterialRef sky,
                            engine::MaterialRef building);

// Culling mask of the runner's cameras: the runner layer and the loose bodies of dead enemies.
std::uint32_t runnerCullingMask();

engine::Object& buildEnemy(engine::Runtime& runtime, engine::Object* parent, const EnemyData& data,
                           const RunnerLooks& looks, bool lastEnemy);
engine::Template enemyTemplate(std::shared_ptr<const EnemyData> data,
                               std::shared_ptr<const RunnerLooks> looks, bool lastEnemy);
engine::Template coinTemplate(std::shared_ptr<const RunnerLooks> looks);
engine::Template fatalityCameraTemplate();

// The fighter (a root object, kept across loads by its own component) with the main camera as a
// child, so the camera carries on with the fighter that persists.
struct BuiltFighter {
    engine::Object* fighter = nullptr;
    engine::Object* mainCamera = nullptr;
};
BuiltFighter buildFighter(engine::Runtime& runtime, const FighterData& data, const RunnerLooks& looks);

} // namespace content
