/*
 * Writes program binaries to real files in a temporary folder and reads them back under a key. The
 * reader gives a binary only if the stored key equals the one asked for and the file ends exactly
 * where the binary does. Otherwise it gives nothing and puts the reason in the problem string. A
 * missing file also gives nothing, but leaves that string empty, so callers can tell a first run
 * from a damaged file.
 */
#include "app/ProgramBinaryFile.hpp"

#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace app {
namespace {

namespace fs = std::filesystem;

// The bytes include 0 and 255, so code that treated the binary as text and stopped at a zero would
// be caught.
const ProgramBinary someBinary{0x8740, {1, 2, 3, 0, 255, 7}};

// Binary mode keeps line ends as they are, which matters because the damage cases cut the file at
// exact byte offsets.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the file is complete when
// this returns.
void write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(ProgramBinaryFileTest, GivesBackWhatWasKeptForTheSameKey) {
    testing_support::TempDir dir;
    // The "programs" folder is not made here, so the write has to create it.
    const fs::path file = dir.path() / "programs" / "mesh.bin";
    std::string problem;
    ASSERT_TRUE(writeProgramBinary(file, "driver\nvertex\nfragment", someBinary, problem)) << problem;
    const std::optional<ProgramBinary> read = readProgramBinary(file, "driver\nvertex\nfragment", problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(read->format, someBinary.format);
    EXPECT_EQ(read->bytes, someBinary.bytes);
    EXPECT_TRUE(problem.empty());
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename(), "mesh.bin") << "a temp file was left behind";
}

TEST(ProgramBinaryFileTest, NoFileIsNoProblem) {
    testing_support::TempDir dir;
    // Starts out filled, to show that the reader clears an old message itself.
    std::string problem = "left over";
    EXPECT_FALSE(readProgramBinary(dir.path() / "mesh.bin", "key", problem));
    EXPECT_TRUE(problem.empty());
}

// A binary for other sources must never come back: the driver would take it and draw the old shader.
TEST(ProgramBinaryFileTest, ABinaryMadeForOtherSourcesOrAnotherDriverIsNone) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "mesh.bin";
    std::string problem;
    ASSERT_TRUE(writeProgramBinary(file, "driver 1\nsource", someBinary, problem));
    // Besides another driver, these try a key one character shorter, one character longer and
    // empty, so matching just the start of the key is not enough.
    for (const std::string_view other : {"driver 2\nsource", "driver 1\nsourc", "driver 1\nsource\n", ""}) {
        EXPECT_FALSE(readProgramBinary(file, other, problem)) << other;
        EXPECT_NE(problem.find("made for other shaders or another driver"), std::string::npos) << problem;
    }
    // Kept again for the new key, the file serves the new key only.
    ASSERT_TRUE(writeProgramBinary(file, "driver 2\nsource", ProgramBinary{1, {9}}, problem));
    const std::optional<ProgramBinary> newer = readProgramBinary(file, "driver 2\nsource", problem);
    ASSERT_TRUE(newer) << problem;
    EXPECT_EQ(newer->bytes, std::vector<std::uint8_t>{9});
    EXPECT_FALSE(readProgramBinary(file, "driver 1\nsource", problem));
}

TEST(ProgramBinaryFileTest, DamagedFilesAreNoneAndSayWhy) {
    testing_support::TempDir dir;
    const fs::path good = dir.path() / "good.bin";
    std::string problem;
    ASSERT_TRUE(writeProgramBinary(good, "key", someBinary, problem));
    const std::string whole = read(good);
    // The first line is 22 bytes long, its line end included. The cuts below are counted from
    // there.
    const std::size_t header = std::string_view("vrel program binary 1\n").size();
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem;
    };
    // The offsets follow the file's layout: after the first line come four bytes, then the three
    // of "key", then four more before the binary's length. So header + 5 leaves one byte of the
    // key, and header + 4 + 3 + 4 stops just short of that length.
    const Case cases[] = {
        {"empty", "", "not a program binary file"},
        {"another file", "{\"width\": 540}\n", "not a program binary file"},
        {"only the first line", whole.substr(0, header), "cut short"},
        {"cut inside the key", whole.substr(0, header + 5), "cut short"},
        {"cut before the binary's length", whole.substr(0, header + 4 + 3 + 4), "cut short"},
        {"cut inside the binary", whole.substr(0, whole.size() - 1), "cut short"},
        {"more after the binary", whole + "x", "runs on past its binary"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.path() / "damaged.bin";
        write(file, c.bytes);
        EXPECT_FALSE(readProgramBinary(file, "key", problem)) << c.what;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        EXPECT_NE(problem.find(file.string()), std::string::npos) << c.what << ": " << problem;
    }
    // Writing an empty binary succeeds, but reading it back is refused as cut short, so an empty
    // program never comes back as a usable one.
    ASSERT_TRUE(writeProgramBinary(good, "key", ProgramBinary{1, {}}, problem));
    EXPECT_FALSE(readProgramBinary(good, "key", problem)) << "an empty binary";
    EXPECT_NE(problem.find("cut short"), std::string::npos) << problem;
}

TEST(ProgramBinaryFileTest, AFolderThatCannotBeMadeIsAProblemNamed) {
    testing_support::TempDir dir;
    write(dir.path() / "taken", "a file where the folder would go");
    // The plain file already holds the name "taken", so no folder can be made there and the write
    // must return false with the path in its message.
    const fs::path file = dir.path() / "taken" / "mesh.bin";
    std::string problem;
    EXPECT_FALSE(writeProgramBinary(file, "key", someBinary, problem));
    EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
}

} // namespace
} // namespace app
