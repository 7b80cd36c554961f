#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class Log;

// Persistent integer preferences under string keys, kept in one JSON file.
//
// Saving: flush() writes pending changes through a temp file that is flushed and renamed over the
// old file (see writeFileAtomically); the file it replaces, when it was good, is kept as FILE.bak.
// saveInBackground() hands the values as they are to a writer thread of this Prefs and returns at
// once, so the caller never waits for the disk; a flush() after it waits for that write and then
// writes what changed since. How often to save is the caller's choice (the runtime batches them).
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
    // Queues the values as they are now for the writer thread. Once every key has been saved
    // before, it makes no heap call. A failed write is logged (as flush does) at the next save,
    // and the values stay pending. Returns false when nothing can be saved.
    bool saveInBackground();
    // Waits until the writer thread has nothing queued or in hand.
    void waitForBackgroundSave();
    bool isDirty() const;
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
    // Keeps a copy of the file as read (with `onlyIfGood`, only if it was read whole and good).
    void copyAside(bool onlyIfGood);
    void markChanged();
    // Whether the file may be written now; a lock that cannot be had is reported as a failed save.
    bool maySave();
    void reportSave(bool ok);
    void reportBackgroundSave();
    // Renders `values`, then writes them as of change `change`; the caller holds writeMutex_.
    template <class Values> bool writeValues(const Values& values, std::uint64_t change);
    void writerLoop();

    std::filesystem::path file_;
    Log& log_;
    std::map<std::string, int, std::less<>> values_;
    std::map<std::string, Range, std::less<>> ranges_;
    std::set<std::string, std::less<>> clampReported_;
    std::filesystem::path quarantined_;
    int lockFd_ = -1;
    bool lockedElsewhere_ = false;
    // The file on disk is one this Prefs read whole or wrote: fit to become the backup. Read and
    // written under writeMutex_ once the writer thread runs.
    bool fileIsGood_ = false;
    bool writable_ = true;
    bool failing_ = false;
    // Changes made, counted on the owner's thread (savedChange_ is the last the file holds).
    std::uint64_t changes_ = 0;

    // Shared with the writer thread. One write at a time: writeMutex_ is held from the rendering of
    // the text to the end of the rename; state_ guards what follows and never waits for the disk.
    std::mutex writeMutex_;
    mutable std::mutex state_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::uint64_t savedChange_ = 0;
    // The values handed over, kept in place between saves so that handing over reuses their room.
    std::vector<std::pair<std::string, int>> queued_;
    std::size_t queuedCount_ = 0;
    std::uint64_t queuedChange_ = 0;
    bool queuedWrite_ = false;
    bool writing_ = false;
    bool stopping_ = false;
    // The outcome of background writes not yet reported: none, or the last one's.
    enum class Outcome { None, Saved, Failed } outcome_ = Outcome::None;
    std::thread writer_;
};

} // namespace engine
