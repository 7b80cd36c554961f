/*
 * Reads themes, rate prompt settings and tutorial cells from JSON files into the structures the
 * flow code uses. Each loader takes the file apart entry by entry, keeps what is usable and adds a
 * line to the caller's problem list for what it rejects. A faulty file thus yields an empty result
 * or leaves defaults in place, and the caller decides how to show the problems.
 */
#include "content/FlowTuning.hpp"

#include "content/ClipFiles.hpp"
#include "content/JsonData.hpp"
#include "content/TuningFields.hpp"
#include "flow/RateGame.hpp"

#include <algorithm>

namespace content {

namespace {

constexpr std::string_view themesFile = "tuning/themes.json";
constexpr std::string_view ratePromptFile = "tuning/rate_prompt.json";
constexpr std::string_view tutorialFile = "tutorial.json";
// The message in loadTutorialCells spells out "0 to 24", so the two must change together.
constexpr int boardCells = 25;

} // namespace

std::vector<Vrelmont::VrelThemeManager::Theme> loadThemes(const engine::Resources& resources,
                                                          std::vector<std::string>& problems) {
    std::vector<Vrelmont::VrelThemeManager::Theme> themes;
    nlohmann::json file = readJson(resources, themesFile, problems);
    // Without a JSON object there is nothing to read, and the caller gets an empty list.
    if (!file.is_object())
        return themes;
    TuningFields fields{std::string(themesFile), problems};
    if (!file.contains("themes") || !file["themes"].is_array()) {
        fields.report("themes", "expected a list of themes");
        return themes;
    }
    // The catalogue's own faults are reported by the sound loaders.
    std::vector<std::string> catalogueProblems;
    const std::vector<ClipFile> clips = readClipFiles(resources, catalogueProblems);
    const nlohmann::json& list = file["themes"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Names the entry in reports by its position from zero, so the second theme's sky is
        // "themes[1].skyColorTop".
        std::string where = "themes[" + std::to_string(i) + "]";
        if (!list[i].is_object()) {
            fields.report(where, "expected an object");
            continue;
        }
        // All three colours are read before any is tested, so one run can report every bad colour
        // of a theme.
        auto bottom = fields.color(list[i], "skyColorBottom", where + ".skyColorBottom");
        auto top = fields.color(list[i], "skyColorTop", where + ".skyColorTop");
        auto building = fields.color(list[i], "buildingColor", where + ".buildingColor");
        engine::AudioClip music;
        if (auto name = fields.text(list[i], "music")) {
            // A theme may only name a catalogue clip that is marked as music. An unknown or
            // unmarked name is reported and leaves the clip empty, but the theme itself survives.
            const auto clip =
                std::find_if(clips.begin(), clips.end(), [&](const ClipFile& c) { return c.name == *name; });
            if (clip == clips.end())
                fields.report(where + ".music", "no clip named \"" + *name + "\" in audio/clips.json");
            else if (!clip->isMusic)
                fields.report(where + ".music", "clip \"" + *name + "\" is not marked \"loop\"");
            else
                music.name = *name;
        }
        // Colours decide whether a theme counts; music does not.
        if (bottom && top && building)
            themes.push_back({*bottom, *top, *building, std::move(music)});
    }
    if (themes.empty())
        fields.report("themes", "no usable theme; the sky and buildings keep their colours");
    return themes;
}

// Each field is written only when its value could be read, so the prompt must already hold its
// defaults.
void loadRatePrompt(const engine::Resources& resources, RateGame& prompt,
                    std::vector<std::string>& problems) {
    nlohmann::json file = readJson(resources, ratePromptFile, problems);
    if (!file.is_object())
        return;
    TuningFields fields{std::string(ratePromptFile), problems};
    if (auto link = fields.text(file, "android_URL"))
        prompt.android_URL = *link;
    if (auto link = fields.text(file, "iOS_URL"))
        prompt.iOS_URL = *link;
    if (auto first = fields.integer(file, "firstShowIndex"))
        prompt.firstShowIndex = *first;
    if (auto frequency = fields.integer(file, "showFrequency", ranges::notNegative))
        prompt.showFrequency = *frequency;
    // Tests the link the prompt ends up with, so a default left in place is checked as well. A bad
    // link is reported but stays stored.
    if (!prompt.android_URL.starts_with("https://"))
        fields.report("android_URL", "expected an https:// link; the rate button will not open it");
}

TutorialCells loadTutorialCells(const engine::Resources& resources, std::vector<std::string>& problems) {
    TutorialCells tutorial;
    const nlohmann::json file = readJson(resources, tutorialFile, problems);
    const TuningFields fields{std::string(tutorialFile), problems};
    auto readCells = [&](const char* key, std::vector<int>& out) {
        // The key is checked before file[key] because indexing a const JSON object with an absent
        // key is undefined. An unreadable file is reported here too, once for each list.
        if (!file.is_object() || !file.contains(key) || !file[key].is_array()) {
            fields.report(key, "expected a list of cell indices");
            return;
        }
        for (const auto& cell : file[key])
            if (cell.is_number_integer() && cell.get<int>() >= 0 && cell.get<int>() < boardCells)
                out.push_back(cell.get<int>());
            else
                fields.report(key, cell.dump() + " is not a cell index (0 to 24)");
    };
    readCells("toGreyOut1", tutorial.toGreyOut1);
    readCells("toGreyOut2", tutorial.toGreyOut2);
    return tutorial;
}

} // namespace content
