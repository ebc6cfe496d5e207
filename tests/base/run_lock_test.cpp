// The run lock of a job: one holder at a time whatever name of the job each gives, a look that
// takes nothing, and no lock file left once the lock is given back.
#include "halvane/base/run_lock.h"

#include <filesystem>
#include <string>
#include <gtest/gtest.h>

#include "common/work_dir.h"

namespace io = halvane::io;
namespace fs = std::filesystem;
using bremtok_test::Write_File;

TEST(Run_Lock, OneHolderForEveryNameOfTheJob)
{
    bremtok_test::Work_Dir dir("run_lock_names");
    Write_File("job.pcr", "title\n");
    fs::create_directory("sub");
    fs::create_symlink("../job.pcr", "sub/link.pcr");
    EXPECT_FALSE(io::Run_Is_Working("job.pcr"));
    io::Run_Lock lock = io::Take_Run_Lock("job.pcr");
    ASSERT_GE(lock.descriptor, 0);
    EXPECT_FALSE(lock.held_elsewhere);
    EXPECT_EQ(lock.file, (fs::current_path() / ".job.pcr.lock").string());
    for (const std::string& name : {std::string("job.pcr"), std::string("./job.pcr"), (fs::current_path() / "job.pcr").string(),
                                    std::string("sub/link.pcr")}) {
        EXPECT_TRUE(io::Run_Is_Working(name)) << name;
        const io::Run_Lock second = io::Take_Run_Lock(name);
        EXPECT_LT(second.descriptor, 0) << name;
        EXPECT_TRUE(second.held_elsewhere) << name;
    }
    // Looking took nothing: the holder still holds it, and another job is free.
    EXPECT_TRUE(io::Run_Is_Working("job.pcr"));
    EXPECT_FALSE(io::Run_Is_Working("other.pcr"));
    io::Release_Run_Lock(lock);
    EXPECT_FALSE(fs::exists(".job.pcr.lock"));
    EXPECT_FALSE(io::Run_Is_Working("job.pcr"));
    const io::Run_Lock again = io::Take_Run_Lock("sub/link.pcr");
    EXPECT_GE(again.descriptor, 0);
}

// A killed run leaves its lock file, which locks nothing: the next run takes it over.
TEST(Run_Lock, ALeftLockFileIsTakenOver)
{
    bremtok_test::Work_Dir dir("run_lock_left");
    Write_File(".job.pcr.lock", "");
    EXPECT_FALSE(io::Run_Is_Working("job.pcr"));
    {
        const io::Run_Lock lock = io::Take_Run_Lock("job.pcr");
        EXPECT_GE(lock.descriptor, 0);
    }
    EXPECT_FALSE(fs::exists(".job.pcr.lock"));
}
