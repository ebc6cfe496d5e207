// Keltam as a process in a temporary directory, with a "clear" on PATH that records how it was started.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/process.h"
#include "keltam/keltam_session.h"

namespace {

namespace fs = std::filesystem;

class KeltamProgram : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = keltam_test::Fresh_Test_Dir("keltam_program_");
        // The stub writes its arguments and the name of the process that started it.
        const fs::path stub = dir_ / "bin" / "clear";
        std::ofstream(stub) << "#!/bin/sh\necho \"$#:$*:$(cat /proc/$PPID/comm)\" >> " << (dir_ / "clear.log").string() << "\n";
        fs::permissions(stub, fs::perms::owner_all);
    }
    bremtok_test::Process_Result Run(const std::string& input)
    {
        bremtok_test::Process_Options options;
        options.directory = dir_.string();
        options.input = input;
        const char* path = std::getenv("PATH");
        options.env["PATH"] = (dir_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin");
        return bremtok_test::Run_Process({BREMTOK_KELTAM}, options);
    }
    std::string Clear_Log()
    {
        std::ifstream in(dir_ / "clear.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(KeltamProgram, ClosedInputAtThePrincipalMenuEndsWithStatusZero)
{
    const auto r = Run("");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("     Principal Menu \n"), std::string::npos);
    EXPECT_TRUE(r.err.empty()) << r.err;
    // Started once, directly by the program, with no argument: no shell in between.
    EXPECT_EQ(Clear_Log(), "0::Keltam\n");
}

TEST_F(KeltamProgram, ZeroClosesAfterThePauseAndAClear)
{
    const auto r = Run("0\n\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(" OPTION:  \n => Press <enter> to close the program ..."), std::string::npos) << r.out;
    EXPECT_EQ(Clear_Log(), "0::Keltam\n0::Keltam\n");
}

TEST_F(KeltamProgram, EndOfInputInsideAToolIsANormalEnd)
{
    const auto r = Run("1\n4\nn\n2\n-x,y,-z\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(KeltamProgram, SymoperFileInTheWorkingDirectory)
{
    const auto r = Run("1\n2\nP 21/c\nF\n0\n0\n\n");
    EXPECT_EQ(r.status, 0);
    std::ifstream in(dir_ / "symoper.dat");
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_NE(s.str().find(" Full list of Symmetry Operators for space group: P 21/c\n"), std::string::npos) << s.str();
    EXPECT_NE(s.str().find(" General Multiplicity:    4\n"), std::string::npos);
}

TEST_F(KeltamProgram, MissingClearIsIgnored)
{
    fs::remove(dir_ / "bin" / "clear");
    bremtok_test::Process_Options options;
    options.directory = dir_.string();
    options.input = "0\n\n";
    options.env["PATH"] = (dir_ / "bin").string();
    const auto r = bremtok_test::Run_Process({BREMTOK_KELTAM}, options);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Principal Menu"), std::string::npos);
}

}  // namespace

namespace {

// Keltam in a terminal: a tmux pane of its own, its screen captured by the clear stub before
// each clear.
class KeltamTerminal : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = keltam_test::Fresh_Test_Dir("keltam_terminal_");
        socket_ = "keltam_test_" + std::to_string(::getpid());
        const fs::path stub = dir_ / "bin" / "clear";
        // The terminal takes in what it is sent in order: once the stub's own mark shows, everything
        // the program wrote before the clear is on the screen, however loaded the machine is.
        const std::string log = (dir_ / "screens.log").string();
        const std::string screen = (dir_ / "screen.tmp").string();
        std::ofstream(stub) << "#!/bin/sh\nmark=\"#K$$#\"\nprintf '%s' \"$mark\"\ni=0\n"
                            << "while [ $i -lt 1200 ]; do\n  tmux -L " << socket_ << " capture-pane -p -J > " << screen
                            << "\n  grep -qF \"$mark\" " << screen << " && break\n  sleep 0.05\n  i=$((i+1))\ndone\n"
                            << "tmux -L " << socket_ << " capture-pane -p | sed \"s/$mark//\" >> " << log
                            << "\necho '<clear>' >> " << log << "\nprintf '\\033[H\\033[2J'\n";
        fs::permissions(stub, fs::perms::owner_all);
    }
    void TearDown() override { bremtok_test::Run_Process({"/usr/bin/tmux", "-L", socket_, "kill-server"}); }

    // The screens captured, one per clear.
    std::vector<std::string> Run(const std::string& input)
    {
        std::ofstream(dir_ / "input") << input;
        const char* path = std::getenv("PATH");
        const std::string command = "cd " + dir_.string() + " && PATH=" + (dir_ / "bin").string() + ":" +
                                    (path ? path : "/usr/bin:/bin") + " " + BREMTOK_KELTAM + " < input; echo $? > status";
        bremtok_test::Run_Process({"/usr/bin/tmux", "-L", socket_, "-f", "/dev/null", "new-session", "-d", "-x", "100", "-y",
                                   "50", command});
        for (int i = 0; i < 1200 && !fs::exists(dir_ / "status"); ++i) ::usleep(50000);
        std::ifstream st(dir_ / "status");
        st >> status_;
        std::ifstream in(dir_ / "screens.log");
        std::stringstream s;
        s << in.rdbuf();
        std::vector<std::string> screens;
        std::string all = s.str();
        for (std::size_t start = 0, mark; (mark = all.find("<clear>\n", start)) != std::string::npos; start = mark + 8)
            screens.push_back(all.substr(start, mark - start));
        return screens;
    }
    fs::path dir_;
    std::string socket_;
    int status_ = -1;
};

TEST_F(KeltamTerminal, WrongOptionIsClearedByTheNextScreen)
{
    if (!fs::exists("/usr/bin/tmux")) GTEST_SKIP() << "no tmux";
    const auto screens = Run("1\n5\n3\n\n\n0\n\n");
    ASSERT_EQ(status_, 0);
    // Before each clear: (empty), principal, groups, comparison with the wrong answer,
    // comparison again, groups, principal with the closing pause.
    ASSERT_EQ(screens.size(), 7u);
    EXPECT_NE(screens[1].find("     Principal Menu"), std::string::npos) << screens[1];
    EXPECT_NE(screens[3].find("  Wrong Option"), std::string::npos) << screens[3];
    EXPECT_NE(screens[4].find("       Comparison of Two Space Groups"), std::string::npos) << screens[4];
    EXPECT_EQ(screens[4].find("Wrong Option"), std::string::npos) << screens[4];
    EXPECT_NE(screens[6].find(" => Press <enter> to close the program ..."), std::string::npos) << screens[6];
}

TEST_F(KeltamTerminal, ListingStaysOnTheScreenUntilEnter)
{
    if (!fs::exists("/usr/bin/tmux")) GTEST_SKIP() << "no tmux";
    const auto screens = Run("1\n2\nP -1\n\n\n0\n0\n\n");
    ASSERT_EQ(status_, 0);
    ASSERT_GE(screens.size(), 4u);
    EXPECT_NE(screens[3].find(" => SYMM(  1): x,y,z                    => SYMM(  2): -x,-y,-z"), std::string::npos)
        << screens[3];
    EXPECT_NE(screens[3].find(" => Press <enter> to continue ..."), std::string::npos);
}

TEST_F(KeltamTerminal, HexagonalAngleOnTheScreenThenEndOfInput)
{
    if (!fs::exists("/usr/bin/tmux")) GTEST_SKIP() << "no tmux";
    // A hexagonal cell, then [3] with [1 0 0] and [0 1 0]; the input ends at the next prompt.
    const auto screens = Run("5\n1\n1\nC\n3 3 5 90 90 120\n\n0\n3\n1 0 0\n0 1 0\n");
    ASSERT_EQ(status_, 0);
    const auto shown = std::find_if(screens.begin(), screens.end(), [](const std::string& s) {
        return s.find("     Angle: 120.00000 degrees  or  180-Angle:  60.00000") != std::string::npos;
    });
    EXPECT_NE(shown, screens.end());
}

}  // namespace

namespace {

// The reflection file and the structure read by the program itself, with names relative to its
// working directory.
TEST_F(KeltamProgram, ReflectionFileAndLoadedStructure)
{
    fs::copy_file(std::string(BREMTOK_FIXTURES) + "/polar_cell.kvf", dir_ / "polar.kvf");
    const auto r = Run("2\n5\nP 21/c\n5 6 7 90 100 90\n0.05 0.40\nlist.txt\n0 0\n0\n"
                       "3\n2\npolar.kvf\n\n4\n\n0\n4\n1\n26\n\n\n0\n0\n\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    std::ifstream in(dir_ / "list.txt");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "    LIST OF UNIQUE REFLECTIONS");
    EXPECT_NE(r.out.find(" => File: polar.kvf successfully read!"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" => Ionic Polarisation (Coulomb/m^2)  :       0.3906\n"), std::string::npos);
    EXPECT_NE(r.out.find("     Oxidation States:   2  3"), std::string::npos);
}

}  // namespace
