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
