// Single-crystal, twin and powder-cluster intensities of each cycle: the calculated value of
// every observation (scale sets or domains, extinction, the lambda/2 partner), the groups in
// the normal equations, the simulation of calculation-only jobs and the agreement factors.
#include "refinement/engine/cycle/integrated_intensities.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/reflections/extinction.h"
#include "refinement/engine/reflections/integrated_data_writer.h"
#include "refinement/engine/reflections/integrated_slots.h"
#include "refinement/engine/reflections/integrated_structure_factors.h"
#include "refinement/engine/reflections/laue_data.h"
#include "refinement/engine/reflections/preferred_orientation.h"
#include "refinement/engine/reflections/search_tables.h"
#include "refinement/engine/structure_factors/fast_structure_factors.h"

namespace bremtok::engine {

namespace io = halvane::io;

// Calculates integrated intensities, adds slots that share one observation into groups, puts the
// groups into the normal equations and measures the agreement. The three pass functions walk a
// phase's slots from last to first, build each slot's value and its derivatives through the shared
// DERIV vector, and hand both to Accumulate_Observation_Group. They leave FF and CORR behind for
// Xtal_Agreement, so a pass must come before it. Xtal_Agreement in turn stores the phase's chi2,
// which the variances of a later pass can use.
void Observation_Group::Clear()
{
    S = 0.0f;
    std::fill(D.begin(), D.end(), 0.0f);
}

// Returns a variance v and a multiplier q, the weight being q / v. k is the coefficient of P^2 in
// scheme 2, chosen by the caller: the normal equations pass 0.01, the agreement factors 0.04.
Integrated_Weight Integrated_Variance(Integer n, Integer p, Real obs, Real sigma, Real calc, Real s, Real k)
{
    const Job_Model& m = Job();
    Integrated_Weight w;
    const Real s2 = sigma * sigma;
    switch (m.Patterns.Iwg(n)) {
        case 1: w.v = m.Reflections.Mean_Variance_Xtal(p, n); break;
        case 2: {
            // For obs = 90 and calc = 105, P is 100; with sigma = 5 and k = 0.01 the variance is
            // 25 + 100 = 125.
            const Real P = (2.0f * calc + obs) / 3.0f;
            w.v = s2 + k * P * P;
            break;
        }
        case 3: {
            const Weighting_Scheme& c = m.Patterns.WGHT(n);
            // A negative c weakens low-angle data: c = -2 and s = 0.5 give q = 1 - exp(-0.5) =
            // 0.39. A positive c strengthens high s, and a c within 1e-4 of 0 leaves q as it is.
            if (c.c < -1.0e-4f) w.q = 1.0f - std::exp(c.c * s * s);
            else if (c.c > 1.0e-4f) w.q = std::exp(c.c * s * s);
            // f sets the share of the observed value; f = 1/3 gives the same mixture as scheme 2.
            const Real P = c.f * obs + (1.0f - c.f) * calc;
            w.v = s2 + c.d + c.e * s + (c.a * P) * (c.a * P) + c.b * P;
            break;
        }
        default: w.v = s2; break;
    }
    const Real chi2 = m.Phases.Chi2_Xtal(p, n);
    // RMuc acts as a switch here. The chi2 is the one last stored by Xtal_Agreement, and a value
    // of 0.1 or less, such as 0 before any agreement pass, is ignored.
    if (m.Phases.RMuc(p, n) > 0.9f && chi2 > 0.1f) w.v *= chi2;
    // The callers divide by v, so a sigma of 0 must not leave it at 0.
    w.v = std::max(w.v, 1.0e-10f);
    return w;
}

// Adds slot h to the open group and, when h carries the observation, closes the group into the
// normal equations. ical and d must already contain scale and corrections; d holds the derivatives
// of ical itself, not relative ones.
void Accumulate_Observation_Group(Integer n, Integer p, Integer h, Real ical, const std::vector<Real>& d,
                                  Observation_Group& g)
{
    Job_Model& m = Job();
    const std::size_t np = g.D.size();
    // Added before the step is classified, because the slot that carries the observation
    // contributes to its own sum.
    g.S += ical;
    for (std::size_t i = 0; i < np && i < d.size(); ++i) g.D[i] += d[i];
    const Real iobs = m.Reflections.FOBS(h, n), sigma = m.Reflections.SIGM(h, n);
    switch (Classify_Group_Step(iobs, sigma, m.Phases.RMub(p, n), Integrated_Grouping(n, p))) {
        case Group_Step::Member: return;
        // A dropped observation takes the members gathered before it along, so that they do not
        // leak into the next group.
        case Group_Step::Dropped: g.Clear(); return;
        case Group_Step::Observed: break;
    }
    // The variance uses the sum of the whole group, not the last slot's value.
    const Integrated_Weight iw = Integrated_Variance(n, p, iobs, sigma, g.S, m.Reflections.REFS(h, 4, n), 0.01f);
    const Real w = iw.q * m.Phases.RMua(p, n) * m.Flags.W_PAT(n) / iw.v;
    const Real delta = iobs - g.S;
    auto& VX = m.Refined.VX;
    auto& RJAC = m.Refined.RJAC;
    for (std::size_t i = 0; i < np; ++i) {
        const Real di = g.D[i];
        // A zero derivative adds nothing to its row or to its right-hand side, so the inner loop
        // is saved.
        if (di == 0.0f) continue;
        const Integer ii = static_cast<Integer>(i) + 1;
        VX(ii) += w * di * delta;
        const Real wdi = w * di;
        // Only the upper triangle is summed. With w = 0.5, delta = 4 and D = (2, 3), VX gains 4
        // and 6, and RJAC gains 2 at (1,1), 3 at (1,2) and 4.5 at (2,2).
        for (std::size_t k = i; k < np; ++k) RJAC(ii, static_cast<Integer>(k) + 1) += wdi * g.D[k];
    }
    g.Clear();
}

// Counts distinct refined parameters: slots tied to one number count once, so numbers 4, 5 and 5
// give 2. The phase's atom parameters are added on top.
Integer Phase_Parameter_Count(Integer n, Integer p)
{
    const Job_Model& m = Job();
    const Integer npar = m.Flags.N_Refined_Params;
    std::set<Integer> own;
    for (Integer s = 1; s <= MPAR; ++s)
        if (const Integer c = m.Phase_Params.Phase_Par_Number(p, s, n); c >= 1 && c <= npar) own.insert(c);
    return static_cast<Integer>(own.size()) + m.Phases.Phase_Atom_Param_Count(p);
}

namespace {

bool Phase_Taken(const Job_Model& m, Integer n, Integer p) { return std::abs(m.Phases.Irf(p, n)) == 4 || m.Flags.Cry == 4; }

// The indices of slot r of phase p: integer, real (a satellite adds its propagation vector)
// and s2 = 1/(4 d^2) from the phase's metric slots.
struct Slot_Indices {
    std::array<Integer, 3> ih{};
    std::array<Real, 3> hr{};
    Integer ivk = 0;
    Real s2 = 0.0f;
};

// Each cross term is added once, so M must hold its off-diagonal elements with the factor 2 of the
// symmetric form already in them.
Real Quarter_Q(const Quadratic_Form& M, const std::array<Real, 3>& h)
{
    return 0.25f * (M[0][0] * h[0] * h[0] + M[1][1] * h[1] * h[1] + M[2][2] * h[2] * h[2] + M[1][2] * h[1] * h[2] +
                    M[0][2] * h[0] * h[2] + M[0][1] * h[0] * h[1]);
}

Slot_Indices Indices_Of(const Job_Model& m, Integer n, Integer p, Integer r, const Quadratic_Form& M)
{
    Slot_Indices x;
    const Irefs_Fields f = Unpack_Irefs(m.Reflections.IREFS(r, n));
    x.ih = {f.h, f.k, f.l};
    x.ivk = m.Reflections.IHKL(r, n);
    for (int c = 0; c < 3; ++c) x.hr[static_cast<std::size_t>(c)] = static_cast<Real>(x.ih[static_cast<std::size_t>(c)]);
    // An IHKL of 0 or outside the phase's propagation vectors leaves the integer indices, as for a
    // fundamental reflection.
    if (x.ivk >= 1 && x.ivk <= std::min<Integer>(m.Phases.Nvk(p), N_EQ))
        for (int c = 0; c < 3; ++c) x.hr[static_cast<std::size_t>(c)] += m.Phases.Kvec(p, x.ivk, c + 1);
    x.s2 = Quarter_Q(M, x.hr);
    return x;
}

// The scale of a scale set or domain d, and the terms of its parameters written into DERIV
// (DERIV already multiplied by the scale): the set's own factor F2 there, or with domains the
// overall scale's f_d F2 and the fractions' +-sigma1 F2.
struct Scale_Model {
    Integer n = 0, p = 0, npar = 0;
    bool domains = false;
    Real Scale(Integer d) const
    {
        const Job_Model& m = Job();
        if (!domains) return m.Phase_Params.Phase_Par(p, Scale_Slot(d), n);
        // The sign of a domain code does not matter for its fraction, hence the absolute value.
        return m.Phase_Params.Phase_Par(p, 1, n) * Domain_Fraction(n, p, std::abs(d));
    }
    void Terms(Integer d, Real F2) const
    {
        Job_Model& m = Job();
        auto& D = m.Refined.DERIV;
        auto code = [&](Integer slot) { return m.Phase_Params.Phase_Par_Number(p, slot, n); };
        auto in = [&](Integer c) { return c >= 1 && c <= npar; };
        d = std::abs(d);
        if (!domains) {
            // Assigned, not added: the scale's entry is F2 without the scale itself, so the caller
            // must multiply DERIV by the scale before this call and not after it.
            if (const Integer c = code(Scale_Slot(d)); in(c)) D(c) = F2;
            return;
        }
        const Real s1 = m.Phase_Params.Phase_Par(p, 1, n);
        if (const Integer c = code(1); in(c)) D(c) = Domain_Fraction(n, p, d) * F2;
        const Integer N = m.Phases.N_Domains(p);
        // The last domain takes what the others leave, so it has no fraction of its own. With N =
        // 3, domain 2 adds s1 * F2 to the entry of slot Scale_Slot(3), while domain 3 subtracts it
        // from those of Scale_Slot(2) and Scale_Slot(3).
        if (d < N) {
            if (const Integer c = code(Scale_Slot(d + 1)); in(c)) D(c) += s1 * F2;
        } else if (d == N) {
            for (Integer i = 1; i < N; ++i)
                if (const Integer c = code(Scale_Slot(i + 1)); in(c)) D(c) -= s1 * F2;
        }
    }
};

void Clear_Deriv(Job_Model& m, Integer npar)
{
    auto& D = m.Refined.DERIV;
    // DERIV may be unallocated or shorter than npar, as in a job that refines nothing.
    const Integer top = D.allocated() ? std::min<Integer>(npar, static_cast<Integer>(D.extent(1))) : 0;
    for (Integer i = 1; i <= top; ++i) D(i) = 0.0f;
}

}  // namespace

// Decides whether a simulation may use the precomputed tables in place of the full structure
// factor. One failed condition sends the whole phase to the full calculation, never single
// reflections.
bool Simulation_Uses_Search_Table(Integer n, Integer p)
{
    const Job_Model& m = Job();
    if (m.Phases.Jbt(p) != 0 || m.Phases.Irf(p, n) == -4) return false;
    if (std::abs(m.Xtal.Phase_ipow(p, n)) >= 2 || std::abs(m.Xtal.itypd) >= 2) return false;
    const Integer rpa = m.Flags.Rpa;
    if (m.Patterns.Fou(n) != 0 || rpa == -1 || rpa == -4 || rpa == -5) return false;
    const Integrated_Phase_Args a = Integrated_Phase(p);
    // One atom without a species in this pattern, or with both In and Fin set, rules the table out
    // for the phase.
    for (Integer row = a.offset + 1; row <= a.offset + a.nat && row <= NATS; ++row) {
        if (m.Scattering.Atom_Species(row, n) < 1) return false;
        if (m.Atoms.In(row) != 0 && m.Atoms.Fin(row) != 0) return false;
    }
    const Integrated_Block b = Integrated_Phase_Block(n, p);
    // Slots times atoms, in 64 bits so that the product cannot overflow before the comparison:
    // 5000 slots and 40 atoms need a MaxPOINT of at least 200000.
    const long long size = static_cast<long long>(std::max<Integer>(b.last - b.first + 1, 0)) * std::max<Integer>(a.nat, 0);
    return size <= m.Dimensions.MaxPOINT;
}

namespace {

// One pass over the integrated phases of pattern n. With derivatives the groups go into the
// normal equations; without (simulation) only FF, CORR and the magnetic parts are set, and
// every reflection is calculated whatever its code.
void Xtal_Pass(Integer n, Integer npar, bool domains, bool derivatives)
{
    Job_Model& m = Job();
    Pattern_Reflections& rf = m.Reflections;
    const Integer saved_npar = m.Flags.N_Refined_Params;
    // The routines called below read this global count, so a simulation sets it to 0 for the time
    // of the pass. It is restored at the end; a return added in between would leave the job with
    // no refined parameters.
    if (!derivatives) m.Flags.N_Refined_Params = 0;
    const Integer np = derivatives ? npar : 0;
    Observation_Group group(np);
    std::vector<Real> dh(static_cast<std::size_t>(np), 0.0f);
    auto& D = m.Refined.DERIV;
    auto deriv_times = [&](Real f) {
        for (Integer i = 1; i <= np; ++i) D(i) *= f;
    };
    // The extinction factor of slot j and its parameters' terms; the structural derivatives of
    // F2 in DERIV reach the calculated value through F2 CORR(F2), so they take the factor
    // (CORR + F2 dCORR/dF2)/CORR, the product with CORR being formed later.
    std::vector<Real> held(static_cast<std::size_t>(np), 0.0f);
    auto extinction = [&](Integer p, Integer j, const std::array<Real, 3>& hr, Real s2, Real lambda, Real F2) {
        // The structural derivatives are put aside and DERIV is emptied, so that the terms written
        // by Extinction_Correction stay apart and do not get the factor k.
        for (Integer i = 1; i <= np; ++i) {
            held[static_cast<std::size_t>(i - 1)] = D(i);
            D(i) = 0.0f;
        }
        Real dcorr = 0.0f;
        Extinction_Correction(n, j, p, hr, s2, lambda, np > 0 ? &dcorr : nullptr);
        const Real corr = rf.CORR(j, n);
        // With CORR = 0.8, F2 = 10 and dcorr = -0.02 the factor is (0.8 - 0.2) / 0.8 = 0.75: a
        // quarter of a structural change is lost to stronger extinction. A CORR of 0 would make
        // the division impossible, so k is 1 then.
        const Real k = corr > 0.0f ? (corr + F2 * dcorr) / corr : 1.0f;
        for (Integer i = 1; i <= np; ++i) D(i) += k * held[static_cast<std::size_t>(i - 1)];
    };
    for (Integer p = 1; p <= std::min<Integer>(m.Flags.Nph, NPHT); ++p) {
        if (!Phase_Taken(m, n, p)) continue;
        const Integrated_Block b = Integrated_Phase_Block(n, p);
        const Quadratic_Form M = Metric_Form(p, n);
        const Integrated_Phase_Args a = Integrated_Phase(p);
        const Real c2 = m.Phase_Params.Phase_Par(p, 35, n);
        const Integer c2_code = m.Phase_Params.Phase_Par_Number(p, 35, n);
        const bool half = Half_Lambda_Active(n, p);
        const Real lambda0 = m.Xtal.Phase_Lambda(p, n);
        const bool own_lambda = m.Phases.Jtyp(p, n) == -1;
        // Domains count only where the caller asks for them and the phase has some; otherwise the
        // codes select scale sets.
        const Scale_Model sm{n, p, np, domains && m.Phases.N_Domains(p) > 0};
        const bool flipping = std::abs(m.Phases.Jbt(p)) == 10 && m.Xtal.Phase_itypd(p, n) == 2;
        // The simulation takes the searches' structure factors wherever they give the same F2.
        const bool table = !derivatives && Simulation_Uses_Search_Table(n, p);
        // The tables cover the phase's whole block and must exist before Fast_Structure_Factors
        // reads them slot by slot.
        if (table) Precompute_Search_Tables(n, p, a.offset, b.last, b.first, Phase_Metric(n, p));
        const Real L = m.Phases.Symm_Factor(p);
        group.Clear();
        Integer partners = 0;
        // Walked from last to first, as in Xtal_Agreement. Group members come before the slot that
        // closes their group in this order, so both loops must keep the same direction.
        for (Integer h = b.last; h >= b.first; --h) {
            const Slot_Indices x = Indices_Of(m, n, p, h, M);
            Clear_Deriv(m, np);
            std::fill(dh.begin(), dh.end(), 0.0f);
            const Integer icod = rf.ICOD(h, n);
            const Integer iww = Partner_Set(h, n);
            const Real lambda = own_lambda ? rf.REFS(h, 5, n) : lambda0;
            Real sigma = 0.0f;
            bool calculated = true;
            Integer set = icod;
            // With code 0 the slot's own reflection is not calculated in a refinement. Its value
            // is 0 unless a lambda/2 partner contributes; the slot still goes to the group,
            // because its observation may have to close one.
            if (icod == 0 && derivatives) {
                rf.FF(h, n) = 0.0f;
                rf.CORR(h, n) = 1.0f;
                if (!half || iww == 0) {
                    Accumulate_Observation_Group(n, p, h, 0.0f, dh, group);
                    continue;
                }
                calculated = false;
                // The slot has no set of its own, so the partner's set supplies the scale.
                set = iww;
                sigma = sm.Scale(set);
            } else if (flipping) {
                // The routine's result is the ratio itself, its derivatives as they are.
                rf.FF(h, n) = Xtal_Reflection_F2(n, h, p, a, x.ih, x.hr, x.s2);
                rf.CORR(h, n) = 1.0f;
                // A simulation can reach this with code 0, which stands for no set; the first one
                // is used.
                if (set == 0) set = 1;
                sigma = 1.0f;
                for (Integer i = 1; i <= np; ++i) dh[static_cast<std::size_t>(i - 1)] = D(i);
            } else {
                Real F2 = 0.0f;
                if (table) {
                    Fast_Structure_Factors(n, b.last, h, p, a.nsym, a.nat, a.offset, a.cen, x.hr, x.s2, F2);
                    // Stored as the full structure factor stores them: with the centring factor.
                    rf.ASFA(h, n) *= L;
                    rf.BSFA(h, n) *= L;
                } else {
                    F2 = Xtal_Reflection_F2(n, h, p, a, x.ih, x.hr, x.s2);
                }
                rf.FF(h, n) = F2;
                if (set == 0) set = 1;
                sigma = sm.Scale(set);
                extinction(p, h, x.hr, x.s2, lambda, F2);
                // The order matters: the scale multiplies the structural and extinction terms
                // first, then Terms writes the scale's own entries, and CORR multiplies everything
                // last.
                deriv_times(sigma);
                sm.Terms(set, F2);
                for (Integer i = 1; i <= np; ++i) dh[static_cast<std::size_t>(i - 1)] = rf.CORR(h, n) * D(i);
            }
            Real H2 = 0.0f;
            if (half && iww != 0) {
                // Partners are numbered in the order of the walk. Xtal_Agreement counts them again
                // under the same condition to find their slots, so both conditions must change
                // together.
                const Integer j = Half_Lambda_Partner_Slot(n, p, ++partners);
                Prepare_Half_Lambda_Partner(n, p, h, j, x.ih, x.s2);
                // Half the wavelength reflects at the same angle from the doubled indices: (1, 0,
                // 2) gives (2, 0, 4), and s2, quadratic in the indices, grows by 4.
                const std::array<Integer, 3> ih2{2 * x.ih[0], 2 * x.ih[1], 2 * x.ih[2]};
                const std::array<Real, 3> hr2{2.0f * x.hr[0], 2.0f * x.hr[1], 2.0f * x.hr[2]};
                const Real s2_2 = 4.0f * x.s2;
                // The main reflection's derivatives are already in dh, so DERIV is free for the
                // partner.
                Clear_Deriv(m, np);
                const Real F2_2 = Xtal_Reflection_F2(n, j, p, a, ih2, hr2, s2_2);
                rf.FF(j, n) = F2_2;
                extinction(p, j, hr2, s2_2, 0.5f * lambda, F2_2);
                const Real corr2 = rf.CORR(j, n);
                deriv_times(sigma);
                // A flipping partner's ratio holds its magnetic scale inside: its derivative is the routine's.
                if (!flipping) sm.Terms(set, F2_2);
                // Added to the main reflection's terms, since both parts belong to one observed
                // intensity.
                for (Integer i = 1; i <= np; ++i) dh[static_cast<std::size_t>(i - 1)] += c2 * corr2 * D(i);
                // The intensity is linear in c2, so its derivative is the partner's scaled and
                // corrected F2.
                if (c2_code >= 1 && c2_code <= np) dh[static_cast<std::size_t>(c2_code - 1)] += sigma * F2_2 * corr2;
                // Without the scale, which multiplies both parts together where ical is formed.
                H2 = c2 * F2_2 * corr2;
            }
            // A simulation needs no groups: FF and CORR of the slot and of its partner are its
            // results.
            if (!derivatives) continue;
            const Real ical = sigma * (H2 + (calculated ? rf.FF(h, n) * rf.CORR(h, n) : 0.0f));
            Accumulate_Observation_Group(n, p, h, ical, dh, group);
        }
    }
    m.Flags.N_Refined_Params = saved_npar;
    Report_Extinction_Warning();
}


// The correction of Laue observation h (counted observation number k): geometric factor,
// extinction, incident spectrum and detector efficiency into CORR, their refined coefficients'
// relative derivatives into DERIV, the factors into the observation list. Returns the
// logarithmic derivative of the extinction factor with respect to F2 (times F2), through which
// the structural derivatives reach the calculated value.
Real Incident_Spectrum_Interpolate(Integer n, Integer h, Integer p, const std::array<Real, 3>& hr, Real stl, Real lambda,
                                   Real F2, Laue_Observation& o)
{
    Job_Model& m = Job();
    Pattern_Reflections& rf = m.Reflections;
    const Pattern_Setup& ps = m.Patterns;
    auto& D = m.Refined.DERIV;
    const Integer npar = m.Flags.N_Refined_Params;
    // Writes a derivative only when the code names a refined parameter, so that fixed parameters
    // and code 0 stay out of DERIV.
    auto put = [&](Integer code, Real v) {
        if (code >= 1 && code <= npar) D(code) = v;
    };
    const Integer inc = ps.Inc_Spect(n), absm = ps.Abs_Model(n), eff = ps.Det_Eff(n);
    const bool plain = inc == 0 && absm == 0 && eff == 0;
    // Without a spectrum, absorption or efficiency model the geometric factor is taken as 1.
    Real c0 = plain ? 1.0f : rf.REFS(h, 3, n);
    if (m.Phases.Nvk_Negative(p) == "Y" && m.Phases.Eff_Moment(p) && rf.IHKL(h, n) != 0)
        c0 *= static_cast<Real>(m.Phases.Nvk(p));
    Real& corr = rf.CORR(h, n);
    corr = c0;
    // The extinction formulas divide by quantities that vanish with zero indices, so such a slot
    // keeps only its geometric factor.
    if (std::fabs(hr[0]) + std::fabs(hr[1]) + std::fabs(hr[2]) <= 1.0e-5f) return 0.0f;
    Real dlny = 0.0f;
    const Integer iext = m.Phase_Params.Ext_Model(p);
    const Real st = lambda * stl;
    auto warn = [&] {
        std::string text(120, ' ');
        io::Write_Internal(text, "(a,3f8.2,a)", {" ----> WARNING!: Extinction correction fixed to 1.0 for reflection: ", hr[0],
                                                 hr[1], hr[2], "  Check cell parameters !!!"});
        m.Flags.Extinction_Warning_Text = text;
        m.Flags.Extinction_Warning = true;
    };
    Real y = 1.0f;
    if (iext == 1 || iext == 4) {
        // st is the sine of the Bragg angle; above 1 no angle exists. Model 4 leaves at once with
        // CORR = c0, while model 1 goes on with y = 1 to the spectrum and the efficiency.
        if (std::fabs(st) > 1.0f) {
            warn();
            if (iext == 4) return 0.0f;
        } else {
            const Real sin2t = std::sin(2.0f * std::asin(st));
            auto& pp = m.Phase_Params;
            if (iext == 1) {
                // A reference: a negative coefficient is replaced by 1e-5 in the parameter table
                // itself and keeps that value after the call.
                Real& g = pp.Phase_Par(p, 13, n);
                if (g < 0.0f) g = 1.0e-5f;
                const Real x = 0.001f * lambda * lambda * lambda * F2 / sin2t;
                // With g * x = 0.5625, y is 1 / 1.25 = 0.8, and the logarithmic slope below
                // becomes -0.5 * (1 - 0.64) = -0.18.
                y = 1.0f / std::sqrt(1.0f + g * x);
                // The derivative of ln y with respect to g. The entries written here are relative;
                // Laue_Pass multiplies them by the intensity later.
                put(pp.Phase_Par_Number(p, 13, n), -0.5f * x * y * y);
            } else {
                const Real kappa = (m.Phases.Jtyp(p, n) == 0 || m.Phases.Jtyp(p, n) == 2) ? 1.0e-6f : 0.001f;
                const Real a = kappa * lambda * lambda * lambda * F2 / sin2t * 0.25f / (stl * stl);
                // The order hh, kk, ll, hk, hl, kl must match the six coefficients in slots 13 to
                // 18.
                const std::array<Real, 6> q{hr[0] * hr[0], hr[1] * hr[1], hr[2] * hr[2], hr[0] * hr[1], hr[0] * hr[2], hr[1] * hr[2]};
                Real Q = 0.0f;
                for (int i = 0; i < 6; ++i) Q += pp.Phase_Par(p, 13 + i, n) * q[static_cast<std::size_t>(i)];
                y = 1.0f / std::sqrt(1.0f + a * Q);
                for (int i = 0; i < 6; ++i) put(pp.Phase_Par_Number(p, 13 + i, n), -0.5f * a * y * y * q[static_cast<std::size_t>(i)]);
            }
            // y = (1 + c F2)^(-1/2): d ln y / d ln F2 = -(1 - y^2)/2.
            dlny = -0.5f * (1.0f - y * y);
            o.ext = y;
        }
    }
    corr = c0 * y;
    // No spectrum or efficiency applies, so the flux and eff fields of o keep their initial
    // values.
    if (plain) return dlny;
    std::vector<Real> d;
    Real phi = 1.0f;
    if (inc == 1) {
        // Counts the leading coefficients up to the first that is practically 0: 0.5, 0.2, 0, 0.1
        // gives k = 2 and the fourth is not used.
        Integer k = 0;
        while (k < 60 && std::fabs(m.Globals.Pattern_Par(41 + k, n)) > 1.0e-10f) ++k;
        if (k > 0) {
            Laue_Chebyshev_Terms(n, lambda, k, d);
            Real sum = 0.0f;
            for (Integer j = 1; j <= k; ++j) sum += m.Globals.Pattern_Par(40 + j, n) * d[static_cast<std::size_t>(j - 1)];
            // The exponential keeps the flux positive and makes each coefficient's relative
            // derivative simply minus its polynomial term.
            phi = std::exp(-sum);
            for (Integer j = 1; j <= k; ++j) put(m.Globals.Pattern_Par_Number(40 + j, n), -d[static_cast<std::size_t>(j - 1)]);
        }
    } else if (inc == 2) {
        const Integer np = ps.Histogram_Points(n);
        if (np >= 2 && ps.Spectrum_Histogram.allocated()) {
            std::vector<float> L(static_cast<std::size_t>(np));
            for (Integer j = 1; j <= np; ++j) L[static_cast<std::size_t>(j - 1)] = ps.Spectrum_Histogram(j, n);
            // Clamped to the last interval: a wavelength at or beyond the last point reads no
            // point past the histogram.
            const int j = std::clamp(halvane::mathgen::Locate_Interval_N(L, np, lambda), 1, np - 1);
            const Real L1 = L[static_cast<std::size_t>(j - 1)], L2 = L[static_cast<std::size_t>(j)];
            // Two equal abscissae give t = 0 instead of a division by 0, and the clamp holds the
            // end value outside the histogram. Between 1.0 and 1.2 a wavelength of 1.05 gives t =
            // 0.25.
            const Real t = L2 != L1 ? std::clamp((lambda - L1) / (L2 - L1), 0.0f, 1.0f) : 0.0f;
            phi = m.Points.BK(j, n) + t * (m.Points.BK(j + 1, n) - m.Points.BK(j, n));
        }
    } else if (inc > 2) {
        // Above 2, the value of Inc_Spect is itself the number of interpolation points.
        const Integer np = inc;
        std::vector<float> L(static_cast<std::size_t>(np));
        for (Integer j = 1; j <= np; ++j) L[static_cast<std::size_t>(j - 1)] = ps.Bkg_Pos(j, n);
        const int j = halvane::mathgen::Locate_Interval_N(L, np, lambda);
        // Outside the points the flux stays 1 and its coefficients get no derivative; only the
        // message tells of it.
        if (lambda < L.front() || lambda > L.back() || j == 0) {
            Write_Message("  Error in Incident_Spectrum_Interpolate");
        } else {
            // A wavelength equal to the last point may fall in the interval after it; it is taken
            // with the last pair at t = 1.
            const int jj = std::min(j, np - 1);
            const Real L1 = L[static_cast<std::size_t>(jj - 1)], L2 = L[static_cast<std::size_t>(jj)];
            const Real t = (lambda - L1) / (L2 - L1);
            const Real S1 = m.Globals.Pattern_Par(40 + jj, n), S2 = m.Globals.Pattern_Par(41 + jj, n);
            phi = S1 + t * (S2 - S1);
            // Relative derivatives again: S1 = 2, S2 = 4 and t = 0.25 give phi = 2.5 and entries
            // of 0.3 and 0.1, and a vanishing phi gives 0.
            const Real inv = std::fabs(phi) < 1.0e-10f ? 0.0f : 1.0f / phi;
            put(m.Globals.Pattern_Par_Number(40 + jj, n), (1.0f - t) * inv);
            put(m.Globals.Pattern_Par_Number(41 + jj, n), t * inv);
        }
    }
    o.flux = phi;
    corr *= phi;
    Real e = 1.0f;
    const Real cnu = std::cos(rf.BETI(h, n) * static_cast<Real>(M_PI / 180.0));
    // Here 0 still applies the 1/cos factor of the angle in BETI, 1 the polynomial; any other
    // value leaves e at 1.
    if (eff == 0) {
        e = 1.0f / cnu;
    } else if (eff == 1) {
        Laue_Chebyshev_Terms(n, lambda, 12, d);
        Real sum = 0.0f;
        for (Integer k = 1; k <= 12; ++k) sum += m.Globals.Pattern_Par(k, n) * d[static_cast<std::size_t>(k - 1)];
        e = 1.0f + sum / cnu;
        // Each coefficient enters e as its polynomial term over cnu; dividing by e as well makes
        // the entry relative.
        const Real inv = std::fabs(e) < 1.0e-10f ? 0.0f : 1.0f / (cnu * e);
        for (Integer k = 1; k <= 12; ++k) put(m.Globals.Pattern_Par_Number(k, n), d[static_cast<std::size_t>(k - 1)] * inv);
    }
    o.eff = e;
    o.hkl = {static_cast<Integer>(std::lround(hr[0])), static_cast<Integer>(std::lround(hr[1])),
             static_cast<Integer>(std::lround(hr[2]))};
    corr *= e;
    return dlny;
}

void Laue_Pass(Integer n, Integer npar)
{
    Job_Model& m = Job();
    Pattern_Reflections& rf = m.Reflections;
    Laue_Tables& lt = Laue_Work();
    auto& D = m.Refined.DERIV;
    const Integer np = npar;
    // Clears the pattern's whole FF column, so that slots of phases skipped below hold 0 and not
    // an earlier cycle's value.
    for (Integer h = 1; h <= m.Dimensions.MaxREFLX; ++h) rf.FF(h, n) = 0.0f;
    Observation_Group group(np);
    std::vector<Real> dh(static_cast<std::size_t>(np), 0.0f);
    Integer counted = 0;
    for (Integer p = 1; p <= std::min<Integer>(m.Flags.Nph, NPHT); ++p) {
        Laue_Unique& u = lt.unique[static_cast<std::size_t>(p)];
        if (m.Phases.Contributes(p, n) == 0 || u.hkl.empty()) continue;
        const Integrated_Block b = Integrated_Phase_Block(n, p);
        const Integrated_Phase_Args a = Integrated_Phase(p);
        const std::size_t nu = u.hkl.size();
        // The slot of each unique reflection's first observation: the structure factor's
        // stored parts stand there and are copied to the other observations of it.
        std::vector<Integer> first(nu, 0);
        // The walk runs downwards, so the first observation of a unique reflection is the one in
        // its highest slot.
        for (Integer h = b.last; h >= b.first; --h) {
            const Integer k = m.Points.KR(h, n);
            if (k >= 1 && static_cast<std::size_t>(k) <= nu && first[static_cast<std::size_t>(k - 1)] == 0)
                first[static_cast<std::size_t>(k - 1)] = h;
        }
        // One row of np derivatives per unique reflection: the structure factor is calculated once
        // and serves all its observations, which differ in wavelength and corrections.
        std::vector<Real> stored(nu * static_cast<std::size_t>(np), 0.0f);
        for (std::size_t q = 0; q < nu; ++q) {
            if (!u.needed[q] || first[q] == 0) continue;
            const auto& hk = u.hkl[q];
            const std::array<Real, 3> hr{static_cast<Real>(hk[0]), static_cast<Real>(hk[1]), static_cast<Real>(hk[2])};
            // DERIV is shared; without this the previous reflection's derivatives would remain in
            // entries that the next one does not write.
            Clear_Deriv(m, np);
            u.f2[q] = Laue_Reflection_F2(n, first[q], p, a, hk, hr, u.stl[q] * u.stl[q], 0);
            for (Integer i = 1; i <= np; ++i) stored[q * static_cast<std::size_t>(np) + static_cast<std::size_t>(i - 1)] = D(i);
        }
        group.Clear();
        for (Integer h = b.last; h >= b.first; --h) {
            Clear_Deriv(m, np);
            const Integer k = m.Points.KR(h, n);
            // A slot that points to no unique reflection is left out altogether and does not touch
            // the open group.
            if (k < 1 || static_cast<std::size_t>(k) > nu) continue;
            const std::size_t q = static_cast<std::size_t>(k - 1);
            std::fill(dh.begin(), dh.end(), 0.0f);
            Real ical = 0.0f;
            if (rf.ICOD(h, n) != 0) {
                // The reference o is taken after the resize, because growing the list can move its
                // elements.
                if (static_cast<std::size_t>(counted) >= lt.obs.size()) lt.obs.resize(static_cast<std::size_t>(counted) + 64);
                Laue_Observation& o = lt.obs[static_cast<std::size_t>(counted++)];
                o = Laue_Observation{};
                const Integer set = std::abs(rf.ICOD(h, n));
                const Real sigma = m.Phase_Params.Phase_Par(p, Scale_Slot(set), n);
                const Real lambda = rf.REFS(h, 5, n);
                o.lambda = lambda;
                const Real F2 = u.f2[q];
                const auto& hk = u.hkl[q];
                const std::array<Real, 3> hr{static_cast<Real>(hk[0]), static_cast<Real>(hk[1]), static_cast<Real>(hk[2])};
                // Turned into relative derivatives by dividing by F2, to match those of the
                // corrections. An F2 near 0 has no usable relative derivative and gets 0.
                for (Integer i = 1; i <= np; ++i)
                    D(i) = F2 < 1.0e-10f ? 0.0f : stored[q * static_cast<std::size_t>(np) + static_cast<std::size_t>(i - 1)] / F2;
                if (first[q] != h) {
                    rf.FHASEN(h, n) = rf.FHASEN(first[q], n);
                    rf.ASFA(h, n) = rf.ASFA(first[q], n);
                    rf.BSFA(h, n) = rf.BSFA(first[q], n);
                    Magnetic_F2(h, n) = Magnetic_F2(first[q], n);
                }
                // The structural terms also move the extinction factor: (1 + d ln y/d ln F2).
                std::vector<Real> structural(static_cast<std::size_t>(np));
                // DERIV is emptied because the correction writes its own relative terms there; the
                // structural ones return afterwards with the extinction slope.
                for (Integer i = 1; i <= np; ++i) {
                    structural[static_cast<std::size_t>(i - 1)] = D(i);
                    D(i) = 0.0f;
                }
                const Real dlny = Incident_Spectrum_Interpolate(n, h, p, hr, u.stl[q], lambda, F2, o);
                // With the slope of -0.18 from y = 0.8, a structural change of 1 per cent moves
                // the calculated value by 0.82 per cent.
                for (Integer i = 1; i <= np; ++i) D(i) += (1.0f + dlny) * structural[static_cast<std::size_t>(i - 1)];
                ical = rf.CORR(h, n) * sigma * F2;
                // The intensity is linear in the scale, so the relative derivative is 1/sigma.
                if (const Integer c = m.Phase_Params.Phase_Par_Number(p, Scale_Slot(set), n); c >= 1 && c <= np)
                    D(c) = sigma < 1.0e-15f ? 0.0f : 1.0f / sigma;
                // One multiplication by the intensity turns the sum of all relative terms into the
                // absolute derivatives that the group expects.
                for (Integer i = 1; i <= np; ++i) dh[static_cast<std::size_t>(i - 1)] = D(i) * ical;
                rf.FF(h, n) = F2;
            } else {
                rf.FF(h, n) = 0.0f;
                rf.CORR(h, n) = 1.0f;
            }
            Accumulate_Observation_Group(n, p, h, ical, dh, group);
        }
    }
    // Cuts the spare entries left by growing in steps, and those of a longer earlier pass, so the
    // list holds just the counted observations.
    lt.obs.resize(static_cast<std::size_t>(counted));
    Report_Extinction_Warning();
}

// The domain variant: F2 per observation, extinction of the reflections stage, the twin
// fractions of the scale.
void Laue_Domain_Pass(Integer n, Integer npar)
{
    Job_Model& m = Job();
    Pattern_Reflections& rf = m.Reflections;
    auto& D = m.Refined.DERIV;
    const Integer np = npar;
    Observation_Group group(np);
    std::vector<Real> dh(static_cast<std::size_t>(np), 0.0f);
    for (Integer p = 1; p <= std::min<Integer>(m.Flags.Nph, NPHT); ++p) {
        if (!Phase_Taken(m, n, p)) continue;
        const Integrated_Block b = Integrated_Phase_Block(n, p);
        const Integrated_Phase_Args a = Integrated_Phase(p);
        const Quadratic_Form M = Metric_Form(p, n);
        // A phase without domains in this pass uses its scale sets.
        const Scale_Model sm{n, p, np, m.Phases.N_Domains(p) > 0};
        group.Clear();
        for (Integer h = b.last; h >= b.first; --h) {
            // Done for slots with code 0 too, whose dh and ical stay 0 while they still take part
            // in the grouping.
            Clear_Deriv(m, np);
            std::fill(dh.begin(), dh.end(), 0.0f);
            const Slot_Indices x = Indices_Of(m, n, p, h, M);
            Real ical = 0.0f;
            const Integer icod = rf.ICOD(h, n);
            if (icod != 0) {
                const Real F2 = Laue_Reflection_F2(n, h, p, a, x.ih, x.hr, x.s2, x.ivk);
                rf.FF(h, n) = F2;
                const Real lambda = m.Phases.Jtyp(p, n) == -1 ? rf.REFS(h, 5, n) : m.Xtal.Phase_Lambda(p, n);
                Real dcorr = 0.0f;
                std::vector<Real> structural(static_cast<std::size_t>(np));
                for (Integer i = 1; i <= np; ++i) {
                    structural[static_cast<std::size_t>(i - 1)] = D(i);
                    D(i) = 0.0f;
                }
                Extinction_Correction(n, h, p, x.hr, x.s2, lambda, np > 0 ? &dcorr : nullptr);
                const Real corr = rf.CORR(h, n);
                // The same factor as in Xtal_Pass: CORR is multiplied in further down, so here the
                // structural terms only need the relative change.
                const Real k = corr > 0.0f ? (corr + F2 * dcorr) / corr : 1.0f;
                for (Integer i = 1; i <= np; ++i) D(i) += k * structural[static_cast<std::size_t>(i - 1)];
                const Real sigma = sm.Scale(icod);
                // The scale comes before Terms, whose entries must not be multiplied by it.
                for (Integer i = 1; i <= np; ++i) D(i) *= sigma;
                sm.Terms(icod, F2);
                ical = sigma * F2 * corr;
                for (Integer i = 1; i <= np; ++i) dh[static_cast<std::size_t>(i - 1)] = corr * D(i);
            } else {
                rf.FF(h, n) = 0.0f;
                rf.CORR(h, n) = 1.0f;
            }
            Accumulate_Observation_Group(n, p, h, ical, dh, group);
        }
    }
    Report_Extinction_Warning();
}

const char* Dashes = "     -----------------------------------------------------";

}  // namespace

void Xtal_Intensities(Integer n, Integer npar) { Xtal_Pass(n, npar, false, true); }
void Laue_Intensities(Integer n, Integer npar) { Laue_Pass(n, npar); }
void Laue_Intensities_Domains(Integer n, Integer npar) { Laue_Domain_Pass(n, npar); }
void Xtal_Intensities_Domains(Integer n, Integer npar) { Xtal_Pass(n, npar, true, true); }

void Simulate_Xtal_Intensities(Integer n)
{
    // With npar = 0 and derivatives off, the pass fills FF and CORR and leaves the normal
    // equations alone.
    const Job_Model& m = Job();
    Xtal_Pass(n, 0, m.Phases.Any_Domains, false);
}

void Write_Xtal_Summary(Integer n, Integer p, Integer mode, const Xtal_Factors& f)
{
    const Job_Model& m = Job();
    const Integer nvk = m.Phases.Nvk(p);
    const bool clusters = std::abs(m.Xtal.Phase_ipow(p, n)) >= 2;
    const bool flipping = !clusters && m.Xtal.Phase_itypd(p, n) == 2;
    const bool standard = !clusters && !flipping;
    // The three layouts take 4, 6 and 5 values, phase number included. write_block must pass its
    // list in the order of the layout chosen here, since the formats are matched to the values by
    // position alone.
    const std::string block =
        clusters ? "(' => Phase:',i3/' =>    RF2 -factor : ',g10.3/' =>    RF2w-factor : ',g10.3/ ' =>    Chi2(Intens): ',g10.3)"
        : flipping
            ? std::string("(' => Phase:',i3/' =>    RFlip-factor      = 100 x      Sum{ |Flipobs-Flipcalc|}   /Sum{ "
                          "|Flipobs|}        = ',g11.4/' =>    RFlipW-factor     = 100 x SQRT(Sum{w|Flipobs-Flipcalc|^2} "
                          "/Sum{w|Flipobs|^2})     = ',g11.4/") +
                  "' =>    R(1-Flip)-factor  = 100 x      Sum{ |Flipobs-Flipcalc|}   /Sum{ |1.0-Flipobs|}    = ',g11.4/" +
                  "' =>    R(1-Flip)W-factor = 100 x SQRT(Sum{w|Flipobs-Flipcalc|^2} /Sum{w|1.0-Flipobs|^2}) = ',g11.4/" +
                  "' =>    Chi2(I+/I-)       =           (Sum{w|Flipobs-Flipcalc|^2})/(N-P)                  = ',g11.4)"
            : "(' => Phase:',i3/' =>    RF2 -factor : ',g10.3/' =>    RF2w-factor : ',g10.3/ ' =>    RF  -factor : ',g10.3/' =>    Chi2(Intens): ',g10.3)";
    auto write_block = [&](int unit) {
        if (clusters) io::Write_Formatted(unit, block, {p, f.RF2, f.RF2w, f.Chi2});
        else if (flipping) io::Write_Formatted(unit, block, {p, f.RFlip, f.RFlipW, f.RF2, f.RF2w, f.Chi2});
        else io::Write_Formatted(unit, block, {p, f.RF2, f.RF2w, f.RF, f.Chi2});
    };
    // Mode 0 reports a cycle as messages and on unit 7, mode 1 writes the final block on units 7
    // and 8; another mode, such as 2, writes nothing.
    if (mode == 0) {
        Write_Message_Value(" => Phase:", p, 0.0f, 1);
        if (flipping) {
            Write_Message_Value(" =>    R(Flip)   -factor : ", 0, f.RFlip, 2);
            Write_Message_Value(" =>    R(Flip)W  -factor : ", 0, f.RFlipW, 2);
            Write_Message_Value(" =>    R(1-Flip) -factor : ", 0, f.RF2, 2);
            Write_Message_Value(" =>    R(1-Flip)W-factor : ", 0, f.RF2w, 2);
            Write_Message_Value(" =>    Chi2(I+/I-)       : ", 0, f.Chi2, 2);
        } else {
            Write_Message_Value(" =>    RF2 -factor : ", 0, f.RF2, 2);
            Write_Message_Value(" =>    RF2w-factor : ", 0, f.RF2w, 2);
            if (standard) Write_Message_Value(" =>    RF  -factor : ", 0, f.RF, 2);
            Write_Message_Value(" =>    Chi2(Intens): ", 0, f.Chi2, 2);
        }
        if (standard && nvk != 0) {
            Write_Message_Value(" => RF2-satellites : ", 0, f.RF2_sat, 2);
            Write_Message_Value(" => RF -satellites : ", 0, f.RF_sat, 2);
        }
        write_block(7);
    } else if (mode == 1) {
        for (int unit : {7, 8}) {
            io::Write_Formatted(unit, "(/a)", {Dashes});
            io::Write_Formatted(unit, "(a,i3)", {"     R-Factors and Chi2 for Integrated Intensity Pattern #", n});
            io::Write_Formatted(unit, "(a)", {Dashes});
        }
        write_block(8);
        write_block(7);
        if (standard && nvk != 0) {
            for (int unit : {8, 7}) {
                io::Write_Formatted(unit, "(a,g10.3)", {" =>    RF2 - fundamental reflections: ", f.RF2_fund});
                io::Write_Formatted(unit, "(a,g10.3)", {" =>    RF  - fundamental reflections: ", f.RF_fund});
                io::Write_Formatted(unit, "(a,g10.3)", {" =>    RF2w- fundamental reflections: ", f.RF2w_fund});
                io::Write_Formatted(unit, "(a,g10.3)", {" =>    RF2 - satellite   reflections: ", f.RF2_sat});
                io::Write_Formatted(unit, "(a,g10.3)", {" =>    RF  - satellite   reflections: ", f.RF_sat});
                io::Write_Formatted(unit, "(a,g10.3)", {" =>    RF2w- satellite   reflections: ", f.RF2w_sat});
            }
        }
    }
}

// Measures one phase from the FF and CORR of the last pass, without calculating structure factors
// itself. It also stores Chi2_Xtal and R_Bragg in the job, fills the plot arrays when asked, and
// returns one row per slot if rows is given.
Xtal_Factors Xtal_Agreement(Integer n, Integer p, Integer mode, std::vector<Xtal_Row>* rows)
{
    Job_Model& m = Job();
    Pattern_Reflections& rf = m.Reflections;
    const Integrated_Block b = Integrated_Phase_Block(n, p);
    const Quadratic_Form M = Metric_Form(p, n);
    const Integer nvk = m.Phases.Nvk(p);
    const bool cry4 = m.Flags.Cry == 4;
    const bool grouping = Integrated_Grouping(n, p);
    const bool half = m.Patterns.Uni(n) != 10 && Half_Lambda_Active(n, p);
    const Real c2 = m.Phase_Params.Phase_Par(p, 35, n);
    // npar is 0 because only Scale is used here, never Terms.
    const Scale_Model sm{n, p, 0, m.Phases.N_Domains(p) > 0};
    const bool plot = m.Patterns.Ls2(n) == 4 && m.Patterns.Ipr(n) >= 0;
    // The weighted sums are rebuilt on each call, since the weights can depend on the calculated
    // values.
    rf.SumF2w_Xtal(p, n) = rf.SumF4w_Xtal_Nuc(p, n) = rf.SumF4w_Xtal_Sat(p, n) = 0.0f;
    const bool flipping = std::abs(m.Phases.Jbt(p)) == 10 && m.Xtal.Phase_itypd(p, n) == 2;
    Real max_dsig = 0.0f;
    Real SF = 0, SI = 0, SW = 0, SF_f = 0, SI_f = 0, SW_f = 0, SF_s = 0, SI_s = 0, SW_s = 0;
    Real G = 0.0f;
    Integer start = 0, partners = 0, points = 0;
    if (rows) rows->clear();
    for (Integer d = b.last; d >= b.first; --d) {
        const Slot_Indices x = Indices_Of(m, n, p, d, M);
        Xtal_Row row;
        row.slot = d;
        row.h = x.ih[0];
        row.k = x.ih[1];
        row.l = x.ih[2];
        row.ivk = x.ivk;
        row.hr = x.hr;
        row.cod = rf.ICOD(d, n);
        row.ff = rf.FF(d, n);
        row.corr = rf.CORR(d, n);
        row.s = rf.REFS(d, 4, n);
        const Integer iww = Partner_Set(d, n);
        Real scale = sm.Scale(row.cod == 0 ? 1 : row.cod);
        bool excluded = false;
        // A slot with code 0 has no value of its own; it takes part only where lambda/2 is active,
        // with the scale of its partner's set.
        if (row.cod == 0) {
            if (!half) excluded = true;
            else scale = sm.Scale(iww == 0 ? 1 : iww);
        }
        if (flipping && row.cod != 0) scale = 1.0f;  // the calculated value is the ratio itself
        row.scale = scale;
        if (!excluded) {
            if (half && iww != 0) {
                // Repeats the numbering of Xtal_Pass, from which the partner's FF and CORR come.
                const Integer j = Half_Lambda_Slot(n, p, ++partners);
                if (j >= 1) row.l2 = scale * c2 * rf.CORR(j, n) * rf.FF(j, n);
            }
            row.ical = scale * rf.CORR(d, n) * rf.FF(d, n) + row.l2;
            row.imag = scale * rf.CORR(d, n) * Magnetic_F2(d, n);
            // In such a job the calculated value takes the place of the observation, before the
            // tests on FOBS below.
            if (cry4) rf.FOBS(d, n) = row.ical;
        } else {
            row.mark = " Excl";
        }
        G += row.ical;
        // With grouping a negative observation marks a member: its value stays in G until a slot
        // with an observation closes the group, and start remembers where the group began.
        if (rf.FOBS(d, n) < 0.0f && grouping) {
            if (start == 0) start = d;
            row.member = true;
            if (rows) rows->push_back(row);
            continue;
        }
        const Real fo = rf.FOBS(d, n), sg = rf.SIGM(d, n);
        Real delta = fo - G;
        row.mark = " Excl";
        // The weight of an excluded row is practically 0, and its delta is set to 0 below.
        Integrated_Weight w{1.0e20f, 1.0f};
        // Weak data are left out: with RMub = 3 and sigma = 4, an observation of 10 lies below 12
        // and is marked as excluded.
        if (fo >= m.Phases.RMub(p, n) * sg && row.cod != 0) {
            row.mark = "     ";
            if (plot && points < static_cast<Integer>(m.Points.TXV.extent(1))) {
                ++points;
                m.Points.TXV(points, n) = row.s;
                m.Points.Y(points, n) = fo;
                m.Points.YC(points, n) = G;
            }
            // The difference of the amplitudes; a negative observation counts as 0, so that the
            // root exists.
            const Real df = std::fabs(std::sqrt(std::max(fo, 0.0f)) - std::sqrt(std::fabs(G)));
            SF += df;
            SI += std::fabs(delta);
            w = Integrated_Variance(n, p, fo, sg, G, row.s, 0.04f);
            // Flipping ratios weigh their distance from 1, as the reader's sums do.
            const Real fw = flipping ? fo - 1.0f : fo;
            const Real wd = w.q * delta * delta / w.v, wo = w.q * fw * fw / w.v;
            SW += wd;
            rf.SumF2w_Xtal(p, n) += wo;
            // The slot that closes a group decides whether the whole group counts as fundamental
            // or satellite.
            if (x.ivk == 0) {
                SF_f += df;
                SI_f += std::fabs(delta);
                SW_f += wd;
                rf.SumF4w_Xtal_Nuc(p, n) += wo;
            } else {
                SF_s += df;
                SI_s += std::fabs(delta);
                SW_s += wd;
                rf.SumF4w_Xtal_Sat(p, n) += wo;
            }
        } else {
            delta = 0.0f;
        }
        row.fo = fo;
        row.sigma = sg;
        row.g = G;
        // The signed difference in units of its weighted standard deviation; mode 0 keeps the
        // largest magnitude in Max_Dsig.
        row.d = delta * std::sqrt(w.q / w.v);
        row.group_start = start == 0 ? d : start;
        max_dsig = std::max(max_dsig, std::fabs(row.d));
        if (rows) rows->push_back(row);
        // Emptied after excluded observations too, so that their members do not run into the next
        // group.
        G = 0.0f;
        start = 0;
    }
    if (plot && n == m.Flags.Pattern_To_Plot) m.Patterns.NPTS(n) = points;
    if (mode == 0) m.Flags.Max_Dsig = max_dsig;

    // An empty sum gives a factor of 0 instead of a division by 0.
    auto ratio = [](Real a, Real b) { return b > 0.0f ? a / b : 0.0f; };
    Xtal_Factors f;
    f.RF2 = 100.0f * ratio(SI, rf.SumF2_Xtal(p, n));
    f.RF2w = 100.0f * std::sqrt(ratio(SW, rf.SumF2w_Xtal(p, n)));
    f.RF = 100.0f * ratio(SF, rf.SumF_Xtal(p, n));
    // At least 1, so that chi2 stays finite: 3 observations and 5 parameters would otherwise give
    // -2.
    const Integer dof = std::max<Integer>(rf.Nobs_Xtal(p, n) - Phase_Parameter_Count(n, p), 1);
    f.Chi2 = SW / static_cast<Real>(dof);
    // Read back by Integrated_Variance when RMuc asks for variances scaled by chi2.
    m.Phases.Chi2_Xtal(p, n) = f.Chi2;
    m.Phases.R_Bragg(p, n) = f.RF2;
    if (flipping) {
        // The sums are kept at 1 or more, so a phase without flipping data does not divide by 0.
        f.RFlip = 100.0f * SI / std::max(rf.Sum_Flip_Xtal(p, n), 1.0f);
        f.RFlipW = 100.0f * std::sqrt(SW / std::max(rf.Sum_wFlip2_Xtal(p, n), 1.0f));
    }
    if (nvk != 0) {
        // The split factors are formed only when their class has a noticeable sum; otherwise they
        // keep their initial values.
        if (rf.SumF_Xtal_Nuc(p, n) > 1.0f) {
            f.RF_fund = 100.0f * SF_f / rf.SumF_Xtal_Nuc(p, n);
            f.RF2_fund = 100.0f * ratio(SI_f, rf.SumF2_Xtal_Nuc(p, n));
            f.RF2w_fund = 100.0f * std::sqrt(ratio(SW_f, rf.SumF4w_Xtal_Nuc(p, n)));
        }
        if (rf.SumF_Xtal_Sat(p, n) > 1.0f) {
            f.RF_sat = 100.0f * SF_s / rf.SumF_Xtal_Sat(p, n);
            f.RF2_sat = 100.0f * ratio(SI_s, rf.SumF2_Xtal_Sat(p, n));
            f.RF2w_sat = 100.0f * std::sqrt(ratio(SW_s, rf.SumF4w_Xtal_Sat(p, n)));
        }
    }

    if (mode == 0) Write_Xtal_Summary(n, p, 0, f);
    if (cry4) Write_Calculated_Int(p, n);
    return f;
}

void Laue_R_Factors(Integer n, Integer phase, Integer mode, Integer cycle) { Xtal_R_Factors(n, phase, mode, cycle); }

void Xtal_R_Factors(Integer n, Integer phase, Integer mode, Integer)
{
    const Xtal_Factors f = Xtal_Agreement(n, phase, mode, nullptr);
    // Mode 0 has already been reported inside Xtal_Agreement, so only the final summary is left to
    // write here.
    if (mode == 1) Write_Xtal_Summary(n, phase, 1, f);
}

}  // namespace bremtok::engine
