// Two brk2k runs on one job in one folder: while the first runs (held at its data-file question,
// asked when no command line names the job, or by the engine's test hook right after its refined
// control file replaced the old one), a second is refused with a message naming the job and
// touches none of the first's files; the first then ends normally. A first run killed at that
// point leaves no lock behind. Jobs whose codes begin alike keep each other's live temporaries,
// and a control file the user saves while its run works is kept, the refined file going beside it.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/process.h"
#include "common/work_dir.h"

using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;
namespace fs = std::filesystem;

namespace {

const fs::path Example = fs::path(BREMTOK_EXAMPLES) / "fep21c";

// brk2k started in the background, its input a pipe the test writes, its output to a file:
// without arguments it asks for the job's code; env adds variables to the test's own.
struct Interactive_Run {
    pid_t pid = -1;
    int input = -1;

    explicit Interactive_Run(const std::string& log, const std::vector<std::string>& args = {},
                             const std::vector<std::string>& env = {})
    {
        int in[2];
        if (::pipe(in) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(in[0], 0);
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::close(in[0]);
            ::close(in[1]);
            ::close(out);
            for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(s, SIG_DFL);
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv{const_cast<char*>(BREMTOK_BRK2K)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(BREMTOK_BRK2K, argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        input = in[1];
    }
    ~Interactive_Run()
    {
        if (input >= 0) ::close(input);
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    void Type(const std::string& text) const { EXPECT_EQ(::write(input, text.data(), text.size()), static_cast<ssize_t>(text.size())); }
    // The status once the input ends.
    int End()
    {
        ::close(input);
        input = -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

bool Waits_For_Data_File(const std::string& log)
{
    for (int i = 0; i < 1000; ++i) {
        if (Read_File(log).find("Give the name of data file") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void Copy_Job()
{
    for (const char* f : {"fep21c_sa.pcr", "fep21c_sa1.int"}) Write_File(f, Read_File(Example / f));
}

Process_Result Second_Run()
{
    return Run_Process({BREMTOK_BRK2K, "fep21c_sa"}, Process_Options{fs::current_path().string(), "", {}, 60});
}

}  // namespace

TEST(Brk2k_Job_Lock, ASecondRunOnARunningJobIsRefused)
{
    bremtok_test::Work_Dir dir("job_lock_second_run");
    Copy_Job();
    Interactive_Run first("first.log");
    first.Type("fep21c_sa\n");
    ASSERT_TRUE(Waits_For_Data_File("first.log")) << Read_File("first.log");
    const std::string control = Read_File("fep21c_sa.pcr");
    const std::string listing = Read_File("fep21c_sa.out");

    const Process_Result second = Second_Run();
    EXPECT_EQ(second.status, 1) << second.out;
    EXPECT_NE(second.out.find("Another run is working on the job fep21c_sa"), std::string::npos) << second.out;
    EXPECT_EQ(Read_File("fep21c_sa.pcr"), control);
    EXPECT_EQ(Read_File("fep21c_sa.out"), listing);

    first.Type("\n");
    EXPECT_EQ(first.End(), 0) << Read_File("first.log");
    EXPECT_NE(Read_File("fep21c_sa.pcr"), control);  // the first run refined it
    EXPECT_NE(Read_File("first.log").find(" => END   Date:"), std::string::npos) << Read_File("first.log");

    // The first run's end gave the job back.
    EXPECT_EQ(Second_Run().status, 0);
}

TEST(Brk2k_Job_Lock, AKilledRunLeavesNoLock)
{
    bremtok_test::Work_Dir dir("job_lock_killed_run");
    Copy_Job();
    {
        Interactive_Run first("first.log");
        first.Type("fep21c_sa\n");
        ASSERT_TRUE(Waits_For_Data_File("first.log")) << Read_File("first.log");
        ::kill(first.pid, SIGKILL);
    }
    // The killed run's lock file stays, locking nothing; the next run takes it over and removes it.
    EXPECT_TRUE(fs::exists(".fep21c_sa.pcr.lock"));
    const Process_Result next = Second_Run();
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_FALSE(fs::exists(".fep21c_sa.pcr.lock"));
}

namespace {

// The temporaries of the working folder whose name starts with prefix.
std::vector<std::string> Temporaries(const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("."))
        if (const std::string n = e.path().filename().string(); n.rfind(prefix, 0) == 0 && n.find(".tmp") != std::string::npos)
            names.push_back(n);
    return names;
}

}  // namespace

// A run killed while its files are being written leaves their temporaries (nothing runs after
// SIGKILL); the next run of the job, once it holds the lock, removes them, and only them: another
// job's (of a code as long as this one's or longer, whose name past the code's length has the
// shape of one of this job's), the folder's shared files' and names of another shape are kept.
TEST(Brk2k_Job_Lock, AKilledRunsTemporariesAreRemovedByTheNextRun)
{
    bremtok_test::Work_Dir dir("job_lock_killed_temporaries");
    Copy_Job();
    for (int k = 0; k < 2; ++k) {
        Interactive_Run first("first.log");
        first.Type("fep21c_sa\n");
        ASSERT_TRUE(Waits_For_Data_File("first.log")) << Read_File("first.log");
        ::kill(first.pid, SIGKILL);
    }
    // The second killed run removed the first's: they do not pile up.
    ASSERT_EQ(Temporaries("fep21c_sa").size(), 1u);
    const std::vector<std::string> kept = {"other.sum.tmpAbC123",       "fep21c_sb.sum.tmpAbC123",
                                           "fep21c_sx_prof.prf.tmpAbC123", "simann.vsr.tmpAbC123",
                                           "fep21c_sa.sum.tmpAbC",      "fep21c_sa.dat.tmpAbC123",
                                           "fep21c_sa.sum.tmpAbC123.keep"};
    for (const std::string& k : kept) Write_File(k, "kept\n");
    const Process_Result next = Second_Run();
    EXPECT_EQ(next.status, 0) << next.out;
    std::vector<std::string> left = Temporaries("fep21c_sa");
    for (const std::string& k : kept) {
        EXPECT_TRUE(fs::exists(k)) << k;
        std::erase(left, k);
    }
    EXPECT_TRUE(left.empty()) << left.front();
}

// Another job in the same folder runs beside it.
TEST(Brk2k_Job_Lock, AnotherJobOfTheFolderRuns)
{
    bremtok_test::Work_Dir dir("job_lock_other_job");
    Copy_Job();
    Write_File("other.pcr", Read_File(Example / "fep21c_sa.pcr"));
    Write_File("other1.int", Read_File(Example / "fep21c_sa1.int"));
    Interactive_Run first("first.log");
    first.Type("fep21c_sa\n");
    ASSERT_TRUE(Waits_For_Data_File("first.log")) << Read_File("first.log");
    const Process_Result other = Run_Process({BREMTOK_BRK2K, "other"}, Process_Options{fs::current_path().string(), "", {}, 60});
    EXPECT_EQ(other.status, 0) << other.out;
    first.Type("\n");
    EXPECT_EQ(first.End(), 0) << Read_File("first.log");
}

namespace {

const fs::path Nacl = fs::path(BREMTOK_EXAMPLES) / "nacl";

void Copy_Nacl_As(const std::string& code)
{
    Write_File(code + ".pcr", Read_File(Nacl / "nacl.pcr"));
    Write_File(code + ".dat", Read_File(Nacl / "nacl.dat"));
}

std::string Made_Pipe(const std::string& name)
{
    const std::string path = (fs::current_path() / name).string();
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    return path;
}

// A run of the job held by the engine's test hook right after its refined control file has
// replaced the one it read, its summary still to be written; Release lets it end.
struct Held_Run {
    std::string pipe;
    Interactive_Run run;
    int writer = -1;

    explicit Held_Run(const std::string& code)
        : pipe(Made_Pipe(code + ".hold")), run(code + ".log", {code}, {"BREMTOK_TEST_HOLD_AFTER_SAVE=" + pipe})
    {
    }
    ~Held_Run()
    {
        if (writer >= 0) ::close(writer);
    }
    // True once the run waits on the pipe (its open for writing finds a reader); false when the
    // run ended first.
    bool Reached()
    {
        for (int i = 0; i < 3000; ++i) {
            writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) return true;
            if (::waitpid(run.pid, nullptr, WNOHANG) == run.pid) {
                run.pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    int Release()
    {
        EXPECT_EQ(::write(writer, "x", 1), 1);
        ::close(writer);
        writer = -1;
        return run.End();
    }
};

Process_Result Run_Job_Named(const std::string& name)
{
    return Run_Process({BREMTOK_BRK2K, name}, Process_Options{fs::current_path().string(), "", {}, 60});
}

}  // namespace

// The first run's refined control file has just replaced the one it locked: a second run of the
// job started then, by any name of the job, is refused and removes none of the first's
// temporaries, and the first ends with every file whole and no lock file left.
TEST(Brk2k_Job_Lock, ASecondRunAtTheFirstsSaveIsRefused)
{
    bremtok_test::Work_Dir dir("job_lock_at_the_save");
    Copy_Nacl_As("nacl");
    fs::create_symlink("nacl.pcr", "link.pcr");
    Held_Run first("nacl");
    ASSERT_TRUE(first.Reached()) << Read_File("nacl.log");
    ASSERT_EQ(Temporaries("nacl").size(), 1u);  // the summary's
    const std::string refined = Read_File("nacl.pcr");
    for (const std::string& name : {std::string("nacl"), std::string("./nacl"), std::string("nacl.pcr"),
                                    (fs::current_path() / "nacl").string(), std::string("link")}) {
        const Process_Result second = Run_Job_Named(name);
        EXPECT_EQ(second.status, 1) << name << "\n" << second.out;
        EXPECT_NE(second.out.find("Another run is working on the job"), std::string::npos) << name << "\n" << second.out;
        EXPECT_EQ(Temporaries("nacl").size(), 1u) << name;
        EXPECT_TRUE(Read_File("nacl.pcr") == refined) << name;
    }
    EXPECT_EQ(first.Release(), 0) << Read_File("nacl.log");
    EXPECT_NE(Read_File("nacl.sum").find(" => Run finished at:"), std::string::npos);
    EXPECT_TRUE(Temporaries("nacl").empty());
    EXPECT_FALSE(fs::exists(".nacl.pcr.lock"));
    EXPECT_EQ(Run_Job_Named("nacl").status, 0);
}

// Jobs whose codes begin alike (nacl and nacl1, run and run12) run side by side: the shorter
// one's start removes none of the longer one's live temporaries.
TEST(Brk2k_Job_Lock, AJobKeepsTheLiveTemporariesOfAJobItsCodeBegins)
{
    const std::pair<std::string, std::string> pairs[] = {{"nacl1", "nacl"}, {"run12", "run"}, {"mc1", "mc"}};
    for (const auto& [held, other] : pairs) {
        bremtok_test::Work_Dir dir("job_lock_prefix_" + other);
        Copy_Nacl_As(held);
        Copy_Nacl_As(other);
        Held_Run first(held);
        ASSERT_TRUE(first.Reached()) << Read_File(held + ".log");
        const std::vector<std::string> live = Temporaries(held + ".");
        ASSERT_EQ(live.size(), 1u) << held;
        const Process_Result second = Run_Job_Named(other);
        EXPECT_EQ(second.status, 0) << other << "\n" << second.out;
        EXPECT_TRUE(fs::exists(live.front())) << live.front();
        EXPECT_EQ(first.Release(), 0) << held << "\n" << Read_File(held + ".log");
        EXPECT_NE(Read_File(held + ".sum").find(" => Run finished at:"), std::string::npos) << held;
    }
}

// The user saves the control file while its run works (held at its data-file question, the
// file read): by rename as the suite's editors save, or in place as a text editor may. The run
// keeps the saved file, writes its refined file to code.new and says so on the console and in
// the summary; it ends normally.
TEST(Brk2k_Job_Lock, AnEditSavedDuringTheRunIsKept)
{
    for (const bool in_place : {false, true}) {
        SCOPED_TRACE(in_place ? "saved in place" : "saved by rename");
        bremtok_test::Work_Dir dir(in_place ? "job_lock_edit_in_place" : "job_lock_edit_by_rename");
        Copy_Job();
        const std::string control = Read_File("fep21c_sa.pcr");
        const std::size_t title_end = control.find('\n');
        // The same length as the title, so that a reader still in the file reads on as before.
        std::string title = "COMM EDITED TITLE BY THE USER";
        title.resize(title_end, ' ');
        const std::string edited = title + control.substr(title_end);
        Interactive_Run first("first.log");
        first.Type("fep21c_sa\n");
        ASSERT_TRUE(Waits_For_Data_File("first.log")) << Read_File("first.log");
        if (in_place) {
            std::FILE* f = std::fopen("fep21c_sa.pcr", "r+");
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(std::fwrite(title.data(), 1, title.size(), f), title.size());
            std::fclose(f);
        } else {
            Write_File("saved.tmp", edited);
            fs::rename("saved.tmp", "fep21c_sa.pcr");
        }
        first.Type("\n");
        EXPECT_EQ(first.End(), 0) << Read_File("first.log");
        EXPECT_TRUE(Read_File("fep21c_sa.pcr") == edited);
        const std::string refined = Read_File("fep21c_sa.new");
        EXPECT_EQ(refined.rfind("COMM Fe O O in P 21/c", 0), 0u) << refined.substr(0, 80);
        EXPECT_TRUE(refined != control);
        const std::string said = "The control file fep21c_sa.pcr was changed while this run worked: the changed file is "
                                 "kept, and the refined control file is written to fep21c_sa.new";
        EXPECT_NE(Read_File("first.log").find(said), std::string::npos) << Read_File("first.log");
        EXPECT_NE(Read_File("fep21c_sa.sum").find(said), std::string::npos);
    }
}
