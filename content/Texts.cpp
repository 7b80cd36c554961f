/*
 * Loads the text of one language into a map and answers lookups from it. Texts::load reads English
 * first and then lays the translation over it, so a line the translation lacks or gets wrong keeps
 * its English text. The two locale functions at the end work out a language code that can be
 * passed to load.
 */
#include "content/Texts.hpp"

#include "content/JsonData.hpp"
#include "content/TextKeys.hpp"

#include <algorithm>
#include <cstdlib>

namespace content {

namespace {

// Steps past both characters of a match, so matches don't overlap: "{} of {}" gives 2, and "{0}"
// gives 0.
int slotsIn(std::string_view text) {
    int slots = 0;
    for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2))
        ++slots;
    return slots;
}

// The pointer leads into the constant array, so it stays valid for the whole run.
const TextKey* knownKey(std::string_view name) {
    const auto found = std::find_if(textkeys::all.begin(), textkeys::all.end(),
                                    [name](const TextKey& key) { return key.name == name; });
    return found == textkeys::all.end() ? nullptr : &*found;
}

} // namespace

Texts Texts::load(const engine::Resources& resources, std::string_view language,
                  std::vector<std::string>& problems) {
    Texts texts;
    texts.read(resources, baseLanguage, true, problems);
    // A language without a file is no fault and leaves plain English, whereas the English file is
    // read without this test.
    if (!language.empty() && language != baseLanguage &&
        std::filesystem::exists(resources.root() / "text" / (std::string(language) + ".json")))
        texts.read(resources, language, false, problems);
    return texts;
}

void Texts::read(const engine::Resources& resources, std::string_view language, bool base,
                 std::vector<std::string>& problems) {
    const std::string file = "text/" + std::string(language) + ".json";
    const nlohmann::json json = readJson(resources, file, problems);
    if (json.is_null())
        return;
    if (!json.is_object()) {
        problems.push_back(file + ": must be one object of \"key\": \"text\" lines");
        return;
    }
    std::vector<std::string> reported;
    for (const auto& [name, value] : json.items()) {
        const TextKey* key = knownKey(name);
        if (!key) {
            problems.push_back(file + ": " + name + ": the game never shows this line");
            continue;
        }
        std::string fault;
        if (!value.is_string())
            fault = "must be a string";
        else if (const int slots = slotsIn(value.get_ref<const std::string&>()); slots != key->slots)
            fault = "needs " + std::to_string(key->slots) + " \"{}\" for its number, has " +
                    std::to_string(slots);
        if (fault.empty()) {
            lines_.insert_or_assign(name, value.get<std::string>());
            continue;
        }
        // A translation's bad line leaves the English one; a bad English line shows its key.
        problems.push_back(file + ": " + name + ": " + fault);
        // Remembered so that the final pass doesn't call a faulty line missing as well.
        reported.push_back(name);
    }
    if (!base)
        return;
    for (const TextKey& key : textkeys::all)
        if (!lines_.contains(key.name) &&
            std::find(reported.begin(), reported.end(), key.name) == reported.end())
            problems.push_back(file + ": " + std::string(key.name) + ": missing");
}

// The view points into the map or at the key's own name, so it must not outlive this object.
std::string_view Texts::operator[](TextKey key) const {
    const auto found = lines_.find(key.name);
    return found != lines_.end() ? std::string_view(found->second) : key.name;
}

// "C" is too short, "POSIX" is not lower-case and "deu" has a third letter, so all three give an
// empty string.
std::string languageOfLocale(std::string_view locale) {
    if (locale.size() < 2 || locale[0] < 'a' || locale[0] > 'z' || locale[1] < 'a' || locale[1] > 'z')
        return {};
    if (locale.size() > 2 && locale[2] != '_' && locale[2] != '.' && locale[2] != '@')
        return {};
    return std::string(locale.substr(0, 2));
}

// The first variable that is set and not empty decides, even when it yields no language: LC_ALL=C
// hides LANG=de_DE.
std::string languageOfEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return languageOfLocale(value);
    return {};
}

} // namespace content
