// End-of-run listings of the refined parameters: correlations of a known inverse matrix against
// numpy's (fixture), the rounding at 50 %, the listed pairs, the matrix and the final values.
#include "refinement/engine/results/final_listings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "engine/cycle_job.h"
#include "halvane/base/format.h"

using namespace bremtok::engine;
namespace io = halvane::io;

namespace {

struct Pair_Reference {
    int i, j;
    double percent;
};

// Fills RJAC from the fixture and returns its correlations.
std::vector<Pair_Reference> Load_Fixture(Job_Model& m)
{
    // A fatal assertion can't be used in a function that returns a value, so a missing file is
    // only recorded here. No pairs are then read, and the size assertion in the calling test stops
    // it.
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/correlations.txt");
    EXPECT_TRUE(in.good());
    std::vector<Pair_Reference> pairs;
    std::string key;
    int i = 0, j = 0;
    double v = 0;
    while (in >> key >> i >> j >> v) {
        // Each record is a key, two indices and a number. RJAC fills one matrix element; with any
        // other key the record is taken as a reference percentage, so a misspelt key adds a pair
        // and upsets the count of 10. Elements are narrowed to float, so percentages worked out
        // from unrounded doubles could miss the 1e-6 tolerance used below.
        if (key == "RJAC") m.Refined.RJAC(i, j) = static_cast<float>(v);
        else pairs.push_back({i, j, v});
    }
    return pairs;
}

Job_Model& Five_Parameters()
{
    // The listing functions take no job argument, so what is set through this reference has to be
    // in place before they are called.
    Job_Model& m = bremtok_test::Small_Job(4, 4, 5);
    const char* names[] = {"Scale_ph1_pat1", "Cell_A_ph1_pat1", "Bov_ph1_pat1", "Zero_pat1", "W-Cagl_ph1_pat1"};
    for (int k = 1; k <= 5; ++k) {
        m.Refined.NAMPAR(k) = names[k - 1];
        m.Refined.VX(k) = 0.001f * static_cast<float>(k);
        m.Refined.VALX(k) = 1.5f * static_cast<float>(k);
        m.Refined.SVALX(k) = 0.01f * static_cast<float>(k);
    }
    return m;
}

}  // namespace

TEST(FinalListings, CorrelationsOfAKnownInverseMatrix)
{
    // The job must be built before the fixture is loaded, since loading writes into its matrix.
    Job_Model& m = Five_Parameters();
    const std::vector<Pair_Reference> pairs = Load_Fixture(m);
    // Five parameters give 5*4/2 = 10 pairs.
    ASSERT_EQ(pairs.size(), 10u);
    std::string expected = "\n\n => Parameters with Correlation greater that 50% ==>\n";
    // The expected text is built in fixture order, so the fixture has to hold its pairs in the
    // order the listing writes them.
    for (const Pair_Reference& p : pairs) {
        EXPECT_NEAR(Correlation_Percent(p.i, p.j), p.percent, 1e-6) << p.i << "," << p.j;
        const long rounded = std::lround(p.percent);
        // The rounded value is compared, not the exact one: 50.49 becomes 50 and is left out,
        // 50.51 becomes 51 and is listed. The sign is kept, so a strong negative correlation does
        // not pass.
        if (rounded > 50)
            expected += " -> Correlation of parameter: " + m.Refined.NAMPAR(p.i).str() + "      with: " +
                        m.Refined.NAMPAR(p.j).str() + "  -> " + io::Format("(I4)", {static_cast<int>(rounded)}) + "%\n";
    }
    bremtok_test::Unit_Capture out(7);
    List_Correlations();
    EXPECT_EQ(out.text(), expected);
    // 50.49 % is not listed, 50.51 % is; -90 % is not; the negative diagonal turns a negative
    // element of parameter 5 into +70 %.
    EXPECT_EQ(expected.find("Scale_ph1_pat1      " "      with: " "Cell_A"), std::string::npos);
    // Names are blank-filled to 20 characters, which is why the 14 of Scale_ph1_pat1 are followed
    // by six blanks before the separator.
    EXPECT_NE(expected.find("Scale_ph1_pat1      " "      with: " "Bov_ph1_pat1        " "  -> " "  51%"), std::string::npos);
    EXPECT_NE(expected.find("with: W-Cagl_ph1_pat1       ->   70%"), std::string::npos);
    EXPECT_EQ(expected.find("-90%"), std::string::npos);
}

TEST(FinalListings, MatrixRowsRepeatTheFieldOncePerParameter)
{
    Job_Model& m = bremtok_test::Small_Job(4, 4, 2);
    m.Refined.RJAC(1, 1) = 4.0f;
    m.Refined.RJAC(1, 2) = -0.25f;
    m.Refined.RJAC(2, 1) = -0.25f;
    // The elements cover both number styles with three significant digits: 4.0 and -0.25 come out
    // in fixed form with four blanks where an exponent would stand, while 1.0e-6 needs the
    // exponent form.
    m.Refined.RJAC(2, 2) = 1.0e-6f;
    m.Refined.VX(1) = 0.5f;
    // The shift closes each row in a field of 14 characters, against 11 for a matrix element;
    // -12345 is cut to -0.123E+05.
    m.Refined.VX(2) = -12345.0f;
    bremtok_test::Unit_Capture out(7);
    List_Inverse_Matrix();
    EXPECT_EQ(out.text(),
              "\n ==> Inverse of the LSQ matrix and final list of shifts:\n\n"
              "    " "          1" "          2\n"
              "   1" "   4.00    " " -0.250    " "     0.500    \n"
              "   2" " -0.250    " "  0.100E-05" "    -0.123E+05\n");
}

TEST(FinalListings, FinalValuesUnderTheirHeading)
{
    Job_Model& m = Five_Parameters();
    // The count limits the listing, not the names that are filled in: only the first of the five
    // parameters is expected.
    m.Flags.N_Refined_Params = 1;
    // 5.6402 has no exact float, so seven decimals show 5.6402001.
    m.Refined.VALX(1) = 5.6402f;
    m.Refined.SVALX(1) = 0.00012f;
    {
        // The inner block closes this capture before another is opened on the same unit.
        bremtok_test::Unit_Capture out(7);
        List_Final_Values();
        const std::string rule(65, '-');
        EXPECT_EQ(out.text(), "\n     " + rule + "\n      SYMBOLIC NAMES AND FINAL VALUES AND SIGMA OF REFINED PARAMETERS:\n     " + rule +
                                  "\n\n" "     " " ->  Parameter number " "   1" " : " "Scale_ph1_pat1      " "     5.6402001    " "( +/-"
                                  "    0.12000000E-03" " )\n");
    }
    // Cry 3 selects the other heading, with its longer rule. With a count of zero the heading must
    // still be written.
    m.Flags.Cry = 3;
    m.Flags.N_Refined_Params = 0;
    bremtok_test::Unit_Capture out(7);
    List_Final_Values();
    EXPECT_NE(out.text().find(" SYMBOLIC NAMES AND AVERAGE VALUES AND SIGMA OF PARAMETERS USED IN SIMULATED ANNEALING:"),
              std::string::npos);
    EXPECT_NE(out.text().find(std::string(87, '-')), std::string::npos);
}
