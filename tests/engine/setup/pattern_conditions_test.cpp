// The per-pattern conditions of the set-up: background points, excluded regions, scattering
// data, global parameters, calculated abscissae, the point limit and the anode index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/setup_job.h"
#include "halvane/crystal/tube_wavelengths.h"
#include "refinement/engine/setup/pattern_conditions.h"
#include "refinement/engine/setup/setup_run.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Error_Lines;
using bremtok_test::Setup_Job;
using bremtok_test::Split_Lines;
using Lines = std::vector<std::string>;

// Each triple is position, intensity and code. Point i goes to parameter slot 13 + i, so the first
// point uses slot 14 and the sixth slot 19. Nba ends up as the number of points, and an earlier
// value is overwritten.
void Set_Background_Points(Job_Model& m, std::initializer_list<std::array<float, 3>> points)
{
    int i = 0;
    for (const auto& pt : points) {
        ++i;
        m.Patterns.Bkg_Pos(i, 1) = pt[0];
        m.Globals.Pattern_Par(13 + i, 1) = pt[1];
        m.Globals.Pattern_Par_Code(13 + i, 1) = pt[2];
    }
    m.Patterns.Nba(1) = i;
}

TEST(PatternConditions, BackgroundFileFlag)
{
    struct Case {
        int nba, sign;
        bool flag;
    };
    // The sign decides differently by count: Nba 1 sets the flag with a positive sign, while 2 and
    // 3 set it with a negative one. Counts 0, 4 and 6 leave it off in the cases tried.
    const Case cases[] = {{0, 1, false}, {1, 1, true},  {1, -1, false}, {2, 1, false}, {2, -1, true},
                          {3, -1, true}, {3, 1, false}, {4, -1, false}, {6, 1, false}, {6, -1, false}};
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job();
        m.Patterns.Nba(1) = k.nba;
        m.Patterns.Bkg_Sign(1) = k.sign;
        Set_Background_File_Flag(1);
        EXPECT_EQ(static_cast<bool>(m.Patterns.Bac_File_Flag(1)), k.flag) << k.nba << " " << k.sign;
    }
}

TEST(PatternConditions, BackgroundPointsAndExcludedRegions)
{
    Job_Model& m = Setup_Job();
    // The six codes differ, so the checks on slots 14, 15 and 19 can tell which points were fixed.
    // The points at 12 and 99 fall in the two excluded regions set below, and the other four lie
    // between them.
    Set_Background_Points(m, {{12.0f, 100.0f, 21.0f}, {20.0f, 110.0f, 31.0f}, {30.0f, 120.5f, 41.0f},
                              {40.0f, 130.0f, 51.0f}, {50.0f, 140.0f, 61.0f}, {99.0f, 150.0f, 71.0f}});
    // Codes are cleared only for a refined background; the next test leaves this flag alone and
    // keeps its code.
    m.Patterns.Bkg_Refined(1) = true;
    m.Patterns.Nex(1) = 2;
    m.Patterns.Excl_Low(1, 1) = 0.0f;
    m.Patterns.Excl_High(1, 1) = 12.0f;  // the point at 12 lies on the limit
    m.Patterns.Excl_Low(2, 1) = 95.0f;
    m.Patterns.Excl_High(2, 1) = 180.0f;
    // The capture must exist before the call, since the listing and summary texts are read back
    // from it.
    Run_Capture c;
    List_Background_And_Exclusions();
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{" => Background ==> ",
                     "    Position   Intensity",
                     "       12.00      100.00       21.00",
                     "       20.00      110.00       31.00",
                     "       30.00      120.50       41.00",
                     "       40.00      130.00       51.00",
                     "       50.00      140.00       61.00",
                     "       99.00      150.00       71.00",
                     "",
                     " ",
                     " => Background height fixed to      100.00 at point (in excluded region):        12.00",
                     " => Background height fixed to      150.00 at point (in excluded region):        99.00",
                     "",
                     " => Excluded regions for Pattern#  1",
                     "    From     to",
                     "      0.0000     12.0000",
                     "     95.0000    180.0000",
                     ""}));
    // Slots 14 and 19 belong to the points at 12 and 99. The table above still shows their codes
    // 21 and 71, so the codes must be cleared after the table is written, not before. Slot 15, the
    // point at 20, keeps 31.
    EXPECT_EQ(m.Globals.Pattern_Par_Code(14, 1), 0.0f);
    EXPECT_EQ(m.Globals.Pattern_Par_Code(15, 1), 31.0f);
    EXPECT_EQ(m.Globals.Pattern_Par_Code(19, 1), 0.0f);
    EXPECT_EQ(c.summary.text(), "");
}

TEST(PatternConditions, PointsInExcludedRegionsKeepTheirCodesWhenTheBackgroundIsNotRefined)
{
    Job_Model& m = Setup_Job();
    // The point at 12 is inside the region from 0 to 15, as it would have to be for its code to be
    // cleared. What differs from the test above is that Bkg_Refined is not set here.
    Set_Background_Points(m, {{12.0f, 100.0f, 21.0f}, {20.0f, 110.0f, 31.0f}});
    m.Patterns.Nex(1) = 1;
    m.Patterns.Excl_Low(1, 1) = 0.0f;
    m.Patterns.Excl_High(1, 1) = 15.0f;
    Run_Capture c;
    List_Background_And_Exclusions();
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{"", " => Excluded regions for Pattern#  1", "    From     to", "      0.0000     15.0000", ""}));
    EXPECT_EQ(m.Globals.Pattern_Par_Code(14, 1), 21.0f);
}

TEST(PatternConditions, NoBackgroundListingFromAFileForSearchesOrIntegratedPatterns)
{
    for (int variant = 0; variant < 3; ++variant) {
        Job_Model& m = Setup_Job();
        Set_Background_Points(m, {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}, {6, 1, 0}});
        // One region is declared so that the variants can be told apart. A background file
        // suppresses just the point table and leaves the five lines of the region block (blank,
        // title, header, row, blank), while a search job or an integrated pattern lists nothing at
        // all.
        m.Patterns.Nex(1) = 1;
        if (variant == 0) m.Patterns.Bac_File_Flag(1) = true;
        if (variant == 1) m.Flags.Cry = 1;
        if (variant == 2) m.Patterns.Int(1) = true;
        Run_Capture c;
        List_Background_And_Exclusions();
        const Lines lines = Split_Lines(c.listing.text());
        EXPECT_EQ(lines.size(), variant == 0 ? 5u : 0u) << variant;
    }
}

TEST(PatternConditions, XrayScatteringFactors)
{
    Job_Model& m = Setup_Job();
    Pattern_Setup& p = m.Patterns;
    p.Nsc(1) = 1;
    p.Scat_Name(1, 1) = "MN+2";
    p.Scat_Value(1, 1, 1) = -0.5f;
    p.Scat_Value(2, 1, 1) = 2.25f;
    // The nine coefficients run from 0.5 to 4.5 and are all different, so a swapped or dropped one
    // would show in the listing.
    for (int c = 1; c <= 9; ++c) p.Scat_Coef(c, 1, 1) = static_cast<float>(c) * 0.5f;
    Run_Capture c;
    List_Scattering_Data();
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{" => Scattering factors ==>", " -> For mn+2 Dfp= -0.500000 Dfpp=  2.250000",
                     "    Coefficients:   0.500000  1.000000  1.500000  2.000000  2.500000  3.000000  3.500000  "
                     "4.000000  4.500000"}));
    // The lower-case name goes into the scattering tables, while the entry it came from is left
    // untouched.
    EXPECT_EQ(m.Scattering.Species_Name(1, 1), "mn+2");
    EXPECT_EQ(p.Scat_Name(1, 1), "MN+2");  // the control file's entry stays as read
    EXPECT_FALSE(Setup_Failed());
}

TEST(PatternConditions, NeutronScatteringLengthsClearTheCoefficients)
{
    Job_Model& m = Setup_Job();
    Pattern_Setup& p = m.Patterns;
    // Job 1 selects the neutron form of the listing, with a real and an imaginary length per
    // species.
    p.Job(1) = 1;
    p.Nsc(1) = 2;
    p.Scat_Name(1, 1) = "Ni";
    p.Scat_Value(1, 1, 1) = 1.03f;
    p.Scat_Name(2, 1) = "V";
    p.Scat_Value(1, 2, 1) = -0.0443f;
    p.Scat_Value(2, 2, 1) = 0.001f;
    // A nonzero coefficient is planted so that the test can see it replaced by 0 in Form_Coeff.
    // The entry in Scat_Coef must still hold 7 afterwards, because the second listing below reads
    // it again.
    p.Scat_Coef(3, 2, 1) = 7.0f;
    {
        // The inner block ends this capture before the next one starts, so each listing is
        // compared on its own.
        Run_Capture c;
        List_Scattering_Data();
        EXPECT_EQ(Split_Lines(c.listing.text()),
                  (Lines{" => Scattering lengths (real & imaginary parts) ==>", "    For Ni     1.030000  0.000000",
                         "    For V     -0.044300  0.001000"}));
        EXPECT_EQ(m.Scattering.Species_Name(1, 1), "Ni");  // neutron names keep their case
        EXPECT_EQ(m.Scattering.Form_Coeff(3, 2, 1), 0.0f);
        EXPECT_EQ(p.Scat_Coef(3, 2, 1), 7.0f);
    }
    // Only V changes kind, yet Ni is listed as a factor too. The result is one heading and two
    // lines per species, five in all, so the first line of V is lines[3]. The coefficient 7 now
    // reaches Form_Coeff instead of being cleared.
    p.Scat_Type(2, 1) = 1;  // one entry of kind 1 turns the listing into the factor form
    Run_Capture c;
    List_Scattering_Data();
    const Lines lines = Split_Lines(c.listing.text());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], " => Scattering factors ==>");
    EXPECT_EQ(lines[3], " -> For V    Dfp= -0.044300 Dfpp=  0.001000");
    EXPECT_EQ(m.Scattering.Form_Coeff(3, 2, 1), 7.0f);
}

TEST(PatternConditions, TabulatedAndElectronScattering)
{
    {
        // Tables (Nsc < 0): the points of each species in place of coefficients.
        Job_Model& m = Setup_Job();
        // The negative sign selects tables and the magnitude gives the number of species, here
        // two.
        m.Patterns.Nsc(1) = -2;
        for (Integer s = 1; s <= 2; ++s) m.Patterns.Scat_Type(s, 1) = 1;
        m.Patterns.Scat_Name(1, 1) = "Cu";
        // For a table, Scat_Count gives the number of points, Scat_X their abscissae and Scat_Coef
        // the factors at them. The first index is the point and the second the species, so the row
        // at 200 pairs Scat_X(2, 1, 1) with Scat_Coef(2, 1, 1).
        m.Patterns.Scat_Count(1, 1) = 2;
        m.Patterns.Scat_X(1, 1, 1) = 100.0f;
        m.Patterns.Scat_X(2, 1, 1) = 200.0f;
        m.Patterns.Scat_Coef(1, 1, 1) = 29.0f;
        m.Patterns.Scat_Coef(2, 1, 1) = 20.5f;
        m.Patterns.Scat_Value(1, 1, 1) = -0.5f;
        m.Patterns.Scat_Name(2, 1) = "O";  // a table of no points: its head lines only
        Run_Capture c;
        List_Scattering_Data();
        EXPECT_EQ(Split_Lines(c.listing.text()),
                  (Lines{" => Scattering factors ==>", "", "     *(Tables for Linear Interpolation)*", "",
                         " => For Cu   Dfp= -0.500000 Dfpp=  0.000000", " =>  R*=1000/d       F(R*)   ", "",
                         "     100.00000      29.00000", "     200.00000      20.50000",
                         " => For O    Dfp=  0.000000 Dfpp=  0.000000", " =>  R*=1000/d       F(R*)   ", ""}));
    }
    {
        Job_Model& m = Setup_Job();
        m.Patterns.Job(1) = 4;
        m.Patterns.Nsc(1) = 1;
        m.Patterns.Scat_Name(1, 1) = "C";
        Run_Capture c;
        List_Scattering_Data();
        EXPECT_EQ(c.listing.text(), "");  // electrons with entries of kind 0 only: no listing
    }
    // An electron pattern (Job -4 too) lists the Mott formula and uses no anomalous terms.
    Job_Model& m = Setup_Job();
    m.Patterns.Job(1) = -4;
    m.Patterns.Nsc(1) = 1;
    m.Patterns.Scat_Name(1, 1) = "C";
    m.Patterns.Scat_Type(1, 1) = 1;
    // Both anomalous terms are given nonzero values, so the zeros expected in the listing and in
    // Scatt_Real and Scatt_Imag prove that they were dropped and not merely absent.
    m.Patterns.Scat_Value(1, 1, 1) = 0.01f;
    m.Patterns.Scat_Value(2, 1, 1) = 0.02f;
    Run_Capture c;
    List_Scattering_Data();
    const Lines lines = Split_Lines(c.listing.text());
    // This has to stop the test when there are fewer than four lines, because begin() + 4 below
    // would then run past the end of the vector.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
              (Lines{" => Scattering factors ==>",
                     " => Electron diffraction, scattering factors calculated using the Mott formula fe=(Z-fx(s))/s^2",
                     "    The coefficients below correspond to the calculation of fx(s)= Sum{a(i)exp(-b(i)*s^2)}+c  ",
                     " -> For C    Dfp=  0.000000 Dfpp=  0.000000"}));
    EXPECT_EQ(m.Scattering.Scatt_Real(1, 1), 0.0f);
    EXPECT_EQ(m.Scattering.Scatt_Imag(1, 1), 0.0f);
    EXPECT_EQ(m.Error.Read_Error_Code, 0);
}

TEST(PatternConditions, RefinedCountAndBanner)
{
    Job_Model& m = Setup_Job();
    m.Flags.N_Refined_Params = 17;
    Run_Capture c;
    List_Refined_Count();
    List_Pattern_Banner(1);
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{" => Number of Least-Squares parameters varied:    17", "", " =>--------------------------->",
                     " =>------->  PATTERN number:  1", " =>--------------------------->"}));
}

TEST(PatternConditions, GlobalParametersWithRefinedWavelengthAndPolynomialBackground)
{
    Job_Model& m = Setup_Job();
    Pattern_Globals& g = m.Globals;
    // As the listing shows, slot 1 is the zero point, 2 the displacement, 3 the transparency and 9
    // the wavelength, with the background from slot 14 on. Each value has its code in the same
    // slot of Pattern_Par_Code.
    g.Pattern_Par(1, 1) = -0.0123f;
    g.Pattern_Par_Code(1, 1) = 11.0f;
    g.Pattern_Par(9, 1) = 1.54321f;
    g.Pattern_Par_Code(9, 1) = 21.0f;
    g.Pattern_Par(2, 1) = 0.5f;
    g.Pattern_Par_Code(2, 1) = 31.0f;
    g.Pattern_Par(3, 1) = -0.25f;
    for (int k = 14; k <= 19; ++k) g.Pattern_Par(k, 1) = k == 14 ? 120.0f : 0.0f;
    // Must follow the loop, which sets slot 15 to 0. The value is too small for four decimals, so
    // the listing has to change to exponent form for it, while the zeros beside it stay in fixed
    // form.
    g.Pattern_Par(15, 1) = -1.5e-6f;
    g.Pattern_Par_Code(14, 1) = 41.0f;
    Run_Capture c;
    List_Pattern_Globals(1);
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{" => Global parameters and codes ==>",
                     " => Zero-point:    -0.0123   11.0000",
                     " => Refined Wavelength:  1.543210   21.00",
                     " => Background parameters and codes ==>",
                     " => Origin of polynomial at 2theta/TOF/E(KeV):   40.000  ",
                     "  120.00    -0.15000E-05  0.0000      0.0000      0.0000      0.0000    ",
                     "       41.00        0.00        0.00        0.00        0.00        0.00",
                     " => Displacement peak-shift parameter and code:     0.50   31.00",
                     " => Transparency peak-shift parameter and code:    -0.25    0.00"}));
    EXPECT_EQ(Split_Lines(c.summary.text()), Lines{" => Wavelength is refined"});
    // The refined wavelength of slot 9 is carried to both wavelengths of the pattern, so the two
    // are equal afterwards.
    EXPECT_FLOAT_EQ(m.Patterns.Lambda1(1), 1.54321f);
    EXPECT_FLOAT_EQ(m.Patterns.Lambda2(1), 1.54321f);
}

TEST(PatternConditions, GlobalParameterVariants)
{
    {  // a time-of-flight pattern: the wavelength is not refined, no displacement lines
        Job_Model& m = Setup_Job();
        m.Patterns.Uni(1) = 1;
        m.Patterns.Nba(1) = 5;
        m.Patterns.Bkg_Sign(1) = -1;
        m.Globals.Pattern_Par(9, 1) = 1.6f;
        // The code asks for a refined wavelength and slot 9 holds 1.6, but for this kind of
        // pattern both are ignored: no wavelength line is listed and Lambda1 stays at 1.5406.
        m.Globals.Pattern_Par_Code(9, 1) = 21.0f;
        Run_Capture c;
        List_Pattern_Globals(1);
        const Lines lines = Split_Lines(c.listing.text());
        // The Chebychev block (a header and four pairs of rows) and the conversion lines follow.
        ASSERT_EQ(lines.size(), 2u + 1u + 8u + 3u);
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2),
                  (Lines{" => Global parameters and codes ==>", " => Zero-point:     0.0000    0.0000"}));
        EXPECT_EQ(lines[2], " => Background parameters and codes for Chebychev polynomials ==>");
        EXPECT_EQ(lines.back().substr(0, 47), " => T.O.F. 2theta average detector angle      :");
        EXPECT_FLOAT_EQ(m.Patterns.Lambda1(1), 1.5406f);
    }
    {  // twelve polynomial terms, and the displacement geometry
        Job_Model& m = Setup_Job();
        // Nba 3 given as negative means twelve terms in slots 14 to 25, listed as two groups of
        // six with a row of codes under each. The same count without the negative sign, at the end
        // of this test, has no such block.
        m.Patterns.Nba(1) = 3;
        m.Patterns.Bkg_Sign(1) = -1;
        // With this flag the last two lines are the perpendicular and parallel displacements, in
        // place of the displacement and transparency shifts.
        m.Patterns.Ds_Geometry_Flag(1) = true;
        // Fills the second group of six terms. They appear in lines[6] with their codes in
        // lines[7], where the 81 of slot 25 must stand in the last column.
        for (int k = 20; k <= 25; ++k) m.Globals.Pattern_Par(k, 1) = static_cast<float>(k);
        m.Globals.Pattern_Par_Code(25, 1) = 81.0f;
        Run_Capture c;
        List_Pattern_Globals(1);
        const Lines lines = Split_Lines(c.listing.text());
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[6], "    20.0000        21.0000        22.0000        23.0000        24.0000        25.0000    ");
        EXPECT_EQ(lines[7], "        0.00        0.00        0.00        0.00        0.00       81.00");
        EXPECT_EQ(lines[8], " => Perpendicular Displacement parameter and code:     0.00    0.00");
        EXPECT_EQ(lines[9], " => Parallel      Displacement parameter and code:     0.00    0.00");
    }
    Job_Model& m = Setup_Job();
    m.Patterns.Nba(1) = 3;  // given positive: linear interpolation, no polynomial block
    Run_Capture c;
    List_Pattern_Globals(1);
    // Without wavelength and background blocks, four lines remain: the heading, the zero point and
    // the two peak-shift lines.
    EXPECT_EQ(Split_Lines(c.listing.text()).size(), 4u);
}

TEST(PatternConditions, CalculatedAbscissae)
{
    struct Case {
        float thmin, step, thmax;
        int npts;
    };
    // The count is the number of steps plus one, so both ends are included: 90 / 0.02 + 1 = 4501
    // and 90 / 0.2 + 1 = 451. In the last case the range of 0.04 is shorter than one step and
    // leaves the single point at Thmin.
    const Case cases[] = {{10.0f, 0.02f, 100.0f, 4501}, {10.0f, 0.2f, 100.0f, 451}, {5.0f, 0.1f, 5.04f, 1}};
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job();
        // The limit lies between the first two counts, so one case overruns the arrays and the
        // other two fit.
        m.Dimensions.MaxPOINT = 2000;
        m.Patterns.Thmin(1) = k.thmin;
        m.Patterns.Step(1) = k.step;
        m.Patterns.Thmax(1) = k.thmax;
        Build_Calculated_Abscissae(1);
        // Too many points is no failure at this stage: the full count of 4501 is stored in NPTS,
        // and it is Check_Point_Limit that refuses it.
        EXPECT_FALSE(Setup_Failed());
        EXPECT_EQ(m.Patterns.NPTS(1), k.npts);
        EXPECT_EQ(m.Patterns.Constant_Step(1), 1);
        if (k.npts <= 2000) {
            EXPECT_FLOAT_EQ(m.Points.TXV(1, 1), k.thmin);
            // The last abscissa follows from the index: 10 + 450 * 0.2 = 100 for 451 points. With
            // one point it is the same element as the check above.
            EXPECT_FLOAT_EQ(m.Points.TXV(k.npts, 1), k.thmin + static_cast<float>(k.npts - 1) * k.step);
        } else {
            EXPECT_EQ(m.Points.TXV(1, 1), 0.0f);  // not built beyond the arrays
        }
    }
}

TEST(PatternConditions, EmptyRangesAreRefusedBeforeAnyDivision)
{
    struct Case {
        float thmin, step, thmax;
    };
    // The cases are a zero step, a negative step, a reversed range and Thmax equal to Thmin. The
    // last one is refused although it would hold one point, so Thmax must be strictly above Thmin.
    for (const Case& k : {Case{10, 0, 100}, Case{10, -0.1f, 100}, Case{100, 0.1f, 10}, Case{10, 0.1f, 10}}) {
        Job_Model& m = Setup_Job();
        m.Patterns.Thmin(1) = k.thmin;
        m.Patterns.Step(1) = k.step;
        m.Patterns.Thmax(1) = k.thmax;
        Build_Calculated_Abscissae(1);
        // Stops the test if no error was raised, before the error lines are indexed.
        ASSERT_EQ(m.Error.Read_Error_Code, 100);
        // Only the fixed first 48 characters are compared; the rest of the line is left open.
        EXPECT_EQ(Setup_Error_Lines()[0].substr(0, 48), " => The range of a calculated pattern is empty: ");
        EXPECT_EQ(Setup_Error_Lines()[1], " => Give a positive Step and Thmax above Thmin -> Pattern#  1");
        EXPECT_EQ(m.Patterns.NPTS(1), 0);
    }
}

TEST(PatternConditions, PointLimit)
{
    Job_Model& m = Setup_Job();
    // Exactly MaxPOINT points are still accepted without any output; the refusal starts above
    // that.
    m.Patterns.NPTS(1) = 2000;
    {
        Run_Capture c;
        Check_Point_Limit(1);
        EXPECT_EQ(c.listing.text(), "");
        EXPECT_FALSE(Setup_Failed());
    }
    m.Patterns.NPTS(1) = 4501;
    Run_Capture c;
    // One overrun is reported in three places: the listing, the console and the error lines. Each
    // has its own wording, so a change to one text does not carry over to the others.
    Check_Point_Limit(1);
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{" => Program can handle only 2000 points", "      4501 points were input"}));
    EXPECT_EQ(c.console.text(), " =>  Too many data points NPTS>MaxPOINT!\n");
    EXPECT_EQ(Setup_Error_Lines(),
              (Lines{" Too many data points", " => NPTS =        4501 above MaxPOINT =        2000 -> Pattern#  1"}));
}

TEST(PatternConditions, AnodeIndex)
{
    struct Case {
        float lambda;
        int anode;
    };
    // The index rises as the wavelength falls. The pair 1.45 and 1.44 pins the change from anode 3
    // to 4 between them, and 2.5 and 0.3 show that wavelengths towards either end still get the
    // first or last anode.
    for (const Case& k : {Case{2.5f, 1}, Case{2.29f, 1}, Case{1.9f, 2}, Case{1.5406f, 3}, Case{1.45f, 3}, Case{1.44f, 4},
                          Case{0.71f, 4}, Case{0.5f, 5}, Case{0.3f, 5}})
        EXPECT_EQ(Anode_From_Wavelength(k.lambda), k.anode) << k.lambda;
    // One table of tube lines: each anode's own K-alpha1 selects that anode.
    for (int k = 1; k <= 5; ++k) {
        // Anodes count from 1 but the table from 0, hence k - 1.
        const float line = halvane::scattering::Tube_Wavelength_Table[static_cast<std::size_t>(k - 1)].Kalpha1;
        EXPECT_EQ(Anode_From_Wavelength(line), k) << line;
    }

    Job_Model& m = Setup_Job(5);
    // The five patterns share the wavelength 0.71, which alone would give anode 4, so differences
    // in the result come from Job. Jobs 0, 2 and -4 get the anode, while 1 and 3 get 0.
    const int jobs[] = {0, 1, 2, -4, 3};
    for (int p = 1; p <= 5; ++p) {
        m.Patterns.Job(p) = jobs[p - 1];
        m.Patterns.Lambda1(p) = 0.71f;
    }
    // Slot 6 lies beyond the five patterns of this job. It is given a leftover 9 to check that
    // Set_Anode_Indices also resets slots that no pattern uses; the last expected value is
    // therefore 0.
    m.Patterns.Anode_Index(6) = 9;
    Set_Anode_Indices();
    const int expected[] = {4, 0, 4, 4, 0, 0};
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(m.Patterns.Anode_Index(p), expected[p - 1]) << p;
}

}  // namespace
