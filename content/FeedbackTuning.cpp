/*
 * Reads the sound, haptics and attribution data into the values and components that use them. Each
 * loader opens its file anew, adds what is wrong to the caller's problem list and falls back to a
 * default or an empty result, so loading goes on after a fault. Clip names are checked against the
 * catalogue through clipNamed and clipList, while two tables tie the slot names in the data to
 * members of the sound manager. The ducking loader uses the same tables to turn slot names into
 * clip names.
 */
#include "content/FeedbackTuning.hpp"

#include "content/JsonData.hpp"
#include "content/TuningFields.hpp"
#include "feedback/AttributionConfig.hpp"
#include "feedback/VrelAudioManager.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

namespace content {

namespace {

constexpr std::string_view attributionFile = "tuning/attribution.json";
constexpr std::string_view hapticsFile = "tuning/haptics.json";
constexpr std::string_view soundsFile = "tuning/sounds.json";
constexpr std::string_view clipsFile = "audio/clips.json";

// Pairs a slot's name in the data with a pointer to the member it fills, so one loop can set them
// all.
struct ClipSlot {
    std::string_view name;
    VrelAudioManager::Clip VrelAudioManager::*slot;
};
struct ListSlot {
    std::string_view name;
    VrelAudioManager::Clips VrelAudioManager::*slot;
    bool drawnAtRandom; // a uniform pick needs at least one clip
};

using M = VrelAudioManager;
// A single-clip slot can be filled from the data only if it has a row here; other names are
// reported as unknown.
constexpr std::array clipSlots{
    ClipSlot{"WinSound", &M::WinSound},
    ClipSlot{"Victory_Male04", &M::Victory_Male04},
    ClipSlot{"Start_Male04", &M::Start_Male04},
    ClipSlot{"Loser_Male04", &M::Loser_Male04},
    ClipSlot{"FinalFight_Male04", &M::FinalFight_Male04},
    ClipSlot{"BossFight_Male04", &M::BossFight_Male04},
    ClipSlot{"dash", &M::dash},
    ClipSlot{"collect_item_11", &M::collect_item_11},
    ClipSlot{"collect_item_12", &M::collect_item_12},
    ClipSlot{"happy_collect_item_04", &M::happy_collect_item_04},
    ClipSlot{"bubble_effect_04", &M::bubble_effect_04},
    ClipSlot{"cork_pop_open_bottle_boing_01", &M::cork_pop_open_bottle_boing_01},
    ClipSlot{"collectBonus", &M::collectBonus},
    ClipSlot{"completeLink", &M::completeLink},
};
// The flag must match how the sound manager picks from the list: a true row makes an empty list a
// reported problem.
constexpr std::array listSlots{
    ListSlot{"PositiveSounds", &M::PositiveSounds, true},
    ListSlot{"Death_Male5Sounds", &M::Death_Male5Sounds, true},
    ListSlot{"PunchSounds", &M::PunchSounds, true},
    ListSlot{"SimplePunchSounds", &M::SimplePunchSounds, true},
    ListSlot{"WoodImpact", &M::WoodImpact, false},
    ListSlot{"MetalImpact", &M::MetalImpact, false},
    ListSlot{"GlassImpact", &M::GlassImpact, false},
    ListSlot{"BodyFallSounds", &M::BodyFallSounds, true},
    ListSlot{"JumpSounds", &M::JumpSounds, true},
    ListSlot{"collectSounds", &M::collectSounds, false},
    ListSlot{"whooshSounds", &M::whooshSounds, true},
    ListSlot{"comedy_bite_chew", &M::comedy_bite_chew, true},
};

// Gives an empty set when the catalogue cannot be used, and then each clip name checked against it
// is reported as unknown. Every call reads the file again, so callers keep the set for all their
// checks.
std::set<std::string, std::less<>> knownClips(const engine::Resources& resources,
                                              std::vector<std::string>& problems) {
    std::set<std::string, std::less<>> names;
    nlohmann::json catalogue = readJson(resources, clipsFile, problems);
    if (catalogue.is_object() && catalogue.contains("clips") && catalogue["clips"].is_object())
        for (const auto& [name, recipe] : catalogue["clips"].items())
            names.insert(name);
    return names;
}

// A clip name, checked against the catalogue; an empty name is an empty slot.
engine::AudioClip clipNamed(const nlohmann::json& value, const std::string& field,
                            const std::set<std::string, std::less<>>& known, const TuningFields& fields) {
    if (!value.is_string()) {
        fields.report(field, "expected a clip name");
        return {};
    }
    std::string name = value.get<std::string>();
    // The empty name passes without a look at the catalogue, which lets the data leave a slot
    // silent on purpose.
    if (!name.empty() && !known.contains(name)) {
        fields.report(field, "no clip named \"" + name + "\" in " + std::string(clipsFile));
        return {};
    }
    return {name};
}

// The result can be shorter than the list in the data, because refused and empty names are
// dropped: ["a", "", "b"] with both names known gives two clips.
std::vector<engine::AudioClip> clipList(const nlohmann::json& value, const std::string& field,
                                        const std::set<std::string, std::less<>>& known,
                                        const TuningFields& fields) {
    std::vector<engine::AudioClip> clips;
    if (!value.is_array()) {
        fields.report(field, "expected a list of clip names");
        return clips;
    }
    for (std::size_t i = 0; i < value.size(); ++i)
        if (engine::AudioClip clip =
                clipNamed(value[i], field + "[" + std::to_string(i) + "]", known, fields);
            !clip.empty())
            clips.push_back(std::move(clip));
    return clips;
}

} // namespace

std::optional<std::string> loadAttributionToken(const engine::Resources& resources,
                                                std::vector<std::string>& problems) {
    // Follows the place the token was looked for, so that the messages below name the variable or
    // the file field to correct.
    std::string source = std::string(attributionTokenVariable);
    std::optional<std::string> token;
    // A variable that is set but empty counts as unset. When it has a value the file is not read
    // at all, and a malformed value is refused below without falling back to the file.
    if (const char* fromEnvironment = std::getenv(source.c_str()); fromEnvironment && *fromEnvironment) {
        token = fromEnvironment;
    } else {
        source = std::string(attributionFile) + ": appToken";
        nlohmann::json file = readJson(resources, attributionFile, problems);
        if (file.is_object())
            token = TuningFields{std::string(attributionFile), problems}.text(file, "appToken");
    }
    if (!token) {
        problems.push_back(source + ": no app token; install attribution stays off");
        return std::nullopt;
    }
    if (!AttributionConfig::IsValidAppToken(*token)) {
        // The message carries the masked form, since problem lines end up in the log.
        problems.push_back(source + ": the app token must be 12 lower-case letters or digits (got " +
                           AttributionConfig::MaskedToken(*token) + "); install attribution stays off");
        return std::nullopt;
    }
    return token;
}

float loadHapticHold(const engine::Resources& resources, std::vector<std::string>& problems) {
    nlohmann::json file = readJson(resources, hapticsFile, problems);
    // A missing or unreadable file and a refused value both end in a hold of 0.
    if (!file.is_object())
        return 0;
    TuningFields fields{std::string(hapticsFile), problems};
    return fields.number(file, "invokeDelay", ranges::notNegative).value_or(0);
}

void loadSoundSlots(const engine::Resources& resources, VrelAudioManager& sounds,
                    std::vector<std::string>& problems) {
    nlohmann::json file = readJson(resources, soundsFile, problems);
    if (!file.is_object())
        return;
    TuningFields fields{std::string(soundsFile), problems};
    // Points into `file`, which must stay alive and unchanged while the slots are read.
    const nlohmann::json* slots = file.contains("VrelAudioManager") ? &file["VrelAudioManager"] : nullptr;
    if (!slots || !slots->is_object()) {
        fields.report("VrelAudioManager", "expected an object of clip slots");
        return;
    }
    // Read once here and shared by all the slots.
    std::set<std::string, std::less<>> known = knownClips(resources, problems);
    for (const auto& [name, value] : slots->items()) {
        std::string field = "VrelAudioManager." + name;
        auto single = std::find_if(clipSlots.begin(), clipSlots.end(),
                                   [&](const ClipSlot& s) { return s.name == name; });
        auto list = std::find_if(listSlots.begin(), listSlots.end(),
                                 [&](const ListSlot& s) { return s.name == name; });
        if (single != clipSlots.end())
            sounds.*(single->slot) = clipNamed(value, field, known, fields);
        else if (list != listSlots.end())
            sounds.*(list->slot) = clipList(value, field, known, fields);
        else
            fields.report(field, "the sound manager has no such slot");
    }
    // Goes over the table rather than the data, so a list the data leaves out is caught as well as
    // one whose names were all refused.
    for (const ListSlot& list : listSlots)
        if (list.drawnAtRandom && (sounds.*(list.slot)).empty())
            fields.report("VrelAudioManager." + std::string(list.name),
                          "a list drawn from at random needs a clip");
    // Compares the lists after refused names were dropped: three clips each, with one unknown wood
    // clip, leaves 2 against 3 and adds this problem to the one for the name.
    if (sounds.WoodImpact.size() != sounds.MetalImpact.size() ||
        sounds.WoodImpact.size() != sounds.GlassImpact.size())
        fields.report("VrelAudioManager",
                      "WoodImpact, MetalImpact and GlassImpact must hold the same number of clips");
}

std::vector<engine::AudioClip> loadStepSounds(const engine::Resources& resources,
                                              std::vector<std::string>& problems) {
    nlohmann::json file = readJson(resources, soundsFile, problems);
    if (!file.is_object())
        return {};
    TuningFields fields{std::string(soundsFile), problems};
    const nlohmann::json* player = file.contains("VrelPlayerSound") ? &file["VrelPlayerSound"] : nullptr;
    // The key has to be known to exist before the lookup below, because indexing a const JSON
    // object with a missing key is undefined.
    if (!player || !player->is_object() || !player->contains("stepSounds")) {
        fields.report("VrelPlayerSound.stepSounds", "missing");
        return {};
    }
    std::vector<engine::AudioClip> steps = clipList((*player)["stepSounds"], "VrelPlayerSound.stepSounds",
                                                    knownClips(resources, problems), fields);
    // Comes on top of the problems of single names, and the empty list is still returned.
    if (steps.empty())
        fields.report("VrelPlayerSound.stepSounds", "a list drawn from at random needs a clip");
    return steps;
}

MusicDucking loadMusicDucking(const engine::Resources& resources, std::vector<std::string>& problems) {
    // Holds the defaults, which every early return below hands back for whatever was not read.
    MusicDucking ducking;
    nlohmann::json file = readJson(resources, soundsFile, problems);
    // The section is optional: without it the defaults stand and nothing is reported.
    if (!file.is_object() || !file.contains("music"))
        return ducking;
    TuningFields fields{std::string(soundsFile), problems};
    const nlohmann::json& music = file["music"];
    if (!music.is_object()) {
        fields.report("music", "expected an object");
        return ducking;
    }
    engine::MusicDuck& duck = ducking.duck;
    // Each value falls back on its own, so one refused number does not discard the others.
    duck.level = fields.number(music, "duckLevel", ranges::chance, "music.duckLevel").value_or(duck.level);
    duck.down = fields.number(music, "duckDown", ranges::notNegative, "music.duckDown").value_or(duck.down);
    duck.hold = fields.number(music, "duckHold", ranges::notNegative, "music.duckHold").value_or(duck.hold);
    duck.up = fields.number(music, "duckUp", ranges::notNegative, "music.duckUp").value_or(duck.up);
    if (!music.contains("ducksUnder"))
        return ducking;
    // The list names slots, not clips. The clips are looked up in the same file's sound manager
    // section, so a slot given another clip ducks the music under that one without a change here.
    const nlohmann::json& under = music["ducksUnder"];
    const nlohmann::json* slots = file.contains("VrelAudioManager") ? &file["VrelAudioManager"] : nullptr;
    if (!under.is_array()) {
        fields.report("music.ducksUnder", "expected a list of the sound manager's slots");
        return ducking;
    }
    for (std::size_t i = 0; i < under.size(); ++i) {
        const std::string field = "music.ducksUnder[" + std::to_string(i) + "]";
        // Anything but a string becomes the empty name, which matches no slot and so is reported
        // below with its original value.
        const std::string name = under[i].is_string() ? under[i].get<std::string>() : "";
        const bool isSlot = std::any_of(clipSlots.begin(), clipSlots.end(),
                                        [&](const ClipSlot& s) { return s.name == name; }) ||
                            std::any_of(listSlots.begin(), listSlots.end(),
                                        [&](const ListSlot& s) { return s.name == name; });
        if (!isSlot) {
            fields.report(field, under[i].dump() + " is not a slot of the sound manager");
            continue;
        }
        // A real slot that the data does not fill adds no clip and is not a fault here.
        if (!slots || !slots->is_object() || !slots->contains(name))
            continue;
        const nlohmann::json& value = (*slots)[name];
        // Wraps a single clip in a list so that both kinds of slot share the loop: "WinSound": "a"
        // adds a, "PunchSounds": ["b", "c"] adds b and c. Names are not checked against the
        // catalogue here; loadSoundSlots does that for the same slots.
        for (const nlohmann::json& clip : value.is_array() ? value : nlohmann::json::array({value}))
            if (clip.is_string() && !clip.get<std::string>().empty())
                ducking.clips.insert(clip.get<std::string>());
    }
    return ducking;
}

InterfaceSounds loadInterfaceSounds(const engine::Resources& resources, std::vector<std::string>& problems) {
    InterfaceSounds clips;
    nlohmann::json file = readJson(resources, soundsFile, problems);
    // The section and both of its keys are optional; what is absent stays an empty clip without a
    // problem line.
    if (!file.is_object() || !file.contains("interface") || !file["interface"].is_object())
        return clips;
    TuningFields fields{std::string(soundsFile), problems};
    std::set<std::string, std::less<>> known = knownClips(resources, problems);
    const nlohmann::json& section = file["interface"];
    if (section.contains("buttonClick"))
        clips.buttonClick = clipNamed(section["buttonClick"], "interface.buttonClick", known, fields);
    if (section.contains("weaponReady"))
        clips.weaponReady = clipNamed(section["weaponReady"], "interface.weaponReady", known, fields);
    return clips;
}

} // namespace content
