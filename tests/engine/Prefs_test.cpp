/*
 * Tests for Prefs, the integer store kept in a JSON file, and for when Runtime saves it. Values go
 * from setInt into memory and reach the disk through flush or a background writer; the tests then
 * look at the file itself or open a second Prefs on it. Around that path they check damaged files,
 * the backup, the lock that lets one holder write, and failed saves. Since the lock lasts as long
 * as its Prefs, many tests end one object in an inner scope before opening the next.
 */
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/Runtime.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <csignal>
#include <fstream>
#include <optional>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exactly as given, which the damaged-file tests compare later. The
// temporary stream closes at the end of the statement, so the file is complete when this returns.
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::string readFile(const fs::path& p) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The value under `key` in the file as it is on disk now.
std::optional<int> onDisk(const fs::path& file, const std::string& key) {
    // With exceptions turned off, a parse failure gives a discarded value, which is not an object.
    // A missing, empty or broken file therefore ends as nullopt, just like a missing key.
    const nlohmann::json doc = nlohmann::json::parse(readFile(file), nullptr, false);
    if (!doc.is_object() || !doc.contains(key))
        return std::nullopt;
    return doc[key].get<int>();
}

bool logged(const Log& log, std::string_view text) {
    return std::any_of(log.recent().begin(), log.recent().end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Files in the folder whose names begin with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix))
            found.push_back(entry.path());
    // Directory iteration has no set order, so the names are sorted to give the same result each
    // time.
    std::sort(found.begin(), found.end());
    return found;
}

// The ranges of a game's progress and switches, as a game would set them.
void limitLikeAGame(Prefs& prefs) {
    prefs.setRange("LEVEL", 1, 1'000'000);
    prefs.setRange("coins", 0, 1'000'000'000);
    prefs.setRange("FinishedOnboarding", 0, 1);
}

class PrefsFolder : public testing::Test {
protected:
    // The folder is a member, so it outlives each Prefs that a test body creates in it, including
    // the write such an object may still finish while it is destroyed.
    testing_support::TempDir dir;
    Log log;
    fs::path file() const { return dir.path() / "prefs.json"; }
};

TEST_F(PrefsFolder, ValuesSurviveARestartAndNoTempFileStays) {
    // The "nested" folder does not exist yet, so the first flush also shows that missing folders
    // are created.
    const fs::path nested = dir.path() / "nested" / "prefs.json";
    {
        Prefs prefs(nested, log);
        EXPECT_EQ(prefs.getInt("LEVEL", 1), 1);
        prefs.setInt("LEVEL", 8);
        prefs.setInt("coins", -3);
        ASSERT_TRUE(prefs.flush());
        // The second flush replaces an existing file, where the first one created it.
        prefs.setInt("LEVEL", 9);
        ASSERT_TRUE(prefs.flush());
    }
    Prefs again(nested, log);
    EXPECT_EQ(again.getInt("LEVEL", 1), 9);
    EXPECT_EQ(again.getInt("coins", 0), -3);
    EXPECT_TRUE(filesStartingWith(nested.parent_path(), "prefs.json.tmp").empty());
}

TEST(Prefs, InMemoryWithoutAFile) {
    Log log;
    // An empty path means there is no file behind the values; flush then reports success with
    // nothing to write.
    Prefs prefs({}, log);
    prefs.setInt("a", 1);
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(prefs.getInt("a", 0), 1);
}

// One kind of damage and what should be left of it. A test run writes the text as the preferences
// file, opens it with the game's ranges, and compares each key with the survivors.
struct DamagedCase {
    const char* name;
    const char* text;
    std::map<std::string, int> survivors; // every other key of the game reads as its default
    bool movedAside;                      // else the file stays and a copy is kept
    const char* logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedFile : public PrefsFolder, public testing::WithParamInterface<DamagedCase> {};

// Runs in two halves. The first opens the damaged file, checks what survived and where the damaged
// text went, then saves one new value. The second opens the result afresh, to show that the
// survivors and the new value were both written and that nothing is left to set aside.
TEST_P(DamagedFile, KeepsEveryGoodValueAndTheDamagedText) {
    const DamagedCase& c = GetParam();
    writeFile(file(), c.text);
    {
        Prefs prefs(file(), log);
        // Ranges are set after the file has been read, so the out-of-range cases also show that a
        // value already loaded is checked again when its range arrives.
        limitLikeAGame(prefs);
        for (const char* key : {"LEVEL", "coins", "FinishedOnboarding"}) {
            auto survivor = c.survivors.find(key);
            // -7 is outside all three ranges and appears in none of the texts, so getting it back
            // can only mean that the key was dropped. It also shows that a caller's default is
            // returned as given, not clamped.
            EXPECT_EQ(prefs.getInt(key, -7), survivor == c.survivors.end() ? -7 : survivor->second) << key;
        }
        EXPECT_TRUE(logged(log, c.logged));
        ASSERT_FALSE(prefs.quarantined().empty());
        EXPECT_EQ(readFile(prefs.quarantined()), c.text) << "the damaged file is never lost";
        // A file that is unusable as a whole is moved away and leaves its place empty. One with
        // some good values stays, and quarantined() names a copy.
        EXPECT_EQ(fs::exists(file()), !c.movedAside);
        prefs.setInt("ATTEMPTS", 2);
        EXPECT_TRUE(prefs.flush());
    }
    Prefs again(file(), log);
    for (const auto& [key, value] : c.survivors)
        EXPECT_EQ(again.getInt(key, -7), value) << key;
    EXPECT_EQ(again.getInt("ATTEMPTS", -7), 2);
    EXPECT_TRUE(again.quarantined().empty()) << "what was saved is clean";
}

// The first four texts give no JSON object at all, so no value survives. The others parse, and
// just the bad key is lost: in "wrongType" LEVEL goes and coins stays 9. 2147483648 is one above
// the largest 32-bit int and -2147483649 one below the smallest, so both test the exact edge.
// Names must be plain letters and digits, because the lambda at the end turns them into test
// names.
INSTANTIATE_TEST_SUITE_P(
    Prefs, DamagedFile,
    testing::Values(DamagedCase{"empty", "", {}, true, "is corrupt (it is empty)"},
                    DamagedCase{
                        "truncated", "{\"LEVEL\": 4, \"coins\": 9", {}, true, "is corrupt (it is not JSON)"},
                    DamagedCase{"notAnObject", "[1,2]", {}, true, "is corrupt (it is not a JSON object)"},
                    DamagedCase{"binary", "\x01\x02\xff", {}, true, "is corrupt"},
                    DamagedCase{"wrongType",
                                "{\"LEVEL\": \"four\", \"coins\": 9}",
                                {{"coins", 9}},
                                false,
                                "\"LEVEL\" is not an integer but a string"},
                    DamagedCase{"fraction",
                                "{\"LEVEL\": 3.5, \"coins\": 9}",
                                {{"coins", 9}},
                                false,
                                "\"LEVEL\" is 3.5, not a whole number"},
                    DamagedCase{"outOfRange",
                                "{\"LEVEL\": 0, \"coins\": 9}",
                                {{"coins", 9}},
                                false,
                                "\"LEVEL\" is 0, outside 1..1000000"},
                    DamagedCase{"beyondInt",
                                "{\"LEVEL\": 2147483648, \"coins\": 9}",
                                {{"coins", 9}},
                                false,
                                "\"LEVEL\" is 2147483648, beyond the integer range"},
                    DamagedCase{"beyondIntBelow",
                                "{\"LEVEL\": 5, \"coins\": -2147483649}",
                                {{"LEVEL", 5}},
                                false,
                                "\"coins\" is -2147483649, beyond the integer range"},
                    DamagedCase{"negativeCoins",
                                "{\"LEVEL\": 5, \"coins\": -1, \"FinishedOnboarding\": 1}",
                                {{"LEVEL", 5}, {"FinishedOnboarding", 1}},
                                false,
                                "\"coins\" is -1, outside 0..1000000000"},
                    DamagedCase{"switchOfTwo",
                                "{\"LEVEL\": 5, \"FinishedOnboarding\": 2}",
                                {{"LEVEL", 5}},
                                false,
                                "\"FinishedOnboarding\" is 2, outside 0..1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFolder, WritesIntoARangeAreClampedAndSaidOnce) {
    Prefs prefs(file(), log);
    limitLikeAGame(prefs);
    // setInt returns the value that was stored, not the one passed in, so a caller can see the
    // clamp.
    EXPECT_EQ(prefs.setInt("coins", INT_MAX), 1'000'000'000);
    EXPECT_EQ(prefs.setInt("coins", INT_MAX - 1), 1'000'000'000);
    EXPECT_EQ(prefs.setInt("LEVEL", -4), 1);
    EXPECT_EQ(prefs.setInt("free", INT_MIN), INT_MIN) << "a key without a range holds any int";
    // Two writes to coins were clamped, INT_MAX and INT_MAX - 1, yet one line is expected: the
    // message comes once for a key, not once for a write.
    EXPECT_EQ(std::count_if(
                  log.recent().begin(), log.recent().end(),
                  [](const std::string& l) { return l.find("\"coins\" cannot hold") != std::string::npos; }),
              1);
    ASSERT_TRUE(prefs.flush());
    EXPECT_EQ(onDisk(file(), "coins"), 1'000'000'000);
}

TEST_F(PrefsFolder, AKeyWithInvalidUtf8NeverStopsTheSave) {
    Prefs prefs(file(), log);
    // The bytes FF and FE cannot occur in UTF-8, and nlohmann's dump throws on them by default.
    // Such a key would then block the saving of every other value too.
    prefs.setInt("bad\xff\xfe key", 3);
    prefs.setInt("LEVEL", 4);
    ASSERT_NO_THROW(EXPECT_TRUE(prefs.flush()));
    Prefs again(file(), log);
    EXPECT_EQ(again.getInt("LEVEL", 1), 4);
    // Each bad byte becomes U+FFFD, which is EF BF BD in UTF-8, so after a restart the value is
    // found under the changed key and not under the original one.
    EXPECT_EQ(again.getInt("bad\xEF\xBF\xBD\xEF\xBF\xBD key", 0), 3) << "the bad bytes are replaced";
}

TEST_F(PrefsFolder, TwoDamagedFilesInOneSecondAreBothKept) {
    writeFile(file(), "first damage");
    // The temporary Prefs is gone at the end of the statement and its lock with it, so the next
    // one can again take the file as its holder.
    fs::path firstAside = Prefs(file(), log).quarantined();
    writeFile(file(), "second damage");
    fs::path secondAside = Prefs(file(), log).quarantined();
    // This text parses and has just one bad value, so it is copied aside rather than moved. Its
    // name must still differ from the two before it.
    writeFile(file(), "{\"LEVEL\": \"third\"}");
    fs::path thirdAside = Prefs(file(), log).quarantined();
    EXPECT_EQ(std::set<fs::path>({firstAside, secondAside, thirdAside}).size(), 3u);
    EXPECT_EQ(readFile(firstAside), "first damage");
    EXPECT_EQ(readFile(secondAside), "second damage");
    EXPECT_EQ(readFile(thirdAside), "{\"LEVEL\": \"third\"}");
}

// Writes `level` and flushes, as one session of the game would.
void save(const fs::path& file, Log& log, int level) {
    // The object lives for this call alone, so the lock is free again on return. The ASSERT leaves
    // this helper but not the calling test.
    Prefs prefs(file, log);
    prefs.setInt("LEVEL", level);
    ASSERT_TRUE(prefs.flush());
}

TEST_F(PrefsFolder, AnUnreadableFileGivesWayToTheLastGoodOne) {
    save(file(), log, 3);
    save(file(), log, 4);
    // The second save replaced the file holding 3 with one holding 4, and the replaced file became
    // the backup.
    EXPECT_EQ(onDisk(dir.path() / "prefs.json.bak", "LEVEL"), 3) << "the replaced file is the backup";
    writeFile(file(), "");
    {
        Prefs prefs(file(), log);
        // The level comes back as 3 and not 4, because the backup is one save behind the file that
        // was lost.
        EXPECT_EQ(prefs.getInt("LEVEL", 1), 3);
        EXPECT_TRUE(logged(log, "read the preferences from the backup"));
        EXPECT_TRUE(prefs.isDirty()) << "the restored values go back into the main file";
        ASSERT_TRUE(prefs.flush());
    }
    EXPECT_EQ(onDisk(file(), "LEVEL"), 3);
    EXPECT_EQ(onDisk(dir.path() / "prefs.json.bak", "LEVEL"), 3) << "the empty file never became the backup";

    // A file with a dropped value is not a good file either.
    writeFile(file(), "{\"LEVEL\": 6, \"coins\": \"many\"}");
    // The new file holds 7, but the file it replaces had lost its coins value on loading. Keeping
    // that one as the backup would push out the last complete save, so the backup stays at 3.
    save(file(), log, 7);
    EXPECT_EQ(onDisk(dir.path() / "prefs.json.bak", "LEVEL"), 3);
}

TEST_F(PrefsFolder, AFileThatCannotBeOpenedIsLeftAloneAndTheBackupPlays) {
    save(file(), log, 3);
    save(file(), log, 4);
    fs::remove(file());
    // A folder with something in it, standing where the file should be, can be neither read as a
    // file nor replaced by renaming a file over it.
    fs::create_directories(file() / "in the way");
    Prefs prefs(file(), log);
    EXPECT_EQ(prefs.getInt("LEVEL", 1), 3);
    EXPECT_FALSE(prefs.flush()) << "what could not be read is never overwritten";
    EXPECT_TRUE(fs::exists(file() / "in the way"));
}

TEST_F(PrefsFolder, ClearedSavesStartFromDefaultsNotTheBackup) {
    save(file(), log, 3);
    save(file(), log, 4);
    fs::remove(file());
    // A missing file is not a damaged one. Falling back to the backup here would bring back
    // progress that was cleared by deleting the file.
    EXPECT_EQ(Prefs(file(), log).getInt("LEVEL", 1), 1);
}

TEST_F(PrefsFolder, WithNoUsableBackupADamagedFileStartsFromDefaults) {
    // The backup is cut off in the middle and the main file is valid JSON but not an object, so
    // neither yields values and the default of 1 is used.
    writeFile(dir.path() / "prefs.json.bak", "{\"LEVEL\": ");
    writeFile(file(), "[]");
    Prefs prefs(file(), log);
    EXPECT_EQ(prefs.getInt("LEVEL", 1), 1);
    EXPECT_TRUE(logged(log, "no usable backup"));
}

TEST_F(PrefsFolder, ASecondCopyOnTheFolderReadsButNeverWrites) {
    Prefs first(file(), log);
    first.setInt("LEVEL", 5);
    ASSERT_TRUE(first.flush());
    EXPECT_FALSE(first.isLockedElsewhere());

    // Both objects live in the same process, so the lock has to tell holders apart within one
    // process as well; a separate test covers a forked one.
    Prefs second(file(), log);
    EXPECT_TRUE(second.isLockedElsewhere());
    EXPECT_TRUE(logged(log, "in use by another copy of the game"));
    EXPECT_EQ(second.getInt("LEVEL", 1), 5);
    second.setInt("LEVEL", 99);
    EXPECT_EQ(second.getInt("LEVEL", 1), 99) << "the second copy still plays";
    // A refused flush returns false and leaves the file alone, while the value 99 stays readable
    // in the memory of the second copy.
    EXPECT_FALSE(second.flush());
    EXPECT_EQ(onDisk(file(), "LEVEL"), 5);

    first.setInt("LEVEL", 6);
    EXPECT_TRUE(first.flush());
    EXPECT_EQ(onDisk(file(), "LEVEL"), 6);
}

TEST_F(PrefsFolder, ASecondCopyLeavesADamagedFileWhereItIs) {
    save(file(), log, 3);
    save(file(), log, 4);
    // The holder opens the file while it is still good, and the damage comes afterwards, so the
    // second copy is the one that meets it. Moving a file aside changes the folder, which is left
    // to whoever holds the lock.
    Prefs first(file(), log);
    writeFile(file(), "");
    Prefs second(file(), log);
    EXPECT_EQ(second.getInt("LEVEL", 1), 3) << "it plays from the backup";
    EXPECT_TRUE(second.quarantined().empty());
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.json.corrupt").empty());
}

TEST_F(PrefsFolder, TheLockGoesWithItsHolder) {
    // Held in an optional so that the test can destroy it at a chosen point and release the lock.
    std::optional<Prefs> first(std::in_place, file(), log);
    EXPECT_TRUE(Prefs(file(), log).isLockedElsewhere());
    first.reset();
    Prefs next(file(), log);
    EXPECT_FALSE(next.isLockedElsewhere());
    next.setInt("LEVEL", 2);
    EXPECT_TRUE(next.flush());
}

TEST_F(PrefsFolder, AnotherProcessCannotTakeTheFolder) {
    Prefs holder(file(), log);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status, 0 when it found the folder locked. It leaves with
    // _exit so that neither its copy of the holder is destroyed nor the rest of the test program's
    // shutdown runs a second time. It has a Log of its own, apart from the parent's.
    if (child == 0) {
        Log childLog;
        Prefs other(file(), childLog);
        ::_exit(other.isLockedElsewhere() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process found the folder taken";
}

TEST_F(PrefsFolder, AProgramTheGameStartsDoesNotKeepTheLock) {
    std::optional<Prefs> holder(std::in_place, file(), log);
    pid_t child = 0;
    // posix_spawnp takes an array of non-const char pointers, so the arguments are writable arrays
    // and not string literals.
    char sleepName[] = "sleep";
    char seconds[] = "30";
    char* argv[] = {sleepName, seconds, nullptr};
    // A started program inherits each open descriptor that is not marked close-on-exec. A lock
    // tied to such a descriptor would last until sleep ended, up to 30 seconds after the game was
    // gone.
    ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
    holder.reset();
    // Must be read while sleep is still running; once it is killed, the lock would be free in
    // either case. The result is checked after the child has been killed and reaped.
    const bool takenOver = !Prefs(file(), log).isLockedElsewhere();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(takenOver) << "the lock ended with the game, not with the program it started";
}

TEST_F(PrefsFolder, TheLockHolderClearsTempFilesACrashLeftBehind) {
    // A half-written temp file, as an interrupted save would leave it. The second file has the
    // same ending under another base name and must stay, so the cleanup has to match the name of
    // its own preferences file.
    writeFile(dir.path() / "prefs.json.tmp-AbC123", "{\"LEVEL\": 4");
    writeFile(dir.path() / "window.json.tmp-AbC123", "not ours");
    Prefs prefs(file(), log);
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.json.tmp-AbC123"));
    EXPECT_TRUE(fs::exists(dir.path() / "window.json.tmp-AbC123"));
}

TEST(Prefs, AFailedSaveKeepsTheValuesSaysSoOnceAndSucceedsLater) {
    testing_support::TempDir dir;
    Log log;
    // A plain file stands where the parent folder of prefs.json should be, so the folder cannot be
    // created and both flushes fail. The two failures together give one log line.
    auto blocker = dir.path() / "data";
    writeFile(blocker, "a file where the data folder should be");
    Prefs prefs(blocker / "prefs.json", log);
    prefs.setInt("coins", 12);
    EXPECT_FALSE(prefs.flush());
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(
        std::count_if(log.recent().begin(), log.recent().end(),
                      [](const std::string& l) { return l.find("could not save") != std::string::npos; }),
        1);
    EXPECT_EQ(prefs.getInt("coins", 0), 12);
    fs::remove(blocker);
    EXPECT_TRUE(prefs.flush());
    EXPECT_FALSE(prefs.isLockedElsewhere()) << "the lock was taken once the folder could be made";
    // Opened while prefs is still alive and holds the lock; reading needs no lock, so this second
    // copy sees the saved 12.
    EXPECT_EQ(Prefs(blocker / "prefs.json", log).getInt("coins", 0), 12);
}

// The writer thread: the caller hands the values over and goes on; what it hands over reaches the
// disk as it was, and nothing changed later is lost to it.
TEST_F(PrefsFolder, ABackgroundSaveWritesTheValuesAsTheyWereHandedOver) {
    Prefs prefs(file(), log);
    // The save takes a snapshot at the handover: 1 goes to the writer, and the 2 set right after
    // it stays in memory and leaves the object dirty. The second save then writes 2 and turns the
    // file holding 1 into the backup.
    prefs.setInt("coins", 1);
    EXPECT_TRUE(prefs.saveInBackground());
    prefs.setInt("coins", 2);
    // Without this wait the check of the disk would race the writer thread.
    prefs.waitForBackgroundSave();
    EXPECT_EQ(onDisk(file(), "coins"), 1);
    EXPECT_TRUE(prefs.isDirty()) << "the change after the handover is still to be saved";
    EXPECT_TRUE(prefs.saveInBackground());
    prefs.waitForBackgroundSave();
    EXPECT_EQ(onDisk(file(), "coins"), 2);
    EXPECT_FALSE(prefs.isDirty());
    EXPECT_EQ(onDisk(prefs.backupFile(), "coins"), 1) << "the file it replaced is the backup";
    EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.json.tmp-").empty());
}

TEST_F(PrefsFolder, AQueuedSaveIsFinishedWhenThePrefsGoEvenWithoutAFlush) {
    {
        Prefs prefs(file(), log);
        prefs.setInt("LEVEL", 5);
        // Nothing waits for the write here, so the destructor has to finish it before the object
        // and its lock go.
        prefs.saveInBackground();
    }
    EXPECT_EQ(Prefs(file(), log).getInt("LEVEL", 0), 5);
}

// An exit right behind a background save: whichever write reaches the disk first, the last values
// are the ones kept, the lock goes, and no temp file stays. Run many times, so the exit falls at
// every point of the background write.
TEST_F(PrefsFolder, AnExitRacingABackgroundSaveKeepsTheLastValues) {
    // The values differ from round to round, so a stale write cannot pass for a new one: round 1
    // hands over 10 and must end at 11, round 2 hands over 20 and must end at 21. Odd rounds flush
    // explicitly before the runtime ends, and even rounds leave the last value to its destructor.
    for (int round = 1; round <= 60; ++round) {
        {
            Runtime rt({{}, file(), 1});
            rt.prefs().setInt("coins", round * 10);
            // The runtime's first frame after a change saves in the background at once, so the
            // writer may still be busy when the newer value is set.
            rt.frame(1.0f / 60.0f);
            rt.prefs().setInt("coins", round * 10 + 1);
            if (round % 2)
                rt.flushPrefsNow();
        }
        Prefs after(file(), log);
        ASSERT_EQ(after.getInt("coins", 0), round * 10 + 1) << "round " << round;
        // A lock left behind by the round would show here, and the next round could not write.
        ASSERT_FALSE(after.isLockedElsewhere());
        ASSERT_TRUE(filesStartingWith(dir.path(), "prefs.json.tmp-").empty()) << "round " << round;
    }
    EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.json.corrupt-").empty());
}

TEST_F(PrefsFolder, ASecondCopyHandsNothingToTheWriter) {
    Prefs first(file(), log);
    first.setInt("coins", 3);
    ASSERT_TRUE(first.flush());
    Prefs second(file(), log);
    second.setInt("coins", 99);
    // The return value says whether a save was handed over. Without the lock nothing is, and the
    // wait that follows has nothing to wait for.
    EXPECT_FALSE(second.saveInBackground());
    second.waitForBackgroundSave();
    EXPECT_EQ(onDisk(file(), "coins"), 3);
}

TEST(Prefs, AFailedBackgroundSaveIsSaidOnceAtTheNextSaveAndRetried) {
    testing_support::TempDir dir;
    Log log;
    const fs::path folder = dir.path() / "data";
    Prefs prefs(folder / "prefs.json", log);
    // The constructor has already created the folder and taken the lock, so what fails below is
    // the write and not the opening.
    ASSERT_FALSE(prefs.isLockedElsewhere());
    // The folder goes after the lock was taken: the write itself fails.
    fs::remove_all(folder);
    writeFile(folder, "a file where the data folder should be");
    const auto failures = [&] {
        return std::count_if(log.recent().begin(), log.recent().end(), [](const std::string& l) {
            return l.find("could not save") != std::string::npos;
        });
    };
    prefs.setInt("coins", 12);
    // True means that the values were handed over, not that they were written; the failure becomes
    // known after the wait.
    EXPECT_TRUE(prefs.saveInBackground());
    prefs.waitForBackgroundSave();
    EXPECT_EQ(failures(), 0) << "the writer thread never logs; the owner says it";
    EXPECT_TRUE(prefs.isDirty());
    prefs.saveInBackground();
    prefs.waitForBackgroundSave();
    prefs.saveInBackground();
    prefs.waitForBackgroundSave();
    // Three background saves have failed by now. The first failure was reported by the owner's
    // thread at a later save, and the repeats added no further lines.
    EXPECT_EQ(failures(), 1);
    fs::remove(folder);
    EXPECT_TRUE(prefs.saveInBackground());
    prefs.waitForBackgroundSave();
    EXPECT_FALSE(prefs.isDirty());
    EXPECT_EQ(onDisk(folder / "prefs.json", "coins"), 12);
}

// The runtime decides when to write: at most once a second of real time, and at once before a
// scene load, when asked and at its end.
class RuntimeSaving : public testing::Test {
protected:
    testing_support::TempDir dir;
    fs::path file() const { return dir.path() / "prefs.json"; }
    // Declared after the folder, because its initializer calls file(), which reads dir. It is held
    // by pointer so that a test can end the runtime early and then look at the disk.
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>(Runtime::Config{{}, file(), 1});
    static constexpr float step = 1.0f / 60.0f;
    // What is on disk once the writer thread is done.
    std::optional<int> saved(const std::string& key) const {
        // After a reset there is no runtime to wait for; its destruction has already completed the
        // save.
        if (rt)
            rt->prefs().waitForBackgroundSave();
        return onDisk(file(), key);
    }
};

TEST_F(RuntimeSaving, AValueChangedEveryFrameIsWrittenOnceASecond) {
    std::vector<int> writes;
    for (int frame = 1; frame <= 180; ++frame) {
        rt->prefs().setInt("coins", frame);
        rt->frame(step);
        // Records a value when the file changes, not on every frame, so the list shows the moments
        // of writing.
        if (saved("coins") && (writes.empty() || writes.back() != *saved("coins")))
            writes.push_back(*saved("coins"));
    }
    // At 60 frames a second the write in frame 1 makes the next one due in frame 61 and then in
    // 121. The one after that would fall in frame 181, past the loop, so the flush below has to
    // bring 180 to the disk.
    EXPECT_EQ(writes, (std::vector<int>{1, 61, 121})) << "the first change at once, then one a second";
    rt->flushPrefsNow();
    EXPECT_EQ(saved("coins"), 180);
}

TEST_F(RuntimeSaving, AScenesLoadWritesFirst) {
    rt->registerScene("Next", [](Runtime&) {});
    rt->prefs().setInt("LEVEL", 1);
    rt->frame(step);
    // One frame after the first write the second is not over, so this value would still be
    // waiting. It is on disk after the next frame because the scene load forces a save.
    rt->prefs().setInt("LEVEL", 2);
    rt->loadScene("Next");
    rt->frame(step);
    EXPECT_EQ(saved("LEVEL"), 2);
}

TEST_F(RuntimeSaving, FlushNowAndTheEndOfTheRuntimeWrite) {
    rt->prefs().setInt("coins", 1);
    rt->frame(step);
    rt->prefs().setInt("coins", 2);
    rt->frame(step);
    // The 2 was set one frame after the first write, so it is held back and the file still says 1
    // until the flush.
    EXPECT_EQ(saved("coins"), 1);
    rt->flushPrefsNow();
    EXPECT_EQ(saved("coins"), 2);
    rt->prefs().setInt("coins", 3);
    rt.reset();
    EXPECT_EQ(saved("coins"), 3);
}

} // namespace
