/*
 * Reads an input script into pointer events and key presses sorted by frame, stopping at the first
 * bad line. loadInputScript() reads the whole file and hands its text to parseInputScript(), which
 * splits it into lines and each line into fields. Both report bad input through the error string,
 * so a caller has to check it before relying on the lists.
 */
#include "app/InputScript.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace app {

InputScript parseInputScript(std::string_view text, std::string_view sourceName) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string line;
    long number = 0;
    // Clears what was parsed so far, so a script with a fault yields no events or keys at all.
    auto fail = [&](const std::string& why) {
        script.events.clear();
        script.keys.clear();
        script.error = std::string(sourceName) + ":" + std::to_string(number) + ": " + why;
        return script;
    };
    while (std::getline(in, line)) {
        ++number;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream fields(line);
        ScriptedPointer event{};
        std::string kind;
        std::string extra;
        // When the frame or the kind cannot be read the stream stays failed, so the position read
        // below fails too and gives the general format message.
        if ((fields >> event.frame >> kind) && kind == "key") {
            std::string name;
            if (!(fields >> name))
                return fail("expected '<frame> key <NAME>'");
            if (fields >> extra)
                return fail("unexpected '" + extra + "' after the key");
            if (event.frame < 1)
                return fail("frames count from 1");
            const auto key = engine::keyNamed(name);
            if (!key)
                return fail("unknown key '" + name + "' (" + std::string(engine::keyNames()) + ")");
            script.keys.push_back({event.frame, *key});
            continue;
        }
        if (!(fields >> event.position.x >> event.position.y))
            return fail("expected '<frame> press|move|release <x> <y>' or '<frame> key <NAME>'");
        if (fields >> extra)
            return fail("unexpected '" + extra + "' after the position");
        if (event.frame < 1)
            return fail("frames count from 1");
        if (kind == "press")
            event.kind = ScriptedPointer::Kind::Press;
        else if (kind == "move")
            event.kind = ScriptedPointer::Kind::Move;
        else if (kind == "release")
            event.kind = ScriptedPointer::Kind::Release;
        else
            return fail("unknown event '" + kind + "' (press, move, release or key)");
        // Both ends are allowed, so 0 and 1 reach the very edges of the view.
        if (event.position.x < 0 || event.position.x > 1 || event.position.y < 0 || event.position.y > 1)
            return fail("x and y are fractions of the game view, from 0 to 1");
        script.events.push_back(event);
    }
    // The sort is stable, so events on one frame keep their file order: a press and then a release
    // at frame 10 stay that way round.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptedPointer& a, const ScriptedPointer& b) { return a.frame < b.frame; });
    std::stable_sort(script.keys.begin(), script.keys.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.frame < b.frame; });
    return script;
}

InputScript loadInputScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // No line has been read at this point, so the message carries the path without a line number.
    if (!in)
        return {{}, {}, "could not read the input script " + file.string()};
    std::stringstream text;
    text << in.rdbuf();
    return parseInputScript(text.str(), file.string());
}

} // namespace app
