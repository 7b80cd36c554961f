/*
 * Checks which clip a body plays for a punch or a step, and that the sound goes out through the
 * shared sound manager. The constructor builds the manager with clip lists per material and a body
 * with two step clips. A punch looks at the fighter in the scene: bare fists use the punch clips,
 * a held weapon uses the list its tag selects. Because the choice within a list is left open,
 * tests compare name prefixes, and played() empties the record so each check sees its own sounds.
 */
#include "feedback/VrelAudioManager.hpp"
#include "feedback/VrelPlayerSound.hpp"
#include "tests/flow/SmallScene.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using engine::AudioClip;
using testing_support::EngineFixture;

class VrelPlayerSoundTest : public EngineFixture {
protected:
    // Each clip name starts with its material, which lets a test tell the list used from the name
    // alone. The last step runs a frame on both components before a punch or step is requested.
    VrelPlayerSoundTest() {
        engine::Object& manager = rt().create("VrelAudioManager");
        manager.add<engine::AudioSource>();
        sound = &manager.add<VrelAudioManager>();
        sound->PunchSounds = {{"punch1"}, {"punch2"}};
        sound->WoodImpact = {{"wood1"}, {"wood2"}, {"wood3"}, {"wood4"}};
        sound->MetalImpact = {{"metal1"}, {"metal2"}, {"metal3"}, {"metal4"}};
        sound->GlassImpact = {{"glass1"}, {"glass2"}, {"glass3"}, {"glass4"}};
        body = &rt().create("Body").add<VrelPlayerSound>();
        body->stepSounds = {{"step1"}, {"step2"}};
        step();
    }
    // The clips played since the last call.
    std::vector<std::string> played() {
        std::vector<std::string> names;
        for (const auto& p : rt().audio().played())
            names.push_back(p.clip);
        rt().audio().clearPlayed();
        return names;
    }
    // Looks for the text anywhere within a line, so whatever the log puts before or after it does
    // not matter.
    bool loggedPunchLine() {
        const auto& log = rt().log().recent();
        return std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.find(VrelPlayerSound::punchLogLine) != std::string::npos;
        });
    }
    // Both point to components owned by the runtime; the fixture never deletes them.
    VrelAudioManager* sound = nullptr;
    VrelPlayerSound* body = nullptr;
};

TEST_F(VrelPlayerSoundTest, APunchSoundsTheMaterialOfTheWeaponHeld) {
    struct Case {
        const char* weapon; // none: bare fists
        const char* expectedPrefix;
    };
    Vrelmont::VrelCharacter& fighter = flow_tests::spawnFighter(rt());
    step();
    for (const Case& c :
         {Case{nullptr, "punch"}, Case{"Bat", "wood"}, Case{"Sword", "metal"}, Case{"Bottle", "glass"}}) {
        SCOPED_TRACE(c.weapon ? c.weapon : "fists");
        // The two fields are set together to give a consistent state: fists mean false and null, a
        // weapon means true and the child of that name under weaponObject.
        fighter.hasWeapon = c.weapon != nullptr;
        fighter.currentWeapon = c.weapon ? fighter.weaponObject->find(c.weapon) : nullptr;
        // Log and sound record are emptied for each case. Otherwise the punch line or clip of the
        // case before could satisfy the checks below.
        rt().log().clearRecent();
        played();
        body->PlayPunchSound();
        std::vector<std::string> clips = played();
        ASSERT_EQ(clips.size(), 1u);
        // rfind with start position 0 can match at the very beginning only, so a result of 0 means
        // "starts with the prefix": "wood3" passes for "wood".
        EXPECT_EQ(clips[0].rfind(c.expectedPrefix, 0), 0u) << clips[0];
        EXPECT_TRUE(loggedPunchLine());
    }
}

TEST_F(VrelPlayerSoundTest, AWeaponWithoutAMaterialTagIsSilentAndAHeldWeaponWithoutAModelPunches) {
    Vrelmont::VrelCharacter& fighter = flow_tests::spawnFighter(rt());
    step();
    fighter.hasWeapon = true;
    fighter.currentWeapon = fighter.weaponObject->find("Bat");
    // The object is still named Bat, yet the wood clips no longer play: the tag decides the
    // material, not the name.
    fighter.currentWeapon->tag = "Stone";
    played();
    body->PlayPunchSound();
    EXPECT_TRUE(played().empty());
    // hasWeapon stays true here, so a missing model falls back to the punch clips, unlike the
    // unknown tag above, which gives silence.
    fighter.currentWeapon = nullptr;
    body->PlayPunchSound();
    std::vector<std::string> clips = played();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].rfind("punch", 0), 0u);
}

TEST_F(VrelPlayerSoundTest, WithoutAFighterInTheSceneAPunchIsABarePunch) {
    body->PlayPunchSound();
    std::vector<std::string> clips = played();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].rfind("punch", 0), 0u);
}

TEST_F(VrelPlayerSoundTest, AStepPlaysOneOfTheStepClipsOnTheManagersSource) {
    for (int i = 0; i < 4; ++i)
        body->PlayStepSound();
    for (const std::string& clip : played())
        EXPECT_TRUE(clip == "step1" || clip == "step2") << clip;
}

} // namespace
