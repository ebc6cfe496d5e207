// The stacking matrix, its solves and the intensity sums. Complex products are written out so
// the inner loops carry no library checks for infinities.
#include "stacking/intensity.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "halvane/base/format.h"
#include "halvane/base/kernel_clones.h"
#include "halvane/base/units.h"
#include "halvane/base/vector_sincos.h"
#include "stacking/complex_lu.h"
#include "stacking/double_lanes.h"

namespace bremtok::stacking {

namespace io = halvane::io;

namespace {

// Computes the intensity a stacked crystal scatters at h, k, l by building a matrix T of
// layer-to-layer transitions and solving linear systems in T - I. The h,k part is set once per rod
// and reused for each l, so SET_HK_MATRIX must run first for the same h and k. INTENS builds T,
// solves for the average wavefunctions and sums over the layer types; INTENS_POINTS does this
// algebra four points at a time, while INTEN2 sums a given sequence directly. PNTINT runs the
// whole chain for one point. The work arrays are shared, so two computations must not overlap in
// time.
constexpr int LD = MAX_L;
// 1024 is 2^10, whose highest binary digit is digit 10, so the squares T^(2^0) to T^(2^10) take 11
// slots.
constexpr int MAX_BITS = 11;  // N + 1 up to 1024

inline Complex Mul(Complex a, Complex b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

inline Complex Div(Complex a, Complex b)
{
    const double d = b.real() * b.real() + b.imag() * b.imag();
    return Mul(a, Complex(b.real() / d, -b.imag() / d));
}

inline Complex Cis(double x) { return {std::cos(x), std::sin(x)}; }

// Turns 1-based row i and column j into a column-major offset. The stride stays LD whatever the
// number of layer types, so smaller models use the top left corner of each array.
inline int At(int i, int j) { return (i - 1) + (j - 1) * LD; }

// Work state; zero at the start, so a pair that never stacked reads a phase of 0.
Complex pair_phase_hk[MAX_L * MAX_L];  // (j, i) at At(j, i)
Complex stack_matrix_hk[MAX_L * MAX_L];
// The h,k part of the uncertainty factor when all pairs share one. It is set only in that case,
// and SET_HKL_MATRIX and Points_Of read it under the same condition.
Complex fault_factor_hk;
Complex stack_matrix[MAX_L * MAX_L];
Complex stack_matrix_copy[MAX_L * MAX_L];
Complex power_matrix[MAX_L * MAX_L];
Complex product_scratch[MAX_L * MAX_L];
// Entry b holds T^(2^b) while CALC_MATRIX_POWER runs.
Complex square_stack[MAX_BITS][MAX_L * MAX_L];
Complex layer_ff[MAX_L];
Complex avg_wavefn[MAX_L];
int lu_pivot[MAX_L];

void Point_Lines(int h, int k, double l, const Complex* f, int n)
{
    io::Write_Formatted(io::Console_Out, "(1x,a,i3,a,i3,a,g12.5)", {"h = ", h, " k = ", k, " l = ", l});
    for (int i = 1; i <= n; ++i)
        io::Write_Formatted(io::Console_Out, "(5x,a,i2,a,g12.5,a,g12.5,a)",
                            {"f(", i, ") = (", f[i - 1].real(), ",", f[i - 1].imag(), ")"});
}

// Adds g (2 Re(conj(f) s) - |f|^2) over the layer types. The wavefunction s already contains the
// layer's own f, so doubling the cross term counts |f|^2 twice and one copy is taken off. When no
// layer stacks on another, T is 0, s equals f, and the sum is g |f|^2.
double Sum_Intensity(const Complex* f, const Complex* s, const Stacking_Model& m)
{
    double cross = 0.0, self = 0.0;
    // With every layer centrosymmetric only the real part of f is used, so the imaginary products
    // are skipped.
    if (m.all_centrosymmetric) {
        for (int i = 1; i <= m.n_layers; ++i) {
            const double g = m.exist_prob(i), fr = f[i - 1].real();
            cross += g * fr * s[i - 1].real();
            self += g * fr * fr;
        }
    } else {
        for (int i = 1; i <= m.n_layers; ++i) {
            const double g = m.exist_prob(i);
            const Complex fi = f[i - 1], si = s[i - 1];
            cross += g * (fi.real() * si.real() + fi.imag() * si.imag());
            self += g * (fi.real() * fi.real() + fi.imag() * fi.imag());
        }
    }
    return 2.0 * cross - self;
}

}  // namespace

int Layer_Count(const Stacking_Model& m) { return static_cast<int>(std::lround(m.l_cnt)); }

// Row i, column j of the matrix takes its data from pair (j, i), so the indices swap between the
// model's tables and the matrix. The bare phase is kept apart in pair_phase_hk, without
// probability or uncertainty factor, because INTEN2 follows a definite sequence and needs the
// phase alone.
void SET_HK_MATRIX(int h, int k, const Stacking_Model& m)
{
    const int n = m.n_layers;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            if (!m.can_stack(j, i)) {
                stack_matrix_hk[At(i, j)] = 0.0;
                continue;
            }
            const Complex phase = Cis(PI2 * (h * m.stack_vec(1, j, i) + k * m.stack_vec(2, j, i)));
            pair_phase_hk[At(j, i)] = phase;
            // A shared uncertainty factor is left out of the entries here; it goes into
            // fault_factor_hk once and SET_HKL_MATRIX multiplies it in.
            double scale = m.alpha_ij(j, i) * m.pair_factor(j, i);
            // One sign for the h k term here and in the common factor, as for h l and k l.
            if (!m.no_fault_factors(j, i) && !m.same_fault_factors)
                scale *= std::exp(-0.25 * (m.a0 * m.C11(j, i) * h * h + m.b0 * m.C22(j, i) * k * k) -
                                  0.5 * m.ab0 * m.C12(j, i) * h * k);
            stack_matrix_hk[At(i, j)] = scale * phase;
        }
    if (m.same_fault_factors)
        fault_factor_hk = m.zero_fault_factors
                              ? 1.0
                              : std::exp(-(0.25 * (m.common_C11 * m.a0 * h * h + m.common_C22 * m.b0 * k * k) +
                                           0.5 * m.common_C12 * m.ab0 * h * k));
}

// Multiplies each stored h,k entry by the l part of its phase and by the uncertainty terms that
// contain l. The exponent splits cleanly because exp(a + b) = exp(a) exp(b): terms in h h, k k and
// h k are already in the stored factors, and those in l l, h l and k l are added here.
void SET_HKL_MATRIX(int h, int k, double l, const Stacking_Model& m)
{
    const int n = m.n_layers;
    const double psi = PI2 * l;
    Complex common = 1.0;
    if (m.same_fault_factors && !m.zero_fault_factors)
        common = fault_factor_hk *
                 std::exp(-l * (0.25 * m.c0 * m.common_C33 * l +
                                0.5 * (m.ca0 * m.common_C13 * h + m.bc0 * m.common_C23 * k)));
    // Pairs of one stacking height share their phase: each distinct angle is taken once.
    constexpr int Kept = 8;
    double kept_angle[Kept];
    Complex kept_phase[Kept];
    int kept = 0;
    const auto phase_of = [&](double x) {
        // Angles are compared for exact equality, so a reused phase is identical to a recomputed
        // one. Once eight angles are kept, further ones are computed on each request and not
        // stored.
        for (int q = 0; q < kept; ++q)
            if (kept_angle[q] == x) return kept_phase[q];
        double sn = 0.0, cs = 0.0;
        halvane::vector_sincos::Sin_Cos(x, sn, cs);
        const Complex z(cs, sn);
        if (kept < Kept) {
            kept_angle[kept] = x;
            kept_phase[kept++] = z;
        }
        return z;
    };
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            if (!m.can_stack(j, i)) {
                stack_matrix[At(i, j)] = 0.0;
                continue;
            }
            Complex t = Mul(stack_matrix_hk[At(i, j)], phase_of(psi * m.stack_vec(3, j, i)));
            if (m.same_fault_factors)
                t = Mul(t, common);
            else if (!m.no_fault_factors(j, i))
                t *= std::exp(-l * (0.25 * m.c0 * m.C33(j, i) * l +
                                    0.5 * (m.ca0 * m.C13(j, i) * h + m.bc0 * m.C23(j, i) * k)));
            stack_matrix[At(i, j)] = t;
        }
}

// The array s is the right-hand side on entry and the solution on return. For one layer type with
// T = 0.5 and s = -2, the diagonal step leaves -0.5 and the result is -2 / -0.5 = 4, which is f /
// (1 - T) for f = 2.
bool GET_S(const Complex* f, Complex* s, int h, int k, double l, const Stacking_Model& m)
{
    const int n = m.n_layers;
    for (int i = 1; i <= n; ++i) stack_matrix[At(i, i)] -= 1.0;
    bool ok = true;
    if (n >= 3) {
        int info = 0;
        LU_FACTOR(stack_matrix, LD, n, lu_pivot, info);
        ok = info == 0;
        if (ok) LU_SOLVE(stack_matrix, LD, n, lu_pivot, s, 0);
    } else if (n == 2) {
        const Complex m11 = stack_matrix[At(1, 1)], m12 = stack_matrix[At(1, 2)];
        const Complex m21 = stack_matrix[At(2, 1)], m22 = stack_matrix[At(2, 2)];
        // Two equations are solved by Cramer's rule, which needs no pivoting. The test is for an
        // exact zero, so a nearly singular system is still solved and gives large values.
        const Complex det = Mul(m11, m22) - Mul(m12, m21);
        ok = det.real() != 0.0 || det.imag() != 0.0;
        if (ok) {
            // Both unknowns are computed before either is stored, since each formula reads both
            // old values of s.
            const Complex x1 = Div(Mul(m22, s[0]) - Mul(m12, s[1]), det);
            const Complex x2 = Div(Mul(m11, s[1]) - Mul(m21, s[0]), det);
            s[0] = x1;
            s[1] = x2;
        }
    } else if (n == 1) {
        s[0] = Div(s[0], stack_matrix[At(1, 1)]);
    }
    if (!ok) {
        io::Write_Formatted(io::Console_Out, "(1x,a)", {"GET_S: Solving for sequence produces a singular matrix."});
        Point_Lines(h, k, l, f, n);
    }
    return ok;
}

// The left factor is copied to product_scratch because a is also the result. b must be a different
// array from a, which is cleared before b is read.
BREMTOK_CLONES void MATRIX_PRODUCT(Complex* a, const Complex* b, int n)
{
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            product_scratch[At(i, j)] = a[At(i, j)];
            a[At(i, j)] = 0.0;
        }
    for (int j = 1; j <= n; ++j)
        for (int p = 1; p <= n; ++p) {
            const Complex bpj = b[At(p, j)];
            // The innermost loop runs down one column, so it walks through adjacent memory.
            for (int i = 1; i <= n; ++i) a[At(i, j)] += Mul(product_scratch[At(i, p)], bpj);
        }
}

// Unlike MATRIX_PRODUCT this keeps no copy, so a and b must be different arrays; clearing a would
// otherwise erase the input.
BREMTOK_CLONES void MATRIX_SQUARE(Complex* a, const Complex* b, int n)
{
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) a[At(i, j)] = 0.0;
    for (int j = 1; j <= n; ++j)
        for (int p = 1; p <= n; ++p) {
            const Complex bpj = b[At(p, j)];
            for (int i = 1; i <= n; ++i) a[At(i, j)] += Mul(b[At(i, p)], bpj);
        }
}

// Repeated squaring, starting from the identity. For N = 4 the exponent is 5, binary 101: digit 0
// multiplies by T, digit 1 is skipped, digit 2 multiplies by T^4, giving T^5. It reads
// stack_matrix as T, so it must run before GET_S overwrites that matrix.
bool CALC_MATRIX_POWER(Complex* a, const Stacking_Model& m)
{
    const int n = m.n_layers;
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            a[At(i, j)] = i == j ? 1.0 : 0.0;
            square_stack[0][At(i, j)] = stack_matrix[At(i, j)];
        }
    // The same count as the divisor of GET_S2 and the sequence sums.
    unsigned e = static_cast<unsigned>(Layer_Count(m) + 1);
    for (int b = 0; e != 0 && b < MAX_BITS; ++b) {
        if (e & 1u) MATRIX_PRODUCT(a, square_stack[b], n);
        e >>= 1;
        // The next square is formed only while digits remain, which saves one full matrix product
        // at the end.
        if (e != 0 && b + 1 < MAX_BITS) MATRIX_SQUARE(square_stack[b + 1], square_stack[b], n);
    }
    return true;
}

// Two solves replace a double sum. The first gives x = f + T f + ... + T^N f, the second the mean
// of the partial sums with 1 to N terms. With one layer type, T = 0.5, f = 2 and N = 2, the
// right-hand side is (0.125 - 1) 2 = -1.75 and x = 3.5; then (3.5 - 6) / 2 = -1.25 and s = 2.5,
// the mean of 2 and 3.
bool GET_S2(const Complex* f, Complex* s, int h, int k, double l, const Stacking_Model& m)
{
    const int n = m.n_layers;
    const int N = Layer_Count(m);
    bool ok = CALC_MATRIX_POWER(power_matrix, m);
    // GET_S destroys the matrix, so T is saved here and put back before the second solve.
    std::memcpy(static_cast<void*>(stack_matrix_copy), stack_matrix, sizeof stack_matrix);
    for (int i = 1; i <= n; ++i) power_matrix[At(i, i)] -= 1.0;
    for (int i = 1; i <= n; ++i) {
        Complex t = 0.0;
        for (int j = 1; j <= n; ++j) t += Mul(power_matrix[At(i, j)], f[j - 1]);
        s[i - 1] = t;
    }
    ok = ok && GET_S(f, s, h, k, l, m);
    if (ok) {
        for (int i = 1; i <= n; ++i) s[i - 1] = (s[i - 1] - static_cast<double>(N + 1) * f[i - 1]) / static_cast<double>(N);
        std::memcpy(static_cast<void*>(stack_matrix), stack_matrix_copy, sizeof stack_matrix);
        ok = GET_S(f, s, h, k, l, m);
    }
    if (!ok) {
        io::Write_Formatted(io::Console_Out, "(1x,a,a)", {"GET_S2:", "Solving for sequence produces a singular matrix."});
        Point_Lines(h, k, l, f, n);
    }
    return ok;
}

// For an infinite crystal the right-hand side -f makes the solution s = f + T s, the wavefunction
// that repeats itself from layer to layer. The result is left in avg_wavefn, and the call is
// counted even when the solve fails.
double INTENS(const Complex* f, int h, int k, double l, bool& ok, const Stacking_Model& m)
{
    ++call_counts.intens;
    SET_HKL_MATRIX(h, k, l, m);
    Complex* s = avg_wavefn;
    if (m.infinite_stacking) {
        for (int i = 0; i < m.n_layers; ++i) s[i] = -f[i];
        ok = GET_S(f, s, h, k, l, m);
    } else {
        ok = GET_S2(f, s, h, k, l, m);
    }
    return ok ? Sum_Intensity(f, s, m) : 0.0;
}

namespace {

// INTENS_POINTS for n layer types, inlined into each build of it.
template <int n>
[[gnu::always_inline]] inline bool Points_Of(const Complex (*f)[MAX_L], int h, int k, const double* l, int count,
                                             double* I, const Stacking_Model& m)
{
    using namespace lanes;
    // A multiple of the four lanes, so each block splits into whole groups.
    constexpr int Block = 16;
    // Per pair (i, j) at 2 (i - 1) + j - 1: whether it stacks, its h,k entry, the phase it shares
    // and whether it takes the common uncertainty factor, its own or none.
    bool stacks[4] = {}, own_factor[4] = {};
    Complex hk[4];
    int phase_of[4] = {};
    double heights[4] = {}, C33[4] = {}, C13[4] = {}, C23[4] = {};
    int heights_kept = 0;
    const bool same = m.same_fault_factors, common_factor = same && !m.zero_fault_factors;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const int p = 2 * (i - 1) + j - 1;
            stacks[p] = m.can_stack(j, i);
            if (!stacks[p]) continue;
            hk[p] = stack_matrix_hk[At(i, j)];
            // Equal heights give equal angles, hence equal phases.
            const double z = m.stack_vec(3, j, i);
            // At most two layer types give four pairs, so the four slots of heights are enough.
            int q = 0;
            while (q < heights_kept && !(heights[q] == z)) ++q;
            if (q == heights_kept) heights[heights_kept++] = z;
            phase_of[p] = q;
            own_factor[p] = !same && !m.no_fault_factors(j, i);
            C33[p] = m.C33(j, i);
            C13[p] = m.C13(j, i);
            C23[p] = m.C23(j, i);
        }
    const double c0 = m.c0, ca0 = m.ca0, bc0 = m.bc0;
    const double cC33 = m.common_C33, cC13 = m.common_C13, cC23 = m.common_C23;
    const bool centro = m.all_centrosymmetric;
    const double g1 = m.exist_prob(1), g2 = n == 2 ? m.exist_prob(2) : 0.0;
    for (int q0 = 0; q0 < count; q0 += Block) {
        // The library calls first, point by point, then the algebra four points at a time.
        alignas(32) double ph_re[4][Block], ph_im[4][Block], cm_re[Block], cm_im[Block], own[4][Block];
        alignas(32) double f_re[2][Block], f_im[2][Block];
        int at[Block];
        // A short last block is filled up by repeating the last point. With count = 18 the second
        // block holds points 16 and 17, then 17 fourteen more times; only the first two sums are
        // stored. The repeats cannot raise a singular flag that a real point does not raise.
        for (int c = 0; c < Block; ++c) at[c] = std::min(q0 + c, count - 1);
        for (int c = 0; c < Block; c += Width) {
            // A full block is loaded straight from l; a short one is gathered through at, since a
            // direct load would read past the end of the array.
            const V4 psi = PI2 * (q0 + Block <= count ? Load(l + q0 + c) : V4{l[at[c]], l[at[c + 1]], l[at[c + 2]], l[at[c + 3]]});
            for (int z = 0; z < heights_kept; ++z) {
                V4 sn, cs;
                halvane::vector_sincos::Sin_Cos(psi * heights[z], sn, cs);
                Store(ph_re[z] + c, cs);
                Store(ph_im[z] + c, sn);
            }
        }
        for (int c = 0; c < Block; ++c) {
            const double lq = l[at[c]];
            Complex common = 1.0;
            if (common_factor)
                common = fault_factor_hk * std::exp(-lq * (0.25 * c0 * cC33 * lq + 0.5 * (ca0 * cC13 * h + bc0 * cC23 * k)));
            cm_re[c] = common.real();
            cm_im[c] = common.imag();
        }
        for (int p = 0; p < 4; ++p)
            if (own_factor[p])
                for (int c = 0; c < Block; ++c) {
                    const double lq = l[at[c]];
                    own[p][c] = std::exp(-lq * (0.25 * c0 * C33[p] * lq + 0.5 * (ca0 * C13[p] * h + bc0 * C23[p] * k)));
                }
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < Block; ++c) {
                f_re[i][c] = f[at[c]][i].real();
                f_im[i][c] = f[at[c]][i].imag();
            }
        alignas(32) double sums[Block];
        Mask singular{};
        for (int c = 0; c < Block; c += Width) {
            // T - I, as SET_HKL_MATRIX and the diagonal step of GET_S leave it.
            Lane_Complex M[4];
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) {
                    // M[0] to M[3] are the entries (1,1), (1,2), (2,1) and (2,2); with one layer
                    // type only M[0] is used.
                    const int p = 2 * (i - 1) + j - 1;
                    Lane_Complex t{Splat(0.0), Splat(0.0)};
                    if (stacks[p]) {
                        t = Mul(Splat(hk[p]), Lane_Complex{Load(ph_re[phase_of[p]] + c), Load(ph_im[phase_of[p]] + c)});
                        if (same) {
                            t = Mul(t, Lane_Complex{Load(cm_re + c), Load(cm_im + c)});
                        } else if (own_factor[p]) {
                            const V4 e = Load(own[p] + c);
                            t = {t.re * e, t.im * e};
                        }
                    }
                    if (i == j) t.re = t.re - 1.0;
                    M[p] = t;
                }
            const V4 fr1 = Load(f_re[0] + c), fi1 = Load(f_im[0] + c);
            Lane_Complex s1{-fr1, -fi1}, s2{};
            V4 fr2{}, fi2{};
            if constexpr (n == 2) {
                fr2 = Load(f_re[1] + c);
                fi2 = Load(f_im[1] + c);
                s2 = {-fr2, -fi2};
                const Lane_Complex det = Sub(Mul(M[0], M[3]), Mul(M[1], M[2]));
                // The lanes divide without a branch, so a zero determinant yields meaningless
                // quotients in its lane. The flag gathered here makes the block return false
                // before any of its sums reach I.
                singular |= (det.re == 0.0) & (det.im == 0.0);
                const Lane_Complex x1 = Div(Sub(Mul(M[3], s1), Mul(M[1], s2)), det);
                const Lane_Complex x2 = Div(Sub(Mul(M[0], s2), Mul(M[2], s1)), det);
                s1 = x1;
                s2 = x2;
            } else {
                s1 = Div(s1, M[0]);
            }
            // Sum_Intensity, lane by lane.
            V4 cross = Splat(0.0), self = Splat(0.0);
            for (int i = 1; i <= n; ++i) {
                const V4 g = Splat(i == 1 ? g1 : g2);
                const V4 fr = i == 1 ? fr1 : fr2, sr = i == 1 ? s1.re : s2.re;
                if (centro) {
                    cross += g * fr * sr;
                    self += g * fr * fr;
                } else {
                    const V4 fi = i == 1 ? fi1 : fi2, si = i == 1 ? s1.im : s2.im;
                    cross += g * (fr * sr + fi * si);
                    self += g * (fr * fr + fi * fi);
                }
            }
            Store(sums + c, 2.0 * cross - self);
        }
        for (int w = 0; w < Width; ++w)
            if (singular[w]) return false;
        for (int c = 0; c < Block && q0 + c < count; ++c) I[q0 + c] = sums[c];
    }
    // Counted only after every block has succeeded, so a caller that falls back to INTENS does not
    // count the points twice.
    call_counts.intens += count;
    return true;
}

}  // namespace

// Reads the matrix and common factor left by SET_HK_MATRIX, but builds T in local arrays and
// leaves stack_matrix untouched. The layer count becomes a template argument, so the loops over
// layer types have fixed bounds.
BREMTOK_CLONES bool INTENS_POINTS(const Complex (*f)[MAX_L], int h, int k, const double* l, int count, double* I,
                                  const Stacking_Model& m)
{
    if (!m.infinite_stacking || count < 1) return false;
    if (m.n_layers == 1) return Points_Of<1>(f, h, k, l, count, I, m);
    if (m.n_layers == 2) return Points_Of<2>(f, h, k, l, count, I, m);
    return false;
}

// Adds the amplitudes of the N layers, each with the phase of all the steps below it, and returns
// |A|^2 / N, the intensity per layer. Uncertainty factors do not enter.
double INTEN2(const Complex* f, int h, int k, double l, bool& ok, const Stacking_Model& m)
{
    ++call_counts.intens;
    ok = true;
    const int N = Layer_Count(m);
    Complex A;
    if (N == 1) {
        A = f[m.l_seq(1) - 1];
    } else if (m.same_layer_sequence) {
        const int t = m.l_seq(1);
        const double phi = PI2 * (h * m.stack_vec(1, t, t) + k * m.stack_vec(2, t, t) + l * m.stack_vec(3, t, t));
        const double c = phi / PI2;
        // When the phase per layer is within 1e-5 of a whole number of turns, the geometric series
        // has a denominator near zero. Its limit N f is used instead, and the intensity becomes N
        // |f|^2.
        if (std::fabs(c - std::round(c)) <= 1e-5)
            A = static_cast<double>(N) * f[t - 1];
        else
            A = Mul(f[t - 1], Div(1.0 - Cis(N * phi), 1.0 - Cis(phi)));
    } else {
        const int n = m.n_layers;
        Complex P[MAX_L * MAX_L];
        // The phases are tabulated per pair, so a long sequence costs no sine or cosine per layer.
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                P[At(j, i)] = Mul(pair_phase_hk[At(j, i)], Cis(PI2 * l * m.stack_vec(3, j, i)));
        A = f[m.l_seq(N) - 1];
        // Horner's scheme from the last layer down. For the sequence 1, 2, 1 it gives f1 + P(2,1)
        // (f2 + P(1,2) f1), so each layer's phase accumulates without being stored.
        for (int q = N - 1; q >= 1; --q) A = Mul(A, P[At(m.l_seq(q + 1), m.l_seq(q))]) + f[m.l_seq(q) - 1];
    }
    return (A.real() * A.real() + A.imag() * A.imag()) / N;
}

// The atom phases must be set before the form factors and the h,k matrix before either intensity
// sum. On a singular system it returns 0 with ok false.
double PNTINT(int h, int k, double l, bool& ok, const Stacking_Model& m)
{
    SET_ATOM_PHASES(h, k, m);
    SET_HK_MATRIX(h, k, m);
    const double Q2 = h * h * m.a0 + h * k * m.d0 + k * k * m.b0 + l * l * m.c0;
    CALC_FORM_FACTORS(layer_ff, Q2, l, m);
    double I = 0.0;
    if (m.recursive_stacking) {
        I = INTENS(layer_ff, h, k, l, ok, m);
        if (!ok) {
            io::Write_Formatted(io::Console_Out, "(1x,a,a,a)", {"ERROR returned from ", "INTENS", " in subroutine PNTINT"});
            io::Write_Formatted(io::Console_Out, "(1x,a,i3,a,i3,a,g12.5)", {"h,k,l = ", h, ",", k, ",", l});
        }
    } else {
        I = INTEN2(layer_ff, h, k, l, ok, m);
    }
    if (m.rad_type == X_RAY) {
        // Bragg's law with 1/d = sqrt(Q2). The argument must not exceed 1, or asin has no real
        // value. At 2 theta = 90 degrees the polarisation factor below is 0.5, and at 0 it is 1.
        const double theta = std::asin(m.lambda1 * std::sqrt(Q2) / 2.0);
        const double c2 = std::cos(2.0 * theta);
        I *= (1.0 + c2 * c2) / 2.0;
    }
    return I;
}

}  // namespace bremtok::stacking
