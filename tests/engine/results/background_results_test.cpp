// The background block of a pattern in the cycle results: each model's lines in the listing,
// summary and results files by their edit descriptors, written out by hand from the values,
// and the reset of runaway transforming coefficients.
#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "engine/cycle_job.h"
#include "refinement/engine/results/cycle_results.h"

using namespace bremtok::engine;

namespace {

// Run_Globals fills these by position, from units 7, 8 and 2, so the order of the members must
// match its return braces.
struct Outputs {
    std::string out, sum, rpa;
};

// One pattern of four points, nothing but its global slots; np parameters; R_gl 0.25.
Job_Model& Background_Job(Integer nba_in_file, int np)
{
    // The first two sizes stay at four; np is the number of least-squares parameters, and Slot may
    // only be given numbers from 1 to np.
    Job_Model& j = bremtok_test::Small_Job(4, 4, np);
    j.Flags.NCY = 3;
    // With this factor, the shift applied to a slot is 0.25 times VX times the slot's multiplier;
    // a VX of 8 moves a value by 2.
    j.Flags.R_gl = 0.25f;
    j.Flags.Rpa = 1;
    j.Flags.Nph = 0;
    // The signed number is split into a magnitude and a sign: -3 is stored as Nba 3 with Bkg_Sign
    // -1, while 0 counts as not negative and gets the sign 1.
    j.Patterns.Nba(1) = nba_in_file < 0 ? -nba_in_file : nba_in_file;
    j.Patterns.Bkg_Sign(1) = nba_in_file < 0 ? -1 : 1;
    return j;
}

// Fills one slot of pattern 1. The rjac argument is a variance on the diagonal of RJAC, so the
// deviation expected in the output is its square root: 0.25 gives 0.5.
void Slot(Job_Model& j, int slot, Real v, Integer k = 0, Real vx = 0.0f, Real rjac = 0.0f)
{
    j.Globals.Pattern_Par(slot, 1) = v;
    j.Globals.Pattern_Par_Number(slot, 1) = k;
    j.Globals.Pattern_Par_Code(slot, 1) = k == 0 ? 0.0f : 1.0f;
    // A fixed slot has the number 0 and the multiplier 0. It must return here, because the
    // parameter arrays are numbered from 1 and 0 names no parameter.
    if (k == 0) return;
    j.Refined.VX(k) = vx;
    j.Refined.RJAC(k, k) = rjac;
}

// Runs the global results of pattern 1 alone, without the rest of a cycle. With last set it passes
// 3, the job's NCY; otherwise it passes 1.
Outputs Run_Globals(bool last)
{
    bremtok_test::Console_Capture console;
    // The captures are opened before the engine writes and read before they go out of scope; the
    // console is caught as well, though its text isn't returned.
    bremtok_test::Unit_Capture out(7), sum(8), rpa(2);
    // A new state for each run keeps one run's progress out of the next, though the job itself
    // keeps the changes made to it.
    Cycle_Results_State s;
    Start_Cycle_Results(s, true, last);
    List_Pattern_Globals(1, last ? 3 : 1, s);
    return {out.text(), sum.text(), rpa.text()};
}

// The search resumes one character after each hit, so overlapping matches would count separately.
// The strings counted here can't overlap themselves: Zero2 begins with blanks and ends in a
// newline. The text to count must not be empty, as an empty one matches at each position.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// One listing line of a coefficient that is zero and fixed: five blanks, then value, shift and
// deviation in fields of twelve characters.
const std::string Zero3 = "     " + std::string("  0.0000    ") + "  0.0000    " + "  0.0000    " + "\n";
// The same coefficient in the summary, which leaves out the shift: 29 blanks, then value and
// deviation.
const std::string Zero2 = std::string(29, ' ') + "  0.0000    " + "  0.0000    " + "\n";
// Five zeros, not six: they follow the first value of a results record and complete it to six.
const std::string Zero6 = std::string("   0.000    ") + "   0.000    " + "   0.000    " + "   0.000    " + "   0.000    ";

}  // namespace

// Slot 14: 120 + 0.25 x 8 with sigma sqrt(0.25); G12.5 of 122 is "  122.00" and four blanks.
TEST(BackgroundResults, PolynomialInTheThreeFiles)
{
    Job_Model& j = Background_Job(0, 1);
    Slot(j, 14, 120.0f, 1, 8.0f, 0.25f);
    const Outputs o = Run_Globals(true);
    // The three numbers are the value after the shift, the shift of 2 and the deviation. The same
    // G format moves the decimal point with the size of the number, which is why 0.5 shows five
    // decimals and 122 only two.
    std::string out = " => Background Polynomial Parameters ==>\n     " + std::string("  122.00    ") + "  2.0000    " +
                      " 0.50000    " + "\n";
    // Nba 0 lists six coefficients, slots 14 to 19; the five after the first were never set.
    for (int k = 0; k < 5; ++k) out += Zero3;
    EXPECT_NE(o.out.find(out), std::string::npos) << o.out;
    std::string sum = " => Background Polynomial Parameters ==>\n" + std::string(29, ' ') + "  122.00    " + " 0.50000    " + "\n";
    for (int k = 0; k < 5; ++k) sum += Zero2;
    // The summary block is closed by a line holding a single blank.
    sum += " \n";
    EXPECT_NE(o.sum.find(sum), std::string::npos) << o.sum;
    // The results file has the coefficients in one record and their deviations in the next, six to
    // a record, with one digit fewer than the listing.
    EXPECT_NE(o.rpa.find("BACK    122.0    " + Zero6 + "\nSIGM   0.5000    " + Zero6 + "\n"), std::string::npos) << o.rpa;
    // Six coefficients fill exactly one record, so a second BACK would mean that slots past 19
    // were written.
    EXPECT_EQ(Count(o.rpa, "BACK "), 1u);
    // Not the last call: the listing only.
    const Outputs first = Run_Globals(false);
    // The job has already been through one run, so this looks for the heading and leaves the
    // numbers alone.
    EXPECT_NE(first.out.find(" => Background Polynomial Parameters ==>\n"), std::string::npos);
    EXPECT_EQ(first.sum, "");
    EXPECT_EQ(first.rpa, "");
}

// Checks where each series ends. The number of coefficients is 6 x (|Nba| - 1): 12 for -3, 18 for
// -4 and 24 for -5. A mark in the last listed slot must appear and one in the slot after it must
// not.
TEST(BackgroundResults, SeriesModelsListTheirGroups)
{
    // The two headings are kept apart because they differ: for the Fourier and Chebychev models
    // the listing has two blanks after the arrow and the summary has one.
    struct Case {
        Integer nba;
        const char* out_head;
        const char* sum_head;
        std::size_t lines;  // coefficient lines after the listing header
    };
    const Case cases[] = {
        {-3, " => Background Polynomial Parameters ==>", " => Background Polynomial Parameters ==>", 12},
        {-4, " =>  Cosine Fourier Background Parameters ==>", " => Cosine Fourier Background Parameters ==>", 18},
        {-5, " =>  Chebychev Polynomials Background Parameters ==>", " => Chebychev Polynomials Background Parameters ==>", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nba);
        // The job is set up anew for each model, so the marks of a shorter series don't stay
        // behind in the middle of a longer one.
        Job_Model& j = Background_Job(c.nba, 1);
        // For 12 lines this is slot 25 and the next one is slot 26; for 24 lines they are 37 and
        // 38.
        Slot(j, 14 + static_cast<int>(c.lines) - 1, 7.0f);  // the last coefficient listed
        Slot(j, 14 + static_cast<int>(c.lines), 9.0f);      // the first one not listed
        const Outputs o = Run_Globals(true);
        std::string out = std::string(c.out_head) + "\n";
        // Starts at 1 to give one zero line fewer than the total, since the last line carries the
        // 7.
        for (std::size_t k = 1; k < c.lines; ++k) out += Zero3;
        out += "     " + std::string("  7.0000    ") + "  0.0000    " + "  0.0000    " + "\n";
        EXPECT_NE(o.out.find(out), std::string::npos) << o.out;
        EXPECT_EQ(o.out.find("9.0000"), std::string::npos);
        EXPECT_NE(o.sum.find(std::string(c.sum_head) + "\n"), std::string::npos) << o.sum;
        // The line with the 7 doesn't match Zero2, hence one less than the number of coefficients.
        EXPECT_EQ(Count(o.sum, Zero2), c.lines - 1);
        // Twelve coefficients at most reach the results file, in two pairs of records.
        EXPECT_EQ(Count(o.rpa, "BACK "), 2u);
        // Two records of six give the limit of twelve, so the series of 18 and 24 coefficients are
        // cut here although the listing has them in full.
        EXPECT_EQ(Count(o.rpa, "SIGM "), 2u);
    }
}

// With Nba -1 the polynomial keeps slots 14 to 19, the Bc terms take 26 to 31 and the d terms 32
// to 37. The marks sit at the ends of these ranges, so a block read from a wrong offset shows up.
TEST(BackgroundResults, DebyeTermsFollowThePolynomial)
{
    // No parameters at all: the slots are fixed, and each shift and deviation in the expected text
    // is zero.
    Job_Model& j = Background_Job(-1, 0);
    Slot(j, 20, 5.0f);  // listed nowhere
    Slot(j, 26, 1.5f);
    Slot(j, 32, 2.25f);
    Slot(j, 37, -0.75f);
    const Outputs o = Run_Globals(true);
    const std::size_t poly = o.out.find(" => Background Polynomial Parameters ==>\n");
    // A line pairs slot 25 + i with slot 31 + i, so the first one joins 1.5 from slot 26 with 2.25
    // from slot 32.
    const std::size_t debye = o.out.find(
        "\n => Background Debye-Parameters ==>\n\n     Bc       DBc       SBc           d       Dd        Sd\n\n"
        "    1.5000    0.0000    0.0000      2.2500    0.0000    0.0000\n");
    ASSERT_NE(poly, std::string::npos) << o.out;
    ASSERT_NE(debye, std::string::npos) << o.out;
    EXPECT_LT(poly, debye);
    // The sixth and last pair: slot 31 was left at zero, and slot 37 holds -0.75.
    EXPECT_NE(o.out.find("    0.0000    0.0000    0.0000     -0.7500    0.0000    0.0000\n"), std::string::npos);
    // Slot 20 lies between the two blocks, so its 5 must not turn up as a seventh polynomial
    // coefficient or as a Debye term.
    EXPECT_EQ(o.out.find("5.0000"), std::string::npos);
    // The summary drops the shift columns, leaving two numbers for each term instead of three.
    EXPECT_NE(o.sum.find("\n => Background Debye-Parameters ==>\n\n      Bc        SBc            d       Sd\n\n"
                         "    1.5000    0.0000      2.2500    0.0000\n"),
              std::string::npos)
        << o.sum;
    // BACQ holds the six Bc values and BACD the six d values, so -0.75 from slot 37 closes the
    // second record.
    EXPECT_NE(o.rpa.find("BACQ    1.500    " + Zero6 + "\n"), std::string::npos) << o.rpa;
    EXPECT_NE(o.rpa.find("BACD    2.250    " + std::string("   0.000    ") + "   0.000    " + "   0.000    " +
                         "   0.000    " + " -0.7500    " + "\n"),
              std::string::npos)
        << o.rpa;
}

// c refined from 0.05 by 0.1 to 0.15 and d from 2.5 by 1 to 3.5: both reset to 0 with the
// sigma 0.9999; the multipliers and the recorded values stay.
TEST(BackgroundResults, RunawayTransformingCoefficientsAreReset)
{
    // Nba 1 selects the transforming coefficients a, b, c and d in slots 14 to 17.
    Job_Model& j = Background_Job(1, 3);
    // The coefficient a has no shift but a variance of 0.0001, so its deviation of 0.01 can be
    // told from the 0.9999 given to the reset ones.
    Slot(j, 14, 1.0f, 1, 0.0f, 0.0001f);
    // The variances of c and d are zero, so the 0.9999 in the output can only come from the reset.
    Slot(j, 16, 0.05f, 2, 0.4f, 0.0f);
    Slot(j, 17, 2.5f, 3, 4.0f, 0.0f);
    const Outputs o = Run_Globals(true);
    EXPECT_EQ(j.Globals.Pattern_Par(16, 1), 0.0f);
    EXPECT_EQ(j.Globals.Pattern_Par(17, 1), 0.0f);
    EXPECT_EQ(j.Globals.Pattern_Par_Code(16, 1), 1.0f);
    // VALX is recorded before the reset, so it still shows the value that ran away while the slot
    // already holds 0.
    EXPECT_FLOAT_EQ(j.Refined.VALX(2), 0.15f);
    EXPECT_FLOAT_EQ(j.Refined.VALX(3), 3.5f);
    // The reset values are listed beside the shifts that caused the reset, 0.1 and 1.
    EXPECT_NE(o.out.find("\n => Background transforming coefficients ==>\n"
                         "                  1.000000        0.000000        0.010000\n"
                         "                  0.000000        0.000000        0.000000\n"
                         "                  0.000000        0.100000        0.999900\n"
                         "                  0.000000        1.000000        0.999900\n"),
              std::string::npos)
        << o.out;
    // Here the four coefficients share one line and their deviations the next, unlike the listing
    // with its line for each coefficient.
    EXPECT_NE(o.sum.find("\n => Background transforming coefficients  ==>\n\n"
                         "         a/Sa          b/Sb          c/Sc          d/Sd \n\n"
                         "       1.00000       0.00000       0.00000       0.00000\n"
                         "       0.01000       0.00000       0.99990       0.99990\n \n"),
              std::string::npos)
        << o.sum;
    // The G format turns to an exponent below 0.1, so 0.01 is written as 0.1000E-01 while 0.9999
    // keeps its plain form.
    EXPECT_NE(o.rpa.find("BACT    1.000       0.000       0.000       0.000    \n"
                         "SIGM   0.1000E-01   0.000      0.9999      0.9999    \n"),
              std::string::npos)
        << o.rpa;
}

// The limits themselves are allowed: c at 0.1 and d at -3 are refined with a VX of 0, so they
// reach the check unchanged and must pass it.
TEST(BackgroundResults, TransformingCoefficientsAtTheirBoundsStay)
{
    Job_Model& j = Background_Job(1, 2);
    Slot(j, 16, 0.1f, 1);
    Slot(j, 17, -3.0f, 2);
    Run_Globals(true);
    EXPECT_EQ(j.Globals.Pattern_Par(16, 1), 0.1f);
    EXPECT_EQ(j.Globals.Pattern_Par(17, 1), -3.0f);
    // Not refined: never reset, whatever the value.
    Job_Model& k = Background_Job(1, 0);
    // This c is five times the limit, but its parameter number is 0.
    Slot(k, 16, 0.5f);
    Run_Globals(true);
    EXPECT_EQ(k.Globals.Pattern_Par(16, 1), 0.5f);
}

// With Nba 6 the heights at the six points stand in slots 14 to 19, and Bkg_Refined decides
// whether the block is written.
TEST(BackgroundResults, InterpolationHeightsOnlyWhenAPointIsRefined)
{
    Job_Model& j = Background_Job(6, 1);
    for (int i = 1; i <= 6; ++i) Slot(j, 13 + i, 100.0f + static_cast<Real>(i));
    // Must follow the loop, which would otherwise overwrite the slot as a fixed 102. The shift is
    // 0.25 x 4, so the second height becomes 103 with a deviation of 1.
    Slot(j, 15, 102.0f, 1, 4.0f, 1.0f);
    j.Patterns.Bkg_Refined(1) = true;
    const Outputs o = Run_Globals(true);
    const std::string zero = "    0.00000    ";
    // The fixed first height is listed too: one refined point brings out the whole set.
    EXPECT_NE(o.out.find(" => Background Parameters (linear interpolation)  ==>\n     " + std::string("    101.000    ") + zero +
                         zero + "\n     " + "    103.000    " + "    1.00000    " + "    1.00000    " + "\n"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("\n     " + std::string("    106.000    ") + zero + zero + "\n"), std::string::npos);
    EXPECT_NE(o.sum.find(" => Background Parameters (linear interpolation)  ==>\n" + std::string(29, ' ') + "    101.000    " +
                         zero + "\n"),
              std::string::npos)
        << o.sum;
    // The interpolated heights use the same slots as the polynomial, so its heading and its BACK
    // record must both be absent.
    EXPECT_EQ(o.out.find("Polynomial"), std::string::npos);
    EXPECT_EQ(o.rpa.find("BACK"), std::string::npos);
    // Slot 15 still has its parameter number; clearing the flag alone is enough to remove the
    // block.
    j.Patterns.Bkg_Refined(1) = false;
    EXPECT_EQ(Run_Globals(true).out.find("Background"), std::string::npos);
}

// The coefficients of the user-given profiles start at slot 291 and are listed along with any
// background model, here the interpolation of Nba 6.
TEST(BackgroundResults, AdditionalProfileCoefficients)
{
    Job_Model& j = Background_Job(6, 1);
    j.Patterns.MORE(1) = 2;
    j.Patterns.N_Bkg_Profiles(1) = 2;
    // Moves by 0.25 x 2 from 0.5 to 1, with the deviation 0.1 from the variance 0.01.
    Slot(j, 291, 0.5f, 1, 2.0f, 0.01f);
    Slot(j, 292, 0.25f);
    const Outputs o = Run_Globals(true);
    const char* head = " => Additional background coefficients (linear combination of user-given profiles)\n";
    EXPECT_NE(o.out.find(std::string(head) + "            1.000000       0.500000       0.100000\n"
                                             "            0.250000       0.000000       0.000000\n"),
              std::string::npos)
        << o.out;
    // As in the other summary blocks, the value and deviation are kept and the shift of 0.5 is
    // dropped.
    EXPECT_NE(o.sum.find(std::string(head) + std::string(29, ' ') + "       1.000000       0.100000\n"), std::string::npos) << o.sum;
    // With a count of 0 the heading is still written, but the coefficients left in slots 291 and
    // 292 are not.
    j.Patterns.N_Bkg_Profiles(1) = 0;
    const Outputs none = Run_Globals(true);
    const std::size_t at = none.out.find(head);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(none.out.find("0.250000"), std::string::npos);
}
