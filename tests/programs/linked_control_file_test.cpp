// A control file reached through a symbolic link: the refinement replaces the file the link
// names, with its mode, and the link stays a link.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramLinkedControlFile, TheLinkedFileIsRefinedAndTheLinkKept)
{
    bremtok_test::Work_Dir dir("program_linked_control_file");
    fs::create_directories("job");
    fs::create_directories("kept");
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "nacl/nacl.dat", "job/nacl.dat");
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "nacl/nacl.pcr", "kept/nacl.pcr");
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions("kept/nacl.pcr", mode);
    fs::create_symlink("../kept/nacl.pcr", "job/nacl.pcr");
    const std::string before = bremtok_test::Read_File("kept/nacl.pcr");

    const auto r = bremtok_test::Run_Process({BREMTOK_BRK2K, "nacl"}, {(dir.path() / "job").string(), "", {}, 120});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(fs::is_symlink("job/nacl.pcr"));
    EXPECT_NE(bremtok_test::Read_File("kept/nacl.pcr"), before);
    EXPECT_EQ(fs::status("kept/nacl.pcr").permissions() & fs::perms::all, mode);
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator("kept")) kept.push_back(e.path().filename().string());
    EXPECT_EQ(kept, std::vector<std::string>{"nacl.pcr"});
}

}  // namespace
