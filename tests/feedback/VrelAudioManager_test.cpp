/*
 * Exercises the sound manager through the runtime's record of played clips, with no need to hear
 * anything. Tests load a small scene holding a manager and its audio source, call the play methods
 * on the static Instance and compare clip names in order. Since that Instance outlives a scene
 * load, each further load brings a second manager that has to give way to the first. Delayed
 * sounds also depend on the stepped clock and its time scale.
 */
#include "feedback/VrelAudioManager.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using testing_support::EngineFixture;

class VrelAudioManagerTest : public EngineFixture {
protected:
    // Every load brings a sound manager, as the game scene does.
    void load() {
        rt().registerScene("Runner", [](engine::Runtime& r) {
            engine::Object& o = r.create("VrelAudioManager");
            o.add<engine::AudioSource>();
            o.add<VrelAudioManager>().collectSounds = {{"collect1"}, {"collect2"}};
            r.create("SceneObject");
        });
        rt().loadSceneNow("Runner");
        step();
    }
    // Valid after load() has run: before that no manager of this test has set the static.
    VrelAudioManager& sound() { return *VrelAudioManager::Instance; }
    std::vector<std::string> played() {
        std::vector<std::string> names;
        for (const auto& p : rt().audio().played())
            names.push_back(p.clip);
        return names;
    }
};

TEST_F(VrelAudioManagerTest, ADelayedSoundWhoseWaitSpansASceneLoadStillPlays) {
    load();
    const VrelAudioManager* first = &sound();
    sound().PlaySoundDelayed({"loser"}, 1.0f);
    step();
    // The load is requested while the one-second wait is running, and the following steps carry it
    // out. Two frames are far too short for the sound to fall due, so nothing may have played yet.
    rt().loadScene("Runner");
    step(2);
    EXPECT_EQ(&sound(), first) << "the first manager lives on; the reload's copy removed itself";
    EXPECT_TRUE(played().empty());
    stepSeconds(1.0f);
    EXPECT_EQ(played(), std::vector<std::string>{"loser"});
}

TEST_F(VrelAudioManagerTest, ADelayedSoundWaitsGameTimeSoSlowMotionStretchesIt) {
    load();
    rt().setTimeScale(0.1f);
    sound().PlaySoundDelayed({"positive1"}, 0.5f);
    // stepSeconds counts unscaled time. At a scale of 0.1 the wait of 0.5 s takes 5 s: 4.9 s gives
    // 0.49 s of game time, and 0.2 s more gives 0.51 s.
    stepSeconds(4.9f);
    EXPECT_TRUE(played().empty());
    stepSeconds(0.2f);
    EXPECT_EQ(played(), std::vector<std::string>{"positive1"});
}

TEST_F(VrelAudioManagerTest, SoundsOverlapOnTheOneSourceAndEmptySlotsPlayNothing) {
    load();
    sound().PlaySound({"punch1"});
    sound().PlaySound({"punch2"});
    // The scene assigns no clip to this slot, so the request must add nothing to the record.
    sound().PlaySound(sound().Start_Male04);
    EXPECT_EQ(played(), (std::vector<std::string>{"punch1", "punch2"}));
}

TEST_F(VrelAudioManagerTest, PlaySoundIndexPlaysTheIndexedClipAndToleratesAnEmptyList) {
    load();
    sound().PlaySoundIndex({}, 0);
    // Indexes count from zero, so 1 picks "collect2".
    sound().PlaySoundIndex(sound().collectSounds, 1);
    EXPECT_EQ(played(), std::vector<std::string>{"collect2"});
}

TEST_F(VrelAudioManagerTest, RandomPicksCoverTheWholeListAndAnEmptyListIsASetupError) {
    load();
    const std::vector<AudioClip> clips{{"a"}, {"b"}, {"c"}};
    std::set<std::string> seen;
    // With even, independent picks, the chance that 60 draws miss one of three clips is below one
    // in a billion.
    for (int i = 0; i < 60; ++i)
        seen.insert(sound().RandomClip(clips).name);
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_THROW(sound().RandomClip({}), engine::SetupError);
}

TEST_F(VrelAudioManagerTest, WithTheListenerMutedEveryOperationStillRuns) {
    load();
    rt().audio().setListenerVolume(0);
    sound().PlaySound({"win"});
    ASSERT_EQ(rt().audio().played().size(), 1u);
    EXPECT_EQ(rt().audio().played().front().listenerVolume, 0);
}

} // namespace
