// Structure factors of rigid-body phases: atoms placed by their groups, TLS factors, and the
// derivatives of F^2 carried to every slot that moves an atom.
#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/symmetry/rotation_order.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/structure_factors/rigid_groups.h"
#include "refinement/engine/structure_factors/scattering_factors.h"
#include "refinement/engine/structure_factors/structure_factors.h"

namespace bremtok::engine {

namespace {

constexpr Real Two_Pi = 6.2831855f;
constexpr Real Two_Pi2 = 19.739208f;

// Per atom: the operator sums and their weighted forms.
struct Atom_Sums {
    Real C = 0, S = 0;                  // sum T cos, sum T sin
    std::array<Real, 3> hC{}, hS{};     // weighted by h'_k
    // These already carry the minus sign of d exp(-e), so the final derivative adds them without
    // another sign change.
    std::array<Real, 6> qC{}, qS{};     // by the beta terms h'_k h'_l (doubled off the diagonal)
    // This and the next pair are filled only for an atom in a TLS group; otherwise they stay zero.
    std::array<Real, 21> tC{}, tS{};    // by -dX/d(TLS slot)
    std::array<Real, 3> rC{}, rS{};     // by -dX/dr_i (the TLS factor moving with the atom)
};

// Derivatives of the TLS exponent X = 2 pi^2 s^T U s (s = O^T h') by the 21 slots, the set-up's
// S22 = -(S11 + S33) folded in, and by the atom's offset r from the centre.
void Tls_Exponent_Gradient(const Vec3_SP& s, const Rigid_Group& g, const Vec3_SP& r, std::array<Real, 21>& d,
                           std::array<Real, 3>& dr)
{
    const Vec3_SP t = halvane::math3d::Cross_Product_SP(r, s);  // A^T s
    const Mat3_SP L{{{g.L[0], g.L[3], g.L[4]}, {g.L[3], g.L[1], g.L[5]}, {g.L[4], g.L[5], g.L[2]}}};
    // Unlike T and L, S is not symmetric and needs all nine slots. Its exponent term is 2 t . S s,
    // so the first index goes with t and the second with s.
    const Mat3_SP S{{{g.S[0], g.S[3], g.S[4]}, {g.S[6], g.S[1], g.S[5]}, {g.S[7], g.S[8], g.S[2]}}};
    const int I[6] = {0, 1, 2, 0, 0, 1}, J[6] = {0, 1, 2, 1, 2, 2};
    for (int k = 0; k < 6; ++k) {
        // One slot of a symmetric tensor fills two equal elements, so off-diagonal slots count
        // twice: k = 3 gives 2 s1 s2 for T and 2 t1 t2 for L. T takes elements 0 to 5 of d, L 6 to
        // 11 and S 12 to 20.
        const Real f = k < 3 ? 1.0f : 2.0f;
        d[static_cast<std::size_t>(k)] = Two_Pi2 * f * s[I[k]] * s[J[k]];
        d[static_cast<std::size_t>(6 + k)] = Two_Pi2 * f * t[I[k]] * t[J[k]];
    }
    // S slots in the order 11, 22, 33, 12, 13, 23, 21, 31, 32: dX/dS_kl = 2 pi^2 2 t_k s_l.
    const int SI[9] = {0, 1, 2, 0, 0, 1, 1, 2, 2}, SJ[9] = {0, 1, 2, 1, 2, 2, 0, 0, 1};
    std::array<Real, 9> ds{};
    for (int k = 0; k < 9; ++k) ds[static_cast<std::size_t>(k)] = 2.0f * Two_Pi2 * t[SI[k]] * s[SJ[k]];
    // Raising S11 lowers S22 by the same amount, so the two derivatives are subtracted. With ds =
    // 3, 1, 5 for the diagonal, the slots receive 2, 0 and 4.
    d[12] = ds[0] - ds[1];
    d[13] = 0.0f;  // S22 is rewritten from S11 and S33 at every set-up
    d[14] = ds[2] - ds[1];
    for (int k = 3; k < 9; ++k) d[static_cast<std::size_t>(12 + k)] = ds[static_cast<std::size_t>(k)];
    // dt/dr_i = e_i x s; dX/dr_i = 2 pi^2 (2 (e_i x s) . L t + 2 (e_i x s) . S s).
    const Vec3_SP Lt = halvane::math3d::Matrix_Times_Vector_SP(L, t), Ss = halvane::math3d::Matrix_Times_Vector_SP(S, s);
    for (int i = 0; i < 3; ++i) {
        Vec3_SP e{0, 0, 0};
        e[static_cast<std::size_t>(i)] = 1.0f;
        const Vec3_SP c = halvane::math3d::Cross_Product_SP(e, s);
        dr[static_cast<std::size_t>(i)] =
            2.0f * Two_Pi2 * (halvane::math3d::Dot_Product_SP(c, Lt) + halvane::math3d::Dot_Product_SP(c, Ss));
    }
}

// A negative code is the rotation of the same magnitude combined with the inversion, made by
// changing the sign of every element. A code of 0 or beyond 36 in magnitude sets ok to false and
// leaves r as it was, so ok must be tested before r is used.
void Operator_Rotation(Integer code, halvane::math3d::Mat3_I& r, bool& ok)
{
    const Integer a = code < 0 ? -code : code;
    ok = a >= 1 && a <= 36;
    if (!ok) return;
    r = halvane::symmetry::Standard_Rotations[static_cast<std::size_t>(a - 1)];
    if (code < 0)
        for (auto& row : r)
            for (auto& e : row) e = -e;
}

// True when the set-up ran now.
bool Ensure_Setup(Integer pattern, Integer phase, Integer nat, Integer offset)
{
    Job_Model& m = Job();
    Rigid_Body_State& st = Rigid_State();
    // A new cycle number drops the set-up of every phase, because the parameters may have moved.
    // Within a cycle, a phase whose flag is set returns at once, so its groups are shared by the
    // reflections. A phase number outside 1..NPHT has no flag and is built on each call.
    if (m.Flags.Cycle_Number != st.Last_Cycle) {
        st.Phase_Setup_Done.fill(false);
        st.Last_Cycle = m.Flags.Cycle_Number;
    }
    if (phase >= 1 && phase <= NPHT && st.Phase_Setup_Done[static_cast<std::size_t>(phase)]) return false;
    if (!Build_Rigid_Groups(pattern, phase, nat, offset)) Error_Stop(st.Error_Text, true);
    return true;
}

// The thermal-ellipsoid file of the run: code, phase number and ".ort"; positions and betas
// of the free atoms and of the atoms of TLS groups, the latter from their T, L and S.
void Write_Ort_File(Integer phase, Integer nat, Integer offset)
{
    Job_Model& m = Job();
    Rigid_Body_State& st = Rigid_State();
    // The flag is set before the file is opened, so a failed open is reported once and not tried
    // again at the next set-up while the flag stands.
    st.Ort_Done = true;
    const std::string name = std::string(m.Patterns.Data_File_Name(0).trimmed()) + std::to_string(phase) + ".ort";
    // The phase number is part of the unit, so each phase has its own: phase 2 uses 141.
    const int unit = 139 + phase;
    if (halvane::io::Open_Whole_File(unit, name) != 0) {
        Write_Message(" => The thermal-ellipsoid file " + name + " could not be opened: it is not written");
        return;
    }
    const Mat3_SP& oc = m.Phases.Phase_Cell(phase).Orth_Cr_cel;
    const auto& P = m.Atoms.Atom_Par;
    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = offset + j;
        const Rigid_Atom& at = st.Atoms[static_cast<std::size_t>(row)];
        std::array<Real, 6> b{};
        if (at.Group == 0) {
            for (int k = 0; k < 6; ++k) b[static_cast<std::size_t>(k)] = P(row, 13 + k);
        } else if (at.Tls_Group != 0) {
            // A TLS atom has no betas of its own to print. They are formed from the group tensors
            // at the atom's offset from the centre.
            const Rigid_Group& g = st.Groups[static_cast<std::size_t>(at.Tls_Group)];
            b = Betas_From_Cartesian_U(oc, Tls_U(g.T, g.L, g.S, at.Tls_Offset));
        } else {
            // Atoms of a group without TLS are left out, so the numbers j in the file can have
            // gaps.
            continue;
        }
        std::string typ(std::string_view(m.Atoms.Typ(row)).substr(0, 2));
        typ.resize(2, ' ');
        halvane::io::Write_Formatted(unit, "(A,A2,I2,3F8.5,/,A,A2,I2,1X,6F8.5)",
                                     {"ATOM      ", typ, j, P(row, 1), P(row, 2), P(row, 3), "BETA      ", typ, j, b[0],
                                      b[1], b[2], b[3], b[4], b[5]});
    }
    halvane::io::Close_Unit(unit);
}

// The work runs in stages: the group set-up, one list of operators for the reflection, the sums of
// each atom over that list, F squared with its gradient by the four totals CA, SA, CB and SB, and
// last a second pass over the atoms that carries this gradient to the refined parameters. The fast
// form stops once f2 is known. Keeping the sums per atom lets the second pass run without visiting
// the operators again.
void Rigid_Body_F2(bool fast, Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                   Integer offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2)
{
    f2 = 0.0f;
    // After both clamps offset + nat cannot exceed NATS, so every row below lies inside the atom
    // tables. A negative nat becomes 0 and leaves no atoms to sum.
    offset = std::clamp<Integer>(offset, 0, NATS);
    nat = std::clamp<Integer>(nat, 0, NATS - offset);
    // This must come before st.Atoms or st.Groups is read, since the set-up is what builds the
    // groups for this phase and cycle.
    const bool new_setup = Ensure_Setup(pattern, phase, nat, offset);
    if (new_setup && !fast && !Rigid_State().Ort_Done) Write_Ort_File(phase, nat, offset);
    Job_Model& m = Job();
    const Rigid_Body_State& st = Rigid_State();
    // Without derivatives the loops skip the weighted sums, which are most of the work per
    // operator. One failed condition is enough: the fast form, no refined parameter, Cry of
    // magnitude 2 or more, or a phase flagged as having no atom codes.
    const bool deriv = !fast && m.Flags.N_Refined_Params != 0 && std::abs(m.Flags.Cry) < 2 &&
                       !m.Phases.No_Atom_Codes(phase);
    const bool sine = cen == 1;
    const auto& P = m.Atoms.Atom_Par;
    const Mat3_SP& oc = m.Phases.Phase_Cell(phase).Orth_Cr_cel;

    // Operators: h' = R_s^T h and h . t_s.
    struct Op {
        Real h[3], ht;
        Vec3_SP s;  // O^T h'
    };
    std::vector<Op> ops;
    for (Integer n = 1; n <= nsym; ++n) {
        halvane::math3d::Mat3_I r{};
        bool ok = false;
        Operator_Rotation(m.Phases.Sym_Rot_Index(phase, n), r, ok);
        if (!ok) continue;
        Op o{};
        // Element c of h' runs down column c of the rotation, the transpose of the way a position
        // would be rotated.
        for (int c = 0; c < 3; ++c)
            o.h[c] = hkl[0] * static_cast<Real>(r[0][c]) + hkl[1] * static_cast<Real>(r[1][c]) +
                     hkl[2] * static_cast<Real>(r[2][c]);
        o.ht = hkl[0] * m.Phases.Sym_Trans(phase, n, 1) + hkl[1] * m.Phases.Sym_Trans(phase, n, 2) +
               hkl[2] * m.Phases.Sym_Trans(phase, n, 3);
        // The Cartesian form of h' depends only on the operator, so it is formed once here and not
        // for every TLS atom.
        for (int i = 0; i < 3; ++i) o.s[static_cast<std::size_t>(i)] = oc[0][i] * o.h[0] + oc[1][i] * o.h[1] + oc[2][i] * o.h[2];
        ops.push_back(o);
    }

    const Integer nsc = m.Patterns.Nsc(pattern);
    const bool electrons = std::abs(m.Phases.Jtyp(phase, pattern)) == 4;
    // The arrays have one element more than there are atoms, so that j can index them from 1;
    // element 0 is not used.
    std::vector<Atom_Sums> sums(static_cast<std::size_t>(nat) + 1);
    std::vector<Real> wa(static_cast<std::size_t>(nat) + 1), wb(wa), fa(wa), fb(wa);
    Real CA = 0, SA = 0, CB = 0, SB = 0;
    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = offset + j;
        const std::size_t a = static_cast<std::size_t>(j);
        const Rigid_Atom& at = st.Atoms[static_cast<std::size_t>(row)];
        const Integer sp = m.Scattering.Atom_Species(row, pattern);
        // An atom whose species number lies outside 1..N_SPE scatters as a unit point with no
        // imaginary part.
        Real f = 1.0f, fpp = 0.0f;
        if (sp >= 1 && sp <= N_SPE) {
            const Scattering_Tables& t = m.Scattering;
            // The tabulated curve is used when nsc is negative, the species is among the first
            // -nsc and its table has points. The lookup argument is 2000 sqrt(s2), so s2 = 0.04
            // reads at 400. On this branch the real correction is added to the table value here.
            if (nsc < 0 && sp <= -nsc && t.Form_Table_Count(sp, pattern) > 0) {
                Real v = 1.0f;
                Interpolate_Form_Factor(pattern, 2000.0f * std::sqrt(s2), sp, v);
                f = v + t.Scatt_Real(sp, pattern);
            } else {
                f = Species_Form_Factor(pattern, sp, s2, electrons);
            }
            fpp = t.Scatt_Imag(sp, pattern);
        }
        const Real tiso = std::exp(-P(row, 4) * s2);
        // fa and fb are kept without the occupancy next to the weighted wa and wb. The occupancy
        // derivative needs them, and dividing wa by the occupancy would fail for an atom at zero
        // occupancy.
        fa[a] = f * tiso;
        fb[a] = fpp * tiso;
        wa[a] = fa[a] * P(row, 5);
        wb[a] = fb[a] * P(row, 5);
        const bool free_atom = at.Group == 0;
        // The fast form leaves the TLS factor out, so the betas of a group atom stay zero and its
        // T is 1. Its f2 can therefore differ from that of the full form.
        const bool tls = !fast && at.Tls_Group != 0;
        const Rigid_Group* tg = tls ? &st.Groups[static_cast<std::size_t>(at.Tls_Group)] : nullptr;
        std::array<Real, 6> beta{};
        if (free_atom)
            for (int b = 0; b < 6; ++b) beta[static_cast<std::size_t>(b)] = P(row, 13 + b);
        if (tls) {
            const Mat3_SP u = Tls_U(tg->T, tg->L, tg->S, at.Tls_Offset);
            beta = Betas_From_Cartesian_U(oc, u);
        }
        Atom_Sums& z = sums[a];
        const Real x[3] = {P(row, 1), P(row, 2), P(row, 3)};
        for (const Op& o : ops) {
            const Real* h = o.h;
            // The three mixed terms are doubled here, so the betas themselves are stored
            // undoubled, and the same q serves as the derivative of the exponent by each beta.
            const Real q[6] = {h[0] * h[0], h[1] * h[1], h[2] * h[2], 2 * h[0] * h[1], 2 * h[0] * h[2], 2 * h[1] * h[2]};
            Real e = 0.0f;
            for (int b = 0; b < 6; ++b) e += q[b] * beta[static_cast<std::size_t>(b)];
            const Real T = std::exp(-e);
            const Real phi = Two_Pi * (h[0] * x[0] + h[1] * x[1] + h[2] * x[2] + o.ht);
            // The cosine sums move with the sines even when only the cosines are summed.
            const Real tc = T * std::cos(phi), tsin = T * std::sin(phi), ts = sine ? tsin : 0.0f;
            z.C += tc;
            z.S += ts;
            if (!deriv) continue;
            for (int k = 0; k < 3; ++k) {
                z.hC[static_cast<std::size_t>(k)] += h[k] * tc;
                z.hS[static_cast<std::size_t>(k)] += h[k] * tsin;
            }
            for (int b = 0; b < 6; ++b) {
                z.qC[static_cast<std::size_t>(b)] -= q[b] * tc;
                z.qS[static_cast<std::size_t>(b)] -= q[b] * ts;
            }
            // The TLS slopes depend on the operator through o.s, so they have to be weighted
            // inside this loop and cannot be applied to the finished C and S.
            if (tls) {
                std::array<Real, 21> d{};
                std::array<Real, 3> dr{};
                Tls_Exponent_Gradient(o.s, *tg, at.Tls_Offset, d, dr);
                for (std::size_t k = 0; k < 21; ++k) {
                    z.tC[k] -= d[k] * tc;
                    z.tS[k] -= d[k] * ts;
                }
                // Moving the atom relative to the TLS centre changes its thermal factor as well as
                // its phase. These sums hold the thermal part, hC and hS the phase part.
                for (std::size_t k = 0; k < 3; ++k) {
                    z.rC[k] -= dr[k] * tc;
                    z.rS[k] -= dr[k] * ts;
                }
            }
        }
        // The f'' totals stay apart from the real ones because F squared below combines the four
        // in two different ways.
        CA += wa[a] * z.C;
        SA += wa[a] * z.S;
        CB += wb[a] * z.C;
        SB += wb[a] * z.S;
    }

    // The stored contribution added, or this structure factor stored.
    const Integer irf = m.Phases.Irf(phase, pattern);
    const Real L = m.Phases.Symm_Factor(phase);
    const Real L2 = static_cast<Real>(m.Phases.Symm_Factor_Sq(phase));
    Pattern_Reflections& refl = m.Reflections;
    const bool have_refl = refl.ASFA.allocated() && reflection >= 1 && reflection <= static_cast<Integer>(refl.ASFA.upper(1));
    Real stored_b = 0;  // a stored part's B enters through CB, the f'' sums, but is real density
    if (have_refl) {
        // For these two values of irf the stored part is an input and is added to the atoms; for
        // others this structure factor is written out instead. Stored values include the factor L,
        // so they are divided by it here and multiplied again in f2: with L = 2 a stored 10 enters
        // as 5. L must not be zero.
        if (irf == 3 || irf == -4) {
            CA += refl.ASFA(reflection, pattern) / L;
            stored_b = refl.BSFA(reflection, pattern) / L;
            CB += stored_b;
        } else {
            refl.ASFA(reflection, pattern) = (CA - SB) * L;
            refl.BSFA(reflection, pattern) = (SA + CB) * L;
        }
    }
    // These are the real and imaginary parts of (f + i f'')(C + i S), summed over the atoms.
    const Real A = CA - SB, B = SA + CB;
    // F^2 and its gradient by the four phase sums.
    const bool single = std::abs(irf) == 4 && std::abs(m.Xtal.itypd) < 2;
    Real gCA, gSA, gCB, gSB;
    if (single) {
        f2 = L2 * (A * A + B * B);
        // SB enters A with a minus sign, which is why its gradient alone is negative here.
        gCA = 2 * L2 * A, gSB = -2 * L2 * A, gSA = 2 * L2 * B, gCB = 2 * L2 * B;
    } else {
        f2 = L2 * (CA * CA + SA * SA + CB * CB + SB * SB);
        gCA = 2 * L2 * CA, gSA = 2 * L2 * SA, gCB = 2 * L2 * CB, gSB = 2 * L2 * SB;
    }
    if (!sine) gSA = gSB = 0.0f;  // no sine sums: nothing moves through them
    // The amplitudes have already been exchanged with ASFA and BSFA at this point, so the fast
    // form takes part in that too.
    if (fast) return;

    const Integer rpa = m.Flags.Rpa;
    // The phase leaves out the atoms' f'' sums, but the stored imaginary part has to be put back,
    // because it reached the totals only through CB.
    if (have_refl && (m.Patterns.Fou(pattern) != 0 || rpa == -1 || rpa == -4 || rpa == -5))
        refl.FHASEN(reflection, pattern) = Phase_Of(CA, SA + stored_b);
    if (!deriv) return;

    auto& D = m.Refined.DERIV;
    // With DERIV unallocated the limit is 0, so no parameter number passes the tests below and
    // nothing is written.
    const Integer n_deriv = D.allocated() ? static_cast<Integer>(D.upper(1)) : 0;
    // A number outside 1..n_deriv is skipped. Contributions are added, not assigned, because
    // several slots may share one refined parameter, each with its own code as multiplier.
    auto add_atom = [&](Integer row, Integer slot, Real d) {
        const Integer n = m.Atoms.Atom_Par_Number(row, slot);
        if (n >= 1 && n <= n_deriv) D(n) += m.Atoms.Atom_Code(row, slot) * d;
    };
    for (Integer j = 1; j <= nat; ++j) {
        const Integer row = offset + j;
        const std::size_t a = static_cast<std::size_t>(j);
        const Rigid_Atom& at = st.Atoms[static_cast<std::size_t>(row)];
        const Atom_Sums& z = sums[a];
        // dF^2 = aC d(sum T cos) + aS d(sum T sin), f'' included.
        const Real aC = gCA * wa[a] + gCB * wb[a], aS = gSA * wa[a] + gSB * wb[a];
        // The isotropic factor multiplies all four contributions of the atom alike, so its
        // derivative is this weighted total times -s2.
        const Real share = gCA * wa[a] * z.C + gSA * wa[a] * z.S + gCB * wb[a] * z.C + gSB * wb[a] * z.S;
        add_atom(row, 4, -s2 * share);
        const Real occ_d = gCA * fa[a] * z.C + gSA * fa[a] * z.S + gCB * fb[a] * z.C + gSB * fb[a] * z.S;
        add_atom(row, 5, occ_d);
        Vec3_SP grad{};  // dF^2 / dx (fractional)
        // The derivative of cos(2 pi h . x) brings down -2 pi h sin, and that of the sine 2 pi h
        // cos. This is why the cosine gradient meets hS and the sine gradient hC.
        for (std::size_t k = 0; k < 3; ++k) grad[k] = Two_Pi * (-aC * z.hS[k] + aS * z.hC[k]);
        Vec3_SP grad_r{};  // dF^2 / dr through the TLS factor
        if (at.Tls_Group != 0)
            for (std::size_t k = 0; k < 3; ++k) grad_r[k] = aC * z.rC[k] + aS * z.rS[k];
        // An atom in a group does not move through its own coordinates alone. Each term names the
        // row and slot that moves it, with the atom's shift dx per unit of that slot and the
        // change dw of its TLS offset. The two gradients are projected on these and added, and the
        // row may belong to another atom.
        for (const Position_Term& t : at.Terms)
            add_atom(t.Row, t.Slot,
                     halvane::math3d::Dot_Product_SP(grad, t.dx) + halvane::math3d::Dot_Product_SP(grad_r, t.dw));
        // Only a free atom with N_t above 1 passes derivatives to its own betas. For a TLS atom
        // the betas follow from the group tensors and are handled below.
        if (at.Group == 0 && m.Atoms.N_t(row) > 1)
            for (Integer b = 0; b < 6; ++b)
                add_atom(row, 13 + b, aC * z.qC[static_cast<std::size_t>(b)] + aS * z.qS[static_cast<std::size_t>(b)]);
        if (at.Tls_Group != 0) {
            // The 21 TLS parameters follow Tls_Base in the order of the gradient: T at base + 1 to
            // 6, L at 7 to 12, S at 13 to 21. Every atom of the group adds to the same parameters,
            // so their derivatives are complete only after the whole loop. The S22 slot receives
            // zero.
            const Integer base = st.Groups[static_cast<std::size_t>(at.Tls_Group)].Tls_Base;
            for (Integer k = 0; k < 21; ++k) {
                const Integer n = m.Phase_Params.Phase_Par_Number(phase, base + k + 1, pattern);
                if (n >= 1 && n <= n_deriv)
                    D(n) += m.Phase_Params.Phase_Par_Code(phase, base + k + 1, pattern) *
                            (aC * z.tC[static_cast<std::size_t>(k)] + aS * z.tS[static_cast<std::size_t>(k)]);
            }
        }
    }
}

}  // namespace

// The full form applies the TLS factors and, when parameters are refined, adds to DERIV. It may
// also write the thermal-ellipsoid file and store the reflection's phase.
void Structure_Factors_Rigid_Body(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                                  Integer offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2)
{
    Rigid_Body_F2(false, pattern, reflection, phase, nsym, nat, offset, cen, hkl, s2, f2);
}

// The fast form returns f2 without TLS factors, phases or derivatives. It still runs the group
// set-up when that is due, so it may be the first call of a cycle.
void Fast_Structure_Factors_Rigid_Body(Integer pattern, Integer reflection, Integer phase, Integer nsym,
                                       Integer nat, Integer offset, Integer cen, const std::array<Real, 3>& hkl,
                                       Real s2, Real& f2)
{
    Rigid_Body_F2(true, pattern, reflection, phase, nsym, nat, offset, cen, hkl, s2, f2);
}

}  // namespace bremtok::engine
