// The time-of-flight pair: reflections prepared once per cycle, points summed from them by the chain rule.
#include "refinement/engine/cycle/tof_pattern.h"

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
#include "halvane/fitting/tof/tof_profiles.h"
#include "refinement/engine/peak_shapes/pseudo_voigt.h"
#include "refinement/engine/peak_shapes/tof_peak_shapes.h"
#include "refinement/engine/reflections/bragg_shift.h"
#include "refinement/engine/reflections/intensity_correction.h"
#include "refinement/engine/reflections/preferred_orientation.h"
#include "refinement/engine/reflections/size_broadening.h"
#include "refinement/engine/reflections/strain_broadening.h"

namespace bremtok::engine {

using halvane::tof::Erfc_Deriv_Sp;
using halvane::tof::Erfc_Sp;

namespace {

using R = Param_Role;

// Stands in for a negative width: in HALFG it is a variance, giving a sigma of 1e-5, and in HALFL
// a full width. It is small but positive, since sigma is later a divisor.
constexpr Real Fixed_Width = 1.0e-10f;
constexpr Real Fwhm_Per_Sigma = 2.35482f;  // 2 sqrt(2 ln 2)
// The square of Fwhm_Per_Sigma. Dividing a squared Gaussian FWHM by it gives the variance.
constexpr Real Eight_Ln2 = 5.5451775f;
constexpr Integer Tof_Block_Points = 8;

// What the points need of one prepared reflection.
struct Tof_Slot {
    // k and n tell which reflection of which pattern the slot holds. Slots are reused in turn, so
    // the points compare both before they use anything else here.
    Integer k = 0, n = 0, code = 0;
    Real T = 0.0f, d = 0.0f, alpha = 0.0f, beta = 0.0f, H = 0.0f, eta = 0.0f, kappa = 0.0f, bank = 0.0f;
    bool lorentz_on = false;
    Real area = 0.0f;  // FF CORR Scale REFS(k, 3)
    // d Omega / d sigma^2 = g_hg (dOmega/dH dH/dHG + dOmega/deta deta/dHG), likewise for HL.
    Real g_hg = 0.0f, dH_dHG = 1.0f, dH_dHL = 0.0f, deta_dHG = 0.0f, deta_dHL = 0.0f;
    // False when HL was repaired or is too small to be used. The peak then does not respond to HL
    // parameters.
    bool hl_free = false;
    // The strain variance and LorStr act through sigma^2 and HL: factor = a G + b L.
    Real strain_g = 0.0f, strain_l = 0.0f, lorstr_g = 0.0f, lorstr_l = 0.0f;
    // The paths of d (cell, propagation vectors) and of the crossover weight (code 10).
    Real d_pos = 0.0f, d_sig = 0.0f, d_hl = 0.0f, d_alpha = 0.0f, d_beta = 0.0f, d_kappa = 0.0f, d_f2 = 0.0f;
    Real c_pos = 0.0f, c_alpha = 0.0f, c_beta = 0.0f;
    Real conv_strain = 0.0f;  // dV_s/dDtt1 per unit of dT/dDtt1: the strain scale goes with Dtt1^2
    std::vector<Real> stored;  // DERSTO times REFS(k, 3)
    std::vector<Role_Entry> entries;
    // The back-to-back profile at the points from block_first on (0: none), formed for eight
    // points at once as the points come to the peak in their order.
    Integer block_first = 0, block_count = 0;
    // Whether block_d was filled with the block. A block formed for values alone has to be formed
    // again when slopes are asked for.
    bool block_derivs = false;
    std::array<float, Tof_Block_Points> block_value{};
    std::array<float, 6 * Tof_Block_Points> block_d{};
};

// One store for the whole run, shared by the preparation and the point sums. Reflection k sits at
// index k modulo its size: with 400 slots, reflection 805 is in slot 5. The size must cover the
// reflections that overlap at a point, or they would displace each other.
std::vector<Tof_Slot>& Ring()
{
    static std::vector<Tof_Slot> ring;
    return ring;
}

void Repair_Message(std::string_view what, Real value, Integer p, Real tof, std::string_view fix)
{
    halvane::io::Write_Formatted(7, "(a,f8.3,a,i4,a,f14.4,a)", {what, value, " for phase no. ", p, " at TOF:", tof, fix});
}

// Rise and decay rates that are not both positive leave a peak that does not fall off on one side
// (its values overflow): the run stops there, naming them, the reflection and the items that
// make them, where it would go on with points that are not numbers.
void Rate_Stop(Integer code, Real alpha, Real beta, Integer p, Real tof, Real d)
{
    // The text must follow the rate formulas in Prepare_Reflection_TOF. The last case serves code
    // 10, as code 7 has no rates and does not come here.
    const char* terms = code == 9    ? "Alpha0 + Alpha1/d and Beta0 + Beta1/d^4"
                        : code == 13 ? "1/(Alpha0 + Alpha1 lambda) and 1/Beta0"
                                     : "1 over the crossover of Alpha0 + Alpha1 d and Alph0t - Alph1t/d, Beta likewise";
    const std::string rates = halvane::io::Format(
        "(a,f12.5,a,f12.5,a,i4,a,f14.4,a,f9.5,a)",
        {" => T.O.F. rates not positive: alpha =", alpha, ", beta =", beta, " for phase no. ", p, " at TOF:", tof, " (d =", d, ")"});
    const std::string why = std::string(" => A peak needs both rates above 0 (") + terms +
                            "): start them from the instrument's values, and refine them after the cell and the zero";
    halvane::io::Write_Formatted(7, "(a/a)", {rates, why});
    Write_Message(rates);
    Error_Stop(why, true);
}

// The peak at offset x' = x - T with its derivatives by position, alpha, beta, H, eta, kappa.
struct Tof_Point {
    Real omega = 0.0f, d_pos = 0.0f, d_alpha = 0.0f, d_beta = 0.0f, d_h = 0.0f, d_eta = 0.0f, d_kappa = 0.0f;
};

// The back-to-back profile of point i of pattern n from the slot's block, formed from point i on
// where the block does not hold it.
const float* Block_Point(Tof_Slot& s, Integer i, Integer n, bool derivs, float& omega)
{
    // The index in the block: with block_first 98 and point 101 it is 3, and the six slopes of
    // that point start at 18. Whoever changes T, the rates or the widths of a slot must reset
    // block_first, because the block is recognised by its point numbers alone.
    const Integer l = i - s.block_first;
    if (s.block_first <= 0 || l < 0 || l >= s.block_count || (derivs && !s.block_derivs)) {
        const Job_Model& m = Job();
        // The block stops at the last point of the pattern: with 1000 points and i = 997 it holds
        // 4.
        const Integer count = std::min<Integer>(Tof_Block_Points, m.Patterns.NPTS(n) - i + 1);
        std::array<float, Tof_Block_Points> xp{};
        // The abscissas come from TXV, so the x that Peak_At receives has no influence on codes 9
        // and 10 and has to be the abscissa of point i.
        for (Integer j = 0; j < count; ++j) xp[static_cast<std::size_t>(j)] = m.Points.TXV(i + j, n) - s.T;
        Tof_Back_To_Back_Points(xp.data(), count, s.alpha, s.beta, s.H, s.eta, s.lorentz_on, s.block_value.data(),
                                derivs ? s.block_d.data() : nullptr);
        s.block_first = i;
        s.block_count = count;
        s.block_derivs = derivs;
        // The second pass finds the point at index 0 and returns. This needs i within 1..NPTS, so
        // that the new block holds at least one point.
        return Block_Point(s, i, n, derivs, omega);
    }
    omega = s.block_value[static_cast<std::size_t>(l)];
    return &s.block_d[static_cast<std::size_t>(6 * l)];
}

// Brings the profile functions to one set of slopes, so that Accumulate_Point_TOF need not know
// the code. Slopes a profile does not have stay 0.
Tof_Point Peak_At(Tof_Slot& s, Integer i, Integer n, Real x, bool derivs)
{
    Tof_Point r;
    const Real xp = x - s.T;
    switch (s.code) {
        case 9:
        case 10: {
            const float* D = Block_Point(s, i, n, derivs, r.omega);
            // Without slopes the block's derivative array was not filled for this point, so it
            // must not be read.
            if (!derivs) break;
            r.d_alpha = D[0];
            r.d_beta = D[1];
            // The profile is a function of x - T, so its slope by the position T is the negative
            // of its slope by the offset.
            r.d_pos = -D[2];
            r.d_h = D[4];
            r.d_eta = D[5];
            break;
        }
        case 13: {
            std::array<float, 7> D{};
            Tof_Ikeda_Carpenter(xp, s.d, s.alpha, s.beta, s.H, s.eta, s.kappa, s.bank, s.lorentz_on, r.omega,
                                derivs ? &D : nullptr);
            r.d_alpha = D[0];
            r.d_beta = D[1];
            r.d_pos = -D[2];
            r.d_h = D[4];
            r.d_eta = D[5];
            r.d_kappa = D[6];
            break;
        }
        case 7: {
            // The symmetric pseudo-Voigt of FWHM H in time-of-flight units.
            const Real H = s.H, u = xp / H, X = u * u;
            const Real pv = PV_Unit_Area(s.eta, X), neg = PV_Unit_Area_Neg_dX(s.eta, X);
            r.omega = pv / H;
            // With X = (x - T)^2 / H^2 the slope of X by T is -2u / H. It meets the negative slope
            // neg, and the two minus signs cancel.
            r.d_pos = neg * 2.0f * u / (H * H);
            // H acts twice, through the factor 1 / H and through X, whose slope by H is -2X / H.
            r.d_h = (-pv + 2.0f * neg * X) / (H * H);
            r.d_eta = PV_Unit_Area_dEta(X) / H;
            break;
        }
        default: break;
    }
    return r;
}

}  // namespace

Real TOF_Peak_Position(Integer n, Integer code, Real pos, Real d)
{
    const Job_Model& m = Job();
    // For code 10 pos already holds the zeros and the crossover. For the other codes it lacks the
    // zero shift and the quadratic term in d, which are added here; REFS(k, 2) keeps pos without
    // them.
    if (code == 10) return pos;
    return m.Globals.Pattern_Par(1, n) + m.Resolution.Zero_i(n) + pos + m.Patterns.Dtt2_Total(n) * (d * d);
}

TOF_Counts& TOF_Pattern_Counts()
{
    static TOF_Counts counts;
    return counts;
}

// Turns the parameters of reflection k into a finished slot: position and rates, widths,
// intensity, then the slopes. The points afterwards need no more than the slot, so it has to run
// before they do and again whenever parameters change. neg_g and neg_l are set on a repair and not
// cleared here, so the caller must start them at false.
void Prepare_Reflection_TOF(Integer k, Integer n, bool& neg_g, bool& neg_l)
{
    Job_Model& m = Job();
    ++TOF_Pattern_Counts().reflections;
    Integer s = 0;
    Tof_Slot& slot = Claim_Ring_Slot(Ring(), k, s);
    // Drops the block of the slot's former use, which was formed for another position and other
    // widths.
    slot.block_first = 0;
    auto& D = m.Refined.DERIV;

    Pattern_Reflections& rf = m.Reflections;
    const Pattern_Setup& ps = m.Patterns;
    const Resolution_Tables& res = m.Resolution;
    const auto& glb = m.Globals.Pattern_Par;
    const Irefs_Fields f = Unpack_Irefs(rf.IREFS(k, n));
    const Integer p = f.Phase;
    if (m.Phases.Contributes(p, n) == 0) return;
    const Integer code = m.Phases.Npr(p, n);
    if (code != 7 && code != 9 && code != 10 && code != 13)
        Error_Stop(" => Time-of-flight patterns take the profile functions 7, 9, 10 and 13 only: phase " +
                       std::to_string(p) + " has " + std::to_string(code),
                   true);
    const Integer npar = m.Flags.N_Refined_Params;
    const bool deriv = npar > 0;
    // The same limit on Job as in Accumulate_Point_TOF: from 2 on the pattern is calculated only.
    // The slopes by reflection still go to DERSTO then, but the slot gets none.
    const bool point_derivs = deriv && std::abs(ps.Job(n)) < 2;
    const Phase_Pattern_Params& pp = m.Phase_Params;
    auto par = [&](Integer j) { return pp.Phase_Par(p, j, n); };
    const Quadratic_Form M = Metric_Form(p, n);

    const Effective_Reflection e = Effective_Indices(k, n, p, f, M);
    std::array<Real, 3> h = e.h;
    const Integer ivk = e.ivk;
    const bool satellite = e.satellite;
    const Real Q = e.Q;
    // The negated test also stops a Q that is not a number, before the root and the division
    // below.
    if (!(Q > 0.0f) || !std::isfinite(Q)) return;
    // Q is 1/d^2: Q = 0.25 gives d = 2 and s2 = 0.0625.
    const Real s2 = Q / 4.0f, d = 1.0f / std::sqrt(Q), d2 = d * d;
    const Real bank = glb(9, n), lambda = bank * d;

    // A special reflection has five slots of its own from K on: added to the variance, HL and the
    // position, then to the d^2 terms of the variance and of HL. K = 0 means none, and the upper
    // limit keeps the fifth slot inside the parameter table.
    const Integer K = rf.SPEC_REF(k, n) ? rf.ICOD(k, n) : 0;
    const bool special = K >= 1 && K + 4 <= MPAR;
    const Real P1 = special ? par(K) : 0.0f, P2 = special ? par(K + 1) : 0.0f, P3 = special ? par(K + 2) : 0.0f;
    const Real P4 = special ? par(K + 3) : 0.0f, P5 = special ? par(K + 4) : 0.0f;

    // Instrument value plus phase parameter throughout. The slot numbers here must agree with
    // those given to rd.Slot further down, or a slope would go to the wrong parameter.
    const Real sig2 = res.Sig2_i(n) + par(3), sig1 = res.Sig1_i(n) + par(4), sig0 = res.Sig0_i(n) + par(5);
    const Real gam2 = res.Gam2_i(n) + par(46), gam1 = res.Gam1_i(n) + par(47), gam0 = res.Gam0_i(n) + par(48);
    const Real z1 = par(34), lstr = par(49), r = par(33);
    const bool rates = code >= 8;
    const Real al0 = rates ? res.Alph0_i(n) + par(14) : 0.0f, al1 = rates ? res.Alph1_i(n) + par(36) : 0.0f;
    const Real be0 = rates ? res.Beta0_i(n) + par(35) : 0.0f, be1 = rates ? res.Beta1_i(n) + par(37) : 0.0f;
    const Real al0t = rates ? res.Alph0t_i(n) + par(60) : 0.0f, al1t = rates ? res.Alph1t_i(n) + par(62) : 0.0f;
    const Real be0t = rates ? res.Beta0t_i(n) + par(61) : 0.0f, be1t = rates ? res.Beta1t_i(n) + par(63) : 0.0f;

    // Layered structure: a Gaussian width of the reflections off the stacking axis.
    Real L = 0.0f;
    if (const Integer axis = m.Phases.Layer_Axis(p); axis >= 1 && axis <= 3) {
        // The other two axes follow cyclically: axis 3 gives i1 = 2, i2 = 0, i3 = 1. Reflections
        // with both of those indices rounding to 0 lie on the stacking axis and get no extra
        // width.
        const Integer i1 = axis - 1, i2 = axis % 3, i3 = (axis + 1) % 3;
        const bool off_axis = std::lround(h[static_cast<std::size_t>(i2)]) != 0 || std::lround(h[static_cast<std::size_t>(i3)]) != 0;
        const Real star = m.Phases.Phase_Cell(p).Recip_Lengths[static_cast<std::size_t>(i1)];
        if (off_axis) L = ps.Dtt1_Total(n) * d2 * h[static_cast<std::size_t>(i1)] * star * star * d;
    }

    Model_Derivatives Ds{}, Dz{}, Dt{};
    Real Vs = 0.0f, Wsize = 0.0f, delta = 0.0f;
    STRAIN(n, k, h[0], h[1], h[2], p, Vs, Q, M, deriv ? &Ds : nullptr);
    Size_Broadening(n, k, 1, h[0], h[1], h[2], p, Wsize, Q, M, deriv ? &Dz : nullptr);
    Bragg_Shift(n, k, 1, h[0], h[1], h[2], p, d, delta, Q, M, deriv ? &Dt : nullptr);
    // The strain variance may be negative, so the width uses its modulus, while the variance below
    // takes Vs with its sign. The slope of HL by Vs has to restore that sign.
    const Real hss = Fwhm_Per_Sigma * std::sqrt(std::abs(Vs));
    m.Refined.HSS(s) = hss;

    // Position and rates.
    Real pos = 0.0f, T = 0.0f, alpha = 0.0f, beta = 0.0f, nc = 1.0f, dnc_du = 0.0f, Te = 0.0f, Tt = 0.0f;
    Real Da_e = 0.0f, Da_t = 0.0f, Db_e = 0.0f, Db_t = 0.0f;
    const Real W = glb(8, n) + res.wcross_i(n), X = glb(7, n) + res.xcross_i(n);
    if (code == 10) {
        const Real u = W * (X - 1.0f / d);
        // The weight of the first line, going from 1 at short d to 0 at long d. With W = 10 and X
        // = 1, d = 0.5 gives u = -10 and a weight near 1, d = 1 gives 0.5, and d = 2 gives u = 5
        // and a weight near 0.
        nc = 0.5f * Erfc_Sp(u);
        dnc_du = 0.5f * Erfc_Deriv_Sp(u);
        Te = glb(1, n) + res.Zero_i(n) + ps.Dtt1_Total(n) * d;
        Tt = glb(4, n) + res.Zerot_i(n) + ps.Dtt1t_Total(n) * d - ps.Dtt2t_Total(n) / d;
        pos = P3 + nc * Te + (1.0f - nc) * Tt;
        T = TOF_Peak_Position(n, code, pos, d);
        Da_e = al0 + al1 * d;
        Da_t = al0t - al1t / d;
        Db_e = be0 + be1 * d;
        Db_t = be0t - be1t / d;
        // The reciprocal rates are mixed, not the rates, so slopes by the mixed terms carry a
        // factor -alpha^2.
        alpha = 1.0f / ((1.0f - nc) * Da_t + nc * Da_e);
        beta = 1.0f / ((1.0f - nc) * Db_t + nc * Db_e);
    } else {
        pos = delta + rf.SL_I(k, n) + P3 + ps.Dtt1_Total(n) * d;
        T = TOF_Peak_Position(n, code, pos, d);
        if (code == 9) {
            // With al0 = 0.1, al1 = 2 and d = 2, and no ALFI, alpha is 1.1. The other rate goes
            // with 1/d^4: be0 = 0.04 and be1 = 0.16 give 0.05.
            alpha = al0 + rf.ALFI(k, n) + al1 / d;
            beta = be0 + rf.BETI(k, n) + be1 / (d2 * d2);
        } else if (code == 13) {
            alpha = 1.0f / (al0 + al1 * lambda) + rf.ALFI(k, n);
            beta = 1.0f / be0 + rf.BETI(k, n);
        }
    }
    rf.REFS(k, 2, n) = pos;
    rf.REFS(k, 4, n) = d;
    Follow_Intensity_Factor(k, n, p, d, 0.0f, 0.0f, pos, 1);
    rf.REFS(k, 5, n) = alpha;
    rf.REFS(k, 6, n) = beta;
    // Tested before any width or profile is formed. Code 7 is exempt, as its rates are 0 by
    // construction.
    if (rates && !(alpha > 0.0f && beta > 0.0f && std::isfinite(alpha) && std::isfinite(beta)))
        Rate_Stop(code, alpha, beta, p, pos, d);

    // Widths.
    const Real HL = P2 + gam0 + (P5 + Wsize + gam2) * d2 + (gam1 + lstr + hss * r) * d + rf.CCI(k, n);
    // In powers of d: with sig0 = 0, sig1 = 10, sig2 = 1, d = 2 and nothing else, it is (10 + 1 x
    // 4) x 4 = 56.
    const Real var = P1 + rf.GGI(k, n) + sig0 + L * L / Eight_Ln2 + (P4 + sig1 + (sig2 + z1) * d2 + (1.0f - r) * (1.0f - r) * Vs) * d2;
    bool sig_fixed = false, hl_fixed = false;
    // HALFG holds sigma squared here, not a width. A variance that is not a number fails this test
    // too and is repaired.
    if (var >= 0.0f) {
        rf.HALFG(k, n) = var;
    } else {
        Repair_Message(" => Square of Gaussian-FWHM <0 :", var, p, pos, " Fixing to HG=1.0e-10");
        rf.HALFG(k, n) = Fixed_Width;
        neg_g = sig_fixed = true;
    }
    if (HL >= 0.0f) {
        rf.HALFL(k, n) = HL;
    } else {
        Repair_Message(" => Lorentzian-FWHM <0 :", HL, p, pos, " Fixing to HL=1.0e-10");
        rf.HALFL(k, n) = Fixed_Width;
        neg_l = hl_fixed = true;
    }
    const Real sigma = std::sqrt(rf.HALFG(k, n)), HG = Fwhm_Per_Sigma * sigma, hl = rf.HALFL(k, n);
    Real H = HG, eta = 0.0f;
    // Below this limit the peak is a pure Gaussian with H = HG and eta = 0. A repaired HL always
    // falls below it.
    const bool lorentz_on = hl > 0.001f;
    if (lorentz_on) TCH_FWHM_Eta(HG, hl, H, eta);
    rf.GAM(k, n) = eta;
    rf.REFS(k, 1, n) = H;

    // Intensity.
    const Param_Role_Table& table = Parameter_Roles(p, n);
    // The slope of F^2 with d is wanted only when the cell is refined and the points take slopes.
    const bool d_paths = point_derivs && table.Cell_Refined;
    const Reflection_F2 r2 = Reflection_Squared_Structure_Factor(k, n, p, f, h, s2, d_paths);
    Real F2 = r2.F2;
    const Real f2_log_slope = r2.log_slope;
    Preferred_Orientation_TOF(n, k, p, Q, s2, h, M, F2, deriv ? 1 : 0);
    const Real I = F2, scale = par(1), IS = I * scale;

    if (deriv) {
        Reflection_Derivatives rd(npar, p, n, scale, IS);
        const Integer top = rd.Top();
        // The scale multiplies the whole intensity, so its slope is the intensity without the
        // scale.
        rd.Add(pp.Phase_Par_Number(p, 1, n), pp.Phase_Par_Code(p, 1, n), I);
        // Each entry: the derivative of its role's quantity (T, sigma^2, HL, V_s, LorStr, alpha,
        // beta, kappa, d, the crossover weight).
        if (code == 10) {
            rd.Global(1, nc);
            rd.Global(2, nc * d);
            rd.Global(4, 1.0f - nc);
            rd.Global(5, (1.0f - nc) * d);
            rd.Global(6, -(1.0f - nc) / d);
            rd.Global(7, dnc_du * W);
            // These two act through the crossover weight. Their entries are slopes of nc, and
            // c_pos, c_alpha and c_beta later turn a change of nc into changes of position and
            // rates.
            rd.Global(8, dnc_du * (X - 1.0f / d));
            const Real a2 = alpha * alpha, b2 = beta * beta;
            rd.Slot(14, -a2 * nc);
            rd.Slot(36, -a2 * nc * d);
            rd.Slot(60, -a2 * (1.0f - nc));
            // Positive, because Alph1t enters its sum as -al1t / d and the reciprocal brings a
            // second minus sign.
            rd.Slot(62, a2 * (1.0f - nc) / d);
            rd.Slot(35, -b2 * nc);
            rd.Slot(37, -b2 * nc * d);
            rd.Slot(61, -b2 * (1.0f - nc));
            rd.Slot(63, b2 * (1.0f - nc) / d);
        } else {
            rd.Global(1, 1.0f);
            rd.Global(2, d);
            rd.Global(3, d2);
            if (code == 9) {
                rd.Slot(14, 1.0f);
                rd.Slot(35, 1.0f);
                rd.Slot(36, 1.0f / d);
                rd.Slot(37, 1.0f / (d2 * d2));
            } else if (code == 13) {
                // The additive ALFI and BETI stand outside the reciprocals.
                const Real a = alpha - rf.ALFI(k, n), b = beta - rf.BETI(k, n);
                rd.Slot(14, -a * a);
                rd.Slot(36, -lambda * a * a);
                rd.Slot(35, -b * b);
                // The fourth rate item is kappa itself for this code, taken straight into the
                // slot, so its slope is 1.
                rd.Slot(37, 1.0f);
            }
            if (const Integer model = pp.ModS(p); model == 1 || model == -1 || model == 2) {
                rd.Slot(38, Dt[0]);
            } else if (model != 0) {
                for (Integer j = 1; j <= 21; ++j) rd.Slot(63 + j, Dt[static_cast<std::size_t>(j - 1)]);
            }
        }
        if (special) {
            rd.Slot(K, 1.0f);
            rd.Slot(K + 1, 1.0f);
            rd.Slot(K + 2, 1.0f);
            rd.Slot(K + 3, d2);
            rd.Slot(K + 4, d2);
        }
        // From d = Q^(-1/2): at Q = 0.25, d = 2 and the slope is -4. It takes parameters that act
        // through Q, such as the cell, to slopes by d, which the Spacing factor of the points
        // completes.
        const Real v = -0.5f * d2 * d;  // dd/dQ
        rd.Q_Paths(h, M, satellite, ivk, v);
        rd.Slot(3, d2 * d2);
        rd.Slot(4, d2);
        rd.Slot(5, 1.0f);
        rd.Slot(34, d2 * d2);
        for (Integer j = 1; j <= 15; ++j) rd.Slot(17 + j, Ds[static_cast<std::size_t>(j - 1)]);
        rd.Slot(33, 1.0f);
        rd.Slot(46, d2);
        rd.Slot(47, d);
        rd.Slot(48, 1.0f);
        rd.Slot(49, d);
        for (Integer j = 1; j <= 9; ++j) rd.Slot(50 + j, Dz[static_cast<std::size_t>(j - 1)] * d2);
        // Copied because DERIV is a work array that the next reflection overwrites; the ring keeps
        // the slopes under the slot number s.
        auto& ring_d = m.Refined.DERSTO;
        for (Integer q = 1; q <= top; ++q) ring_d(s, q) = D(q);
    }

    slot.code = code;
    slot.T = T;
    slot.d = d;
    slot.alpha = alpha;
    slot.beta = beta;
    slot.H = H;
    slot.eta = eta;
    slot.kappa = res.Beta1_i(n) + par(37);
    slot.bank = bank;
    slot.lorentz_on = lorentz_on;
    const Real refs3 = rf.REFS(k, 3, n);
    // All factors of the peak that do not depend on the point. The stored slopes are multiplied by
    // the same REFS(k, 3), which keeps value and slopes on one scale.
    slot.area = IS * refs3;
    // An empty list is the sign to the points that this reflection has no slopes, so a reused slot
    // must be emptied even when nothing is filled in.
    slot.stored.clear();
    slot.entries.clear();
    if (point_derivs) {
        const Integer top = std::min<Integer>(npar, static_cast<Integer>(D.extent(1)));
        slot.stored.resize(static_cast<std::size_t>(top));
        for (Integer q = 1; q <= top; ++q) slot.stored[static_cast<std::size_t>(q - 1)] = D(q) * refs3;
        Special_Roles sr;
        if (special) sr = Special_Reflection_Roles(table, p, n, K, false);
        Reflection_Role_Entries(table, false, special ? &sr : nullptr, slot.stored, slot.entries);

        // The values for a pure Gaussian, where H equals HG. They also remove the slopes left by
        // the slot's former reflection when the Lorentzian is off.
        slot.dH_dHG = 1.0f;
        slot.dH_dHL = slot.deta_dHG = slot.deta_dHL = 0.0f;
        if (lorentz_on) TCH_Derivatives(HG, hl, H, slot.dH_dHG, slot.dH_dHL, slot.deta_dHG, slot.deta_dHL);
        // From HG = 2.35482 sigma. A repaired variance is a constant and no longer follows its
        // parameters, so its slope is 0.
        slot.g_hg = sig_fixed || !(sigma > 0.0f) ? 0.0f : 0.5f * Fwhm_Per_Sigma / sigma;  // dHG / dsigma^2
        slot.hl_free = lorentz_on && !hl_fixed;
        // sigma^2 holds (1 - r)^2 V_s d^2, HL holds 2.35482 sqrt|V_s| r d.
        const Real one_r = 1.0f - r;
        slot.strain_g = one_r * one_r * d2;
        // The slope of 2.35482 sqrt|V_s| by V_s is sign x 2.35482^2 / (2 hss). It grows without
        // limit as the strain vanishes, hence 0 for a tiny hss.
        slot.strain_l = hss > 1.0e-10f ? (Vs >= 0.0f ? 1.0f : -1.0f) * 0.5f * Fwhm_Per_Sigma * Fwhm_Per_Sigma * r * d / hss : 0.0f;
        slot.lorstr_g = -2.0f * one_r * Vs * d2;
        slot.lorstr_l = hss * d;
        // The paths of d: position, sigma^2, HL, the rates, the moderator term and F^2. The
        // microstructure models and the shift are held at their d (their own derivatives by the
        // metric are not formed).
        slot.d_sig = 2.0f * d * (P4 + sig1) + 4.0f * d2 * d * (sig2 + z1) + 2.0f * d * one_r * one_r * Vs +
                     (d > 0.0f ? 6.0f * L * L / (Eight_Ln2 * d) : 0.0f);
        slot.d_hl = 2.0f * d * (P5 + Wsize + gam2) + gam1 + lstr + hss * r;
        // With F^2 the intensity factor's d^4 (its user correction held at its position).
        slot.d_f2 = -2.0f * f2_log_slope / (d2 * d) + 4.0f / d;
        slot.d_kappa = 0.0f;
        slot.conv_strain = 0.0f;
        if (code == 10) {
            // u holds -1/d, whose slope is 1/d^2. A change of d thus also shifts the weight
            // between the two lines, the last term in the position and rate slopes below.
            const Real dnc_dd = dnc_du * W / d2;
            slot.d_pos = nc * ps.Dtt1_Total(n) + (1.0f - nc) * (ps.Dtt1t_Total(n) + ps.Dtt2t_Total(n) / d2) +
                         dnc_dd * (Te - Tt);
            slot.d_alpha = -alpha * alpha * ((1.0f - nc) * al1t / d2 + nc * al1 + dnc_dd * (Da_e - Da_t));
            slot.d_beta = -beta * beta * ((1.0f - nc) * be1t / d2 + nc * be1 + dnc_dd * (Db_e - Db_t));
            slot.c_pos = Te - Tt;
            slot.c_alpha = -alpha * alpha * (Da_e - Da_t);
            slot.c_beta = -beta * beta * (Db_e - Db_t);
        } else {
            slot.d_pos = ps.Dtt1_Total(n) + 2.0f * ps.Dtt2_Total(n) * d;
            // V_s goes with Dtt1^2, so its slope is 2 V_s / Dtt1. The stored entry already carries
            // the factor d of dT/dDtt1, which is divided out here. A zero Dtt1 gives 0.
            slot.conv_strain = ps.Dtt1_Total(n) != 0.0f ? 2.0f * Vs / (ps.Dtt1_Total(n) * d) : 0.0f;
            slot.d_alpha = slot.d_beta = 0.0f;
            if (code == 9) {
                slot.d_alpha = -al1 / d2;
                slot.d_beta = -4.0f * be1 / (d2 * d2 * d);
            } else if (code == 13) {
                const Real a = alpha - rf.ALFI(k, n);
                // ALFI is taken off first, as it does not depend on d.
                slot.d_alpha = -a * a * al1 * bank;
                // kappa and the wavelength act together as kappa lambda^2, and lambda is
                // proportional to d. A relative change of d therefore works like twice that
                // relative change of kappa.
                slot.d_kappa = d > 0.0f ? 2.0f * slot.kappa / d : 0.0f;  // exp(-81.799 / (kappa lambda^2))
            }
        }
    }
    // The slot is marked as holding k and n once it is complete. The early returns above leave
    // before this point.
    slot.k = k;
    slot.n = n;
}

// Sums the prepared peaks at one point and, where wanted, spreads their slopes over the
// parameters. The first and last reflection of the point must already be set in Statistics, and
// their slots prepared.
void Accumulate_Point_TOF(Integer i, Integer n, Real x)
{
    Job_Model& m = Job();
    TOF_Counts& counts = TOF_Pattern_Counts();
    ++counts.points;
    const bool calculate_only = std::abs(m.Patterns.Job(n)) >= 2;
    // A null pointer means that no slopes are wanted at this point, which switches off every
    // derivative step below.
    Real* deriv = Cleared_Point_Derivatives(n);
    const bool derivs = deriv != nullptr;

    const Integer first = m.Statistics.Refl_First_Cur, last = m.Statistics.Refl_Last_Cur;
    auto& ring = Ring();
    const Integer maxoverl = static_cast<Integer>(ring.size());
    Real yc = 0.0f;
    // A first reflection of 0 means none reaches the point, and an empty ring that none has been
    // prepared. The calculated value is then 0.
    if (first != 0 && maxoverl > 0) {
        for (Integer k = first; k <= last; ++k) {
            Tof_Slot& s = ring[static_cast<std::size_t>(k % maxoverl)];
            // A slot may hold another reflection or pattern, for instance where the preparation
            // left early. It then adds nothing to the point.
            if (s.k != k || s.n != n) continue;
            m.Profile_Args.Tof_Lorentz_On = s.lorentz_on;
            const bool dj = derivs && !s.stored.empty();
            const Tof_Point pt = Peak_At(s, i, n, x, dj);
            ++counts.profile_points;
            yc += s.area * pt.omega;
            if (!dj) continue;
            ++counts.derivative_points;
            Role_Factors g{};
            const Real dHG = pt.d_h * s.dH_dHG + pt.d_eta * s.deta_dHG;
            // One slope by sigma^2 and one by HL carry all width effects. Strain, its Lorentzian
            // share and d are built from these two instead of passing through H and eta again.
            const Real G = s.g_hg * dHG;
            const Real Lw = s.hl_free ? pt.d_h * s.dH_dHL + pt.d_eta * s.deta_dHL : 0.0f;
            Factor(g, R::Intensity) = pt.omega;
            Factor(g, R::Position) = pt.d_pos;
            Factor(g, R::Sigma2) = G;
            Factor(g, R::Lor_Width) = Lw;
            Factor(g, R::Strain) = s.strain_g * G + s.strain_l * Lw;
            Factor(g, R::Lor_Str) = s.lorstr_g * G + s.lorstr_l * Lw;
            Factor(g, R::Tof_Alpha) = pt.d_alpha;
            Factor(g, R::Tof_Beta) = pt.d_beta;
            Factor(g, R::Tof_Kappa) = pt.d_kappa;
            // The whole effect of a change in d on the peak: position, both widths, the rates,
            // kappa and intensity. The stored entries of the cell and propagation vectors hold the
            // change of d itself.
            Factor(g, R::Spacing) = s.d_pos * pt.d_pos + s.d_sig * G + s.d_hl * Lw + s.d_alpha * pt.d_alpha +
                                    s.d_beta * pt.d_beta + s.d_kappa * pt.d_kappa + s.d_f2 * pt.omega;
            Factor(g, R::Tof_Cross) = s.c_pos * pt.d_pos + s.c_alpha * pt.d_alpha + s.c_beta * pt.d_beta;
            // Uses the Strain factor, so it must come after that one is set.
            Factor(g, R::Conversion) = pt.d_pos + s.conv_strain * Factor(g, R::Strain);
            Distribute_Role_Factors(s.stored, g.data(), s.entries, deriv);
        }
    }
    // Outside the reflection test, so points that no peak reaches still contribute to the
    // background parameters.
    if (derivs) Add_Background_Derivatives(i, n, x, deriv);
    m.Points.YC(i, n) = yc;
    // A calculated-only pattern keeps YC but adds nothing to the normal equations.
    if (calculate_only) return;
    Add_Point_Observation(i, n, yc);
}

}  // namespace bremtok::engine
