#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: written through spdlog, and kept in memory for the simulator and tests, which
// read and clear it.
class Log {
public:
    void debug(std::string_view line);
    void info(std::string_view line);
    void warn(std::string_view line);
    void error(std::string_view line);

    // Hears every error line after it is logged; one listener at a time, empty removes it.
    void setErrorListener(std::function<void(std::string_view)> listener) {
        errorListener_ = std::move(listener);
    }

    const std::vector<std::string>& recent() const { return recent_; }
    void clearRecent() { recent_.clear(); }
    // Bounds the memory of a long run nobody reads.
    static constexpr std::size_t maxRecent = 512;

private:
    void keep(std::string_view level, std::string_view line);
    std::vector<std::string> recent_;
    std::function<void(std::string_view)> errorListener_;
};

} // namespace engine
