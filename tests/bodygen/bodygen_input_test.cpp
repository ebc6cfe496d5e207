// Bodygen's file names and reading: the naming rules, molecule and frame search, cell search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bodygen/bodygen_run.h"
#include "common/capture.h"

namespace {

using namespace bremtok_test::bodygen;

TEST(BodygenInput, NamingRules)
{
    struct Case {
        std::vector<std::string> words;
        const char* prompts;  // console answers when there are no words
        bool no_input;
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {{"mol"}, "", false, "mol.kvf", "mol.tpcr"},
        {{"mol.kvf", "out"}, "", false, "mol.kvf", "out.tpcr"},
        {{"mol.kvf", "out.dat"}, "", false, "mol.kvf", "out.tpcr"},
        // The extension is the file name's: a "." of a folder is none, and a name is kept whole.
        {{"data.old/mol"}, "", false, "data.old/mol.kvf", "data.old/mol.tpcr"},
        {{"a.b.c"}, "", false, "a.b.c", "a.b.tpcr"},
        {{std::string(150, 'm')}, "", false, std::string(150, 'm') + ".kvf", std::string(150, 'm') + ".tpcr"},
        {{"x", "y", "z"}, "", true, "", ""},
        {{}, "mol\n\n", false, "mol.kvf", "mol.tpcr"},
        {{}, "  mol.kvf  \nres.out.txt\n", false, "mol.kvf", "res.out.tpcr"},
        {{}, "", true, "", ""},
        {{}, "   \nignored\n", true, "", ""},
    };
    for (const Case& c : cases) {
        bremtok_test::Console_Capture console(c.prompts);
        bg::Bodygen_Job job;
        bg::Get_File_Names(c.words, job);
        SCOPED_TRACE(c.words.empty() ? std::string(c.prompts) : c.words[0]);
        EXPECT_EQ(job.No_Input, c.no_input);
        EXPECT_EQ(job.Input_File, c.input);
        EXPECT_EQ(job.Output_File, c.output);
        if (c.words.empty()) {
            EXPECT_EQ(console.text(), " =>  Input Data File (.kvf ):  => Output Data File (.tpcr): ");
        }
    }
}

std::string Block(int k) { return "MOLE 1 m" + std::to_string(k) + " C\nA C 0 0 0\n"; }

TEST(BodygenInput, MoleculeCountsAndFrames)
{
    std::string twelve;
    for (int k = 1; k <= 12; ++k) twelve += Block(k);
    struct Case {
        std::string kvf;
        int count;
        std::vector<bool> frames;
        const char* console;  // text the console must hold, or ""
    };
    const Case cases[] = {
        {twelve, 10, std::vector<bool>(10, false), ""},
        {"TITLE none\n", 0, {}, "  Error in read_molecule: Molecule not found in file! (file m.kvf)"},
        {Block(1) + "  xYz_FrAmE 0.1 0 0, 0 0.1 0, 0 0 0\n" + Block(2), 2, {true, false}, ""},
        // Eight numbers: refused, never passed over; a longer word is no keyword.
        {Block(1) + "XYZ_Frame 1 0 0 0 1 0 0 0\nXYZ_Frame 1 0 0 0 1 0 0 0 0\n", 1, {false},
         "  Error in the XYZ_Frame line of molecule 1: m.kvf, line 3: \"1 0 0 0 1 0 0 0\" ends before item 9 (z3)"},
        {Block(1) + "XYZ_Frame 1 0 0 0 1 0 0 half\n", 1, {false},
         "  Error in the XYZ_Frame line of molecule 1: m.kvf, line 3, item 8 (y3): \"half\" is not a number"},
        {Block(1) + "XYZ_Frames 1 0 0 0 1 0 0 0 0\nXYZ_Frame 1 0 0 0 1 0 0 0 0\n", 1, {true}, ""},
        // A frame line before the first block is never seen; one after the next MOLE is its.
        {"XYZ_Frame 1 0 0 0 1 0 0 0 0\n" + Block(1) + Block(2) + "XYZ_Frame 1 0 0 0 1 0 0 0 0\n", 2, {false, true}, ""},
        // A damaged later block is an error; the molecules before it stay read.
        {Block(1) + "MOLE 2 bad C extra\n" + Block(3), 1, {false},
         "  Error in read_molecule: Instruction: MOLE[X] N_Atoms Molecule_Name Coordinates_Type, not found!: m.kvf, line 3"},
    };
    for (const Case& c : cases) {
        const Bodygen_Run r = Run_Bodygen(c.kvf, false);
        EXPECT_EQ(r.job->Molecule_Count, c.count) << c.kvf;
        for (std::size_t i = 0; i < c.frames.size(); ++i) EXPECT_EQ(r.job->Frame_Given[i], c.frames[i]) << c.kvf << i;
        EXPECT_NE(r.console.find(c.console), std::string::npos) << r.console;
        EXPECT_EQ(r.job->Input_Error, c.count > 0 && *c.console != '\0') << c.kvf;
        if (c.count > 0 && *c.console == '\0') {
            EXPECT_EQ(r.console, "");
        }
    }
    const Bodygen_Run r = Run_Bodygen(Block(1) + "  xYz_FrAmE 0.1 0.2 0.3, 0.4 0.5 0.6, 0.7 0.8 0.9\n", false);
    EXPECT_EQ(r.job->Frame_P1[0], (halvane::math3d::Vec3_SP{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(r.job->Frame_P2[0], (halvane::math3d::Vec3_SP{0.4f, 0.5f, 0.6f}));
    EXPECT_EQ(r.job->Frame_P3[0], (halvane::math3d::Vec3_SP{0.7f, 0.8f, 0.9f}));
}

TEST(BodygenInput, CellSearch)
{
    struct Case {
        const char* cells;
        bool given;
        float a;
    };
    const Case cases[] = {
        {"", false, 0},
        {"CELL 4 5 6 90 90 90\n", true, 4},
        {"cell 4 5 6 90 90 90\n  Cel 7 5 6 90 90 90\n", true, 7},
        // The keyword is the line's first word, CEL or CELL: CELLS is none.
        {"CELL 4 5 6 90 90 90\nCELLS 8 5 6 90 90 90\n", true, 4},
        {"CELL 4 5 6\n", false, 0},  // refused, naming the line
        // A refused cell ends the search and keeps the one before it whole.
        {"CELL 4 5 6 90 90 90\nCELL -1 5 6 90 90 90\nCELL 9 5 6 90 90 90\n", true, 4},
        {"CELL 4 5 6 90 90 200\n", false, 0},
    };
    for (const Case& c : cases) {
        const Bodygen_Run r = Run_Bodygen(std::string(c.cells) + Block(1), false);
        EXPECT_EQ(r.job->Cell_Given, c.given) << c.cells;
        if (!c.given) continue;
        EXPECT_EQ(r.job->Crystal_Cell.Cell_Lengths[0], c.a) << c.cells;
        EXPECT_EQ(r.job->Crystal_Cell.Cr_Orth_cel[0][0], c.a) << c.cells;
        EXPECT_GT(r.job->Crystal_Cell.Volume, 0.0f);
    }
}

}  // namespace
