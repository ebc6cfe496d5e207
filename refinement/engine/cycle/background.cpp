// The background of a powder pattern per cycle, under a point, its derivatives and the Fourier-filtered background.
#include "refinement/engine/cycle/background.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "halvane/base/integer_arith.h"
#include "halvane/base/kernel_clones.h"
#include "halvane/base/trig.h"
#include "refinement/engine/cycle/fourier_filter.h"
#include "refinement/engine/cycle/reflection_ordering.h"
#include "refinement/engine/peak_shapes/float_lanes.h"

namespace bremtok::engine {

namespace {

constexpr Real Pi = 3.14159265f;

enum class Model { Points, Polynomial, Cosine, Chebyshev };

Model Kind(Integer n)
{
    const Pattern_Setup& p = Job().Patterns;
    if (p.Bkg_Refined(n)) return Model::Points;
    if (p.Bkg_Sign(n) == -1 && p.Nba(n) == 5) return Model::Chebyshev;
    if (p.Bkg_Sign(n) == -1 && p.Nba(n) == 4) return Model::Cosine;
    return Model::Polynomial;
}

bool Debye_Terms(Integer n) { return Job().Patterns.Nba(n) == 1 && Job().Patterns.Bkg_Sign(n) == -1; }

Real Coefficient(Integer n, Integer k) { return Job().Globals.Pattern_Par(14 + k, n); }

// What the evaluation of the refined points leaves for the derivatives of the same pattern: the
// points filled with the first height, the points used (the one appended at Thmax included), the
// points whose value was cleared, and the segment reached by the last point asked for.
struct Points_State {
    Integer lead = 0;
    std::vector<Real> x, h;  // positions; heights only for the evaluation
    std::vector<bool> cleared;
    Integer segment = 2, last_point = 0;
};

std::array<Points_State, NPATT + 1>& States()
{
    static std::array<Points_State, NPATT + 1> s;
    return s;
}

// The point of the pattern nearest to x (the leading fill of the refined points).
Integer Leading_Points(Integer n, Real x)
{
    const Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    const Integer npts = p.NPTS(n);
    Integer c = 1;
    if (p.Constant_Step(n) == 1) {
        const Real r = (x - p.Thmin(n)) / p.Step(n) + 1.5f;
        c = std::isfinite(r) ? static_cast<Integer>(std::clamp(r, 1.0f, static_cast<Real>(npts))) : 1;
    } else {
        c = halvane::mathgen::Locate_Interval_N(std::span<const Real>(&m.Points.TXV(1, n), static_cast<std::size_t>(npts)),
                                                npts, x);
    }
    return std::clamp(c, Integer{1}, std::max<Integer>(npts, 1));
}

// The refined points of the pattern (with the point appended at Thmax), stored in the state.
void Refined_Points(Integer n, Points_State& st)
{
    Job_Model& m = Job();
    Pattern_Setup& p = m.Patterns;
    auto& glb = m.Globals.Pattern_Par;
    const Integer nba = std::clamp(p.Nba(n), 0, IBACP);
    st.x.clear();
    st.h.clear();
    for (Integer j = 1; j <= nba; ++j) {
        st.x.push_back(p.Bkg_Pos(j, n));
        st.h.push_back(glb(13 + j, n));
    }
    if (nba >= 1 && p.Bkg_Pos(nba, n) <= p.Thmax(n)) {
        st.x.push_back(p.Thmax(n));
        st.h.push_back(st.h.back());
        if (nba < IBACP) {
            p.Bkg_Pos(nba + 1, n) = p.Thmax(n);
            glb(14 + nba, n) = st.h.back();
        }
    }
}

// The segment j (from 2: between points j - 1 and j, 1-based) that holds x, searching on from j;
// 0 beyond the last point. A point exactly on the last point belongs to the last segment.
Integer Segment(const std::vector<Real>& xb, Real x, Integer j)
{
    const Integer count = static_cast<Integer>(xb.size());
    j = std::max<Integer>(j, 2);
    while (j <= count && !(xb[static_cast<std::size_t>(j - 1)] > x)) ++j;
    if (j > count) return count >= 2 && x == xb.back() ? count : 0;
    return j;
}

// Weight of the segment's upper point in the interpolation (0 for points closer than 1e-4).
Real Upper_Weight(const std::vector<Real>& xb, Integer j, Real x)
{
    const Real x0 = xb[static_cast<std::size_t>(j - 2)], x1 = xb[static_cast<std::size_t>(j - 1)];
    return std::fabs(x1 - x0) > 1.0e-4f ? (x - x0) / (x1 - x0) : 0.0f;
}

// q of the Debye-like terms at x, by the kind of abscissa; another kind keeps the last q.
Real Debye_Q(Integer n, Real x)
{
    static Real last = 0.0f;
    const Pattern_Setup& p = Job().Patterns;
    switch (p.Uni(n)) {
        case 0: last = 4.0f * Pi * std::sin(x / 114.59156f) / p.Lambda1(n); break;
        case 1: last = 2.0f * Pi * p.Dtt1_Total(n) / x; break;
        case 2: last = 2.0f * Pi * x / p.Dtt1_Total(n); break;
        case 3: last = x; break;
        case 4: last = x / (4.0f * Pi); break;
        default: break;
    }
    return last;
}

// Adds the derivative term d of global slot `slot` to deriv (times the slot's multiplier).
struct Derivative_Sink {
    Integer n = 0, npar = 0;
    Real* deriv = nullptr;
    void operator()(Integer slot, Real d) const
    {
        const Pattern_Globals& g = Job().Globals;
        const Integer q = g.Pattern_Par_Number(slot, n);
        if (q >= 1 && q <= npar) deriv[q - 1] += g.Pattern_Par_Code(slot, n) * d;
    }
    // Whether any of global slots first..last is refined.
    bool Any_Refined(Integer first, Integer last) const
    {
        const Pattern_Globals& g = Job().Globals;
        for (Integer slot = first; slot <= last; ++slot)
            if (const Integer q = g.Pattern_Par_Number(slot, n); q >= 1 && q <= npar) return true;
        return false;
    }
};

// The twelve terms of the polynomial model at x (T = Real, or eight points in lanes: the same
// operations lane by lane): powers 0 to 8 of x / Bkpos - 1, then 1/x, 1/x^2, 1/x^3, x at least 0.1.
constexpr Integer Polynomial_Terms = 12;
template <class T>
[[gnu::always_inline]] inline void Polynomial_Basis(T x, Real bkpos, T (&basis)[Polynomial_Terms])
{
    const T xp = Real{0.1f} < x ? x : T{} + 0.1f;  // std::max(0.1f, x), lane by lane
    const T t = xp / bkpos - 1.0f;
    T tp = T{} + 1.0f;
    for (Integer k = 0; k <= 8; ++k, tp *= t) basis[k] = tp;
    basis[9] = 1.0f / xp;
    basis[10] = 1.0f / (xp * xp);
    basis[11] = 1.0f / (xp * xp * xp);
}

// The polynomial model at points 1..npts of pattern n into BK, eight points at a time.
BREMTOK_CLONES
void Fill_Polynomial(Integer n, Integer npts)
{
    using namespace lanes;
    Job_Model& m = Job();
    const Real bkpos = m.Patterns.Bkpos(n);
    Real c[Polynomial_Terms];
    for (Integer k = 0; k < Polynomial_Terms; ++k) c[k] = Coefficient(n, k);
    const std::size_t count = static_cast<std::size_t>(std::max<Integer>(npts, 0));
    const Real* tx = count > 0 ? &m.Points.TXV(1, n) : nullptr;  // a pattern's points lie in a row
    Real* bk = count > 0 ? &m.Points.BK(1, n) : nullptr;
    std::size_t i = 0;
    for (; i + Lanes <= count; i += Lanes) {
        V8 basis[Polynomial_Terms];
        Polynomial_Basis(Load8(tx + i), bkpos, basis);
        V8 v = Splat(0.0f);
        for (Integer k = 0; k < Polynomial_Terms; ++k) v += c[k] * basis[k];
        std::memcpy(bk + i, &v, sizeof v);
    }
    for (; i < count; ++i) {
        Real basis[Polynomial_Terms];
        Polynomial_Basis(tx[i], bkpos, basis);
        Real v = 0.0f;
        for (Integer k = 0; k < Polynomial_Terms; ++k) v += c[k] * basis[k];
        bk[i] = v;
    }
}

// The analytic model at x, and with a sink the derivatives of its terms.
Real Analytic(Integer n, Model kind, Real x, const Derivative_Sink* sink)
{
    const Pattern_Setup& p = Job().Patterns;
    Real v = 0.0f;
    auto term = [&](Integer k, Real basis) {
        v += Coefficient(n, k) * basis;
        if (sink) (*sink)(14 + k, basis);
    };
    switch (kind) {
        case Model::Polynomial: {
            if (sink && !sink->Any_Refined(14, 14 + Polynomial_Terms - 1)) break;
            Real basis[Polynomial_Terms];
            Polynomial_Basis(x, p.Bkpos(n), basis);
            if (sink) {
                // Only the derivatives are asked for: the terms alone.
                for (Integer k = 0; k < Polynomial_Terms; ++k) (*sink)(14 + k, basis[k]);
                break;
            }
            for (Integer k = 0; k < Polynomial_Terms; ++k) term(k, basis[k]);
            break;
        }
        case Model::Chebyshev: {
            const Real u = std::clamp((x - 0.5f * (p.Thmin(n) + p.Thmax(n))) * 2.0f / (p.Thmax(n) - p.Thmin(n)), -1.0f,
                                      1.0f);
            const Real phi = std::acos(u);
            term(0, 1.0f);
            for (Integer j = 1; j <= 23; ++j) term(j, std::cos(static_cast<Real>(j) * phi));
            break;
        }
        case Model::Cosine: {
            const Real f = p.Uni(n) == 1 ? 180.0f / p.Thmax(n) : 1.0f;
            term(0, 1.0f);
            for (Integer j = 1; j <= 17; ++j) term(j, halvane::mathgen::Cosd_SP(static_cast<Real>(j) * f * x));
            break;
        }
        case Model::Points: break;
    }
    return v;
}

// The Debye-like terms at x (q > 0 only), and with a sink their derivatives by amplitudes and distances.
Real Debye(Integer n, Real x, const Derivative_Sink* sink)
{
    const Real q = Debye_Q(n, x);
    if (!(q > 0.0f)) return 0.0f;
    Real v = 0.0f;
    for (Integer u = 1; u <= 6; ++u) {
        const Real a = Coefficient(n, 11 + u), r = Coefficient(n, 17 + u);
        const Real qr = q * r;
        // sin(qr)/(qr) at qr = 0 is its limit 1, with slope 0.
        const Real sinc = qr != 0.0f ? std::sin(qr) / qr : 1.0f;
        v += a * sinc;
        if (sink) {
            (*sink)(25 + u, sinc);
            if (qr != 0.0f) (*sink)(31 + u, a * (qr * std::cos(qr) - std::sin(qr)) / qr / r);
        }
    }
    return v;
}

// The stored background pattern at the shifted abscissa of point i: S BK(l) + O, with dl/dx'.
Real Background_Pattern(Integer i, Integer n, Real& value_at, Real& slope, Real& dl_dx)
{
    const Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    const auto& glb = m.Globals.Pattern_Par;
    const Real S = glb(14, n), O = glb(15, n), E = glb(16, n), Z = glb(17, n);
    const Real x = m.Points.TXV(i, n);
    const Real xs = (1.0f + E) * x + Z;
    Real l = 1.0f;
    dl_dx = 0.0f;
    if (p.Constant_Step(n) == 1) {
        l = 1.0f + (xs - p.Thmin(n)) / p.Step(n);
        dl_dx = 1.0f / p.Step(n);
    } else if (i >= 2) {
        const Real mean = (x - p.Thmin(n)) / static_cast<Real>(i - 1);
        l = 1.0f + (xs - p.Thmin(n)) / mean;
        dl_dx = 1.0f / mean;
    }
    Integer u = std::min<Integer>(p.NPTS(n) - 1, static_cast<Integer>(std::clamp(l, -1.0e9f, 1.0e9f)));
    if (u <= 0) u = 1;
    const Real b0 = m.Points.BK(u, n), b1 = m.Points.BK(u + 1, n);
    slope = b1 - b0;
    value_at = b0 + slope * (l - static_cast<Real>(u));
    return S * value_at + O;
}

}  // namespace

void Fill_Background(Integer n)
{
    Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    auto& bk = m.Points.BK;
    const Integer npts = p.NPTS(n);
    const Model kind = Kind(n);
    Points_State& st = States()[static_cast<std::size_t>(n)];
    st.cleared.assign(static_cast<std::size_t>(std::max<Integer>(npts, 0)) + 1, false);
    st.segment = 2;
    st.last_point = 0;

    if (kind == Model::Points) {
        Refined_Points(n, st);
        st.lead = 0;
        Integer start = 1;
        if (!st.x.empty() && st.x.front() >= p.Thmin(n)) {
            st.lead = Leading_Points(n, st.x.front());
            for (Integer i = 1; i <= st.lead; ++i) bk(i, n) = st.h.front();
            start = st.lead;
        }
        Integer j = 2;
        for (Integer i = start; i <= npts; ++i) {
            const Real x = m.Points.TXV(i, n);
            const Integer s = Segment(st.x, x, j);
            if (s == 0) continue;  // beyond the last point: the value stays
            j = s - 1;
            const Real w = Upper_Weight(st.x, s, x);
            const Real h0 = st.h[static_cast<std::size_t>(s - 2)], h1 = st.h[static_cast<std::size_t>(s - 1)];
            bk(i, n) = h0 + w * (h1 - h0);
        }
    } else if (kind == Model::Polynomial && bk.extent(1) >= npts && m.Points.TXV.extent(1) >= npts) {
        Fill_Polynomial(n, npts);
    } else {
        for (Integer i = 1; i <= npts; ++i) bk(i, n) = Analytic(n, kind, m.Points.TXV(i, n), nullptr);
    }
    if (Debye_Terms(n))
        for (Integer i = 1; i <= npts; ++i) bk(i, n) += Debye(n, m.Points.TXV(i, n), nullptr);

    const auto& prof = m.Setup_Work.Add_Back_Profiles;
    const Integer nprof = p.N_Bkg_Profiles(n);
    if ((p.MORE(n) == 2 || p.MORE(n) == 3) && nprof > 0 && prof.allocated() && prof.extent(2) >= nprof &&
        prof.extent(3) >= n) {
        const Integer top = std::min<Integer>(npts, static_cast<Integer>(prof.extent(1)));
        for (Integer j = 1; j <= nprof; ++j) {
            const Real c = m.Globals.Pattern_Par(290 + j, n);
            for (Integer i = 1; i <= top; ++i) bk(i, n) += c * prof(i, j, n);
        }
    }

    if (std::abs(p.Job(n)) < 2) {
        const Real ymax = p.Ymax(n);
        const Integer rows = static_cast<Integer>(bk.extent(1));
        for (Integer r = 1; r <= rows; ++r)
            if (bk(r, n) < 0.0f || bk(r, n) > ymax) {
                bk(r, n) = 0.0f;
                if (r <= npts) st.cleared[static_cast<std::size_t>(r)] = true;
            }
    }
}

Real Background_At_Point(Integer i, Integer n)
{
    const Job_Model& m = Job();
    if (m.Patterns.Nba(n) != 1 || m.Patterns.Bkg_Sign(n) != 1) return m.Points.BK(i, n);
    Real at = 0.0f, slope = 0.0f, dl = 0.0f;
    return Background_Pattern(i, n, at, slope, dl);
}

void Add_Background_Derivatives(Integer i, Integer n, Real x, Real* deriv)
{
    const Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    const Derivative_Sink sink{n, m.Flags.N_Refined_Params, deriv};
    if (p.Bk_All_Points(n)) {
        Points_State& st = States()[static_cast<std::size_t>(n)];
        // A value the evaluation cleared no longer depends on the parameters.
        const bool cleared = static_cast<std::size_t>(i) < st.cleared.size() && st.cleared[static_cast<std::size_t>(i)];
        const Model kind = Kind(n);
        if (!cleared && kind == Model::Points) {
            const Integer nba = std::clamp(p.Nba(n), 0, IBACP);
            // The appended last point carries the height of point nba.
            auto height_slot = [&](Integer j) { return 13 + std::min(j, nba); };
            if (i < st.last_point) st.segment = 2;
            st.last_point = i;
            if (st.lead > 0 && i < st.lead) {
                sink(14, 1.0f);
            } else if (!st.x.empty()) {
                const Integer s = Segment(st.x, x, st.segment);
                if (s != 0) {
                    st.segment = s - 1;
                    const Real w = Upper_Weight(st.x, s, x);
                    sink(height_slot(s - 1), 1.0f - w);
                    sink(height_slot(s), w);
                }
            }
        } else if (!cleared) {
            Analytic(n, kind, x, &sink);
        }
        if (!cleared && Debye_Terms(n)) Debye(n, x, &sink);
        const auto& prof = m.Setup_Work.Add_Back_Profiles;
        const Integer nprof = p.N_Bkg_Profiles(n);
        if (!cleared && (p.MORE(n) == 2 || p.MORE(n) == 3) && nprof > 0 && prof.allocated() &&
            prof.extent(2) >= nprof && prof.extent(3) >= n && i <= prof.extent(1))
            for (Integer u = 1; u <= nprof; ++u) sink(290 + u, prof(i, u, n));
    }
    if (p.Bkg_File(n)) {
        Real at = 0.0f, slope = 0.0f, dl = 0.0f;
        Background_Pattern(i, n, at, slope, dl);
        const Real S = m.Globals.Pattern_Par(14, n);
        sink(14, at);
        sink(15, 1.0f);
        sink(16, S * slope * dl * m.Points.TXV(i, n));
        sink(17, S * slope * dl);
    }
}

void Fourier_Background(Integer n, Integer L)
{
    Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    const Integer npts = p.NPTS(n);
    std::vector<Real> r(static_cast<std::size_t>(std::max<Integer>(L, 2 * npts)), 0.0f);
    for (Integer i = 1; i <= npts; ++i)
        r[static_cast<std::size_t>(i - 1)] = m.Points.Y(i, n) - m.Points.YC(i, n) - m.Points.BK(i, n);
    for (Integer j = 1; j <= std::min<Integer>(p.Nex(n), IEXCL); ++j) {
        if (!(p.Excl_High(j, n) > p.Thmin(n))) continue;
        Integer i1 = 0, i2 = 0;
        Excluded_Region_Points(n, j, i1, i2);
        i1 = std::max<Integer>(i1, 1);
        i2 = std::min<Integer>(i2, npts);
        for (Integer i = i1; i <= i2; ++i) r[static_cast<std::size_t>(i - 1)] = 0.0f;
        if (i2 == npts) break;
    }
    const Real window = p.Bkg_Window(n);
    Fourier_Filter(r, 2 * npts, window, static_cast<Real>(4 * (npts + static_cast<Integer>(std::lround(window)))), L);
    for (Integer i = 1; i <= npts; ++i) m.Points.BK(i, n) += 2.0f * r[static_cast<std::size_t>(i - 1)];
}

}  // namespace bremtok::engine
