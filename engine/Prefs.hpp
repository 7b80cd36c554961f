#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Log;

// Persistent integer preferences under string keys, kept in one JSON file.
//
// Saving: flush() writes pending changes through a temp file that is flushed and renamed over the
// old file (see writeFileAtomically); the file it replaces, when it was good, is kept as FILE.bak.
// How often to flush is the caller's choice (the runtime batches them).
//
// One writer per folder: the first Prefs on a folder takes an advisory lock on FOLDER/STEM.lock
// (prefs.lock) and holds it for its lifetime. Another Prefs on the same folder, in this process
// or another, reads the values but never writes, moves or deletes a file; it says so in the log.
//
// Damage costs only what is damaged: a value that is not an integer, lies beyond int or outside
// the range set for its key is dropped (it reads as the caller's default) and the others are kept;
// a file that cannot be read as a JSON object is moved aside and FILE.bak is read in its place.
// Every file set aside keeps a name of its own (FILE.corrupt-TIME[-N]) and every problem is logged.
class Prefs {
public:
    // An empty path keeps the preferences in memory only.
    Prefs(std::filesystem::path file, Log& log);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(std::string_view key, int defaultValue) const;
    // Stores the value, brought into the key's range if it has one; returns what was stored.
    int setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    const std::map<std::string, int, std::less<>>& values() const { return values_; }

    // The values `key` may take. A value already held outside them is dropped and logged; later
    // writes outside them are clamped into them (and logged once per key).
    void setRange(std::string_view key, int min, int max);

    // Writes pending changes; returns false (and logs once per run of failures) if the file could
    // not be written, and always while another Prefs holds the folder.
    bool flush();
    bool isDirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path backupFile() const;
    std::filesystem::path lockFile() const;

    // Another Prefs (another copy of the game) holds this folder: nothing will be saved.
    bool isLockedElsewhere() const { return lockedElsewhere_; }
    // Where the last damaged file was moved or copied, if one was (empty otherwise).
    const std::filesystem::path& quarantined() const { return quarantined_; }

    static constexpr std::string_view environmentVariable = "VREL_DATA_DIR";
    // The user's data directory: the override if given, else $VREL_DATA_DIR, else the XDG data dir.
    static std::filesystem::path dataDirectory(const std::filesystem::path& override);

private:
    struct Range {
        int min;
        int max;
    };

    bool holdLock();
    void removeStrayTemps() const;
    void load();
    void loadBackup();
    std::filesystem::path asideName() const;
    bool moveAside(std::string_view reason);
    void copyAside();

    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, int, std::less<>> values_;
    std::map<std::string, Range, std::less<>> ranges_;
    std::set<std::string, std::less<>> clampReported_;
    std::filesystem::path quarantined_;
    int lockFd_ = -1;
    bool lockedElsewhere_ = false;
    // The file on disk is one this Prefs read whole or wrote: fit to become the backup.
    bool fileIsGood_ = false;
    bool dirty_ = false;
    bool writable_ = true;
    bool failing_ = false;
};

} // namespace engine
