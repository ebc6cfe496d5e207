// Files written whole: the old file stays until the new one is complete, and a failed write leaves
// it as it was with no temporary beside it, in each form of the writer.
#include "halvane/base/whole_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include "common/fresh_process.h"
#include "common/process_limit.h"
#include "common/work_dir.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"

namespace io = halvane::io;
namespace fs = std::filesystem;
using bremtok_test::Read_File;
using bremtok_test::Write_File;

namespace {

// The test stands between the writer and the system at the calls it watches: the creation of a
// temporary (a signal may come right after it), the syncs (which may fail) and the renames. Each
// passes the call on untouched unless a test asks otherwise.
std::atomic<int> Signal_When_Made{0};
bool Watching_Disk = false;
bool Failing_Syncs = false;
std::vector<std::string> Disk_Calls;

std::string Descriptor_Path(int fd)
{
    char path[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : "?";
}

}  // namespace

extern "C" int mkstemp(char* name)
{
    const int fd = ::mkostemp(name, 0);
    if (const int s = Signal_When_Made.exchange(0); s != 0 && fd >= 0) ::raise(s);
    return fd;
}

extern "C" int fsync(int fd)
{
    if (Watching_Disk) Disk_Calls.push_back("sync " + Descriptor_Path(fd));
    if (Failing_Syncs) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to)
{
    if (Watching_Disk) Disk_Calls.push_back(std::string("rename ") + from + " " + to);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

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
// stop with status 0 is a normal end, which renames it into place. A listing, which tells why the
// run stopped, is kept either way.
TEST(Whole_File, AStopInErrorDropsTheFilesBeingWritten)
{
    bremtok_test::Work_Dir dir("whole_file_stop");
    for (const int status : {1, 0}) {
        Write_File("out.txt", "the good file\n");
        Write_File("run.sum", "the good run\n");
        const int ended = halvane::program::Run_Program([&] {
            ASSERT_EQ(io::Open_Whole_File(30, "out.txt"), 0);
            ASSERT_EQ(io::Open_Whole_File(31, "run.sum", io::Whole_Kind::Listing), 0);
            io::Write_Record(30, "half of a new file");
            io::Write_Record(31, "the run stops here");
            halvane::program::Stop_Program(status);
        });
        EXPECT_EQ(ended, status);
        EXPECT_EQ(Read_File("out.txt"), status == 0 ? "half of a new file\n" : "the good file\n");
        EXPECT_EQ(Read_File("run.sum"), "the run stops here\n");
        EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"out.txt", "run.sum"}));
    }
}

// A write that fails as on a full disk (the file-size limit, its signal ignored) makes the close
// commit nothing: the old file stays, the temporary goes, and the run that wrote it ends in error
// naming the file and the system's reason, whatever the writer made of the write's status.
TEST(Whole_File, AFailedWriteIsNeverCommitted)
{
    bremtok_test::Work_Dir dir("whole_file_full_disk");
    Write_File("out.txt", "the good file\n");
    const auto signal_before = std::signal(SIGXFSZ, SIG_IGN);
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
    std::signal(SIGXFSZ, signal_before);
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

namespace {

// In a child of the test, in a folder holding out.txt: what the child does until it gets the
// signal must end it by that signal, the old out.txt left and nothing beside it.
void Expect_Ended_By_Signal(int signal_number, void (*until_the_signal)(int signal_number))
{
    Write_File("out.txt", "the good file\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        until_the_signal(signal_number);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(Read_File("out.txt"), "the good file\n");
    EXPECT_EQ(Entries(fs::current_path()), std::vector<std::string>{"out.txt"});
}

// Half of out.txt written whole on a unit, and then the signal sent.
void Half_Written_Then(int signal_number)
{
    if (io::Open_Whole_File(30, "out.txt") != 0 || io::Write_Record(30, "half") != 0 || io::Flush_Unit(30) != 0)
        ::_exit(2);
    ::kill(::getpid(), signal_number);
}

// The signal tests run in a process of their own, its ending signals at their defaults but for
// those ignored: the handlers are installed once a process, as its signals stood at its start.
bremtok_test::Process_Options Plain_Start(std::vector<int> ignored = {})
{
    bremtok_test::Process_Options start;
    start.plain_signals = true;
    start.signals_ignored = std::move(ignored);
    return start;
}

}  // namespace

// A program ended by TERM, INT or HUP while writing a file whole leaves the old file and no
// temporary beside it, and still ends by that signal.
TEST(Whole_File, AnEndingSignalRemovesTheOpenTemporaries)
{
    if (!bremtok_test::In_A_Fresh_Process(Plain_Start())) return;
    bremtok_test::Work_Dir dir("whole_file_signal");
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        Expect_Ended_By_Signal(signal_number, Half_Written_Then);
    }
}

// Started in the background (INT and QUIT ignored) or under nohup (HUP ignored), a program keeps
// those signals ignored while it writes a file whole: one sent to it does not end it, and the
// file is written whole with no temporary left. TERM, still at its default, ends it as before.
TEST(Whole_File, ASignalIgnoredAtTheStartStaysIgnored)
{
    if (!bremtok_test::In_A_Fresh_Process(Plain_Start({SIGINT, SIGQUIT, SIGHUP}))) return;
    bremtok_test::Work_Dir dir("whole_file_signal_ignored");
    for (const int signal_number : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        Write_File("out.txt", "the good file\n");
        ASSERT_EQ(io::Open_Whole_File(30, "out.txt"), 0);
        ASSERT_EQ(io::Write_Record(30, "first half"), 0);
        ASSERT_EQ(io::Flush_Unit(30), 0);
        ::kill(::getpid(), signal_number);
        EXPECT_EQ(io::Write_Record(30, "second half"), 0);
        EXPECT_EQ(io::Close_Unit(30), 0);
        EXPECT_EQ(Read_File("out.txt"), "first half\nsecond half\n");
        EXPECT_EQ(Entries(fs::current_path()), std::vector<std::string>{"out.txt"});
    }
    Expect_Ended_By_Signal(SIGTERM, Half_Written_Then);
}

// A plain file, written as it goes, is cut where its write failed: the failure says after which
// line, the lines the file holds.
TEST(Whole_File, AFailedPlainFileSaysWhereItIsCut)
{
    bremtok_test::Work_Dir dir("whole_file_cut");
    struct Case {
        std::string record;
        const char* where;
    };
    const Case cases[] = {{std::string(79, 'x'), "cut after line 51"}, {std::string(5000, 'x'), "cut in its first line"}};
    const auto signal_before = std::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        io::Clear_Failed_Writes();
        std::string failure;
        {
            const bremtok_test::Limit limit(RLIMIT_FSIZE, 4096);
            ASSERT_EQ(io::Open_Unit(30, "plain.txt", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
            for (int i = 0; i < 100; ++i) io::Write_Record(30, c.record);
            EXPECT_EQ(io::Close_Unit(30), io::Iostat_Write_Failed);
            failure = io::Take_Failed_Write_Text("plain.txt");
        }
        EXPECT_EQ(failure, std::string("Error writing file: plain.txt (File too large; ") + c.where + ")");
        const std::string cut = Read_File("plain.txt");
        EXPECT_EQ(cut.size(), 4096u);
        EXPECT_EQ(std::count(cut.begin(), cut.end(), '\n'), c.record.size() < 4096 ? 4096 / 80 : 0);
    }
    std::signal(SIGXFSZ, signal_before);
    io::Clear_Failed_Writes();
}

// A TERM, INT or HUP that comes as a temporary has just been made, before it is recorded, still
// removes it, in each form that makes one (and in the form whose writer makes its own file): the
// signal waits for the record. The program still ends by that signal.
TEST(Whole_File, AnEndingSignalAtTheCreationOfATemporaryRemovesIt)
{
    if (!bremtok_test::In_A_Fresh_Process(Plain_Start())) return;
    bremtok_test::Work_Dir dir("whole_file_signal_at_creation");
    struct Form {
        const char* what;
        void (*write)(int signal_number);
    };
    const Form forms[] = {
        {"a unit", [](int s) { Signal_When_Made = s; (void)io::Open_Whole_File(30, "out.txt"); }},
        {"records", [](int s) { Signal_When_Made = s; (void)io::Write_Whole_File("out.txt", std::vector<std::string>{"new"}); }},
        {"bytes",
         [](int s) { Signal_When_Made = s; (void)io::Write_Whole_Bytes("out.txt", std::vector<unsigned char>{'n', '\n'}); }},
        {"a writer's own file", [](int s) {
             Signal_When_Made = s;
             (void)io::Write_Beside("out.txt", [](const std::string& path) {
                 Write_File(path, "new\n");
                 ::raise(Signal_When_Made.exchange(0));
                 return true;
             });
         }},
    };
    for (const Form& form : forms)
        for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(form.what) + ", signal " + std::to_string(signal_number));
            Expect_Ended_By_Signal(signal_number, form.write);
        }
}

// A file that replaces a user's input is on the disk before it takes the old one's name, and its
// folder's new entry after, in each form; a failed sync commits nothing. The run's other files
// cost no sync.
TEST(Whole_File, AUsersFileIsSyncedBeforeItsRenameAndItsFolderAfter)
{
    const fs::path dir = fs::canonical(bremtok_test::Fresh_Dir("whole_file_test", "durable"));
    const std::string f = (dir / "job.pcr").string();
    using Write = std::function<int(io::Whole_Kind)>;
    const std::pair<const char*, Write> forms[] = {
        {"a unit",
         [&](io::Whole_Kind kind) {
             if (io::Open_Whole_File(30, f, kind) != 0) return -1;
             io::Write_Record(30, "new");
             return io::Close_Unit(30);
         }},
        {"records", [&](io::Whole_Kind kind) { return io::Write_Whole_File(f, std::vector<std::string>{"new"}, kind); }},
        {"bytes",
         [&](io::Whole_Kind kind) {
             return io::Write_Whole_Bytes(f, std::vector<unsigned char>{'n', 'e', 'w', '\n'}, kind);
         }},
    };
    const std::regex renamed("rename (" + f + R"(\.tmp\w{6}) )" + f);
    for (const auto& [what, write] : forms)
        for (const io::Whole_Kind kind : {io::Whole_Kind::Users_File, io::Whole_Kind::Output, io::Whole_Kind::Listing}) {
            const bool users = kind == io::Whole_Kind::Users_File;
            SCOPED_TRACE(std::string(what) + (users ? ", a user's file" : ", a run's file"));
            Write_File(f, "old\n");
            Disk_Calls.clear();
            Watching_Disk = true;
            const int status = write(kind);
            Watching_Disk = false;
            EXPECT_EQ(status, 0);
            EXPECT_EQ(Read_File(f), "new\n");
            ASSERT_EQ(Disk_Calls.size(), users ? 3u : 1u) << testing::PrintToString(Disk_Calls);
            std::smatch m;
            const std::size_t at = users ? 1 : 0;
            ASSERT_TRUE(std::regex_match(Disk_Calls[at], m, renamed)) << Disk_Calls[at];
            if (users) {
                EXPECT_EQ(Disk_Calls[0], "sync " + m[1].str());
                EXPECT_EQ(Disk_Calls[2], "sync " + dir.string());
            }
        }

    io::Clear_Failed_Writes();
    Write_File(f, "old\n");
    Failing_Syncs = true;
    const int status = forms[0].second(io::Whole_Kind::Users_File);
    Failing_Syncs = false;
    EXPECT_EQ(status, io::Iostat_Write_Failed);
    EXPECT_EQ(io::Take_Failed_Write_Text(f), "Error writing file: " + f + " (Input/output error; the file is left as it was)");
    EXPECT_EQ(Read_File(f), "old\n");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"job.pcr"});
    io::Clear_Failed_Writes();
}
