#pragma once

#include "engine/Render.hpp"
#include "engine/Runtime.hpp"

// The scene "Runner" is assembled in parts, one per subsystem; each part adds its objects and
// wires references between them through the shared handles below.
namespace content {

// Layers of the scene (bit numbers for camera culling masks and probe masks).
enum Layer : int {
    DefaultLayer = 0,
    UiLayer = 5,
    BoardLayer = 8,
    CellLayer = 9,
    RunnerLayer = 10,
    RagdollLayer = 11
};

class Texts;

struct SceneParts {
    const Texts* texts = nullptr;        // the player-facing text, never null while a scene is built
    engine::Object* hudCanvas = nullptr; // screen-wide interface (upper half and overlays)
    engine::Object* boardCanvas =
        nullptr; // interface laid over the board (kept, re-pointed by SetCameraReference)
    engine::Object* boardRoot = nullptr;  // board frame: cells at local (column, row, 0)
    engine::Object* gridCamera = nullptr; // tagged "GridCamera"
    engine::Object* mainCamera = nullptr; // tagged "MainCamera", the runner's view
    // Shared by the track's scenery and painted by the theme manager: the sky ("_Color1" bottom,
    // "_Color2" top) and every building ("_Color" body, "_RimColor" rim). The runner makes them
    // if no earlier part has.
    engine::MaterialRef skyMaterial;
    engine::MaterialRef buildingMaterial;
};

// Sound, haptics, analytics (kept objects first, so every later part can find them).
void assembleFeedback(engine::Runtime& runtime, SceneParts& parts);
// Level controller, the HUD, screens, settings, themes, rate prompt, weapon bar, tutorial.
void assembleFlow(engine::Runtime& runtime, SceneParts& parts);
// The puzzle board and its camera.
void assembleBoard(engine::Runtime& runtime, SceneParts& parts);
// What the flow part lays over the finished board: the win effect under the board camera, the
// board canvas's camera and the tutorial's hints placed on their cells.
void assembleFlowOverBoard(engine::Runtime& runtime, SceneParts& parts);
// The track builder, section templates, the fighter, enemies and the main camera.
void assembleRunner(engine::Runtime& runtime, SceneParts& parts);

} // namespace content
