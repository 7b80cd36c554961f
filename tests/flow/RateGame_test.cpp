/*
 * Covers the rating prompt: showing it, following the store link, and keeping a single instance.
 * make() builds a RateGame with a hidden prompt and a chosen link, then steps once so that
 * start-up has run. RateUs saves a flag, hands the link to the runtime's URL opener and hides the
 * prompt whether or not the link opened.
 */
#include "flow/RateGame.hpp"
#include "tests/flow/SmallScene.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace {

using testing_support::EngineFixture;

class RateGameTest : public EngineFixture {
protected:
    // The given link goes into android_URL, while iOS_URL holds a different one, so the link that
    // was opened shows which field was used.
    engine::Ref<RateGame> make(std::string link) {
        engine::Object& o = flow_tests::spawn(rt(), [&](engine::Runtime& r) -> engine::Object& {
            engine::Object& root = r.create("RateGame");
            auto& rate = root.add<RateGame>();
            rate.android_URL = link;
            rate.iOS_URL = "https://example.com/ios";
            engine::Object& prompt = r.create("Prompt");
            prompt.setActive(false);
            rate.rateAppCanvas = prompt;
            return root;
        });
        // Taken before the step, because a second instance is removed during it. A Ref then reads
        // as false, where a plain reference would dangle.
        engine::Ref<RateGame> made(o.get<RateGame>());
        step();
        return made;
    }
};

TEST_F(RateGameTest, RatingSavesTheFlagOpensTheStoreLinkAndHidesThePrompt) {
    RateGame& rate = *make("https://example.com/android");
    rate.ShowRateApp();
    EXPECT_TRUE(rate.rateAppCanvas->activeSelf());
    rate.RateUs();
    step();
    EXPECT_EQ(rt().prefs().getInt("AlreadyRated", 0), 1);
    EXPECT_EQ(urls->opened, std::vector<std::string>{"https://example.com/android"});
    EXPECT_FALSE(rate.rateAppCanvas->activeSelf());
    rate.ShowRateApp();
    EXPECT_TRUE(rate.rateAppCanvas->activeSelf()) << "nothing reads the flag, so the prompt still shows";
}

TEST_F(RateGameTest, ALinkTheOpenerRefusesIsLoggedAndThePromptStillCloses) {
    // Replaces the fixture's recording opener with the system one, which turns the file link down.
    // It is installed before the prompt is used, so RateUs meets the refusal.
    rt().setUrlOpener(std::make_shared<engine::SystemUrlOpener>());
    RateGame& rate = *make("file:///etc/passwd");
    rate.ShowRateApp();
    rate.RateUs();
    EXPECT_FALSE(rate.rateAppCanvas->activeSelf());
    const auto& log = rt().log().recent();
    EXPECT_FALSE(log.empty());
    EXPECT_NE(log.back().find("store link could not be opened"), std::string::npos);
}

TEST_F(RateGameTest, ASecondPromptRemovesItself) {
    engine::Ref<RateGame> first = make("https://example.com/a");
    engine::Ref<RateGame> second = make("https://example.com/b");
    // The first instance keeps the static and the newcomer is already gone when make() returns, so
    // its Ref is empty.
    EXPECT_FALSE(second);
    EXPECT_EQ(RateGame::Instance, first);
}

} // namespace
