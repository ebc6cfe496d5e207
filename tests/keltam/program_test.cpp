// Keltam as a process in a temporary directory, with a "clear" on PATH that records how it was started.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/process.h"

namespace {

namespace fs = std::filesystem;

class KeltamProgram : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::path(bremtok_test::Temp_Dir()) /
               ("keltam_program_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "bin");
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
