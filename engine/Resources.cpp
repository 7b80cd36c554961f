#include "engine/Resources.hpp"

#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

fs::path Resources::fileFor(std::string_view path, std::string_view extension) const {
    fs::path file = root_ / fs::path(path);
    file += extension;
    return file;
}

Resources::Text Resources::loadText(std::string_view path) const {
    fs::path relative(path);
    // Resource paths come from content; a path that climbs out of the content folder is refused.
    for (const auto& part : relative)
        if (part == "..")
            return {
                Status::NotFound, {}, "resource path climbs out of the content folder: " + std::string(path)};
    if (relative.is_absolute())
        return {Status::NotFound, {}, "resource path is absolute: " + std::string(path)};
    fs::path file = fileFor(path);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return {Status::NotFound, {}, "no such resource: " + file.string()};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {Status::ReadError, {}, "could not read " + file.string()};
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad())
        return {Status::ReadError, {}, "could not read " + file.string()};
    return {Status::Ok, text.str(), {}};
}

} // namespace engine
