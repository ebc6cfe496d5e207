// Roles of the refined parameters per phase and pattern: the slot each parameter stands in, the
// order in which the rules of a path override each other, the asymmetry and special-reflection
// rules.
#include "refinement/engine/cycle/parameter_roles.h"

#include <gtest/gtest.h>

#include "engine/cycle_job.h"

using namespace bremtok::engine;
using bremtok_test::Small_Job;
using R = Param_Role;

namespace {

// Parameters 1..12 in the slots of phase 1 in pattern 1 of the given profile code.
Job_Model& Numbered(int code, int calc_mode = 0)
{
    Job_Model& m = Small_Job(4, 8, 12);
    m.Phases.Npr(1, 1) = code;
    m.Patterns.Calc_Mode(1) = calc_mode;
    auto& num = m.Phase_Params.Phase_Par_Number;
    const int slots[] = {1, 3, 18, 34, 15, 16, 17, 33, 6, 41, 14, 52};
    for (int q = 1; q <= 12; ++q) num(1, slots[q - 1], 1) = q;
    m.Globals.Pattern_Par_Number(1, 1) = 12;  // Zero shares 12 with the size slot 52
    return m;
}

std::vector<R> Roles(bool asym_on)
{
    const Param_Role_Table& t = Parameter_Roles(1, 1);
    return asym_on ? t.Asym_On : t.Asym_Off;
}

}  // namespace

TEST(ParameterRoles, ThompsonCoxHastingsPath)
{
    Job_Model& m = Numbered(7);
    m.Phase_Params.Size_Model(1) = 1;
    Build_Parameter_Roles();
    EXPECT_EQ(Parameter_Roles(1, 1).Path, Profile_Path::TCH);
    // The size slot comes before the position rules: 12 (also Zero) is a position.
    const std::vector<R> off = {R::Intensity, R::Width_UVW, R::Strain, R::G_Size, R::X_Tan,     R::Y_Cos,
                                R::Intensity, R::Lor_Str,   R::Cell,   R::Intensity, R::Intensity, R::Position};
    EXPECT_EQ(Roles(false), off);
    std::vector<R> on = off;
    on[9] = R::Param_41;
    on[10] = R::Asym_Fa;
    EXPECT_EQ(Roles(true), on);
}

TEST(ParameterRoles, PseudoVoigtAndOtherPaths)
{
    Numbered(12);
    Build_Parameter_Roles();
    EXPECT_EQ(Parameter_Roles(1, 1).Path, Profile_Path::PV);
    EXPECT_EQ(Roles(false)[6], R::Eta);
    EXPECT_EQ(Roles(false)[5], R::Intensity);  // Y-cos has no part in the pseudo-Voigt width
    Numbered(5);
    Build_Parameter_Roles();
    EXPECT_EQ(Parameter_Roles(1, 1).Path, Profile_Path::Other);
    EXPECT_EQ(Roles(false)[6], R::Eta);
    EXPECT_EQ(Roles(false)[7], R::Lor_Str);
    EXPECT_EQ(Roles(false)[9], R::Intensity);  // slot 41 has no part in code 5
    EXPECT_EQ(Roles(true)[10], R::Asym_Fa);
    Numbered(11);
    Build_Parameter_Roles();
    EXPECT_EQ(Roles(false)[9], R::Param_41);   // Shp1 of the split profile, whatever the asymmetry
    Numbered(5, 1);                            // a fast calculation mode runs the general pair
    Build_Parameter_Roles();
    EXPECT_EQ(Parameter_Roles(1, 1).Path, Profile_Path::Other);
    EXPECT_EQ(Roles(false)[7], R::Lor_Str);
}

TEST(ParameterRoles, SpecialReflectionsAndAbsentTables)
{
    Job_Model& m = Numbered(7);
    // A special reflection whose five slots from 200 hold parameters 4, 0, 12, 11 and 2.
    auto& num = m.Phase_Params.Phase_Par_Number;
    const int params[] = {4, 0, 12, 11, 2};
    for (int j = 0; j < 5; ++j) num(1, 200 + j, 1) = params[j];
    Build_Parameter_Roles();
    const Special_Roles s = Special_Reflection_Roles(Parameter_Roles(1, 1), 1, 1, 200, true);
    EXPECT_EQ(s.Param[1], 0);
    EXPECT_EQ(s.Role[0], R::Width_UVW);
    EXPECT_EQ(s.Role[2], R::Position);
    EXPECT_EQ(s.Role[3], R::Asym_Fa);  // the asymmetry rule comes after the special reflection
    EXPECT_EQ(s.Role[4], R::Y_Cos);
    EXPECT_EQ(Special_Reflection_Roles(Parameter_Roles(1, 1), 1, 1, 200, false).Role[3], R::Width_UVW);
    m.Phases.Contributes(1, 1) = 0;
    Build_Parameter_Roles();
    EXPECT_EQ(Parameter_Roles(1, 1).Path, Profile_Path::None);
    EXPECT_EQ(Parameter_Roles(2, 80).Path, Profile_Path::None);
}
