// Observed integrated intensities of the end of a run: the observed counts under each peak shared
// in proportion to its part of the calculated profile, with standard deviations and moduli.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "refinement/engine/cycle/background.h"
#include "refinement/engine/cycle/bragg_r_factors.h"
#include "refinement/engine/cycle/cw_pattern.h"
#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/cycle/profile_function.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/peak_shapes/axial_divergence.h"
#include "refinement/engine/output/phase_reflection_pass.h"

namespace bremtok::engine {

namespace {

constexpr Real Eight_Ln2 = 5.5451775f;

// The exponential of the point-by-point pseudo-Voigt (the library's expf), so that its value here
// is the one the profile routine gives.
struct Libm_Exp_Minus {
    float operator()(float g) const { return std::exp(-g); }
};

// The points of one peak that the sums take, and the profile at each.
struct Peak_Points {
    std::vector<Integer> i;
    std::vector<float> x;
    std::vector<Real> omega;
};

Peak_Points& Peak_Point_Buffers()
{
    static Peak_Points p;
    return p;
}

// The sums of a pattern without observed counts make R-factors of 0.
void Set_Calculated_Only(const Job_Model& m, Integer v, Integer n, Reflection_Values& r, Phase_Reflection_Sums& s)
{
    const Real f2 = m.Reflections.FF(v, n);
    r.t = 1.0f;
    r.P_sum = 1.0f;
    r.I0 = r.Icalc = r.Iobs = r.S * r.L * f2 * m.Reflections.CORR(v, n);
    r.Fcalc = r.Fobs = f2;
    r.sigF = 0.5f * std::sqrt(std::abs(f2));
    r.sigma = 0.0f;
    r.g = 0.5f * std::sqrt(std::abs(r.Icalc));
    s.Iobs = 1.0f;
    s.Fobs = 1.0f;
    s.dI = 0.0f;
    s.dF = 0.0f;
}

}  // namespace

Observed_Point_Terms Observed_Terms(Integer n)
{
    const Job_Model& m = Job();
    const Integer npts = std::max<Integer>(0, m.Patterns.NPTS(n));
    const Real floor = 1.0e-6f * m.Patterns.Ymax(n);
    Observed_Point_Terms t;
    const auto size = static_cast<std::size_t>(npts);
    t.step.resize(size);
    t.D.resize(size);
    t.ratio.resize(size, 1.0f);
    t.var.resize(size);
    t.weighted.resize(size);
    for (Integer i = 1; i <= npts; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        t.step[k] = Point_Step(n, i);
        const Real b = Background_At_Point(i, n), D = m.Points.YC(i, n) - b;
        t.D[k] = D;
        t.var[k] = m.Points.VAR(i, n);
        if (std::abs(D) >= floor && D != 0.0f) {
            t.weighted[k] = 1;
            t.ratio[k] = (m.Points.Y(i, n) - b) / D;
        }
    }
    return t;
}

Reflection_Values Extract_Observed_Intensity(Integer v, Integer n, Integer p, Phase_Reflection_Sums& sums,
                                             const Observed_Point_Terms* terms)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    Pattern_Reflections& rf = m.Reflections;
    Profile_Arguments& a = m.Profile_Args;
    Reflection_Values r;
    const Irefs_Fields f = Unpack_Irefs(rf.IREFS(v, n));
    if (f.Phase != p) return r;
    r.h = f.h;
    r.k = f.k;
    r.l = f.l;
    r.code = f.Wavelength;
    r.ivk = rf.IHKL(v, n);
    r.mult = rf.MLT(v, n);
    r.H1 = static_cast<Real>(f.h);
    r.H2 = static_cast<Real>(f.k);
    r.H3 = static_cast<Real>(f.l);
    const Integer nvk = std::clamp<Integer>(m.Phases.Nvk(p), 0, N_EQ);
    if (nvk > 0 && r.ivk >= 1 && r.ivk <= nvk) {
        r.H1 += m.Phases.Kvec(p, r.ivk, 1);
        r.H2 += m.Phases.Kvec(p, r.ivk, 2);
        r.H3 += m.Phases.Kvec(p, r.ivk, 3);
    }
    const Integer code = m.Phases.Npr(p, n), uni = ps.Uni(n), npts = ps.NPTS(n);
    r.x0 = rf.REFS(v, 2, n);
    r.H = rf.REFS(v, 1, n);
    r.L = rf.REFS(v, 3, n);
    r.d = rf.REFS(v, 4, n);
    r.S = m.Phase_Params.Phase_Par(p, 1, n);

    a.Prof_Phase = p;
    const Powder_Peak peak = Prepare_Powder_Peak(v, n);
    Real RL = peak.left;
    const Real RR = peak.right;
    if (uni == 1 && code == 13) RL = RR;
    r.P = peak.pos;
    r.HR = code == 11 ? peak.shape.HR : r.H;

    // Dropped: no trace anywhere.
    if (!(r.P <= ps.Thmax(n))) return r;
    const Real margin = m.Flags.Dum == 3 ? 1.0f : 0.0f;
    for (Integer j = 1; j <= std::min<Integer>(ps.Nex(n), IEXCL); ++j)
        if (ps.Excl_Low(j, n) - margin * RL <= r.P && r.P <= ps.Excl_High(j, n) + margin * RR) return r;
    r.kept = true;

    r.i1 = std::min(npts, std::max<Integer>(1, Pattern_Point_At(n, r.P - RL)));
    r.i2 = std::clamp<Integer>(Pattern_Point_At(n, r.P + RR), 0, npts);
    Real& eta = a.ETA_CUR(p, n);
    r.HwG = rf.HALFG(v, n);
    r.HwL = rf.HALFL(v, n);
    if (code == 7 || code == 9 || code == 10 || code == 13) {
        eta = rf.GAM(v, n);
        if (uni == 1) r.HwG = std::sqrt(Eight_Ln2 * std::abs(rf.HALFG(v, n)));
    }
    r.eta = eta;
    r.eta_right = a.ETA_RIGHT(p, n);
    r.Hw = code == 11 ? 0.5f * (r.H + r.HR) : r.H;

    const Real corr = rf.CORR(v, n), f2 = rf.FF(v, n);
    const Real magnetic = std::abs(m.Phases.Jbt(p)) == 10 ? Magnetic_F2(v, n) : 0.0f;
    const Integer job = ps.Job(n);
    if (!(std::abs(job) < 2 || job == 4)) {
        Set_Calculated_Only(m, v, n, r, sums);
        r.Imag = magnetic * r.S * r.L * corr;
    } else {
        const Integer mr = m.Dimensions.MaxREFLX;
        const Real wdt2 = ps.Wdt(n) * ps.Wdt(n);
        Observed_Point_Terms own;
        if (!terms) {
            own = Observed_Terms(n);
            terms = &own;
        }
        Real c_sum = 0.0f, r_sum = 0.0f, s2 = 0.0f;
        // The axial-divergence profile takes the points of the peak eight at a time in lanes,
        // the numbers of the point-by-point routine; the sums still run in point order. Without
        // the asymmetry it is the plain pseudo-Voigt, whose value alone is needed here.
        const bool axial = code == 7 || code == 12;
        const bool lanes = axial && static_cast<bool>(a.Prof_Asym_On);
        const bool plain = axial && !lanes;
        const Real plain_eta = a.ETA_CUR(a.Prof_Phase, n);
        // A factor of one leaves every profile value as it is: no call per point for it.
        const CW_Peak_Shape& shape = peak.shape;
        const bool asymmetric = CW_Has_Asymmetry(shape);
        constexpr std::size_t Lane_Count = 8;
        // The profile at every point of the peak first, then the sums in point order: with the
        // profile calls between them the sums went through memory at every point.
        Peak_Points& pts = Peak_Point_Buffers();
        pts.i.clear();
        pts.x.clear();
        pts.omega.clear();
        for (Integer i = r.i1; i <= r.i2; ++i) {
            const Integer kr = m.Points.KR(i, n);
            if (kr == 0 || kr == mr) continue;
            const Real x = m.Points.TXV(i, n), delta = x - r.P;
            const Real w = code == 11 && delta > 0.0f ? r.HR : r.H;
            const Real h2 = w * w;
            if (!(h2 > 0.0f)) continue;
            const Real u = delta * delta / h2;
            if (u > wdt2) continue;
            pts.i.push_back(i);
            if (lanes) {
                pts.x.push_back(x);
                continue;
            }
            a.Prof_X = x;
            a.Prof_Delta = delta;
            Real omega = plain ? PV_Terms(x - a.Prof_Pos, plain_eta, a.Prof_H, Libm_Exp_Minus{}).P
                               : Profile_Value(n, code, u, r.P);
            if (asymmetric) omega *= CW_Asymmetry_Factor(shape, delta);
            pts.omega.push_back(omega);
        }
        if (lanes && !pts.x.empty()) {
            const std::size_t count = pts.x.size();
            pts.omega.resize(count);
            for (std::size_t b = 0; b < count; b += Lane_Count)
                Axial_Asymmetry_PseudoVoigt_Point_Values(a.ETA_CUR(a.Prof_Phase, n), a.Prof_H, a.Prof_SL, a.Prof_DL,
                                                         pts.x.data() + b, std::min(Lane_Count, count - b), a.Prof_Pos,
                                                         static_cast<bool>(a.Prof_Asym_Mode), pts.omega.data() + b);
            if (asymmetric)
                for (std::size_t k = 0; k < count; ++k) pts.omega[k] *= CW_Asymmetry_Factor(shape, pts.x[k] - r.P);
            // The point last evaluated, as the profile routine leaves it; its derivative fields
            // belong to the cycle, which sets them before every use.
            a.Prof_X = pts.x.back();
            a.Prof_Delta = pts.x.back() - r.P;
        }
        for (std::size_t j = 0; j < pts.i.size(); ++j) {
            const auto k = static_cast<std::size_t>(pts.i[j] - 1);
            const Real c = terms->step[k] * pts.omega[j];
            c_sum += c;
            const Real wt = terms->weighted[k] ? c / terms->D[k] : 0.0f;
            s2 += wt * wt * terms->var[k];
            r_sum += c * terms->ratio[k];
        }
        r.P_sum = std::max(1.0e-8f, c_sum);
        r.s2 = std::abs(s2);
        if (r_sum <= 1.0e-8f) {
            r.t = 1.0f;
            r.r = 1.0e-8f;
            r.g = std::sqrt(r.s2);
        } else {
            r.r = r_sum;
            r.t = std::sqrt(r.P_sum / r.r);
            r.g = 0.5f * std::sqrt(r.s2) / (r.r * r.t);
        }
        r.I0 = std::abs(r.S * r.L * f2 * corr);
        r.Icalc = r.P_sum * r.I0;
        r.Iobs = r.r * r.I0;
        r.Imag = magnetic * r.S * r.P_sum * r.L * corr;
        const Real ls = r.L * r.S;
        if (ls != 0.0f && std::isfinite(ls)) {
            r.Fcalc = std::sqrt(std::abs(r.Icalc / ls));
            r.Fobs = std::sqrt(std::abs(r.Iobs / ls));
            r.sigF = std::sqrt(std::abs(r.Fcalc * r.Fcalc + r.s2 / ls)) - r.Fcalc;
        }
        const Real dI = r.Iobs - r.Icalc;
        r.sigma = std::sqrt(r.r * r.r * dI * dI + r.s2 * r.Icalc * r.Icalc);
        sums.Iobs += r.Iobs;
        sums.dI += std::abs(dI);
        sums.Fobs += r.Fobs;
        sums.dF += std::abs(r.Fobs - r.Fcalc);
        if (r.sigma > 1.0e-6f) sums.Chi2 += (dI / r.sigma) * (dI / r.sigma);
    }
    // Jbt 2 gives the intensity I0/t and its sigma, -2 the modulus sqrt(F^2/t) and sigma(F).
    const Real J = static_cast<Real>(m.Phases.Jbt(p));
    const Real wa = 0.5f + J / 4.0f, wb = 0.5f - J / 4.0f;
    r.pm_value = std::max(r.I0 / r.t, 1.0e-6f) * wa + std::sqrt(std::abs(f2 / r.t)) * wb;
    r.pm_sigma = wa * r.sigma + wb * r.sigF;
    return r;
}

}  // namespace bremtok::engine
