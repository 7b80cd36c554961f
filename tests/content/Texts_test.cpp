/*
 * Checks how text lines are loaded for a language and how they reach the screens. The fixture
 * links the shipped content into a temporary folder, a test swaps single text files there, and
 * Texts::load then reads the folder and reports faults through a list. A further fixture runs the
 * whole game on such a folder, and the last test covers how a system locale becomes a language
 * code.
 */
#include "content/TextKeys.hpp"
#include "content/Texts.hpp"

#include "content/Scenes.hpp"
#include "engine/Ui.hpp"
#include "tests/support/ContentLayer.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

namespace {

using content::Texts;

class TextsTest : public testing::Test {
protected:
    TextsTest() { testing_support::linkRealContent(root); }

    Texts load(std::string_view language) { return Texts::load(engine::Resources(root), language, problems); }

    // The order of these members matters: root is built from dir, so dir has to be declared first.
    // Both exist by the time the constructor body links the content.
    testing_support::TempDir dir;
    std::filesystem::path root = dir.path() / "content";
    std::vector<std::string> problems;
};

TEST_F(TextsTest, ATranslationReplacesItsLinesAndLeavesTheRestInEnglish) {
    testing_support::replaceContentFile(root, "text/de.json",
                                        R"({"win.title": "GESCHAFFT!", "hud.power": "KRAFT: {}"})");
    const Texts texts = load("de");
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(texts[textkeys::winTitle], "GESCHAFFT!");
    EXPECT_EQ(texts[textkeys::hudPower], "KRAFT: {}");
    EXPECT_EQ(texts[textkeys::loseTitle], "DEFEATED");
}

TEST_F(TextsTest, ALanguageWithoutAFileIsEnglishWithoutComplaint) {
    const Texts texts = load("fr");
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(texts[textkeys::winTitle], "LEVEL COMPLETE!");
}

TEST_F(TextsTest, ABadTranslatedLineKeepsTheEnglishOne) {
    testing_support::replaceContentFile(root, "text/de.json", R"({"hud.power": "KRAFT"})");
    const Texts texts = load("de");
    ASSERT_EQ(problems.size(), 1u);
    // The English line holds one placeholder and the German one none, so the number would be lost.
    // The line is refused and the English text stays.
    EXPECT_EQ(problems[0], "text/de.json: hud.power: needs 1 \"{}\" for its number, has 0");
    EXPECT_EQ(texts[textkeys::hudPower], "POWER: {}");
}

TEST_F(TextsTest, AMissingLineShowsItsKey) {
    testing_support::replaceContentFile(root, "text/en.json", R"({"win.title": "WON"})");
    const Texts texts = load("en");
    EXPECT_EQ(texts[textkeys::winTitle], "WON");
    EXPECT_EQ(texts[textkeys::loseTitle], "lose.title");
    // The replaced English file holds one key, so each of the others is reported once.
    EXPECT_EQ(problems.size(), textkeys::all.size() - 1);
}

TEST_F(TextsTest, EveryKeyTheGameShowsIsInTheShippedFile) {
    const Texts texts = load("en");
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    for (const content::TextKey& key : textkeys::all)
        EXPECT_NE(texts[key], key.name) << key.name;
}

class TranslatedScene : public testing_support::EngineFixture {};

TEST_F(TranslatedScene, TheScreensShowTheLinesOfThePlayersLanguage) {
    const std::filesystem::path root = dir().path() / "content";
    testing_support::linkRealContent(root);
    testing_support::replaceContentFile(root, "text/de.json",
                                        R"({"win.title": "GESCHAFFT!", "hud.power": "KRAFT: {}"})");
    // The resources must point at the changed folder before installGame reads the texts, and the
    // scene is loaded after that.
    rt().resources() = engine::Resources(root);
    ASSERT_TRUE(content::installGame(rt(), "de").empty());
    rt().loadSceneNow(content::runnerScene);
    step();
    EXPECT_EQ(rt().find("ScreensCanvas")->find("WinScreen/Panel/Title")->get<engine::Text>()->text,
              "GESCHAFFT!");
    // The placeholder of the German line has been filled with the power at the start, 0.
    EXPECT_EQ(rt().find("HudCanvas")->find("TopHalf/Power/Text")->get<engine::Text>()->text, "KRAFT: 0");
    EXPECT_EQ(rt().find("ScreensCanvas")->find("LoseScreen/Panel/Title")->get<engine::Text>()->text,
              "DEFEATED");
}

TEST(LanguageOfLocale, TakesTwoLowerCaseLettersOrNothing) {
    // Two lower-case letters are not enough, what follows counts too: "de_DE.UTF-8" and "en@latin"
    // give a language, "de/../x" gives none. This keeps path pieces out of the language code.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"de_DE.UTF-8", "de"}, {"fr", "fr"},      {"pt_BR", "pt"}, {"C", ""}, {"POSIX", ""},
        {"C.UTF-8", ""},       {"../../etc", ""}, {"de/../x", ""}, {"", ""},  {"en@latin", "en"}};
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(content::languageOfLocale(locale), language) << locale;
}

} // namespace
