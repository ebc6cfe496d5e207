// The Monte-Carlo search (Cry 2; Cry -2 under the title of a grid search): random configurations
// of each phase's limited parameters ranked by RF2 against the integrated intensities.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "halvane/base/format.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/timer.h"
#include "refinement/engine/reflections/extinction.h"
#include "refinement/engine/reflections/search_tables.h"
#include "refinement/engine/searches/kept_solutions.h"
#include "refinement/engine/searches/parameter_references.h"
#include "refinement/engine/searches/search_phase.h"
#include "refinement/engine/searches/search_random.h"
#include "refinement/engine/searches/searches.h"
#include "refinement/engine/searches/solution_files.h"
#include "refinement/engine/structure_factors/magnetic_structure_factors.h"
#include "refinement/engine/structure_factors/rigid_groups.h"
#include "refinement/engine/structure_factors/structure_factors.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// The magnetic F^2 of a slot as the search asks for it (Jbt +-1 and the satellites of +-10).
Real Magnetic_F2(Integer pattern, Integer r, Integer p, Integer nsym, Integer nat, Integer offset, Integer cen,
                 const std::array<Real, 3>& v, Real s2)
{
    Job_Model& m = Job();
    Real f2 = 0.0f;
    // The first matching case wins: the helical model goes before the basis-function one, and both
    // go before the averaging over two values of the propagation vector's sign.
    if (m.Phases.Hel(p) == 2) {
        Structure_Factors_Helical(pattern, r, p, nsym, nat, offset, cen, v, s2, f2, Magnetic_Call{}, nullptr);
    } else if (m.Phases.Isy(p) == -2) {
        Structure_Factors_Mag_Basis(pattern, r, p, nsym, nat, offset, cen, v, s2, f2, Magnetic_Call{});
    } else if (m.Phases.K_Not_Equivalent(p)) {
        const Real eta = m.Phase_Params.Phase_Par(p, 39, pattern);
        Real a = 0.0f, b = 0.0f;
        Structure_Factors_Mag(pattern, r, p, nsym, nat, offset, cen, v, s2, a, Magnetic_Call{});
        Magnetic_Call minus;
        minus.Minus_Flag = true;
        Structure_Factors_Mag(pattern, r, p, nsym, nat, offset, cen, v, s2, b, minus);
        // Parameter 39 weights the two calculations: with eta = 0.25, a = 8 and b = 4 the result
        // is 0.75 * 8 + 0.25 * 4 = 7.
        f2 = (1.0f - eta) * a + eta * b;
    } else {
        Structure_Factors_Mag(pattern, r, p, nsym, nat, offset, cen, v, s2, f2, Magnetic_Call{});
    }
    return f2;
}

Real Slot_F2(Integer pattern, Integer r, Integer p, Integer offset, const std::array<Real, 3>& v,
             const std::array<Integer, 3>& iv, Real s2)
{
    Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Integer nsym = ph.Nsym(p), nat = ph.Nat(p), cen = ph.Cen(p), jbt = ph.Jbt(p);
    Real f2 = 0.0f;
    // Jbt selects the model. Purely magnetic cases also store their whole result as the magnetic
    // intensity; a Jbt not listed here leaves F^2 at 0.
    switch (jbt) {
        case 0: Structure_Factors(pattern, r, p, nsym, nat, offset, cen, v, s2, f2); break;
        case 4: Structure_Factors_Rigid_Body(pattern, r, p, nsym, nat, offset, cen, v, s2, f2); break;
        case 1:
        case -1:
            f2 = Magnetic_F2(pattern, r, p, nsym, nat, offset, cen, v, s2);
            Store_Magnetic_Intensity(pattern, r, f2);
            break;
        case 5:
        case -5:
            Structure_Factors_Conical(pattern, r, p, nsym, nat, offset, cen, v, iv, s2, f2, std::nullopt);
            Store_Magnetic_Intensity(pattern, r, f2);
            break;
        case 10:
        case -10:
            // Slots with IHKL 0 take the nuclear part, plus a magnetic part when the three
            // conditions below hold; the other slots are satellites and are purely magnetic.
            if (m.Reflections.IHKL(r, pattern) == 0) {
                Structure_Factors(pattern, r, p, nsym, nat, offset, cen, v, s2, f2);
                if (ph.MagMat(p) >= 1 && ph.Isy(p) != 0 && ph.Nvk(p) == 0) {
                    Real fm = 0.0f;
                    if (ph.Isy(p) == -2)
                        Structure_Factors_Mag_Basis(pattern, r, p, nsym, nat, offset, cen, v, s2, fm, Magnetic_Call{});
                    else
                        Structure_Factors_Mag(pattern, r, p, nsym, nat, offset, cen, v, s2, fm, Magnetic_Call{});
                    // Only the magnetic share is stored here, while the returned F^2 holds the sum
                    // of both.
                    Store_Magnetic_Intensity(pattern, r, fm);
                    f2 += fm;
                }
            } else {
                f2 = Magnetic_F2(pattern, r, p, nsym, nat, offset, cen, v, s2);
                Store_Magnetic_Intensity(pattern, r, f2);
            }
            break;
        default: break;
    }
    return f2;
}

// F^2, CORR and the calculated sum of the slots first..last; then the scale and RF2.
struct Evaluation {
    // Stays 1 when the scale is not fitted or the calculated sum is not positive, so it can be
    // multiplied in without a test.
    Real scale = 1.0f;
    Real rf2 = 0.0f;
    Real s_calc = 0.0f;
};

// Two passes are needed: the scale depends on the sum over all slots, so the differences can be
// taken only after the first pass is complete. FF and CORR are overwritten for the range; the
// scale factors of the phase are only read, and the fitted scale goes back in the result.
Evaluation Evaluate(Integer pattern, Integer p, Integer offset, Integer first, Integer last, Real s_obs)
{
    Job_Model& m = Job();
    Pattern_Reflections& refl = m.Reflections;
    const auto metric = Phase_Metric(pattern, p);
    const bool own_lambda = m.Phases.Jtyp(p, pattern) == -1;
    Real s_calc = 0.0f;
    for (Integer r = last; r >= first; --r) {
        const Integer icod = refl.ICOD(r, pattern);
        if (icod == 0) continue;
        std::array<Integer, 3> iv{};
        const std::array<Real, 3> v = Slot_Vector(pattern, p, r, &iv);
        const Real s2 = Metric_S2(metric, v);
        refl.FF(r, pattern) = Slot_F2(pattern, r, p, offset, v, iv, s2);
        // With Jtyp -1 each reflection brings its own wavelength, in entry 5 of REFS; otherwise
        // the phase has one for the pattern.
        const Real lambda = own_lambda ? refl.REFS(r, 5, pattern) : m.Xtal.Phase_Lambda(p, pattern);
        Extinction_Correction(pattern, r, p, v, s2, lambda);
        // The absolute value of ICOD picks the scale factor. This product must match the one in
        // the second pass, or the fitted scale would not bring the calculated total to s_obs.
        s_calc += Scale_Factor(pattern, p, std::abs(icod)) * refl.FF(r, pattern) * refl.CORR(r, pattern);
    }
    Evaluation e;
    e.s_calc = s_calc;
    // A configuration whose intensities all vanish keeps the scale (checked before the search).
    if (m.Search.Nscalef != 0 && s_calc > 0.0f) e.scale = s_obs / s_calc;
    const Real rmub = m.Phases.RMub(p, pattern);
    Real a = 0.0f, d = 0.0f;
    for (Integer r = last; r >= first; --r) {
        const Integer icod = refl.ICOD(r, pattern);
        if (icod == 0) continue;
        a += e.scale * Scale_Factor(pattern, p, std::abs(icod)) * refl.CORR(r, pattern) * refl.FF(r, pattern);
        // Overlapping reflections are compared as a group: calculated values gather in a until a
        // slot whose FOBS reaches rmub times its SIGM closes the group. With scaled values 3, 4
        // and 2 and FOBS 10 on the third slot, d grows by |10 - 9| = 1 and a starts again from 0.
        if (refl.FOBS(r, pattern) >= rmub * refl.SIGM(r, pattern)) {
            d += std::abs(refl.FOBS(r, pattern) - a);
            a = 0.0f;
        }
    }
    // A percentage of the observed sum, which therefore must not be 0: differences adding up to 12
    // against 200 give 6.
    e.rf2 = 100.0f * d / s_obs;
    return e;
}

// The messages get the rows in any case; units 7 and 8 get them only with listings, as for the
// final table.
void Message_Rows(const std::vector<Real>& values, bool listings)
{
    const std::vector<std::string> rows = Parameter_Rows(values);
    for (const std::string& row : rows) {
        Write_Message(" " + row);
        if (!listings) continue;
        To_Unit(7, "(2x,a)", {row});
        To_Unit(8, "(2x,a)", {row});
    }
}

}  // namespace

// Each phase goes through a ranking on part of its reflections, then one evaluation of the winner
// on all of them. The insertions leave the phase itself untouched, so it holds the latest random
// draw until the best solution is restored.
void Montecarlo_Search(Integer pattern)
{
    Job_Model& m = Job();
    Search_Settings& st = m.Search;
    // Set once, before the phase loop: the phases draw in turn from one random sequence, so a
    // change in the number of draws for one phase alters those of the next.
    Set_Random_Seed(st.Seed_Random);
    const Integer nsolu = Kept_Solution_Count();
    const std::string title = m.Flags.Cry == -2 ? " **** GRID SEARCH FOR STARTING CONFIGURATION ****"
                                                : " **** MONTECARLO SEARCH FOR STARTING CONFIGURATION ****";
    bool searched = false;
    Integer kept_last = 0;  // solutions kept by the last searched phase
    for (Integer p = 1; p <= m.Flags.Nph; ++p) {
        const Phase_Slots slots = Phase_Slot_Range(pattern, p);
        if (st.Num_Ref == 0 || st.Num_Ref > slots.count) st.Num_Ref = slots.count;
        // The search uses the Num_Ref highest slots: with last = 100 and Num_Ref = 30, first is
        // 71.
        Integer first = std::max<Integer>(0, slots.last - st.Num_Ref) + 1;
        const Integer last = slots.last;
        const Integer irf = m.Phases.Irf(p, pattern);
        if (irf != 4 && irf != -4) continue;
        const Integer offset = Phase_Atom_Offset(m, p);
        const Integer nat = m.Phases.Nat(p);
        Real s_obs = Observed_Sum(pattern, p, first, last);
        Refuse_Unsearchable_Phase(pattern, p, s_obs);
        // A trial evaluation with the phase's present values, made before any draw replaces them,
        // supplies the calculated sum to be checked when the scale is to be fitted.
        if (st.Nscalef != 0) Refuse_Zero_Calculated_Sum(p, Evaluate(pattern, p, offset, first, last, s_obs).s_calc);
        // A huge cost in every place lets the first configurations enter the list, and clears the
        // ranking of the phase before.
        for (Integer j = 0; j < nsolu; ++j) st.Best_Costs[static_cast<std::size_t>(j)] = 9.9999e24f;
        searched = true;
        Integer kept = 0;
        if (st.Nconfg >= 1) {
            m.Flags.Cycle_Number = 1;
            Integer inserted = 0;
            for (Integer c = 1; c <= st.Nconfg; ++c) {
                Random_Configuration(pattern, p, offset, nat);
                const Evaluation e = Evaluate(pattern, p, offset, first, last, s_obs);
                const Integer j = Solution_Position(e.rf2, nsolu);
                if (j > 0) {
                    ++inserted;
                    // The title comes before the 1st, 5th, 9th and so on of the configurations
                    // that enter the list; those turned away do not count.
                    if ((inserted - 1) % 4 == 0) {
                        Write_Message(" ");
                        Write_Message(title);
                        Write_Message(" ");
                    }
                    Write_Message("  ");
                    Write_Message(io::Format("(a,i2,a,f8.3)", {" => RF2-Factor for the best", j, "th solution: ", e.rf2}));
                    Insert_Solution(pattern, j, c, p, offset, nat, e.rf2, false);
                    if (c != 1) Write_Message_Value(" -> Parameters of configuration no.: ", c, 0.0f, 1);
                    // Reads column j back, so it has to follow the insertion. That call is told
                    // not to list, or the parameters would appear twice.
                    Message_Rows(Kept_Values(j), false);
                }
                ++m.Flags.Cycle_Number;
            }
            // Insertions include solutions pushed out later: seven insertions in a list of five
            // leave five kept.
            kept = std::min(inserted, nsolu);
        }
        kept_last = kept;

        // The best configuration over all reflections of the phase.
        if (kept >= 1) {
            Restore_Best_Solution(pattern, p, offset, nat);
        } else {
            Write_Message(io::Format("(a,i3,a)", {" => No configuration of phase", p,
                                                  " was kept: the phase keeps the values of the control file"}));
        }
        // From here on the whole slot range counts, so the observed sum must be replaced too; the
        // stored crystal sum is used if positive, else the sum is formed anew.
        first = slots.lowest;
        s_obs = m.Reflections.SumF2_Xtal(p, pattern);
        if (s_obs <= 0.0f) s_obs = Observed_Sum(pattern, p, first, last);
        Write_Message(" ");
        Write_Message_Value("     => BEST STARTING CONFIGURATIONS FOR PHASE:", p, 0.0f, 1);
        for (int u : {7, 8}) To_Unit(u, "(/,5x,a,i3,/)", {"     => BEST STARTING CONFIGURATIONS FOR PHASE:", p});
        std::string head = " -> Configuration parameters (       reflections):";
        // Overwrites the six blanks after the opening parenthesis; the count of 120 reads "(   120
        // reflections)". Changing the text before it moves the offset 30.
        head.replace(30, 6, io::Format("(i6)", {st.Num_Ref}));
        Write_Message(head);
        for (int u : {7, 8}) To_Unit(u, "(a,/)", {head});
        for (Integer j = 1; j <= kept; ++j) {
            const Real cost = st.Best_Costs[static_cast<std::size_t>(j - 1)];
            Write_Message(" ");
            Write_Message(io::Format("(a,i2,a,f8.3,a)", {" Sol#:", j, " RF2=", cost, " :: "}));
            for (int u : {8, 7}) To_Unit(u, "(/,a,i2,a,f8.3,a)", {" Sol#:", j, " RF2=", cost, " :: "});
            Message_Rows(Kept_Values(j), true);
        }
        ++m.Flags.Cycle_Number;
        // Recalculates FF and CORR for the restored configuration, as they still belong to the
        // last one drawn. When nothing was kept, it evaluates the values the phase then holds.
        const Evaluation e = Evaluate(pattern, p, offset, first, last, s_obs);
        Write_Message(" ");
        Write_Message(io::Format("(a,f8.3)", {" => RF2-Factor for the best solution (all reflections): ", e.rf2}));
        Write_Message(" ");
        // The fitted scale enters the phase only here, once, after the final evaluation. All six
        // factors take the same multiplier, so their ratios are unchanged.
        if (st.Nscalef != 0)
            for (Integer n = 1; n <= 6; ++n) Scale_Factor(pattern, p, n) *= e.scale;
    }
    if (searched && kept_last >= 1) Write_Solution_Files(pattern);
    else if (searched) Write_Message(" => No solution was kept: no phase-data file is written");
}

}  // namespace bremtok::engine
