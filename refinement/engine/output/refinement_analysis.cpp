// The analysis of a refinement at the end of a run: expected R-factors from simulated counts,
// parameter classes, reflections the resolution separates, sharpest reflections, estimates of
// the factor for the standard deviations, and a verdict in the summary.
#include "refinement/engine/output/refinement_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/random.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/timer.h"
#include "refinement/engine/output/point_reflections.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace mathgen = halvane::mathgen;

namespace {

// Judges a finished refinement of one pattern and writes the judgement to the summary.
// Analyse_Refinement has Refinement_Statistics gather the figures into one record, then hands it
// to Write_Refinement_Analysis, which prints it section by section and ends with
// Write_Analysis_Verdict. The figures come from the shared job model, whose Bragg sums, calculated
// profile and reflection list must already be filled; the phase fractions are written back to it.
// Ratio turns a zero denominator into a zero result, so an empty phase prints zeros where it is
// used.
constexpr Integer Summary = 8;
constexpr Integer Results = 2;
// Half-widths of the windows round a reflection, in units of its FWHM. The printed labels p=1.00,
// 0.50 and 0.25 rely on this order.
constexpr std::array<Real, 3> Levels = {1.0f, 0.5f, 0.25f};

// A quotient whose denominator is zero is given as zero: the analysis never prints a NaN.
Real Ratio(Real a, Real b) { return b != 0.0f ? a / b : 0.0f; }

// Nba with its sign taken from Bkg_Sign, since Background_Refined tells models apart by negative
// values: Nba 3 with Bkg_Sign -1 becomes -3 and counts as refined, while a plain 3 depends on
// Bkg_Refined.
Integer Background_Sign(Integer n)
{
    const Pattern_Setup& p = Job().Patterns;
    return p.Bkg_Sign(n) == -1 ? -p.Nba(n) : p.Nba(n);
}

// The background is refined: a model with coefficients, or background points with codes.
bool Background_Refined(Integer n)
{
    const Integer nba = Background_Sign(n);
    return nba == 0 || nba == -1 || nba == -3 || nba == -4 || nba == -5 || Job().Patterns.Bkg_Refined(n);
}

// Point index of a position, kept within 1..N.
Integer Point_Of(Integer n, Real x)
{
    const Job_Model& m = Job();
    const Integer npts = m.Patterns.NPTS(n);
    if (npts < 1) return 1;
    Integer i = 1;
    if (m.Patterns.Constant_Step(n) == 1 && m.Patterns.Step(n) != 0.0f) {
        // The 1.5 is one for the one-based index plus a half for rounding to the nearest point:
        // Thmin 10, Step 0.05 and x 10.12 give 3.9, cut to point 3 at 10.10.
        const Real f = (x - m.Patterns.Thmin(n)) / m.Patterns.Step(n) + 1.5f;
        // The clamp keeps the cast defined for far positions but lets the index leave the pattern,
        // down to -1 or up to npts + 2. An excluded region far off one end thus covers no point,
        // and a caller that indexes an array must clamp again.
        i = std::isfinite(f) ? static_cast<Integer>(std::clamp(f, -1.0f, static_cast<Real>(npts) + 2.0f)) : 1;
    } else {
        i = mathgen::Locate_Interval_N(std::span<const Real>(&m.Points.TXV(1, n), static_cast<std::size_t>(npts)), npts, x);
    }
    return i;
}

// The position of reflection r with the pattern's zero and displacement terms and the phase's own.
Real Corrected_Position(Integer r, Integer n, Integer p)
{
    const Job_Model& m = Job();
    const auto& glb = m.Globals.Pattern_Par;
    const Real x0 = m.Reflections.REFS(r, 2, n), d = m.Reflections.REFS(r, 4, n);
    const Integer uni = m.Patterns.Uni(n);
    if (uni == 1) return x0 + glb(1, n) + m.Patterns.Dtt2_Total(n) * d * d + m.Resolution.Zero_i(n);
    if (uni == 2) return x0 + glb(1, n) + Ratio(m.Patterns.Dtt2_Total(n), d * d);
    const bool own = p >= 1 && p <= NPHT;
    auto ph = [&](Integer s) { return own ? m.Phase_Params.Phase_Par(p, s, n) : 0.0f; };
    const Real C = Cos2T_Shift(n) ? mathgen::Cosd_SP(x0) : mathgen::Cosd_SP(0.5f * x0);
    return x0 + glb(1, n) + (glb(2, n) + ph(96)) * C + ph(95) + (glb(3, n) + ph(97)) * mathgen::Sind_SP(x0);
}

// One walk over every parameter number of the pattern, in the order of the first-match rule.
void Parameter_Classes(Integer n, Analysis_Statistics& s)
{
    const Job_Model& m = Job();
    const Integer np = std::max<Integer>(m.Flags.N_Refined_Params, 0), nph = std::min<Integer>(m.Flags.Nph, NPHT);
    s.cls.assign(static_cast<std::size_t>(np), 0);
    s.occ.assign(static_cast<std::size_t>(np), 0);
    s.dist.assign(static_cast<std::size_t>(np), 0);
    std::vector<std::array<Integer, 5>> by_kind(static_cast<std::size_t>(np), std::array<Integer, 5>{});
    std::vector<Integer> owner(static_cast<std::size_t>(np), 0);
    auto meet = [&](Integer j, Integer kind, Integer phase) {
        // Numbers outside 1..np, zero among them, are passed over, which also bounds the arrays
        // indexed by j - 1.
        if (j < 1 || j > np) return;
        const std::size_t k = static_cast<std::size_t>(j - 1);
        ++s.occ[k];
        ++by_kind[k][static_cast<std::size_t>(kind)];
        // The first place a number is met fixes its class and owner, so the order of the walk
        // below decides: a number shared by slot 12 of phase 1 and an atom of phase 2 is class 4
        // of phase 1, while one shared by slot 5 and an atom is class 2.
        if (s.cls[k] == 0) {
            s.cls[k] = kind;
            owner[k] = phase;
        }
    };
    for (Integer g = 1; g <= NGL; ++g) meet(m.Globals.Pattern_Par_Number(g, n), 1, 0);
    Integer offset = 0;
    for (Integer p = 1; p <= nph; ++p) {
        for (Integer slot = 1; slot <= MPAR; ++slot)
            meet(m.Phase_Params.Phase_Par_Number(p, slot, n), slot == 12 || slot == 13 ? 4 : 2, p);
        const Integer nvk = std::min<Integer>(std::abs(m.Phases.Nvk(p)), N_EQ);
        for (Integer v = 1; v <= nvk; ++v)
            for (Integer c = 1; c <= 3; ++c) meet(m.Phases.Kvec_Number(p, v, c), 3, p);
        // The atoms of the phases lie one phase after another in one array, so offset must advance
        // by this same clamped count; the upper limit NATS - offset keeps the walk inside the
        // array.
        const Integer nat = std::clamp<Integer>(m.Phases.Nat(p), 0, NATS - offset);
        for (Integer a = offset + 1; a <= offset + nat; ++a)
            for (Integer slot = 1; slot <= NAT_P; ++slot) meet(m.Atoms.Atom_Par_Number(a, slot), 4, p);
        offset += nat;
    }
    s.N_prof_p.assign(static_cast<std::size_t>(nph), 0);
    s.N_int_p.assign(static_cast<std::size_t>(nph), 0);
    for (std::size_t k = 0; k < static_cast<std::size_t>(np); ++k) {
        const Integer c = s.cls[k];
        // Occurrences in a kind other than the class: one pattern-wide use and two atom uses of a
        // number give occ 3, class 1 and dist 2.
        s.dist[k] = s.occ[k] - by_kind[k][static_cast<std::size_t>(c)];
        if (c == 0) s.dist[k] = 0;
        // Pattern-wide parameters have owner 0, which would give an index below the first; it is
        // mapped to phase 1 but not used, since only classes 2 to 4 touch the per-phase counts.
        const std::size_t p = static_cast<std::size_t>(std::max<Integer>(owner[k], 1) - 1);
        if (c == 1) ++s.N_glob;
        if (c == 2 || c == 3) {
            ++s.N_prof;
            ++s.N_prof_p[p];
        }
        if (c == 4) {
            ++s.N_int;
            ++s.N_int_p[p];
        }
    }
    // The class of a parameter met first in slot 12 or 13 says the preferred orientation is refined.
    for (Integer p = 1; p <= nph && !s.PO; ++p)
        for (Integer slot : {12, 13}) {
            const Integer j = m.Phase_Params.Phase_Par_Number(p, slot, n);
            // Atoms are walked after the slots, so class 4 with this phase as owner can only stem
            // from slot 12 or 13. A number first met in another slot or an earlier phase does not
            // set PO.
            if (j >= 1 && j <= np && s.cls[static_cast<std::size_t>(j - 1)] == 4 && owner[static_cast<std::size_t>(j - 1)] == p)
                s.PO = true;
        }
}

}  // namespace

bool In_Range(Real x, Real lower, Real upper) { return lower <= x && x <= upper; }

// One seed shared by the whole program, returned by reference so that a caller can set it before
// Refinement_Statistics passes it to Set_Random_Seed.
std::array<Integer, 8>& Analysis_Seed()
{
    static std::array<Integer, 8> seed{};
    return seed;
}

// The order of the steps matters: the phase fractions come first because the loop over the
// reflections weights neighbours with them. Needs Sum_Iobs, R_Bragg and R_F of the phases, and YC,
// VAR and KR of the points. A phase with Irf 4 keeps fraction 0 and stays out of the weighted
// averages.
Analysis_Statistics Refinement_Statistics(Integer n)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Integer nph = std::min<Integer>(m.Flags.Nph, NPHT), npts = ps.NPTS(n), mr = m.Dimensions.MaxREFLX;
    Analysis_Statistics s;
    s.x.assign(static_cast<std::size_t>(nph), 0.0f);
    s.H_min.assign(static_cast<std::size_t>(nph), 1000.0f);
    s.P_min.assign(static_cast<std::size_t>(nph), 0.0f);
    s.N_ref.assign(static_cast<std::size_t>(nph), 0);
    s.E_p.assign(static_cast<std::size_t>(nph), std::array<Real, 3>{});

    // Phase fractions of the observed intensity.
    Phase_Bragg_Statistics& b = m.Bragg_Statistics;
    Real T = 0.0f;
    for (Integer p = 1; p <= nph; ++p)
        if (m.Phases.Irf(p, n) != 4) T += b.Sum_Iobs(n, p);
    for (Integer p = 1; p <= nph; ++p) {
        if (m.Phases.Irf(p, n) == 4) continue;
        const Real x = Ratio(b.Sum_Iobs(n, p), T);
        s.x[static_cast<std::size_t>(p - 1)] = x;
        // The fraction replaces the sum in the job model, so later readers find 0.75 and 0.25
        // where the sums were 300 and 100. T is summed in a loop of its own, before the
        // overwriting starts.
        b.Sum_Iobs(n, p) = x;
        s.B_w += b.R_Bragg(n, p) * x;
        s.RF_w += b.R_F(n, p) * x;
    }

    // Simulated counts over the points that count, and the residuals of four quarters.
    Set_Random_Seed(Analysis_Seed());
    const Integer nex = std::clamp<Integer>(ps.Nex(n), 0, IEXCL);
    std::vector<std::array<Integer, 2>> excluded;
    for (Integer k = 1; k <= nex; ++k) excluded.push_back({Point_Of(n, ps.Excl_Low(k, n)), Point_Of(n, ps.Excl_High(k, n))});
    const bool bkg = Background_Refined(n);
    const Integer R = npts / 4;
    for (Integer i = 1; i <= npts; ++i) {
        const Integer K = m.Points.KR(i, n);
        // With a refined background, points whose KR is zero count too; without one they are left
        // out. A KR equal to MaxREFLX drops the point in both cases.
        if (!(bkg || K != 0) || K == mr) continue;
        if (std::any_of(excluded.begin(), excluded.end(), [i](const auto& e) { return e[0] <= i && i <= e[1]; })) continue;
        const Real y = m.Points.Y(i, n), v = m.Points.VAR(i, n);
        // The quotient turns the intensity into counts whose Poisson variance matches VAR: for y
        // 200 and v 50, q is 4, the draw has mean 800, and a result of 820 scales back to 205 and
        // adds 5 to dev.
        Real q = v > 0.0f ? y / v : 1.0f;
        // The negated comparison catches a NaN along with negative and tiny values; q then becomes
        // 1 and the division by q below stays finite.
        if (!(q >= 1.0e-4f)) q = 1.0f;
        int k = 0;
        if (y * q > 0.0f) halvane::random::Random_Poisson(y * q, k);
        s.dev += std::abs(y - static_cast<Real>(k) / q);
        // Integer division leaves the remainder to the last region: 10 points give R 2 and regions
        // 1-2, 3-4, 5-6 and 7-10. The limits run over all point numbers, excluded ones as well.
        const Integer region = i <= R ? 0 : i <= 2 * R ? 1 : i <= 3 * R ? 2 : 3;
        s.S[static_cast<std::size_t>(region)] += y - m.Points.YC(i, n);
    }
    s.ExpRp = 100.0f * Ratio(s.dev, m.Statistics.SumYobs_All(n));
    s.ExpcRp = 100.0f * Ratio(s.dev, m.Statistics.SumYnet_All(n));

    // Classes and occurrences of the refined parameters.
    Parameter_Classes(n, s);

    // Reflections the resolution separates.
    Integer nref = 0;
    for (Integer p = 1; p <= nph; ++p) nref += m.Reflections.Nref_Phase(p, n);
    nref = std::clamp<Integer>(nref, 0, mr);
    const Real margin = m.Flags.Dum == 3 ? 1.0f : 0.0f;
    Real width_sum = 0.0f;
    auto fraction = [&](Integer p) { return p >= 1 && p <= nph ? s.x[static_cast<std::size_t>(p - 1)] : 0.0f; };
    for (Integer r = 1; r <= nref; ++r) {
        const Irefs_Fields f = Unpack_Irefs(m.Reflections.IREFS(r, n));
        const Integer p = f.Phase;
        const Real P = Corrected_Position(r, n, p), H = m.Reflections.REFS(r, 1, n);
        // Only with Dum 3 does w widen the excluded regions, by Wdt times the reflection's FWHM on
        // each side; otherwise a reflection is dropped only when its centre lies inside one.
        const Real w = ps.Wdt(n) * margin * H;
        bool skip = false;
        for (Integer k = 1; k <= nex && !skip; ++k) skip = ps.Excl_Low(k, n) - w <= P && P <= ps.Excl_High(k, n) + w;
        // Only entries of the first wavelength are counted, and the neighbours below are filtered
        // the same way, so entries of another wavelength do not lower the effective number.
        if (skip || f.Wavelength != 1) continue;
        ++s.counted;
        width_sum += H;
        if (s.first == 0) s.first = r;
        s.last = r;
        // Point_Of may answer outside the pattern, so the index is clamped before it reaches KR; a
        // reflection past either end takes the neighbours listed at the end point.
        const Integer K = m.Points.KR(std::clamp<Integer>(Point_Of(n, P), 1, std::max<Integer>(npts, 1)), n);
        const Point_Reflections range = Point_Reflection_Range(K, mr);
        const Integer lo = std::max<Integer>(range.first, 1);
        const Integer hi = mr > 0 ? std::min<Integer>(range.last, nref) : 0;
        const bool own = p >= 1 && p <= nph;
        // Strictly smaller, so the first of equal widths wins. A phase without a counted
        // reflection keeps the starting values, 1000 for the width and 0 for the position.
        if (own && H < s.H_min[static_cast<std::size_t>(p - 1)]) {
            s.H_min[static_cast<std::size_t>(p - 1)] = H;
            s.P_min[static_cast<std::size_t>(p - 1)] = m.Reflections.REFS(r, 2, n);
        }
        std::array<Real, 3> sc{}, tc{};
        for (Integer r2 = lo; r2 <= hi; ++r2) {
            const Irefs_Fields f2 = Unpack_Irefs(m.Reflections.IREFS(r2, n));
            if (f2.Wavelength != 1) continue;
            const Real P2 = Corrected_Position(r2, n, f2.Phase);
            for (std::size_t c = 0; c < 3; ++c) {
                if (!In_Range(P2, P - Levels[c] * H, P + Levels[c] * H)) continue;
                sc[c] += fraction(f2.Phase);
                if (f2.Phase == p) tc[c] += fraction(f2.Phase);
            }
        }
        const Real x = fraction(p);
        for (std::size_t c = 0; c < 3; ++c) {
            // The floor of 1 keeps an isolated reflection from adding more than its phase
            // fraction. sc gathers all phases and tc the own phase, the reflection itself included
            // when it is listed at the point. With fractions 0.75 and 0.25, a reflection of phase
            // 1 with one neighbour from each phase has sc 1.75 and tc 1.5, adding 0.43 to E and
            // 0.5 to E_p.
            s.E[c] += x / std::max(sc[c], 1.0f);
            if (own) s.E_p[static_cast<std::size_t>(p - 1)][c] += x / std::max(tc[c], 1.0f);
        }
        ++s.N_ind;
        if (own) ++s.N_ref[static_cast<std::size_t>(p - 1)];
    }

    // Widths.
    s.H_avg = Ratio(width_sum, static_cast<Real>(s.counted));
    // The average width in steps. Without a constant step the mean step stands in: H_avg 0.1 and
    // 1001 points from 10 to 60 give 1000 * 0.1 / 50 = 2.
    if (ps.Constant_Step(n) == 1)
        s.H_step = Ratio(s.H_avg, ps.Step(n));
    else if (npts >= 2)
        s.H_step = Ratio(static_cast<Real>(npts - 1) * s.H_avg, m.Points.TXV(npts, n) - m.Points.TXV(1, n));
    return s;
}

// Warnings raise W, except the one about profile errors, and W then decides the closing sentence:
// 4 or more asks for a check, 2 or 3 gives none, 1 or 0 lets the codes speak, and the best verdict
// needs 0. W comes in as four per parameter of distinct kinds, so a single one already rules out a
// favourable verdict.
void Write_Analysis_Verdict(Real X, Real B_w, Real eclectic, bool po_warning, Integer W)
{
    const Integer u = Summary;
    Integer bcode = 0, acode = 0;
    if (X < 0.9f) {
        io::Write_Formatted(u, "(A,/,A,/,A,/,A)",
                            {" => WARNING!:", "  Reduced Chi-square  TOO LOW, probably the standard deviations",
                             "  of the data are not correct and/or you are using an excessive", "  number of parameters"});
        ++W;
    }
    if (po_warning) {
        io::Write_Formatted(u, "(A,/,A)", {" => WARNING!:", "  Are you really dealing with a preferred orientation problem?"});
        ++W;
    }
    if (X > 10.0f) {
        if (B_w >= 8.0f) {
            io::Write_Formatted(u, "(A,/,A,/,A)", {" => WARNING!:", "  Reduced Chi-square and average R-Bragg are TOO HIGH",
                                                   "  the model should be improved  "});
            ++W;
        } else {
            io::Write_Formatted(u, "(A,/,A,/,A)",
                                {" => WARNING!:", "  Reduced Chi-square  TOO HIGH, the model is probably good but",
                                 "  the residuals are dominated by systematic errors in profile."});
            if (B_w > 5.0f) io::Write_Formatted(u, "(A)", {"  Try to improve the peak shape model!"});
        }
    } else if (X <= 10.0f) {
        // bcode grades the lower R-Bragg values and acode the higher ones, and at most one is set:
        // X 2 with B_w 4 gives bcode 10, X 4 with B_w 4 gives bcode 5, and X 2 with B_w 12 gives
        // acode 5.
        if (B_w < 5.0f) bcode = X < 3.0f ? 10 : X > 3.0f ? 5 : 1;
        else if (B_w < 8.0f) bcode = 1;
        else if (B_w < 15.0f) acode = X < 3.0f ? 5 : 1;
        else acode = 1;
    }
    if (eclectic < 4.0f) {
        io::Write_Formatted(u, "(A,/,A)",
                            {" => WARNING!:", "  Eclectic-view-ratio is TOO LOW (<4), if there is no constraint",
                             "  your intensity-affecting parameters could be rather inaccurate !"});
        ++W;
    }
    if (W >= 4) {
        io::Write_Formatted(u, "(A)", {" => Please, check carefully what are you doing!"});
    } else if (W <= 1) {
        if (bcode == 1) io::Write_Formatted(u, "(A)", {" => Your refinement could still be improved!"});
        if (bcode == 5) io::Write_Formatted(u, "(A)", {" => Your refinement seems to be rather good!"});
        if (W == 0 && bcode == 10) io::Write_Formatted(u, "(A)", {" => Your refinement seems to be very good!"});
        if (acode == 1)
            io::Write_Formatted(u, "(A,/,A)", {" => Your Chi-square is NOT HIGH but the model could be improved",
                                               "    if the statistic is good enough!"});
        if (acode == 5)
            io::Write_Formatted(u, "(A,/,A)", {" => Chi-square is LOW but the HIGH R-Bragg factor can be due to",
                                               "    a bad structural model and/or a rather poor statistic"});
    }
}

// Reads the record and the job model and changes neither. The sections build on each other: Rc
// from the phase table feeds the degrees of freedom, these give chi2, and chi2 gives the SCOR of
// each phase, so they cannot be reordered freely. With Rpa above zero, short tagged lines also go
// to unit 2.
void Write_Refinement_Analysis(Integer n, const Analysis_Statistics& s)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    const Integer u = Summary, nph = static_cast<Integer>(s.x.size()), uni = ps.Uni(n);
    const bool rpa = m.Flags.Rpa > 0;
    const Real lambda = ps.Lambda1(n), dtt1 = ps.Dtt1_Total(n);
    const Pattern_Statistics& st = m.Statistics;
    const Real X = st.Chi2_Bragg(n);
    auto at = [](const auto& v, Integer p) { return v[static_cast<std::size_t>(p - 1)]; };
    auto listed = [&](Integer p) { return m.Phases.Contributes(p, n) != 0 && m.Phases.Irf(p, n) != 4; };

    // Global indicators.
    const std::string dash = "       ----------------------------------------------------";
    io::Write_Formatted(u, "(/,/,A)", {dash});
    io::Write_Formatted(u, "(A,I2,A)", {"       -    ANALYSIS OF THE REFINEMENT FOR PATTERN # ", n, "   -"});
    io::Write_Formatted(u, "(A,/,/)", {dash});
    io::Write_Formatted(u, "(A,/)", {" => GLOBAL INDICATORS:"});
    io::Write_Formatted(u, "(A)", {"    The first and last reflections appears at:"});
    const Real P1 = s.first ? m.Reflections.REFS(s.first, 2, n) : 0.0f;
    const Real P2 = s.last ? m.Reflections.REFS(s.last, 2, n) : 0.0f;
    io::Write_Formatted(u, "(A,2F14.3)", {"    2theta(degrees)/T.O.F(microsecs)/Energy(KeV) => ", P1, P2});
    // Position to 1/d, without the zero and displacement terms of Corrected_Position. On the angle
    // scale P 30 with lambda 1.54 gives 2 * 0.2588 / 1.54 = 0.336, and so D 2.975.
    auto inv_d = [&](Real P) {
        if (uni == 1) return Ratio(dtt1, P);
        if (uni == 2) return Ratio(P, dtt1);
        return Ratio(2.0f * mathgen::Sind_SP(0.5f * P), lambda);
    };
    const Real s1 = inv_d(P1), s2 = inv_d(P2);
    const Real D1 = Ratio(1.0f, s1), D2 = Ratio(1.0f, s2);
    io::Write_Formatted(u, "(A,2F10.4)", {"    s (angstroms-1) => ", s1, s2});
    io::Write_Formatted(u, "(A,2F10.4)", {"    D (angstroms  ) => ", D1, D2});
    io::Write_Formatted(u, "(A,2F10.4)", {"    sin(theta/lamb) => ", Ratio(0.5f, D1), Ratio(0.5f, D2)});
    io::Write_Formatted(u, "(A,2F10.4,/)",
                        {"    Q (angstroms-1) => ", 12.566371f * Ratio(0.5f, D1), 12.566371f * Ratio(0.5f, D2)});
    io::Write_Formatted(u, "(2(A,F8.4))", {"    The average FWHM is: ", s.H_avg, "  Fwhm(av)/step = ", s.H_step});
    io::Write_Formatted(u, "(/,A,4F11.2,A,/,A,F11.2,/)",
                        {" => Sum(Yiobs-Yical): ", s.S[0], s.S[1], s.S[2], s.S[3], " <- Four regions",
                         "            Total ->  ", s.S[0] + s.S[1] + s.S[2] + s.S[3]});
    io::Write_Formatted(u, "(A,F8.2,A,F8.2)",
                        {"  Expected Rp (background uncorrected): ", s.ExpRp, " Observed-> ", st.Rp_All(n)});
    io::Write_Formatted(u, "(A,F8.2,A,F8.2)",
                        {"  Expected cRp(background   corrected): ", s.ExpcRp, " Observed-> ", st.Rp_Net_All(n)});
    const Real rho = Ratio(st.Rp_All(n), s.ExpRp);
    io::Write_Formatted(u, "(A,F8.2)", {"  -> Ratio Rp/Exp=cRp/cExp: ", rho});
    io::Write_Formatted(u, "(A,F8.2)", {"  Weighted Average Bragg R-factor: ", s.B_w});
    io::Write_Formatted(u, "(A,F8.2)", {"  Weighted Average      RF-factor: ", s.RF_w});
    io::Write_Formatted(u, "(A,F8.2,/)", {"  Reduced Chi-square : ", X});
    io::Write_Formatted(u, "(A,I6)", {" => Total number of \"independent\" reflections: ", s.N_ind});
    io::Write_Formatted(u, "(A,/,3(A,F6.1,/))",
                        {"    Effective number (account for resolution) of reflections: ",
                         "                      at level p=1.00  :", s.E[0], "                      at level p=0.50  :",
                         s.E[1], "                      at level p=0.25  :", s.E[2]});
    io::Write_Formatted(u, "(A,/,A,/,A,/,/,A,/,/,A,/)",
                        {"    A reflection contributes as x/(x+nearest), where \"x\"  ",
                         "    is the fraction of the total area of the current phase and ",
                         "   \"nearest\" is the number of adjacent reflections verifying the formula:",
                         "    Postn-p*FWHM <= Postn(adjacent) <= Postn+p*FWHM ",
                         "   \"nearest\" is weighted by the corresponding \"x(s)\" "});
    io::Write_Formatted(u, "(3(A,I6,/),A)",
                        {" =>             Number of global  refined parameters: ", s.N_glob,
                         "                Number of profile refined parameters: ", s.N_prof,
                         "    Number of intensity-affecting refined parameters: ", s.N_int,
                         "      (Preferred orientation belongs to this class)   "});
    // With no intensity parameter the count is taken as 1, so the ratios stay finite. At p=0.50,
    // 120 effective reflections and 40 parameters give an eclectic ratio of 3, under the limit of
    // 4 in Write_Analysis_Verdict.
    const Real N = std::max(1.0f, static_cast<Real>(s.N_int));
    const Real eclectic = s.E[1] / N;
    io::Write_Formatted(u, "(/,A,3(/,A,F6.1))",
                        {" => (Effective Number of reflections)/(Number of intensity parameters)= refni",
                         "      Ratio ( Optimistic view,p=0.25): ", s.E[2] / N,
                         "      Ratio (Pessimistic view,p=1.00): ", s.E[0] / N,
                         "      Ratio (   Eclectic view,p=0.50): ", eclectic});
    if (rpa) {
        io::Write_Formatted(Results, "(A,2F8.3)", {"EXRP ", s.ExpRp, rho});
        io::Write_Formatted(Results, "(A,I5,3F8.2)", {"REFL ", s.N_ind, s.E[0], s.E[1], s.E[2]});
        io::Write_Formatted(Results, "(A,3I5)", {"REFP ", s.N_glob, s.N_prof, s.N_int});
        io::Write_Formatted(Results, "(A,3F8.2)", {"SOLV ", s.E[0] / N, s.E[1] / N, s.E[2] / N});
    }

    // Phase-dependent indicators.
    io::Write_Formatted(u, "(/,A,/)", {" => PHASE DEPENDENT INDICATORS:"});
    io::Write_Formatted(u, "(A)", {" => Positions and FWHM of the sharpest reflection"});
    io::Write_Formatted(u, "(/,A,/)", {"     Phase  2Theta/TOF  FWHM     Q       DQ      Delta   Dd/d(%)"});
    for (Integer p = 1; p <= nph; ++p) {
        if (!listed(p)) continue;
        const Real P = at(s.P_min, p), H = at(s.H_min, p);
        Real Q = 0.0f, DQ = 0.0f, Dd = 0.0f;
        if (uni == 1 || uni == 2) {
            Q = uni == 1 ? 6.2831855f * Ratio(dtt1, P) : 6.2831855f * Ratio(P, dtt1);
            Dd = 100.0f * Ratio(H, P);
            // Q is proportional to P or to 1/P on these two scales, so the relative width H / P
            // carries over to Q directly; on the angle scale the derivative of the sine brings in
            // a cosine instead.
            DQ = Ratio(H * Q, P);
        } else if (uni == 0) {
            const Real theta = 0.5f * P;
            Q = 12.566371f * Ratio(mathgen::Sind_SP(theta), lambda);
            DQ = 0.1096622f * Ratio(H * mathgen::Cosd_SP(theta), lambda);
            Dd = 100.0f * Ratio(DQ, Q);
        }
        const Real delta = Ratio(19.739208f * static_cast<Real>(m.Phases.Spg(p).Multiplicity), m.Phases.Cell_Volume(p, n) * Q * Q);
        io::Write_Formatted(u, "(I8,2X,F9.2,F9.4,F9.4,2F9.5,F7.3)", {p, P, H, Q, DQ, delta, Dd});
    }
    io::Write_Formatted(u, "(/,A,/,A,/)", {"   Q ,DQ(FWHM in Q-space) and Delta are given in 1/angstroms",
                                           " Delta is the expected step between consecutive reflections at Q"});
    io::Write_Formatted(u, "(A)", {" Phase    %Cont  Nintdp  Nprofp   Nref      Enref(Effective)"});
    io::Write_Formatted(u, "(A)", {"                                         R:p=1  R:p=1/2  R:p=1/4"});
    std::vector<std::array<Real, 3>> Rc(static_cast<std::size_t>(nph), std::array<Real, 3>{});
    for (Integer p = 1; p <= nph; ++p) {
        const Real nint = std::max(1.0f, static_cast<Real>(at(s.N_int_p, p)));
        for (std::size_t c = 0; c < 3; ++c) Rc[static_cast<std::size_t>(p - 1)][c] = at(s.E_p, p)[c] / nint;
        if (!listed(p)) continue;
        const auto& E = at(s.E_p, p);
        io::Write_Formatted(u, "(1X,I5,F8.2,3I8,3F8.2)",
                            {p, 100.0f * at(s.x, p), at(s.N_int_p, p), at(s.N_prof_p, p), at(s.N_ref, p), E[0], E[1], E[2]});
        const auto& r = at(Rc, p);
        io::Write_Formatted(u, "(38X,3F8.2)", {r[0], r[1], r[2]});
    }
    io::Write_Formatted(u, "(7(A,/))",
                        {"  Where:", "  %Cont: percentage of the total integrated intensity (100x)",
                         " Nintdp: Number of intensity-affecting refined parameters",
                         " Nprofp: Number of profile refined parameters",
                         "   Nref: Number \"independent\" contributing reflections",
                         "  Enref: Effective Number of reflections for each p-value",
                         "R:p=1/n: Ratio Enref(Effective)/Nintdp <- \"Solvability Index\" "});

    // Standard deviations.
    io::Write_Formatted(u, "(/,A,/)", {" => ANALYSIS OF STANDARD DEVIATIONS"});
    const std::string blanks(13, ' ');
    std::vector<std::array<Real, 3>> chi2(static_cast<std::size_t>(nph), std::array<Real, 3>{});
    for (Integer p = 1; p <= nph; ++p) {
        if (!listed(p)) continue;
        const Real nint = static_cast<Real>(at(s.N_int_p, p));
        std::array<Real, 3> nu{};
        for (std::size_t c = 0; c < 3; ++c) {
            // Rc times its own denominator is E_p again, so nu is the effective reflections minus
            // the intensity parameters: 30 and 12 give 18. With 10 and 12 the difference is -2,
            // and the floor of 1 keeps the division below from meeting zero or a negative number.
            nu[c] = std::max(1.0f, at(Rc, p)[c] * std::max(1.0f, nint) - nint);
            chi2[static_cast<std::size_t>(p - 1)][c] = m.Bragg_Statistics.Chi2_Bragg(n, p) / nu[c];
        }
        io::Write_Formatted(u, "(A,I2,A,3F8.2)", {"    Phase: ", p, " Degrees of freedom for p=1, 1/2, 1/4: ", nu[0], nu[1], nu[2]});
        const auto& x2 = at(chi2, p);
        io::Write_Formatted(u, "(A,A,3F8.2)", {blanks, " Chi2 based on integrated intensities: ", x2[0], x2[1], x2[2]});
    }
    // With 3 global and 7 profile parameters, 1000 points and a residual of 1500.6, K is 510; 61
    // effective reflections and 10 intensity parameters then give a factor of 510 / 51 + 1 = 11.
    // When reflections and parameters are equal in number, Ratio gives 0 and the factor is 1.
    const Integer K = static_cast<Integer>(
        std::trunc(static_cast<Real>(s.N_glob - st.NPTS_Bragg(n) + s.N_prof) + st.Residual_Bragg(n)));
    std::array<Real, 3> scott{};
    for (std::size_t c = 0; c < 3; ++c)
        scott[c] = std::abs(Ratio(static_cast<Real>(K), s.E[c] - static_cast<Real>(s.N_int)) + 1.0f);
    io::Write_Formatted(u, "(A,A,3F8.2)", {blanks, " Calculated with Scott'S FORMULA     : ", scott[0], scott[1], scott[2]});
    io::Write_Formatted(u, "(/,A,/,A,/,A,/,A)",
                        {" => Standard deviations concern the PRECISION of parameters and",
                         "    represent ACCURACY only if there is no systematic errors",
                         "    A better estimate of the accuracy of structural parameters",
                         "    is obtained multiplying sigmas by the parameter SCOR"});
    // Berar's factor is the one the agreement factors computed over the Bragg points.
    const Real berar = st.Scor_Bragg(n);
    io::Write_Formatted(u, "(A,F8.4,A)", {" -> SCOR = ", berar, " { Berar'S FORMULA}"});
    // An average FWHM of 9 steps gives 3; the absolute value keeps the root real should H_step be
    // negative.
    io::Write_Formatted(u, "(A,F8.4,A)", {" -> SCOR = ", std::sqrt(std::abs(s.H_step)), " {Pawley'S FORMULA}"});
    if (rpa) io::Write_Formatted(Results, "(A,F10.4)", {"SCOR ", berar});
    io::Write_Formatted(u, "(A)", {" -> Application of modified Scott'S FORMULA"});
    for (Integer p = 1; p <= nph; ++p) {
        if (m.Phases.Irf(p, n) == 4) continue;
        std::array<Real, 3> sg{};
        // Compares the chi2 of the phase with that of the pattern: 8 against 2 gives 2. The loop
        // passes over Irf 4 alone, so a phase that does not contribute, whose chi2 was left at
        // zero, prints zeros.
        for (std::size_t c = 0; c < 3; ++c) sg[c] = std::sqrt(std::abs(Ratio(at(chi2, p)[c], X)));
        io::Write_Formatted(u, "(A,3F8.4)", {"    SCOR(p=1,1/2,1/4) = ", sg[0], sg[1], sg[2]});
        if (rpa) io::Write_Formatted(Results, "(A,I1,2X,3F8.2)", {"SCOR", p, sg[0], sg[1], sg[2]});
    }
    io::Write_Formatted(u, "(A,3F8.4)",
                        {"    SCOR(expected Si) = ", std::sqrt(std::abs(Ratio(scott[0], X))),
                         std::sqrt(std::abs(Ratio(scott[1], X))), std::sqrt(std::abs(Ratio(scott[2], X)))});
    io::Write_Formatted(u, "(A,/,A)", {"   Warning! Do not take into account Scott'S SCOR",
                                       "            These indicators are under test...."});

    // Correlated parameters.
    io::Write_Formatted(u, "(/,A,/)", {" => ANALYSIS OF CORRELATED PARAMETERS "});
    Integer C = 0, distinct = 0;
    for (std::size_t j = 0; j < s.occ.size(); ++j) {
        if (s.occ[j] <= 1) continue;
        io::Write_Formatted(u, "(A,I4,A,I4,A)", {"  -> The parameter: ", static_cast<Integer>(j + 1), " appears", s.occ[j], " times"});
        ++C;
    }
    io::Write_Formatted(u, "(A,I4,/)", {"  -> The number of correlated parameters is :", C});
    for (std::size_t j = 0; j < s.dist.size(); ++j) {
        // A narrower case than the list above: a number used several times within one kind has
        // dist 0 and is not warned about. Each one found here reaches the verdict as four
        // warnings.
        if (s.dist[j] <= 0) continue;
        io::Write_Formatted(u, "(A,I4,A)", {" => WARNING!!!  Parameter: ", static_cast<Integer>(j + 1), " -> correlation of distinct kind"});
        ++distinct;
    }

    // Warnings and verdict.
    Write_Analysis_Verdict(X, s.B_w, eclectic, s.PO && std::abs(ps.Job(n)) == 1, 4 * distinct);
}

// The record is complete before the first line is printed. YC has to be final by then, since the
// sums over the four regions are taken from it.
void Analyse_Refinement(Integer n)
{
    const Analysis_Statistics s = Refinement_Statistics(n);
    Write_Refinement_Analysis(n, s);
}

}  // namespace bremtok::engine
