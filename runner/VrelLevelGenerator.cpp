/*
 * Builds the track from a section template and keeps the run's place on it. CreateLevel has to
 * succeed first: it fills levelSections, which the waypoint methods index with sectionIndex and
 * refuse to read when empty. The run's place is split in two, sectionIndex here and waypointIndex
 * in the section; NextWaypoint leaves both to the section's own NextWaypoint, which moves one or
 * the other.
 */
#include "runner/VrelLevelGenerator.hpp"

#include "engine/Singleton.hpp"
#include "game/SavedKeys.hpp"
#include "runner/RunnerGates.hpp"
#include "runner/SetCameraReference.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelSection.hpp"
#include "runner/VrelWaypoint.hpp"

#include <optional>
#include <string>

namespace Vrelmont {

namespace {
constexpr int targetFrameRate = 60;
constexpr float cameraReferenceDelay = 1;
} // namespace

void VrelLevelGenerator::awake() {
    // A second builder removes its own object and returns before it touches the frame rate.
    if (!engine::claimSingleton(Instance, *this)) {
        runtime().destroy(object());
        return;
    }
    runtime().time().targetFrameRate = targetFrameRate;
}

void VrelLevelGenerator::CreateLevel() {
    levelSections.clear();
    int levelID = runnergates::levelFileID();
    auto found = allSections.find(levelID);
    if (found == allSections.end() || !found->second)
        throw engine::SetupError("track builder: no section template for level file id " +
                                 std::to_string(levelID));

    engine::Object& built = *runtime().instantiate(found->second);
    auto* section = built.get<VrelSection>();
    if (!section)
        throw engine::SetupError("track builder: section template \"" + built.name + "\" has no VrelSection");

    // The track is one section: the first one stands at the origin, turned as its template is.
    built.transform.setPosition(engine::Vec3(0));
    // The reference may be empty or name another fighter; the one in Instance is the one to place
    // and respawn.
    if (character.get() != VrelCharacter::Instance.get())
        character = VrelCharacter::Instance;
    engine::Object* start = section->waypointsHolder->child(0);
    if (!start)
        throw engine::SetupError("track builder: section \"" + built.name + "\" has no waypoint");
    VrelCharacter& fighter = *character;
    fighter.transform().setPosition(start->transform.position());
    fighter.transform().setLocalEulerAngles(start->transform.localEulerAngles());
    fighter.Respawn();

    previousSection = section;
    levelSections.emplace_back(section);
    for (std::size_t i = 0; i + 1 < levelSections.size(); ++i)
        levelSections[i]->nextSection = levelSections[i + 1];

    runnergates::showLevelNumber(
        runtime().prefs().getInt(savedkeys::level.name, savedkeys::level.defaultValue));
    if (auto* reference = SetCameraReference::Instance.get())
        reference->invoke("SetReference", cameraReferenceDelay);

    const std::optional<runnergates::RatingPrompt> rate = runnergates::ratingPrompt();
    const std::optional<runnergates::PlayedLevel> level = runnergates::playedLevel();
    if (rate && level) {
        int number = level->level;
        // With firstShowIndex 3 and showFrequency 5 the prompt comes at levels 3, 5, 10 and so on.
        // A showFrequency of 0 leaves just the first, and is tested before the remainder, which
        // would divide by zero.
        if (number == rate->firstShowIndex || (rate->showFrequency != 0 && number % rate->showFrequency == 0))
            runnergates::showRatingPrompt();
    }
}

// Uses the same lookup and wording as CreateLevel but returns the fault in place of throwing, so a
// caller can ask before anything is built.
std::vector<std::string> VrelLevelGenerator::SectionFaults(int levelID) const {
    auto found = allSections.find(levelID);
    if (found == allSections.end() || !found->second)
        return {"track builder: no section template for level file id " + std::to_string(levelID)};
    return checkSection ? checkSection(levelID) : std::vector<std::string>{};
}

engine::Ref<VrelWaypoint> VrelLevelGenerator::GetCurrentWaypoint() const {
    if (sectionIndex < 0 || sectionIndex >= static_cast<int>(levelSections.size()))
        throw engine::SetupError("track builder: no track has been built");
    return levelSections[static_cast<std::size_t>(sectionIndex)]->GetCurrentWaypoint();
}

int VrelLevelGenerator::GetCurrentWaypointIndex() const {
    if (sectionIndex < 0 || sectionIndex >= static_cast<int>(levelSections.size()))
        throw engine::SetupError("track builder: no track has been built");
    return levelSections[static_cast<std::size_t>(sectionIndex)]->GetCurrentWaypointIndex();
}

engine::Ref<VrelWaypoint> VrelLevelGenerator::NextWaypoint() {
    // Called for its checks: it throws before the run moves if there is no track or the present
    // waypoint is unusable. Afterwards the waypoint is looked up anew, since sectionIndex may have
    // moved; at the end of the track the same one comes back.
    GetCurrentWaypoint();
    levelSections[static_cast<std::size_t>(sectionIndex)]->NextWaypoint();
    return GetCurrentWaypoint();
}

} // namespace Vrelmont
