#include "engine/Prefs.hpp"
#include "engine/Runtime.hpp"
#include "tests/heap/CountingAllocator.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A stream of coins and switches, as play changes them: every frame, so every second one save is
// handed to the writer thread. Keys longer than a short string's room are among them.
class ChangingEveryFrame : public testing::Test {
protected:
    testing_support::TempDir dir;
    engine::Runtime rt{{{}, dir.path() / "prefs.json", 1}};
    int frame = 0;

    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            rt.prefs().setInt("coins", frame);
            rt.prefs().setInt("FinishedOnboarding", frame % 2);
            rt.prefs().setInt("BestChainOfTheRun", frame / 7);
            rt.frame(1.0f / 60.0f);
        }
    }
};

TEST_F(ChangingEveryFrame, SavesCostTheFrameNoHeapCallOnceTheKeysAreKnown) {
    play(3 * 60);
    rt.prefs().waitForBackgroundSave();
    long calls = 0;
    {
        const testing_support::HeapCount count;
        play(5 * 60);
        calls = count.calls();
    }
    EXPECT_EQ(calls, 0);
    rt.prefs().waitForBackgroundSave();
    EXPECT_NE(readFile(dir.path() / "prefs.json").find("\"coins\": " + std::to_string(7 * 60 + 1)),
              std::string::npos)
        << "the saves of the counted stretch reached the disk";
}

} // namespace
