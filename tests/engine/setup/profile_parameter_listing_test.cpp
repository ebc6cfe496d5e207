// The profile-parameter listing of a phase in a pattern: the records of constant-wavelength
// and time-of-flight patterns, the scale and domain block, the cell volume (against cctbx) and
// the two start-value corrections.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/setup_job.h"
#include "refinement/engine/setup/profile_parameter_listing.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Job;
using bremtok_test::Split_Lines;
using Lines = std::vector<std::string>;

// Setup_Job hands back the job that the listing routines also read, so a test changes it through
// the returned reference before it calls List_Profile_Parameters. The default cell is cubic, a =
// 3.524.
Job_Model& Profile_Job(const std::array<float, 6>& cell = {3.524f, 3.524f, 3.524f, 90.0f, 90.0f, 90.0f})
{
    Job_Model& m = Setup_Job();
    // The model counts from 1 and the array from 0: cell[0] goes to Cell_Pattern(1, 1, 1) and
    // cell[5], the last angle, to index 6.
    for (Integer i = 1; i <= 6; ++i) m.Phase_Params.Cell_Pattern(i, 1, 1) = cell[static_cast<std::size_t>(i - 1)];
    return m;
}

Lines Listing(Run_Capture& c) { return Split_Lines(c.listing.text()); }

TEST(ProfileParameterListing, ConstantWavelengthRecord)
{
    Job_Model& m = Profile_Job();
    Phase_Pattern_Params& pp = m.Phase_Params;
    // The middle index is the parameter slot. Each non-zero value differs from the others, so a
    // slot printed under the wrong label shows up in the comparison below.
    pp.Phase_Par(1, 1, 1) = 0.5f;
    pp.Phase_Par(1, 17, 1) = 0.25f;
    pp.Phase_Par(1, 2, 1) = 0.4f;
    pp.Phase_Par(1, 3, 1) = 0.01f;
    pp.Phase_Par(1, 4, 1) = -0.02f;
    pp.Phase_Par(1, 5, 1) = 0.03f;
    pp.Phase_Par(1, 15, 1) = 0.0f;
    pp.Phase_Par(1, 16, 1) = 0.1f;
    pp.Phase_Par(1, 12, 1) = 1.0f;  // fixed: stays 1
    pp.Phase_Par(1, 35, 1) = 0.125f;
    pp.Phase_Par(1, 20, 1) = 2.5f;
    pp.Phase_Par(1, 51, 1) = 7.0f;
    m.Patterns.Nor(1) = 1;
    Run_Capture c;
    List_Profile_Parameters(1, 1);
    // The comparison is exact, trailing blanks included: the scale 0.500000 keeps the four blanks
    // that its format leaves where an exponent would stand. Slots left at zero are printed too, so
    // slot 35 appears as the second of four asymmetry values and slot 20 as the third strain
    // value.
    EXPECT_EQ(Listing(c), (Lines{"", " =>-------> PROFILE PARAMETERS FOR PATTERN:  1", "",
                                 " => Overall scale factor:   0.500000    ",
                                 " => ETA (p-Voigt) OR M (Pearson VII):   0.2500",
                                 " => Overall temperature factor:      0.40000",
                                 " => Halfwidth U,V,W:      0.01000    -0.02000     0.03000",
                                 " => X and Y parameters:       0.0000      0.1000",
                                 " => Direct cell parameters:    3.5240   3.5240   3.5240  90.0000  90.0000  90.0000",
                                 " => Preferred orientation parameters:   1.0000  0.0000",
                                 " => Asymmetry parameters     :      0.00000     0.12500     0.00000     0.00000",
                                 " => Strain parameters        :      0.00000     0.00000     2.50000",
                                 " => Size   parameters        :      0.00000     7.00000"}));
    EXPECT_FLOAT_EQ(pp.Phase_Par(1, 12, 1), 1.0f);
    // For a cubic cell the volume is a cubed: 3.524 * 3.524 * 3.524 = 43.763. The listing call
    // stores it in the model, so it can be read only after that call.
    EXPECT_NEAR(m.Phases.Cell_Volume(1, 1), 43.7631f, 1e-3f);  // cctbx: 43.7631
}

TEST(ProfileParameterListing, CellVolumeOfATriclinicCell)
{
    // No angle is 90 degrees, so every cosine term counts. The edges give 5 * 6 * 7 = 210, and the
    // angular factor of about 0.96817 brings that down to 203.316.
    Job_Model& m = Profile_Job({5.0f, 6.0f, 7.0f, 80.0f, 95.0f, 100.0f});
    Run_Capture c;
    List_Profile_Parameters(1, 1);
    EXPECT_NEAR(m.Phases.Cell_Volume(1, 1), 203.3156f, 2e-3f);  // cctbx: 203.3156
}

TEST(ProfileParameterListing, MarchDollaseOneStartsAt0999WhenRefined)
{
    // One start value with its refinement code. The value moves to 0.999 when Nor is 1, the code
    // is clearly non-zero and the value is 1 within a small tolerance: 1.000005 is moved and
    // 1.00002 is kept. A code of -0.5 counts as refined, 0.1 does not.
    struct Case {
        Integer nor;
        float value, code, expected;
    };
    const Case cases[] = {
        {1, 1.0f, 21.0f, 0.999f}, {1, 1.0f, -0.5f, 0.999f}, {1, 1.000005f, 21.0f, 0.999f},
        {1, 1.0f, 0.0f, 1.0f},    {1, 1.0f, 0.1f, 1.0f},    {1, 1.00002f, 21.0f, 1.00002f},
        {2, 1.0f, 21.0f, 1.0f},   {0, 1.0f, 21.0f, 1.0f},
    };
    for (const Case& k : cases) {
        // The listing call may rewrite the value, so each case starts again from a new set-up.
        Job_Model& m = Profile_Job();
        m.Patterns.Nor(1) = k.nor;
        m.Phase_Params.Phase_Par(1, 12, 1) = k.value;
        m.Phase_Params.Phase_Par_Code(1, 12, 1) = k.code;
        Run_Capture c;
        List_Profile_Parameters(1, 1);
        EXPECT_FLOAT_EQ(m.Phase_Params.Phase_Par(1, 12, 1), k.expected) << k.nor << " " << k.value << " " << k.code;
    }
}

TEST(ProfileParameterListing, FixedScaleOfProfileMatchingLosesItsCode)
{
    // The code is cleared for Jbt 2 and -2, and kept for 3 and 0. The size of the code matters,
    // not its sign: -1.0e-6 is cleared, while 5.0e-8 is small enough to count as zero already and
    // stays as it is.
    struct Case {
        Integer jbt;
        float code, expected;
    };
    const Case cases[] = {{2, 11.0f, 0.0f}, {-2, -1.0e-6f, 0.0f}, {2, 5.0e-8f, 5.0e-8f}, {3, 11.0f, 11.0f},
                          {0, 11.0f, 11.0f}};
    for (const Case& k : cases) {
        Job_Model& m = Profile_Job();
        m.Phases.Jbt(1) = k.jbt;
        m.Phase_Params.Phase_Par_Code(1, 1, 1) = k.code;
        Run_Capture c;
        List_Profile_Parameters(1, 1);
        EXPECT_FLOAT_EQ(m.Phase_Params.Phase_Par_Code(1, 1, 1), k.expected) << k.jbt << " " << k.code;
        // A changed code and the console message go together, so the expected message follows from
        // the two table values. Where the code is kept, the console must stay empty.
        const bool warned = k.expected != k.code;
        EXPECT_EQ(c.console.text(), warned ? " =>  Scale factor fixed for phase:       1\n" : "") << k.jbt;
    }
}

// Scale factors s (1..24) sit in slots 1-5, 12, 20-34, 36-38; scale n holds n / 100 here.
Job_Model& Scale_Job(Integer domains, Integer scale_factors)
{
    Job_Model& m = Profile_Job();
    // With this value the listing prints the block of scale factors, extinction and cell in place
    // of the profile record.
    m.Phases.Irf(1, 1) = 4;
    m.Phases.N_Domains(1) = domains;
    m.Phase_Params.Num_ScaleFact(1, 1) = scale_factors;
    // The slots are not contiguous: scale 6 is in slot 12, scale 7 in slot 20 and scale 22 in slot
    // 36. Slots 13-19 are left out because they hold the extinction parameters, and slot 35 is
    // skipped as well.
    const Integer slots[24] = {1, 2, 3, 4, 5, 12, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 36, 37, 38};
    // Dividing by 100.0 keeps the fraction; an integer division would make every scale zero.
    for (Integer n = 1; n <= 24; ++n) m.Phase_Params.Phase_Par(1, slots[n - 1], 1) = static_cast<float>(n / 100.0);
    return m;
}

// The four records that close the block, the empty one included. The extinction values 0.13 to
// 0.19 are those that the next test puts in slots 13-19.
const Lines Block_Tail = {" => Extinction  parameters:         0.1300        0.1400        0.1500        0.1600"
                          "        0.1700        0.1800        0.1900",
                          " => Direct cell parameters:         3.5240        3.5240        3.5240       90.0000"
                          "       90.0000       90.0000",
                          " => Lambda/2    parameters:         0.0000", ""};

TEST(ProfileParameterListing, ScaleFactorsWithoutDomains)
{
    // Scales are printed in full rows of six, so a count of 7 gives two rows and the second also
    // shows scales 8-12.
    Job_Model& m = Scale_Job(0, 7);
    for (Integer s = 13; s <= 19; ++s) m.Phase_Params.Phase_Par(1, s, 1) = static_cast<float>(s / 100.0);
    Run_Capture c;
    List_Profile_Parameters(1, 1);
    // Values below 0.1 are printed with an exponent. From 0.1 upwards they are printed without
    // one, followed by four blanks.
    Lines expected = {"", " =>-------> SCALE FACTORS, EXTINCTION AND CELL PARAMETERS FOR PATTERN:  1", "",
                      " => Scale factors ( 1: 6) :   0.100000E-01  0.200000E-01  0.300000E-01  0.400000E-01  0.500000E-01"
                      "  0.600000E-01",
                      "",
                      " => Scale factors ( 7:12) :  0.700000E-01  0.800000E-01  0.900000E-01  0.100000      0.110000    "
                      "  0.120000    "};
    expected.insert(expected.end(), Block_Tail.begin(), Block_Tail.end());
    EXPECT_EQ(Listing(c), expected);
}

// The fraction rows by the number of domains; fractions 1..23 are scales 2..24 (n + 1) / 100,
// the 24th shows 0.
TEST(ProfileParameterListing, DomainFractions)
{
    struct Case {
        Integer domains;
        Lines rows;
    };
    // The label depends on the count: 3 and 6 domains use the five-value label, 7 and 24 the rows
    // of six. With 25 domains no fraction row is printed at all.
    const Case cases[] = {
        {3, {"", " => Domain Fractions ( 1: 5):    0.020   0.030   0.040"}},
        // Six fractions after the five-value label: the sixth starts the format again on a new record.
        {6, {"", " => Domain Fractions ( 1: 5):    0.020   0.030   0.040   0.050   0.060", "", "   0.070"}},
        {7,
         {"", " => Domain Fractions ( 1: 6):    0.020   0.030   0.040   0.050   0.060   0.070",
          "                     ( 7:12):    0.080"}},
        {24,
         {"", " => Domain Fractions ( 1: 6):    0.020   0.030   0.040   0.050   0.060   0.070",
          "                     ( 7:12):    0.080   0.090   0.100   0.110   0.120   0.130",
          "                     (13:18):    0.140   0.150   0.160   0.170   0.180   0.190",
          "                     (19:24):    0.200   0.210   0.220   0.230   0.240   0.000"}},
        {25, {}},
    };
    for (const Case& k : cases) {
        // The returned reference is not needed, since the listing reads the same job. A non-zero
        // domain count selects the fraction form of the block even with zero scale factors.
        Scale_Job(k.domains, 0);
        Run_Capture c;
        List_Profile_Parameters(1, 1);
        Lines expected = {"", " =>-------> SCALE FACTORS, EXTINCTION AND CELL PARAMETERS FOR PATTERN:  1", "",
                          " ==> Scale and Domain Fractions:", "", " => Scale factor :    0.010"};
        expected.insert(expected.end(), k.rows.begin(), k.rows.end());
        Lines got = Listing(c);
        // Stops here if the listing is too short, because size() - 4 is unsigned and would wrap
        // round to a huge length in the resize.
        ASSERT_GE(got.size(), 4u) << k.domains;
        got.resize(got.size() - 4);  // the extinction, cell and lambda/2 lines
        EXPECT_EQ(got, expected) << k.domains;
    }
}

TEST(ProfileParameterListing, TimeOfFlightRecordWithThermalTerms)
{
    Job_Model& m = Profile_Job();
    // Uni 1 makes the pattern time-of-flight, and Npr 10 for the phase goes with the thermal line
    // at the end of the record.
    m.Patterns.Uni(1) = 1;
    m.Phases.Npr(1, 1) = 10;
    Phase_Pattern_Params& pp = m.Phase_Params;
    pp.Phase_Par(1, 1, 1) = 2.0f;
    pp.Phase_Par(1, 34, 1) = 1.5f;  // Z1
    pp.Phase_Par(1, 51, 1) = 2.5f;  // Z0
    pp.Phase_Par(1, 14, 1) = 0.0625f;
    // Slots 60 and 63 are the first and last of the four thermal terms, so the zeros between them
    // show that 61 and 62 are printed in order.
    pp.Phase_Par(1, 60, 1) = 0.5f;
    pp.Phase_Par(1, 63, 1) = -0.25f;
    Run_Capture c;
    List_Profile_Parameters(1, 1);
    const Lines l = Listing(c);
    // The checks below index up to l[16], so a different length must end the test here.
    ASSERT_EQ(l.size(), 17u);
    EXPECT_EQ(l[3], " => Overall scale factor:    2.00000    ");
    EXPECT_EQ(l[4], " => T.O.F. Extinction parameter:   0.0000");
    EXPECT_EQ(l[8], " => T.O.F. Gaussian and <unused> Size parameters Z1,Z0  :      1.50000     2.50000");
    EXPECT_EQ(l[13], " => T.O.F. Peak shape parameter alpha0,beta0,alpha1,beta1/kappa:      0.06250     0.00000     0.00000"
                     "     0.00000");
    EXPECT_EQ(l[15], "");  // the record's last "/"
    EXPECT_EQ(l[16], " => Thermal alpha0t,beta0t,alpha1t,beta1t (epithermal-thermal cross-over):     0.5000    0.0000"
                     "    0.0000   -0.2500");
}

}  // namespace
