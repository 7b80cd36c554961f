#pragma once

#include <filesystem>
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

    Text loadText(std::string_view path) const;
    std::filesystem::path fileFor(std::string_view path, std::string_view extension = ".txt") const;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

} // namespace engine
