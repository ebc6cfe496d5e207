// Modegen on inputs that give no calculation: empty, binary, unreadable or without a KVEC line.
// Each ends with status 1 and says what is missing, and the listing and control-file blocks of an
// earlier run stay as they were; comment lines cost no memory, however many.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/damaged_input.h"

namespace {

const std::string Nio = "TITLE NiO, Ni 4a\nSPGR F m -3 m\nKVEC 0.5 0.5 0.5 L\nBASIR AXIAL\nATOM Ni Ni 0 0 0\n";

TEST(ModegenDamagedInput, InputsThatGiveNoCalculationKeepTheEarlierResults)
{
    using bremtok_test::As_Directory;
    using bremtok_test::Failing_On_Read;
    const std::vector<bremtok_test::Damaged_Case> cases = {
        {"empty", {{"nio.smb", ""}}, {"nio"}, "  => The input file nio.smb is empty"},
        {"binary", {{"nio.smb", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\nKVEC\0\x01\n", 16)}}, {"nio"},
         "  => The file nio.smb is not a text file (line 1 holds the byte 0x7f, of no text)"},
        {"fails_on_read", {{"nio.smb", Failing_On_Read}}, {"nio"},
         "  => The file nio.smb cannot be read (Input/output error)"},
        {"directory", {{"nio.smb", As_Directory}}, {"nio"}, "  => nio.smb is a directory, not a file"},
        {"no_kvec", {{"nio.smb", "TITLE NiO\nSPGR F m -3 m\nATOM Ni Ni 0 0 0\n"}}, {"nio"},
         "  => Calculation of IRreps omitted ... no KVEC keyword given in the input file nio.smb"},
        {"only_comments", {{"nio.smb", "! NiO\n\n# nothing else\n"}}, {"nio"},
         "  => The input file nio.smb holds only blank and comment lines"},
    };
    for (const auto& c : cases)
        bremtok_test::Check_Damaged_Run(BREMTOK_MODEGEN, c, {{"nio.mdg", "good listing\n"}, {"nio.brk", "good blocks\n"}});
}

// Six hundred thousand comment lines before the job: each used to cost a line of 2530
// characters, beyond the gigabyte the run is given.
TEST(ModegenDamagedInput, CommentLinesCostNoMemory)
{
    bremtok_test::Work_Dir dir("modegen_many_comments");
    std::string text;
    text.reserve(1300000);
    for (int k = 0; k < 600000; ++k) text += "!\n";
    bremtok_test::Write_File("nio.smb", text + Nio);
    const auto r = bremtok_test::Run_Process_Limited({BREMTOK_MODEGEN, "nio"}, {dir.path().string(), "", {}});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(" => Normal End ... Results in file: nio.mdg"), std::string::npos) << r.out;
    EXPECT_NE(bremtok_test::Read_File("nio.brk").find("BASR"), std::string::npos);
}

}  // namespace
