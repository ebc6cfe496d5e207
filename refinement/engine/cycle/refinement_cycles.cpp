// The refinement cycle driver: lazy reflection preparation, the normal equations, convergence and finish rules.
#include "refinement/engine/cycle/refinement_cycles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/site_constraints.h"
#include "refinement/engine/cycle/agreement_factors.h"
#include "refinement/engine/cycle/bragg_r_factors.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/cycle/normal_equations.h"
#include "refinement/engine/cycle/parameter_roles.h"
#include "refinement/engine/cycle/reflection_ordering.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/reflections/flipping_ratios.h"
#include "refinement/engine/structure_factors/structure_factors.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Drives the least-squares cycles: each one clears the normal equations, sums the contributions of
// powder points or integrated intensities, forms chi2, applies restraints, solves for the shifts
// and tests for an end. Run_Refinement_Cycles keeps the header lines and the least-squares state
// that pass from cycle to cycle, and acts on the Cycle_End that Run_Cycle returns. Other data
// travels through the shared Job_Model, so the order of steps matters: the point map must exist
// before the points are summed, and the sums before the solution.
bool Active(const Job_Model& m, Integer n) { return m.Flags.Pattern_Flag(n) != 0; }

// Bounded by the table size, so loops over patterns stay inside the tables even if the job names
// more.
Integer Patterns(const Job_Model& m) { return std::min<Integer>(m.Flags.N_Patterns, NPATT); }

Integer Phases(const Job_Model& m) { return std::min<Integer>(m.Flags.Nph, NPHT); }

// The parameters shared evenly among the patterns.
Integer Parameters_Per_Pattern(const Job_Model& m)
{
    // Integer division: 10 parameters over 3 patterns count as 3 each.
    return m.Flags.N_Patterns > 0 ? m.Flags.N_Refined_Params / m.Flags.N_Patterns : 0;
}

// The Bragg chi2 of a powder pattern, weighted: W_PAT Residual_Bragg / (N - P). With no more
// Bragg points than parameters |N - P| is used, and at least 1, so that the sum keeps its sign
// and stays finite.
Real Powder_Chi2_Term(const Job_Model& m, Integer n, Real& weighted_residual)
{
    weighted_residual = m.Flags.W_PAT(n) * m.Statistics.Residual_Bragg(n);
    // With 8 parameters and 2 patterns each pattern is charged 4, so 100 Bragg points give 96, and
    // 4 points give 1 rather than a division by zero.
    const Integer dof = std::max<Integer>(std::abs(m.Statistics.NPTS_Bragg(n) - Parameters_Per_Pattern(m)), 1);
    return weighted_residual / static_cast<Real>(dof);
}

// The two routines that belong together for one kind of pattern. Both stay null for units that
// have no point-by-point calculation, and Run_Cycle then passes over the pattern.
struct Pair {
    Cycle_Routines::Prepare prepare = nullptr;
    Cycle_Routines::Accumulate accumulate = nullptr;
};

Pair Pattern_Pair(const Job_Model& m, Integer n, const Cycle_Routines& r)
{
    switch (m.Patterns.Uni(n)) {
        case 0: {
            const Integer mode = m.Patterns.Calc_Mode(n);
            if (mode == 1 || mode == 5) return {r.Prepare_Fast, r.Accumulate_Fast};
            if (mode >= 10) return {r.Prepare_PV, r.Accumulate_PV};
            return {r.Prepare_CW, r.Accumulate_CW};
        }
        case 1: return {r.Prepare_TOF, r.Accumulate_TOF};
        case 2: return {r.Prepare_Energy, r.Accumulate_Energy};
        default: return {};
    }
}

// The points of one powder pattern: each reflection prepared once, in list order, at the first
// point whose range reaches it. Returns true when a width had to be repaired.
bool Calculate_Pattern(Job_Model& m, Integer n, const Pair& pair)
{
    Write_Message_Value("Calculation for pattern:", n, 0.0f, 1);
    bool neg_g = false, neg_l = false;
    const Structure_Factor_Cycle sf_cycle;  // the tables stay as they are over the pattern's reflections
    // Like sf_cycle, this object lives until the function returns and so spans all prepare and
    // accumulate calls below.
    const Second_Wavelength_Twins twins(n);
    const Integer mr = m.Dimensions.MaxREFLX;
    Pattern_Statistics& st = m.Statistics;
    const bool all_points = static_cast<bool>(m.Patterns.Bk_All_Points(n));
    Integer next = 1;
    for (Integer i = 1; i <= m.Patterns.NPTS(n); ++i) {
        const Real x = m.Points.TXV(i, n);
        // KR packs first + MaxREFLX * last. With MaxREFLX 1000, 15012 means reflections 12 to 15,
        // 0 means no reflection, and 1000 itself (first 0, last 1) marks an excluded point, which
        // is neither counted nor calculated.
        const Integer v = m.Points.KR(i, n);
        if (v == mr) continue;
        const Integer first = v % mr, last = (v / mr) % mr;
        st.Refl_First_Cur = first;
        st.Refl_Last_Cur = last;
        ++st.NPTS_KR(n);
        if (first != 0 && last != 0) {
            ++st.NPTS_Bragg(n);
            // next only moves forward, so no reflection is prepared twice. If one point ends at
            // reflection 3 and the following one at 5, the first prepares 1 to 3 and the second 4
            // and 5. This must come before accumulate, which works on the prepared reflections.
            for (; next <= last; ++next) pair.prepare(next, n, neg_g, neg_l);
            pair.accumulate(i, n, x);
        } else if (all_points) {
            // A point that no reflection reaches still contributes when the background is
            // calculated at all points.
            pair.accumulate(i, n, x);
        }
    }
    if (neg_g) {
        Write_Message_Value(" W A R N I N G: negative GAUSSIAN FWHM somewhere in pattern:", n, 0.0f, 1);
        Write_Message(" The program continue ... but check FWHM parameters next run!");
    }
    if (neg_l) {
        Write_Message_Value(" W A R N I N G: negative LORENTZIAN FWHM somewhere in pattern:", n, 0.0f, 1);
        Write_Message(" The program continue ... but check FWHM parameters next run!");
    }
    return neg_g || neg_l;
}

void Integrated_Intensities(Job_Model& m)
{
    const Integer npar = m.Flags.N_Refined_Params;
    for (Integer n = 1; n <= Patterns(m); ++n) {
        if (!Active(m, n)) continue;
        if (m.Flags.Cry == 4) {
            // Simulation only: these branches leave through continue and never reach the routines
            // that take the parameter count. The ratio table is local and is dropped after the
            // call.
            if (m.Xtal.Phase_itypd(1, n) == 2) {
                Write_Message(" Simulation of flipping ratios");
                Table<Real, 1> ratio{NPHT};
                Simulate_Flipping_Ratios(n, ratio);
            } else {
                Write_Message(" Simulation of single crystal intensities");
                Simulate_Xtal_Intensities(n);
            }
            continue;
        }
        if (m.Flags.Comm_Format)
            Write_Message(" Calculation of Integrated intensities/Flipping ratios + Normal Matrix & vector...");
        const bool domains = static_cast<bool>(m.Phases.Any_Domains);
        if (m.Patterns.Uni(n) == 10) domains ? Laue_Intensities_Domains(n, npar) : Laue_Intensities(n, npar);
        else domains ? Xtal_Intensities_Domains(n, npar) : Xtal_Intensities(n, npar);
    }
}

// The weighted chi2 of the integrated data of a pattern; the R-factor routines run first when
// asked (they store each phase's chi2).
Real Integrated_Chi2(Job_Model& m, Integer n, Integer cycle, bool with_r_factors)
{
    Real s = 0.0f;
    for (Integer p = 1; p <= Phases(m); ++p) {
        if (with_r_factors) {
            // Checked only when the R-factors run; the plain summation relies on the Irf test
            // below alone.
            if (m.Phases.Contributes(p, n) == 0) continue;
            if (m.Patterns.Uni(n) == 10) Laue_R_Factors(n, p, 2, cycle);
            else Xtal_R_Factors(n, p, 2, cycle);
        }
        // Read after the R-factor routine, which stores this value; the other order would add the
        // chi2 of an earlier pass.
        if (std::abs(m.Phases.Irf(p, n)) == 4) s += m.Flags.W_PAT(n) * m.Phases.Chi2_Xtal(p, n);
    }
    return s;
}

Real Global_Chi2(Job_Model& m, Integer cycle, Integer status)
{
    Real s = 0.0f;
    // Restarted for each cycle. Only the powder branch adds to it, so integrated data count in the
    // returned chi2 but not here.
    m.Flags.WSS_Total = 0.0f;
    for (Integer n = 1; n <= Patterns(m); ++n) {
        if (!Active(m, n)) continue;
        if (m.Flags.Cry != 0) {
            // In a job with Cry set, a pattern that is neither integrated nor in Comm_Format adds
            // nothing.
            if (m.Patterns.Int(n) || m.Flags.Comm_Format) s += Integrated_Chi2(m, n, cycle, true);
        } else if (m.Patterns.Int(n)) {
            s += Integrated_Chi2(m, n, cycle, true);
        } else {
            Scor_Factor(n, cycle, status);
            Real t = 0.0f;
            s += Powder_Chi2_Term(m, n, t);
            m.Flags.WSS_Total += t;
        }
    }
    return s;
}

// The chi2 of a converged cycle, summed again with the Scor listing; the integrated data
// contribute the chi2 their R-factor routines stored.
void Converged_Chi2(Job_Model& m, Integer cycle)
{
    m.Flags.WSS_Total = 0.0f;
    // A reference, so the sum replaces the chi2 stored in the model as it grows.
    Real& s = m.Refined.Global_Chi2;
    s = 0.0f;
    for (Integer n = 1; n <= Patterns(m); ++n) {
        if (!Active(m, n)) continue;
        if (m.Patterns.Int(n)) {
            s += Integrated_Chi2(m, n, cycle, false);
        } else {
            Scor_Factor(n, cycle, 123);
            Real t = 0.0f;
            s += Powder_Chi2_Term(m, n, t);
            m.Flags.WSS_Total += t;
        }
    }
}

struct Headers {
    std::vector<std::string> lines;  // 0 and one per active pattern, in pattern order
};

// Does more than build text: it also sets Bk_All_Points and Bkg_File, which the cycles read, so it
// must run before the first cycle.
Headers Make_Headers(Job_Model& m)
{
    Headers h;
    std::string line(512, ' ');
    io::Write_Internal(line, "(a,a,2x,a)", {"Control file *.pcr: ", m.Patterns.Data_File_Name(0).trimmed()});
    h.lines.push_back(line);
    for (Integer n = 1; n <= Patterns(m); ++n) {
        if (!Active(m, n)) continue;
        Pattern_Setup& p = m.Patterns;
        const Integer nba = p.Nba(n), sign = p.Bkg_Sign(n);
        // True for Nba 0, for a sign of -1 with Nba 1, 3, 4 or 5, and whenever the background is
        // refined. An unrefined Nba of 2 gives false, and points without reflections are then
        // passed over.
        p.Bk_All_Points(n) = nba == 0 || (sign == -1 && (nba == 1 || nba == 3 || nba == 4 || nba == 5)) ||
                             static_cast<bool>(p.Bkg_Refined(n));
        p.Bkg_File(n) = nba == 1 && sign == 1;
        // Blanked again so that the tail of a longer earlier line cannot remain.
        line.assign(512, ' ');
        io::Write_Internal(line, "(a,i3,2x,a)", {"Pattern: ", n, p.Data_File_Name(n).trimmed()});
        h.lines.push_back(line);
    }
    return h;
}

// What ends the cycles.
enum class Cycle_End { Next, Normal, Abnormal };

// Returns Next to go on, Normal when the job may proceed to its final output, and Abnormal when it
// must not. The early returns matter: a divergence is caught before the solver can shift any
// parameter.
Cycle_End Run_Cycle(Job_Model& m, Integer c, const Cycle_Routines& r, const Headers& headers, Least_Squares_State& ls,
                    bool& negative_widths)
{
    Job_Flags& f = m.Flags;
    const Integer npar = f.N_Refined_Params;
    // These per-phase marks are lowered because the previous solution may have moved the
    // parameters; left up, old preparations would pass as current.
    for (Integer p = 1; p <= NPHT; ++p) m.Phases.Moments_Ready(p) = m.Phases.Mode_Positions_Ready(p) = m.Phases.MagPh_Folded(p) = 0;
    f.Cycle_Number = c;
    Write_Message("   ");
    Write_Message_Value(" ===================>>> CYCLE:", f.Cycle_Number, 0.0f, 1);
    Write_Message("   ");
    // Codes given by hand may refine a coordinate the site fixes: its derivatives are rounding.
    if (c == 1 && !f.Aut && npar >= 1)
        if (const Integer k = Site_Fixed_Coordinate_Parameter(); k >= 1 && k <= npar) {
            Singular_Parameter_Stop(k, false);
            return Cycle_End::Abnormal;
        }
    for (const std::string& line : headers.lines) Write_Message(line);
    // The accumulate routines add to these sums, so what the previous cycle left must go first.
    Clear_Normal_Equations(npar);
    Forget_Partition_Sums();

    bool widths_repaired = false;  // in some pattern of this cycle
    if (f.Cry == 0) {
        auto powder = [&](Integer n) { return Active(m, n) && !m.Patterns.Int(n); };
        // A pattern without points has nothing to order (its data never arrived).
        if (f.Ias == 1 || c == 1)
            for (Integer n = 1; n <= Patterns(m); ++n)
                if (powder(n) && m.Patterns.NPTS(n) >= 1) r.Order(n, m.Patterns.NPTS(n));
        for (Integer n = 1; n <= Patterns(m); ++n) {
            if (!powder(n)) continue;
            // Calculate_Pattern only increments these. Without the reset, 1000 Bragg points would
            // read 2000 in the second cycle and lower chi2.
            m.Statistics.NPTS_KR(n) = m.Statistics.NPTS_Bragg(n) = 0;
            if (m.Patterns.Bk_All_Points(n)) r.Background(n);
        }
        Build_Parameter_Roles();
        Write_Message("Calculation of Yi for all points + Normal Matrix & Vector...");
        for (Integer n = 1; n <= Patterns(m); ++n) {
            if (!powder(n)) continue;
            const Pair pair = Pattern_Pair(m, n, r);
            if (pair.prepare == nullptr || pair.accumulate == nullptr) continue;
            if (Calculate_Pattern(m, n, pair)) widths_repaired = true;
        }
    }
    // Overwritten in each cycle, so the closing warning speaks of the last one calculated and not
    // of a width that has since recovered.
    negative_widths = widths_repaired;
    if (m.Phases.Irf4_Used) Integrated_Intensities(m);

    const Integer job1 = m.Patterns.Job(1);
    // Calculation without refinement ends here, before chi2 and the solver. Job values 3 and -4
    // stop; 1 and 4 go on.
    if (std::abs(job1) >= 2 && job1 != 4) return Cycle_End::Normal;
    if (npar >= 1) Write_Message(" Solving L.S. equations...");
    Real s = Global_Chi2(m, c, 0);
    // Stored before the restraints are handed s, so the model holds the chi2 of the data alone.
    m.Refined.Global_Chi2 = s;

    if (Divergence_Test(c, s, ls)) return Cycle_End::Abnormal;
    if (m.Phases.Has_Soft_Constraints) Soft_Restraints(s);
    if (f.Mat == 3) List_Matrix_Before_Restraints(c);
    if (f.NLI >= 1) Linear_Restraints(s);
    List_Matrix_Before_Solution(c);
    // Without refined parameters the solver is not called at all; any non-zero result from it
    // gives up the refinement.
    if (npar >= 1 && Solve_Normal_Equations(s, ls.Previous_Shifts, widths_repaired) != 0) return Cycle_End::Abnormal;

    Write_Message_Value(" Writing results for cycle", c, 0.0f, 1);
    r.Results(c, 0);
    // Kept in ls for the tests that follow, here and in the next cycle.
    ls.Runaway = Runaway_Parameter();
    switch (m.Patterns.Ls2(1)) {
        case 4: r.Plot(f.Cycle_Number); break;
        case -4:
            r.Plot(f.Cycle_Number);
            r.Stop_Request(f.Cycle_Number);
            break;
        case 5:
            if (r.Viewer_Files != nullptr) r.Viewer_Files(c);
            break;
        default: break;
    }
    // The loop itself does not carry the counter past NCY, so this holds only when one of the two
    // was changed meanwhile, for example through the counter that the plot and stop routines
    // receive by reference.
    if (f.NCY < f.Cycle_Number) {
        Write_Message_Value(" Termination forced by user at cycle", c, 0.0f, 1);
        Write_Message(" The program proceeds with final calculations");
        return Cycle_End::Normal;
    }
    if (f.Dum == 2 && f.Conv_By_Shifts == 1) Chi2_Stop_Test(c, s, ls);
    if (Convergence_Test(s, ls)) {
        // Cleared before the results are written a second time, so that the final pass finds no
        // pending shift.
        for (Integer k = 1; k <= npar; ++k) m.Refined.VX(k) = 0.0f;
        // Makes the converged cycle look like the last planned one to whatever reads the counter
        // afterwards.
        f.Cycle_Number = f.NCY;
        if (f.Cry == 0) Converged_Chi2(m, c);
        r.Results(c, 123);
        return Cycle_End::Normal;
    }
    return Cycle_End::Next;
}

void After_Last_Cycle(Job_Model& m, const Cycle_Routines& r, bool negative_widths)
{
    if (std::abs(m.Patterns.Ls2(1)) == 4 && std::abs(m.Patterns.Job(1)) >= 2 && m.Flags.Cry != 4) {
        // For calculation-only jobs with Ls2 of 4 or -4, the observed intensities of pattern 1 are
        // replaced by calculated plus background before the plot. The old Y values are lost.
        for (Integer i = 1; i <= m.Patterns.NPTS(1); ++i) m.Points.Y(i, 1) = m.Points.YC(i, 1) + m.Points.BK(i, 1);
        // Plot takes its flag by reference, so a literal cannot be passed.
        Integer one = 1;
        r.Plot(one);
    }
    if (negative_widths) {
        Write_Message("Negative GAUSSIAN and/or LORENTZIAN FWHM detected ...");
        Write_Message("Check the FWHM in the list of reflections given in the OUT file ...");
        Write_Message("Restart, eventually, with new values of half-width parameters ...");
    }
    Write_Message("Normal end, final calculations and writing...");
}

}  // namespace

void Run_Refinement_Cycles(Integer& abort_flag, Integer ncy, const Cycle_Routines& routines)
{
    Job_Model& m = Job();
    const Headers headers = Make_Headers(m);
    Least_Squares_State ls;
    // The lower bound matters: a negative count cast to size_t would ask for an enormous vector.
    ls.Previous_Shifts.assign(static_cast<std::size_t>(std::max<Integer>(m.Flags.N_Refined_Params, 0)), 0.0f);
    bool negative_widths = false;
    // False when no cycle is asked for, so a run with ncy 0 does not report that its cycles ran
    // out.
    bool ran_out = ncy >= 1;
    for (Integer c = 1; c <= ncy; ++c) {
        const Cycle_End end = Run_Cycle(m, c, routines, headers, ls, negative_widths);
        if (end == Cycle_End::Abnormal) {
            // Set only on this path and never cleared, so the caller must initialise it. The
            // return also skips the closing plot, warnings and messages.
            abort_flag = 1;
            return;
        }
        if (end == Cycle_End::Normal) {
            ran_out = false;
            break;
        }
    }
    // A user (or a script) reading the summary must tell a finished fit from one cut short.
    if (ran_out && m.Flags.N_Refined_Params >= 1) {
        const std::string line = io::Format("(a,i5,a)", {" => Refinement not converged: the", ncy, " cycles ran out"});
        for (int unit : {7, 8}) io::Write_Record(unit, line);
        Write_Message(line);
    }
    After_Last_Cycle(m, routines, negative_widths);
}

}  // namespace bremtok::engine
