/*
 * Checks how loadReplay judges whether a recorded game can be played again with this build and a
 * given content folder, and that a ScratchFolder removes itself. The fixture lays out a content
 * folder with one level and writes recordings that match it; a test then spoils the header, the
 * content or the file itself. A usable recording comes with exit code 0, one made by another
 * version, format or content, or lacking its start, gives 1, and a path that cannot be read as a
 * recording gives 2.
 */
#include "content/Replays.hpp"

#include "engine/ContentHash.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace content {
namespace {

namespace fs = std::filesystem;

class ReplaysTest : public ::testing::Test {
protected:
    // dir_ is declared last but is already built when this body runs, so its path can be used
    // here.
    ReplaysTest() {
        fs::create_directories(dir_.path() / "content" / "Levels");
        std::ofstream(dir_.path() / "content" / "Levels" / "1.txt") << "1 1 1 1 1\n";
    }

    fs::path contentRoot() const { return dir_.path() / "content"; }

    // A recording that fits this build and content, as `change` leaves it.
    fs::path recording(const std::function<void(engine::Recording&)>& change = {}) {
        engine::Recording r;
        r.header.version = VREL_VERSION;
        // Hashed when the recording is made, so content edited later no longer matches it.
        r.header.contentHash = engine::contentHash(contentRoot());
        // The single event is what the ready-to-run test counts after the trip through the file.
        r.events = {{5, engine::RecordedEvent::Kind::Press, {1, 2}}};
        r.lastFrame = 10;
        // An empty std::function tests false; calling it would throw.
        if (change)
            change(r);
        const fs::path file = dir_.path() / "run.jsonl";
        // The stream closes when the function returns, so the caller loads a fully written file.
        std::ofstream out(file);
        engine::writeRecording(out, r);
        return file;
    }

    // Writes the lines as given, for input that writeRecording would not produce.
    fs::path text(const std::string& lines) {
        const fs::path file = dir_.path() / "text.jsonl";
        std::ofstream(file) << lines;
        return file;
    }

    testing_support::TempDir dir_;
};

TEST_F(ReplaysTest, ARecordingOfThisBuildAndContentIsReadyToRun) {
    const LoadedReplay loaded = loadReplay(recording(), contentRoot());
    ASSERT_TRUE(loaded.recording) << loaded.message;
    EXPECT_EQ(loaded.exitCode, 0);
    EXPECT_EQ(loaded.recording->events.size(), 1u);
}

TEST_F(ReplaysTest, WhatCannotBeRerunHereSaysWhyAndExitsOne) {
    // Every case overwrites the same run.jsonl, so one path serves all the expected messages.
    const std::string file = (dir_.path() / "run.jsonl").string();
    // The changes run on a header that already fits, so each case is wrong in one field. Flipping
    // the lowest bit of the content hash makes it differ whatever its value.
    const struct {
        const char* what;
        std::function<void(engine::Recording&)> change;
        std::string message;
    } cases[] = {
        {"another version", [](engine::Recording& r) { r.header.version = "0.0.1"; },
         file + " was recorded by version 0.0.1 of the game and this is version " VREL_VERSION
                ", which may play it otherwise; replay it with version 0.0.1"},
        {"other content", [](engine::Recording& r) { r.header.contentHash ^= 1; },
         file + " was recorded against other content"},
        {"the end of a longer game", [](engine::Recording& r) { r.header.firstFrame = 18001; },
         file + " holds the input from frame 18001 on only"},
    };
    for (const auto& c : cases) {
        const LoadedReplay loaded = loadReplay(recording(c.change), contentRoot());
        EXPECT_FALSE(loaded.recording) << c.what;
        EXPECT_EQ(loaded.exitCode, 1) << c.what;
        EXPECT_EQ(loaded.message.rfind(c.message, 0), 0u) << c.what << ": " << loaded.message;
    }
}

TEST_F(ReplaysTest, ContentChangedAfterRecordingIsCaught) {
    const fs::path file = recording();
    // The new level text is exactly as long as the old one, so only its bytes can give the change
    // away.
    std::ofstream(contentRoot() / "Levels" / "1.txt") << "2 2 2 2 2\n";
    const LoadedReplay loaded = loadReplay(file, contentRoot());
    EXPECT_EQ(loaded.exitCode, 1);
    EXPECT_NE(loaded.message.find("against other content"), std::string::npos) << loaded.message;
}

TEST_F(ReplaysTest, AnotherFormatIsAnotherVersionButDamageIsBadUsage) {
    const struct {
        const char* what;
        std::function<fs::path()> file;
        int exitCode;
        std::string message;
    } cases[] = {
        {"another format", [&] { return text("{\"recording\":7}\n"); }, 1,
         "text.jsonl:1: recorded in format 7; this program reads format 1"},
        {"a damaged line", [&] { return text("{\"recording\":1,\"version\":\"x\",\"seed\":1,\n"); }, 2,
         "text.jsonl:1: not a JSON object"},
        {"no such file", [&] { return dir_.path() / "missing.jsonl"; }, 2, "cannot read the recording "},
        {"a folder", [&] { return dir_.path(); }, 2, dir_.path().string() + " is a folder, not a recording"},
    };
    for (const auto& c : cases) {
        const LoadedReplay loaded = loadReplay(c.file(), contentRoot());
        EXPECT_FALSE(loaded.recording) << c.what;
        EXPECT_EQ(loaded.exitCode, c.exitCode) << c.what;
        // Searched for anywhere in the message, since some of the expected texts come after the
        // folder's path.
        EXPECT_NE(loaded.message.find(c.message), std::string::npos) << c.what << ": " << loaded.message;
    }
}

TEST_F(ReplaysTest, AScratchFolderGoesWithAllItHolds) {
    fs::path kept;
    {
        // The inner scope ends the folder's life before the last check; `kept` is a copy of the
        // path that outlives it.
        const ScratchFolder folder;
        kept = folder.path();
        // With a file inside, removing the folder has to take its contents along.
        std::ofstream(kept / "prefs.json") << "{}";
        EXPECT_TRUE(fs::is_directory(kept));
    }
    EXPECT_FALSE(fs::exists(kept));
}

} // namespace
} // namespace content
