#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: written through spdlog, and kept in memory for the simulator and tests, which
// read and clear it.
class Log {
public:
    Log();
    void debug(std::string_view line);
    void info(std::string_view line);
    void warn(std::string_view line);
    void error(std::string_view line);

    // Hears every error line after it is logged; one listener at a time, empty removes it.
    void setErrorListener(std::function<void(std::string_view)> listener) {
        errorListener_ = std::move(listener);
    }

    std::span<const std::string> recent() const { return {recent_.data(), kept_}; }
    // The lines' room stays for the next ones: logging in play builds nothing once it has run a while.
    void clearRecent() { kept_ = 0; }
    // Bounds the memory of a long run nobody reads.
    static constexpr std::size_t maxRecent = 512;
    // Each kept line has this much room from the start; a longer one takes more once.
    static constexpr std::size_t lineRoom = 96;

private:
    void keep(std::string_view level, std::string_view line);
    std::vector<std::string> recent_; // the first kept_ hold lines, oldest first
    std::size_t kept_ = 0;
    std::function<void(std::string_view)> errorListener_;
};

} // namespace engine
