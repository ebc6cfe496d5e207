// The general linear restraints in the cycle results: each equation with the values its terms
// had before the cycle's shifts, the fit of observed against calculated value, and the sums.
#include <algorithm>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/results/cycle_results.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// A quotient whose divisor is 0 is listed as 0: a listing line never carries an infinity.
Real Ratio(Real a, Real b) { return b == 0.0f ? 0.0f : a / b; }

// The parameter's value before this cycle's shift; a term outside the refined parameters has
// none and shows 0.
Real Value_Before(Integer p)
{
    const Refined_Parameters& r = Job().Refined;
    if (p < 1 || !r.VALX.allocated() || p > r.VALX.upper(1) || p > r.DVX.upper(1)) return 0.0f;
    return r.VALX(p) - r.DVX(p);
}

// "    - Equation# i -> c*v+c*v+...+" then " = calc        Obs: obs" from the last "+" on.
std::string Equation_Line(Integer i)
{
    const Job_Flags& f = Job().Flags;
    const Integer n = std::clamp<Integer>(f.Lres_Count(i), 0, 10);
    std::vector<io::Out_Item> items{"    - Equation#", i, " -> "};
    for (Integer k = 1; k <= n; ++k) {
        items.emplace_back(f.Lres_Coef(k, i));
        items.emplace_back("*");
        items.emplace_back(Value_Before(f.Lres_Par(k, i)));
        items.emplace_back("+");
    }
    std::string line = io::Format("(a,i2,a," + std::to_string(std::max<Integer>(n, 1)) + "(f10.5,a,f10.5,a))", items);
    const std::size_t last = line.find_last_not_of(' ');
    line.resize(last == std::string::npos ? 0 : last);
    io::Format_Append(line, "(2(A,F10.5))", {" = ", f.Lres_Calc(i), "        Obs:", f.Lres_Value(i)});
    const std::size_t end = line.find_last_not_of(' ');
    line.resize(end == std::string::npos ? 0 : end + 1);
    return line;
}

}  // namespace

void List_Linear_Restraints(const Cycle_Results_State& s)
{
    const Job_Model& m = Job();
    const Job_Flags& f = m.Flags;
    const Integer nli = std::min<Integer>(f.NLI, N_LINC);
    if (nli <= 0) return;
    if (s.Listing) {
        io::Write_Formatted(Listing_Unit, "(/,/,A,/)", {" ==> GENERAL LINEAR RESTRAINTS:   Val-obs  Val-calc   diff/sigm"});
        for (Integer i = 1; i <= nli; ++i) {
            io::Write_Formatted(Listing_Unit, "(A,A,A,2F10.5,F12.5)",
                                {"    Indentifier: ", f.Lres_Name(i), "      ", f.Lres_Value(i), f.Lres_Calc(i),
                                 Ratio(f.Lres_Value(i) - f.Lres_Calc(i), f.Lres_Sigma(i))});
            io::Write_Formatted(Listing_Unit, "(A)", {Equation_Line(i)});
        }
    }
    const Real lr = f.Chi2_Linear, s2 = f.WSS_Total;
    const std::vector<io::Out_Item> sums{" => Sum Restraints(linear):",
                                         "         Sum{W(Vobs-Vcal)**2}/",
                                         nli,
                                         " =",
                                         Ratio(lr / static_cast<Real>(nli), m.Refined.Global_Chi2),
                                         " LR/S2 =",
                                         Ratio(lr, s2),
                                         "    LR= Chi2*Sum{W(Vobs-Vcal)**2} =",
                                         lr,
                                         "    S2=      Sum{w(yobs-ycal)**2} =",
                                         s2};
    const char* fmt = "(/,A,/,A,I3,A,G12.3,4X,A,F12.5,/,A,G12.3,/,A,G12.3)";
    if (s.Listing) io::Write_Formatted(Listing_Unit, fmt, sums);
    if (s.Last) io::Write_Formatted(Summary_Unit, fmt, sums);
}

}  // namespace bremtok::engine
