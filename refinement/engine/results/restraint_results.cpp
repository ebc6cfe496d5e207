// The distance and angle restraints of a phase in the cycle results: target against
// calculated value of each, and the statistics the restraint step left for the phase.
#include <algorithm>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/results/cycle_results.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

using Items = std::vector<io::Out_Item>;

// A zero divisor lists its quotient as 0, never an infinity.
Real Ratio(Real a, Real b) { return b == 0.0f ? 0.0f : a / b; }

// The texts of one kind of restraint.
struct Kind {
    // Both constants fill these fields by position, and all are the same type, so a swapped pair
    // would compile and only show up as misplaced text in the output.
    const char* header;
    const char* header_fmt;
    const char* title;
    const char* sum_text;
    const char* sm_text;
    const char* s2_text;
    const char* rms_text;
};

// The punctuation of these texts is completed by Statistics: sum_text ends in a slash because N is
// printed straight after it, and rms_text leaves its brace open for the "}=" that follows N.
constexpr Kind Distances{" => Distance  restraints:      Dobs     Dcalc  diff/sigma", "(/,A,/)", " => Restraints(dist):",
                         "         Sum{W(Dobs-Dcal)**2}/", "    SM= Chi2*Sum{W(Dobs-Dcal)**2} =",
                         "    S2=      Sum{w(yobs-ycal)**2} =", "   Rms=Sqrt{Sum[Dobs-Dcal]**2/"};
constexpr Kind Angles{" => Angle restraints:       Ang_obs  Ang_calc  diff/sigma    ", "(/,A,/)", " => Restraints(Angles):",
                      "         Sum{W(Angobs-Angcal)**2}/", "    SM= Chi2*Sum{W(Angobs-Angcal)**2} =",
                      "    S2=      Sum{w(yobs-ycal)**2}     =", "   Rms=Sqrt{Sum[Angobs-Angcal]**2/"};

// The restraint step keeps chi2 x Sum{W r^2}/N: Q is that over chi2, SM that times N.
void Statistics(int unit, const Kind& k, Integer n, Real chi2_q, Real rms)
{
    const Job_Model& m = Job();
    // Dividing by Global_Chi2 undoes the factor put in by the restraint step, so Q holds only
    // while this is still the chi2 that step used.
    const Real chi2 = m.Refined.Global_Chi2, s2 = m.Flags.WSS_Total;
    // With chi2_q = 3, chi2 = 1.5 and n = 20, q is 2 and sm is 60; an S2 of 240 then gives SM/S2 =
    // 0.25. A chi2 or S2 of zero lists the quotient as 0.
    const Real q = Ratio(chi2_q, chi2), sm = static_cast<Real>(n) * chi2_q;
    io::Write_Formatted(unit, "(/,A,/,A,I3,A,G12.3,4X,A,F12.5,/,A,G12.3,/,A,G12.3)",
                        {k.title, k.sum_text, n, " =", q, " SM/S2 =", Ratio(sm, s2), k.sm_text, sm, k.s2_text, s2});
    // N stands inside the braces of the text, so the line reads as the root of the sum over N; rms
    // itself arrives already computed and is not derived from q or sm.
    io::Write_Formatted(unit, "(A,I3,A,F10.4)", {k.rms_text, n, "}=", rms});
}

void Distance_Block(int unit, Integer v)
{
    const Phase_Setup& ph = Job().Phases;
    io::Write_Formatted(unit, Distances.header_fmt, {Distances.header});
    // Restraints are numbered from 1 and rows stop at NCONST. The last column is signed, target
    // minus calculated: 1.54 against 1.52 with sigma 0.01 gives 2. A 0 there means either exact
    // agreement or a zero sigma.
    for (Integer r = 1; r <= std::min<Integer>(ph.Dis(v), NCONST); ++r)
        io::Write_Formatted(unit, "(A,A,A,A,A,2F10.5,F12.5)",
                            {"    (", ph.Dis_Labels(1, v, r), " - ", ph.Dis_Labels(2, v, r), "):       ", ph.Dis_Value(v, r),
                             ph.Dis_Calc(v, r), Ratio(ph.Dis_Value(v, r) - ph.Dis_Calc(v, r), ph.Dis_Sigma(v, r))});
    // N in the statistics is Dis_Count, a separate value from the Dis that bounds the rows above,
    // so the two need not agree.
    Statistics(unit, Distances, ph.Dis_Count(v), ph.Dis_Chi2(v), ph.Dis_Rms(v));
}

void Angle_Block(int unit, Integer v)
{
    const Phase_Setup& ph = Job().Phases;
    io::Write_Formatted(unit, Angles.header_fmt, {Angles.header});
    // Same scheme as the distance rows, but with three atom labels per restraint and two decimals
    // for the angles; the difference over sigma keeps its sign.
    for (Integer r = 1; r <= std::min<Integer>(ph.Ang(v), NCONST); ++r)
        io::Write_Formatted(unit, "(3(A,A),A,2F10.2,F12.5)",
                            {"    (", ph.Ang_Labels(1, v, r), " - ", ph.Ang_Labels(2, v, r), " - ", ph.Ang_Labels(3, v, r), "):",
                             ph.Ang_Value(v, r), ph.Ang_Calc(v, r),
                             Ratio(ph.Ang_Value(v, r) - ph.Ang_Calc(v, r), ph.Ang_Sigma(v, r))});
    Statistics(unit, Angles, ph.Ang_Count(v), ph.Ang_Chi2(v), ph.Ang_Rms(v));
}

}  // namespace

// Only reads the job model, so it can run in any cycle. The listing gets its blocks whenever
// s.Listing is set and the summary only when s.Last is set; the two flags are independent, and one
// cycle may write both.
void List_Phase_Restraints(Integer phase, const Cycle_Results_State& s)
{
    const Phase_Setup& ph = Job().Phases;
    // A phase with no restraints of a kind gets neither heading nor statistics for it.
    if (ph.Dis(phase) != 0) {
        if (s.Listing) Distance_Block(Listing_Unit, phase);
        if (s.Last) Distance_Block(Summary_Unit, phase);
    }
    if (ph.Ang(phase) != 0) {
        if (s.Listing) Angle_Block(Listing_Unit, phase);
        if (s.Last) Angle_Block(Summary_Unit, phase);
    }
}

}  // namespace bremtok::engine
