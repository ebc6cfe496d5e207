// Observed integrated intensities of the end of a run: the observed counts under each peak shared
// in proportion to its part of the calculated profile, with standard deviations and moduli.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "halvane/base/kernel_clones.h"
#include "refinement/engine/cycle/background.h"
#include "refinement/engine/cycle/bragg_r_factors.h"
#include "refinement/engine/cycle/cw_pattern.h"
#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/cycle/profile_function.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/peak_shapes/axial_divergence.h"
#include "refinement/engine/peak_shapes/float_lanes.h"
#include "refinement/engine/output/phase_reflection_pass.h"

namespace bremtok::engine {

namespace {

constexpr Real Eight_Ln2 = 5.5451775f;

// The exponential of the point-by-point pseudo-Voigt (the library's expf), so that its value here
// is the one the profile routine gives.
struct Libm_Exp_Minus {
    float operator()(float g) const { return std::exp(-g); }
};

// The library's expf at the eight lanes, into e[0..8), the values of the point-by-point routine:
// beyond g = 104 it is +0 (below half the least subnormal), which needs no call. The calls run in
// a loop of their own over a peak's points, no vector live across them; the profile's lanes then
// read them back.
struct Libm_Exp_Minus_Into {
    float* e;
    [[gnu::always_inline]] lanes::V8 operator()(lanes::V8 g) const
    {
        float in[lanes::Lanes];
        std::memcpy(in, &g, sizeof in);
        for (std::size_t l = 0; l < lanes::Lanes; ++l) e[l] = in[l] > 104.0f ? 0.0f : std::exp(-in[l]);
        return lanes::Splat(0.0f);
    }
};
struct Exp_Minus_From {
    const float* e;
    [[gnu::always_inline]] lanes::V8 operator()(lanes::V8) const { return lanes::Load8(e); }
};

// The partition sums of one peak, in point order, and the last point they took.
struct Peak_Sums {
    Real c = 0.0f, r = 0.0f, s2 = 0.0f;
    bool any = false;
    Real last_x = 0.0f;
};

// A peak's points from its first on, each array's entries there.
struct Window_Rows {
    const Real *x, *step, *D, *ratio, *var;
    const Integer* kr;
    const unsigned char* weighted;
};

// Eight points' entries of the rows from j, the rows' own memory for a whole lane; past count
// (the last lanes) the points are outside (KR 0).
struct Lane_Rows {
    lanes::V8 x, step, D, ratio, var;
    lanes::I8 kr, weighted;
};
[[gnu::always_inline]] inline Lane_Rows Load_Lane_Rows(const Window_Rows& w, std::size_t j, std::size_t count)
{
    using namespace lanes;
    using U8 = unsigned char __attribute__((vector_size(8)));
    Lane_Rows r;
    U8 wb;
    if (j + Lanes <= count) {
        r.x = Load8(w.x + j);
        r.step = Load8(w.step + j);
        r.D = Load8(w.D + j);
        r.ratio = Load8(w.ratio + j);
        r.var = Load8(w.var + j);
        std::memcpy(&r.kr, w.kr + j, sizeof r.kr);
        std::memcpy(&wb, w.weighted + j, sizeof wb);
    } else {
        float x[Lanes], step[Lanes], D[Lanes], ratio[Lanes], var[Lanes];
        Integer kr[Lanes];
        unsigned char weighted[Lanes];
        for (std::size_t l = 0; l < Lanes; ++l) {
            const bool own = j + l < count;
            x[l] = own ? w.x[j + l] : w.x[j];
            step[l] = own ? w.step[j + l] : 0.0f;
            D[l] = own ? w.D[j + l] : 1.0f;
            ratio[l] = own ? w.ratio[j + l] : 0.0f;
            var[l] = own ? w.var[j + l] : 0.0f;
            kr[l] = own ? w.kr[j + l] : 0;
            weighted[l] = own ? w.weighted[j + l] : 0;
        }
        r.x = Load8(x);
        r.step = Load8(step);
        r.D = Load8(D);
        r.ratio = Load8(ratio);
        r.var = Load8(var);
        std::memcpy(&r.kr, kr, sizeof r.kr);
        std::memcpy(&wb, weighted, sizeof wb);
    }
    r.weighted = __builtin_convertvector(wb, I8);
    return r;
}

// The plain pseudo-Voigt of a peak (Axial_Asymmetry_PseudoVoigt without the asymmetry, and no
// asymmetry factor) over the count points of its range and the partition sums, eight points in
// lanes: each lane the operations of the point-by-point loop and the library's exponential, so the
// same numbers. The sums run in point order and take the points outside as +0, which leaves them
// as they are (a sum that starts at +0 is never -0). A point is taken where KR is neither 0 nor
// mr and delta^2 / h2 is not above wdt2.
BREMTOK_WIDE_CLONES
Peak_Sums Plain_Peak_Sums(const Window_Rows& w, std::size_t count, Integer mr, Real P, Real h2, Real wdt2, Real pos,
                          Real eta, Real H, std::vector<float>& buffer)
{
    using namespace lanes;
    const V8 zero = Splat(0.0f);
    buffer.resize((count + Lanes - 1) / Lanes * Lanes);
    float* const exps = buffer.data();
    // A block's exponentials are formed one block ahead of its sums, which wait on each other.
    const auto exponentials = [&](std::size_t j) {
        V8 x;
        if (j + Lanes <= count) {
            x = Load8(w.x + j);
        } else {
            float tail[Lanes];
            for (std::size_t l = 0; l < Lanes; ++l) tail[l] = j + l < count ? w.x[j + l] : w.x[j];
            x = Load8(tail);
        }
        PV_Terms(x - pos, eta, H, Libm_Exp_Minus_Into{exps + j});
    };
    if (count > 0) exponentials(0);
    // In locals: the sums would go through memory at every point beside the stores above.
    Real c_sum = 0.0f, r_sum = 0.0f, s2 = 0.0f, last_x = 0.0f;
    bool any = false;
    for (std::size_t j = 0; j < count; j += Lanes) {
        if (j + Lanes < count) exponentials(j + Lanes);
        const Lane_Rows r = Load_Lane_Rows(w, j, count);
        const V8 delta = r.x - P;
        const V8 u = delta * delta / h2;
        const I8 in = (r.kr != 0) & (r.kr != mr) & ~(u > wdt2);
        if (!Any(in)) continue;
        const V8 omega = PV_Terms(r.x - pos, eta, H, Exp_Minus_From{exps + j}).P;
        const V8 c = r.step * omega;
        const V8 wt = r.weighted != 0 ? c / r.D : zero;
        const V8 q = wt * wt * r.var, cr = c * r.ratio;
        const V8 cs = in ? c : zero, qs = in ? q : zero, crs = in ? cr : zero;
        for (std::size_t l = 0; l < Lanes; ++l) {
            c_sum += cs[l];
            s2 += qs[l];
            r_sum += crs[l];
        }
        for (std::size_t l = Lanes; l-- > 0;)
            if (in[l] != 0) {
                last_x = r.x[l];
                break;
            }
        any = true;
    }
    return {c_sum, r_sum, s2, any, last_x};
}

// The points of one peak that the sums take, and the profile at each.
struct Peak_Points {
    std::vector<Integer> i;
    std::vector<float> x;
    std::vector<Real> omega;
    std::vector<float> exps;  // the plain pseudo-Voigt's exponentials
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
        // The plain pseudo-Voigt forms its profile and sums in lanes over the peak's range.
        const bool plain_lanes = plain && !asymmetric && r.i1 >= 1 && r.i2 >= r.i1;
        if (plain_lanes && r.H * r.H > 0.0f) {
            const auto k0 = static_cast<std::size_t>(r.i1 - 1);
            const Window_Rows rows{&m.Points.TXV(r.i1, n),    terms->step.data() + k0, terms->D.data() + k0,
                                   terms->ratio.data() + k0, terms->var.data() + k0,  &m.Points.KR(r.i1, n),
                                   terms->weighted.data() + k0};
            const Peak_Sums sums_here = Plain_Peak_Sums(rows, static_cast<std::size_t>(r.i2 - r.i1 + 1), mr, r.P,
                                                        r.H * r.H, wdt2, a.Prof_Pos, plain_eta, a.Prof_H, pts.exps);
            c_sum = sums_here.c;
            r_sum = sums_here.r;
            s2 = sums_here.s2;
            if (sums_here.any) {
                a.Prof_X = sums_here.last_x;
                a.Prof_Delta = sums_here.last_x - r.P;
            }
        }
        for (Integer i = r.i1; i <= r.i2 && !plain_lanes; ++i) {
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
        const Real dI = r.Iobs - r.Icalc;
        r.sigma = std::sqrt(r.r * r.r * dI * dI + r.s2 * r.Icalc * r.Icalc);
        const Real ls = r.L * r.S;
        if (ls != 0.0f && std::isfinite(ls)) {
            r.Fcalc = std::sqrt(std::abs(r.Icalc / ls));
            r.Fobs = std::sqrt(std::abs(r.Iobs / ls));
            // sigma(Fo) from sigma(Iobs): sqrt(Fo^2 + sigma(Fo^2)) - Fo with sigma(Fo^2) = sigma / (L S),
            // sigma / (2 L S Fo) for a strong reflection and sqrt(sigma(Fo^2)) at Fo = 0. As a
            // quotient, a small sigma is not lost in the difference of two close numbers.
            const Real var_f2 = std::abs(r.sigma / ls);
            const Real root = std::sqrt(r.Fobs * r.Fobs + var_f2) + r.Fobs;
            r.sigF = root > 0.0f && std::isfinite(root) ? var_f2 / root : 0.0f;
        }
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
