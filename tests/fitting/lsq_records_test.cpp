// The least-squares records as declared, and the workspace a fit leaves for its listing.
#include "halvane/fitting/lsq/lsq_records.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace halvane::lsq;

TEST(LsqRecords, DeclaredConditionsHoldTheInitialValues)
{
    // A const object without an initializer compiles only if the type supplies its initial values
    // itself, so this line already checks that the record has them.
    const LSQ_Conditions_Type c;
    EXPECT_EQ(c.Corrmax, 50);
    EXPECT_FALSE(c.Constr);
    EXPECT_FALSE(c.Reached);
    EXPECT_EQ(c.Fun_Calls, 0);
    EXPECT_EQ(c.Jac_Calls, 0);
    EXPECT_EQ(c.Maxfun, 0);
    EXPECT_EQ(c.Num_Free, 0);
    EXPECT_EQ(c.Weight, 0);
    EXPECT_EQ(c.Nprint, 0);
    EXPECT_EQ(c.Tol, 0.0f);
    EXPECT_EQ(c.Percent, 0.0f);
}

TEST(LsqRecords, StateVectorAndWorkspaceHoldTheCapacity)
{
    // make_unique puts the record's fixed tables of Max_Free_Par places on the heap instead of the
    // test's stack.
    const auto vs = std::make_unique<LSQ_State_Vector_Type>();
    EXPECT_EQ(vs->Num_Par, 0);
    EXPECT_FALSE(vs->Numbered_Codes);
    EXPECT_EQ(vs->Value.size(), static_cast<std::size_t>(Max_Free_Par));
    EXPECT_EQ(vs->Code[Max_Free_Par - 1], 0);
    EXPECT_EQ(vs->Param_Name[0].str().size(), 40u);
    EXPECT_TRUE(vs->Param_Name[0].blank());
    EXPECT_EQ(Curvature_Matrix().rows, static_cast<std::size_t>(Max_Free_Par));
    EXPECT_EQ(Correlation_Matrix().cols, static_cast<std::size_t>(Max_Free_Par));
    EXPECT_NE(&Curvature_Matrix(), &Correlation_Matrix());
    EXPECT_EQ(&Curvature_Matrix(), &Curvature_Matrix());  // one instance for the program
    EXPECT_EQ(Free_Names.size(), static_cast<std::size_t>(Max_Free_Par));
    EXPECT_EQ(LSQ_Error_Message.str().size(), 150u);
}

TEST(LsqRecords, DataArraysKeepTheirLowerBound)
{
    LSQ_Data_Type d;
    d.Num_Obs = 3;
    // Bounds are inclusive, so 0 to 2 holds the three observations of Num_Obs. Element 2 is then
    // the last one, where an array counted from 1 would end at 3. X has not been allocated and
    // must still say so.
    ASSERT_TRUE(d.Y_Obs.allocate(halvane::arrays::Bounds{0, 2}));
    d.Y_Obs(0) = 1.0f;
    d.Y_Obs(2) = 3.0f;
    EXPECT_EQ(d.Y_Obs(2), 3.0f);
    EXPECT_FALSE(d.X.allocated());
}

}  // namespace
