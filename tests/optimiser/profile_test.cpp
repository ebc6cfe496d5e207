// The profile cost over hand-made points and reflections, its zero divisors, the profile file
// and the listing of observed against calculated moduli.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/base/units.h"
#include "optimiser/cost_function.h"
#include "optimiser/observations.h"
#include "optimiser/optimiser_files.h"
#include "optimiser/output_files.h"

namespace {

namespace opt = bremtok::optimiser;
using bremtok_test::Read_File;

// Three reflections with F = 1, 2, 3; two points: p1 = 0.5 F1^2 + 0.5 F2^2, p2 = 1.0 F3^2.
void Two_Points(float y1, float y2)
{
    // Sets the shared state by hand, without the readers. Before scaling the calculated points are
    // 0.5 * 1 + 0.5 * 4 = 2.5 and 1.0 * 9 = 9, in all 11.5.
    auto& r = opt::Obs_Reflections;
    r.Nref = 3;
    r.Ref.assign(3, {});
    for (int i = 0; i < 3; ++i) {
        r.Ref[static_cast<std::size_t>(i)].Fcalc = static_cast<float>(i + 1);
        r.Ref[static_cast<std::size_t>(i)].Hkl = {i + 1, 0, 0};
    }
    // Runs parallel to Ref: entry i is the position of reflection i.
    opt::Refl_Position = {10.0f, 20.0f, 30.0f};
    opt::Profile_Points.assign(2, {});
    opt::Profile_Points[0].Y_Obs = y1;
    opt::Profile_Points[0].Num_Contrib = 2;
    // Reflections are counted from 1 here, and Contrib[0] goes with this one. Point 1 covers
    // reflections 1 and 2, point 2 reflection 3.
    opt::Profile_Points[0].First_Refl = 1;
    opt::Profile_Points[0].Contrib = {0.5f, 0.5f};
    opt::Profile_Points[0].Y_Var = 4.0f;
    opt::Profile_Points[0].X_Point = 10.5f;
    opt::Profile_Points[1].Y_Obs = y2;
    opt::Profile_Points[1].Num_Contrib = 1;
    opt::Profile_Points[1].First_Refl = 3;
    opt::Profile_Points[1].Contrib = {1.0f};
    opt::Profile_Points[1].Y_Var = 9.0f;
    opt::Profile_Points[1].X_Point = 30.0f;
    opt::Num_Profile_Points = 2;
    opt::Sum_Profile_Obs = y1 + y2;
    // Chosen apart from the true mean of 4 and 9, which is 6.5, so a result built on this value
    // can be told from one that recomputes the mean.
    opt::Mean_Profile_Var = 5.0f;
    opt::Obs_Scale = 1.0f;
    opt::Data_Wavelength = 1.54056f;
    // Cleared here so that a flag raised by an earlier cost does not reach the next check.
    opt::Cost_Divisor_Error = false;
}

TEST(ProfileCost, ScaleAndTheThreeForms)
{
    // Calculated 2.5 and 9 before scaling, observed 5 and 18: scale 2, a perfect fit.
    Two_Points(5.0f, 18.0f);
    halvane::codes::Param_Count = 0;
    opt::Weight_Given = false;
    // A cost is not negative in these forms, so -1 left in place would show that nothing was
    // written.
    float v = -1.0f;
    opt::Profile_Cost(v);
    // The scale is the observed sum over the calculated sum, 23 / 11.5 = 2. Y_Calc is stored with
    // the scale already applied.
    EXPECT_FLOAT_EQ(opt::Obs_Scale, 2.0f);
    EXPECT_FLOAT_EQ(opt::Profile_Points[0].Y_Calc, 5.0f);
    EXPECT_FLOAT_EQ(opt::Profile_Points[1].Y_Calc, 18.0f);
    EXPECT_NEAR(v, 0.0f, 1e-5f);

    // Observed 6 and 17: scale 23/11.5 = 2, calc 5 and 18; |1| + |1| over 23.
    struct Case {
        bool weight;
        int scheme;
        int params;
        float expected;
    } cases[] = {
        {false, 0, 0, 100.0f * 2.0f / 23.0f},
        {true, 1, 0, (1.0f / 5.0f + 1.0f / 5.0f) / 2.0f},
        {true, 2, 1, 1.0f / (0.04f * std::pow(16.0f / 3.0f, 2.0f) + 4.0f) + 1.0f / (0.04f * std::pow(53.0f / 3.0f, 2.0f) + 9.0f)},
        {true, 0, 0, (1.0f / 4.0f + 1.0f / 9.0f) / 2.0f},
    };
    for (const auto& c : cases) {
        // Set up afresh for each case, because Profile_Cost writes the scale and Y_Calc into the
        // shared state.
        Two_Points(6.0f, 17.0f);
        opt::Weight_Given = c.weight;
        opt::Weight_Scheme = c.scheme;
        halvane::codes::Param_Count = c.params;
        opt::Profile_Cost(v);
        EXPECT_NEAR(v, c.expected, 1e-5f) << c.scheme;
        EXPECT_FALSE(opt::Cost_Divisor_Error);
    }
    // These variables outlive the test, so they go back to no parameters and no weights.
    halvane::codes::Param_Count = 0;
    opt::Weight_Given = false;
}

TEST(ProfileCost, ZeroDivisorsStopInsteadOfNaN)
{
    // All calculated intensities zero; as many points as parameters; a zero variance.
    for (int which = 0; which < 3; ++which) {
        Two_Points(5.0f, 18.0f);
        // Two parameters against two points make the divisor 2 - 2 = 0.
        halvane::codes::Param_Count = which == 1 ? 2 : 0;
        opt::Weight_Given = which != 0;
        opt::Weight_Scheme = 0;
        // Zero moduli make the calculated sum 0, which would be the divisor of the scale.
        if (which == 0)
            for (auto& r : opt::Obs_Reflections.Ref) r.Fcalc = 0.0f;
        // One zero variance is enough: scheme 0 divides by the variance of the point itself.
        if (which == 2) opt::Profile_Points[1].Y_Var = 0.0f;
        float v = -1.0f;
        opt::Profile_Cost(v);
        EXPECT_TRUE(opt::Cost_Divisor_Error) << which;
        // The flag alone is not enough; the value handed back must be an ordinary number too,
        // since a NaN makes comparisons of costs false.
        EXPECT_TRUE(std::isfinite(v)) << which;
    }
    halvane::codes::Param_Count = 0;
    opt::Weight_Given = false;
    opt::Cost_Divisor_Error = false;
}

TEST(ProfileFile, ScalesDecimalsAndLayout)
{
    bremtok_test::Work_Dir dir("optimiser_prf");
    Two_Points(5.0f, 18.0f);
    // Set by hand, as Profile_Cost is not called in this test.
    opt::Profile_Points[0].Y_Calc = 5.0f;
    opt::Profile_Points[1].Y_Calc = 17.0f;
    ASSERT_TRUE(opt::Write_Prf_Optimiser("small  "));
    // The blanks after the name are dropped. The difference column is moved down by a quarter of
    // the largest value, 18 / 4 = 4.5: point 1 with no difference prints -4.5, and point 2 prints
    // 18 - 17 - 4.5 = -3.5.
    EXPECT_EQ(Read_File("small.prf"),
              " Observed and calculated profiles at the end of Heatwalk\n"
              "  1      2     1.54056     1.54056     0.00000     0.00000     0.00000    0\n"
              "     3     0     0\n"
              " 2Theta\tYobs\tYcal\tYobs-Ycal\tBackg\tPosr\t(hkl)\tK\n"
              "     10.5000\t  5.0000\t  5.0000\t -4.5000\t -1.2500\n"
              "     30.0000\t 18.0000\t 17.0000\t -3.5000\t -1.2500\n"
              "     10.0000\t        \t        \t        \t        \t       0\t(  1  0  0)\t  0  1\n"
              "     20.0000\t        \t        \t        \t        \t       0\t(  2  0  0)\t  0  1\n"
              "     30.0000\t        \t        \t        \t        \t       0\t(  3  0  0)\t  0  1\n");
    // 2.5e7: s = 0.01, g = 2.5e5, no decimals; 500: s = 1, three decimals.
    opt::Profile_Points[1].Y_Obs = 2.5e7f;
    ASSERT_TRUE(opt::Write_Prf_Optimiser("big"));
    // Values are multiplied by s before printing: 2.5e7 * 0.01 = 250000, and the difference is
    // 250000 - 0.17 - 62500, rounded to 187500. The marker -1.25 shrinks to -0.0125 and prints as
    // -0.
    EXPECT_NE(Read_File("big.prf").find("     30.0000\t 250000.\t      0.\t 187500.\t     -0.\n"), std::string::npos)
        << Read_File("big.prf");
    opt::Profile_Points[1].Y_Obs = 500.0f;
    ASSERT_TRUE(opt::Write_Prf_Optimiser("mid"));
    // With s = 1 the difference is 500 - 17 - 125 = 358.
    EXPECT_NE(Read_File("mid.prf").find("     30.0000\t 500.000\t  17.000\t 358.000\t  -1.250\n"), std::string::npos)
        << Read_File("mid.prf");
    // No points: only the reflection lines; a NaN maximum ends the scale search.
    opt::Num_Profile_Points = 0;
    // Profile_Points still holds two entries; the count decides how many are written.
    ASSERT_TRUE(opt::Write_Prf_Optimiser("none"));
    EXPECT_EQ(Read_File("none.prf").find("     10.5000"), std::string::npos);
    opt::Num_Profile_Points = 2;
    opt::Profile_Points[1].Y_Calc = std::nanf("");
    bremtok_test::Console_Capture con;
    // The check is that the call comes back at all; the contents of the file are not compared.
    opt::Write_Prf_Optimiser("nan");
    opt::Num_Profile_Points = 0;
}

// A zero sigma divides by 1e-4.
TEST(ObservedListing, LinesAndRFactor)
{
    bremtok_test::Work_Dir dir("optimiser_list");
    halvane::reflections::Reflection_List_Type list;
    list.Nref = 1;
    list.Ref.assign(1, {});
    auto& r = list.Ref[0];
    r.Hkl = {1, 1, 0};
    r.Mult = 4;
    r.Stl = 0.15393f;
    r.Fobs = 10.0f;
    r.SFobs = 0.0f;
    r.Fcalc = 4.0f;
    opt::Obs_Scale = 2.0f;
    bremtok_test::Console_Capture con;
    opt::List_Observed_Reflections(halvane::io::Console_Out, list, "NUC");
    // |Fobs| is printed divided by the scale, 10 / 2 = 5, but Delta is on the observed scale, 10 -
    // 2 * 4 = 2. Delta/Sigma is 2 / 1e-4 = 20000, and the R-factor 2 / 10 = 20%.
    EXPECT_EQ(con.text(), "\n\n    LIST OF REFLECTIONS AND STRUCTURE FACTORS(NEUTRONS)\n    " + std::string(51, '=') +
                              "\n\n   H   K   L   Mult  SinTh/Lda    |Fobs|      SFobs        |Fc|       Delta     Delta/Sigma\n\n"
                              "   1   1   0    4     0.15393     5.00000     0.00000     4.00000     2.00000 20000.00000\n"
                              "  =>  R-Factor(%) (Sum {|Fo-Fc|}/Sum{|Fo|} =     20.00000\n");
    opt::Obs_Scale = 1.0f;
}

// Scale from the sum of |Fc| (1 when all are zero), member lines, then the group line.
TEST(ObservedListing, GroupsWithTheirScale)
{
    halvane::reflections::Reflection_List_Type list;
    list.Nref = 2;
    list.Ref.assign(2, {});
    list.Ref[0].Hkl = {1, 0, 0};
    list.Ref[0].Mult = 2;
    list.Ref[0].Stl = 0.1f;
    list.Ref[0].Fcalc = 3.0f;
    list.Ref[1].Hkl = {0, 1, 0};
    list.Ref[1].Mult = 2;
    list.Ref[1].Stl = 0.1f;
    list.Ref[1].Fcalc = 1.0f;
    opt::Observation_Group_List_Type groups;
    groups.Num_Groups = 1;
    groups.Groups.assign(1, {});
    groups.Groups[0].Num_Members = 2;
    // Numbers counted from 1, so these are Ref[0] and Ref[1].
    groups.Groups[0].Member_Refl = {1, 2};
    groups.Groups[0].G_Obs = 10.0f;
    groups.Groups[0].G_Obs_Std = 1.0f;
    opt::Sum_Obs = 10.0f;
    bremtok_test::Console_Capture con;
    opt::List_Observation_Groups(halvane::io::Console_Out, groups, list, "XRA");
    // 10 / (3 + 1) = 2.5; the multiplicities do not enter. The group line then shows 10 / 2.5 = 4
    // against a calculated 4, so Delta and the R-factor are 0.
    EXPECT_FLOAT_EQ(opt::Obs_Scale, 2.5f);
    EXPECT_EQ(con.text(), "\n\n    LIST OF OBSERVATIONS Gobs=Sum{|Fo|} AND STRUCTURE FACTORS(X-RAYS)\n    " +
                              std::string(65, '=') +
                              "\n\n   H   K   L   Mult  SinTh/Lda  |Gobs|/Sc    SGobs/Sc      |Fc|       Delta    Delta/Sigma\n\n"
                              "   1   0   0    2     0.10000                             3.00000\n"
                              "   0   1   0    2     0.10000                             1.00000\n"
                              "                                  4.00000     0.40000     4.00000     0.00000     0.00000\n"
                              "  =>  R-Factor(%) (Sum {|Gobs-Sum{|Fc|}}/Sum{Gobs} =      0.00000\n");
    // With no calculated sum to divide by, the scale must fall back to 1 and not keep the 2.5 of
    // the listing before.
    for (auto& r : list.Ref) r.Fcalc = 0.0f;
    opt::List_Observation_Groups(halvane::io::Console_Out, groups, list, "XRA");
    EXPECT_FLOAT_EQ(opt::Obs_Scale, 1.0f);
}

}  // namespace
