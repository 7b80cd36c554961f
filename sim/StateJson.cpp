/*
 * Builds JSON snapshots of the running game. stateJson gives the full one and playerStateJson a
 * smaller one, both put together from the same section builders. Many builders look an object up
 * through its static instance reference and give null when there is none, so a snapshot can be
 * taken while parts of the scene are absent. Cells and enemies are referred to by index, which
 * ties the sections of one snapshot together. stateJson also empties the lists of recorded sounds,
 * haptics, events, links, log lines and animations, so calling it changes what the next call
 * reports; playerStateJson leaves those lists alone.
 */
#include "sim/StateJson.hpp"

#include "board/BlockKinds.hpp"
#include "board/BoardHint.hpp"
#include "board/GridController.hpp"
#include "engine/Animation.hpp"
#include "engine/Ui.hpp"
#include "flow/LevelController.hpp"
#include "flow/OnboardingManager.hpp"
#include "flow/VrelCharacterUI.hpp"
#include "flow/VrelPauseMenu.hpp"
#include "flow/VrelRunnerInterface.hpp"
#include "flow/VrelUIManager.hpp"
#include "flow/WeaponProgressBar.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelEnemy.hpp"
#include "runner/VrelLevelGenerator.hpp"
#include "runner/VrelSection.hpp"
#include "sim/Game.hpp"

#include <algorithm>

namespace sim {

using json = nlohmann::ordered_json;
using Vrelmont::VrelCharacter;
using Vrelmont::VrelEnemy;
using Vrelmont::VrelLevelGenerator;

namespace {

// Gives the kind's name, or the plain number when the type has no row, so readers of the JSON must
// accept a string or an integer.
json typeName(Block::Type type) {
    if (const blockkinds::Row* kind = blockkinds::find(type))
        return std::string(kind->name);
    return static_cast<int>(type);
}

json vec3(const engine::Vec3& v) {
    return json::array({v.x, v.y, v.z});
}

json levelControllerJson() {
    LevelController* level = LevelController::_instance.get();
    if (!level)
        return nullptr;
    // nlohmann::json makes an object of a braced list when each element is a pair that starts with
    // a string. One row of another shape would turn the whole value into an array.
    return {{"level", level->level},
            {"levelID", level->levelID},
            {"attempts", level->attempts},
            {"isGameOver", level->isGameOver},
            {"sectionsCount", level->sectionsCount}};
}

json cellJson(const engine::Ref<Tile>& tileRef) {
    const Tile* tile = tileRef.get();
    if (!tile)
        return nullptr;
    // An empty cell has no block fields to show.
    const Block* block = tile->block.get();
    // Fields of the tile are written even when it holds no block, while those of the block become
    // null. The json(...) wrappers give both arms of each ?: the same type.
    return {{"type", block ? typeName(block->type) : json(nullptr)},
            {"bonusValue", block ? json(block->bonusValue) : json(nullptr)},
            {"isLocked", tile->isLocked},
            {"isBreakable", tile->isBreakable},
            {"blockHealth", tile->blockHealth},
            {"isMoving", block ? json(block->isMoving) : json(nullptr)},
            {"autoGenerating", tile->autoGenerating}};
}

// Gives the block's position in allTiles, which is also its position in the "board" array. Null
// covers a block that is gone, one without a tile, and one whose tile is not in this grid.
json cellIndexOf(const GridController& grid, const engine::Ref<Block>& blockRef) {
    const Block* block = blockRef.get();
    if (!block || !block->tile)
        return nullptr;
    const auto at = std::find(grid.allTiles.begin(), grid.allTiles.end(), block->tile);
    if (at == grid.allTiles.end())
        return nullptr;
    return at - grid.allTiles.begin();
}

// The idle hint's cells, first pressed first, or null while none is up.
json hintJson(const GridController& grid) {
    // The hint is looked up as a component on the grid's own object; a grid without one gives
    // null, as does a hint with no cells.
    const BoardHint* hint = grid.object().get<BoardHint>();
    if (!hint || hint->hintedCells().empty())
        return nullptr;
    return json(std::vector<int>(hint->hintedCells().begin(), hint->hintedCells().end()));
}

void addBoard(json& state) {
    GridController* grid = GridController::Instance.get();
    if (!grid) {
        // Writes the same keys as the normal path below, so a reader finds them whether or not a
        // board exists. A key added there belongs in this list too.
        for (const char* key :
             {"board", "selectedBlocks", "selectedType", "playerIsPlaying", "detectionDistance", "hint"})
            state[key] = nullptr;
        return;
    }
    json board = json::array();
    for (const auto& tile : grid->allTiles)
        board.push_back(cellJson(tile));
    // Keeps the order of selectedBlocks. A block that can't be placed leaves a null in its
    // position, so the length still equals the number selected.
    json selected = json::array();
    for (const auto& block : grid->selectedBlocks)
        selected.push_back(cellIndexOf(*grid, block));
    state["board"] = std::move(board);
    state["selectedBlocks"] = std::move(selected);
    state["selectedType"] = typeName(grid->selectedType);
    state["playerIsPlaying"] = grid->playerIsPlaying;
    state["detectionDistance"] = grid->detectionDistance;
    state["hint"] = hintJson(*grid);
}

json statsJson(const VrelCharacter& fighter) {
    // Starts as an object so that a fighter without stats gives {} and not null.
    json stats = json::object();
    for (const auto& [name, value] : fighter.stats)
        stats[name] = value;
    return stats;
}

// The enemies must be the list that enemiesJson gets in the same snapshot, because currentEnemy is
// an index into it.
json fighterJson(const std::vector<VrelEnemy*>& enemies) {
    VrelCharacter* fighter = VrelCharacter::Instance.get();
    if (!fighter)
        return nullptr;
    json currentEnemy = nullptr;
    if (const VrelEnemy* engaged = fighter->currentEnemy.get()) {
        const auto at = std::find(enemies.begin(), enemies.end(), engaged);
        // An engaged enemy that is not in the list is reported as null, just like no enemy at all.
        if (at != enemies.end())
            currentEnemy = at - enemies.begin();
    }
    // Health is read from the class and not from the instance, so it is one value shared by all
    // fighters.
    return {{"health", VrelCharacter::health},
            {"healthMax", fighter->healthMax},
            {"stats", statsJson(*fighter)},
            {"coins", fighter->coins},
            {"isMoving", fighter->isMoving},
            {"speedMultiplier", fighter->speedMultiplier},
            {"hasWeapon", fighter->hasWeapon},
            {"weaponHits", fighter->weaponHits},
            {"lastType", typeName(fighter->lastType)},
            {"lastMultiplier", fighter->lastMultiplier},
            {"position", vec3(fighter->transform().position())},
            {"currentEnemy", std::move(currentEnemy)}};
}

json trackJson() {
    const VrelLevelGenerator* generator = VrelLevelGenerator::Instance.get();
    if (!generator)
        return nullptr;
    // Both waypoint fields start as null, so they are present even if no section can be read.
    json track = {
        {"sectionIndex", generator->sectionIndex}, {"waypointIndex", nullptr}, {"waypointCount", nullptr}};
    const int index = generator->sectionIndex;
    // The index is tested at both ends before use: with 10 sections, 0 to 9 pass, while -1 and 10
    // leave the waypoint fields null.
    if (index >= 0 && index < static_cast<int>(generator->levelSections.size()))
        if (const VrelSection* section = generator->levelSections[index].get()) {
            track["waypointIndex"] = section->waypointIndex;
            // The count is the number of the holder's children. It can stay null while
            // waypointIndex is set, when the section has no holder.
            if (const engine::Object* holder = section->waypointsHolder.get())
                track["waypointCount"] = holder->children().size();
        }
    return track;
}

// Null means there is no label; a label that is there but blank gives an empty string.
json textOf(const engine::Ref<engine::Text>& label) {
    const engine::Text* text = label.get();
    return text ? json(text->text) : json(nullptr);
}

// Tells three cases apart: true or false for an object that exists, null for one that doesn't.
json shown(const engine::Ref<engine::Object>& object) {
    const engine::Object* live = object.get();
    return live ? json(live->activeInHierarchy()) : json(nullptr);
}

// The floating label over an enemy: what it reads and whether it is up.
json enemyLabelJson(const VrelEnemy& enemy) {
    // The cast gives null for a missing label and for one of another class, so one test covers
    // both. The enemyUI read here is a component of the enemy, while label->enemyUI below is the
    // object whose visibility counts.
    const auto* label = dynamic_cast<const Vrelmont::VrelCharacterUI*>(enemy.enemyUI.get());
    if (!label)
        return nullptr;
    return {{"shown", shown(label->enemyUI)},
            {"name", textOf(label->enemyNameText)},
            {"healthText", textOf(label->enemyHealthText)}};
}

json enemiesJson(const std::vector<VrelEnemy*>& enemies) {
    // Keeps the order of the vector, which the fighter's currentEnemy relies on. An empty vector
    // gives [] and not null.
    json list = json::array();
    for (const VrelEnemy* enemy : enemies)
        list.push_back({{"label", enemyLabelJson(*enemy)},
                        {"position", vec3(enemy->transform().position())},
                        {"health", enemy->health},
                        {"healthMax", enemy->healthMax},
                        {"isDead", enemy->isDead},
                        {"inCombat", enemy->inCombat},
                        {"isAttacking", enemy->isAttacking},
                        {"lastEnemy", enemy->lastEnemy}});
    return list;
}

// False when the icon, the child or its image is missing. Only the image's own enabled flag is
// tested, not whether its object is active.
bool imageOn(const engine::Object* icon, std::string_view child) {
    const engine::Object* holder = icon ? icon->find(child) : nullptr;
    const engine::Image* image = holder ? holder->get<engine::Image>() : nullptr;
    return image && image->enabled();
}

// What the icon row shows, one letter an icon: C complete, > current, . neither.
json progressJson(const Vrelmont::VrelRunnerInterface& hud) {
    std::string row;
    for (const auto& iconRef : hud.progressIcons) {
        const engine::Object* icon = iconRef.get();
        // Complete is tested first and wins when both images are on. Three icons with the first
        // complete and the second current give "C>.".
        row += imageOn(icon, "Complete") ? 'C' : imageOn(icon, "Current") ? '>' : '.';
    }
    return row;
}

// The button, while it is up, as the screen point (pixels, origin bottom left) that `tap` takes.
json weaponBarJson(engine::Runtime& rt) {
    const WeaponProgressBar* bar = WeaponProgressBar::Instance.get();
    if (!bar)
        return nullptr;
    json button = nullptr;
    // The button stays null while it is missing or inactive, so a script never gets a point where
    // nothing can be tapped.
    if (const engine::Object* control = bar->activateButton.get(); control && control->activeInHierarchy()) {
        const engine::Rect area = rt.ui().screenRect(*control, rt.input().screenSize);
        // The middle of the rectangle: corners (100, 40) and (300, 80) give (200, 60).
        const engine::Vec2 centre = (area.min + area.max) * 0.5f;
        button = json::array({centre.x, centre.y});
    }
    return {{"value", bar->value},
            {"currentValue", bar->currentValue},
            {"isShowingButton", bar->isShowingButton},
            {"weaponText", textOf(bar->weaponText)},
            {"button", std::move(button)}};
}

// Like cellIndexOf, but starts from a tile and finds the grid itself, so without a board the
// result is null. The index again matches the "board" array.
json tileIndexOf(const engine::Ref<Tile>& tileRef) {
    const GridController* grid = GridController::Instance.get();
    if (!grid || !tileRef)
        return nullptr;
    const auto at = std::find(grid->allTiles.begin(), grid->allTiles.end(), tileRef);
    return at == grid->allTiles.end() ? json(nullptr) : json(at - grid->allTiles.begin());
}

// The lesson's gates, as the board obeys them, and which hint is up.
json tutorialJson() {
    const OnboardingManager* tutorial = OnboardingManager::Instance.get();
    if (!tutorial)
        return nullptr;
    // The two allowed tiles are written as board indices. Null can mean that no tile is set or
    // that the tile is not on the current grid.
    return {{"isActive", tutorial->isActive},
            {"allowedToSelectTile", tileIndexOf(tutorial->allowedToSelectTile)},
            {"allowedToDeselectTile", tileIndexOf(tutorial->allowedToDeselectTile)},
            {"allowedCount", tutorial->allowedCount},
            {"P1", shown(tutorial->P1)},
            {"P2", shown(tutorial->P2)}};
}

// The labels as the player reads them, and where the weapon button can be tapped.
json hudJson(engine::Runtime& rt) {
    json hud = json::object();
    // Without a display these keys are left out, not set to null. The assignment replaces the
    // whole object, so it has to come before the keys added below.
    if (const auto* display = Vrelmont::VrelRunnerInterface::Instance.get())
        hud = {{"levelText", textOf(display->levelText)},
               {"coinText", textOf(display->coinText)},
               {"powerText", textOf(display->powerText)},
               {"playerName", textOf(display->playerNameText)},
               {"playerHealthText", textOf(display->playerHealthText)},
               {"progress", progressJson(*display)}};
    if (const auto* screens = Vrelmont::VrelUIManager::Instance.get()) {
        hud["winScreen"] = shown(screens->winScreen);
        hud["loseScreen"] = shown(screens->loseScreen);
    }
    // Added in either case, so "weaponBar" is present, possibly null, even when the labels and
    // screens are not.
    hud["weaponBar"] = weaponBarJson(rt);
    return hud;
}

// Takes what the backends recorded since the last snapshot and forgets it.
void addRecordings(json& state, Game& game) {
    engine::Runtime& rt = game.runtime();
    engine::AudioSystem& audio = rt.audio();
    json sounds = json::array();
    // Lists requests, merged ones included, so this can be longer than "voices" below.
    for (const auto& played : audio.played())
        sounds.push_back(played.clip);
    // The sounds the mix actually started: the requests less those merged into a voice just begun.
    json voices = json::array();
    for (const auto& voice : audio.voices())
        if (!voice.isMerged)
            voices.push_back(voice.clip);
    // The track is null when no music is set, since an empty name would look like a real value.
    json music = {{"track", audio.music().empty() ? json() : json(audio.music())},
                  {"volume", audio.musicGain()},
                  {"requests", audio.musicRequests()}};
    // Each list is copied before it is cleared; the other way round, its entries would be lost. A
    // second snapshot taken straight after this one therefore finds these lists empty.
    audio.clearPlayed();

    json haptics = json::array();
    for (engine::HapticKind kind : game.haptics().played)
        haptics.push_back(engine::hapticName(kind));
    game.haptics().played.clear();

    json events = json::array();
    for (const auto& sent : game.telemetry().sent)
        events.push_back({{"service", sent.service}, {"event", sent.event}});
    game.telemetry().sent.clear();

    // The json constructor copies the list, so clearing the original leaves this copy intact.
    json urls = json(game.urls().opened);
    game.urls().opened.clear();

    json log = json::array();
    for (const std::string& line : rt.log().recent())
        log.push_back(line);
    rt.log().clearRecent();

    json animations = json(rt.animations().played());
    rt.animations().clearPlayed();

    // The JSON type keeps insertion order, so these keys follow the ones already in state, in the
    // order written here.
    state["sounds"] = std::move(sounds);
    state["voices"] = std::move(voices);
    state["music"] = std::move(music);
    state["haptics"] = std::move(haptics);
    state["events"] = std::move(events);
    state["urls"] = std::move(urls);
    state["log"] = std::move(log);
    state["animations"] = std::move(animations);
}

// A control by its parent and its own name ("Sound/Switch"), as several rows name theirs alike.
std::string controlName(const engine::Object& control) {
    // A control without a parent goes by its own name alone.
    return control.parent() ? control.parent()->name + "/" + control.name : control.name;
}

// The pause menu and the keyboard's focus: which control Enter would press now.
json menuJson(engine::Runtime& rt) {
    const Vrelmont::VrelPauseMenu* pause = Vrelmont::VrelPauseMenu::Instance.get();
    const engine::Object* focused = rt.ui().focused();
    // Gives plain false, not null, when the pause menu or its object is missing; the && chain
    // stops before anything null is used.
    return {{"pauseMenu", pause && pause->menu && pause->menu->activeInHierarchy()},
            {"focus", focused ? json(controlName(*focused)) : json(nullptr)}};
}

} // namespace

// The order of the steps fixes the order of the keys in the output.
json stateJson(Game& game) {
    engine::Runtime& rt = game.runtime();
    const engine::Time& time = rt.time();
    json state = {{"frame", time.frameCount},
                  {"time", time.time},
                  {"realTime", time.unscaledTime},
                  {"timeScale", time.timeScale},
                  {"paused", rt.isPauseHeld()},
                  {"menu", menuJson(rt)},
                  {"scene", rt.sceneName()},
                  {"sceneLoads", rt.sceneLoads()},
                  {"levelController", levelControllerJson()}};
    addBoard(state);
    std::vector<VrelEnemy*> enemies;
    // Gathered once and passed to both builders, so that the fighter's currentEnemy and the
    // "enemies" array use the same numbering.
    rt.findAll(enemies);
    state["fighter"] = fighterJson(enemies);
    state["track"] = trackJson();
    state["enemies"] = enemiesJson(enemies);
    state["hud"] = hudJson(rt);
    state["tutorial"] = tutorialJson();
    addRecordings(state, game);
    return state;
}

// Leaves out the clock, scene, track, enemies and recordings. As it clears nothing, it can be
// called between two full snapshots without taking entries from the next one.
json playerStateJson(engine::Runtime& runtime) {
    json state = {{"levelController", levelControllerJson()}};
    addBoard(state);
    std::vector<VrelEnemy*> enemies;
    // The list is not written out here, but fighterJson needs it to work out currentEnemy.
    runtime.findAll(enemies);
    state["fighter"] = fighterJson(enemies);
    state["hud"] = hudJson(runtime);
    state["tutorial"] = tutorialJson();
    return state;
}

std::string jsonLine(const json& value) {
    // An indent of -1 puts everything on one line, and line breaks inside strings are escaped.
    // Text that is not ASCII is written as it is, and bytes that are not valid UTF-8 are replaced,
    // where the default handler would throw.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

json prefsJson(const engine::Prefs& prefs) {
    // Starts as an object so that empty preferences give {} and not null.
    json values = json::object();
    for (const auto& [key, value] : prefs.values())
        values[key] = value;
    return values;
}

} // namespace sim
