// Two brk2k runs on one job in one folder: while the first runs (held at its data-file question,
// asked when no command line names the job), a second is refused with a message naming the job
// and touches none of the first's files; the first then ends normally. A first run killed at
// that point leaves no lock behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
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

// brk2k started without arguments, its input a pipe the test writes, its output to a file.
struct Interactive_Run {
    pid_t pid = -1;
    int input = -1;

    explicit Interactive_Run(const std::string& log)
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
            ::execl(BREMTOK_BRK2K, BREMTOK_BRK2K, static_cast<char*>(nullptr));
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
    const Process_Result next = Second_Run();
    EXPECT_EQ(next.status, 0) << next.out;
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
// job's, the folder's shared files' and names of another shape are kept.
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
    const std::vector<std::string> kept = {"other.sum.tmpAbC123", "simann.vsr.tmpAbC123", "fep21c_sa.sum.tmpAbC",
                                           "fep21c_sa.dat.tmpAbC123", "fep21c_sa.sum.tmpAbC123.keep"};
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
