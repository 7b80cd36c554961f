/*
 * Keeps integer preferences in memory and stores them as one JSON object, with a lock file so that
 * one copy of the game saves to a folder. Construction takes the lock and loads the file; one that
 * does not parse is moved aside and the backup is read instead. Each change raises changes_, and a
 * save is due while savedChange_ differs from it. flush() writes on the calling thread,
 * saveInBackground() hands a copy to a writer thread. writeMutex_ keeps the writes apart, state_
 * guards what the threads share, and where both are held writeMutex_ is taken first.
 */
#include "engine/Prefs.hpp"

#include "engine/AtomicFile.hpp"
#include "engine/Log.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// An empty file gives an empty string and a failed read gives nothing. load() depends on the
// difference: it moves an empty file aside as corrupt but leaves an unreadable one untouched.
std::optional<std::string> readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(text).str();
}

// The parsed object if the text is one, else why not.
std::optional<json> parseObject(const std::string& text, std::string& problem) {
    // With exceptions off, a syntax error gives a discarded value, which is not an object. Empty
    // text is discarded too, so it is tested first below.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_object())
        return doc;
    problem = text.empty()         ? "it is empty"
              : doc.is_discarded() ? "it is not JSON"
                                   : "it is not a JSON object";
    return std::nullopt;
}

std::string inQuotes(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

struct ReadValues {
    std::map<std::string, int, std::less<>> values;
    std::vector<std::string> problems;
};

// Each entry on its own: a bad one is left out and said, the others are kept.
ReadValues readValues(const json& doc) {
    ReadValues read;
    for (const auto& [key, value] : doc.items()) {
        // Non-negative numbers parse as unsigned; either kind may lie beyond int, and is then
        // refused before any cast can wrap it.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(INT_MAX)) {
                read.values.emplace(key, static_cast<int>(number));
                continue;
            }
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number >= INT_MIN && number <= INT_MAX) {
                read.values.emplace(key, static_cast<int>(number));
                continue;
            }
        }
        // is_number_integer() is true for unsigned values as well, so 3000000000 is reported here
        // as out of range, while 1.5 goes on to the next branch.
        if (value.is_number_integer())
            read.problems.push_back(inQuotes(key) + " is " + value.dump() + ", beyond the integer range");
        else if (value.is_number())
            read.problems.push_back(inQuotes(key) + " is " + value.dump() + ", not a whole number");
        else
            read.problems.push_back(inQuotes(key) + " is not an integer but a " + value.type_name());
    }
    return read;
}

// The file's text: one member per value, in the order given.
template <class It> std::string render(It begin, It end) {
    json doc = json::object();
    for (It it = begin; it != end; ++it)
        doc[it->first] = it->second;
    // A key may hold any bytes (a --pref of the simulator); invalid UTF-8 is replaced, never thrown.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

} // namespace

Prefs::Prefs(fs::path file, Log& log) : file_(std::move(file)), log_(log) {
    if (file_.empty())
        return;
    // The lock comes before loading, because load() may move a corrupt file aside and only the
    // lock holder may do that. Without the lock the values are still read.
    holdLock();
    load();
}

Prefs::~Prefs() {
    if (writer_.joinable()) {
        {
            std::lock_guard lock(state_);
            // Set under the mutex, so the writer cannot miss it between testing its condition and
            // going to sleep.
            stopping_ = true;
        }
        wake_.notify_one();
        // A write already queued is finished first.
        writer_.join();
    }
    // Closing gives up the lock, so it waits until the writer's last write is done.
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

fs::path Prefs::dataDirectory(const fs::path& override) {
    if (!override.empty())
        return override;
    // A variable that is set but empty counts as unset. This one names the folder itself, while
    // XDG_DATA_HOME gets a subfolder: /data becomes /data/vrel.
    if (const char* env = std::getenv(std::string(environmentVariable).c_str()); env && *env)
        return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "vrel";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "vrel";
    return fs::current_path() / "vrel-data";
}

fs::path Prefs::backupFile() const {
    fs::path backup = file_;
    backup += ".bak";
    return backup;
}

fs::path Prefs::lockFile() const {
    // The lock has a file of its own because a save replaces the main one. For prefs.json it is
    // prefs.lock, beside it.
    return file_.parent_path() / (file_.stem().string() + ".lock");
}

bool Prefs::holdLock() {
    if (lockFd_ >= 0)
        return true;
    // A refusal by another copy is final for this run, whereas a lock file that could not be
    // opened is tried again at the next save.
    if (lockedElsewhere_)
        return false;
    std::error_code ec;
    if (file_.has_parent_path())
        fs::create_directories(file_.parent_path(), ec);
    // Close-on-exec: a program the game starts (the browser) must not hold the lock after we exit.
    const int fd = ::open(lockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Copied at once, since the calls that follow may change errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            ::close(fd);
            lockedElsewhere_ = true;
            log_.error("the preferences in " + file_.parent_path().string() +
                       " are in use by another copy of the game; this copy plays without saving");
            return false;
        }
        // Without locks on this file system one writer per folder cannot be promised; saving
        // matters more.
        log_.warn("could not lock " + lockFile().string() + " (" + std::strerror(error) +
                  "); saving without a lock");
    }
    // Also reached after the warning above: the descriptor is then kept as if locked, so that
    // saving goes on.
    lockFd_ = fd;
    removeStrayTemps();
    return true;
}

// Temp files of writes that a crash cut short; only the lock holder writes them, so any found now
// are strays.
void Prefs::removeStrayTemps() const {
    const std::string prefix = atomicTempPrefix(file_);
    // A bare file name has an empty parent path, which cannot be listed, so the current folder is
    // named outright.
    const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(prefix))
            fs::remove(it->path(), ec);
}

void Prefs::load() {
    std::error_code ec;
    // A missing file is a first start or saves the player cleared: defaults, not the backup.
    if (!fs::exists(file_, ec))
        return;
    const std::optional<std::string> text =
        fs::is_regular_file(file_, ec) ? readWhole(file_) : std::optional<std::string>();
    if (!text) {
        // Present but unreadable: never overwrite what we could not read.
        writable_ = false;
        log_.error("preferences file " + file_.string() +
                   " could not be read; leaving it untouched and playing without saving");
        loadBackup();
        return;
    }
    std::string problem;
    const std::optional<json> doc = parseObject(*text, problem);
    if (!doc) {
        // If the corrupt file has to stay in place, saving is turned off, since a save would
        // overwrite the only copy of it.
        if (!moveAside(problem))
            writable_ = false;
        loadBackup();
        return;
    }
    ReadValues read = readValues(*doc);
    values_ = std::move(read.values);
    for (const std::string& p : read.problems)
        log_.error("preferences file " + file_.string() + ": " + p + "; it reads as its default");
    // A file read without problems may become the backup at the next save. One with refused
    // entries is copied aside instead, because the next save writes only the entries that were
    // kept.
    if (read.problems.empty())
        fileIsGood_ = true;
    else
        copyAside(false);
}

void Prefs::loadBackup() {
    const fs::path backup = backupFile();
    std::error_code ec;
    // Replaced as the attempt gets further, so the log names the step that failed: no file, no
    // read, or the parser's reason.
    std::string problem = "there is none";
    std::optional<json> doc;
    if (fs::exists(backup, ec)) {
        const std::optional<std::string> text = readWhole(backup);
        problem = "it could not be read";
        if (text)
            doc = parseObject(*text, problem);
    }
    if (!doc) {
        log_.error("no usable backup of the preferences (" + backup.string() + ": " + problem +
                   "); starting from defaults");
        return;
    }
    ReadValues read = readValues(*doc);
    values_ = std::move(read.values);
    for (const std::string& p : read.problems)
        log_.error("preferences backup " + backup.string() + ": " + p + "; it reads as its default");
    log_.error("read the preferences from the backup " + backup.string());
    // The main file is gone or unusable: the next save puts the restored values back in it.
    markChanged();
}

fs::path Prefs::asideName() const {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    fs::path base = file_;
    base += ".corrupt-" + std::to_string(stamp);
    fs::path name = base;
    std::error_code ec;
    // Only the lock holder sets files aside, so no other writer takes the name meanwhile.
    for (int n = 2; fs::exists(name, ec); ++n) {
        name = base;
        name += "-" + std::to_string(n);
    }
    return name;
}

bool Prefs::moveAside(std::string_view reason) {
    const std::string what =
        "preferences file " + file_.string() + " is corrupt (" + std::string(reason) + ")";
    if (lockFd_ < 0) {
        log_.error(what + (lockedElsewhere_
                               ? "; another copy of the game holds the folder, so it stays as it is"
                               : "; without the folder's lock it stays as it is, and nothing is saved"));
        return false;
    }
    const fs::path aside = asideName();
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        log_.error(what + " and could not be moved aside; nothing is saved");
        return false;
    }
    quarantined_ = aside;
    log_.error(what + "; kept it as " + aside.string());
    return true;
}

void Prefs::copyAside(bool onlyIfGood) {
    // Not while a background write replaces the file being copied.
    std::lock_guard write(writeMutex_);
    // setRange() passes true, so several bad keys in one file lead to one copy: the first call
    // finds the flag set and clears it, the next returns here. With the flag cleared, the next
    // save also gives no backup path, and the file with the bad values does not replace the
    // backup.
    if (onlyIfGood && !fileIsGood_)
        return;
    fileIsGood_ = false;
    if (lockFd_ < 0)
        return;
    const fs::path aside = asideName();
    std::error_code ec;
    if (!fs::copy_file(file_, aside, ec)) {
        log_.error("could not keep a copy of the preferences file " + file_.string());
        return;
    }
    quarantined_ = aside;
    log_.error("kept a copy of the preferences file " + file_.string() + " as " + aside.string());
}

void Prefs::setRange(std::string_view key, int min, int max) {
    ranges_.insert_or_assign(std::string(key), Range{min, max});
    auto it = values_.find(key);
    if (it == values_.end() || (it->second >= min && it->second <= max))
        return;
    log_.error("preferences file " + file_.string() + ": " + inQuotes(key) + " is " +
               std::to_string(it->second) + ", outside " + std::to_string(min) + ".." + std::to_string(max) +
               "; it reads as its default");
    // A stored value out of range is dropped, not clamped. With the range 0..100 and 250 in the
    // file, getInt(key, 80) gives 80, whereas setInt(key, 250) would hold 100. Dropping it does
    // not count as a change, so this alone causes no save.
    values_.erase(it);
    copyAside(true);
}

int Prefs::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

int Prefs::setInt(std::string_view key, int value) {
    if (auto range = ranges_.find(key); range != ranges_.end()) {
        // std::clamp needs min to be no greater than max, so setRange() must be given them in that
        // order.
        const int kept = std::clamp(value, range->second.min, range->second.max);
        if (kept != value && !clampReported_.contains(key)) {
            clampReported_.emplace(key);
            log_.warn("preference " + inQuotes(key) + " cannot hold " + std::to_string(value) +
                      "; it holds " + std::to_string(kept) + " instead");
        }
        value = kept;
    }
    auto it = values_.find(key);
    // Setting the value already held is no change and leads to no write.
    if (it != values_.end() && it->second == value)
        return value;
    // A key already held costs no new string.
    if (it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
    markChanged();
    return value;
}

bool Prefs::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::markChanged() {
    // A count, not a flag, so that a change made during a background write is not lost: if the
    // write carries change 5 and the count reaches 6 meanwhile, savedChange_ becomes 5 and the
    // preferences stay dirty.
    ++changes_;
}

bool Prefs::isDirty() const {
    std::lock_guard lock(state_);
    return savedChange_ != changes_;
}

bool Prefs::maySave() {
    // Both were said when they were found.
    if (!writable_ || lockedElsewhere_)
        return false;
    // Tries again if the lock file could not be opened earlier. Such a failure is reported as a
    // failed save, while a lock held elsewhere has its own message.
    const bool locked = holdLock();
    if (lockedElsewhere_)
        return false;
    if (!locked)
        reportSave(false);
    return locked;
}

void Prefs::reportSave(bool ok) {
    // Retried at every save; said once per run of failures, not once per frame.
    if (!ok && !failing_)
        log_.error("could not save preferences to " + file_.string() + "; will keep trying");
    failing_ = !ok;
}

void Prefs::reportBackgroundSave() {
    Outcome outcome = Outcome::None;
    {
        std::lock_guard lock(state_);
        // Takes the result and clears it in one step, so each is reported once. The writer leaves
        // its result here and the calling thread does the logging.
        std::swap(outcome, outcome_);
    }
    if (outcome != Outcome::None)
        reportSave(outcome == Outcome::Saved);
}

template <class Values> bool Prefs::writeValues(const Values& values, std::uint64_t change) {
    // Callers hold writeMutex_, which also covers fileIsGood_. The backup path is given only when
    // the present file is known to be good, so a damaged one cannot take the place of a good
    // backup.
    const bool ok = writeFileAtomically(file_, render(values.begin(), values.end()),
                                        fileIsGood_ ? backupFile() : fs::path());
    if (ok) {
        fileIsGood_ = true;
        std::lock_guard lock(state_);
        // The maximum keeps an older write from lowering the number a newer one has reached.
        savedChange_ = std::max(savedChange_, change);
    }
    return ok;
}

bool Prefs::flush() {
    reportBackgroundSave();
    if (!isDirty() || file_.empty())
        return true;
    if (!maySave())
        return false;
    bool ok = false;
    {
        // Waits for a write in hand; one still queued is older than what this writes.
        std::lock_guard write(writeMutex_);
        {
            std::lock_guard lock(state_);
            queuedWrite_ = false;
        }
        // The write waited for may have saved everything.
        ok = !isDirty() || writeValues(values_, changes_);
        std::lock_guard lock(state_);
        // This flush's own result is reported below, so an outcome left by the write it waited for
        // is dropped.
        outcome_ = Outcome::None;
    }
    // Cancelling the queued write may be what waitForBackgroundSave() is waiting for.
    idle_.notify_all();
    reportSave(ok);
    return ok;
}

bool Prefs::saveInBackground() {
    reportBackgroundSave();
    if (!isDirty() || file_.empty())
        return true;
    if (!maySave())
        return false;
    {
        std::lock_guard lock(state_);
        // The slots only grow, so their strings keep their room from one save to the next. With 12
        // slots and 10 values, queuedCount_ is 10 and the last two are ignored. A save queued
        // before the writer wakes is overwritten by the newer one.
        if (queued_.size() < values_.size())
            queued_.resize(values_.size());
        auto slot = queued_.begin();
        for (const auto& [key, value] : values_) {
            slot->first.assign(key);
            slot->second = value;
            ++slot;
        }
        queuedCount_ = values_.size();
        queuedChange_ = changes_;
        queuedWrite_ = true;
    }
    if (!writer_.joinable())
        writer_ = std::thread([this] { writerLoop(); });
    wake_.notify_one();
    // True means queued, not written: a failure comes to light at the next save or flush, through
    // reportBackgroundSave().
    return true;
}

void Prefs::waitForBackgroundSave() {
    std::unique_lock lock(state_);
    // Returns once nothing is queued or being written, whether or not the write succeeded.
    idle_.wait(lock, [this] { return !queuedWrite_ && !writing_; });
}

void Prefs::writerLoop() {
    for (;;) {
        {
            std::unique_lock lock(state_);
            wake_.wait(lock, [this] { return queuedWrite_ || stopping_; });
            // A queued write goes before stopping: it is carried out first, and the loop ends on
            // the next round.
            if (!queuedWrite_)
                return;
        }
        // Taken after state_ has been released, to keep the order flush() uses. A flush may run
        // during this wait, so the queue is checked again below.
        std::lock_guard write(writeMutex_);
        std::vector<std::pair<std::string, int>> values;
        std::uint64_t change = 0;
        {
            std::lock_guard lock(state_);
            // A flush got there first with newer values.
            if (!queuedWrite_)
                continue;
            // Copied out so that the caller can queue newer values during the slow write to disk.
            values.assign(queued_.begin(), queued_.begin() + std::ptrdiff_t(queuedCount_));
            change = queuedChange_;
            queuedWrite_ = false;
            // Set in the same locked section that clears queuedWrite_, so a waiter cannot find
            // both false before the write has begun.
            writing_ = true;
        }
        const bool ok = writeValues(values, change);
        {
            std::lock_guard lock(state_);
            // writeMutex_ is still held, so a flush waiting for it finds this outcome and can
            // clear it.
            outcome_ = ok ? Outcome::Saved : Outcome::Failed;
            writing_ = false;
        }
        idle_.notify_all();
    }
}

} // namespace engine
