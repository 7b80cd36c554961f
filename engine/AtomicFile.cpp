#include "engine/AtomicFile.hpp"

#include <cstdio>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

bool writeFileAtomically(const fs::path& file, std::string_view text) {
    std::error_code ec;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    temp += ".tmp";
    FILE* out = std::fopen(temp.c_str(), "wb");
    bool ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    ok = ok && std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
    if (out)
        ok = std::fclose(out) == 0 && ok;
    if (ok) {
        fs::rename(temp, file, ec);
        ok = !ec;
    }
    if (!ok)
        fs::remove(temp, ec);
    return ok;
}

} // namespace engine
