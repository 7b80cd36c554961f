#pragma once

#include "engine/Resources.hpp"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// One line of player-facing text, by its key in the text file. `slots` is how many "{}" the text
// holds, so a translation that drops a number is caught before a player sees it.
struct TextKey {
    std::string_view name;
    int slots = 0;
};

// The player-facing text of one language: "text/en.json", with "text/LANG.json" over it when the
// player's language has a file, so a translation may leave lines in English.
class Texts {
public:
    static constexpr std::string_view baseLanguage = "en";

    // Faults (an unreadable file, a line that is not a string, a key the game never asks for, a
    // missing key, a wrong number of "{}") go to `problems`, as "text/en.json: KEY: WHAT".
    static Texts load(const engine::Resources& resources, std::string_view language,
                      std::vector<std::string>& problems);

    // A line the file lacks reads as its key, so the gap shows on screen rather than as a blank.
    std::string_view operator[](TextKey key) const;

private:
    void read(const engine::Resources& resources, std::string_view language, bool base,
              std::vector<std::string>& problems);
    std::map<std::string, std::string, std::less<>> lines_;
};

// The language part of a locale name ("de_DE.UTF-8" -> "de"): two lower-case letters, or empty,
// so the name can never reach outside the text folder.
std::string languageOfLocale(std::string_view locale);
// The player's language from the environment, as the C library ranks it: LC_ALL, LC_MESSAGES, LANG.
std::string languageOfEnvironment();

} // namespace content
