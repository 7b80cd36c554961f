/*
 * Checks how text is loaded by name from a content folder: "Levels/12" finds Levels/12.txt, and
 * the result carries a status as well as the text. Each test fills its own temporary folder and
 * asks Resources for files in it, one looking at the status and the other at the number of bytes.
 */
#include "engine/Resources.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

TEST(Resources, TellsMissingFromUnreadableAndRefusesToLeaveTheContentFolder) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Levels");
    std::ofstream(dir.path() / "Levels" / "12.txt") << "SECTIONS 1\n";
    std::filesystem::create_directories(dir.path() / "Levels" / "13.txt"); // a folder cannot be read as text
    Resources res(dir.path());
    auto ok = res.loadText("Levels/12");
    EXPECT_EQ(ok.status, Resources::Status::Ok);
    EXPECT_EQ(ok.text, "SECTIONS 1\n");
    EXPECT_EQ(res.loadText("Levels/99").status, Resources::Status::NotFound);
    EXPECT_EQ(res.loadText("Levels/13").status, Resources::Status::NotFound);
    EXPECT_EQ(res.loadText("../etc/passwd").status, Resources::Status::NotFound);
    // Root reads files whatever their permission bits say, so as root the load would succeed and
    // the check is skipped.
    if (geteuid() != 0) {
        std::ofstream(dir.path() / "Levels" / "14.txt") << "x";
        std::filesystem::permissions(dir.path() / "Levels" / "14.txt", std::filesystem::perms::none);
        EXPECT_EQ(res.loadText("Levels/14").status, Resources::Status::ReadError);
    }
}

TEST(Resources, ReadsNoMoreThanTheBytesAsked) {
    testing_support::TempDir dir;
    // Longer than one read chunk, so the limit is kept across chunks too.
    const std::string text = std::string(40000, 'a') + "tail";
    std::ofstream(dir.path() / "big.txt", std::ios::binary) << text;
    Resources res(dir.path());
    // 40003 falls three bytes into the tail, so that result must end in "tai". A limit of 0 must
    // give empty text with status Ok, not an error.
    for (std::size_t limit : {std::size_t{0}, std::size_t{3}, std::size_t{20000}, std::size_t{40003}}) {
        const auto part = res.loadText("big", limit);
        EXPECT_EQ(part.status, Resources::Status::Ok) << limit;
        EXPECT_EQ(part.text, text.substr(0, limit)) << limit;
    }
    EXPECT_EQ(res.loadText("big", text.size() + 1).text, text);
    EXPECT_EQ(res.loadText("big").text, text);
}

} // namespace
