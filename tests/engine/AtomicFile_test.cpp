/*
 * Checks that writeFileAtomically replaces a file as a whole, keeps a backup on request and leaves
 * no temporary file behind. The tests cover the plain sequence of writes, writes that cannot
 * succeed, and two processes writing to one path at the same time.
 */
#include "engine/AtomicFile.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file would also fail the
// comparisons below.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool noTempFiles(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp") != std::string::npos)
            return false;
    return true;
}

TEST(AtomicFile, ReplacesTheFileKeepingTheOldOneAsBackupWhenAsked) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "made" / "prefs.json";
    const fs::path backup = dir.path() / "made" / "prefs.json.bak";
    // The folder "made" does not exist yet, so the first write has to create it.
    ASSERT_TRUE(engine::writeFileAtomically(file, "one", backup));
    EXPECT_FALSE(fs::exists(backup)) << "there was nothing to keep";
    ASSERT_TRUE(engine::writeFileAtomically(file, "two", backup));
    ASSERT_TRUE(engine::writeFileAtomically(file, "three"));
    EXPECT_EQ(readFile(file), "three");
    EXPECT_EQ(readFile(backup), "one") << "a write without a backup name leaves the backup alone";
    // The backup holds the version just replaced, so it jumps from "one" to "three"; "two" was
    // replaced without a backup.
    ASSERT_TRUE(engine::writeFileAtomically(file, "four", backup));
    EXPECT_EQ(readFile(backup), "three");
    EXPECT_TRUE(noTempFiles(file.parent_path()));
}

TEST(AtomicFile, AFailedWriteLeavesNoTempFile) {
    testing_support::TempDir dir;
    const fs::path folder = dir.path() / "taken";
    std::ofstream(folder) << "a file where the folder should be";
    EXPECT_FALSE(engine::writeFileAtomically(folder / "prefs.json", "text"));
    const fs::path aFolder = dir.path() / "prefs.json";
    fs::create_directories(aFolder);
    EXPECT_FALSE(engine::writeFileAtomically(aFolder, "text")) << "a folder is never replaced";
    EXPECT_TRUE(noTempFiles(dir.path()));
}

// Two processes writing one file at once: every read sees one whole version, never an empty or
// mixed file.
TEST(AtomicFile, WritersInTwoProcessesNeverLeaveAPartialFile) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    // The two texts differ in length and letter, so a cut or mixed file equals neither.
    const std::string longText(4000, 'a');
    const std::string shortText(10, 'b');
    // The file must exist before the fork, or the first read could find nothing.
    ASSERT_TRUE(engine::writeFileAtomically(file, shortText));
    constexpr int writes = 150;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The write stands before "&& ok" so that it still runs after an earlier failure.
        bool ok = true;
        for (int i = 0; i < writes; ++i)
            ok = engine::writeFileAtomically(file, shortText) && ok;
        ::_exit(ok ? 0 : 1);
    }
    int partial = 0;
    for (int i = 0; i < writes; ++i) {
        EXPECT_TRUE(engine::writeFileAtomically(file, longText));
        const std::string seen = readFile(file);
        if (seen != longText && seen != shortText)
            ++partial;
    }
    int status = 0;
    // Waiting comes before the search for temporary files, since the child may still have one in
    // use until it ends.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every write of the other process worked";
    EXPECT_EQ(partial, 0);
    EXPECT_TRUE(noTempFiles(dir.path()));
}

} // namespace
