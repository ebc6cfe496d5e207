// Zak's chain: extension and induction of index 2 and 3, and the intertwining matrix of a
// self-conjugate representation.
#include "irreps/irreps_construction.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <string>

namespace bremtok::irreps {

namespace {

// Phases are counted in 24ths of a turn, and this is one of them in radians (pi/12).
constexpr float Pi12 = 0.2617994f;
constexpr double Pivot_Threshold = 1.0e-4;
using Cf = std::complex<float>;
using Cmat = std::array<std::array<Cf, Max_Stage_Dim + 1>, Max_Stage_Dim + 1>;

// Brings a phase into 0 to 24, with 24 excluded: -3 becomes 21. A value just under 24, such as
// 23.99995, becomes 0, so that rounding does not make two equal phases look a whole turn apart.
float Reduce24(float x)
{
    float r = std::fmod(x, 24.0f);
    if (r < 0.0f) r += 24.0f;
    if (24.0f - r < 1.0e-4f) r = 0.0f;
    return r;
}

Cf Zero_Small(Cf z)
{
    float re = z.real(), im = z.imag();
    if (std::fabs(re) < 1.0e-6f) re = 0.0f;
    if (std::fabs(im) < 1.0e-6f) im = 0.0f;
    return {re, im};
}

// Compares only the 3x3 rotation blocks, so the operation found may differ from op by a
// translation; callers turn that difference into a phase. The result is a 1-based position, or 0
// if none of the first count operations fits.
int Last_Same_Rotation(const Seitz24& op, const Seitz24_Table& ops, int count)
{
    int found = 0;
    for (int l = 1; l <= count; ++l)
        if (Same_Leading_Block(3, op, ops[static_cast<std::size_t>(l)])) found = l;
    return found;
}

}  // namespace

Polar_Value Polar24(Cf z)
{
    const double a = z.real(), b = z.imag();
    const double m = std::sqrt(a * a + b * b);
    // Zero has no direction; it gets phase 0, and comparisons of phases must look at the modulus
    // first.
    if (m == 0.0) return {0.0f, 0.0f};
    // atan2 keeps phases near 0 and 12 to single-precision accuracy, where arccos of a/m loses
    // about 1e-3 of a 24th; the sign is that of b once b is clear of rounding.
    double x = std::fabs(std::atan2(b, a)) / (3.14159265358979323846 / 12.0);
    // The absolute angle covers 0 to 12 and the sign of b picks the other half turn: for z = -i
    // the angle is 6 and the phase 18.
    if (std::fabs(b) > 1.0e-4 * m && b < 0.0) x = 24.0 - x;
    return {static_cast<float>(m), Reduce24(static_cast<float>(x))};
}

std::complex<float> From_Polar24(float modulus, float phase)
{
    return {modulus * std::cos(phase * Pi12), modulus * std::sin(phase * Pi12)};
}

// The phase by which two operations with the same rotation differ, from k times the difference of
// their translations (column 3). A difference of 24 along an axis where k is 0.5 gives 12, half a
// turn, so a factor of -1.
float Translation_Phase24(const Vec3_SP& k, const Seitz24& a, const Seitz24& b)
{
    float s = 0.0f;
    for (int i = 0; i < 3; ++i) s += k[static_cast<std::size_t>(i)] * static_cast<float>(a[i][3] - b[i][3]);
    return Reduce24(s);
}

// Finds U with U Delta' = Delta U for the earlier generators, Delta' being the representation on
// the conjugated generators. The d*d entries of U are the unknowns of a homogeneous system solved
// by elimination. The result holds U in polar form, and the position and phase of one non-zero
// entry of its p-th power, from which the caller fixes the remaining phase factor.
Intertwining_Result Intertwining_Matrix(int earlier, int d, int rep, const std::array<int, Max_Gk_Ops + 2>& gen_pos,
                                        const Conjugation_Tables& tables, const Stage_Buffers& buffers, int buffer, int p)
{
    if (d > Max_Seed_Dim || earlier > Max_Earlier_Generators)
        Modegen_Fatal("Construction of irreps: a self-conjugate representation of dimension " + std::to_string(d) +
                      " over " + std::to_string(earlier) + " generators is beyond the limits (3, 5)");
    const int nv = d * d;
    const int nrows = std::max(1, earlier) * nv;
    // Indices are 1-based: 5 generators times 9 equations fill rows 1 to 45, and 9 unknowns fill
    // columns 1 to 9. The check on the limits above keeps to these sizes.
    std::array<std::array<Cf, 10>, 46> a{};
    for (int s = 1; s <= earlier; ++s) {
        const int e = gen_pos[static_cast<std::size_t>(s)];
        // Index 2 of the tables is conjugation by the generator itself. The conjugate is found
        // only up to a translation, so its phase is added to the matrix of the operation found.
        const int ec = tables.conj_index[2][static_cast<std::size_t>(e)];
        const float cph = tables.conj_phase[2][static_cast<std::size_t>(e)];
        Cmat delta{}, dprime{};
        for (int r = 1; r <= d; ++r) {
            for (int c = 1; c <= d; ++c) {
                delta[r][c] = Zero_Small(From_Polar24(buffers.rep_mod[buffer][rep][e][r][c], buffers.rep_phase[buffer][rep][e][r][c]));
                dprime[r][c] = Zero_Small(From_Polar24(buffers.rep_mod[buffer][rep][ec][r][c],
                                                       buffers.rep_phase[buffer][rep][ec][r][c] + cph));
            }
        }
        // (U Delta' - Delta U)(ra, cb) = 0, U(r, c) is variable (r - 1) d + c.
        for (int ra = 1; ra <= d; ++ra) {
            for (int cb = 1; cb <= d; ++cb) {
                const int row = (s - 1) * nv + (ra - 1) * d + cb;
                // Both loops reach the unknown U(ra, cb), which is why the coefficients are
                // accumulated and not assigned.
                for (int c = 1; c <= d; ++c) a[row][(ra - 1) * d + c] += dprime[c][cb];
                for (int r = 1; r <= d; ++r) a[row][(r - 1) * d + cb] -= delta[ra][r];
            }
        }
    }
    // Each row is weighted by its largest entry, so that the choice of pivot does not depend on a
    // row's overall size. A zero row gets 1 to avoid a division by zero.
    std::array<double, 46> scale{};
    for (int r = 1; r <= nrows; ++r) {
        double big = 0.0;
        for (int c = 1; c <= nv; ++c) big = std::max(big, static_cast<double>(std::abs(a[r][c])));
        scale[r] = big > 0.0 ? 1.0 / big : 1.0;
    }
    std::array<int, 10> pivot_col{};
    std::array<int, 10> free_col{};
    int npiv = 0, nfree = 0;
    for (int col = 1; col <= nv; ++col) {
        int best_row = 0;
        double best = 0.0;
        for (int r = npiv + 1; r <= nrows; ++r) {
            const double v = std::abs(a[r][col]) * scale[r];
            if (v > best) {
                best = v;
                best_row = r;
            }
        }
        // Single-precision matrices leave about 1e-6 in a column that has no pivot (Ia-3d at
        // (1/2, 1/2, 1/2)); the pivots of these small unitary systems are of order 1.
        if (best < Pivot_Threshold) {
            // A column without a pivot belongs to a free unknown. Once the rows are used up the
            // search finds nothing and best stays 0, so the remaining columns also end here.
            free_col[++nfree] = col;
            continue;
        }
        ++npiv;
        std::swap(a[npiv], a[best_row]);
        // The weights have to move with their rows, or later pivots would be judged by the weight
        // of another row.
        std::swap(scale[npiv], scale[best_row]);
        pivot_col[npiv] = col;
        const Cf piv = a[npiv][col];
        for (int c = col; c <= nv; ++c) a[npiv][c] = Zero_Small(a[npiv][c] / piv);
        for (int r = npiv + 1; r <= nrows; ++r) {
            const Cf f = a[r][col];
            if (f == Cf(0.0f, 0.0f)) continue;
            for (int c = col; c <= nv; ++c) a[r][c] = Zero_Small(a[r][c] - f * a[npiv][c]);
        }
    }
    if (nfree == 0) Modegen_Fatal("Construction of irreps: no intertwining matrix (the system has no free variable)");
    std::array<Cf, 10> x{};
    // By Schur's lemma, U is fixed up to a factor for an irreducible representation, so setting
    // one free unknown to 1 is enough; any other would stay 0.
    x[static_cast<std::size_t>(free_col[1])] = 1.0f;
    // Back substitution from the last pivot row up. The pivots were scaled to 1, so an unknown is
    // minus the sum over the columns to its right, which are already known.
    for (int q = npiv; q >= 1; --q) {
        const int pc = pivot_col[q];
        Cf s = 0.0f;
        for (int c = pc + 1; c <= nv; ++c) s += a[q][c] * x[c];
        x[pc] = -s;
    }
    Cmat u{};
    for (int r = 1; r <= d; ++r)
        for (int c = 1; c <= d; ++c) u[r][c] = x[(r - 1) * d + c];
    double w = 0.0;
    // For unitary representations U is a multiple of a unitary matrix, so giving its first row
    // length 1 normalises the whole matrix. Its overall phase stays arbitrary.
    for (int c = 1; c <= d; ++c) w += std::norm(u[1][c]);
    w = std::sqrt(w);
    if (w >= 1.0e-6)
        for (int r = 1; r <= d; ++r)
            for (int c = 1; c <= d; ++c) u[r][c] /= static_cast<float>(w);
    // Starts from U itself, so p - 1 multiplications give the p-th power.
    Cmat up = u;
    for (int q = 2; q <= p; ++q) {
        Cmat t{};
        for (int r = 1; r <= d; ++r)
            for (int c = 1; c <= d; ++c)
                for (int l = 1; l <= d; ++l) t[r][c] += up[r][l] * u[l][c];
        up = t;
    }
    Intertwining_Result res;
    bool found = false;
    for (int r = 1; r <= d && !found; ++r) {
        for (int c = 1; c <= d; ++c) {
            // An entry that rounding alone made non-zero would give a meaningless phase.
            if (std::abs(up[r][c]) >= 1.0e-4f) {
                res.r0 = r;
                res.c0 = c;
                // One entry is enough, because the p-th power of U and the matrix of the
                // generator's p-th power differ only by a factor. The caller reads the phase of
                // the latter at the same r0, c0.
                res.ph0 = Polar24(up[r][c]).phase;
                found = true;
                break;
            }
        }
    }
    if (!found) Modegen_Fatal("Construction of irreps: the power of the intertwining matrix is zero");
    for (int r = 1; r <= d; ++r) {
        for (int c = 1; c <= d; ++c) {
            const Polar_Value pv = Polar24(u[r][c]);
            res.u_mod[r][c] = pv.modulus;
            res.u_phase[r][c] = pv.phase;
        }
    }
    return res;
}

// Starts from the one-dimensional representation of the first operation and adds one generator at
// a time. Each step reads the representations of the group so far from one buffer and writes those
// of the enlarged group to the other. A representation equivalent to its conjugate is extended in
// p ways; otherwise its conjugates are joined into one of p times the dimension.
Construction_Result Construct_Irreps(const Vec3_SP& k, const std::array<int, Max_Gk_Ops + 2>& gen_pos, int n, int order,
                                     int ngen, const Seitz24_Table& gk_ops, Stage_Buffers& b)
{
    Construction_Result result;
    b.nrep[1] = 1;
    b.rep_dim[1][1] = 1;
    b.chi_mod[1][1][1] = 1.0f;
    b.chi_phase[1][1][1] = 0.0f;
    int cur = 1;
    // Without generators only the starting representation in buffer 1 is set up, and the result
    // keeps its default values.
    if (ngen == 0 || n < 1) return result;
    Conjugation_Tables t;
    for (int m = 1; m <= n; ++m) {
        // The buffer numbers 1 and 2 alternate: 3 - 1 = 2 and 3 - 2 = 1.
        const int next = 3 - cur;
        b.nrep[next] = 0;
        // The operations before the generator form the previous group, so its order h is the
        // generator's position less 1. With generators at 2 and 3 and order 6, the steps have h =
        // 1, p = 2 and then h = 2, p = 3.
        const int h = gen_pos[static_cast<std::size_t>(m)] - 1;
        const int order_m = m < n ? gen_pos[static_cast<std::size_t>(m + 1)] - 1 : order;
        const int p = h > 0 ? order_m / h : 0;
        if (p != 2 && p != 3) Modegen_Fatal("Construction of irreps: a step of index " + std::to_string(p) + " (2 or 3 expected)");
        const Seitz24& g = gk_ops[static_cast<std::size_t>(gen_pos[static_cast<std::size_t>(m)])];
        const Seitz24 ginv = Invert_Operator(g);
        const Seitz24 g2 = Seitz24_Product(g, g);
        const Seitz24 gm2 = Seitz24_Product(ginv, ginv);
        // Marks the representations still to be handled. Those found conjugate to an earlier one
        // are unmarked below.
        std::array<bool, Max_Stage_Reps + 1> seed{};
        for (int i = 1; i <= b.nrep[cur]; ++i) seed[i] = true;
        for (int j = 1; j <= h; ++j) {
            t.conj_index[1][j] = j;
            t.conj_phase[1][j] = 0.0f;
        }
        for (int c = 2; c <= p; ++c) {
            for (int j = 1; j <= h; ++j) {
                // Conjugation by the generator (c = 2) or by its square (c = 3). The row for c =
                // 1, filled above, is the identity, so the induction can treat its p blocks alike.
                const Seitz24 conj = c == 2 ? Seitz24_Product(Seitz24_Product(ginv, gk_ops[j]), g)
                                            : Seitz24_Product(Seitz24_Product(gm2, gk_ops[j]), g2);
                const int l = Last_Same_Rotation(conj, gk_ops, h);
                if (l == 0) Modegen_Fatal("Construction of irreps: a generator does not normalise the group before it");
                t.conj_index[c][j] = l;
                // Keeps the translation by which the conjugate differs from the listed operation,
                // as a phase to add wherever the matrix or character of that operation is used.
                t.conj_phase[c][j] = Translation_Phase24(k, conj, gk_ops[l]);
            }
        }
        // The p-th power of the generator falls back into the previous group. Its known matrix,
        // with the phase x, determines the generator's own matrix in both branches below.
        const Seitz24 gp = p == 2 ? g2 : Seitz24_Product(g2, g);
        const int lp = Last_Same_Rotation(gp, gk_ops, h);
        if (lp == 0) Modegen_Fatal("Construction of irreps: the power of a generator is outside the group before it");
        const float x = Translation_Phase24(k, gp, gk_ops[lp]);

        for (int i = 1; i <= b.nrep[cur]; ++i) {
            // Without this skip, one set of conjugate representations would be induced again from
            // another of its members.
            if (!seed[i]) continue;
            const int d = b.rep_dim[cur][i];
            std::array<int, 4> orbit{0, i, 0, 0};
            for (int c = 2; c <= p; ++c) {
                // The search starts at i, as earlier representations have already been assigned to
                // their sets. It includes i itself, which is how self-conjugacy is detected.
                for (int e = i; e <= b.nrep[cur]; ++e) {
                    if (b.rep_dim[cur][e] != d) continue;
                    bool match = true;
                    auto test = [&](int j) {
                        const int jc = t.conj_index[c][j];
                        const float m1 = b.chi_mod[cur][e][jc];
                        float ph = std::fmod(t.conj_phase[c][j] + 24.0f + b.chi_phase[cur][e][jc], 24.0f);
                        if (24.0f - ph < 1.0e-4f) ph = 0.0f;
                        if (std::fabs(m1 - b.chi_mod[cur][i][j]) >= 1.0e-4f) return false;
                        // The phase counts only where the character is not zero, since a zero has
                        // no meaningful phase.
                        if (std::fabs(m1) >= 1.0e-4f && std::fabs(ph - b.chi_phase[cur][i][j]) >= 1.0e-4f) return false;
                        return true;
                    };
                    if (d == 1) {
                        // A one-dimensional representation is a product of its values on the
                        // generators, so these positions suffice. For larger dimensions the
                        // characters of all h operations are compared.
                        for (int q = 0; q <= m - 1 && match; ++q) match = test(gen_pos[static_cast<std::size_t>(q)]);
                    } else {
                        for (int j = 1; j <= h && match; ++j) match = test(j);
                    }
                    if (match) {
                        seed[e] = false;
                        orbit[c] = e;
                    }
                }
            }
            // Since p is prime, a representation either equals all its conjugates or has p
            // different ones, so looking at the first conjugate decides the case.
            if (orbit[2] == i) {
                // Extension: p representations of dimension d.
                Intertwining_Result u;
                if (d == 1) {
                    // In one dimension the numbers commute, so 1 serves as U and no system has to
                    // be solved.
                    u.u_mod[1][1] = 1.0f;
                } else {
                    u = Intertwining_Matrix(m - 1, d, i, gen_pos, t, b, cur, p);
                }
                const float phi = b.rep_phase[cur][i][lp][u.r0][u.c0];
                for (int j = 1; j <= p; ++j) {
                    if (b.nrep[next] >= Max_Stage_Reps)
                        Modegen_Fatal("Construction of irreps: more than 12 representations in one step");
                    const int q = ++b.nrep[next];
                    b.rep_dim[next][q] = d;
                    // The generator's matrix is U times a phase theta, and its p-th power must
                    // equal the known one. That fixes p theta up to whole turns, hence p
                    // solutions. With p = 2, phi = 0, x = 12 and ph0 = 0, theta is 6 or 18:
                    // factors i and -i, both with square -1.
                    const float theta = (phi + x - u.ph0 + 24.0f * static_cast<float>(j - 1)) / static_cast<float>(p);
                    Cmat gm{};
                    for (int r = 1; r <= d; ++r)
                        for (int c = 1; c <= d; ++c) gm[r][c] = From_Polar24(u.u_mod[r][c], u.u_phase[r][c] + theta);
                    // On the previous group the new representation is the old one, so matrices and
                    // characters are copied unchanged.
                    for (int l = 1; l <= h; ++l) {
                        b.rep_mod[next][q][l] = b.rep_mod[cur][i][l];
                        b.rep_phase[next][q][l] = b.rep_phase[cur][i][l];
                        b.chi_mod[next][q][l] = b.chi_mod[cur][i][l];
                        b.chi_phase[next][q][l] = b.chi_phase[cur][i][l];
                    }
                    for (int c = 1; c <= p - 1; ++c) {
                        for (int l = 1; l <= h; ++l) {
                            // This relies on the order of the operations: the one at c h + l is
                            // the generator times the one at (c - 1) h + l. Blocks must be filled
                            // in rising c, because each is computed from the one before.
                            const int from = (c - 1) * h + l, to = c * h + l;
                            Cmat prev{};
                            for (int r = 1; r <= d; ++r)
                                for (int s = 1; s <= d; ++s)
                                    prev[r][s] = From_Polar24(b.rep_mod[next][q][from][r][s], b.rep_phase[next][q][from][r][s]);
                            Cf trace = 0.0f;
                            for (int r = 1; r <= d; ++r) {
                                for (int s = 1; s <= d; ++s) {
                                    Cf v = 0.0f;
                                    for (int l2 = 1; l2 <= d; ++l2) v += gm[r][l2] * prev[l2][s];
                                    const Polar_Value pv = Polar24(v);
                                    b.rep_mod[next][q][to][r][s] = pv.modulus;
                                    b.rep_phase[next][q][to][r][s] = pv.phase;
                                    if (r == s) trace += v;
                                }
                            }
                            const Polar_Value pc = Polar24(trace);
                            b.chi_mod[next][q][to] = pc.modulus;
                            b.chi_phase[next][q][to] = pc.phase;
                        }
                    }
                }
            } else {
                // Induction: one representation of dimension p d.
                if (d > Max_Seed_Dim || p * d > Max_Stage_Dim)
                    Modegen_Fatal("Construction of irreps: a representation of dimension " + std::to_string(d) +
                                  " would be induced (3 at most)");
                if (b.nrep[next] >= Max_Stage_Reps)
                    Modegen_Fatal("Construction of irreps: more than 12 representations in one step");
                const int q = ++b.nrep[next];
                // The new space is p blocks of size d, one for each conjugate: d = 1 and p = 3
                // give a dimension of 3.
                const int dd = p * d;
                b.rep_dim[next][q] = dd;
                for (int l = 1; l <= h; ++l) {
                    // The buffer still holds matrices of an earlier step, and only the diagonal
                    // blocks are written below, so the rest has to be cleared first.
                    b.rep_mod[next][q][l] = {};
                    b.rep_phase[next][q][l] = {};
                    Cf trace = 0.0f;
                    for (int c = 1; c <= p; ++c) {
                        const int lc = t.conj_index[c][l];
                        for (int r = 1; r <= d; ++r) {
                            for (int s = 1; s <= d; ++s) {
                                // Block c holds the seed's matrix of the operation conjugated c -
                                // 1 times, with its translation phase. The operation of the
                                // previous group is thus block-diagonal.
                                const int R = (c - 1) * d + r, S = (c - 1) * d + s;
                                b.rep_mod[next][q][l][R][S] = b.rep_mod[cur][i][lc][r][s];
                                b.rep_phase[next][q][l][R][S] =
                                    std::fmod(b.rep_phase[cur][i][lc][r][s] + t.conj_phase[c][l] + 24.0f, 24.0f);
                            }
                            trace += From_Polar24(b.rep_mod[next][q][l][(c - 1) * d + r][(c - 1) * d + r],
                                                  b.rep_phase[next][q][l][(c - 1) * d + r][(c - 1) * d + r]);
                        }
                    }
                    const Polar_Value pc = Polar24(trace);
                    b.chi_mod[next][q][l] = pc.modulus;
                    b.chi_phase[next][q][l] = pc.phase;
                }
                Cmat dgp{};
                // The matrix of the generator's p-th power, including the phase x of its
                // translation.
                for (int r = 1; r <= d; ++r)
                    for (int s = 1; s <= d; ++s) dgp[r][s] = From_Polar24(b.rep_mod[cur][i][lp][r][s], b.rep_phase[cur][i][lp][r][s] + x);
                for (int c = 1; c <= p - 1; ++c) {
                    for (int l = 1; l <= h; ++l) {
                        const int from = (c - 1) * h + l, to = c * h + l;
                        auto& mod_to = b.rep_mod[next][q][to];
                        auto& ph_to = b.rep_phase[next][q][to];
                        const auto mod_from = b.rep_mod[next][q][from];
                        const auto ph_from = b.rep_phase[next][q][from];
                        mod_to = {};
                        ph_to = {};
                        // Multiplying by the generator moves block row blk down to blk + 1
                        // unchanged. The last block row returns to the top multiplied by dgp,
                        // which makes the p-th power of the generator come out right.
                        for (int blk = 1; blk <= p - 1; ++blk)
                            for (int r = 1; r <= d; ++r)
                                for (int s = 1; s <= dd; ++s) {
                                    mod_to[blk * d + r][s] = mod_from[(blk - 1) * d + r][s];
                                    ph_to[blk * d + r][s] = ph_from[(blk - 1) * d + r][s];
                                }
                        for (int r = 1; r <= d; ++r) {
                            for (int s = 1; s <= dd; ++s) {
                                Cf v = 0.0f;
                                for (int l2 = 1; l2 <= d; ++l2)
                                    v += dgp[r][l2] * From_Polar24(mod_from[(p - 1) * d + l2][s], ph_from[(p - 1) * d + l2][s]);
                                const Polar_Value pv = Polar24(v);
                                mod_to[r][s] = pv.modulus;
                                ph_to[r][s] = pv.phase;
                            }
                        }
                        // Operations outside the previous group send no block to itself, so their
                        // diagonal is empty and the character is exactly 0.
                        b.chi_mod[next][q][to] = 0.0f;
                        b.chi_phase[next][q][to] = 0.0f;
                    }
                }
            }
        }
        // The buffers change roles only here, because the loop above reads the old representations
        // until its last turn.
        cur = next;
    }
    result.order_built = order;
    // Tells the caller which of the two buffers holds the final representations.
    result.buffer = cur;
    return result;
}

}  // namespace bremtok::irreps
