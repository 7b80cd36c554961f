/*
 * Reads text files under the content root into memory and reports refused paths, missing files and
 * read failures through the returned status and error text.
 */
#include "engine/Resources.hpp"

#include <algorithm>
#include <array>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

fs::path Resources::fileFor(std::string_view path, std::string_view extension) const {
    fs::path file = root_ / fs::path(path);
    // Appended, not substituted, so a dot in the name survives: "Levels/1.2" becomes
    // Levels/1.2.txt.
    file += extension;
    return file;
}

Resources::Text Resources::loadText(std::string_view path, std::size_t maxBytes) const {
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
    std::string text;
    std::array<char, 16 * 1024> chunk;
    while (text.size() < maxBytes) {
        // With maxBytes 20000, the first pass asks for 16384 bytes and the second for 3616.
        const std::size_t wanted = std::min(chunk.size(), maxBytes - text.size());
        in.read(chunk.data(), static_cast<std::streamsize>(wanted));
        // Appended before the stream is tested, since the last short read both delivers bytes and
        // fails.
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (!in)
            break;
    }
    // End of file sets failbit too, so only badbit means an error.
    if (in.bad())
        return {Status::ReadError, {}, "could not read " + file.string()};
    return {Status::Ok, std::move(text), {}};
}

} // namespace engine
