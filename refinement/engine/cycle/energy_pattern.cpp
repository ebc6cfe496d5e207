// The energy-dispersive pair: reflections prepared once per cycle, points summed from them by the chain rule.
#include "refinement/engine/cycle/energy_pattern.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "refinement/engine/cycle/background.h"
#include "refinement/engine/cycle/cw_pattern.h"
#include "refinement/engine/cycle/point_weight.h"
#include "refinement/engine/cycle/profile_derivatives.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/peak_shapes/pseudo_voigt.h"
#include "refinement/engine/reflections/bragg_shift.h"
#include "refinement/engine/reflections/intensity_correction.h"
#include "refinement/engine/reflections/preferred_orientation.h"
#include "refinement/engine/reflections/size_broadening.h"
#include "refinement/engine/reflections/strain_broadening.h"

namespace bremtok::engine {

namespace {

using R = Param_Role;

// Calculates an energy-dispersive pattern in two steps. The prepare step works out a reflection's
// energy, widths, intensity and parameter derivatives once and packs them into an Energy_Slot; the
// point step sums the slots that reach its abscissa into YC and, when derivatives are wanted, into
// the point's derivative vector. The slots live in a shared ring read at k modulo its size, so the
// reflections a point needs must be prepared before it and not yet replaced by later ones.
constexpr Real Fixed_Width = 1.0e-10f;

// What the points need of one reflection; k and n say whose values these are, so that a reader can
// recognise a slot that now belongs to another reflection or pattern.
struct Energy_Slot {
    Integer k = 0, n = 0;
    Real P = 0.0f, H = 0.0f, eta = 0.0f, area = 0.0f;
    bool tch = false;
    // d Omega / d HG^2 and d Omega / d HL from dOmega/dH and dOmega/deta.
    Real hg = 0.0f, dH_dHG = 1.0f, dH_dHL = 0.0f, deta_dHG = 0.0f, deta_dHL = 0.0f;
    // Cleared for a width that was repaired to a constant, so that the parameters behind it get no
    // derivative through it.
    bool hg_free = false, hl_free = false;
    Real strain_g = 0.0f, strain_l = 0.0f, lorstr_g = 0.0f, lorstr_l = 0.0f;
    // The widths follow the energy Ec = Dtt1/d: dHG^2, dHL, deta per unit of Ec. The paths of
    // Q = 1/d^2 (cell, propagation vectors) and of Dtt1 run through them, with the position,
    // F^2 (Q) and the strain scale (Dtt1, per unit of dEc/dDtt1).
    Real e_hg2 = 0.0f, e_hl = 0.0f, e_eta = 0.0f, dEc_dQ = 0.0f, q_pos = 0.0f, q_f2 = 0.0f;
    Real conv_strain = 0.0f;
    std::vector<Real> stored;
    std::vector<Role_Entry> entries;
};

std::vector<Energy_Slot>& Ring()
{
    // Function-local static storage keeps the prepared reflections between calls, and all patterns
    // share the one ring.
    static std::vector<Energy_Slot> ring;
    return ring;
}

void Repair_Message(std::string_view what, Real e, Integer p)
{
    halvane::io::Write_Formatted(7, "(a,f8.3,a,i4,a)", {what, e, " for phase no. ", p, " -> Fixing to HG=1.0e-10"});
}

}  // namespace

TOF_Counts& Energy_Pattern_Counts()
{
    static TOF_Counts counts;
    return counts;
}

Real Energy_Peak_Position(Integer n, Real E, Real Q)
{
    // With Zero = 0.01, E = 30, Dtt2 = 0.02 and Q = 0.25 the peak stands at 30.015.
    return Job().Globals.Pattern_Par(1, n) + E + Job().Patterns.Dtt2_Total(n) * Q;
}

void Prepare_Reflection_Energy(Integer k, Integer n, bool& neg_g, bool& neg_l)
{
    Job_Model& m = Job();
    Integer s = 0;
    // s comes back as the ring row, which also addresses TANN, HSS and DERSTO for this reflection.
    Energy_Slot& slot = Claim_Ring_Slot(Ring(), k, s);
    auto& D = m.Refined.DERIV;

    Pattern_Reflections& rf = m.Reflections;
    const Pattern_Setup& ps = m.Patterns;
    const Irefs_Fields f = Unpack_Irefs(rf.IREFS(k, n));
    const Integer p = f.Phase, w = f.Wavelength == 2 ? 2 : 1;
    if (m.Phases.Contributes(p, n) == 0) return;
    const Integer code = m.Phases.Npr(p, n);
    if (code != 0 && code != 1 && code != 5 && code != 7)
        Error_Stop(" => Energy-dispersive patterns take the profile functions 0, 1, 5 and 7 only: phase " +
                       std::to_string(p) + " has " + std::to_string(code),
                   true);
    const Integer npar = m.Flags.N_Refined_Params;
    const bool deriv = npar > 0;
    // A job of magnitude 2 or more only calculates: DERSTO may still be filled, but the slot gets
    // no derivative data for the points.
    const bool point_derivs = deriv && std::abs(ps.Job(n)) < 2;
    const Phase_Pattern_Params& pp = m.Phase_Params;
    auto par = [&](Integer j) { return pp.Phase_Par(p, j, n); };
    const Quadratic_Form M = Metric_Form(p, n);

    const Effective_Reflection e = Effective_Indices(k, n, p, f, M);
    std::array<Real, 3> h = e.h;
    const Integer ivk = e.ivk;
    const bool satellite = e.satellite;
    const Real Q = e.Q;
    // Written as a negation so that a NaN is caught too; the next line divides by the square root
    // of Q.
    if (!(Q > 0.0f) || !std::isfinite(Q)) return;
    const Real s2 = Q / 4.0f, inv_d = std::sqrt(Q), d = 1.0f / inv_d;
    const Real dtt1 = ps.Dtt1_Total(n), dtt2 = ps.Dtt2_Total(n);
    // With Dtt1 = 6 and Q = 0.25, d is 2 and Ec is 3. The widths follow Ec, while the shifted
    // energy Er below serves the position and the code 5 mixing.
    const Real Ec = dtt1 * inv_d;
    m.Refined.TANN(s) = Ec;

    Model_Derivatives Ds{}, Dz{}, Dt{};
    Real Vs = 0.0f, Ws = 0.0f, delta = 0.0f;
    STRAIN(n, k, h[0], h[1], h[2], p, Vs, Q, M, deriv ? &Ds : nullptr);
    Size_Broadening(n, k, w, h[0], h[1], h[2], p, Ws, Q, M, deriv ? &Dz : nullptr);
    Bragg_Shift(n, k, w, h[0], h[1], h[2], p, inv_d, delta, Q, M, deriv ? &Dt : nullptr);
    const Real U = par(3), V = par(4), W = par(5), X = par(15), Y = par(16), r = par(33), gsiz = par(34);
    const bool tch = code == 7;
    const Real hss = std::sqrt(std::abs(Vs));
    Real Gs = Vs + U, Lc = 0.0f, L0 = 0.0f;
    if (tch) {
        m.Refined.HSS(s) = hss;
        // r divides the strain width between the two components: with Vs = 0.04 and r = 0.25 the
        // Gaussian share is 0.5625 * 0.04 = 0.0225, a width of 0.15, and the Lorentzian share is
        // 0.25 * 0.2 = 0.05; together they give back hss = 0.2.
        Gs = U + (1.0f - r) * (1.0f - r) * Vs;
        Lc = X + r * hss;
        L0 = Ws + Y;
    }
    const Real Er = delta + Ec;
    rf.REFS(k, 2, n) = Er;
    rf.REFS(k, 4, n) = d;
    Follow_Intensity_Factor(k, n, p, d, 0.0f, 0.0f, Er, w);

    const Real HG2 = rf.GGI(k, n) + W + gsiz + V * Ec + Gs * Ec * Ec;
    bool hg_fixed = false, hl_fixed = false;
    if (HG2 >= 0.0f) {
        rf.HALFG(k, n) = std::sqrt(HG2);
    } else {
        Repair_Message(" => Square of FWHM(G) < 0 at 2theta: ", Er, p);
        // A small positive width instead of 0 keeps H positive, since the point step divides by H
        // and skips slots where it is not above 0.
        rf.HALFG(k, n) = Fixed_Width;
        neg_g = hg_fixed = true;
    }
    const Real HG = rf.HALFG(k, n);
    Real H = HG, eta = code == 1 ? 1.0f : 0.0f;
    if (tch) {
        const Real HL = Lc * Ec + rf.CCI(k, n) + L0;
        if (HL < 0.0f) {
            halvane::io::Write_Formatted(7, "(a,f8.3,a,i4,a)",
                                         {" => Lorentzian FWHM < 0 at Energy: ", Er, " for phase no. ", p,
                                          " -> Fixing to HL=1.0e-10"});
            rf.HALFL(k, n) = Fixed_Width;
            neg_l = hl_fixed = true;
        } else {
            rf.HALFL(k, n) = HL;
        }
        TCH_FWHM_Eta(HG, rf.HALFL(k, n), H, eta);
        rf.GAM(k, n) = eta;
    } else if (code == 5) {
        eta = X * Er + par(17);
    }
    rf.REFS(k, 1, n) = H;

    const Param_Role_Table& table = Parameter_Roles(p, n);
    const bool q_paths = point_derivs && table.Cell_Refined;
    const Reflection_F2 r2 = Reflection_Squared_Structure_Factor(k, n, p, f, h, s2, q_paths);
    Real F2 = r2.F2;
    const Real f2_log_slope = r2.log_slope;
    Preferred_Orientation_Energy(n, k, p, Q, s2, h, M, F2, deriv ? 1 : 0);
    const Real I = F2, scale = par(1), IS = I * scale;

    if (deriv) {
        Reflection_Derivatives rd(npar, p, n, scale, IS);
        const Integer top = rd.Top();
        // The intensity is I * scale, so the scale's own entry is I, without the scale.
        rd.Add(pp.Phase_Par_Number(p, 1, n), pp.Phase_Par_Code(p, 1, n), I);
        // Each entry: the derivative of its role's quantity (E, HG^2, HL, eta, S, LorStr, Q).
        if (const Integer model = pp.ModS(p); model == 1 || model == -1 || model == 2) {
            rd.Slot(38, Dt[0]);
        } else if (model != 0) {
            for (Integer j = 1; j <= 21; ++j) rd.Slot(63 + j, Dt[static_cast<std::size_t>(j - 1)]);
        }
        rd.Global(1, 1.0f);
        rd.Global(2, inv_d);
        rd.Global(3, Q);
        rd.Slot(3, Ec * Ec);
        rd.Slot(4, Ec);
        rd.Slot(5, 1.0f);
        rd.Slot(34, 1.0f);
        for (Integer j = 1; j <= 15; ++j) rd.Slot(17 + j, Ds[static_cast<std::size_t>(j - 1)]);
        if (tch) {
            rd.Slot(33, 1.0f);
            rd.Slot(15, Ec);
            rd.Slot(16, 1.0f);
            for (Integer j = 1; j <= 9; ++j) rd.Slot(50 + j, Dz[static_cast<std::size_t>(j - 1)]);
        } else if (code == 5) {
            rd.Slot(17, 1.0f);
            rd.Slot(15, Er);
        }
        rd.Q_Paths(h, M, satellite, ivk, 1.0f);
        auto& ring_d = m.Refined.DERSTO;
        // The copy is made before the REFS(k, 3) factor comes in; the slot's vector below carries
        // that factor, the ring row does not.
        for (Integer q = 1; q <= top; ++q) ring_d(s, q) = D(q);
    }

    slot.P = Energy_Peak_Position(n, Er, Q);
    slot.H = H;
    slot.eta = eta;
    slot.tch = tch;
    const Real refs3 = rf.REFS(k, 3, n);
    slot.area = IS * refs3;
    slot.stored.clear();
    slot.entries.clear();
    if (point_derivs) {
        const Integer top = std::min<Integer>(npar, static_cast<Integer>(D.extent(1)));
        slot.stored.resize(static_cast<std::size_t>(top));
        // The same REFS(k, 3) factor as in slot.area, so that the derivatives belong to the
        // intensity the points sum.
        for (Integer q = 1; q <= top; ++q) slot.stored[static_cast<std::size_t>(q - 1)] = D(q) * refs3;
        Reflection_Role_Entries(table, false, nullptr, slot.stored, slot.entries);
        slot.hg = HG;
        slot.hg_free = !hg_fixed && HG > 0.0f;
        slot.dH_dHG = 1.0f;
        slot.dH_dHL = slot.deta_dHG = slot.deta_dHL = 0.0f;
        slot.hl_free = tch && !hl_fixed;
        if (tch) TCH_Derivatives(HG, rf.HALFL(k, n), H, slot.dH_dHG, slot.dH_dHL, slot.deta_dHG, slot.deta_dHL);
        // S enters HG^2 as (1 - r)^2 S E^2 (S E^2 without code 7) and HL as r sqrt|S| E.
        const Real one_r = tch ? 1.0f - r : 1.0f;
        slot.strain_g = one_r * one_r * Ec * Ec;
        // The derivative of r * sqrt|S| * E with respect to S, its sign following S. With r =
        // 0.25, Ec = 3 and hss = 0.2 it is 0.5 * 0.25 * 3 / 0.2 = 1.875; at hss = 0 it is set to 0
        // to avoid the division.
        slot.strain_l = tch && hss > 0.0f ? (Vs >= 0.0f ? 0.5f : -0.5f) * r * Ec / hss : 0.0f;
        // These two are the derivatives with respect to r: the Gaussian share shrinks as (1 - r)^2
        // while the Lorentzian one grows linearly.
        slot.lorstr_g = -2.0f * one_r * Vs * Ec * Ec;
        slot.lorstr_l = hss * Ec;
        // The paths of Q; the microstructure models and the shift are held at their Q.
        slot.dEc_dQ = 0.5f * dtt1 * d;
        slot.q_pos = slot.dEc_dQ + dtt2;
        // The derivative of V * Ec + Gs * Ec^2; W and the size terms do not depend on the energy.
        slot.e_hg2 = V + 2.0f * Gs * Ec;
        slot.e_hl = tch ? Lc : 0.0f;
        slot.e_eta = code == 5 ? X : 0.0f;
        slot.q_f2 = f2_log_slope - 1.0f / Q;  // with the intensity factor's d^2
        // Multiplied by the 1/d stored for Dtt1 through Global(2), this becomes Vs / Dtt1, the
        // strain term's change per unit of Dtt1.
        slot.conv_strain = dtt1 != 0.0f ? Vs * d / dtt1 : 0.0f;
    }
    slot.k = k;
    slot.n = n;
    ++Energy_Pattern_Counts().reflections;
}

void Accumulate_Point_Energy(Integer i, Integer n, Real x)
{
    Job_Model& m = Job();
    TOF_Counts& counts = Energy_Pattern_Counts();
    ++counts.points;
    const bool calculate_only = std::abs(m.Patterns.Job(n)) >= 2;
    Real* deriv = Cleared_Point_Derivatives(n);
    const bool derivs = deriv != nullptr;
    m.Profile_Args.Prof_X = x;

    const Integer first = m.Statistics.Refl_First_Cur, last = m.Statistics.Refl_Last_Cur;
    const auto& ring = Ring();
    const Integer maxoverl = static_cast<Integer>(ring.size());
    const Real wdt2 = m.Patterns.Wdt(n) * m.Patterns.Wdt(n);
    Real yc = 0.0f;
    if (first != 0 && maxoverl > 0) {
        for (Integer k = first; k <= last; ++k) {
            const Energy_Slot& s = ring[static_cast<std::size_t>(k % maxoverl)];
            // Passes over a slot that holds another reflection or pattern, or that has no usable
            // width.
            if (s.k != k || s.n != n || !(s.H > 0.0f)) continue;
            const Real u = (x - s.P) / s.H, t = u * u;
            // The range is Wdt widths on either side: with Wdt = 8 and H = 0.2, points more than
            // 1.6 from the peak get nothing.
            if (t > wdt2) continue;
            const Real pv = PV_Unit_Area(s.eta, t);
            const Real omega = pv / s.H;
            yc += s.area * omega;
            ++counts.profile_points;
            if (!derivs || s.stored.empty()) continue;
            ++counts.derivative_points;
            const Real neg = PV_Unit_Area_Neg_dX(s.eta, t);
            // neg is minus the slope of the profile in t. Moving the peak up lowers u, so the sign
            // comes out positive on the high-energy side.
            const Real d_pos = neg * 2.0f * u / (s.H * s.H);
            // A wider peak is lower by 1/H, the first term, and spreads outwards, the second,
            // because t falls as H grows.
            const Real d_h = (-pv + 2.0f * neg * t) / (s.H * s.H);
            const Real d_eta = PV_Unit_Area_dEta(t) / s.H;
            const Real dHG = d_h * s.dH_dHG + (s.tch ? d_eta * s.deta_dHG : 0.0f);
            // The chain goes from HG to HG^2 through d HG / d HG^2 = 1 / (2 HG); hg_free
            // guarantees HG above 0.
            const Real G = s.hg_free ? dHG / (2.0f * s.hg) : 0.0f;  // d Omega / d HG^2
            const Real Lw = s.hl_free ? d_h * s.dH_dHL + d_eta * s.deta_dHL : 0.0f;
            // With code 7 the mixing follows from the two widths, and its effect is already in dHG
            // and Lw.
            const Real E = s.tch ? 0.0f : d_eta;
            Role_Factors g{};
            Factor(g, R::Intensity) = omega;
            Factor(g, R::Position) = d_pos;
            Factor(g, R::Width_UVW) = G;
            Factor(g, R::Lor_Width) = Lw;
            Factor(g, R::Eta) = E;
            Factor(g, R::Strain) = s.strain_g * G + s.strain_l * Lw;
            Factor(g, R::Lor_Str) = s.lorstr_g * G + s.lorstr_l * Lw;
            const Real widths = s.e_hg2 * G + s.e_hl * Lw + s.e_eta * E;  // per unit of Ec
            // A cell change acts through Q on the peak position, on the widths by way of Ec, and
            // on the intensity.
            Factor(g, R::Cell) = s.q_pos * d_pos + s.dEc_dQ * widths + s.q_f2 * omega;
            Factor(g, R::Conversion) = d_pos + widths + s.conv_strain * Factor(g, R::Strain);
            Distribute_Role_Factors(s.stored, g.data(), s.entries, deriv);
        }
    }
    if (derivs) Add_Background_Derivatives(i, n, x, deriv);
    // Stored before the return below, so calculation-only jobs get their pattern as well.
    m.Points.YC(i, n) = yc;
    if (calculate_only) return;
    Add_Point_Observation(i, n, yc);
}

}  // namespace bremtok::engine
