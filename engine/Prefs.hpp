#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Log;

// Persistent integer preferences under string keys, kept in one JSON file. Changes are written at
// the end of the frame in which they were made (flush), through a temp file that is flushed and
// renamed over the old one, so a crash never leaves a half-written file.
class Prefs {
public:
    // An empty path keeps the preferences in memory only.
    Prefs(std::filesystem::path file, Log& log);

    int getInt(std::string_view key, int defaultValue) const;
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    const std::map<std::string, int, std::less<>>& values() const { return values_; }

    // Writes pending changes; returns false (and logs) if the file could not be written.
    bool flush();
    bool isDirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }

    // Where a corrupt file was moved, if it was (empty otherwise).
    const std::filesystem::path& quarantined() const { return quarantined_; }

    static constexpr std::string_view environmentVariable = "VREL_DATA_DIR";
    // The user's data directory: the override if given, else $VREL_DATA_DIR, else the XDG data dir.
    static std::filesystem::path dataDirectory(const std::filesystem::path& override);

private:
    void load();
    void quarantine(std::string_view reason);

    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, int, std::less<>> values_;
    std::filesystem::path quarantined_;
    bool dirty_ = false;
    bool writable_ = true;
    bool failing_ = false;
};

} // namespace engine
