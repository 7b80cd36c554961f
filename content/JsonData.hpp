#pragma once

#include "engine/Resources.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace content {

// Reads a JSON data file under the content folder ("tuning/board.json"). A missing or malformed
// file is reported in `problems` with the file as named here (and the line, for a syntax error) and
// gives null.
nlohmann::json readJson(const engine::Resources& resources, std::string_view relativePath,
                        std::vector<std::string>& problems);

} // namespace content
