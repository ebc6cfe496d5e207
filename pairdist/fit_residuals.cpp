// The fit callback of the pair-distribution refinement.
#include "pairdist/fit_residuals.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/codes/refinement_code_tables.h"
#include "pairdist/model_pdf.h"
#include "pairdist/pdf_job.h"
#include "pairdist/pdf_parameter_update.h"
#include "pairdist/pdf_restraints.h"
#include "pairdist/refinement_setup.h"

namespace bremtok::pairdist {

namespace io = halvane::io;
namespace cd = halvane::codes;

namespace {

// Gives the least-squares fit its residuals (iflag 1) or its Jacobian (iflag 2), working on the
// shared job and fit state. Both calls must number rows alike: the points of the active patterns
// in order, then the restraint blocks that Restraint_Blocks visits for either call. A residual
// call moves the model to x and leaves it there only if chi-square falls below Best_Chi2;
// otherwise the former parameters return. The Jacobian call does not read x, so its derivatives
// belong to the model the job holds at that moment.
bool Any_Active(const PDF_Job& job)
{
    for (int p = 0; p < job.Num_Patterns; ++p)
        if (job.Pattern_Active[static_cast<std::size_t>(p)]) return true;
    return false;
}

// Use_Restraints is indexed by phase number from 1, whereas the restraint counts, cells and atom
// lists are indexed from 0; hence the k + 1.
bool Any_Restraints(const PDF_Job& job)
{
    for (int k = 0; k < job.Num_Phases; ++k)
        if (job.Use_Restraints[static_cast<std::size_t>(k + 1)]) return true;  // by phase number
    return false;
}

enum class Restraint_Kind { Distance, Angle, Torsion };

// visit(kind, first restraint, count, phase index) for the distance, angle and torsion
// restraints of each phase that uses them, in phase order: the rows that follow the data.
template <class Visit>
void Restraint_Blocks(Visit visit)
{
    // Residuals and Jacobian both take their row order from this one walk, so a change of order
    // here changes both together. Empty blocks are not visited, which keeps first + count - 1 from
    // falling below first.
    const PDF_Job& job = Job();
    const PDF_Fit_State& st = Fit_State();
    for (int f = 0; f < job.Num_Phases; ++f) {
        const auto fi = static_cast<std::size_t>(f);
        if (!job.Use_Restraints[fi + 1]) continue;
        if (st.Distance_Count[fi] > 0) visit(Restraint_Kind::Distance, st.First_Distance[fi], st.Distance_Count[fi], fi);
        if (st.Angle_Count[fi] > 0) visit(Restraint_Kind::Angle, st.First_Angle[fi], st.Angle_Count[fi], fi);
        if (st.Torsion_Count[fi] > 0) visit(Restraint_Kind::Torsion, st.First_Torsion[fi], st.Torsion_Count[fi], fi);
    }
}

// The three functions must keep the same signature, since the conditional expression yields a
// single pointer type.
auto* Rows_Of(Restraint_Kind kind)
{
    return kind == Restraint_Kind::Distance ? Distance_Restraint_Residuals
           : kind == Restraint_Kind::Angle  ? Angle_Restraint_Residuals
                                            : Torsion_Restraint_Residuals;
}

void Report(int count, float rf, float chi2, float dist, float ang)
{
    const PDF_Job& job = Job();
    const PDF_Fit_State& st = Fit_State();
    const int listing = job.Listing_Unit;
    int nd = 0, na = 0;
    for (int k = 0; k < job.Num_Phases; ++k) {
        nd += st.Distance_Count[static_cast<std::size_t>(k)];
        na += st.Angle_Count[static_cast<std::size_t>(k)];
    }
    std::string console, list;
    if (!Any_Restraints(job)) {
        const std::string tail = io::Format("(i3,a,f8.3,a,g11.4)", {count, "  R-F(Sum(|Gobs-Gcal|)/Sum|Gobs|): ", rf, "  Chi2=", chi2});
        console = "    Iteration: " + tail;
        list = " => Iteration: " + tail;
    } else if (nd > 0 && na > 0) {
        const std::string tail = io::Format("(i3,a,f8.3,a,g11.4,a,g11.4,a,g11.4)",
                                            {count, "  R-F(Sum(|Gobs-Gcal|)/Sum|Gobs|):", rf, "  Chi2=", chi2,
                                             "  Rest_dist:", dist, "  Rest_ang:", ang});
        console = "    Iteration:" + tail;
        list = "    Iteration: " + tail;
    } else if (nd > 0 || na > 0) {
        console = "    Iteration: " + io::Format("(i3,a,f8.3,a,g11.4,a,g11.4)",
                                                 {count, "  R-F(Sum(|Gobs-Gcal|)/Sum|Gobs|):", rf, "  Chi2=", chi2,
                                                  nd > 0 ? "  Rest_dist:" : "  Rest_ang:", nd > 0 ? dist : ang});
        list = console;
    } else {
        return;
    }
    io::Write_Record(io::Console_Out, console);
    // A listing unit of 0 or less gets no record; the console line is written regardless.
    if (listing > 0) io::Write_Record(listing, list);
}

}  // namespace

// One active pattern of 1000 points with 20 restraints and n = 12 gives 1008. The result can be
// zero or negative, which the caller must allow for before dividing.
int Fit_Degrees_Of_Freedom(int n)
{
    const PDF_Job& job = Job();
    const PDF_Fit_State& st = Fit_State();
    int nobs = 0;
    if (Any_Active(job))
        for (const PDF_Pattern& p : job.Patterns) nobs += p.Num_Points;
    for (int k = 0; k < job.Num_Phases; ++k) {
        const auto fk = static_cast<std::size_t>(k);
        nobs += st.Distance_Count[fk] + st.Angle_Count[fk] + st.Torsion_Count[fk];
    }
    return nobs - n;
}

void PDF_Fit_Residuals(int m, int n, std::span<const float> x, std::span<float> fvec,
                       halvane::mathgen::Matrix_Ref<float> fjac, int& iflag)
{
    PDF_Job& job = Job();
    PDF_Fit_State& st = Fit_State();
    const bool active = Any_Active(job);
    const bool restraints = Any_Restraints(job);
    // Bounds the loops by both the length of x and the parameter table.
    const int np = std::min(n, cd::Param_Count);
    if (iflag == 1) {
        std::vector<float> saved(static_cast<std::size_t>(np));
        for (int i = 1; i <= np; ++i) {
            saved[static_cast<std::size_t>(i - 1)] = cd::Param_Value(i);
            // The shift must be taken before the value is overwritten: a value of 5.0 with 5.2 in
            // x gives a shift of 0.2. The tables count from 1, x from 0.
            cd::Param_Shift(i) = x[static_cast<std::size_t>(i - 1)] - cd::Param_Value(i);
            cd::Param_Value(i) = x[static_cast<std::size_t>(i - 1)];
        }
        // Has to follow the loop that fills the tables and precede the calculation, or G_Calc
        // would belong to the former parameters.
        Vector_To_PDF_Model("s");
        if (active) Calc_Model_PDF();
        // Summed in double, so that small squares are not lost against a large total over many
        // points.
        double s = 0.0;
        float rf = 0.0f;
        // The next free row, carried on through the patterns and then the restraints; an inactive
        // pattern takes no rows.
        int k = 0;
        for (int p = 0; p < job.Num_Patterns; ++p) {
            if (!job.Pattern_Active[static_cast<std::size_t>(p)]) continue;
            const PDF_Pattern& pat = job.Patterns[static_cast<std::size_t>(p)];
            double diff = 0.0;
            for (int j = 0; j < pat.Num_Points && k < m; ++j, ++k) {
                const auto q = static_cast<std::size_t>(j);
                const float d = pat.G_Obs[q] - pat.G_Calc[q];
                // Observed 1.2, calculated 1.0, weight 1 and Sigma 0.1 give a residual of 2, which
                // adds 4 to the sum. Sigma must not be zero.
                fvec[static_cast<std::size_t>(k)] = pat.Weight * d / pat.Sigma[q];
                s += static_cast<double>(fvec[static_cast<std::size_t>(k)]) * fvec[static_cast<std::size_t>(k)];
                diff += std::fabs(d);
            }
            // A percentage of the pattern's summed absolute G_Obs; a pattern whose sum is zero
            // contributes 0 rather than a division by zero.
            const float r = pat.G_Obs_Abs_Sum > 0.0f ? 100.0f * static_cast<float>(diff) / pat.G_Obs_Abs_Sum : 0.0f;
            rf += pat.Weight * r;
        }
        float dist = 0.0f, ang = 0.0f;
        if (restraints)
            Restraint_Blocks([&](Restraint_Kind kind, int first, int count, std::size_t fi) {
                float sum = 0.0f;
                // The range is inclusive: first 3 with count 4 means restraints 3 to 6. Residuals
                // and their sum are asked for here, no derivatives.
                Rows_Of(kind)(first, first + count - 1, k, job.Cells[fi], job.Asym_Atoms[fi], job.Space_Groups[fi],
                              fvec, &sum, std::nullopt);
                s += sum;
                if (kind == Restraint_Kind::Distance) dist += sum;
                if (kind == Restraint_Kind::Angle) ang += sum;
                k += count;
            });
        // Rows the run counts beyond those written (a restraint of a phase without restraints) stay zero.
        for (int r = k; r < m && r < static_cast<int>(fvec.size()); ++r) fvec[static_cast<std::size_t>(r)] = 0.0f;
        // The floor of 1 keeps chi-square finite and positive when there are no more observations
        // than parameters.
        const float chi2 = static_cast<float>(s / std::max(1, Fit_Degrees_Of_Freedom(n)));
        // An equal chi-square, or one that is not a number, fails this test and takes the
        // restoring branch. fvec keeps the trial's residuals either way, so the minimiser still
        // sees how poor the step was.
        if (chi2 < st.Best_Chi2) {
            // Raised on improvements only, so the reported iterations are numbered without gaps.
            ++st.Conditions.Fun_Calls;
            Report(st.Conditions.Fun_Calls, rf, chi2, dist, ang);
            st.Best_Chi2 = chi2;
        } else {
            for (int i = 1; i <= np; ++i) {
                // Shifts are zeroed along with the restored values, so that no rejected step stays
                // in the tables.
                cd::Param_Value(i) = saved[static_cast<std::size_t>(i - 1)];
                cd::Param_Shift(i) = 0.0f;
            }
            Vector_To_PDF_Model("v");
        }
    } else if (iflag == 2) {
        // Cleared first, so that an entry nobody writes is a zero derivative and not a leftover of
        // the previous call.
        for (std::size_t c = 0; c < fjac.cols; ++c)
            for (std::size_t r = 0; r < fjac.rows; ++r) fjac(r, c) = 0.0f;
        if (active) Calc_Model_PDF(fjac);
        std::size_t k = 0;
        for (int p = 0; p < job.Num_Patterns; ++p) {
            if (!job.Pattern_Active[static_cast<std::size_t>(p)]) continue;
            const PDF_Pattern& pat = job.Patterns[static_cast<std::size_t>(p)];
            for (int j = 0; j < pat.Num_Points && k < fjac.rows; ++j, ++k) {
                // The residual is weight x (observed - calculated) / sigma, so the derivative of
                // the calculated value takes the factor -weight / sigma: -10 for weight 1 and
                // sigma 0.1.
                const float f = -pat.Weight / pat.Sigma[static_cast<std::size_t>(j)];
                for (std::size_t c = 0; c < fjac.cols; ++c) fjac(k, c) *= f;
            }
        }
        if (restraints)
            Restraint_Blocks([&](Restraint_Kind kind, int first, int count, std::size_t fi) {
                // Written after the scaling loop and below the data rows, so the pattern factor
                // does not touch restraint derivatives.
                Rows_Of(kind)(first, first + count - 1, static_cast<int>(k), job.Cells[fi], job.Asym_Atoms[fi],
                              job.Space_Groups[fi], std::nullopt, nullptr, fjac);
                k += static_cast<std::size_t>(count);
            });
        ++st.Conditions.Jac_Calls;
    }
}

}  // namespace bremtok::pairdist
