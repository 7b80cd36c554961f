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
    if (geteuid() != 0) {
        std::ofstream(dir.path() / "Levels" / "14.txt") << "x";
        std::filesystem::permissions(dir.path() / "Levels" / "14.txt", std::filesystem::perms::none);
        EXPECT_EQ(res.loadText("Levels/14").status, Resources::Status::ReadError);
    }
}

} // namespace
