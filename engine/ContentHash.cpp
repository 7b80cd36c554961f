#include "engine/ContentHash.hpp"

#include "engine/Fnv.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {

std::uint64_t contentHash(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it =
             fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        const auto extension = path.extension();
        // The build's own list beside the sources is no content (an install leaves it out).
        if ((extension == ".txt" || extension == ".json") && path.filename() != "CMakeLists.txt" &&
            it->is_regular_file(ec))
            files.push_back(path.lexically_relative(root).generic_string());
    }
    // The walk's order depends on the file system; the hash must not.
    std::sort(files.begin(), files.end());
    Fnv hash;
    for (const std::string& name : files) {
        std::ifstream in(root / name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        hash.bytes(name);
        hash.add(bytes.size());
        hash.bytes(bytes);
    }
    return hash.value();
}

} // namespace engine
