// The operator-by-atom sums run through the vectorised kernel (isotropic atoms in one block,
// anisotropic ones in another); the per-atom weights read the search table.
#include "refinement/engine/structure_factors/fast_structure_factors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "halvane/base/kernel_clones.h"
#include "halvane/base/vector_exp.h"
#include "halvane/symmetry/rotation_order.h"
#include "refinement/engine/structure_factors/mode_structure_factors.h"
#include "refinement/engine/structure_factors/search_table.h"
#include "refinement/engine/structure_factors/structure_factor_kernel.h"

namespace bremtok::engine {

Search_Form_Table& Search_Table()
{
    static Search_Form_Table t;
    return t;
}

namespace {

namespace k = sf_kernel;

// Work arrays that only ever grow: after the first reflection of a phase no call allocates.
struct Fast_Work {
    std::vector<float> oh[3], oht, oq[6];
    std::vector<float> x[2][3], beta[6], cr[2], sr[2], w[2], w2[2], fpp;
    // The work of the kept sums: the moved atoms of a block, as a block of their own.
    std::vector<float> sub_x[3], sub_beta[6], sub_cr, sub_sr;
    std::vector<int> moved;
    void Reserve(std::size_t ns, std::size_t na)
    {
        if (oht.size() < ns) {
            for (auto& v : oh) v.resize(ns);
            oht.resize(ns);
            for (auto& v : oq) v.resize(ns);
        }
        if (cr[0].size() < na) {
            for (auto& b : x)
                for (auto& v : b) v.resize(na);
            for (auto& v : beta) v.resize(na);
            fpp.resize(na);
            for (int b = 0; b < 2; ++b) {
                cr[b].resize(na);
                sr[b].resize(na);
                w[b].resize(na);
                w2[b].resize(na);
            }
        }
    }
};

Fast_Work& Work()
{
    static Fast_Work w;
    return w;
}

// What the kernel's operator sums of a slot were formed from and gave, atom by atom: a search
// that moves one atom has the others' sums again without their sines and cosines. The sums of
// an atom depend only on the operators (h R and h . t), its position, its block and its betas,
// and the kernel forms each atom's in its own lane with the same operations whatever the block
// around it, so a kept sum is the one the kernel would form again, to the bit. One run of floats
// a slot: the operators (4 each), then per block in block order the positions (and the betas
// of the anisotropic block) the sums were formed from, then the sums Cr and Sr.
struct Slot_Sums {
    int ns = -1, n[2] = {-1, -1};
    bool sine = false;
    std::vector<float> v;
    std::vector<float> weights;  // Kept_Weights
    float* ops() { return v.data(); }
    float* x(int b, int c) { return v.data() + 4 * ns + (b == 0 ? 3 * n[0] * 0 + c * n[0] : 3 * n[0] + c * n[1]); }
    float* beta(int c) { return v.data() + 4 * ns + 3 * n[0] + (3 + c) * n[1]; }
    float* cr(int b) { return v.data() + 4 * ns + 3 * n[0] + 9 * n[1] + (b == 0 ? 0 : 2 * n[0]); }
    float* sr(int b) { return cr(b) + n[b]; }
    static std::size_t Size(int ns, const int (&n)[2]) { return static_cast<std::size_t>(4 * ns + 5 * n[0] + 11 * n[1]); }
};
// The kept sums stop growing at 8M floats (32 MB); slots beyond are formed in full each time.
constexpr std::size_t Max_Kept_Floats = std::size_t{1} << 23;

struct Kept_Sums {
    std::vector<Slot_Sums> slots;  // by slot number
    std::size_t floats = 0;
};

Kept_Sums& Kept()
{
    static Kept_Sums k;
    return k;
}

inline bool Same_Bits(float a, float b) { return __builtin_bit_cast(std::uint32_t, a) == __builtin_bit_cast(std::uint32_t, b); }

// The weights kept for slot r (s2, then per atom: occupancy, Biso, f, f'', w, w2), emptied of
// their atoms when s2 or the atom count differ; none without room.
std::vector<float>* Kept_Weights(Integer r, Integer nat, Real s2)
{
    Kept_Sums& kept = Kept();
    if (r < 1) return nullptr;
    const std::size_t at = static_cast<std::size_t>(r), need = 1 + 6 * static_cast<std::size_t>(nat);
    const std::size_t had = at < kept.slots.size() ? kept.slots[at].weights.size() : 0;
    if (kept.floats - had + need > Max_Kept_Floats) return nullptr;
    if (at >= kept.slots.size()) kept.slots.resize(at + 1);
    std::vector<float>& k = kept.slots[at].weights;
    if (k.size() != need || !Same_Bits(k[0], s2)) {
        // NaN bits in every key: no atom matches them.
        k.assign(need, __builtin_bit_cast(float, 0x7FC00001u));
        k[0] = s2;
        kept.floats = kept.floats - had + need;
    }
    return &k;
}

// The rotation of operator s of the phase and the sign its code gives it; none for a code outside
// the table (an operator that contributes nothing).
const halvane::math3d::Mat3_I* Operator_Rotation(Integer phase, Integer s, Real& sign)
{
    const Integer code = Job().Phases.Sym_Rot_Index(phase, s);
    const Integer a = code < 0 ? -code : code;
    if (a < 1 || a > 36) return nullptr;
    sign = code < 0 ? -1.0f : 1.0f;
    return &halvane::symmetry::Standard_Rotations[static_cast<std::size_t>(a - 1)];
}

// The kernel over n atoms of block b into cr and sr.
void Block_Sums(const k::Operator_Terms& ops, bool sine, int b, int n, const Real* const (&x)[3], const Real* const (&beta)[6],
                float* cr, float* sr)
{
    k::Atom_Block ab;
    ab.n = n;
    for (int c = 0; c < 3; ++c) ab.x[c] = x[c];
    for (int c = 0; c < 6; ++c) ab.beta[c] = beta[c];
    ab.Cr = cr;
    ab.Sr = sr;
    k::Accumulate(ops, ab, (sine ? k::Sine : 0) | (b == 1 ? k::Aniso : 0));
}

// Cr and Sr of every atom of slot r, block by block: cr[b] and sr[b] point at them. The kernel
// forms those of the atoms whose position or betas differ from the slot's kept sums (all of
// them when the operators or the blocks differ), the kept sums give the rest, and then hold
// this call's. Without room to keep them, the work blocks take the kernel's sums in full.
void Form_Operator_Sums(const k::Operator_Terms& ops, Integer r, bool sine, const int (&n_block)[2],
                        const Real* const (&block_x)[2][3], const float* (&cr)[2], const float* (&sr)[2])
{
    Fast_Work& w = Work();
    Kept_Sums& kept = Kept();
    const Real* const beta[6] = {w.beta[0].data(), w.beta[1].data(), w.beta[2].data(),
                                 w.beta[3].data(), w.beta[4].data(), w.beta[5].data()};
    const int ns = ops.n;
    const std::size_t need = Slot_Sums::Size(ns, n_block);
    const std::size_t at = static_cast<std::size_t>(std::max<Integer>(r, 0));
    const std::size_t had = at < kept.slots.size() ? kept.slots[at].v.size() : 0;
    if (r < 1 || kept.floats - had + need > Max_Kept_Floats) {
        for (int b = 0; b < 2; ++b) {
            if (n_block[b] > 0) Block_Sums(ops, sine, b, n_block[b], block_x[b], beta, w.cr[b].data(), w.sr[b].data());
            cr[b] = w.cr[b].data();
            sr[b] = w.sr[b].data();
        }
        return;
    }
    if (at >= kept.slots.size()) kept.slots.resize(at + 1);
    Slot_Sums& slot = kept.slots[at];
    bool same = slot.sine == sine && slot.ns == ns && slot.n[0] == n_block[0] && slot.n[1] == n_block[1];
    if (same) {
        const float* o = slot.ops();
        for (int s = 0; same && s < ns; ++s, o += 4)
            same = Same_Bits(o[0], ops.h[0][s]) && Same_Bits(o[1], ops.h[1][s]) && Same_Bits(o[2], ops.h[2][s]) &&
                   Same_Bits(o[3], ops.ht[s]);
    } else {
        slot.ns = ns;
        slot.n[0] = n_block[0];
        slot.n[1] = n_block[1];
        slot.sine = sine;
        slot.v.assign(need, 0.0f);
        kept.floats = kept.floats - had + need;
    }
    if (!same) {
        float* o = slot.ops();
        for (int s = 0; s < ns; ++s, o += 4) {
            o[0] = ops.h[0][s];
            o[1] = ops.h[1][s];
            o[2] = ops.h[2][s];
            o[3] = ops.ht[s];
        }
    }
    for (int b = 0; b < 2; ++b) {
        const int n = n_block[b];
        cr[b] = slot.cr(b);
        sr[b] = slot.sr(b);
        if (n == 0) continue;
        float* const kx[3] = {slot.x(b, 0), slot.x(b, 1), slot.x(b, 2)};
        // The atoms that moved since the sums were kept, their new keys written.
        std::vector<int>& moved = w.moved;
        moved.clear();
        for (int i = 0; i < n; ++i) {
            bool kept_atom = same && Same_Bits(kx[0][i], block_x[b][0][i]) && Same_Bits(kx[1][i], block_x[b][1][i]) &&
                             Same_Bits(kx[2][i], block_x[b][2][i]);
            if (b == 1)
                for (int c = 0; c < 6 && kept_atom; ++c) kept_atom = Same_Bits(slot.beta(c)[i], beta[c][i]);
            if (kept_atom) continue;
            moved.push_back(i);
            for (int c = 0; c < 3; ++c) kx[c][i] = block_x[b][c][i];
            if (b == 1)
                for (int c = 0; c < 6; ++c) slot.beta(c)[i] = beta[c][i];
        }
        if (moved.empty()) continue;
        if (static_cast<int>(moved.size()) == n) {
            const Real* const x[3] = {kx[0], kx[1], kx[2]};
            Block_Sums(ops, sine, b, n, x, beta, slot.cr(b), slot.sr(b));
            continue;
        }
        // The moved atoms as a block of their own.
        const std::size_t m = moved.size();
        for (auto& v : w.sub_x) v.resize(m);
        for (auto& v : w.sub_beta) v.resize(m);
        w.sub_cr.resize(m);
        w.sub_sr.resize(m);
        for (std::size_t q = 0; q < m; ++q) {
            for (int c = 0; c < 3; ++c) w.sub_x[c][q] = kx[c][moved[q]];
            if (b == 1)
                for (int c = 0; c < 6; ++c) w.sub_beta[c][q] = beta[c][moved[q]];
        }
        const Real* const x[3] = {w.sub_x[0].data(), w.sub_x[1].data(), w.sub_x[2].data()};
        const Real* const bt[6] = {w.sub_beta[0].data(), w.sub_beta[1].data(), w.sub_beta[2].data(),
                                   w.sub_beta[3].data(), w.sub_beta[4].data(), w.sub_beta[5].data()};
        Block_Sums(ops, sine, b, static_cast<int>(m), x, bt, w.sub_cr.data(), w.sub_sr.data());
        float* const kc = slot.cr(b);
        float* const ks = slot.sr(b);
        for (std::size_t q = 0; q < m; ++q) {
            kc[moved[q]] = w.sub_cr[q];
            if (sine) ks[moved[q]] = w.sub_sr[q];
        }
    }
}

void Compute(Integer pattern, Integer top, Integer r, Integer phase, Integer nsym, Integer nat, Integer atom_offset,
             Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& intensity, const Real* const (&pos)[3])
{
    Job_Model& m = Job();
    Fast_Work& w = Work();
    const Search_Form_Table& table = Search_Table();
    atom_offset = std::clamp<Integer>(atom_offset, 0, NATS);
    nat = std::clamp<Integer>(nat, 0, NATS - atom_offset);
    nsym = std::clamp<Integer>(nsym, 0, N_EQ);
    w.Reserve(static_cast<std::size_t>(nsym), static_cast<std::size_t>(nat));
    const bool sine = cen == 1;

    // h' = h R and h . t per operator.
    int ns = 0;
    for (Integer s = 1; s <= nsym; ++s) {
        Real sign = 1.0f;
        const halvane::math3d::Mat3_I* const rotation = Operator_Rotation(phase, s, sign);
        if (rotation == nullptr) continue;
        const auto& R = *rotation;
        Real h[3];
        for (int c = 0; c < 3; ++c)
            h[c] = sign * (hkl[0] * static_cast<Real>(R[0][c]) + hkl[1] * static_cast<Real>(R[1][c]) +
                           hkl[2] * static_cast<Real>(R[2][c]));
        const std::size_t i = static_cast<std::size_t>(ns++);
        for (int c = 0; c < 3; ++c) w.oh[c][i] = h[c];
        w.oht[i] = hkl[0] * m.Phases.Sym_Trans(phase, s, 1) + hkl[1] * m.Phases.Sym_Trans(phase, s, 2) +
                   hkl[2] * m.Phases.Sym_Trans(phase, s, 3);
        w.oq[0][i] = h[0] * h[0];
        w.oq[1][i] = h[1] * h[1];
        w.oq[2][i] = h[2] * h[2];
        w.oq[3][i] = 2.0f * h[0] * h[1];
        w.oq[4][i] = 2.0f * h[0] * h[2];
        w.oq[5][i] = 2.0f * h[1] * h[2];
    }

    // Atoms split into an isotropic and an anisotropic block, each with its weights. A phase of
    // isotropic atoms alone runs straight over the position columns.
    const auto& P = m.Atoms.Atom_Par;
    const Integer base = (top - r) * nat;
    const bool in_table = base >= 0 && base + nat <= static_cast<Integer>(table.nuclear.size());
    const Real* f_row = in_table && nat > 0 ? table.nuclear.data() + base : nullptr;
    const Integer first_row = atom_offset + 1;
    // Any beta not +-0, on the bit patterns (a loop that vectorises).
    std::uint32_t beta_bits = 0;
    if (nat > 0)
        for (Integer p = 13; p <= 18; ++p) {
            const Real* b = &P(first_row, p);
            for (Integer j = 0; j < nat; ++j) beta_bits |= __builtin_bit_cast(std::uint32_t, b[j]) & 0x7FFFFFFFu;
        }
    const bool any_aniso = beta_bits != 0;
    int n_block[2] = {0, 0};
    const Real* block_x[2][3] = {};
    const Real* occ = nat > 0 ? &P(first_row, 5) : nullptr;
    const Real* biso = nat > 0 ? &P(first_row, 4) : nullptr;
    // f'' per atom: the table's, or from the species when the table was filled without it.
    const bool own_fpp = static_cast<Integer>(table.fpp.size()) == nat && table.phase == phase;
    if (!own_fpp)
        for (Integer j = 0; j < nat; ++j) {
            const Integer sp = std::abs(m.Scattering.Atom_Species(first_row + j, pattern));
            w.fpp[static_cast<std::size_t>(j)] = sp >= 1 && sp <= N_SPE ? m.Scattering.Scatt_Imag(sp, pattern) : 0.0f;
        }
    const Real* fpp = own_fpp ? table.fpp.data() : w.fpp.data();
    if (!any_aniso) {
        float* const w0 = w.w[0].data();
        float* const w1 = w.w2[0].data();
        // A search that moves atoms leaves their weights as they were: the slot's kept ones serve
        // where s2, occupancy, Biso, f and f'' are those they were formed from.
        std::vector<float>* kept_w = Kept_Weights(r, nat, s2);
        if (kept_w != nullptr) {
            float* k = kept_w->data() + 1;
            for (Integer j = 0; j < nat; ++j, k += 6) {
                const Real f = f_row ? f_row[j] : 0.0f;
                if (!(Same_Bits(k[0], occ[j]) && Same_Bits(k[1], biso[j]) && Same_Bits(k[2], f) && Same_Bits(k[3], fpp[j]))) {
                    const Real t = occ[j] * halvane::vector_exp::Exp_Minus(s2 * biso[j]);
                    k[0] = occ[j];
                    k[1] = biso[j];
                    k[2] = f;
                    k[3] = fpp[j];
                    k[4] = f * t;
                    k[5] = fpp[j] * t;
                }
                w0[j] = k[4];
                w1[j] = k[5];
            }
        } else {
            for (Integer j = 0; j < nat; ++j) {
                const Real t = occ[j] * halvane::vector_exp::Exp_Minus(s2 * biso[j]);
                w0[j] = (f_row ? f_row[j] : 0.0f) * t;
                w1[j] = fpp[j] * t;
            }
        }
    } else {
        for (Integer j = 0; j < nat; ++j) {
            const Integer row = first_row + j;
            const Real t = occ[j] * halvane::vector_exp::Exp_Minus(s2 * biso[j]);
            bool aniso = false;
            for (Integer p = 13; p <= 18; ++p) aniso = aniso || P(row, p) != 0.0f;
            const int b = aniso ? 1 : 0;
            const std::size_t i = static_cast<std::size_t>(n_block[b]++);
            for (int c = 0; c < 3; ++c) w.x[b][c][i] = pos[c][j];
            if (aniso)
                for (int c = 0; c < 6; ++c) w.beta[c][i] = P(row, 13 + c);
            w.w[b][i] = (f_row ? f_row[j] : 0.0f) * t;
            w.w2[b][i] = fpp[j] * t;
        }
    }
    if (!any_aniso) n_block[0] = nat;
    for (int b = 0; b < 2; ++b)
        for (int c = 0; c < 3; ++c) block_x[b][c] = any_aniso ? w.x[b][c].data() : pos[c];

    k::Operator_Terms ops;
    ops.n = ns;
    for (int c = 0; c < 3; ++c) ops.h[c] = w.oh[c].data();
    ops.ht = w.oht.data();
    for (int c = 0; c < 6; ++c) ops.q[c] = w.oq[c].data();
    const float* cr[2] = {};
    const float* sr[2] = {};
    Form_Operator_Sums(ops, r, sine, n_block, block_x, cr, sr);
    Real A = 0.0f, B = 0.0f, A2 = 0.0f, B2 = 0.0f;
    for (int b = 0; b < 2; ++b) {
        if (n_block[b] == 0) continue;
        float sums[4];
        k::Phase_Sums(n_block[b], w.w[b].data(), w.w2[b].data(), cr[b], sr[b], sine, sums);
        A += sums[0];
        B += sums[1];
        A2 += sums[2];
        B2 += sums[3];
    }

    const Integer irf = m.Phases.Irf(phase, pattern);
    Pattern_Reflections& refl = m.Reflections;
    if (irf == 3 || irf == -4) {
        A += refl.ASFA(r, pattern);
        B += refl.BSFA(r, pattern);
    } else {
        refl.ASFA(r, pattern) = A - B2;
        refl.BSFA(r, pattern) = B + A2;
    }
    Real I = A * A + B * B + A2 * A2 + B2 * B2;
    if (std::abs(irf) == 4 && std::abs(m.Xtal.Phase_ipow(phase, pattern)) < 2) I += 2.0f * (B * A2 - B2 * A);
    intensity = static_cast<Real>(m.Phases.Symm_Factor_Sq(phase)) * I;
}

// What the pass over a slot range keeps: the keys its sums were formed from (the slots' h and
// s2, the operators, the table's f over the range, per atom its position and betas, then its
// occupancy, Biso and f'') and per atom a row over the slots of Cr, Sr, w and w2.
struct Range_Sums {
    Integer pattern = -1, phase = -1, top = 0, last = 0, first = 0, nat = -1, offset = -1;
    bool sine = false;
    int ns = -1;
    std::vector<float> ops;  // per operator: the nine entries of (sign) R, row by row, then t
    std::vector<float> hkl, q, s2, f;
    std::uint64_t f_generation = 0;
    std::uint64_t inputs_number = 0;  // the caller's number of hkl and s2 (0: none)  // the table's filling f was taken from (0: compared in full)
    std::vector<float> atom_key;  // 12 per atom
    std::vector<float> cr, sr, w, w2;
    // Per atom and slot the products the phase sums add, w Cr, w Sr, w2 Cr and w2 Sr (those of
    // the sums in use, kinds: 1 sine, 2 f''), formed again for an atom whose sums or weights were.
    std::vector<float> prod[4];
    std::vector<char> stale;
    int kinds = -1;
    // Work: the operators of this call, one atom's images, the slots' phase sums.
    std::vector<float> new_ops, image[3], image_beta[6], zero, t, sums[4];
    bool q_ready = false;
};

Range_Sums& Range()
{
    static Range_Sums k;
    return k;
}

constexpr int Atom_Key = 12;

// An atom's sums over the range's n slots: h R . x + h . t = h . (R x + t), so the atom's images
// stand for the operators (and R beta R^T for its betas) with the slots in the kernel's lanes.
void Atom_Range_Sums(Range_Sums& k, int n, const float (&x)[3], const float (&b)[6], bool aniso, float* cr, float* sr)
{
    const int ns = k.ns;
    const float B[3][3] = {{b[0], b[3], b[4]}, {b[3], b[1], b[5]}, {b[4], b[5], b[2]}};
    for (int s = 0; s < ns; ++s) {
        const float* o = k.ops.data() + 12 * s;
        float M[3][3];
        for (int i = 0; i < 3; ++i)
            for (int c = 0; c < 3; ++c) M[i][c] = o[3 * i + c];
        for (int i = 0; i < 3; ++i) k.image[i][static_cast<std::size_t>(s)] = M[i][0] * x[0] + M[i][1] * x[1] + M[i][2] * x[2] + o[9 + i];
        if (!aniso) continue;
        float bs[3][3];
        for (int i = 0; i < 3; ++i)
            for (int l = 0; l < 3; ++l) {
                float v = 0.0f;
                for (int c = 0; c < 3; ++c)
                    for (int d = 0; d < 3; ++d) v += M[i][c] * B[c][d] * M[l][d];
                bs[i][l] = v;
            }
        const float terms[6] = {bs[0][0], bs[1][1], bs[2][2], bs[0][1], bs[0][2], bs[1][2]};
        for (int c = 0; c < 6; ++c) k.image_beta[c][static_cast<std::size_t>(s)] = terms[c];
    }
    if (aniso && !k.q_ready) {
        const float* h = k.hkl.data();
        float* q = k.q.data();
        for (int i = 0; i < n; ++i) {
            const float h1 = h[i], h2 = h[n + i], h3 = h[2 * n + i];
            q[i] = h1 * h1;
            q[n + i] = h2 * h2;
            q[2 * n + i] = h3 * h3;
            q[3 * n + i] = 2.0f * h1 * h2;
            q[4 * n + i] = 2.0f * h1 * h3;
            q[5 * n + i] = 2.0f * h2 * h3;
        }
        k.q_ready = true;
    }
    if (ns == 0) {
        std::fill(cr, cr + n, 0.0f);
        std::fill(sr, sr + n, 0.0f);
        return;
    }
    k::Operator_Terms ops;
    ops.n = ns;
    for (int c = 0; c < 3; ++c) ops.h[c] = k.image[c].data();
    ops.ht = k.zero.data();
    for (int c = 0; c < 6; ++c) ops.q[c] = k.image_beta[c].data();
    k::Atom_Block block;
    block.n = n;
    for (int c = 0; c < 3; ++c) block.x[c] = k.hkl.data() + static_cast<std::ptrdiff_t>(c) * n;
    if (aniso)
        for (int c = 0; c < 6; ++c) block.beta[c] = k.q.data() + static_cast<std::ptrdiff_t>(c) * n;
    block.Cr = cr;
    block.Sr = sr;
    k::Accumulate(ops, block, (k.sine ? k::Sine : 0) | (aniso ? k::Aniso : 0));
}

// Whether the n floats at a equal those at kept, bit for bit; when not, kept takes them.
bool Same_Or_Take(int n, const float* a, float* kept)
{
    const std::uint32_t* const cols[1] = {reinterpret_cast<const std::uint32_t*>(a)};
    if (n <= 0 || k::Same_Columns(n, 1, cols, reinterpret_cast<const std::uint32_t*>(kept))) return true;
    std::copy(a, a + n, kept);
    return false;
}

// The slots' intensities from their phase sums, and ASFA, BSFA taken or stored, eight slots to
// a vector (explicit vectors: the build's -O2 does not vectorise loops of unknown length), with
// the operations of one slot in the same order as alone.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float v8f __attribute__((vector_size(32)));
typedef float v8f_u __attribute__((vector_size(32), aligned(4), may_alias));

// Inlined into each build of its caller: a shared copy would pass the vectors by one build's
// convention to another's.
template <bool Add_Stored, class T>
inline __attribute__((always_inline)) T Slot_Intensity(T a, T b, T a2, T b2, T& asfa, T& bsfa, bool cross, float factor)
{
    if constexpr (Add_Stored) {
        a += asfa;
        b += bsfa;
    } else {
        asfa = a - b2;
        bsfa = b + a2;
    }
    T I = a * a + b * b + a2 * a2 + b2 * b2;
    if (cross) I += 2.0f * (b * a2 - b2 * a);
    return factor * I;
}

// out[i] = a[i] b[i].
BREMTOK_WIDE_CLONES void Row_Products(int n, const float* a, const float* b, float* out)
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
        *reinterpret_cast<v8f_u*>(out + i) = *reinterpret_cast<const v8f_u*>(a + i) * *reinterpret_cast<const v8f_u*>(b + i);
    for (; i < n; ++i) out[i] = a[i] * b[i];
}

// Slots i0..i0 + 8 V - 1 of the row sums, V vectors of sums in flight.
template <int V>
inline __attribute__((always_inline)) void Row_Sum_Block(int rows, int n, int i0, const float* p, float* out)
{
    v8f a[V] = {};
    for (int j = 0; j < rows; ++j) {
        const float* const r = p + static_cast<std::ptrdiff_t>(j) * n + i0;
        for (int v = 0; v < V; ++v) a[v] += *reinterpret_cast<const v8f_u*>(r + 8 * v);
    }
    for (int v = 0; v < V; ++v) *reinterpret_cast<v8f_u*>(out + i0 + 8 * v) = a[v];
}

// out[i] = the sum over rows j = 0, 1, ... of p[j n + i], added in row order from 0, 64 slots a
// pass. The last slots go in a block that ends at n, over slots already summed: a slot's sum is
// its own, so those are written again with the same bits.
BREMTOK_WIDE_CLONES void Row_Sums(int rows, int n, const float* p, float* out)
{
    int i = 0;
    if (n >= 64) {
        for (; i + 64 <= n; i += 64) Row_Sum_Block<8>(rows, n, i, p, out);
        if (i < n) Row_Sum_Block<8>(rows, n, n - 64, p, out);
        return;
    }
    for (; i + 8 <= n; i += 8) Row_Sum_Block<1>(rows, n, i, p, out);
    if (i < n && n >= 8) {
        Row_Sum_Block<1>(rows, n, n - 8, p, out);
        return;
    }
    for (; i < n; ++i) {
        float a = 0.0f;
        for (int j = 0; j < rows; ++j) a += p[static_cast<std::ptrdiff_t>(j) * n + i];
        out[i] = a;
    }
}

template <bool Add_Stored>
inline __attribute__((always_inline)) void Slot_Intensities_Of(int n, const float* A, const float* B, const float* A2,
                                                               const float* B2, bool cross, float factor, float* asfa,
                                                               float* bsfa, float* intensity)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        v8f as = *reinterpret_cast<const v8f_u*>(asfa + i), bs = *reinterpret_cast<const v8f_u*>(bsfa + i);
        const v8f a = *reinterpret_cast<const v8f_u*>(A + i), b = *reinterpret_cast<const v8f_u*>(B + i);
        const v8f a2 = *reinterpret_cast<const v8f_u*>(A2 + i), b2 = *reinterpret_cast<const v8f_u*>(B2 + i);
        const v8f I = Slot_Intensity<Add_Stored>(a, b, a2, b2, as, bs, cross, factor);
        *reinterpret_cast<v8f_u*>(asfa + i) = as;
        *reinterpret_cast<v8f_u*>(bsfa + i) = bs;
        *reinterpret_cast<v8f_u*>(intensity + i) = I;
    }
    for (; i < n; ++i) intensity[i] = Slot_Intensity<Add_Stored>(A[i], B[i], A2[i], B2[i], asfa[i], bsfa[i], cross, factor);
}

// (A multiversioned function is no template: clang takes none.)
BREMTOK_WIDE_CLONES void Slot_Intensities(int n, const float* A, const float* B, const float* A2, const float* B2,
                                          bool add_stored, bool cross, float factor, float* asfa, float* bsfa,
                                          float* intensity)
{
    if (add_stored) Slot_Intensities_Of<true>(n, A, B, A2, B2, cross, factor, asfa, bsfa, intensity);
    else Slot_Intensities_Of<false>(n, A, B, A2, B2, cross, factor, asfa, bsfa, intensity);
}

}  // namespace

bool Fast_Structure_Factors_Slots(Integer pattern, Integer top, Integer last, Integer first, Integer phase,
                                  Integer nsym, Integer nat, Integer atom_offset, Integer cen,
                                  const Real* const (&hkl)[3], const Real* s2, Real* intensity,
                                  std::optional<std::uint64_t> inputs_number)
{
    Job_Model& m = Job();
    const Search_Form_Table& table = Search_Table();
    atom_offset = std::clamp<Integer>(atom_offset, 0, NATS);
    nat = std::clamp<Integer>(nat, 0, NATS - atom_offset);
    nsym = std::clamp<Integer>(nsym, 0, N_EQ);
    const Integer count = last - first + 1;
    if (count <= 0) return true;
    const std::size_t n = static_cast<std::size_t>(count), na = static_cast<std::size_t>(nat);
    // The table's rows of the range, slot last first, nat entries each.
    const Integer base = (top - last) * nat;
    if (nat < 1 || base < 0 || (top - first + 1) * nat > static_cast<Integer>(table.nuclear.size())) return false;
    if ((4 * na + 11) * n + na * n > Max_Kept_Floats) return false;
    Range_Sums& k = Range();
    const bool sine = cen == 1;

    // The operators as the slot-by-slot form takes them.
    k.new_ops.clear();
    for (Integer s = 1; s <= nsym; ++s) {
        Real sign = 1.0f;
        const halvane::math3d::Mat3_I* const rotation = Operator_Rotation(phase, s, sign);
        if (rotation == nullptr) continue;
        const auto& R = *rotation;
        for (int i = 0; i < 3; ++i)
            for (int c = 0; c < 3; ++c) k.new_ops.push_back(sign * static_cast<Real>(R[i][c]));
        for (int i = 1; i <= 3; ++i) k.new_ops.push_back(m.Phases.Sym_Trans(phase, s, i));
    }
    const int ns = static_cast<int>(k.new_ops.size() / 12);

    bool same_layout = k.pattern == pattern && k.phase == phase && k.top == top && k.last == last && k.first == first &&
                       k.nat == nat && k.offset == atom_offset && k.sine == sine;
    if (!same_layout) {
        k.pattern = pattern, k.phase = phase, k.top = top, k.last = last, k.first = first;
        k.nat = nat, k.offset = atom_offset, k.sine = sine;
        k.hkl.assign(3 * n, 0.0f);
        k.q.assign(6 * n, 0.0f);
        k.s2.assign(n, 0.0f);
        k.f.assign(n * na, 0.0f);
        k.atom_key.assign(Atom_Key * na, 0.0f);
        for (auto* v : {&k.cr, &k.sr, &k.w, &k.w2}) v->assign(n * na, 0.0f);
        k.kinds = -1;
        for (auto& v : k.sums) v.resize(n);
        k.t.resize(n);
        k.q_ready = false;
    }
    bool geometric = same_layout && k.ns == ns && std::equal(k.new_ops.begin(), k.new_ops.end(), k.ops.begin(), Same_Bits);
    if (!geometric) {
        k.ns = ns;
        k.ops = k.new_ops;
        for (auto& v : k.image) v.resize(static_cast<std::size_t>(ns));
        for (auto& v : k.image_beta) v.resize(static_cast<std::size_t>(ns));
        k.zero.assign(static_cast<std::size_t>(ns), 0.0f);
    }
    // h and s2 numbered by the caller as at the last call are those kept (compared otherwise).
    const bool same_inputs = same_layout && inputs_number && *inputs_number != 0 && *inputs_number == k.inputs_number;
    k.inputs_number = inputs_number ? *inputs_number : 0;
    bool weights = same_layout;
    if (!same_inputs) {
        for (int c = 0; c < 3; ++c)
            if (!Same_Or_Take(count, hkl[c], k.hkl.data() + c * n)) geometric = false, k.q_ready = false;
        if (!Same_Or_Take(count, s2, k.s2.data())) weights = false;
    }
    // A table numbered as when its entries were kept has them still (every entry compared otherwise).
    if (!(weights && table.generation != 0 && table.generation == k.f_generation) &&
        !Same_Or_Take(static_cast<int>(n * na), table.nuclear.data() + base, k.f.data()))
        weights = false;
    k.f_generation = table.generation;

    const auto& P = m.Atoms.Atom_Par;
    const bool own_fpp = static_cast<Integer>(table.fpp.size()) == nat && table.phase == phase;
    k.stale.assign(na, 0);
    for (std::size_t j = 0; j < na; ++j) {
        const Integer row = atom_offset + 1 + static_cast<Integer>(j);
        float key[Atom_Key];
        for (int c = 0; c < 3; ++c) key[c] = P(row, 1 + c);
        // A beta of -0 is no beta, as slot by slot.
        bool aniso = false;
        for (int c = 0; c < 6; ++c) {
            key[3 + c] = P(row, 13 + c);
            aniso = aniso || key[3 + c] != 0.0f;
        }
        key[9] = P(row, 5);
        key[10] = P(row, 4);
        if (own_fpp) {
            key[11] = table.fpp[j];
        } else {
            const Integer sp = std::abs(m.Scattering.Atom_Species(row, pattern));
            key[11] = sp >= 1 && sp <= N_SPE ? m.Scattering.Scatt_Imag(sp, pattern) : 0.0f;
        }
        float* const kept = k.atom_key.data() + Atom_Key * j;
        const std::size_t at = j * n;
        if (!geometric || !std::equal(key, key + 9, kept, Same_Bits)) {
            std::copy(key, key + 9, kept);
            const float x[3] = {key[0], key[1], key[2]};
            const float b[6] = {key[3], key[4], key[5], key[6], key[7], key[8]};
            Atom_Range_Sums(k, count, x, b, aniso, k.cr.data() + at, k.sr.data() + at);
            k.stale[j] = 1;
        }
        if (!weights || !std::equal(key + 9, key + Atom_Key, kept + 9, Same_Bits)) {
            std::copy(key + 9, key + Atom_Key, kept + 9);
            k.stale[j] = 1;
            const float occ = key[9], fpp = key[11];
            k::Exp_Minus_Scaled(count, k.s2.data(), key[10], k.t.data());
            // The table runs from slot last down: slot first + i is its row n - 1 - i.
            const float* f = k.f.data() + j;
            float* const w = k.w.data() + at;
            float* const w2 = k.w2.data() + at;
            for (std::size_t i = 0; i < n; ++i) {
                const Real t = occ * k.t[i];
                w[i] = f[(n - 1 - i) * na] * t;
                w2[i] = fpp * t;
            }
        }
    }

    // The phase sums of every slot, atom by atom: the sums of sines without sine and of w2
    // without f'' are zeros.
    float* const out[4] = {k.sums[0].data(), k.sums[1].data(), k.sums[2].data(), k.sums[3].data()};
    bool any_fpp = false;
    for (std::size_t j = 0; j < na; ++j) any_fpp = any_fpp || k.atom_key[Atom_Key * j + 11] != 0.0f;
    const int kinds = (sine ? 1 : 0) | (any_fpp ? 2 : 0);
    auto in_use = [kinds](int s) { return (s % 2 == 0 || (kinds & 1) != 0) && (s < 2 || (kinds & 2) != 0); };
    if (kinds != k.kinds) {
        k.kinds = kinds;
        for (int s = 0; s < 4; ++s) {
            std::fill(k.sums[s].begin(), k.sums[s].end(), 0.0f);
            if (in_use(s)) k.prod[s].assign(n * na, 0.0f);
        }
        k.stale.assign(na, 1);
    }
    for (std::size_t j = 0; j < na; ++j) {
        if (k.stale[j] == 0) continue;
        const std::size_t at = j * n;
        const float* const row_w[4] = {k.w.data() + at, k.w.data() + at, k.w2.data() + at, k.w2.data() + at};
        const float* const row_s[4] = {k.cr.data() + at, k.sr.data() + at, k.cr.data() + at, k.sr.data() + at};
        for (int s = 0; s < 4; ++s)
            if (in_use(s)) Row_Products(count, row_w[s], row_s[s], k.prod[s].data() + at);
    }
    for (int s = 0; s < 4; ++s)
        if (in_use(s)) Row_Sums(nat, count, k.prod[s].data(), out[s]);
    const float* const A = out[0];
    const float* const B = out[1];
    const float* const A2 = out[2];
    const float* const B2 = out[3];

    const Integer irf = m.Phases.Irf(phase, pattern);
    const bool add_stored = irf == 3 || irf == -4;
    const bool cross = std::abs(irf) == 4 && std::abs(m.Xtal.Phase_ipow(phase, pattern)) < 2;
    const Real factor = static_cast<Real>(m.Phases.Symm_Factor_Sq(phase));
    Real* const asfa = &m.Reflections.ASFA(first, pattern);
    Real* const bsfa = &m.Reflections.BSFA(first, pattern);
    Slot_Intensities(count, A, B, A2, B2, add_stored, cross, factor, asfa, bsfa, intensity);
    return true;
}

void Forget_Kept_Operator_Sums()
{
    Kept() = Kept_Sums{};
    Range() = Range_Sums{};
}

void Fast_Structure_Factors(Integer pattern, Integer top, Integer r, Integer phase, Integer nsym, Integer nat,
                            Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& intensity)
{
    const Integer offset = std::clamp<Integer>(atom_offset, 0, NATS);
    const Integer n = std::clamp<Integer>(nat, 0, NATS - offset);
    const auto& P = Job().Atoms.Atom_Par;
    const Real* pos[3] = {n > 0 ? &P(offset + 1, 1) : nullptr, n > 0 ? &P(offset + 1, 2) : nullptr,
                          n > 0 ? &P(offset + 1, 3) : nullptr};
    Compute(pattern, top, r, phase, nsym, n, offset, cen, hkl, s2, intensity, pos);
}

void Fast_Structure_Factors_Modes(Integer pattern, Integer top, Integer r, Integer phase, Integer nsym, Integer nat,
                                  Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2,
                                  Real& intensity)
{
    const Real* x[3] = {};
    intensity = 0.0f;
    if (!Ready_Mode_Positions(phase, nat, atom_offset, x)) return;
    Compute(pattern, top, r, phase, nsym, nat, atom_offset, cen, hkl, s2, intensity, x);
}

}  // namespace bremtok::engine
