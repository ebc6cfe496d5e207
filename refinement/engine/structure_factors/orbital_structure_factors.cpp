// Operator sums of orbital-model atoms and the structure factor of the spin-density map.
#include "refinement/engine/structure_factors/orbital_structure_factors.h"

#include <algorithm>
#include <cmath>

#include "halvane/crystal/reflection_tests.h"
#include "refinement/engine/structure_factors/magnetic_frame.h"
#include "refinement/engine/structure_factors/orbital_form_factors.h"

namespace bremtok::engine {

namespace {

using V3 = std::array<Real, 3>;
constexpr double Two_Pi = 6.283185307179586;

V3 Mul(const std::array<std::array<Real, 3>, 3>& a, const V3& v) { return halvane::math3d::Matrix_Times_Vector_SP(a, v); }

}  // namespace

std::vector<Reflection_Operator> Reflection_Operators(Integer phase, Integer nsym, const V3& hkl)
{
    const Phase_Setup& ph = Job().Phases;
    std::vector<Reflection_Operator> ops;
    for (Integer s = 1; s <= nsym && s <= N_EQ; ++s) {
        bool ok = false;
        Reflection_Operator o;
        o.R = mag_frame::Rotation(ph.Sym_Rot_Index(phase, s), ok);
        // A skipped code makes the list shorter than nsym, so users must loop over the list and
        // not index it by operator number.
        if (!ok) continue;
        // Moving the rotation onto h gives h' . x = h . (R x), so the atoms need no rotated copies
        // and one list serves every atom of the reflection.
        o.h = mag_frame::Row_Mul(hkl, o.R);
        o.ht = hkl[0] * ph.Sym_Trans(phase, s, 1) + hkl[1] * ph.Sym_Trans(phase, s, 2) + hkl[2] * ph.Sym_Trans(phase, s, 3);
        ops.push_back(o);
    }
    return ops;
}

void Operator_Phase_And_Factor(Integer atom, const Reflection_Operator& op, double& phi, Real& T)
{
    const auto& P = Job().Atoms.Atom_Par;
    const V3& h = op.h;
    const Real sum = h[0] * P(atom, 1) + h[1] * P(atom, 2) + h[2] * P(atom, 3) + op.ht;
    phi = Two_Pi * static_cast<double>(sum);
    // Parameters 13 to 18 hold the betas in the order 11, 22, 33, 12, 13, 23. The last three stand
    // for two equal elements each, hence the factor 2.
    T = std::exp(-(P(atom, 13) * h[0] * h[0] + P(atom, 14) * h[1] * h[1] + P(atom, 15) * h[2] * h[2] +
                   2.0f * P(atom, 16) * h[0] * h[1] + 2.0f * P(atom, 17) * h[0] * h[2] + 2.0f * P(atom, 18) * h[1] * h[2]));
}

V3 Operator_Local_Direction(Integer phase, Integer atom, const Reflection_Operator& op, const V3& hkl)
{
    const Job_Model& m = Job();
    const auto& cell = m.Phases.Phase_Cell(phase);
    const V3 u = halvane::reflections::Get_Hkl_Unit_Vector_R(hkl, cell);
    // An atom whose frame number lies outside 1..N_Local_Frame_Max keeps this identity, so its
    // local axes are the Cartesian crystal axes.
    std::array<std::array<Real, 3>, 3> L{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const Integer row = m.Atoms.Spc(atom);
    if (row >= 1 && row <= N_Local_Frame_Max) {
        const auto& f = m.Atoms.Local_Frames(row).Local_Rotation;  // [column][row]
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) L[r][c] = f[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    }
    // The order matters: L acts in Cartesian axes, while R acts on crystal components, so the
    // vector is converted before R and back after it.
    return Mul(cell.Cr_Orth_cel, Mul(op.R, Mul(cell.Orth_Cr_cel, Mul(L, u))));
}

std::complex<Real> Orbital_Operator_Sum(Integer pattern, Integer phase, Integer atom,
                                        const std::vector<Reflection_Operator>& ops, Integer cen, const V3& hkl,
                                        Real s2, bool constant, Operator_Sum_Derivatives* d)
{
    Real Rc = 0, Ic = 0, Rs = 0, Is = 0;
    if (d) *d = Operator_Sum_Derivatives{};
    Atom_Derivatives dX{}, dY{};
    for (const Reflection_Operator& op : ops) {
        double phi = 0.0;
        Real T = 0.0f;
        Operator_Phase_And_Factor(atom, op, phi, T);
        Real X = 1.0f, Y = 0.0f;
        if (!constant)
            Multipole_Form_Factor(pattern, atom, s2, Operator_Local_Direction(phase, atom, op, hkl), X, Y,
                                  d ? &dX : nullptr, d ? &dY : nullptr);
        const Real c = static_cast<Real>(std::cos(phi)), s = static_cast<Real>(std::sin(phi));
        Rc += X * T * c;
        Ic += Y * T * c;
        // With a centre the sine terms of x and -x cancel and are skipped. The cosine terms then
        // stand for half the atoms, which the caller makes up with its centro factor.
        if (cen == 1) {
            Rs += X * T * s;
            Is += Y * T * s;
        }
        if (!d || constant) continue;
        const bool use_x = std::fabs(X) > 1.0e-6f, use_y = std::fabs(Y) > 1.0e-6f;
        // Index 18 is parameter 19. The signs follow d[(X + iY)(c + is)]: dX enters as c and s, dY
        // as -s in the real part and c in the imaginary part.
        for (int p = 18; p < NAT_P; ++p) {
            const std::size_t k = static_cast<std::size_t>(p);
            if (use_x) {
                d->dr[k] += T * c * dX[k];
                if (cen == 1) d->di[k] += T * s * dX[k];
            }
            if (use_y) {
                d->di[k] += T * c * dY[k];
                if (cen == 1) d->dr[k] -= T * s * dY[k];
            }
        }
    }
    // The real and imaginary parts of (X + iY)(c + is) are Xc - Ys and Xs + Yc.
    return {Rc - Is, Rs + Ic};
}

void Spin_Density_Structure_Factor(Integer pattern, Integer phase, Integer nops, Integer nat, Integer offset,
                                   Integer centro, const V3& h, Real s2, std::array<Real, 2>& fm,
                                   std::array<Real, 2>* ab)
{
    const Job_Model& m = Job();
    const auto ops = Reflection_Operators(phase, nops, h);
    std::complex<Real> F{};
    for (Integer a = offset + 1; a <= offset + nat && a <= NATS; ++a) {
        const Real Tiso = std::exp(-m.Atoms.Atom_Par(a, 4) * s2);
        // A positive species number marks an atom that adds nothing to this sum.
        if (m.Scattering.Atom_Species(a, pattern) > 0) continue;
        const Text<4>& typ = m.Atoms.Typ(a);
        std::complex<Real> W{1.0f, 0.0f};
        bool constant = false;
        if (typ == "MPOL") {
            Real wr = 0, wi = 0;
            // The <j_L> factor depends on s2 but not on direction, so it is computed once and
            // multiplies a purely geometric operator sum. The stored species number is negated to
            // give the table entry.
            Jl_Form_Factor(pattern, -m.Scattering.Atom_Mag_Species(a, pattern), a, s2, wr, wi, nullptr, nullptr);
            W = {wr, wi};
            constant = true;
        } else if (!Is_Orbital_Model_Type(typ) || m.Scattering.Atom_Species(a, pattern) == 0) {
            continue;  // (fr, fi) = (0, 0) on every operator
        }
        F += W * Tiso * m.Atoms.Atom_Par(a, 5) * Orbital_Operator_Sum(pattern, phase, a, ops, centro, h, s2, constant, nullptr);
    }
    // The lattice centring and the inversion enter as one multiplier: four centring vectors with
    // centro = 2 give 8.
    F *= static_cast<Real>(std::max(1, m.Phases.Spg(phase).Num_Centring) * centro);
    const Real A = F.real(), B = F.imag(), f2 = A * A + B * B;
    fm[0] = std::sqrt(f2);
    if (centro != 1) {
        // Without sine sums the phase can only be 0 or pi, chosen by the sign of A.
        fm[1] = A >= 0.0f ? 0.0f : 3.14159265f;
    } else if (f2 >= 1.0e-6f) {
        // For f2 from 1e-6 up to 1e-5 the sine is taken as 0, which leaves a phase of 0 or pi. The
        // clamp keeps rounding from pushing the argument of asin beyond 1.
        const Real w = f2 < 1.0e-5f ? 0.0f : std::clamp(B / fm[0], -1.0f, 1.0f);
        fm[1] = std::asin(w);
        // asin covers only -pi/2 to pi/2, so the sign of A selects the other half turn: A = -1, B
        // = 1 gives 3.142 - 0.785 = 2.356, and A = 1, B = -1 gives -0.785 + 6.283 = 5.498.
        if (A < 0.0f) fm[1] = 3.14159265f - fm[1];
        if (fm[1] < 0.0f) fm[1] += 6.2831853f;
    }
    if (ab) *ab = {A, B};
}

}  // namespace bremtok::engine
