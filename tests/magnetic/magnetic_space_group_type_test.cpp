// The magnetic space-group record: declared initial values, the reset, and the module's error pair.
#include <gtest/gtest.h>

#include <string>

#include "halvane/symmetry/magnetic_space_group_type.h"
#include "halvane/magnetic/magnetic_state.h"

using namespace halvane;
using namespace halvane::magnetic;

// Pins down the values a new magnetic space-group record starts with, what its reset changes, and
// how the module's error flag and message are set and cleared together. A reset record is not the
// same as a new one: Magnetic_Cell and MxMyMz_Notation end up the other way round. Most fields get
// non-default values before the reset, so one that is left alone can be told from one that is
// cleared.
TEST(MagneticSpaceGroupType, DeclaredValuesAndReset)
{
    Magnetic_Space_Group_Type g;
    EXPECT_TRUE(g.Magnetic_Cell);
    EXPECT_FALSE(g.MxMyMz_Notation);
    EXPECT_EQ(g.Multiplicity, 0);
    EXPECT_TRUE(g.BNS_Symbol.blank());
    // The text has a fixed width: a blank symbol still holds 34 characters, so blank() and not an
    // empty string marks it as unset.
    EXPECT_EQ(g.BNS_Symbol.str().size(), 34u);
    EXPECT_TRUE(g.Ops.empty() && g.Centring_Vectors.empty());

    g.Shubnikov_Number = 541;
    g.BNS_Symbol = "Pn'ma";
    g.Mag_Type = 3;
    g.Multiplicity = 8;
    g.Num_Kvec = 1;
    g.Standard_Setting = true;
    g.Constraints_Given = true;
    g.Trn_To_Standard = "a,b,c;0,0,0";
    g.Trn_From_Standard = "b,c,a;0,0,0";
    g.Num_Centring = 1;
    g.Centring_Kind = 2;
    g.Centring_Vectors.push_back({0.0f, 0.0f, 0.0f});
    g.Ops.resize(8);
    Reset_Magnetic_Space_Group(g);
    EXPECT_FALSE(g.Magnetic_Cell);
    EXPECT_TRUE(g.MxMyMz_Notation);
    EXPECT_EQ(g.Shubnikov_Number, 0);
    EXPECT_TRUE(g.BNS_Symbol.blank());
    EXPECT_EQ(g.Mag_Type, 0);
    EXPECT_EQ(g.Multiplicity, 0);
    EXPECT_EQ(g.Num_Kvec, 0);
    EXPECT_FALSE(g.Standard_Setting);
    EXPECT_FALSE(g.Constraints_Given);
    EXPECT_TRUE(g.Trn_To_Standard.blank());
    // Lists, Num_Centring, Centring_Kind and Trn_From_Standard stay.
    EXPECT_EQ(g.Ops.size(), 8u);
    EXPECT_EQ(g.Centring_Vectors.size(), 1u);
    EXPECT_EQ(g.Num_Centring, 1);
    EXPECT_EQ(g.Centring_Kind, 2);
    EXPECT_EQ(g.Trn_From_Standard.trimmed(), "b,c,a;0,0,0");
}

TEST(MagneticSpaceGroupType, ErrorPair)
{
    // Long enough for a refusal naming the file, the line, the item and the word; cut past that.
    const std::size_t length = Mag_Error_Message.value.size();
    // The text is 50 characters over the capacity; the excess is dropped and the flag is still
    // raised.
    Set_Magnetic_Error(std::string(length + 50, 'x'));
    EXPECT_TRUE(Mag_Error);
    EXPECT_EQ(Mag_Error_Message.str(), std::string(length, 'x'));
    Clear_Magnetic_Error();
    EXPECT_FALSE(Mag_Error);
    EXPECT_TRUE(Mag_Error_Message.blank());
}
