// The per-phase structure outputs of the end of a run: names with every digit of the phase, and
// each output whose writer is missing refused with a message rather than skipped in silence.
#include "refinement/engine/output/phase_structure_files.h"

#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "common/work_dir.h"

using namespace bremtok::engine;

TEST(PhaseStructureFiles, NamesCarryEveryDigitOfThePhase)
{
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = "job";
    EXPECT_EQ(Phase_File_Name(1, ".mcif"), "job1.mcif");
    EXPECT_EQ(Phase_File_Name(12, ".vesta"), "job12.vesta");
    EXPECT_NE(Phase_File_Name(10, ".mcif"), Phase_File_Name(11, ".mcif"));
}

TEST(PhaseStructureFiles, EachPhaseKindGetsItsWriters)
{
    struct Case {
        Integer jbt, nvk, jdi;
        bool mag_group;
        Integer refused;
        std::string message;
    };
    const Case cases[] = {
        {0, 0, 0, false, 0, ""},
        {0, 0, 0, true, 0, ""},  // the magnetic CIF and VESTA file are written
        {1, 1, 0, false, 0, ""},  // the P1 magnetic CIF is written
        {-10, 2, 0, false, 0, ""},
        {1, 3, 0, false, 0, ""},
        // The bond-valence run reads back the file it wrote, of the model's empty cell: refused,
        // its length 0 outside its range.
        {0, 0, 3, false, 0, "item 2 (a): \"0.00000\" is outside its range above 0 and below 10^5"},
        {1, 1, 4, false, 0, "item 2 (a): \"0.00000\" is outside its range above 0 and below 10^5"},
    };
    bremtok_test::Work_Dir dir("phase_structure_files");  // the files are written
    for (const Case& c : cases) {
        Job_Model& m = New_Job_Model();
        m.Patterns.Data_File_Name(0) = "job";
        m.Flags.Nph = 11;
        m.Phases.Jbt(11) = c.jbt;
        m.Phases.Nvk(11) = c.nvk;
        m.Phases.Jdi(11) = c.jdi;
        m.Phases.Mag_Space_Group_Phase(11) = c.mag_group;
        bremtok_test::Console_Capture console;
        EXPECT_EQ(Write_Phase_Structure_Files(11), c.refused) << c.jbt;
        if (c.message.empty()) EXPECT_EQ(console.text(), "");
        else EXPECT_NE(console.text().find(c.message), std::string::npos) << console.text();
    }
}
