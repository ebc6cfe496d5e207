// Structure factors over a magnetic space group. The nuclear part is the standard sum run over
// the group's whole operator list; the magnetic part sums, per atom, the operators' moment
// matrices weighted by cos and sin of their phases, and keeps per atom what the derivatives need
// so that no operator sum is run twice.
#include "refinement/engine/structure_factors/magnetic_group_structure_factors.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "refinement/engine/structure_factors/magnetic_frame.h"
#include "refinement/engine/structure_factors/mode_structure_factors.h"
#include "refinement/engine/structure_factors/structure_factor_kinds.h"
#include "refinement/engine/structure_factors/structure_factors.h"

namespace bremtok::engine {

namespace {

using namespace mag_frame;

enum class Member { Nuc_Mag, Mag_Modes };

// The group's operators for one call: rotations and translations for the nuclear sum, the
// moment matrices (times D when the domain acts on the moments) for the magnetic one.
struct Group_Terms {
    Operator_List list;
    std::vector<M3> rot, mom;
};

Group_Terms& Group_Of(const Job_Model& m, Integer phase, const Call_Terms& t)
{
    static Group_Terms g;
    const auto& G = m.Phases.MSpg(phase);
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(G.Multiplicity, 0)), G.Ops.size(), G.MOps.size()});
    g.list.rotation.resize(n);
    g.list.translation.resize(n);
    g.rot.resize(n);
    g.mom.resize(n);
    for (std::size_t s = 0; s < n; ++s) {
        g.list.rotation[s] = G.Ops[s].Rot;
        for (int c = 0; c < 3; ++c) g.list.translation[s][static_cast<std::size_t>(c)] = G.Ops[s].Tr[c];
        g.rot[s] = Real_Matrix(G.Ops[s].Rot);
        const M3 mm = Real_Matrix(G.MOps[s].Rot);
        g.mom[s] = t.has_d && t.mode != 'T' ? halvane::math3d::Matrix_Product_SP(mm, t.D) : mm;
    }
    return g;
}

// Moments of a mode phase in one pattern's cell: columns 6-8 plus the magnetic modes, and per
// atom the amplitudes that move its moment with the move per unit amplitude.
struct Mode_Moments {
    std::vector<V3> S;
    std::vector<std::vector<Mode_Derivative>> d;  // per atom; m counts all the phase's amplitudes
    long generation = -1;
    Integer offset = -1;
};

const Mode_Moments* Moments_Of_Modes(Job_Model& m, Integer pattern, Integer phase, Integer nat, Integer offset,
                                     const Cell_Terms& cell)
{
    static std::map<std::pair<Integer, Integer>, Mode_Moments> stores;
    const long gen = Moment_Generation(phase);
    Mode_Moments& t = stores[{phase, pattern}];
    const std::size_t na = static_cast<std::size_t>(nat);
    if (t.generation == gen && t.offset == offset && t.S.size() == na) return &t;
    const Phase_Atoms& at = m.Atoms;
    const Integer n_struct = std::clamp<Integer>(at.N_Amp(phase), 0, N_Amplitude_Max);
    const Integer n_mag = std::clamp<Integer>(at.N_Mag_Amp(phase), 0, N_Amplitude_Max - n_struct);
    const Integer n_vec = Checked_Mode_Entries(at.Mag_Pol_Vector, at.N_Mag_Modes(phase), phase, n_mag, true);
    if (n_vec < 0) {
        t.generation = -1;
        return nullptr;
    }
    t.S.assign(na, V3{});
    t.d.assign(na, {});
    t.offset = offset;
    for (std::size_t a = 0; a < na; ++a) {
        const Integer row = offset + static_cast<Integer>(a) + 1;
        const Integer nt = at.N_t(row);
        if (nt != 1 && nt != 3) continue;
        V3 S{at.Atom_Par(row, 6), at.Atom_Par(row, 7), at.Atom_Par(row, 8)};
        auto& rows = t.d[a];
        for (Integer l = 1; l <= n_vec; ++l) {
            const Mode_Vector& v = at.Mag_Pol_Vector(l, phase);
            if (v.Atm.value != at.Atom(row).value) continue;
            const Integer j = n_struct + v.Nm;
            V3 step{};
            for (int k = 0; k < 3; ++k) step[k] = cell.abc[k] * v.V[static_cast<std::size_t>(k)] * v.Coeff;
            const Real amp = Mode_Amplitude(phase, j);
            for (int k = 0; k < 3; ++k) S[k] += amp * step[k];
            if (Mode_Parameter_Number(phase, j) == 0) continue;
            Add_Mode_Derivative(rows, j, step);
        }
        t.S[a] = S;
    }
    t.generation = gen;
    return &t;
}

// What the derivatives of one magnetic atom need: its weight with and without Occ, the operator
// sums of the moment matrices (cos and sin parts), and the sums of M_s u weighted by the
// components of h R_s (positions) and by the quadratic terms of the anisotropic factor (betas).
struct Atom_Sums {
    std::size_t a = 0;
    Real v = 0, v1 = 0;
    M3 Mc{}, Ms{};
    V3 Pc[3]{}, Ps[3]{}, Bc[6]{}, Bs[6]{};
};

struct Work {
    std::vector<Atom_Sums> kept;
    std::vector<Real> x[3], gradient[3];
    std::vector<V3> q;                   // h R_s
    std::vector<std::array<Real, 6>> quad;  // the quadratic terms of the anisotropic factor
    std::vector<Real> ht;                // 2 pi h . t_s
};

Work& W()
{
    static Work w;
    return w;
}

void Compute(Member member, Integer pattern, Integer reflection, Integer phase, Integer nat, Integer atom_offset,
             Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2_nuc, Real& f2_mag, const Magnetic_Call& call)
{
    f2_nuc = f2_mag = 0.0f;
    Job_Model& m = Job();
    if (phase < 1 || phase > NPHT) return;
    Work& w = W();
    atom_offset = std::clamp<Integer>(atom_offset, 0, NATS);
    nat = std::clamp<Integer>(nat, 0, NATS - atom_offset);
    const std::size_t na = static_cast<std::size_t>(nat);
    const Call_Terms t = Call_Terms_Of(m, pattern, reflection, hkl, call, true);
    const bool modes = member == Member::Mag_Modes;
    const bool nuclear = (t.k == 0 || t.k == 2) && !m.Phases.Mag_Only(phase);
    const bool magnetic = modes ? t.k != 0 : (t.k == 1 || t.k == 2);
    const bool deriv = Wants_Derivatives(m, phase);
    const bool c1 = cen == 1;
    const Cell_Terms cell = Pattern_Cell(m, pattern, phase);

    // Positions: the table's or the modes', moved by the domain.
    const Real* x[3] = {};
    if (modes && !Ready_Mode_Positions(phase, nat, atom_offset, x)) return;
    const auto& P = m.Atoms.Atom_Par;
    const bool shifted = t.has_d && call.Domain_Shift;
    if (shifted) {
        for (auto& c : w.x) c.resize(na);
        for (std::size_t a = 0; a < na; ++a) {
            const Integer row = atom_offset + static_cast<Integer>(a) + 1;
            const V3 x0 = x[0] ? V3{x[0][a], x[1][a], x[2][a]} : V3{P(row, 1), P(row, 2), P(row, 3)};
            const V3 dx = Mul(t.D, x0);
            for (int c = 0; c < 3; ++c) w.x[c][a] = dx[c] + (*call.Domain_Shift)[static_cast<std::size_t>(c)];
        }
        for (int c = 0; c < 3; ++c) x[c] = w.x[c].data();
    }
    auto position = [&](std::size_t a, Integer row) {
        return x[0] ? V3{x[0][a], x[1][a], x[2][a]} : V3{P(row, 1), P(row, 2), P(row, 3)};
    };
    for (auto& g : w.gradient) g.assign(na, 0.0f);

    const Group_Terms& G = Group_Of(m, phase, t);
    if (nuclear) {
        Position_Override po;
        for (int c = 0; c < 3; ++c) {
            po.x[c] = x[c];
            po.gradient[c] = w.gradient[c].data();
        }
        po.gradient_only = true;
        po.ops = &G.list;
        Structure_Factors_At(pattern, reflection, phase, 0, nat, atom_offset, cen, t.h, s2, f2_nuc, po);
    }

    // The moments, in unit-axis components, and the pattern's cell they were converted with.
    const Mode_Moments* mode_moments = nullptr;
    const Converted_Moments* converted = nullptr;
    if (magnetic) {
        if (modes) {
            mode_moments = Moments_Of_Modes(m, pattern, phase, nat, atom_offset, cell);
            if (!mode_moments) return;
        } else {
            converted = &Fourier_Moments(Moment_Store::Nuclear_Magnetic, pattern, phase, atom_offset, nat, deriv);
        }
    }

    C3 FM{};
    w.kept.clear();
    const std::size_t ns = G.rot.size();
    if (magnetic) {
        // What depends on the operator alone, once per reflection.
        w.q.resize(ns);
        w.quad.resize(ns);
        w.ht.resize(ns);
        for (std::size_t o = 0; o < ns; ++o) {
            const V3 q = Row_Mul(t.h, G.rot[o]);
            w.q[o] = q;
            w.quad[o] = {q[0] * q[0], q[1] * q[1], q[2] * q[2], 2.0f * q[0] * q[1], 2.0f * q[0] * q[2], 2.0f * q[1] * q[2]};
            const auto& tr = G.list.translation[o];
            w.ht[o] = Two_Pi * (t.h[0] * tr[0] + t.h[1] * tr[1] + t.h[2] * tr[2]);
        }
    }
    if (magnetic)
        for (std::size_t a = 0; a < na; ++a) {
            const Integer row = atom_offset + static_cast<Integer>(a) + 1;
            const Integer nt = m.Atoms.N_t(row);
            if (nt != 1 && !(nt == 3 && t.k != 0)) continue;
            Real fm = 0.0f;  // an atom without a magnetic species scatters only nuclearly
            if (!Magnetic_Form_Factor(m, pattern, row, s2, fm)) continue;
            const V3 S = modes ? mode_moments->S[a] : converted->Re[a];
            const V3 u{S[0] / cell.abc[0], S[1] / cell.abc[1], S[2] / cell.abc[2]};
            const V3 xa = position(a, row);
            const Real b[6] = {P(row, 13), P(row, 14), P(row, 15), P(row, 16), P(row, 17), P(row, 18)};
            const bool aniso = b[0] != 0.0f || b[1] != 0.0f || b[2] != 0.0f || b[3] != 0.0f || b[4] != 0.0f || b[5] != 0.0f;
            const V3 x2{Two_Pi * xa[0], Two_Pi * xa[1], Two_Pi * xa[2]};
            Atom_Sums s;
            s.a = a;
            s.v1 = P0 * std::exp(-P(row, 4) * s2) * fm;
            s.v = s.v1 * P(row, 5);
            for (std::size_t o = 0; o < ns; ++o) {
                const V3& q = w.q[o];
                const auto& quad = w.quad[o];
                const Real T = aniso ? std::exp(-(b[0] * quad[0] + b[1] * quad[1] + b[2] * quad[2] + b[3] * quad[3] +
                                                  b[4] * quad[4] + b[5] * quad[5]))
                                     : 1.0f;
                const Real arg = w.ht[o] + q[0] * x2[0] + q[1] * x2[1] + q[2] * x2[2];
                const Real C = T * std::cos(arg), Sn = T * std::sin(arg);
                Add_Scaled(s.Mc, G.mom[o], C);
                Add_Scaled(s.Ms, G.mom[o], Sn);
                if (!deriv) continue;
                const V3 y = Mul(G.mom[o], u);
                for (int i = 0; i < 3; ++i) {
                    for (int c = 0; c < 3; ++c) {
                        s.Pc[c][i] += q[c] * C * y[i];
                        s.Ps[c][i] += q[c] * Sn * y[i];
                    }
                    for (int k = 0; k < 6; ++k) {
                        s.Bc[k][i] += quad[k] * C * y[i];
                        s.Bs[k][i] += quad[k] * Sn * y[i];
                    }
                }
            }
            const V3 yc = Mul(s.Mc, u), ys = Mul(s.Ms, u);
            for (int i = 0; i < 3; ++i)
                FM[static_cast<std::size_t>(i)] += std::complex<Real>(s.v * cell.abc[i] * yc[i], s.v * cell.abc[i] * ys[i]);
            if (deriv) w.kept.push_back(s);
        }

    // F^2 of the interaction vector; the sum ran over the whole group, so no centring factor.
    const Interaction in{cell, t.h, s2 > 0.0f ? 0.25f / s2 : 0.0f};
    const V3 re = Real_Part(FM), im = Imag_Part(FM);
    if (magnetic) f2_mag = in.Bracket(re) + (c1 ? in.Bracket(im) : 0.0f);
    Store_Mhv(m, pattern, reflection, 1.0f, FM);
    if (!deriv) return;

    // Magnetic derivatives: dF2/dFM in unit-axis components, carried to each atom's factors.
    const V3 gR = in.Gradient(re), gI = c1 ? in.Gradient(im) : V3{};
    V3 wR{}, wI{};
    for (int i = 0; i < 3; ++i) {
        wR[i] = cell.abc[i] * gR[i];
        wI[i] = cell.abc[i] * gI[i];
    }
    auto dot = [](const V3& p, const V3& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; };
    auto& A = m.Atoms;
    for (const Atom_Sums& s : w.kept) {
        const std::size_t a = s.a;
        const Integer row = atom_offset + static_cast<Integer>(a) + 1;
        for (int c = 0; c < 3; ++c)
            w.gradient[c][a] += s.v * Two_Pi * (-dot(wR, s.Ps[c]) + dot(wI, s.Pc[c]));
        // dF2/du of the moment per unit weight; the whole contribution is v times it dotted with u.
        V3 gu{};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i) gu[k] += s.Mc[i][k] * wR[i] + s.Ms[i][k] * wI[i];
        const V3 S = modes ? mode_moments->S[a] : converted->Re[a];
        const V3 u{S[0] / cell.abc[0], S[1] / cell.abc[1], S[2] / cell.abc[2]};
        const Real base = dot(gu, u);
        Add_Derivative(m, row, 4, -s2 * s.v * base);
        Add_Derivative(m, row, 5, s.v1 * base);
        if (A.N_t(row) >= 2)
            for (int k = 0; k < 6; ++k) Add_Derivative(m, row, 13 + k, -s.v * (dot(wR, s.Bc[k]) + dot(wI, s.Bs[k])));
        // dF2/dS along the unit axes.
        const V3 gS{s.v * gu[0] / cell.abc[0], s.v * gu[1] / cell.abc[1], s.v * gu[2] / cell.abc[2]};
        if (modes || !converted->Spherical) {
            for (int k = 0; k < 3; ++k) Add_Derivative(m, row, 6 + k, gS[k]);
        } else {
            const V3 dm_r = To_Crystal(m, phase, cell, Spherical(1.0f, P(row, 7), P(row, 8)));
            Add_Derivative(m, row, 6, dot(gS, dm_r));
            Add_Derivative(m, row, 7, dot(gS, To_Crystal(m, phase, cell, converted->dV_Rphi[a])));
            Add_Derivative(m, row, 8, dot(gS, To_Crystal(m, phase, cell, converted->dV_Rtheta[a])));
        }
        if (modes) {
            auto& D = m.Refined.DERIV;
            const Integer n_deriv = D.allocated() ? static_cast<Integer>(D.upper(1)) : 0;
            for (const Mode_Derivative& e : mode_moments->d[a]) {
                const Integer n = Mode_Parameter_Number(phase, e.m);
                if (n >= 1 && n <= n_deriv) D(n) += Mode_Multiplier(phase, e.m) * dot(gS, e.d);
            }
        }
    }

    // Coordinates: nuclear and magnetic dF2/dx' back through x' = D x + t, to the coordinates'
    // own numbers and, in a mode phase, to every amplitude that moves them.
    if (shifted)
        for (std::size_t a = 0; a < na; ++a) {
            const V3 g{w.gradient[0][a], w.gradient[1][a], w.gradient[2][a]};
            for (int i = 0; i < 3; ++i) w.gradient[i][a] = t.D[0][i] * g[0] + t.D[1][i] * g[1] + t.D[2][i] * g[2];
        }
    for (std::size_t a = 0; a < na; ++a) {
        const Integer row = atom_offset + static_cast<Integer>(a) + 1;
        for (int c = 0; c < 3; ++c) Add_Derivative(m, row, c + 1, w.gradient[c][a]);
    }
    if (modes) {
        const Real* const g[3] = {w.gradient[0].data(), w.gradient[1].data(), w.gradient[2].data()};
        Add_Mode_Position_Derivatives(phase, nat, g);
    }
}

}  // namespace

void Structure_Factors_Nuc_Mag(Integer pattern, Integer reflection, Integer phase, Integer nat, Integer atom_offset,
                               Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2_nuc, Real& f2_mag,
                               const Magnetic_Call& call)
{
    Compute(Member::Nuc_Mag, pattern, reflection, phase, nat, atom_offset, cen, hkl, s2, f2_nuc, f2_mag, call);
}

void Structure_Factors_Mag_Modes(Integer pattern, Integer reflection, Integer phase, Integer nat, Integer atom_offset,
                                 Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2_nuc, Real& f2_mag,
                                 const Magnetic_Call& call)
{
    Compute(Member::Mag_Modes, pattern, reflection, phase, nat, atom_offset, cen, hkl, s2, f2_nuc, f2_mag, call);
}

void Structure_Factors_Nuc_Mag(Integer n, Integer k, Integer phase, Integer nat, Integer offset, Integer cen,
                               const std::array<Real, 3>& hkl, Real s2, Real& nuclear, Real& magnetic)
{
    Compute(Member::Nuc_Mag, n, k, phase, nat, offset, cen, hkl, s2, nuclear, magnetic, Magnetic_Call{});
}

void Structure_Factors_Mag_Modes(Integer n, Integer k, Integer phase, Integer nat, Integer offset, Integer cen,
                                 const std::array<Real, 3>& hkl, Real s2, Real& nuclear, Real& magnetic)
{
    Compute(Member::Mag_Modes, n, k, phase, nat, offset, cen, hkl, s2, nuclear, magnetic, Magnetic_Call{});
}

}  // namespace bremtok::engine
