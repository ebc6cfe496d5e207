// The linear restraints of the cycle results: the fit line and the equation over the values
// before the cycle's shifts for one, three and ten terms, the sums, and their zero divisors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/capture.h"
#include "engine/cycle_job.h"
#include "refinement/engine/results/cycle_results.h"

using namespace bremtok::engine;

namespace {

struct Outputs {
    std::string out, sum;
};

Outputs List(bool listing, bool last)
{
    bremtok_test::Unit_Capture out(7), sum(8);
    Cycle_Results_State s;
    Start_Cycle_Results(s, listing, last);
    List_Linear_Restraints(s);
    return {out.text(), sum.text()};
}

// Parameter p valued 0.1 p after a shift of 0.01 p: 0.09 p before it.
Job_Model& Restraint_Job(int terms)
{
    Job_Model& j = bremtok_test::Small_Job(4, 4, 10);
    for (int p = 1; p <= 10; ++p) {
        // The equation shows VALX - DVX, so parameter 1 prints 0.1 - 0.01 = 0.09 and parameter 3
        // prints 0.3 - 0.03 = 0.27.
        j.Refined.VALX(p) = 0.1f * static_cast<Real>(p);
        j.Refined.DVX(p) = 0.01f * static_cast<Real>(p);
    }
    Job_Flags& f = j.Flags;
    f.NLI = 1;
    f.Lres_Name(1) = "sum_occ";
    f.Lres_Count(1) = terms;
    // Term k refers to parameter k with coefficient 1, so the job's ten parameters are just enough
    // for the longest equation tested.
    for (int k = 1; k <= terms; ++k) {
        f.Lres_Coef(k, 1) = 1.0f;
        f.Lres_Par(k, 1) = k;
    }
    f.Lres_Value(1) = 0.45f;
    f.Lres_Sigma(1) = 0.01f;
    // The calculated value is set by hand and is not the sum of the terms. The equation must end
    // in this stored 0.4 even for one term, where 1.0 * 0.09 is only 0.09.
    f.Lres_Calc(1) = 0.4f;
    f.Chi2_Linear = 2.5f;
    f.WSS_Total = 50.0f;
    j.Refined.Global_Chi2 = 1.25f;
    return j;
}

// The result starts with the head itself and stops before the line break, so lengths taken from it
// include the head. It is empty when the head is not found.
std::string Line_After(const std::string& text, const std::string& head)
{
    const std::size_t at = text.find(head);
    if (at == std::string::npos) return "";
    const std::size_t end = text.find('\n', at);
    return text.substr(at, end - at);
}

}  // namespace

TEST(LinearRestraintResults, OneTermInTheListingAndSummary)
{
    Restraint_Job(1);
    const Outputs o = List(true, true);
    // With the job's numbers, diff/sigm is (0.45 - 0.40) / 0.01 = 5. The LR line prints
    // Chi2_Linear unchanged as 2.50, the weighted sum is that divided by Global_Chi2, 2.5 / 1.25 =
    // 2.00, and LR/S2 is 2.5 / 50 = 0.05.
    EXPECT_EQ(o.out,
              "\n\n ==> GENERAL LINEAR RESTRAINTS:   Val-obs  Val-calc   diff/sigm\n\n"
              "    Indentifier: sum_occ          0.45000   0.40000     5.00000\n"
              "    - Equation# 1 ->    1.00000*   0.09000 =    0.40000        Obs:   0.45000\n"
              "\n => Sum Restraints(linear):\n"
              "         Sum{W(Vobs-Vcal)**2}/  1 =    2.00         LR/S2 =     0.05000\n"
              "    LR= Chi2*Sum{W(Vobs-Vcal)**2} =    2.50    \n"
              "    S2=      Sum{w(yobs-ycal)**2} =    50.0    \n");
    // The summary has the sums only.
    EXPECT_EQ(o.sum.find("Indentifier"), std::string::npos);
    EXPECT_NE(o.sum.find(" => Sum Restraints(linear):\n"), std::string::npos);
}

TEST(LinearRestraintResults, EquationLineGrowsByTermsUpToTen)
{
    for (int terms : {1, 3, 10}) {
        SCOPED_TRACE(terms);
        Restraint_Job(terms);
        const std::string line = Line_After(List(true, false).out, "    - Equation# 1 -> ");
        // The head takes 21 characters, each term 21 (two numbers of 10 and the asterisk), the
        // plus signs terms - 1 and the tail 35: 21 + 21n + (n - 1) + 35 = 55 + 22n, so 77, 121 and
        // 275.
        EXPECT_EQ(line.size(), static_cast<std::size_t>(55 + 22 * terms)) << line;
        // A plus sign stands only between terms, so a single term has none and ten have nine.
        EXPECT_EQ(std::count(line.begin(), line.end(), '+'), terms - 1);
        EXPECT_EQ(line.substr(line.size() - 35), " =    0.40000        Obs:   0.45000");
    }
    Restraint_Job(3);
    EXPECT_EQ(Line_After(List(true, false).out, "    - Equation#"),
              "    - Equation# 1 ->    1.00000*   0.09000+   1.00000*   0.18000+   1.00000*   0.27000 =    0.40000"
              "        Obs:   0.45000");
}

// Not listed and not the last call: nothing; no restraints: nothing either.
TEST(LinearRestraintResults, WrittenUnderTheirFlags)
{
    // A restraint is present here, so the silence comes from the two flags being off.
    Restraint_Job(1);
    const Outputs quiet = List(false, false);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.sum, "");
    // Job() reaches the same job that Restraint_Job filled. Both flags are on in the next call, so
    // only the zero count can keep it silent.
    Job().Flags.NLI = 0;
    const Outputs none = List(true, true);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.sum, "");
}

TEST(LinearRestraintResults, ZeroDivisorsListZero)
{
    Job_Model& j = Restraint_Job(1);
    // Each of the three zeros is the divisor of one printed quotient: the sigma for diff/sigm,
    // WSS_Total for LR/S2 and Global_Chi2 for the weighted sum. All three must print as zero.
    j.Flags.Lres_Sigma(1) = 0.0f;
    j.Flags.WSS_Total = 0.0f;
    j.Refined.Global_Chi2 = 0.0f;
    const Outputs o = List(true, true);
    EXPECT_NE(o.out.find("    Indentifier: sum_occ          0.45000   0.40000     0.00000\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("         Sum{W(Vobs-Vcal)**2}/  1 =    0.00         LR/S2 =     0.00000\n"), std::string::npos)
        << o.out;
    // The lines above cover only the affected quotients; these searches cover the rest of the
    // listing as well.
    EXPECT_EQ(o.out.find("Inf"), std::string::npos);
    EXPECT_EQ(o.out.find("NaN"), std::string::npos);
}
