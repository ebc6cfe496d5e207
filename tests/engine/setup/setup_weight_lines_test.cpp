// The weighting-scheme and asymmetry lines of a pattern's run conditions and the listing of
// the global linear restraints, against lines built by hand from their formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/setup_job.h"
#include "refinement/engine/setup/setup_weight_lines.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Job;
using bremtok_test::Split_Lines;
using Lines = std::vector<std::string>;

// With 36 characters ahead of the numbers, each value fills nine columns and falls under its
// letter in the header line: 0.1000 takes columns 40 to 45, and the header's "a" stands in column
// 42.
const std::string Wght = "    WGHT                            ";  // 36 characters

TEST(SetupWeightLines, SchemeByIwgAndInt)
{
    // One weighting code with the integrated flag, and the full listing they must give, blank
    // lines included.
    struct Case {
        Integer iwg;
        bool integrated;
        Lines expected;
    };
    // The flag changes the text only for codes 1, 2 and 3. Code 0 and the out-of-range codes 5 and
    // -1 all give the conventional line, so an unknown code must fall back to it rather than print
    // nothing. For code 3 the powder form lists four coefficients (a, b, d, f), while the
    // integrated form lists six and adds the two lines that define q.
    const Case cases[] = {
        {0, false, {" => Conventional weights: w=1.0/Variance(yobs)"}},
        {0, true, {" => Conventional weights: w=1.0/Variance(yobs)"}},
        {5, false, {" => Conventional weights: w=1.0/Variance(yobs)"}},
        {-1, true, {" => Conventional weights: w=1.0/Variance(yobs)"}},
        {1, false, {" => Maximum Likelihood weighting scheme ( w=1/(calculated variance) )"}},
        {1, true, {" => Same weights for all reflections will be applied, using average variance"}},
        {2, false, {" => Unit weights will be applied"}},
        {2, true, {" => Modified weights: w(H)=1.0/(Variance(GobsH)+0.2*(GobsH+2GcalH)/3)"}},
        {3, false,
         {" => SHELX-like weights: w = 1 / [ variance(yobs) + (a*P)^2 + b*P + d ]", "    with P = f*max(0,yobs)+(1-f)*ycal",
          "", "    User=gigen weighting coefficients:   a        b        d        f",
          Wght + "   0.1000   0.2000   0.3000   0.5000"}},
        {3, true,
         {" => SHELX-like weights: w = q / [ variance(Fo^2) + (a*P)^2 + b*P + d + e*sin(theta)/Lambda ]",
          "    with P = f*max(0,Fo^2)+(1-f)*Fc^2", "    q=exp[c*(sin(theta)/lambda)^2] if c is positive",
          "    q=1-exp[c*(sin(theta)/lambda)^2] if c is negative", "",
          "    User=gigen weighting coefficients:   a        b        c        d        e        f",
          Wght + "   0.1000   0.2000  -1.5000   0.3000  12.2500   0.5000"}},
    };
    for (const Case& k : cases) {
        // The job is set up anew for each case, so the values of one case do not carry into the
        // next.
        Job_Model& m = Setup_Job();
        m.Patterns.Iwg(1) = k.iwg;
        m.Patterns.Int(1) = k.integrated;
        // After the leading flag the values run in the order a, b, c, d, e, f. They all differ, so
        // a swapped pair would show in the listing. The powder line must leave out c = -1.5 and e
        // = 12.25, which gives 0.1, 0.2, 0.3, 0.5.
        m.Patterns.WGHT(1) = {false, 0.1f, 0.2f, -1.5f, 0.3f, 12.25f, 0.5f};
        Run_Capture c;
        List_Weighting_Scheme(1);
        EXPECT_EQ(Split_Lines(c.listing.text()), k.expected) << k.iwg << " " << k.integrated;
        // The scheme goes to the listing alone; the summary must stay empty.
        EXPECT_EQ(c.summary.text(), "");
    }
}

TEST(SetupWeightLines, AsymmetryLineOnlyForPowderPatterns)
{
    // Integrated intensities have no profile to correct, so that pattern must give no text at all,
    // not even an empty line.
    for (const bool integrated : {false, true}) {
        Job_Model& m = Setup_Job();
        m.Patterns.Int(1) = integrated;
        m.Patterns.Npr(1) = 13;  // whatever the profile function
        Run_Capture c;
        List_Asymmetry_Line(1);
        EXPECT_EQ(c.listing.text(), integrated ? "" : " => Asymmetry correction as in J.Appl.Cryst. 26,128(1993)\n");
    }
}

// "  c.cccc * Par(nnn) +" of one term: f8.4, i3.
std::string Term(const std::string& coefficient, const std::string& number)
{
    // A term is 21 characters long: 8 for the coefficient, 7 for " * Par(", 3 for the number and 3
    // for ") +". Both arguments must arrive already padded to their widths, since nothing is
    // padded here.
    return coefficient + " * Par(" + number + ") +";
}

TEST(SetupWeightLines, LinearRestraints)
{
    // Four restraints cover the separate cases: two terms with a negative coefficient, ten terms
    // on one line, a parameter number too wide for its field, and no terms. Coefficients and
    // parameter numbers are indexed by term first and restraint second.
    Job_Model& m = Setup_Job();
    Job_Flags& f = m.Flags;
    f.NLI = 4;
    // Names are padded to eight characters in the heading, so "sumocc" is followed by two blanks
    // of padding and then the blank before "with".
    f.Lres_Name(1) = "sumocc";
    f.Lres_Count(1) = 2;
    f.Lres_Coef(1, 1) = 1.0f;
    f.Lres_Par(1, 1) = 5;
    // The sign stays inside the coefficient's field and the joining "+" is still written, which
    // gives "+ -0.5000" rather than "- 0.5000".
    f.Lres_Coef(2, 1) = -0.5f;
    f.Lres_Par(2, 1) = 12;
    f.Lres_Value(1) = 0.0f;
    f.Lres_Sigma(1) = 0.01f;
    f.Lres_Name(2) = "ten";
    f.Lres_Count(2) = 10;
    for (Integer i = 1; i <= 10; ++i) {
        f.Lres_Coef(i, 2) = 0.1f;
        f.Lres_Par(i, 2) = i;
    }
    f.Lres_Value(2) = 1.0f;
    f.Lres_Sigma(2) = 0.001f;
    f.Lres_Name(3) = "big_num";
    f.Lres_Count(3) = 1;
    // This slot lies beyond the single term counted for restraint 3, and the expected equation
    // shows just the first term.
    f.Lres_Coef(3, 3) = 0.0f;
    f.Lres_Coef(1, 3) = 2.25f;
    // 1000 needs four digits but the field holds three, so it is printed as "***", the Fortran
    // rule for overflow.
    f.Lres_Par(1, 3) = 1000;
    f.Lres_Value(3) = -3.5f;
    f.Lres_Sigma(3) = 0.5f;
    f.Lres_Name(4) = "empty";  // no term: no equation line
    f.Lres_Count(4) = 0;
    Run_Capture c;
    List_Linear_Restraints();
    std::string ten;
    // Numbers are padded by hand to three characters: two blanks before 1 to 9, one before 10.
    for (int i = 1; i <= 10; ++i) ten += Term("  0.1000", (i < 10 ? "  " : " ") + std::to_string(i));
    // Ten terms of 21 characters make 210, so the last "+" is at index 209. Checking the length
    // first keeps the replacement below on that character.
    ASSERT_EQ(ten.size(), 210u);
    ten.replace(209, 1, "-");  // the last "+" and the blank after it
    ten += ">";
    // The lines follow restraint order, and an equation ends with its value and sigma, each ten
    // wide with five decimals. The last heading has no equation after it.
    const Lines expected = {
        "",
        " ==>  GLOBAL LINEAR RESTRAINTS",
        "",
        " =>  A set of  4 linear restraints have been provided:",
        "    Restraint named: sumocc   with   2 coefficients",
        "  1.0000 * Par(  5) + -0.5000 * Par( 12) ->   0.00000+/-   0.01000",
        "    Restraint named: ten      with  10 coefficients",
        ten + "   1.00000+/-   0.00100",
        "    Restraint named: big_num  with   1 coefficients",
        "  2.2500 * Par(***) ->  -3.50000+/-   0.50000",
        "    Restraint named: empty    with   0 coefficients",
    };
    EXPECT_EQ(Split_Lines(c.listing.text()), expected);
}

TEST(SetupWeightLines, NoRestraintsNoHeading)
{
    // A negative count is treated like zero: the heading and its surrounding blank lines are left
    // out too.
    for (const Integer nli : {0, -2}) {
        Job_Model& m = Setup_Job();
        m.Flags.NLI = nli;
        Run_Capture c;
        List_Linear_Restraints();
        EXPECT_EQ(c.listing.text(), "");
    }
}

}  // namespace
