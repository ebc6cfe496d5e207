// Other programs started from an argument vector: words arrive whole, nothing goes through a
// shell, a wait serves repaints but keeps clicks for the program's loop.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "kit/kit.h"
#include "kit/script.h"
#include "kit_session.h"

namespace {

namespace fs = std::filesystem;
using namespace kit;

class Process : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        Window_Options o;
        WindowOpen(o);
        script::Settle();
        dir = kit_tests::Test_Directory("kit_process");
    }
    void TearDown() override {
        fs::remove_all(dir);
        script::Reset();
    }
    fs::path dir;
};

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST_F(Process, ArgumentsArriveWholeAndNoShellRuns) {
    const fs::path out = dir / "args.txt";
    const std::string touch = "$(touch " + (dir / "x").string() + ")";
    const std::vector<std::string> argv = {KIT_ARGV_STUB, out.string(), "a b  c", touch, ";", "`id`", "|", ""};
    IOsCommand(argv, Process_Wait);
    EXPECT_EQ(Info_Error(), Err_None);
    EXPECT_EQ(Last_Exit_Status(), 0);
    const std::vector<std::string> want(argv.begin() + 2, argv.end());
    EXPECT_EQ(Lines(out), want);
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(Process, ExitStatusOfAWaitedChild) {
    IOsCommand(std::vector<std::string>{KIT_ARGV_STUB, "--exit", "3"}, Process_Wait);
    EXPECT_EQ(Last_Exit_Status(), 3);
    IOsCommand(std::vector<std::string>{KIT_ARGV_STUB, "--exit", "0"});
    EXPECT_EQ(Last_Exit_Status(), -1);  // not waited for
    EXPECT_EQ(Info_Error(), Err_None);
}

TEST_F(Process, AConsoleChildReadsNothingAndItsOutputIsKept) {
    // The child's input is empty (cat ends at once), its output and errors come back in order
    // and not on the program's own streams; the next start forgets them.
    const std::vector<std::string> argv = {"/bin/sh", "-c", "cat; echo out; echo err >&2; printf last; exit 4"};
    testing::internal::CaptureStdout();
    IOsCommand(argv, Process_Wait | Process_Console);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Info_Error(), Err_None);
    EXPECT_EQ(Last_Exit_Status(), 4);
    EXPECT_EQ(Last_Console(), (std::vector<std::string>{"out", "err", "last"}));
    IOsCommand(std::vector<std::string>{KIT_ARGV_STUB, "--exit", "0"}, Process_Wait);
    EXPECT_TRUE(Last_Console().empty());
    IOsCommand(argv, Process_Console);  // not waited for: its output goes nowhere
    EXPECT_TRUE(Last_Console().empty());
}

TEST_F(Process, HideIsAcceptedAndTheChildRuns) {
    // Console children have no window on Linux: the flag is taken and the child runs as asked.
    const fs::path out = dir / "hidden.txt";
    IOsCommand(std::vector<std::string>{KIT_ARGV_STUB, out.string(), "shown nowhere"}, Process_Hide | Process_Wait);
    EXPECT_EQ(Info_Error(), Err_None);
    EXPECT_EQ(Last_Exit_Status(), 0);
    EXPECT_EQ(Lines(out), std::vector<std::string>{"shown nowhere"});
    IOsCommand(std::vector<std::string>{KIT_ARGV_STUB, "--exit", "3"}, Process_Hide | Process_Wait);
    EXPECT_EQ(Last_Exit_Status(), 3);
}

// Waits (at most 5 s) for a child not waited for to end.
bool Ended(int child) {
    for (int i = 0; i < 500 && Child_Running(child); ++i) usleep(10000);
    return !Child_Running(child);
}

// Reaped: the system knows it no more as a child of ours (a zombie would still be one).
bool Reaped(int child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) == -1 && errno == ECHILD;
}

TEST_F(Process, AChildNotWaitedForIsReapedAsItEndsWithoutAnotherStart) {
    IOsCommand(std::vector<std::string>{KIT_ARGV_STUB, "--exit", "5"});
    const int quick = Last_Started_Child();
    ASSERT_GT(quick, 0);
    ASSERT_TRUE(Ended(quick));
    EXPECT_TRUE(Reaped(quick));
    EXPECT_EQ(Child_Exit_Status(quick), 5);
    // One that runs on is followed until it ends; killed, it has no status.
    IOsCommand(std::vector<std::string>{"sleep", "30"});
    const int slow = Last_Started_Child();
    ASSERT_NE(slow, quick);
    EXPECT_TRUE(Child_Running(slow));
    EXPECT_EQ(Child_Exit_Status(slow), -1);
    kill(slow, SIGTERM);
    ASSERT_TRUE(Ended(slow));
    EXPECT_TRUE(Reaped(slow));
    EXPECT_EQ(Child_Exit_Status(slow), -1);
    // A waited child is no child to follow; nor is a number the kit did not start.
    IOsCommand(std::vector<std::string>{KIT_ARGV_STUB, "--exit", "0"}, Process_Wait);
    EXPECT_EQ(Last_Started_Child(), slow);
    EXPECT_FALSE(Child_Running(getpid()));
    EXPECT_EQ(Child_Exit_Status(getpid()), -1);
}

TEST_F(Process, NothingStartedIsError13) {
    struct Case {
        std::vector<std::string> argv;
        int flags;
    };
    const Case cases[] = {{{}, Process_Wait},
                          {{""}, 0},
                          {{"/no/such/program-here"}, Process_Wait},
                          {{"sh", "-c", "true"}, Process_Interpreter | Process_Wait}};
    for (const auto& c : cases) {
        Clear_Error();
        IOsCommand(c.argv, c.flags);
        EXPECT_EQ(Info_Error(), Err_OS_Command) << (c.argv.empty() ? "(empty)" : c.argv[0]);
        EXPECT_EQ(Last_Exit_Status(), -1);
    }
}

TEST_F(Process, TheWaitServesExposesNotClicks) {
    script::Expose_Window(0);
    script::Choose_Menu(0);  // no such command: dropped
    Message click;
    click.value1 = 5;
    script::Queue(Menu_Select, click);
    // A size the window does not have yet, whatever an earlier test left.
    script::Resize_Window(0, Window_Width(0) + 37, 400);
    IOsCommand(std::vector<std::string>{KIT_ARGV_STUB, "--exit", "0"}, Process_Wait);
    int kind = 0;
    Message m;
    ASSERT_TRUE(WMessagePeek(kind, m));
    EXPECT_EQ(kind, Menu_Select);
    EXPECT_EQ(m.value1, 5);
    EXPECT_FALSE(WMessagePeek(kind, m));
    int repaints = 0;
    for (const auto& c : script::Calls()) repaints += c.rfind("repaint", 0) == 0;
    EXPECT_EQ(repaints, 2);
}

TEST_F(Process, TimeOutKillsTheChild) {
    IOsCommand(std::vector<std::string>{"sleep", "5"}, Process_Wait, 20);
    EXPECT_EQ(Last_Exit_Status(), -1);
}

TEST(Split_Command_Words, QuotesGroupWords) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"xterm -e", {"xterm", "-e"}},
        {"  gnome-terminal   --  ", {"gnome-terminal", "--"}},
        {"'/opt/My Tools/edit' -n", {"/opt/My Tools/edit", "-n"}},
        {"\"C:/Program Files/x\" \"\"", {"C:/Program Files/x", ""}},
        {"a'b c'd", {"ab cd"}},
        {"say \"it's\"", {"say", "it's"}},
        {"open 'unclosed words", {"open", "unclosed words"}},
        {"tab\tseparated", {"tab", "separated"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Split_Command_Words(c.text), c.words) << c.text;
}

TEST_F(Process, SuiteProgramsAreLookedUpInTheSuiteDirectoryFirst) {
    for (const char* name : {"Lodsen", "Pendrake", "fourier"}) {
        std::ofstream(dir / name) << "#!/bin/true\n";
        fs::permissions(dir / name, fs::perms::owner_all);
    }
    const char* old = std::getenv("BREMTOK");
    const std::string keep = old ? old : "";
    setenv("BREMTOK", dir.c_str(), 1);
    struct Case {
        const char* start;
        std::string file;
    };
    const Case cases[] = {{"lodsen", (dir / "Lodsen").string()},
                          {"pendrake-2006", (dir / "Pendrake").string()},
                          {"fourier", (dir / "fourier").string()},
                          {"normix", "Normix"},  // nowhere here: the bare file name
                          {"vistrom", "Vistrom"}};
    for (const auto& c : cases) EXPECT_EQ(Suite_Program(c.start), c.file) << c.start;
    if (old) setenv("BREMTOK", keep.c_str(), 1);
    else unsetenv("BREMTOK");
}

// Beside the running program (build/bin, bin/ of an install) before PATH; a start that fails says
// which program and where it was looked for, or the system's reason.
TEST_F(Process, SuiteProgramsBesideThisProgramComeBeforePathAndAFailedStartSaysWhy) {
    const char* old_suite = std::getenv("BREMTOK");
    const std::string keep_suite = old_suite ? old_suite : "";
    const std::string keep_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    unsetenv("BREMTOK");
    const fs::path on_path = dir / "on_path";
    fs::create_directories(on_path);
    for (const char* name : {"kit_argv_stub", "only_on_path"}) {
        std::ofstream(on_path / name) << "#!/bin/true\n";
        fs::permissions(on_path / name, fs::perms::owner_all);
    }
    std::ofstream(dir / "plain") << "not a program\n";
    setenv("PATH", on_path.c_str(), 1);
    const std::string own = fs::path(KIT_ARGV_STUB).parent_path().string();

    EXPECT_EQ(Suite_Program("kit_argv_stub"), KIT_ARGV_STUB);
    EXPECT_EQ(Suite_Program("only_on_path"), (on_path / "only_on_path").string());
    // A file of the name that nobody may run is passed over for the next folder's program.
    const fs::path first = dir / "first_on_path";
    fs::create_directories(first);
    for (const char* name : {"only_on_path", "nowhere_runnable"}) std::ofstream(first / name) << "not a program\n";
    setenv("PATH", (first.string() + ":" + on_path.string()).c_str(), 1);
    EXPECT_EQ(Suite_Program("only_on_path"), (on_path / "only_on_path").string());
    EXPECT_EQ(Suite_Program("nowhere_runnable"), "nowhere_runnable");
    setenv("PATH", on_path.c_str(), 1);
    struct Case {
        std::vector<std::string> argv;
        std::string why;
    };
    const Case cases[] = {
        {{Suite_Program("normix"), "job"},
         "Normix was not found beside this program (" + own + ") or on PATH (" + on_path.string() + ")"},
        {{"no_such_tool"}, "no_such_tool was not found on PATH (" + on_path.string() + ")"},
        {{(dir / "plain").string()}, (dir / "plain").string() + " could not be started: Permission denied"},
        {{}, "No program was named to start"},
    };
    for (const Case& c : cases) {
        Clear_Error();
        IOsCommand(c.argv, Process_Wait);
        EXPECT_EQ(Info_Error(), Err_OS_Command);
        EXPECT_EQ(Last_Start_Failure(), c.why);
    }
    Clear_Error();
    IOsCommand(std::vector<std::string>{KIT_ARGV_STUB, "--exit", "0"}, Process_Wait);
    EXPECT_EQ(Info_Error(), Err_None);
    EXPECT_EQ(Last_Start_Failure(), "");

    setenv("PATH", keep_path.c_str(), 1);
    if (old_suite) setenv("BREMTOK", keep_suite.c_str(), 1);
}

TEST_F(Process, FilesAndDirectories) {
    const fs::path a = dir / "a.pcr";
    std::ofstream(a) << "12345";
    EXPECT_EQ(IOsFileSize(a.string()), 5);
    EXPECT_EQ(IOsFileSize((dir / "none").string()), -1);
    int date[6] = {};
    EXPECT_TRUE(IOsFileAttributes(a.string(), date));
    EXPECT_GE(date[0], 2020);
    EXPECT_TRUE(IOsCopyFile(a.string(), (dir / "b.pcr").string()));
    EXPECT_TRUE(IOsDirMake((dir / "sub").string()));
    std::vector<std::string> names;
    IOsDirInfo(dir.string(), "*.pcr", names);
    EXPECT_EQ(names, (std::vector<std::string>{"a.pcr", "b.pcr"}));
    EXPECT_EQ(IOsDirCount(dir.string(), "*", Dir_Directories), 1);
    EXPECT_TRUE(IOsDeleteFile((dir / "b.pcr").string()));
    EXPECT_FALSE(IOsDeleteFile((dir / "b.pcr").string()));
    EXPECT_EQ(Info_Error(), Err_File);
    std::string value;
    EXPECT_FALSE(IOsVariable("BREMTOK_SURELY_UNSET_VARIABLE", value));
    EXPECT_EQ(Info_Op_System(), Os_Linux);
    EXPECT_EQ(Path_Separator(), '/');
}

}  // namespace
