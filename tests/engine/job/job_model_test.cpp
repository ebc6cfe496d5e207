// Job model: start values, table shapes and the fresh model for tests and the editor.
#include "refinement/engine/job/job_model.h"

#include <gtest/gtest.h>

using namespace bremtok::engine;

TEST(JobModel, StartValues)
{
    Job_Model& m = New_Job_Model();
    EXPECT_EQ(m.Flags.Message_Unit, 6);
    EXPECT_EQ(m.Flags.OS_Tag, BREMTOK_OS_TAG);
    EXPECT_TRUE(m.Flags.Seq_Final_Prompt);
    EXPECT_FALSE(m.Flags.Seq_Calc_Pattern);
    EXPECT_EQ(m.Dimensions.Allocated_Memory, 97726916);
    EXPECT_EQ(m.Patterns.Data_File_Name.lower(1), 0);
    EXPECT_EQ(m.Patterns.Data_File_Name.upper(1), NPATT);
    EXPECT_EQ(m.Patterns.Data_File_Name(0).length(), 512u);
    EXPECT_TRUE(m.Patterns.Data_File_Name(80).blank());
    EXPECT_EQ(m.Phase_Params.Phase_Par.size(), std::int64_t{NPHT} * MPAR * NPATT);
    EXPECT_FALSE(m.Points.Y.allocated());
    EXPECT_FALSE(m.Patterns.WGHT.allocated());
    EXPECT_EQ(&Job(), &m);
}

// The restraint labels and the mode names cost nothing until a job writes one: they read blank
// over their declared extents, take storage at the first write, and the reset's blank fill
// hands it back.
TEST(JobModel, RareTablesTakeStorageAtTheirFirstWrite)
{
    Job_Model& m = New_Job_Model();
    Phase_Setup& p = m.Phases;
    EXPECT_FALSE(p.Dis_Labels.allocated());
    EXPECT_FALSE(p.Ang_Labels.allocated());
    EXPECT_FALSE(p.Mom_Label.allocated());
    EXPECT_FALSE(m.Phase_Params.Furth_Label.allocated());
    EXPECT_FALSE(m.Atoms.Amp_Name.allocated());
    EXPECT_EQ(p.Dis_Labels.upper(2), NPHT);
    EXPECT_EQ(p.Dis_Labels.upper(3), NCONST);
    EXPECT_EQ(m.Atoms.Amp_Name.size(), std::int64_t{N_Amplitude_Max} * NPHT);

    const Phase_Setup& read_only = p;
    EXPECT_TRUE(read_only.Dis_Labels(2, NPHT, NCONST).blank());
    EXPECT_EQ(read_only.Dis_Labels(1, 1, 1).length(), 6u);
    EXPECT_FALSE(p.Dis_Labels.allocated());

    p.Dis_Labels(2, 3, 40) = "Pb1";
    ASSERT_TRUE(p.Dis_Labels.allocated());
    EXPECT_EQ(read_only.Dis_Labels(2, 3, 40), "Pb1");
    EXPECT_TRUE(read_only.Dis_Labels(1, 3, 40).blank());
    EXPECT_EQ(read_only.Dis_Labels(2, 3, 40).str(), "Pb1   ");

    p.Dis_Labels.fill(Text<6>{});
    EXPECT_FALSE(p.Dis_Labels.allocated());
    EXPECT_TRUE(read_only.Dis_Labels(2, 3, 40).blank());
    p.Dis_Labels.fill(Text<6>{"S"});
    EXPECT_EQ(read_only.Dis_Labels(1, NPHT, NCONST), "S");
}
