// Propfind as a process: file names from the argument and the prompts, exit status, listings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;

// Returns the text of a fixture, so that each test can write it under the file name it wants to
// try.
std::string Fixture(const char* name) { return Read_File(std::string(BREMTOK_FIXTURES) + "/" + name); }

TEST(PropfindProgram, ArgumentRunWritesTheListing)
{
    bremtok_test::Work_Dir dir("propfind_prog_arg");
    bremtok_test::Write_File("run.sat", Fixture("k0135_2theta.sat"));
    // The argument has no extension: the program reads run.sat and writes run.kup. The empty
    // second option is the process's input, so the closing prompt for enter meets end of input and
    // the run still ends with status 0.
    const auto p = Run_Process({BREMTOK_PROPFIND, "run"}, {dir.path().string(), "", {}});
    EXPECT_EQ(p.status, 0) << p.out;
    const std::string kup = Read_File("run.kup");
    EXPECT_NE(kup.find(" =>  Best R-factor:"), std::string::npos);
    EXPECT_NE(kup.find("             CPU-seconds: "), std::string::npos);
    EXPECT_NE(p.out.find(" => Press <enter> to finish "), std::string::npos);
    EXPECT_EQ(bremtok_test::Directory_Names(), (std::vector<std::string>{"run.kup", "run.sat"}));
}

TEST(PropfindProgram, PromptsAnsweredByEndOfInput)
{
    bremtok_test::Work_Dir dir("propfind_prog_prompts");
    bremtok_test::Write_File("propfind.sat", Fixture("k_half.sat"));
    const auto p = Run_Process({BREMTOK_PROPFIND}, {dir.path().string(), "", {}});
    EXPECT_EQ(p.status, 0) << p.out;
    // Both prompts stand on one line because no answer was typed between them. End of input counts
    // as an empty answer, which selects propfind.sat and propfind.kup.
    EXPECT_NE(p.out.find(" => Name of the  input file:  => Name of the output file: "), std::string::npos);
    EXPECT_NE(Read_File("propfind.kup").find(" => Special k-vector solutions found! "), std::string::npos);
}

TEST(PropfindProgram, ErrorsEndWithNonZeroStatus)
{
    bremtok_test::Work_Dir dir("propfind_prog_errors");
    auto p = Run_Process({BREMTOK_PROPFIND, "missing.sat"}, {dir.path().string(), "", {}});
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.out.find(" => Warning! ... File: missing.sat, not found! "), std::string::npos);
    EXPECT_EQ(p.out.find(" => Some errors have been found "), std::string::npos);
    // A failed run writes no listing.
    EXPECT_FALSE(fs::exists("missing.kup"));

    // The list announces three values and the file holds only one, so the reader meets the end of
    // the file inside the list.
    bremtok_test::Write_File("bad.sat", "CELL 5 5 5 90 90 90\nD*_LIST 3\n0.2\n");
    p = Run_Process({BREMTOK_PROPFIND, "bad"}, {dir.path().string(), "", {}});
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.out.find(" => The list of D*_LIST runs past the end of the file"), std::string::npos);

    bremtok_test::Write_File("empty.sat", "");
    p = Run_Process({BREMTOK_PROPFIND, "empty.sat"}, {dir.path().string(), "", {}});
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.out.find(" => The file empty.sat contains nothing"), std::string::npos);

    // The listing never replaces the input it reads.
    bremtok_test::Write_File("same.kup", "CELL 5 5 5 90 90 90\n");
    p = Run_Process({BREMTOK_PROPFIND, "same.kup"}, {dir.path().string(), "", {}});
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(Read_File("same.kup"), "CELL 5 5 5 90 90 90\n");
}

}  // namespace

namespace {

TEST(PropfindProgram, NamesFromTheArgumentAndFromThePrompts)
{
    bremtok_test::Work_Dir dir("propfind_prog_names");
    bremtok_test::Write_File("a.b.sat", Fixture("k_half.sat"));
    auto p = Run_Process({BREMTOK_PROPFIND, "a.b.sat"}, {dir.path().string(), "", {}});
    EXPECT_EQ(p.status, 0) << p.out;
    // Only the last extension is replaced: a.b.sat gives a.b.kup, not a.kup.
    EXPECT_TRUE(fs::exists("a.b.kup"));
    // The three lines answer the input name, the output name and the closing prompt for enter. An
    // output name typed with its own extension is used as it stands, so the listing is in
    // answer.lst.
    p = Run_Process({BREMTOK_PROPFIND}, {dir.path().string(), "a.b.sat\nanswer.lst\n\n", {}});
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_NE(Read_File("answer.lst").find(" => Special k-vector solutions found! "), std::string::npos);
}

}  // namespace
