// The operator-by-atom sums run through the vectorised kernel (isotropic atoms in one block,
// anisotropic ones in another); the per-atom weights read the search table.
#include "refinement/engine/structure_factors/fast_structure_factors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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

    // h' = h R and h . t per operator; a rotation code outside the table contributes nothing.
    int ns = 0;
    for (Integer s = 1; s <= nsym; ++s) {
        const Integer code = m.Phases.Sym_Rot_Index(phase, s);
        const Integer a = code < 0 ? -code : code;
        if (a < 1 || a > 36) continue;
        const auto& R = halvane::symmetry::Standard_Rotations[static_cast<std::size_t>(a - 1)];
        const Real sign = code < 0 ? -1.0f : 1.0f;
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
        // One straight loop over the columns (it vectorises).
        float* const w0 = w.w[0].data();
        float* const w1 = w.w2[0].data();
        for (Integer j = 0; j < nat; ++j) {
            const Real t = occ[j] * halvane::vector_exp::Exp_Minus(s2 * biso[j]);
            w0[j] = (f_row ? f_row[j] : 0.0f) * t;
            w1[j] = fpp[j] * t;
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
    Real A = 0.0f, B = 0.0f, A2 = 0.0f, B2 = 0.0f;
    for (int b = 0; b < 2; ++b) {
        if (n_block[b] == 0) continue;
        k::Atom_Block ab;
        ab.n = n_block[b];
        for (int c = 0; c < 3; ++c) ab.x[c] = block_x[b][c];
        for (int c = 0; c < 6; ++c) ab.beta[c] = w.beta[c].data();
        ab.Cr = w.cr[b].data();
        ab.Sr = w.sr[b].data();
        k::Accumulate(ops, ab, (sine ? k::Sine : 0) | (b == 1 ? k::Aniso : 0));
        float sums[4];
        k::Phase_Sums(n_block[b], w.w[b].data(), w.w2[b].data(), w.cr[b].data(), w.sr[b].data(), sine, sums);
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

}  // namespace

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
