#pragma once

#include "engine/Animator.hpp"
#include "engine/Render.hpp"
#include "feedback/VrelAudioManager.hpp"
#include "flow/LevelController.hpp"
#include "flow/WeaponProgressBar.hpp"
#include "runner/VrelAttack.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelEnemy.hpp"
#include "tests/support/EngineFixture.hpp"

#include <functional>
#include <string>
#include <vector>

namespace runner_test {

struct MoveDesc {
    std::string name;
    int damage = 1;
    float hitDelay = 0.3f;
    float duration = 1;
    engine::Vec3 hitForce{0, 0, 1};
};

// Small runner scenes built in code: a fighter, enemies, a level controller and a sound manager,
// each with only what the runner reads. Other subsystems stay absent unless a test adds them.
class RunnerFixture : public testing_support::EngineFixture {
protected:
    RunnerFixture();

    // Builds inside a template, so creation hooks see every field set.
    engine::Object& build(const std::function<engine::Object&(engine::Runtime&)>& recipe);

    Vrelmont::VrelCharacter& makeFighter(std::vector<MoveDesc> fist = {{"Jab", 2}, {"Cross", 3}, {"Hook", 4}},
                                         std::vector<MoveDesc> kick = {{"Kick", 5}},
                                         std::vector<MoveDesc> sword = {{"Hammer", 6}},
                                         std::vector<MoveDesc> weapon = {{"Swing", 7}});
    Vrelmont::VrelEnemy& makeEnemy(engine::Vec3 position, std::vector<MoveDesc> moves = {{"Punch", 5}},
                                   const std::function<void(Vrelmont::VrelEnemy&)>& tune = {});
    LevelController& makeLevelController();
    VrelAudioManager& makeAudio();
    WeaponProgressBar& makeWeaponBar();
    // A section template whose waypoints stand at `points`, facing +Z; `guard(i)` may give
    // waypoint i an enemy placed in the template.
    engine::Template
    sectionTemplate(std::vector<engine::Vec3> points,
                    std::function<void(engine::Runtime&, engine::Object& waypoint, int index)> dress = {});

    // Names of the states played since the last call, as "object: state".
    std::vector<std::string> takePlayed();
    int countPlayed(const std::vector<std::string>& played, const std::string& entry) const;

    engine::Template coinTemplate();
};

} // namespace runner_test
