// Data blocks of CIF files and phases of control files: names, line ranges and messages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "common/work_dir.h"
#include "halvane/structure/structure_blocks.h"

using namespace halvane::structure_files;
using bremtok_test::Write_File;

namespace {

// The process id keeps test processes that run at the same time out of each other's directories.
std::string Dir(const std::string& n) { return n + "_" + std::to_string(getpid()); }

const std::string Cif =
    "# a comment\n"                // 1
    "data_global\n"                // 2
    "_journal_name_full ?\n"       // 3
    "data_first\n"                 // 4
    "_cell_length_a 5\n"           // 5
    "# data_hidden\n"              // 6
    "x data_not\n"                 // 7
    "  data_second   \n"           // 8
    "_cell_length_a 6\n"           // 9
    "data_global_after\n"          // 10: passed over, belongs to the block before
    "_a 1\n";                      // 11

const std::string Pcr =
    "COMM two phases\n"                                                          // 1
    "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut\n"  // 2
    "   0   5   2   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   1\n"  // 3
    "!-------------------------------------------------------------------------------\n"  // 4
    "!  Data for PHASE number:   1  ==> Current R_Bragg for Pattern#  1:     0.00\n"  // 5
    "!-------------------------------------------------------------------------------\n"  // 6
    "  First phase   \n"                                                         // 7
    "!\n"                                                                        // 8
    "!  Data for PHASE number:   2\n"                                            // 9
    "!-------\n"                                                                 // 10
    "Second phase\n"                                                             // 11
    "!\n";                                                                       // 12

}  // namespace

TEST(StructureBlocks, CifDataBlocks)
{
    bremtok_test::Work_Dir wd(Dir("structure_blocks_cif"));
    Write_File("two.cif", Cif);
    Structure_Blocks b;
    Get_Cif_Data_Blocks("two.cif", b);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    ASSERT_EQ(b.N_Blocks, 2);
    EXPECT_EQ(b.Names[0], "first");
    EXPECT_EQ(b.Names[1], "second");
    EXPECT_EQ(b.Lines[0], (std::array<int, 2>{4, 7}));
    EXPECT_EQ(b.Lines[1], (std::array<int, 2>{8, 11}));
    Write_File("one.cif", "data_x\n_a 1\n_b 2\n");
    // The same b is used again, so the count must fall from 2 to 1. This call goes through the
    // extension rather than straight to the CIF routine.
    Get_Structure_Blocks("one.cif", b);
    ASSERT_EQ(b.N_Blocks, 1);
    EXPECT_EQ(b.Lines[0], (std::array<int, 2>{1, 3}));
}

TEST(StructureBlocks, PcrPhases)
{
    bremtok_test::Work_Dir wd(Dir("structure_blocks_pcr"));
    Write_File("two.pcr", Pcr);
    Structure_Blocks b;
    Get_Structure_Blocks("two.pcr", b);
    ASSERT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    ASSERT_EQ(b.N_Blocks, 2);
    EXPECT_EQ(b.Names[0], "First phase");
    EXPECT_EQ(b.Names[1], "Second phase");
    EXPECT_EQ(b.Lines[0], (std::array<int, 2>{7, 10}));
    EXPECT_EQ(b.Lines[1], (std::array<int, 2>{11, 12}));

    // A count of three with two markers: the two found stay, with the message.
    std::string three = Pcr;
    // The replacement has the same eight characters in length, so only the phase count changes and
    // the columns stay where they were.
    three.replace(three.find("   5   2"), 8, "   5   3");
    Write_File("three.pcr", three);
    Get_Pcr_Phase_Blocks("three.pcr", b);
    EXPECT_TRUE(Structure_File_Error);
    EXPECT_EQ(Structure_File_Message.trimmed(), " Locating Phases failed in this PCR. Please, check it!");
    EXPECT_EQ(b.N_Blocks, 2);
    // With no marker at all the message is a different one, and the two blocks left in b by the
    // call before must be gone.
    Write_File("none.pcr", "COMM\n! nothing\n1 2\n");
    Get_Pcr_Phase_Blocks("none.pcr", b);
    EXPECT_EQ(Structure_File_Message.trimmed(), " No Phase information was found in this PCR file. Please, check it!");
    EXPECT_EQ(b.N_Blocks, 0);
}

TEST(StructureBlocks, NamesAndMessages)
{
    bremtok_test::Work_Dir wd(Dir("structure_blocks_names"));
    Write_File("a.b.CifXYZ", Cif);
    Write_File("a.res", Cif);
    Write_File("empty.cif", "");
    struct Case {
        const char* name;
        // An empty message stands for success; the expected error flag below is derived from it.
        const char* message;
        int blocks;
    };
    // The first name shows that the last dot counts, that case is ignored and that letters after
    // "cif" do no harm. "a.res" holds good CIF text, so its refusal comes from the name alone.
    // "missing.pcr" is never written and gets the same message as an empty file.
    const Case cases[] = {
        {"a.b.CifXYZ", "", 2},
        {"noext", "No extension was found in the name of the file!", 0},
        {"a.res", "Extension for this file not valid!", 0},
        {"empty.cif", "No lines were readen for empty.cif !!", 0},
        {"missing.pcr", "No lines were readen for missing.pcr !!", 0},
    };
    for (const Case& c : cases) {
        Structure_Blocks b;
        // A stale count is planted so that the 0 expected in the failing rows proves a reset and
        // not just a fresh object.
        b.N_Blocks = 9;
        Get_Structure_Blocks(c.name, b);
        EXPECT_EQ(Structure_File_Message.trimmed(), c.message) << c.name;
        EXPECT_EQ(Structure_File_Error, c.message[0] != '\0') << c.name;
        EXPECT_EQ(b.N_Blocks, c.blocks) << c.name;
    }
}
