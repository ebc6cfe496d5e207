// Phase commands: the block, its keywords, the domain records, the limits and the clearing of
// the job-wide results for each file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pcr_fragment.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/phase_commands.h"
#include "refinement/engine/job/job_model.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Error_Lines;
using bremtok_test::Open_Pcr_Fragment;
using Lines = std::vector<std::string>;

// The name line has been read: the fragment starts with what follows it.
void Read_Commands(const std::string& fragment, int ph = 1)
{
    Open_Pcr_Fragment("commands.pcr", "Name\n" + fragment);
    std::string name;
    // A failed ASSERT in a helper returns from the helper alone. The calling test goes on, and its
    // own checks then report what was not read.
    ASSERT_TRUE(Read_Pcr_Raw_Line(name, false));
    Read_Phase_Commands(ph);
}

TEST(PhaseCommands, NoBlockStepsBack)
{
    Read_Commands("! comment\n# other\n  1 0 0 0\n");
    ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    EXPECT_EQ(Job().Phases.N_Commands(1), 0);
    EXPECT_EQ(Pcr_Line_Number(), 3);
    int nat = 0;
    ASSERT_TRUE(Read_Pcr_Values("i", {nat}));
    EXPECT_EQ(nat, 1);
    EXPECT_EQ(Pcr_Line_Number(), 4);
}

TEST(PhaseCommands, LinesKeptAsWrittenAndKeywords)
{
    Read_Commands(
        "commands\n"
        "  Nn_Grid 32 32 48\n"
        "layer_c 4\n"
        "MAG_MERGE\n"
        "Eff_Moment\n"
        "SAVE_MAG_STRF\n"
        "MAG_ONLY\n"
        "End Commands\n"
        "1 0 0\n");
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.N_Commands(1), 6);
    EXPECT_EQ(p.Phase_Commands(1, 1), "  Nn_Grid 32 32 48");
    EXPECT_EQ(p.Phase_Commands(2, 1), "layer_c 4");
    EXPECT_EQ(p.NN_Grid(1, 1), 32);
    EXPECT_EQ(p.NN_Grid(3, 1), 48);
    // The axis comes from the last letter of the keyword, a, b or c giving 1, 2 or 3, and the
    // order from the number after it.
    EXPECT_EQ(p.Layer_Axis(1), 3);
    EXPECT_EQ(p.Layer_Order(1), 4);
    EXPECT_TRUE(p.Mag_Merge(1));
    EXPECT_TRUE(p.Eff_Moment(1));
    EXPECT_TRUE(p.Save_Mag_Strf(1));
    EXPECT_TRUE(p.Mag_Only(1));
    EXPECT_EQ(Pcr_Line_Number(), 9);
}

TEST(PhaseCommands, Content)
{
    struct Case {
        std::string line;
        bool read;
        int count;
        std::vector<std::string> symbols;
        std::vector<int> z;
    };
    // Symbols are stored in their usual case, so fe becomes Fe. An amount of 0 ends the list: in
    // the second case O is not counted and the Si after it is not reached, which leaves a count of
    // 1. An amount that is no number drops the content without raising a reading error.
    const std::vector<Case> cases = {
        {"CONTENT Fe 2 O 3", true, 2, {"Fe", "O"}, {26, 8}},
        {"CONTENT fe 2 O 0 Si 1", true, 1, {"Fe"}, {26}},
        {"CONTENT Fe two", false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        Read_Commands("COMMANDS\n" + c.line + "\nEND\n");
        ASSERT_EQ(Job().Error.Read_Error_Code, 0) << c.line;
        const Phase_Setup& p = Job().Phases;
        EXPECT_EQ(bool(p.Has_Content(1)), c.read) << c.line;
        EXPECT_EQ(p.Content_Count, c.count) << c.line;
        for (std::size_t k = 0; k < c.symbols.size(); ++k) {
            const int n = static_cast<int>(k) + 1;
            EXPECT_EQ(p.Content_Symbol(n), c.symbols[k]);
            EXPECT_EQ(p.Content_Z(n), c.z[k]);
        }
    }
    // This looks at what the last case left behind: the refused line keeps no amount for its first
    // element.
    EXPECT_EQ(Job().Phases.Content_Number(1), 0);
}

TEST(PhaseCommands, MagneticDomains)
{
    // Each line adds one domain to the phase's single record, so nd counts the lines. The two
    // numbers after the colon go to Pop and Mpop of that domain, while TWIN on one line sets a
    // flag for the whole record. Domains and components are counted from 0, phases and records
    // from 1.
    Read_Commands(
        "COMMANDS\n"
        "MAGDOM -x,y,-z,+1 : 0.5 1.0\n"
        "MAGDOM x,-y,z,-1 : 0.25 0.0 TWIN\n"
        "END COMMANDS\n");
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Mag_Domain_Index(1), 1);
    const Magnetic_Domain_Type& d = p.Mag_Domains(1);
    EXPECT_EQ(d.nd, 2);
    EXPECT_FALSE(d.Chir);
    EXPECT_TRUE(d.Twin);
    EXPECT_FALSE(d.Trans);
    EXPECT_EQ(d.Pop[0][0], 0.5f);
    EXPECT_EQ(d.Mpop[0][0], 1.0f);
    EXPECT_EQ(d.Pop[1][0], 0.25f);
    // -x,y,-z without time inversion turns moments as it turns positions; x,-y,z with it: det
    // -1 and n -1 leave the mirror's matrix.
    EXPECT_EQ(d.Dom_Rot[0], (std::array<std::array<Integer, 3>, 3>{{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}));
    EXPECT_EQ(d.Dom_Rot[1], (std::array<std::array<Integer, 3>, 3>{{{1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}));
}

TEST(PhaseCommands, ChiralAndTranslatedDomains)
{
    // With four numbers the first pair fills Pop and the second Mpop: 0.6 0.4 1.0 0.0 gives Pop
    // 0.6, 0.4 and Mpop 1.0, 0.0. MAGDOMT also keeps the shift of its operator, so x+1/2 leaves
    // 0.5 in the first component of the second domain.
    Read_Commands(
        "COMMANDS\n"
        "MAGDOM -u,v,-w,0.25 : 0.6 0.4 1.0 0.0\n"
        "MAGDOMT x+1/2,y,z : 0.3 0.7 0.0 1.0\n"
        "END COMMANDS\n");
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];
    const Magnetic_Domain_Type& d = Job().Phases.Mag_Domains(1);
    EXPECT_TRUE(d.Chir);
    EXPECT_TRUE(d.Trans);
    EXPECT_EQ(d.Pop[0][1], 0.4f);
    EXPECT_EQ(d.Mpop[0][0], 1.0f);
    EXPECT_EQ(d.Pop[1][0], 0.3f);
    EXPECT_EQ(d.Mpop[1][1], 1.0f);
    EXPECT_EQ(d.Dom_Trans[1][0], 0.5f);
    EXPECT_EQ(d.Dom_Rot[0][2][2], -1);
}

TEST(PhaseCommands, DomainRecordsHandedOutInPhaseOrder)
{
    const std::string block = "COMMANDS\nMAGDOM x,y,z,+1 : 1.0 0.0\nEND\n";
    // Four phases of one file read the same block.
    Read_Commands(block, 1);
    // After the rewind the name line has to be read again, since Read_Phase_Commands expects to
    // start behind it.
    for (int ph = 2; ph <= 4; ++ph) {
        std::string line;
        halvane::io::Rewind_Unit(Pcr_Unit);
        ASSERT_TRUE(Read_Pcr_Raw_Line(line, false));
        Read_Phase_Commands(ph);
        ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    }
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Mag_Domain_Index(1), 1);
    EXPECT_EQ(p.Mag_Domain_Index(3), 3);
    EXPECT_EQ(p.Mag_Domain_Index(4), 0);  // a fourth phase keeps no record

    // A new file starts from cleared records and content.
    halvane::io::Rewind_Unit(Pcr_Unit);
    std::string line;
    ASSERT_TRUE(Read_Pcr_Raw_Line(line, false));
    // A value no reading of this block would give, so that the 0 below shows the clearing done for
    // phase 1.
    Job().Phases.Content_Count = 5;
    Read_Phase_Commands(1);
    EXPECT_EQ(Job().Phases.Content_Count, 0);
    EXPECT_EQ(Job().Phases.Mag_Domain_Index(3), 0);
    // One MAGDOM line gives nd 1 again; a record that had not been cleared would still hold the
    // domain of the first reading.
    EXPECT_EQ(Job().Phases.Mag_Domains(1).nd, 1);
}

TEST(PhaseCommands, LimitsAndErrors)
{
    // Twenty commands are the most a phase may hold, and exactly twenty must still pass.
    std::string twenty = "COMMANDS\n";
    for (int k = 1; k <= 20; ++k) twenty += "line " + std::to_string(k) + "\n";
    Read_Commands(twenty + "END\n");
    EXPECT_EQ(Job().Error.Read_Error_Code, 0);
    EXPECT_EQ(Job().Phases.N_Commands(1), 20);

    struct Case {
        std::string block;
        Lines lines;
        int line_number;
        int code = 100;
    };
    // The reader's words first, then the layer's: the file, the line, the item and the word.
    const std::string end = " => Non FATAL End of file !,  logical unit:    1";
    const std::vector<Case> cases = {
        {twenty + "line 21\nEND\n", {" Too many command lines for Phase:   1 # limited to:  20"}, 24},
        {"COMMANDS\nNN_GRID 32 x\nEND\n",
         {" Error reading the grid for density map in phase number:   1", " <file>, line 3, item 2 (N2): \"x\" is not a number",
          " => Please check your input file at line:      3 !"},
         3},
        {"COMMANDS\nLAYER_A\nEND\n",
         {" Error reading the order of the supercell in layered structure. Phase:   1",
          " <file>, line 3: \"\" ends before item 1 (Order)", " => Please check your input file at line:      3 !"},
         3},
        {"COMMANDS\nMAGDOM x,y,z,+1 : 0.5\nEND\n",
         {" Error reading population of magnetic domains. Phase:   1", " <file>, line 3: \"0.5\" ends before item 2 (Code)",
          " => Please check your input file at line:      3 !"},
         3},
        {"COMMANDS\nMAGDOM x,y,z,+1 0.5 0.0\nEND\n", {" Error reading population of magnetic domains. Phase:   1"}, 3},
        // The end of the file inside the block: the line that was to come is counted.
        {"COMMANDS\nCONTENT Fe 2\n", {" Error reading the command lines of Phase:   1", end}, 4, -1},
        {"! only comments\n", {" Error reading the command lines of Phase:   1", end}, 3, -1},
    };
    for (const Case& c : cases) {
        Read_Commands(c.block);
        EXPECT_EQ(Job().Error.Read_Error_Code, c.code) << c.block;
        EXPECT_EQ(Error_Lines(), c.lines) << c.block;
        EXPECT_EQ(Pcr_Line_Number(), c.line_number) << c.block;
    }
}

TEST(PhaseCommands, ReflectionFiles)
{
    // Read_Hkl_File_Commands works on the command lines stored by Read_Phase_Commands, so it has
    // to run second. A line without a number means pattern 1. The refused line comes last, and the
    // two names before it stay in place.
    Read_Commands("COMMANDS\nFILE_HKL 2 data/first.hkl\nfile_hkl second.hkl\nFILE_HKL 81 third.hkl\nEND\n");
    Read_Hkl_File_Commands(1);
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Hkl_File(1, 2), "data/first.hkl");
    EXPECT_EQ(p.Hkl_File(1, 1), "second.hkl");
    EXPECT_EQ(Job().Error.Read_Error_Code, 100);
    EXPECT_EQ(Error_Lines(), Lines{" Wrong pattern number    81 in a FILE_HKL command of Phase:   1"});
}

}  // namespace
