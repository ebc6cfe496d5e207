// The set-up of a Laue pattern: files and range, the incident-spectrum models with the fixed
// histogram read from generated files (good and broken), absorption and efficiency models.
#include "refinement/engine/setup/laue_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "engine/setup_job.h"

using namespace bremtok::engine;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Error_Lines;
using bremtok_test::Split_Lines;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

using Lines = std::vector<std::string>;

// Fills the one pattern these tests list and returns the job, so a test can change single fields
// before the run. List_Laue_Pattern takes just the pattern number, so it finds these settings in
// the shared job. Each call starts again from Setup_Job, so fields a test needs must be set after
// this call.
Job_Model& Laue_Job(const std::string& dir, Integer spectrum, Integer absorption = 0, Integer efficiency = 0)
{
    // Static, so the work directory outlives this function and is still there when the test writes
    // its histogram file and runs the listing.
    static std::unique_ptr<Work_Dir> work;
    // The old directory object must be gone before the new one is built. Plain assignment would
    // construct the new one first and destroy the old one afterwards, which matters because the
    // loops below ask for the same name several times in a row.
    work.reset();
    work = std::make_unique<Work_Dir>(dir);
    Job_Model& m = bremtok_test::Setup_Job(1, 1);
    Pattern_Setup& ps = m.Patterns;
    ps.Uni(1) = 10;
    ps.Job(1) = 1;
    ps.Laue_Sets(1) = 2;
    ps.Laue_File.allocate(2, 1);
    ps.Laue_File(1, 1) = "first.int";
    ps.Laue_File(2, 1) = "second.int";
    ps.Thmin(1) = 0.05f;
    ps.Thmax(1) = 0.75f;
    ps.Delta_Stl(1) = 0.002f;
    ps.Inc_Spect(1) = spectrum;
    ps.Abs_Model(1) = absorption;
    ps.Det_Eff(1) = efficiency;
    ps.Nba(1) = 0;
    // Each slot gets a value and a code that tell its number: slot 41 holds 0.5 * 41 = 20.5 with
    // code 10 * 41 + 1 = 411. A printed number therefore shows which slot the listing read.
    for (Integer k = 1; k <= 100; ++k) {
        m.Globals.Pattern_Par(k, 1) = 0.5f * static_cast<Real>(k);
        m.Globals.Pattern_Par_Code(k, 1) = static_cast<Real>(10 * k + 1);
    }
    return m;
}

// The six lines common to these listings, at indices 0 to 5. The spectrum block starts at index 6
// with its empty line, which is why the tests below count from there.
const Lines Head = {"",
                    " => Number of Integrated intensity files to be read:    2",
                    "      -> File #   1:first.int",
                    "      -> File #   2:second.int",
                    " => Calculated intensities to be generated in the sinTheta/Lambda range:   0.05000  0.75000 "
                    "reciprocal angstroms",
                    " => The width for indexing is Delta(sinTheta/Lambda):   0.00200 reciprocal angstroms"};

// The first list is taken by value, so the shared Head is copied and stays unchanged.
Lines Plus(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(LaueSetup, ConstantSpectrumWithoutCorrections)
{
    Laue_Job("laue_constant", 0);
    Run_Capture c;
    List_Laue_Pattern(1);
    EXPECT_EQ(Split_Lines(c.listing.text()),
              Plus(Head, {"", " => Incident spectrum assumed to be constant and equal to 1.0 for all wavelegths", "",
                          " => No absorption correction (Transmission factor A=1)", "",
                          " => No Efficiency correction (just use 1/cos(Nu))"}));
}

TEST(LaueSetup, ChebychevSpectrumAbsorptionAndEfficiency)
{
    // Job 0 and job 1 run with the same models. The line on the synchrotron polarisation is the
    // one expected to differ: it must appear for job 0 and be absent for job 1.
    for (Integer job : {0, 1}) {
        Job_Model& m = Laue_Job("laue_models", 1, 1, 1);
        // Replaces the 1 that Laue_Job has set, so it has to follow that call and come before the
        // listing.
        m.Patterns.Job(1) = job;
        m.Patterns.Lambda_Min(1) = 0.8f;
        m.Patterns.Lambda_Max(1) = 3.2f;
        m.Patterns.Lambda_Norm(1) = 1.5f;
        Run_Capture c;
        List_Laue_Pattern(1);
        const Lines v = Split_Lines(c.listing.text());
        ASSERT_GT(v.size(), 30u);
        EXPECT_EQ(v[7], " => Modelling of incident spectrum with exponential of Chebychev polynomials");
        EXPECT_EQ(v[9], "             0.80000             3.20000             1.50000");
        EXPECT_EQ(v[11], "    20.50000    21.00000    21.50000    22.00000    22.50000    23.00000");  // slots 41-46
        EXPECT_EQ(v[12], "      411.00      421.00      431.00      441.00      451.00      461.00");
        // Slots 41 to 100 fill ten rows of six, each a line of values followed by a line of codes.
        // The tenth row of values is thus at index 11 + 2 * 9 = 29 and starts with slot 41 + 6 * 9
        // = 95, whose value is 47.5.
        EXPECT_EQ(v[29], "    47.50000    48.00000    48.50000    49.00000    49.50000    50.00000");  // 95-100
        EXPECT_EQ(v[31], "!");
        EXPECT_EQ(v[34], "     6.50000     7.00000     7.50000     8.00000");  // A, B, C, D: slots 13-16
        const bool xray = job == 0;
        const auto polar = std::find(v.begin(), v.end(), " -> The First coefficient is the synchrotron polarisation: rho ");
        EXPECT_EQ(polar != v.end(), xray) << job;
        // Both jobs end with a line of codes, not values: slot 7 gives 10 * 7 + 1 = 71 and slot 12
        // gives 121.
        EXPECT_EQ(v.back(), "       71.00       81.00       91.00      101.00      111.00      121.00");  // slots 7-12
    }
    // With a constant spectrum the block at indices 6 to 8 is short, so the absorption heading
    // already stands at index 9.
    Laue_Job("laue_spherical", 0, 2, 0);
    Run_Capture c;
    List_Laue_Pattern(1);
    const Lines v = Split_Lines(c.listing.text());
    ASSERT_GE(v.size(), 13u);
    EXPECT_EQ(v[9], " =>  Absorption Coefficients for pseudo-spherical correction ");
    // The spherical model reads six coefficients from slot 13 on, so the row runs from 0.5 * 13 =
    // 6.5 to 0.5 * 18 = 9.0, two slots further than the four of model 1.
    EXPECT_EQ(v[10], "     6.50000     7.00000     7.50000     8.00000     8.50000     9.00000");
}

TEST(LaueSetup, FixedHistogramFromItsFile)
{
    Job_Model& m = Laue_Job("laue_histogram", 2);
    m.Patterns.Histogram_File(1) = "spectrum.his";
    // Mixes what the reader has to accept: a title, a remark, a line of words, a point split by
    // blanks, an indented one split by a comma, and words between two points. Three lines hold
    // points.
    Write_File("spectrum.his",
               "TITLE incident spectrum\n! wavelength flux\nXY data\n0.80 10.0\n  1.20, 25.5\nnot a point\n2.40 7.25\n");
    Run_Capture c;
    List_Laue_Pattern(1);
    ASSERT_EQ(m.Error.Read_Error_Code, 0);
    EXPECT_EQ(m.Patterns.Histogram_Points(1), 3);  // a remark is no point
    EXPECT_FLOAT_EQ(m.Patterns.Spectrum_Histogram(2, 1), 1.2f);
    // The flux goes to the background array BK, under the same index as its wavelength in
    // Spectrum_Histogram. Point 2 is the line with the comma.
    EXPECT_FLOAT_EQ(m.Points.BK(2, 1), 25.5f);
    EXPECT_FLOAT_EQ(m.Points.BK(3, 1), 7.25f);
    // The wavelength range comes from the points themselves: 0.80 is the smallest and 2.40 the
    // largest in the file.
    EXPECT_FLOAT_EQ(m.Patterns.Lambda_Min(1), 0.8f);
    EXPECT_FLOAT_EQ(m.Patterns.Lambda_Max(1), 2.4f);
    const Lines v = Split_Lines(c.listing.text());
    ASSERT_GE(v.size(), 10u);
    EXPECT_EQ(Lines(v.begin() + 6, v.begin() + 10),
              (Lines{"", " => Modelling of incident spectrum with FIXED Histogram",
                     "    The histogram is stored in file: spectrum.his",
                     "    It contains     3 points between Lambda_min =   0.80000 and lambda_max =   2.40000 angstroms"}));
    // A damaged point once kept its place with the values left there.
    Write_File("spectrum.his", "TITLE incident spectrum\n0.80 10.0\n1.20 x\n2.40 7.25\n");
    // The same job is listed a second time with the new file. Code 0 was asserted after the first
    // run, so the 100 found here comes from this one.
    List_Laue_Pattern(1);
    ASSERT_EQ(m.Error.Read_Error_Code, 100);
    EXPECT_EQ(std::string(m.Error.Error_Lines(2).trimmed()), "    spectrum.his, line 3, item 2 (flux): \"x\" is not a number -> Pattern#  1");
}

TEST(LaueSetup, BrokenHistogramsAndCodesAreRefused)
{
    struct Case {
        const char* name;
        Integer spectrum, nba;
        std::string file;  // "" writes no file
        Lines error;
    };
    std::string long_file;
    // Writes 2001 points from 0.51 upwards, one more than the 2000 the pattern holds, to reach the
    // limit by the smallest step.
    for (int i = 1; i <= 2001; ++i) long_file += std::to_string(0.5 + 0.01 * i) + " 1.0\n";
    const std::string tag = " -> Pattern#  1";
    const std::string head = " => Error in the incident-spectrum histogram file: spectrum.his";
    // The last two cases break one condition each. With 61 points there are enough background
    // points (70), but more than 60 fluxes; with 5 points the fluxes fit, but there are 3
    // background points.
    const Case cases[] = {
        {"missing file", 2, 0, "", {head, "    the file cannot be opened" + tag}},
        {"no point", 2, 0, "TITLE\n! nothing\n", {head, "    the file holds no point" + tag}},
        {"more points than BK", 2, 0, long_file, {head, "    more points than the pattern holds (2000)" + tag}},
        {"negative code", -3, 0, "", {" => Negative code of the incident spectrum:    -3",
                                      "    Use 0, 1, 2 or the number of histogram points" + tag}},
        {"beyond the flux slots", 61, 70, "", {" => Histogram of the incident spectrum with   61 points",
                                               "    It needs one background point per point and at most 60 fluxes; "
                                               "background points:  70" + tag}},
        {"beyond the background points", 5, 3, "", {" => Histogram of the incident spectrum with    5 points",
                                                    "    It needs one background point per point and at most 60 "
                                                    "fluxes; background points:   3" + tag}},
    };
    for (const Case& k : cases) {
        Job_Model& m = Laue_Job("laue_broken", k.spectrum);
        m.Patterns.Histogram_File(1) = "spectrum.his";
        m.Patterns.Nba(1) = k.nba;
        // An empty text leaves the file unwritten. That is the fault under test in the first case,
        // while the cases with a bad code or count are refused for the code or count itself.
        if (!k.file.empty()) Write_File("spectrum.his", k.file);
        Run_Capture c;
        List_Laue_Pattern(1);
        EXPECT_EQ(m.Error.Read_Error_Code, 100) << k.name;
        EXPECT_EQ(Setup_Error_Lines(), k.error) << k.name;
    }
}

TEST(LaueSetup, RefinedHistogramOfThreePoints)
{
    // A code of 3 is itself the number of points. No file is read: wavelengths come from the
    // background positions, fluxes and codes from slots 41 to 43, hence 20.5 with 411 on the first
    // row.
    Job_Model& m = Laue_Job("laue_points", 3);
    // One background point per histogram point is the least that is accepted; the table of broken
    // cases has 5 points with 3 background points refused.
    m.Patterns.Nba(1) = 3;
    m.Patterns.Bkg_Pos(1, 1) = 0.9f;
    m.Patterns.Bkg_Pos(2, 1) = 1.6f;
    m.Patterns.Bkg_Pos(3, 1) = 3.1f;
    Run_Capture c;
    List_Laue_Pattern(1);
    const Lines v = Split_Lines(c.listing.text());
    ASSERT_GE(v.size(), 12u);
    EXPECT_EQ(Lines(v.begin() + 6, v.begin() + 12),
              (Lines{"", "=> Histogram coefficients for interpolating the incident spectrum ",
                     "    Wavelength       Flux             Code ", "        0.90000       20.50000         411.00",
                     "        1.60000       21.00000         421.00", "        3.10000       21.50000         431.00"}));
    EXPECT_FLOAT_EQ(m.Patterns.Lambda_Min(1), 0.9f);
    EXPECT_FLOAT_EQ(m.Patterns.Lambda_Max(1), 3.1f);
    // The normalising wavelength is the middle of the range, (0.9 + 3.1) / 2 = 2.0, and not the
    // middle point, which is 1.6.
    EXPECT_FLOAT_EQ(m.Patterns.Lambda_Norm(1), 2.0f);
}
