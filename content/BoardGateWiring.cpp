/*
 * Gives the board its link to the level flow, the tutorial, the track and the fighter by handing
 * boardgates a set of plain functions. Each function looks up the instance it needs at the moment
 * it is called, so none is held between calls and a replaced instance is picked up by itself.
 * Where the instance is missing, a question gets a neutral answer (false, null, empty) and a
 * command does nothing; the tutorial's end tile and chain length are the exceptions and need a
 * running tutorial.
 */
#include "board/BoardGates.hpp"
#include "content/GateWiring.hpp"
#include "flow/LevelController.hpp"
#include "flow/OnboardingManager.hpp"
#include "flow/VrelRunnerInterface.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelLevelGenerator.hpp"

namespace content {

namespace {

using Vrelmont::VrelCharacter;
using Vrelmont::VrelLevelGenerator;
using Vrelmont::VrelRunnerInterface;

constexpr std::string_view healthCollectState = "Collect";
constexpr std::string_view healthCollectFollowState = "Collect2";

bool tutorialIsActive() {
    const OnboardingManager* onboarding = OnboardingManager::Instance.get();
    return onboarding && onboarding->isActive;
}

bool levelIsOver() {
    const LevelController* level = LevelController::_instance.get();
    return level && level->isGameOver;
}

// Null means either that there is no tutorial or that it names no start tile.
const Tile* tutorialStartTile() {
    const OnboardingManager* onboarding = OnboardingManager::Instance.get();
    return onboarding ? onboarding->allowedToSelectTile.get() : nullptr;
}

// Asked only while the tutorial runs, so the tutorial is there.
const Tile* tutorialEndTile() {
    return OnboardingManager::Instance->allowedToDeselectTile.get();
}

// Like tutorialEndTile, this reads the instance unchecked and may be asked only while the tutorial
// exists.
int tutorialChainLength() {
    return OnboardingManager::Instance->allowedCount;
}

// An empty result means there is no level controller, which keeps that case apart from every
// possible id.
std::optional<int> levelFileId() {
    const LevelController* level = LevelController::_instance.get();
    return level ? std::optional<int>(level->levelID) : std::nullopt;
}

void setLevelFileId(int levelFileId) {
    if (LevelController* level = LevelController::_instance.get())
        level->levelID = levelFileId;
}

std::optional<boardgates::LevelAttempt> levelAttempt() {
    const LevelController* level = LevelController::_instance.get();
    if (!level)
        return std::nullopt;
    return boardgates::LevelAttempt{level->level, level->attempts};
}

// An empty list can also mean that there is no track to ask.
std::vector<std::string> trackFaults(int levelFileId) {
    const VrelLevelGenerator* track = VrelLevelGenerator::Instance.get();
    return track ? track->SectionFaults(levelFileId) : std::vector<std::string>{};
}

void sectionsLineReached(int sections) {
    if (auto* flow = LevelController::_instance.get())
        flow->sectionsCount = sections;
    // The count is stored before CreateLevel is called, so the new value is in place when the
    // track is built.
    if (auto* track = VrelLevelGenerator::Instance.get()) {
        track->sectionsCount = sections;
        track->CreateLevel();
    }
}

void setLevelLabel(std::string_view text) {
    if (auto* hud = VrelRunnerInterface::Instance.get())
        hud->levelText->text = std::string(text);
}

// Adds zero coins, for the sake of what AddCoins does besides adding.
void refreshCoins() {
    if (auto* character = VrelCharacter::Instance.get())
        character->AddCoins(0);
}

// The result tells whether the track has a current section, not whether the fighter set off: it is
// also true when there is no fighter or the waypoint is past the first.
bool startRunAtFirstWaypoint() {
    const VrelLevelGenerator* track = VrelLevelGenerator::Instance.get();
    if (!track)
        return false;
    const int section = track->sectionIndex;
    // The range is checked while the index is still signed; a -1 cast to size_t would become a
    // huge number. An entry within range may still be null.
    if (section < 0 || section >= static_cast<int>(track->levelSections.size()) ||
        !track->levelSections[static_cast<std::size_t>(section)])
        return false;
    if (auto* fighter = VrelCharacter::Instance.get(); fighter && track->GetCurrentWaypointIndex() == 0)
        fighter->StartMoving();
    return true;
}

// The number of pieces becomes the delay itself: 4 pieces set 4.0.
void chainPiecesSent(int count) {
    if (auto* character = VrelCharacter::Instance.get())
        character->collectToAttackDelay = static_cast<float>(count);
}

void chainCollected(BlockKind::Type kind, int count, float multiplier) {
    if (auto* character = VrelCharacter::Instance.get())
        character->AddStat(kind, count, multiplier);
}

void attackPieceArrived() {
    if (auto* character = VrelCharacter::Instance.get())
        character->ChangeSkinColor(1);
}

void healthPieceArrived() {
    if (auto* hud = VrelRunnerInterface::Instance.get()) {
        hud->playerUIAnimator->play(healthCollectState);
        hud->playerUIAnimator->play(healthCollectFollowState);
    }
}

} // namespace

void connectBoardGates() {
    // Designated initialisers must follow the order in which the members are declared, so a new
    // gate has to be entered at its declared place.
    boardgates::connect({
        .levelIsOver = levelIsOver,
        .tutorialIsActive = tutorialIsActive,
        .tutorialStartTile = tutorialStartTile,
        .tutorialEndTile = tutorialEndTile,
        .tutorialChainLength = tutorialChainLength,
        .levelFileId = levelFileId,
        .setLevelFileId = setLevelFileId,
        .levelAttempt = levelAttempt,
        .trackFaults = trackFaults,
        .sectionsLineReached = sectionsLineReached,
        .setLevelLabel = setLevelLabel,
        .refreshCoins = refreshCoins,
        .startRunAtFirstWaypoint = startRunAtFirstWaypoint,
        .chainPiecesSent = chainPiecesSent,
        .chainCollected = chainCollected,
        .attackPieceArrived = attackPieceArrived,
        .healthPieceArrived = healthPieceArrived,
    });
}

} // namespace content
