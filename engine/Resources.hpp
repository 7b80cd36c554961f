#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace engine {

// Text resources by path under the content folder: "Levels/12" is content/Levels/12.txt.
class Resources {
public:
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}

    enum class Status { Ok, NotFound, ReadError };
    struct Text {
        Status status = Status::NotFound;
        std::string text;
        std::string error; // why it failed, for the log
    };

    // Reads at most `maxBytes` bytes: a longer file gives only its first `maxBytes`, and the rest is
    // never read, so a caller with a size limit pays for no more than the limit (ask for one byte more
    // than the limit to tell that a file exceeds it).
    Text loadText(std::string_view path,
                  std::size_t maxBytes = std::numeric_limits<std::size_t>::max()) const;
    std::filesystem::path fileFor(std::string_view path, std::string_view extension = ".txt") const;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

} // namespace engine
