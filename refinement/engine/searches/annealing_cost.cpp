#include "refinement/engine/searches/annealing_cost.h"
#include "refinement/engine/searches/search_phase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "halvane/base/kernel_clones.h"
#include "refinement/engine/reflections/extinction.h"
#include "refinement/engine/reflections/search_tables.h"
#include "refinement/engine/structure_factors/fast_structure_factors.h"
#include "refinement/engine/structure_factors/magnetic_structure_factors.h"
#include "refinement/engine/structure_factors/rigid_groups.h"
#include "refinement/engine/structure_factors/structure_factor_kernel.h"

namespace bremtok::engine {

namespace {

// The slots' h and s2 gathered for the one pass, slot first first; only ever grown. The codes
// they were decoded from (the slots' IREFS, IHKL and REFS(r, 4)) are kept beside them: a search
// that leaves those, on slots without a propagation vector, has them again without decoding.
struct Slot_Work {
    std::vector<Real> hkl[3], s2;
    // h once more as the extinction takes it, written when decoded (not just before each use,
    // whose wider load of it would wait for the narrow stores).
    std::vector<std::array<Real, 3>> v;
    std::vector<std::uint32_t> codes;
    Integer pattern = -1, phase = -1, last = 0, first = 0;
    bool reusable = false;
    // Which decoding h and s2 are, never the same number twice: the one pass compares them only
    // when it changes.
    std::uint64_t number = 0;
    // The cost's columns: each slot's calculated intensity and its group's term.
    std::vector<Real> calc, term;
    void Reserve_Cost(std::size_t n)
    {
        if (calc.size() >= n) return;
        calc.resize(n);
        term.resize(n);
    }
    void Reserve(std::size_t n)
    {
        if (s2.size() >= n) return;
        for (auto& column : hkl) column.resize(n);
        s2.resize(n);
        v.resize(n);
    }
};

Slot_Work& Work()
{
    static Slot_Work w;
    return w;
}

// Whether the slots' h and s2 of the work are those of the job's codes now.
bool Slots_Decoded(Slot_Work& w, Integer pattern, Integer phase, Integer last, Integer first)
{
    Pattern_Reflections& refl = Job().Reflections;
    const Integer n = last - first + 1;
    const std::uint32_t* const cols[3] = {reinterpret_cast<const std::uint32_t*>(&refl.IREFS(first, pattern)),
                                          reinterpret_cast<const std::uint32_t*>(&refl.IHKL(first, pattern)),
                                          reinterpret_cast<const std::uint32_t*>(&refl.REFS(first, 4, pattern))};
    if (w.reusable && w.pattern == pattern && w.phase == phase && w.last == last && w.first == first &&
        sf_kernel::Same_Columns(n, 3, cols, w.codes.data()))
        return true;
    static std::uint64_t decodings = 0;
    w.number = ++decodings;
    w.pattern = pattern, w.phase = phase, w.last = last, w.first = first;
    w.codes.resize(3 * static_cast<std::size_t>(n));
    for (int c = 0; c < 3; ++c) std::copy(cols[c], cols[c] + n, w.codes.begin() + c * n);
    w.reusable = std::all_of(cols[1], cols[1] + n, [](std::uint32_t t) { return t == 0; });
    return false;
}

constexpr Integer Scale_Slots[24] = {1, 2, 3, 4, 5, 12, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 36, 37, 38};

// The cost's loops over the slots run eight slots to a vector (explicit vectors: the build's -O2
// does not vectorise loops of unknown length). Sums go into 16 partial sums, slot i into sum
// i mod 16, then added pairwise: the same order in every build, and no chain of additions each
// waiting on the last.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float v8f __attribute__((vector_size(32)));
typedef float v8f_u __attribute__((vector_size(32), aligned(4), may_alias));
typedef int v8i __attribute__((vector_size(32)));
typedef int v8i_u __attribute__((vector_size(32), aligned(4), may_alias));
constexpr int Lanes = 16;
// Helpers that take or give vectors are inlined into each build of their callers: a shared copy
// would pass the vectors by one build's convention to another's.
#define BREMTOK_LANE_HELPER inline __attribute__((always_inline))

BREMTOK_LANE_HELPER v8f Load(const float* x) { return *reinterpret_cast<const v8f_u*>(x); }
BREMTOK_LANE_HELPER v8i Load(const Integer* x) { return *reinterpret_cast<const v8i_u*>(x); }
BREMTOK_LANE_HELPER v8f Abs(v8f x) { return __builtin_bit_cast(v8f, __builtin_bit_cast(v8i, x) & 0x7FFFFFFF); }

// The partial sums, lanes 0..7 in lo and 8..15 in hi, with the slots past the last whole 16
// (from i on) added to their lanes one by one, folded pairwise.
template <class Term>
BREMTOK_LANE_HELPER float Fold_Lanes(v8f lo, v8f hi, int i, int n, Term term)
{
    float p[Lanes];
    for (int l = 0; l < 8; ++l) p[l] = lo[l], p[8 + l] = hi[l];
    for (int l = 0; i + l < n; ++l) p[l] += term(i + l);
    for (int width = Lanes / 2; width >= 1; width /= 2)
        for (int l = 0; l < width; ++l) p[l] += p[l + width];
    return p[0];
}

BREMTOK_WIDE_CLONES float Lane_Sum(int n, const float* x)
{
    v8f lo = {}, hi = {};
    int i = 0;
    for (; i + Lanes <= n; i += Lanes) {
        lo += Load(x + i);
        hi += Load(x + i + 8);
    }
    return Fold_Lanes(lo, hi, i, n, [x](int j) { return x[j]; });
}

// Sum of |obs - calc| in the lanes of Lane_Sum.
BREMTOK_WIDE_CLONES float Lane_Abs_Difference_Sum(int n, const float* obs, const float* calc)
{
    v8f lo = {}, hi = {};
    int i = 0;
    for (; i + Lanes <= n; i += Lanes) {
        lo += Abs(Load(obs + i) - Load(calc + i));
        hi += Abs(Load(obs + i + 8) - Load(calc + i + 8));
    }
    return Fold_Lanes(lo, hi, i, n, [obs, calc](int j) { return std::fabs(obs[j] - calc[j]); });
}

BREMTOK_WIDE_CLONES bool Any_Negative(int n, const float* x)
{
    v8i any = {};
    int i = 0;
    for (; i + 8 <= n; i += 8) any |= Load(x + i) < 0.0f;
    bool found = false;
    for (int l = 0; l < 8; ++l) found = found || any[l] != 0;
    for (; i < n; ++i) found = found || x[i] < 0.0f;
    return found;
}

// The calculated intensity of every slot: scale[|ICOD|] CORR FF (scale 24 beyond 24), 0 where
// ICOD is 0. Slots of one scale factor, as most ranges are, go eight at a time.
BREMTOK_WIDE_CLONES void Calculated_Intensities(int n, const Integer* icod, const float* scale, const float* corr,
                                                const float* ff, float* calc)
{
    auto one = [&](int i) {
        const Integer c = icod[i];
        const Integer a = c < 0 ? (c < -24 ? 24 : -c) : (c > 24 ? 24 : c);
        calc[i] = c == 0 ? 0.0f : scale[a] * corr[i] * ff[i];
    };
    const Integer c0 = n > 0 ? icod[0] : 0;
    v8i other = {};
    int i = 0;
    for (; i + 8 <= n; i += 8) other |= Load(icod + i) != c0;
    bool mixed = c0 == 0;
    for (int l = 0; l < 8; ++l) mixed = mixed || other[l] != 0;
    for (int j = i; j < n; ++j) mixed = mixed || icod[j] != c0;
    if (mixed) {
        for (int j = 0; j < n; ++j) one(j);
        return;
    }
    const float s = scale[c0 < 0 ? (c0 < -24 ? 24 : -c0) : (c0 > 24 ? 24 : c0)];
    for (i = 0; i + 8 <= n; i += 8) *reinterpret_cast<v8f_u*>(calc + i) = s * Load(corr + i) * Load(ff + i);
    for (; i < n; ++i) one(i);
}

// The magnetic intensity of one slot, domains and chirality as the phase says.
Real Magnetic_Intensity(Integer pattern, Integer top, Integer r, Integer p, const std::array<Real, 3>& v, Real s2)
{
    Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Integer nsym = ph.Nsym(p), nat = ph.Nat(p), cen = ph.Cen(p);
    const Integer offset = std::clamp<Integer>([&] {
        Integer o = 0;
        for (Integer q = 1; q < p; ++q) o += std::max<Integer>(ph.Nat(q), 0);
        return o;
    }(), 0, NATS);
    auto one = [&](const Magnetic_Call& call) {
        Real f2 = 0.0f;
        if (ph.Hel(p) == 2) Structure_Factors_Helical(pattern, r, p, nsym, nat, offset, cen, v, s2, f2, call, nullptr);
        else if (ph.Isy(p) == -2)
            Fast_Structure_Factors_Mag_Basis(pattern, top, r, p, nsym, nat, offset, cen, v, s2, f2, call);
        else Fast_Structure_Factors_Mag(pattern, top, r, p, nsym, nat, offset, cen, v, s2, f2, call);
        return f2;
    };
    const Integer rec = ph.Mag_Domain_Index(p);
    if (rec < 1 || rec > static_cast<Integer>(ph.Mag_Domains.size())) {
        if (!ph.K_Not_Equivalent(p)) return one(Magnetic_Call{});
        const Real eta = m.Phase_Params.Phase_Par(p, 39, pattern);
        Magnetic_Call minus;
        minus.Minus_Flag = true;
        return (1.0f - eta) * one(Magnetic_Call{}) + eta * one(minus);
    }
    const Magnetic_Domain_Type& d = ph.Mag_Domains(rec);
    Real sum = 0.0f;
    for (Integer k = 0; k < std::clamp<Integer>(d.nd, 0, N_Domain_Max); ++k) {
        const auto kk = static_cast<std::size_t>(k);
        Magnetic_Call call;
        call.Domain_Matrix = d.Dom_Rot[kk];
        if (d.Trans) call.Domain_Shift = d.Dom_Trans[kk];
        call.Domain_Mode = d.Twin ? 'T' : 'N';
        sum += d.Pop[kk][0] * one(call);
        if (d.Chir) {
            call.Minus_Flag = true;
            sum += d.Pop[kk][1] * one(call);
        }
    }
    return sum;
}

Real Slot_Intensity(Integer pattern, Integer top, Integer r, Integer p, Integer offset, const std::array<Real, 3>& v,
                    const std::array<Integer, 3>& iv, Real s2, bool satellite)
{
    Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Integer nsym = ph.Nsym(p), nat = ph.Nat(p), cen = ph.Cen(p), jbt = ph.Jbt(p);
    Real f2 = 0.0f;
    switch (std::abs(jbt)) {
        case 0: Fast_Structure_Factors(pattern, top, r, p, nsym, nat, offset, cen, v, s2, f2); break;
        case 4:
            if (jbt == 4) Fast_Structure_Factors_Rigid_Body(pattern, r, p, nsym, nat, offset, cen, v, s2, f2);
            break;
        case 1:
            f2 = Magnetic_Intensity(pattern, top, r, p, v, s2);
            Store_Magnetic_Intensity(pattern, r, f2);
            break;
        case 5:
            Structure_Factors_Conical(pattern, r, p, nsym, nat, offset, cen, v, iv, s2, f2, std::nullopt);
            Store_Magnetic_Intensity(pattern, r, f2);
            break;
        case 6: Fast_Structure_Factors_Modes(pattern, top, r, p, nsym, nat, offset, cen, v, s2, f2); break;
        case 10:
            if (!satellite) {
                Fast_Structure_Factors(pattern, top, r, p, nsym, nat, offset, cen, v, s2, f2);
                Real fm = 0.0f;
                if ((ph.MagMat(p) >= 1 && ph.Nvk(p) == 0) || ph.Mag_Symmetry_Below(p))
                    fm = Magnetic_Intensity(pattern, top, r, p, v, s2);
                Store_Magnetic_Intensity(pattern, r, fm);
                f2 += fm;
            } else {
                f2 = Magnetic_Intensity(pattern, top, r, p, v, s2);
                Store_Magnetic_Intensity(pattern, r, f2);
            }
            break;
        default: break;
    }
    return f2;
}

// Variance of a compared value by the pattern's weighting scheme (coefficients W1..W6 are the
// scheme's a..f) and its factor f.
Real Group_Variance(Integer pattern, Integer phase, Real obs, Real calc, Real sigma, Real s, Real& f)
{
    const Job_Model& m = Job();
    f = 1.0f;
    const Integer iwg = m.Patterns.Iwg(pattern);
    if (iwg == 1) return m.Reflections.Mean_Variance_Xtal(phase, pattern);
    if (iwg == 2) {
        const Real q = (obs + 2.0f * calc) / 3.0f;
        return sigma * sigma + 0.04f * q * q;
    }
    if (iwg == 3 && m.Patterns.WGHT.allocated()) {
        const Weighting_Scheme& w = m.Patterns.WGHT(pattern);
        const Real y = w.f * obs + (1.0f - w.f) * calc;
        const Real w3 = w.c;
        if (w3 < -0.0001f) f = 1.0f - std::exp(w3 * s * s);
        else if (w3 > 0.0001f) f = std::exp(w3 * s * s);
        return w.e * s + w.d + (w.a * y) * (w.a * y) + w.b * y + sigma * sigma;
    }
    return sigma * sigma;
}

}  // namespace

Real& Annealing_Scale(Integer pattern, Integer phase, Integer j)
{
    return Job().Phase_Params.Phase_Par(phase, Scale_Slots[std::clamp<Integer>(j, 1, 24) - 1], pattern);
}

Integer Chi2_Degrees_Of_Freedom(Integer pattern, Integer phase)
{
    const Job_Model& m = Job();
    const Integer ipr = m.Patterns.Ipr(pattern);
    if (ipr == -1 || ipr == -2) return m.Search.Spr_N_Points - m.Flags.Nre;
    return m.Reflections.Nobs_Xtal(phase, pattern) - m.Flags.Nre;
}

Real Annealing_Cost(Integer pattern, Integer phase, Integer atom_offset, Integer last, Integer first, Real s_obs,
                    bool plot, Real* calculated_sum)
{
    Job_Model& m = Job();
    m.Phases.Mode_Positions_Ready(phase) = 0;
    m.Phases.Moments_Ready(phase) = 0;
    Pattern_Reflections& refl = m.Reflections;
    const Integer itypd = m.Xtal.Phase_itypd(phase, pattern), ipow = m.Xtal.Phase_ipow(phase, pattern);
    const Integer top = last;
    // A standard phase goes through the slots in one pass, which keeps each atom's sums over them.
    Slot_Work& w = Work();
    const bool in_one_pass = m.Phases.Jbt(phase) == 0 && last >= first;
    const bool extinction = itypd != 2 && ipow == 0;
    const Real lambda = m.Xtal.Phase_Lambda(phase, pattern);
    if (in_one_pass) {
        w.Reserve(static_cast<std::size_t>(last - first + 1));
        if (!Slots_Decoded(w, pattern, phase, last, first))
            for (Integer r = last; r >= first; --r) {
                const std::array<Real, 3> v = Slot_Vector(pattern, phase, r);
                const auto i = static_cast<std::size_t>(r - first);
                for (int c = 0; c < 3; ++c) w.hkl[c][i] = v[static_cast<std::size_t>(c)];
                w.v[i] = v;
                const Real stl = refl.REFS(r, 4, pattern);
                w.s2[i] = stl * stl;
            }
    } else {
        // The extinction of a slot reads the FF just formed: a cost of the configuration alone,
        // whatever was evaluated before.
        for (Integer r = last; r >= first; --r) {
            std::array<Integer, 3> iv{};
            const std::array<Real, 3> v = Slot_Vector(pattern, phase, r, &iv);
            const Real stl = refl.REFS(r, 4, pattern);
            const Real s2 = stl * stl;
            refl.FF(r, pattern) = Slot_Intensity(pattern, top, r, phase, atom_offset, v, iv, s2, refl.IHKL(r, pattern) != 0);
            if (extinction) Extinction_Correction(pattern, r, phase, v, s2, lambda);
        }
    }
    if (in_one_pass) {
        const Real* const h[3] = {w.hkl[0].data(), w.hkl[1].data(), w.hkl[2].data()};
        const Phase_Setup& ph = m.Phases;
        if (!Fast_Structure_Factors_Slots(pattern, top, last, first, phase, ph.Nsym(phase), ph.Nat(phase), atom_offset,
                                          ph.Cen(phase), h, w.s2.data(), &refl.FF(first, pattern), w.number)) {
            for (Integer r = last; r >= first; --r) {
                std::array<Integer, 3> iv{};
                const std::array<Real, 3> v = Slot_Vector(pattern, phase, r, &iv);
                const Real stl = refl.REFS(r, 4, pattern);
                refl.FF(r, pattern) = Slot_Intensity(pattern, top, r, phase, atom_offset, v, iv, stl * stl, refl.IHKL(r, pattern) != 0);
            }
        }
        if (extinction) Extinction_Corrections(pattern, last, first, phase, w.v.data(), w.s2.data(), lambda);
    }

    const bool chi2 = m.Search.Accept_Negative;
    const Integer ipr = m.Patterns.Ipr(pattern);
    Pattern_Points& pts = m.Points;
    if (ipr == -1 || ipr == -2) {
        Search_Settings& st = m.Search;
        const Integer n = st.Spr_N_Points;
        auto calc = [&](const Spr_Point& q) {
            Real y = 0.0f;
            // From the point's lowest slot up, the coefficients taken from the last one down.
            for (Integer j = 0; j < q.N_Contrib; ++j) {
                const Integer r = q.Ref_From_End_Last + j;
                y += q.Contrib(q.N_Contrib - j) * Annealing_Scale(pattern, phase, 1) * refl.FF(r, pattern);
            }
            return y;
        };
        if (st.Nscalef != 0) {
            Real sum = 0.0f;
            for (Integer i = 1; i <= n; ++i) sum += calc(st.Spr_Points(i));
            if (calculated_sum) *calculated_sum = sum;
            if (sum > 0.0f) Annealing_Scale(pattern, phase, 1) *= st.Spr_Sum_Yobs / sum;
        }
        Real d = 0.0f;
        for (Integer i = 1; i <= n; ++i) {
            Spr_Point& q = st.Spr_Points(i);
            q.Ycal = calc(q);
            const Real diff = q.Yobs - q.Ycal;
            if (!chi2) {
                d += std::abs(diff);
                continue;
            }
            Real var = q.Sigma2;
            const Integer iwg = m.Patterns.Iwg(pattern);
            if (iwg == 1) var = st.Spr_Mean_Sigma2;
            else if (iwg == 2) {
                const Real y = (q.Yobs + 2.0f * q.Ycal) / 3.0f;
                var = q.Sigma2 + 0.04f * y * y;
            } else if (iwg == 3 && m.Patterns.WGHT.allocated()) {
                const Weighting_Scheme& w = m.Patterns.WGHT(pattern);
                const Real y = w.f * q.Yobs + (1.0f - w.f) * q.Ycal;
                var = (w.a * y) * (w.a * y) + q.Sigma2 + w.d + w.b * y;
            }
            d += var > 0.0f ? diff * diff / var : 0.0f;
        }
        if (plot && pts.Y.allocated())
            for (Integer i = 1; i <= std::min<Integer>(n, static_cast<Integer>(pts.Y.upper(1))); ++i) {
                const Spr_Point& q = st.Spr_Points(i);
                pts.Y(i, pattern) = q.Yobs;
                pts.YC(i, pattern) = q.Ycal;
                pts.TXV(i, pattern) = q.Ninth_Item;
            }
        if (plot) m.Patterns.NPTS(pattern) = n;
        if (chi2) return d / static_cast<Real>(std::max<Integer>(Chi2_Degrees_Of_Freedom(pattern, phase), 1));
        return st.Spr_Sum_Yobs > 0.0f ? 100.0f * d / st.Spr_Sum_Yobs : 0.0f;
    }

    // The 24 scale factors read once, not at every slot.
    Real scale[25] = {};
    auto take_scales = [&] {
        for (Integer j = 1; j <= 24; ++j) scale[j] = Annealing_Scale(pattern, phase, j);
    };
    take_scales();
    if (last < first) {  // no slot: nothing calculated, no group
        if (calculated_sum && m.Search.Nscalef != 0) *calculated_sum = 0.0f;
        if (plot) m.Patterns.NPTS(pattern) = 0;
        return 0.0f;
    }
    // The columns from slot first up, read through plain pointers: the calls in the loop below
    // would otherwise have every table's bounds read again at each slot.
    const int n = last - first + 1;
    const Integer* const icods = &refl.ICOD(first, pattern);
    const Real* const corr = &refl.CORR(first, pattern);
    const Real* const ff = &refl.FF(first, pattern);
    const Real* const fobs_of = &refl.FOBS(first, pattern);
    w.Reserve_Cost(static_cast<std::size_t>(n));
    Real* const calc = w.calc.data();
    Calculated_Intensities(n, icods, scale, corr, ff, calc);
    if (m.Search.Nscalef != 0) {
        const Real s_c = Lane_Sum(n, calc);
        if (calculated_sum) *calculated_sum = s_c;
        if (s_c > 0.0f) {
            for (Integer j = 1; j <= 24; ++j) Annealing_Scale(pattern, phase, j) *= s_obs / s_c;
            take_scales();
            Calculated_Intensities(n, icods, scale, corr, ff, calc);
        }
    }
    Real d = 0.0f;
    if (!chi2 && !plot && !Any_Negative(n, fobs_of)) {
        // Every slot closes its own group.
        d = Lane_Abs_Difference_Sum(n, fobs_of, calc);
    } else {
        // Each group's term at the slot that closes it, 0 elsewhere, then summed as above.
        Real* const term = w.term.data();
        Real acc = 0.0f;
        Integer groups = 0;
        for (Integer r = last; r >= first; --r) {
            const auto i = static_cast<std::size_t>(r - first);
            term[i] = 0.0f;
            acc += calc[i];
            const Real fobs = fobs_of[i];
            if (fobs < 0.0f) continue;
            const Real diff = fobs - acc;
            if (chi2) {
                Real f = 1.0f;
                const Real var = Group_Variance(pattern, phase, fobs, acc, refl.SIGM(r, pattern), refl.REFS(r, 4, pattern), f);
                term[i] = var > 0.0f ? f * diff * diff / var : 0.0f;
            } else {
                term[i] = std::abs(diff);
            }
            ++groups;
            if (plot && pts.Y.allocated() && groups <= static_cast<Integer>(pts.Y.upper(1))) {
                pts.Y(groups, pattern) = fobs;
                pts.YC(groups, pattern) = acc;
                pts.TXV(groups, pattern) = refl.REFS(r, 4, pattern);
            }
            acc = 0.0f;
        }
        d = Lane_Sum(n, term);
        if (plot) m.Patterns.NPTS(pattern) = groups;
    }
    if (chi2) return d / static_cast<Real>(std::max<Integer>(Chi2_Degrees_Of_Freedom(pattern, phase), 1));
    return s_obs > 0.0f ? 100.0f * d / s_obs : 0.0f;
}

}  // namespace bremtok::engine
