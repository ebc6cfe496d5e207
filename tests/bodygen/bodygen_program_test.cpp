// Bodygen as a process: file names, the banner and console lines, and failed runs that keep
// the old .tpcr file and end with a non-zero status.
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
using bremtok_test::Write_File;

const std::string Water = "CELL 5 6 7 90 90 90\nMOLE 3 water C\nO1 O 0 0 0\nH1 H 0.96 0 0\nH2 H -0.24 0.93 0\n"
                          "XYZ_Frame 0.1 0 0 0 0.1 0 0 0 0\n";

bremtok_test::Process_Result Bodygen(const fs::path& dir, std::vector<std::string> words, const std::string& input = "")
{
    words.insert(words.begin(), BREMTOK_BODYGEN);
    return Run_Process(words, {dir.string(), input, {}});
}

TEST(BodygenProgram, NamesFromWordsAndPrompts)
{
    bremtok_test::Work_Dir dir("bodygen_prog_names");
    fs::create_directory("data.old");
    for (const char* f : {"mol.kvf", "data.old/mol"}) Write_File(f, Water);
    struct Case {
        std::vector<std::string> words;
        const char* input;
        const char* written;
    };
    const Case cases[] = {
        {{"mol"}, "", "mol.tpcr"},
        {{"mol.kvf", "out"}, "", "out.tpcr"},
        {{"mol.kvf", "out.dat"}, "", "out.tpcr"},
        {{"data.old/mol"}, "", "data.tpcr"},
        {{}, "mol\nasked.txt\n", "asked.tpcr"},
    };
    for (const Case& c : cases) {
        const auto p = Bodygen(dir.path(), c.words, c.input);
        EXPECT_EQ(p.status, 0) << p.out;
        ASSERT_TRUE(fs::exists(c.written)) << c.written << p.out;
        const std::string tpcr = Read_File(c.written);
        EXPECT_EQ(tpcr.rfind("  " + std::string(70, '-') + "\n"
                             "  PROGRAM Bodygen: Conversion of molecules to rigid bodies for Bremtok\n", 0), 0u);
        EXPECT_NE(tpcr.find(" => Z-matrix type: distance - bond angle - torsion angle"), std::string::npos);
        EXPECT_NE(p.out.find(" => Number of molecules read:  1\n        Name of molecule # 1: water\n"
                             "        Type of coordinates : C\n"),
                  std::string::npos)
            << p.out;
        EXPECT_NE(p.out.find(std::string(" => Program finished ... see output file: ") + c.written + "\n"), std::string::npos);
        fs::remove(c.written);
    }
    const auto p = Bodygen(dir.path(), {}, "mol\nasked.txt\n");
    EXPECT_EQ(p.out.rfind(" =>  Input Data File (.kvf ):  => Output Data File (.tpcr): ", 0), 0u) << p.out;
}

TEST(BodygenProgram, NoCellStillWritesTheFile)
{
    bremtok_test::Work_Dir dir("bodygen_prog_nocell");
    Write_File("z.kvf", "MOLE 3 w Z\nO1 O\nH1 H 0.96\nH2 H 0.96 104.5 0 1 2 0\n");
    const auto p = Bodygen(dir.path(), {"z"});
    EXPECT_EQ(p.status, 0) << p.out;
    EXPECT_NE(p.out.find(" => No cell given! ... program interrupted!\n"), std::string::npos);
    EXPECT_NE(Read_File("z.tpcr").find("  Information about the unit cell and reference frames: \n"), std::string::npos);
}

TEST(BodygenProgram, FailedRunsKeepTheOldFile)
{
    bremtok_test::Work_Dir dir("bodygen_prog_failed");
    Write_File("empty.kvf", "TITLE nothing here\nCELL 5 6 7 90 90 90\n");
    Write_File("empty.tpcr", "old blocks\n");
    Write_File("old.tpcr", "old blocks\n");
    struct Case {
        std::vector<std::string> words;
        const char* input;
        const char* console;
    };
    const Case cases[] = {
        {{"empty"}, "", " => No molecule is loaded!... program interrupted!\n"},
        {{"missing", "old"}, "", " => The input file missing.kvf cannot be opened\n"},
        {{"a", "b", "c"}, "", " => No molecule is loaded!... program interrupted!\n"},
        {{}, "", " => No molecule is loaded!... program interrupted!\n"},
        {{"old.tpcr"}, "", " => The output file old.tpcr is the input file: give another name\n"},
    };
    for (const Case& c : cases) {
        const auto p = Bodygen(dir.path(), c.words, c.input);
        EXPECT_EQ(p.status, 1) << p.out;
        EXPECT_NE(p.out.find(c.console), std::string::npos) << p.out;
        EXPECT_EQ(Read_File("empty.tpcr"), "old blocks\n");
        EXPECT_EQ(Read_File("old.tpcr"), "old blocks\n");
    }
    EXPECT_EQ(bremtok_test::Directory_Names(), (std::vector<std::string>{"empty.kvf", "empty.tpcr", "old.tpcr"}));
}

}  // namespace
