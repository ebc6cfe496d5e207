// Flipping ratios: extinction of the spin channels, structure factors, ratio and derivatives.
#include "refinement/engine/reflections/flipping_structure_factors.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "refinement/engine/reflections/extinction.h"
#include "refinement/engine/reflections/integrated_slots.h"
#include "refinement/engine/structure_factors/form_factor_objects.h"
#include "refinement/engine/structure_factors/orbital_form_factors.h"
#include "refinement/engine/structure_factors/orbital_structure_factors.h"

namespace bremtok::engine {

namespace {

using V3 = std::array<Real, 3>;
using C = std::complex<Real>;

// The three channel intensities of the extinction models.
struct Channels {
    // p and m are the intensities for the two signs of the nuclear-magnetic cross term, sf is the
    // spin-flip part. They serve only to find the strength of the extinction; the measured
    // intensities are built separately in Structure_Factors_Flipping.
    Real p = 0, m = 0, sf = 0;
};

// Adds to DERIV rather than assigning, so several atoms or slots tied to one parameter accumulate.
// A negative code reverses the sign of the contribution, and a number that is zero, not refined or
// beyond the array is ignored.
void Add_Derivative(Integer number, Real code, Real value)
{
    Job_Model& j = Job();
    if (number < 1 || number > j.Flags.N_Refined_Params || !j.Refined.DERIV.allocated()) return;
    if (number > j.Refined.DERIV.extent(1)) return;
    j.Refined.DERIV(number) += code < 0.0f ? -value : value;
}

// Scale1..Scale5 and Scale6 only: the flipping ratios know six magnetic scales.
Integer Flipping_Scale_Slot(Integer code)
{
    const Integer c = std::abs(code);
    if (c >= 1 && c <= 5) return c;
    // Code 6 lives in slot 12 because slot 13 onwards holds the extinction parameters and 1 to 5
    // are the first scales. Zero tells the caller that there is no such scale.
    return c == 6 ? 12 : 0;
}

}  // namespace

// Finds the factors yp, ym and ysf of the three channels, their derivatives by the extinction
// parameters (Dp, Dm, Dsf) and, for models 1 and 4, by the magnetic structure factor (DF). FMr and
// FMi must already include the magnetic scale, since the channel intensities depend on it. DF
// holds pairs of real and imaginary derivatives: 0 and 1 for the plus channel, 2 and 3 for minus,
// 4 and 5 for spin flip.
void Flipping_Extinction(Integer pattern, Integer r, Integer phase, const V3& hkl, Real s2, Real FNr, Real FNi, Real FMr,
                         Real FMi, Flipping_Extinction_Terms& e)
{
    e = Flipping_Extinction_Terms{};
    Job_Model& m = Job();
    if (std::lround(std::fabs(hkl[0]) + std::fabs(hkl[1]) + std::fabs(hkl[2])) == 0) return;
    if (std::abs(m.Xtal.Phase_ipow(phase, pattern)) >= 2) return;
    const Real lambda = m.Xtal.Phase_Lambda(phase, pattern);
    const Real sin2 = s2 * lambda * lambda;
    // Beyond sin theta = 1 the cell and the wavelength disagree: no extinction rather than NaN.
    if (!(sin2 <= 1.0f)) return;
    const Real q2 = m.Reflections.GAM(r, pattern);
    const Real FN2 = FNr * FNr + FNi * FNi, FM2 = FMr * FMr + FMi * FMi, cross = 2.0f * (FNr * FMr + FNi * FMi);
    // With q2 = 1 the first two reduce to |FN + FM|^2 and |FN - FM|^2 and the third vanishes: real
    // FN = 3 and FM = 1 give 16, 4 and 0.
    const Channels I{FN2 + q2 * (FM2 + cross), FN2 + q2 * (FM2 - cross), q2 * (1.0f - q2) * FM2};
    const auto& pp = m.Phase_Params;
    // ext(1) is slot 13, so ext(1) to ext(6) cover slots 13 to 18.
    auto ext = [&](int k) { return pp.Phase_Par(phase, 12 + k, pattern); };
    const Integer model = pp.Ext_Model(phase);
    // sin 2theta as 2 sin theta cos theta, formed from sin^2 theta without an arcsine.
    const Real sin2t = 2.0f * std::sqrt(sin2 * (1.0f - sin2));
    switch (model) {
        case 1: {
            const Real c = 0.001f * lambda * lambda * lambda;
            auto channel = [&](Real In, Real& y, Real& D1) {
                const Real x = ext(1) * c * In / sin2t;
                y = 1.0f / std::sqrt(1.0f + x);
                D1 = -0.5f * (c * In / sin2t) * y * y * y;
            };
            channel(I.p, e.yp, e.Dp[0]);
            channel(I.m, e.ym, e.Dm[0]);
            channel(I.sf, e.ysf, e.Dsf[0]);
            // The intensity is a divisor in the next line; in a channel this weak DF keeps its
            // initial value.
            if (std::fabs(I.p) > 0.001f) {
                // From y = (1 + x)^(-1/2) with x proportional to I, dy/dI is (y^3 - y)/(2 I). The
                // 2 cancels against the one in dI/dFMr = 2 q2 (FMr + FNr), which is why neither
                // appears.
                const Real g = (e.yp * e.yp * e.yp - e.yp) * q2 / I.p;
                e.DF[0] = g * (FMr + FNr), e.DF[1] = g * (FMi + FNi);
            }
            if (std::fabs(I.m) > 0.001f) {
                const Real g = (e.ym * e.ym * e.ym - e.ym) * q2 / I.m;
                e.DF[2] = g * (FMr - FNr), e.DF[3] = g * (FMi - FNi);
            }
            if (std::fabs(I.sf) > 0.001f) {
                const Real g = (e.ysf * e.ysf * e.ysf - e.ysf) * q2 * (1.0f - q2) / I.sf;
                e.DF[4] = g * FMr, e.DF[5] = g * FMi;
            }
            break;
        }
        case 2:
        case 3: {
            // Filled in the order Q, v, A, B of the record: the path term sits between columns 1
            // and 2 of REFS.
            const Extinction_Record rec{m.Reflections.REFS(r, 1, pattern), lambda / sin2t, m.Reflections.REFS(r, 2, pattern),
                                        m.Reflections.REFS(r, 3, pattern)};
            // The derivatives are requested only when slot 13 or 14 carries a parameter number;
            // otherwise null pointers go down.
            const bool d = pp.Phase_Par_Number(phase, 13, pattern) != 0 || pp.Phase_Par_Number(phase, 14, pattern) != 0;
            const Integer kind = model == 2 ? 1 : 2;
            auto channel = [&](Real In, Real& y, std::array<Real, 6>& D) {
                y = 1.0f;
                // The returned flag is not used: a rho that is not positive leaves y at 1 and the
                // run goes on, whereas Extinction_Correction stops it.
                Mosaic_Extinction_Factor(In, rec, ext(1), ext(2), kind, y, d ? &D[0] : nullptr, d ? &D[1] : nullptr);
            };
            channel(I.p, e.yp, e.Dp);
            channel(I.m, e.ym, e.Dm);
            channel(I.sf, e.ysf, e.Dsf);
            break;
        }
        case 4: {
            const Real s2t = std::sin(2.0f * std::asin(lambda * std::sqrt(s2)));
            const Real h = hkl[0], k = hkl[1], l = hkl[2];
            const std::array<Real, 6> mk{h * h, k * k, l * l, h * k, h * l, k * l};
            Real Qe = 0.0f;
            for (int i = 0; i < 6; ++i) Qe += ext(i + 1) * mk[static_cast<std::size_t>(i)];
            // 4 s2 is 1/d^2, so together with the quadratic form Qe the extinction varies with the
            // direction of hkl and not with its order.
            const Real c = 0.001f * lambda * lambda * lambda / (4.0f * s2 * s2t);
            auto channel = [&](Real In, Real& y, std::array<Real, 6>& D, Real dIr, Real dIi, Real* df) {
                const Real xp = c * In;
                y = 1.0f / std::sqrt(1.0f + Qe * xp);
                const Real y3 = y * y * y;
                for (int i = 0; i < 6; ++i) D[static_cast<std::size_t>(i)] = -0.5f * xp * mk[static_cast<std::size_t>(i)] * y3;
                // dIr and dIi are the derivatives of this channel's intensity by the real and
                // imaginary magnetic parts, and df applies the chain rule through xp. The test
                // keeps In out of the divisor when it is nearly zero.
                if (In >= 1.0e-5f) {
                    df[0] = -0.5f * Qe * (xp / In) * y3 * dIr;
                    df[1] = -0.5f * Qe * (xp / In) * y3 * dIi;
                }
            };
            channel(I.p, e.yp, e.Dp, 2 * q2 * (FMr + FNr), 2 * q2 * (FMi + FNi), &e.DF[0]);
            channel(I.m, e.ym, e.Dm, 2 * q2 * (FMr - FNr), 2 * q2 * (FMi - FNi), &e.DF[2]);
            channel(I.sf, e.ysf, e.Dsf, 2 * q2 * (1 - q2) * FMr, 2 * q2 * (1 - q2) * FMi, &e.DF[4]);
            break;
        }
        default:
            break;
    }
}

// Sums the nuclear and magnetic structure factors over the atoms, scales the magnetic one, forms
// the spin-up and spin-down intensities and returns their quotient in R. Derivatives run backwards
// along the same path: dR by the scaled magnetic factor is found once, then combined with each
// atom's stored part, the scale and the extinction parameters. GAM of the reflection must be set
// beforehand, as q2 is read from it.
void Structure_Factors_Flipping(Integer pattern, Integer r, Integer phase, Integer nsym, Integer nat, Integer first,
                                Integer cen, const V3& hkl, Real s2, Real& R)
{
    Job_Model& m = Job();
    const bool deriv = m.Flags.N_Refined_Params != 0 && std::abs(m.Flags.Cry) < 2;
    // The nuclear part is then taken from REFS columns 5 and 6 after the loop, and the atoms are
    // visited for their magnetic part only.
    const bool given = m.Xtal.Nuclear_SF_Flag != 0;
    const auto ops = Reflection_Operators(phase, nsym, hkl);
    const Scattering_Tables& st = m.Scattering;

    // 1. Atoms: FN and FM, and each magnetic atom's derivatives of its contribution (before the scale).
    C FN{}, FM{};
    struct Atom_Part {
        Integer atom;
        Atom_Derivatives dr{}, di{};
    };
    std::vector<Atom_Part> parts;
    for (Integer a = first + 1; a <= first + nat && a <= NATS; ++a) {
        const Real occ = m.Atoms.Atom_Par(a, 5);
        const Real DW = std::exp(-m.Atoms.Atom_Par(a, 4) * s2);
        const Integer c = st.Atom_Species(a, pattern);
        const Integer sp = std::abs(c);
        // A species number outside 1 to N_SPE scatters nothing rather than reading beyond the
        // tables.
        const C b = sp >= 1 && sp <= N_SPE ? C{st.Scatt_Real(sp, pattern), st.Scatt_Imag(sp, pattern)} : C{};
        const Text<4>& typ = m.Atoms.Typ(a);
        if (!given) {
            Real Nr = 0, Ni = 0;
            for (const Reflection_Operator& op : ops) {
                double phi = 0.0;
                Real T = 0.0f;
                Operator_Phase_And_Factor(a, op, phi, T);
                Real gr = 1.0f, gi = 0.0f;
                if (c < 0) Object_Form_Factor(pattern, phase, c, a, s2, op.h, gr, gi, nullptr, nullptr);
                // Unless cen is 1 the sine terms are left out, since those of an inversion pair
                // cancel; the stored values are multiplied by cen further down.
                const Real cs = static_cast<Real>(std::cos(phi)), sn = cen == 1 ? static_cast<Real>(std::sin(phi)) : 0.0f;
                Nr += T * (gr * cs - gi * sn);
                Ni += T * (gr * sn + gi * cs);
            }
            FN += occ * DW * b * C{Nr, Ni};
        }
        if (c > 0) continue;  // no magnetic scattering
        const bool mpol = typ == "MPOL";
        // Beyond this test come MPOL atoms, whose form factor multiplies the operator sum, and
        // orbital-model atoms with a negative species, for which fm stays 1.
        if (!mpol && (c == 0 || !Is_Orbital_Model_Type(typ))) continue;  // X = Y = 0
        Real fm = 1.0f;
        Atom_Derivatives dfm{}, dfmi{};
        if (mpol) {
            Real fi = 0.0f;
            Jl_Form_Factor(pattern, -st.Atom_Mag_Species(a, pattern), a, s2, fm, fi, &dfm, &dfmi);
        }
        Operator_Sum_Derivatives dS;
        const C S = Orbital_Operator_Sum(pattern, phase, a, ops, cen, hkl, s2, mpol, deriv ? &dS : nullptr);
        FM += occ * DW * fm * S;
        if (!deriv || m.Atoms.N_t(a) < 4) continue;
        Atom_Part part{a};
        // Index 18 here is atom parameter 19: this array counts from 0, while the loop at the end
        // counts from 1 and reads p - 1.
        for (int p = 18; p < NAT_P; ++p) {
            const std::size_t k = static_cast<std::size_t>(p);
            C d{};
            if (mpol) {
                if (std::fabs(fm) > 1.0e-6f) d = occ * DW * C{dfm[k], dfmi[k]} * S;
            } else {
                d = occ * DW * fm * C{dS.dr[k], dS.di[k]};
            }
            part.dr[k] = d.real();
            part.di[k] = d.imag();
        }
        parts.push_back(part);
    }
    Pattern_Reflections& rf = m.Reflections;
    if (given) FN = {rf.REFS(r, 5, pattern), rf.REFS(r, 6, pattern)};

    // 3. Scale.
    const Integer slot = Flipping_Scale_Slot(rf.ICOD(r, pattern));
    Real scale = 0.0f;
    if (slot == 0) halvane::messages::Report_Error("  Warning!!, Integer identifying scale factor larger than 6. A zero is assumed.");
    else scale = m.Phase_Params.Phase_Par(phase, slot, pattern);
    // The scale is applied after the atom loop, so the stored atom parts are unscaled and the last
    // loop multiplies them by scale.
    const C FMs = scale * FM;
    const Real FNr = FN.real(), FNi = FN.imag(), FMr = FMs.real(), FMi = FMs.imag();
    const Real FM2 = FMr * FMr + FMi * FMi;

    // 4. Stored values.
    const Real cf = static_cast<Real>(cen);
    rf.GGI(r, pattern) = cf * FNr;
    rf.CCI(r, pattern) = cf * FNi;
    rf.ASFA(r, pattern) = cf * FMr;
    rf.BSFA(r, pattern) = cf * FMi;
    Magnetic_F2(r, pattern) = FM2;

    // 5. Intensities.
    const Real q2 = rf.GAM(r, pattern), Pp = m.Xtal.Polarp, Pm = m.Xtal.Polarm;
    const Real FN2 = FNr * FNr + FNi * FNi, Re = FNr * FMr + FNi * FMi;
    const Integer model = m.Phase_Params.Ext_Model(phase);
    Flipping_Extinction_Terms ex;
    Real Ip = 0, Im = 0;
    // dI/dFM'r, dI/dFM'i and dI/dy+, dI/dy-, dI/dysf of each channel.
    Real dIp_r = 0, dIp_i = 0, dIm_r = 0, dIm_i = 0;
    std::array<Real, 3> dIp_y{}, dIm_y{};
    if (model != 0) {
        Flipping_Extinction(pattern, r, phase, hkl, s2, FNr, FNi, FMr, FMi, ex);
        // NSFp and NSFm are |FN + q2 FM|^2 and |FN - q2 FM|^2. Spin flip is kept apart because it
        // has its own factor and does not depend on the polarization.
        const Real NSFp = FN2 + q2 * q2 * FM2 + 2 * q2 * Re, NSFm = FN2 + q2 * q2 * FM2 - 2 * q2 * Re;
        const Real SF = q2 * (1 - q2) * FM2;
        // Shares of the two pure spin states in an imperfectly polarized beam; each pair adds to
        // 1. Pp = 0.9 gives 0.95 and 0.05. With all three factors at 1 the sums below reduce to
        // the formulas of the branch without extinction.
        const Real ap = (1 + Pp) / 2, bp = (1 - Pp) / 2, am = (1 - Pm) / 2, bm = (1 + Pm) / 2;
        Ip = ap * ex.yp * NSFp + bp * ex.ym * NSFm + ex.ysf * SF;
        Im = am * ex.yp * NSFp + bm * ex.ym * NSFm + ex.ysf * SF;
        dIp_y = {ap * NSFp, bp * NSFm, SF};
        dIm_y = {am * NSFp, bm * NSFm, SF};
        // d/dFM' of NSF+-, SF, with the factors' own dependence through DF.
        const Real dNp_r = 2 * q2 * q2 * FMr + 2 * q2 * FNr, dNm_r = 2 * q2 * q2 * FMr - 2 * q2 * FNr;
        const Real dNp_i = 2 * q2 * q2 * FMi + 2 * q2 * FNi, dNm_i = 2 * q2 * q2 * FMi - 2 * q2 * FNi;
        const Real dSF_r = 2 * q2 * (1 - q2) * FMr, dSF_i = 2 * q2 * (1 - q2) * FMi;
        // Product rule over the three terms: each factor times the derivative of its intensity,
        // plus the intensity times the derivative of its factor. c picks the real (0) or imaginary
        // (1) entry of each DF pair.
        auto total = [&](Real a, Real b, Real dNp, Real dNm, Real dSF, int c) {
            return a * (ex.DF[0 + c] * NSFp + ex.yp * dNp) + b * (ex.DF[2 + c] * NSFm + ex.ym * dNm) +
                   ex.DF[4 + c] * SF + ex.ysf * dSF;
        };
        dIp_r = total(ap, bp, dNp_r, dNm_r, dSF_r, 0);
        dIp_i = total(ap, bp, dNp_i, dNm_i, dSF_i, 1);
        dIm_r = total(am, bm, dNp_r, dNm_r, dSF_r, 0);
        dIm_i = total(am, bm, dNp_i, dNm_i, dSF_i, 1);
    } else {
        // With q2 = 1, full polarization and real FN = 3, FM = 1, Ip is 9 + 1 + 6 = 16 and Im is 9
        // + 1 - 6 = 4, a ratio of 4.
        Ip = FN2 + q2 * FM2 + 2 * Pp * q2 * Re;
        Im = FN2 + q2 * FM2 - 2 * Pm * q2 * Re;
        dIp_r = 2 * q2 * (FMr + Pp * FNr), dIp_i = 2 * q2 * (FMi + Pp * FNi);
        dIm_r = 2 * q2 * (FMr - Pm * FNr), dIm_i = 2 * q2 * (FMi - Pm * FNi);
    }
    if (Im == 0.0f) {
        // No scattering at all in the spin-down channel: the ratio has no value.
        R = 1.0f;
        halvane::messages::Report_Error(halvane::io::Format(
            "(a,3f7.2,a)", {"  Warning!!, zero intensity with spin down for reflection", hkl[0], hkl[1], hkl[2],
                            ": flipping ratio taken as 1, no derivatives"}));
    } else {
        R = Ip / Im;
    }

    // 6. Phase of FM' for the Fourier output.
    if (m.Patterns.Fou(pattern) != 0 && rf.FHASEN.allocated()) {
        Real phi = 0.0f;
        if (cen != 1) {
            // Without sine terms the factor is taken as real, so its phase is 0 or pi by sign.
            phi = FMr < 0.0f ? 3.14159265f : 0.0f;
        } else {
            // Rounding can push the quotient slightly past 1, where the arcsine is NaN, hence the
            // clamp.
            const Real w = FM2 < 1.0e-5f ? 0.0f : std::clamp(FMi / std::sqrt(FM2), -1.0f, 1.0f);
            phi = FM2 < 1.0e-6f ? 0.0f : std::asin(w);
            // The arcsine covers only the right half-plane; this line and the next extend it to 0
            // to 2 pi. For FMr = FMi = -1 it gives -0.785, then 3.927, which is 225 degrees.
            if (FMr < 0.0f) phi = 3.14159265f - phi;
            if (phi < 0.0f) phi += 6.2831853f;
        }
        rf.FHASEN(r, pattern) = phi;
    }

    // 7. Derivatives.
    if (!deriv || Im == 0.0f) return;
    // Quotient rule for R = Ip/Im, written with R itself; a zero Im has already returned.
    auto dR = [&](Real dIp, Real dIm) { return (dIp - R * dIm) / Im; };
    const Real dR_r = dR(dIp_r, dIm_r), dR_i = dR(dIp_i, dIm_i);
    const auto& pp = m.Phase_Params;
    // The scaled factor is proportional to the scale, so its derivative is FM' divided by the
    // scale. At 1e-4 or below the division is avoided and no derivative is added.
    if (slot != 0 && scale > 1.0e-4f)
        Add_Derivative(pp.Phase_Par_Number(phase, slot, pattern), pp.Phase_Par_Code(phase, slot, pattern),
                       (FMr * dR_r + FMi * dR_i) / scale);
    if (model != 0)
        for (int k = 0; k < 6; ++k) {
            const std::size_t K = static_cast<std::size_t>(k);
            // Each channel contributes dR/dy times dy by the parameter in slot 13 + k. Slots
            // without a parameter number are discarded by Add_Derivative.
            const Real v = dR(dIp_y[0], dIm_y[0]) * ex.Dp[K] + dR(dIp_y[1], dIm_y[1]) * ex.Dm[K] +
                           dR(dIp_y[2], dIm_y[2]) * ex.Dsf[K];
            Add_Derivative(pp.Phase_Par_Number(phase, 13 + k, pattern), pp.Phase_Par_Code(phase, 13 + k, pattern), v);
        }
    for (const Atom_Part& part : parts)
        for (int p = 19; p <= NAT_P; ++p) {
            const Integer n = m.Atoms.Atom_Par_Number(part.atom, p);
            if (n == 0) continue;
            const std::size_t k = static_cast<std::size_t>(p - 1);
            // Chain rule through the real and imaginary parts of FM', which are scale times the
            // atom's stored derivatives.
            Add_Derivative(n, m.Atoms.Atom_Code(part.atom, p), dR_r * scale * part.dr[k] + dR_i * scale * part.di[k]);
        }
}

}  // namespace bremtok::engine
