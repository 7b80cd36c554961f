/*
 * Loads a JSON file from under the resource root; on failure it adds one line to the caller's
 * problem list and returns null, so callers test for null and need not catch parse errors.
 */
#include "content/JsonData.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace content {

nlohmann::json readJson(const engine::Resources& resources, std::string_view relativePath,
                        std::vector<std::string>& problems) {
    const std::string name(relativePath);
    std::ifstream in(resources.root() / name, std::ios::binary);
    if (!in) {
        problems.push_back(name + ": could not be read");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // The byte offset is turned into a line number so the fault can be found.
        std::string s = text.str();
        std::size_t end = std::min<std::size_t>(e.byte, s.size());
        long line = 1 + std::count(s.begin(), s.begin() + static_cast<long>(end), '\n');
        problems.push_back(name + ":" + std::to_string(line) + ": " + e.what());
        return nullptr;
    }
}

} // namespace content
