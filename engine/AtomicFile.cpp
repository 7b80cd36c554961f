#include "engine/AtomicFile.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A few file systems cannot sync a folder and say so with EINVAL; their renames stand anyway.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

// A hard link costs nothing and shares the old file's bytes, which are never written again: every
// write makes a new file. File systems without links get a copy.
void keepBackup(const fs::path& file, const fs::path& backup) {
    std::error_code ec;
    if (!fs::exists(file, ec))
        return;
    fs::remove(backup, ec);
    if (::link(file.c_str(), backup.c_str()) != 0)
        fs::copy_file(file, backup, fs::copy_options::overwrite_existing, ec);
}

} // namespace

std::string atomicTempPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp-";
}

bool writeFileAtomically(const fs::path& file, std::string_view text, const fs::path& backup) {
    std::error_code ec;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ec);
    std::string temp = (file.parent_path() / (atomicTempPrefix(file) + "XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && !backup.empty())
        keepBackup(file, backup);
    ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    return syncFolder(file.parent_path());
}

} // namespace engine
