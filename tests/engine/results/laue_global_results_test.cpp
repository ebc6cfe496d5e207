// The global slots of a Laue pattern in the cycle results: the header by its models, the
// spectrum in both files, absorption and detector coefficients in the listing only.
#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "engine/cycle_job.h"
#include "refinement/engine/results/cycle_results.h"

using namespace bremtok::engine;

namespace {

struct Outputs {
    std::string out, sum, rpa;
};

Outputs Run_Laue(bool listing, bool last)
{
    // The captures have to be open before the state is started, so that whatever either call
    // writes is caught. The texts are copied into the result while the captures still exist.
    bremtok_test::Unit_Capture out(7), sum(8), rpa(2);
    Cycle_Results_State s;
    Start_Cycle_Results(s, listing, last);
    List_Pattern_Globals(1, 1, s);
    return {out.text(), sum.text(), rpa.text()};
}

Job_Model& Laue_Job()
{
    Job_Model& j = bremtok_test::Small_Job(4, 4, 1);
    // The value 10 is what makes the pattern take the Laue branch in these tests.
    j.Patterns.Uni(1) = 10;
    j.Flags.Rpa = 1;
    // All the slots hold 0.5, so in the expected blocks 0.50000 marks a coefficient read from a
    // slot and 0.00000 a shift or sigma, which are not set here.
    for (int q = 1; q <= NGL; ++q) j.Globals.Pattern_Par(q, 1) = 0.5f;
    return j;
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

const char* const Nothing = " => Information about Monochromatic multiphasic single crystals: NO GLOBAL PARAMETERS\n";

}  // namespace

TEST(LaueGlobalResults, NoModelsNoParameters)
{
    Laue_Job();
    const Outputs o = Run_Laue(true, true);
    // Two character pointers can't be added, hence the conversion of Nothing to a string.
    EXPECT_EQ(o.out, "\n ==> GLOBAL PARAMETERS FOR PATTERN#  1\n\n" + std::string(Nothing));
    EXPECT_EQ(o.sum, "\n ==> GLOBAL PARAMETERS FOR PATTERN#  1\n\n" + std::string(Nothing));
    // Laue_Job sets Rpa to 1, so the empty text shows that the flag alone does not bring output on
    // unit 2 for a pattern without models.
    EXPECT_EQ(o.rpa, "");  // nor agreement factors
}

// A histogram of 25 points: four numbers a line in the listing, three in the summary.
TEST(LaueGlobalResults, HistogramSpectrum)
{
    Job_Model& j = Laue_Job();
    // Inc_Spect both selects the kind of spectrum and, for a histogram, gives its number of
    // points; the tests below use 1 for Chebychev coefficients and 2 for a fixed spectrum.
    j.Patterns.Inc_Spect(1) = 25;
    j.Patterns.Spectrum_Histogram.allocate(25, 1);
    // The wavelengths run from 0.5 + 0.1 = 0.6 to 0.5 + 2.5 = 3.0, the first and last lines looked
    // for below.
    for (int i = 1; i <= 25; ++i) j.Patterns.Spectrum_Histogram(i, 1) = 0.5f + 0.1f * static_cast<Real>(i);
    const Outputs o = Run_Laue(true, true);
    EXPECT_NE(o.out.find(" => Global parameters of Laue pattern\n\n"
                         " =>  Histogram coefficients for interpolating the incident spectrum \n"
                         "    Wavelength       Flux          Shift          Sigma \n"
                         "        0.60000        0.50000        0.00000        0.00000\n"),
              std::string::npos)
        << o.out;
    // The wavelength differs from line to line, so only the flux, shift and sigma are matched,
    // once per point.
    EXPECT_EQ(Count(o.out, "        0.50000        0.00000        0.00000\n"), 25u);
    EXPECT_NE(o.out.find("        3.00000        0.50000        0.00000        0.00000\n"), std::string::npos);
    // The line break right after the shift proves that the summary has no sigma column: a listing
    // line, ending in two zeros, would not match.
    EXPECT_EQ(Count(o.sum, "        0.50000        0.00000\n"), 25u) << o.sum;
    EXPECT_NE(o.sum.find(" =>  Histogram coefficients for interpolating the incident spectrum \n        0.60000        0.50000"),
              std::string::npos);
    // An ordinary call that is not listed writes nothing of it.
    const Outputs quiet = Run_Laue(false, false);
    EXPECT_EQ(quiet.out + quiet.sum, "");
}

TEST(LaueGlobalResults, AbsorptionAndDetectorInTheListingOnly)
{
    Job_Model& j = Laue_Job();
    j.Patterns.Inc_Spect(1) = 2;  // a fixed spectrum: no block
    j.Patterns.Abs_Model(1) = 1;
    j.Patterns.Det_Eff(1) = 1;
    j.Patterns.Job(1) = 1;
    const Outputs o = Run_Laue(true, true);
    // A block row holds six coefficients in fields of 12 characters after its label.
    const std::string values = " Values:      0.50000     0.50000     0.50000     0.50000     0.50000     0.50000\n";
    const std::string zeros = "     0.00000     0.00000     0.00000     0.00000     0.00000     0.00000\n";
    // A, B, C and D share one unlabelled row. The horizontal Chebychev set follows, and the second
    // Values row in the expected text shows that it goes on into another block of six.
    EXPECT_NE(o.out.find(" => Coefficients for modelling the absorption correction\n"
                         " ->  A, B, C, D coefficients (exponential) \n"
                         "     0.50000     0.50000     0.50000     0.50000\n"
                         " -> Absorption Chebychev coefficients for horizontal variable \n\n" +
                         values + " Shifts: " + zeros + " Sigmas: " + zeros + "\n" + values),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find(" -> Absorption Chebychev coefficients for vertical variable \n"), std::string::npos);
    EXPECT_NE(o.out.find(" -> Detector Efficiency correction coefficients \n\n" + values), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("polarisation"), std::string::npos);  // Job 1
    // The label is counted over the whole listing, so the horizontal, vertical and detector sets
    // together must give six blocks; the A to D row has no label and does not count.
    EXPECT_EQ(Count(o.out, " Values: "), 6u);
    EXPECT_EQ(o.out.find("Histogram"), std::string::npos);
    // The summary still gets the pattern heading and the Laue title, because models are set, but
    // none of the coefficients.
    EXPECT_EQ(o.sum, "\n ==> GLOBAL PARAMETERS FOR PATTERN#  1\n\n => Global parameters of Laue pattern\n\n");
    // The same job is changed and run again: Job 0 brings the polarisation note that was absent
    // for Job 1, and Abs_Model 2 replaces the exponential and Chebychev headings with the
    // pseudo-spherical one.
    j.Patterns.Job(1) = 0;
    j.Patterns.Abs_Model(1) = 2;
    // The listing flag alone is enough here; the coefficients do not wait for the last call.
    const Outputs p = Run_Laue(true, false);
    EXPECT_NE(p.out.find("    The First coefficient is the synchrotron polarisation: rho \n"), std::string::npos);
    EXPECT_NE(p.out.find(" \n -> Absorption Coefficients for pseudo-spherical correction \n" + values), std::string::npos) << p.out;
}

TEST(LaueGlobalResults, ChebychevSpectrumOfSixtyCoefficients)
{
    Job_Model& j = Laue_Job();
    j.Patterns.Inc_Spect(1) = 1;
    const Outputs o = Run_Laue(true, true);
    EXPECT_NE(o.out.find(" => Chebychev coefficients for modelling the incident spectrum (up to 60 values) \n"), std::string::npos);
    // One coefficient goes on each line with its shift and sigma, 60 lines in all; the summary
    // again drops the sigma.
    EXPECT_EQ(Count(o.out, "      0.50000     0.00000     0.00000\n"), 60u) << o.out;
    EXPECT_EQ(Count(o.sum, "      0.50000     0.00000\n"), 60u);
}
