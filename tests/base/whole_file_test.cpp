// Files written whole: the old file stays until the new one is complete, and a failed write leaves
// it as it was with no temporary beside it, in each form of the writer.
#include "halvane/base/whole_file.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>

#include "common/process_limit.h"
#include "common/work_dir.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"

namespace io = halvane::io;
namespace fs = std::filesystem;
using bremtok_test::Read_File;
using bremtok_test::Write_File;

namespace {

std::vector<std::string> Entries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Whole_File, UnitFormReplacesOnlyAtTheCloseAndKeepsThePermissions)
{
    const fs::path dir = bremtok_test::Fresh_Dir("whole_file_test", "unit_form");
    const std::string f = (dir / "job.pcr").string();
    Write_File(f, "old contents\n");
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(f, mode);
    ASSERT_EQ(io::Open_Whole_File(22, f), 0);
    ASSERT_EQ(io::Write_Record(22, "new contents"), 0);
    EXPECT_EQ(Read_File(f), "old contents\n");  // a crash now leaves the original whole
    EXPECT_EQ(io::Close_Unit(22), 0);
    EXPECT_EQ(Read_File(f), "new contents\n");
    EXPECT_EQ(fs::status(f).permissions() & fs::perms::all, mode);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"job.pcr"});
}

TEST(Whole_File, BufferFormsWriteExactlyWhatTheyAreGivenWithTheUmasksMode)
{
    const fs::path dir = bremtok_test::Fresh_Dir("whole_file_test", "buffer_forms");
    const std::string records = (dir / "a.txt").string(), bytes = (dir / "b.bin").string();
    EXPECT_EQ(io::Write_Whole_File(records, std::vector<std::string>{"first", "", " last "}), 0);
    EXPECT_EQ(Read_File(records), "first\n\n last \n");
    const std::vector<unsigned char> raw{0x00, 0x0a, 0xff, 0x0d};
    EXPECT_EQ(io::Write_Whole_Bytes(bytes, raw), 0);
    EXPECT_EQ(Read_File(bytes), std::string("\0\n\xff\r", 4));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(records).permissions() & fs::perms::all), 0666 & ~mask);
    EXPECT_FALSE(io::Is_Unit_Open(io::Unit_Of_File(records)));
}

// Every way a write can fail leaves the old file as it was and nothing else in the folder.
TEST(Whole_File, FailedWritesLeaveTheOldFileAndNoTemporary)
{
    const fs::path dir = bremtok_test::Fresh_Dir("whole_file_test", "failures");
    const std::string f = (dir / "out.dat").string();
    Write_File(f, "old\n");
    struct Case {
        const char* what;
        void (*write)(const std::string& target);
    };
    const Case cases[] = {
        {"a unit dropped at its close",
         [](const std::string& t) {
             ASSERT_EQ(io::Open_Whole_File(31, t), 0);
             io::Write_Record(31, "half");
             EXPECT_EQ(io::Close_Unit(31, true), 0);
         }},
        {"a writer that fails after writing",
         [](const std::string& t) {
             EXPECT_FALSE(io::Write_Beside(t, [](const std::string& p) { Write_File(p, "half"); return false; }));
         }},
        {"a writer that says done but wrote nothing",
         [](const std::string& t) {
             EXPECT_FALSE(io::Write_Beside(t, [](const std::string& p) { Write_File(p, ""); return true; }));
         }},
    };
    for (const Case& c : cases) {
        c.write(f);
        EXPECT_EQ(Read_File(f), "old\n") << c.what;
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"out.dat"}) << c.what;
    }
    EXPECT_TRUE(io::Write_Beside(f, [](const std::string& p) { Write_File(p, "new\n"); return p.ends_with(".part"); }));
    EXPECT_EQ(Read_File(f), "new\n");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"out.dat"});

    // A directory of the name is only refused by the rename: the close says so and cleans up.
    fs::create_directory(dir / "taken");
    ASSERT_EQ(io::Open_Whole_File(32, (dir / "taken").string()), 0);
    io::Write_Record(32, "text");
    EXPECT_EQ(io::Close_Unit(32), io::Iostat_Write_Failed);
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"out.dat", "taken"}));
}

TEST(Whole_File, AFolderThatDoesNotExistIsAnOpenFailureInEveryForm)
{
    const fs::path dir = bremtok_test::Fresh_Dir("whole_file_test", "no_folder");
    const std::string f = (dir / "missing" / "f.txt").string();
    EXPECT_EQ(io::Open_Whole_File(33, f), io::Iostat_Open_Failed);
    EXPECT_FALSE(io::Is_Unit_Open(33));
    EXPECT_EQ(io::Write_Whole_File(f, std::vector<std::string>{"x"}), io::Iostat_Open_Failed);
    EXPECT_EQ(io::Write_Whole_Bytes(f, std::vector<unsigned char>{1}), io::Iostat_Open_Failed);
    EXPECT_FALSE(io::Write_Beside(f, [](const std::string& p) { return fs::exists(fs::path(p).parent_path()); }));
    EXPECT_TRUE(Entries(dir).empty());
}

// A program that stops in error drops what it was still writing whole: the earlier file stays. A
// stop with status 0 is a normal end, which renames it into place.
TEST(Whole_File, AStopInErrorDropsTheFilesBeingWritten)
{
    bremtok_test::Work_Dir dir("whole_file_stop");
    for (const int status : {1, 0}) {
        Write_File("out.txt", "the good file\n");
        const int ended = halvane::program::Run_Program([&] {
            ASSERT_EQ(io::Open_Whole_File(30, "out.txt"), 0);
            io::Write_Record(30, "half of a new file");
            halvane::program::Stop_Program(status);
        });
        EXPECT_EQ(ended, status);
        EXPECT_EQ(Read_File("out.txt"), status == 0 ? "half of a new file\n" : "the good file\n");
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"out.txt"});
    }
}

// A write that fails as on a full disk (the file-size limit, its signal ignored) makes the close
// commit nothing: the old file stays, the temporary goes, and the run that wrote it ends in error
// naming the file and the system's reason, whatever the writer made of the write's status.
TEST(Whole_File, AFailedWriteIsNeverCommitted)
{
    bremtok_test::Work_Dir dir("whole_file_full_disk");
    Write_File("out.txt", "the good file\n");
    std::signal(SIGXFSZ, SIG_IGN);
    int ended = -1;
    testing::internal::CaptureStdout();
    {
        const bremtok_test::Limit limit(RLIMIT_FSIZE, 4096);
        ended = halvane::program::Run_Program([] {
            ASSERT_EQ(io::Open_Whole_File(30, "out.txt"), 0);
            for (int i = 0; i < 1000; ++i) io::Write_Record(30, std::string(79, 'x'));  // statuses dropped
            EXPECT_EQ(io::Close_Unit(30), io::Iostat_Write_Failed);
            EXPECT_EQ(io::Take_Failed_Write_Text("out.txt"),
                      "Error writing file: out.txt (File too large; the file is left as it was)");
        });
    }
    const std::string console = testing::internal::GetCapturedStdout();
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(console, "") << "a file named by its writer is not named again";
    EXPECT_EQ(Read_File("out.txt"), "the good file\n");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"out.txt"});
}

// A file reached through a symbolic link is replaced where the link points, with its own mode,
// and the link stays a link.
TEST(Whole_File, ALinkedFileIsReplacedThroughItsLink)
{
    bremtok_test::Work_Dir dir("whole_file_link");
    fs::create_directory("elsewhere");
    Write_File("elsewhere/job.pcr", "old\n");
    fs::permissions("elsewhere/job.pcr", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("elsewhere/job.pcr", "job.pcr");
    ASSERT_EQ(io::Write_Whole_File("job.pcr", std::vector<std::string>{"new"}), 0);
    EXPECT_TRUE(fs::is_symlink("job.pcr"));
    EXPECT_EQ(Read_File("elsewhere/job.pcr"), "new\n");
    EXPECT_EQ(fs::status("elsewhere/job.pcr").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Entries("elsewhere"), std::vector<std::string>{"job.pcr"});
}

// A program ended by TERM, INT or HUP while writing a file whole leaves the old file and no
// temporary beside it, and still ends by that signal.
TEST(Whole_File, AnEndingSignalRemovesTheOpenTemporaries)
{
    bremtok_test::Work_Dir dir("whole_file_signal");
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        Write_File("out.txt", "the good file\n");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (io::Open_Whole_File(30, "out.txt") != 0 || io::Write_Record(30, "half") != 0 || io::Flush_Unit(30) != 0)
                ::_exit(2);
            ::kill(::getpid(), signal_number);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        EXPECT_EQ(Read_File("out.txt"), "the good file\n");
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"out.txt"});
    }
}
