// What the magnetic structure-factor members share: the cell of the phase in a pattern, the
// k-factors, the atom selection by propagation vector, the magnetic form factor and the squared
// interaction vector in the unit-axis metric with its gradient. Internal to the engine.
#pragma once

#include <array>
#include <cmath>
#include <complex>

#include "halvane/base/vector3d.h"
#include "halvane/symmetry/rotation_order.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/structure_factors/search_table.h"
#include "refinement/engine/structure_factors/magnetic_structure_factors.h"
#include "refinement/engine/structure_factors/scattering_factors.h"

namespace bremtok::engine::mag_frame {

inline constexpr Real Two_Pi = 6.2831855f;
inline constexpr Real Deg = 0.017453292f;
inline constexpr Real P0 = 0.269542f;

using V3 = std::array<Real, 3>;
using M3 = std::array<std::array<Real, 3>, 3>;  // [row][column]
using C3 = std::array<std::complex<Real>, 3>;

inline V3 Mul(const M3& a, const V3& v) { return halvane::math3d::Matrix_Times_Vector_SP(a, v); }

// v^T a: the row vector times the matrix.
inline V3 Row_Mul(const V3& v, const M3& a)
{
    V3 r{};
    for (int j = 0; j < 3; ++j) r[j] = v[0] * a[0][j] + v[1] * a[1][j] + v[2] * a[2][j];
    return r;
}

inline void Add_Scaled(M3& a, const M3& b, Real s)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a[i][j] += s * b[i][j];
}

// Entry |code| of the 36 standard rotations times the sign of code; zero (ok false) outside.
inline M3 Rotation(Integer code, bool& ok)
{
    M3 r{};
    const Integer a = code < 0 ? -code : code;
    ok = a >= 1 && a <= 36;
    if (!ok) return r;
    const auto& t = halvane::symmetry::Standard_Rotations[static_cast<std::size_t>(a - 1)];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = static_cast<Real>(code < 0 ? -t[i][j] : t[i][j]);
    return r;
}

inline M3 Real_Matrix(const std::array<std::array<Integer, 3>, 3>& d)
{
    M3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = static_cast<Real>(d[i][j]);
    return r;
}

// What a call's arguments set: k (K_Index in the full forms, else IHKL), eps, the domain matrix
// (the identity without one), its mode and the reflection, h D in mode 'T'.
struct Call_Terms {
    Integer k = 0;
    Real eps = 1.0f;
    bool has_d = false;
    char mode = 'N';
    M3 D{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    V3 h{};
};

inline Call_Terms Call_Terms_Of(const Job_Model& m, Integer pattern, Integer reflection,
                                const std::array<Real, 3>& hkl, const Magnetic_Call& call, bool fast)
{
    Call_Terms t;
    t.k = m.Reflections.IHKL.allocated() ? m.Reflections.IHKL(reflection, pattern) : 0;
    if (!fast && call.K_Index) t.k = *call.K_Index;
    t.eps = call.Minus_Flag ? -1.0f : 1.0f;
    t.has_d = call.Domain_Matrix.has_value();
    t.mode = t.has_d && call.Domain_Mode ? *call.Domain_Mode : 'N';
    if (t.has_d) t.D = Real_Matrix(*call.Domain_Matrix);
    t.h = {hkl[0], hkl[1], hkl[2]};
    if (t.has_d && t.mode == 'T') t.h = Row_Mul(t.h, t.D);
    return t;
}

// a, b, c and the angle cosines of the phase in the pattern; the phase's own cell where the
// pattern holds none. to_unit takes Cartesian components (x along a, y in the ab plane) to
// components along the unit vectors of the axes: it depends on the angles alone.
struct Cell_Terms {
    V3 abc{};
    Real ca = 0, cb = 0, cg = 0;
    M3 to_unit{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
};

inline Cell_Terms Pattern_Cell(const Job_Model& m, Integer pattern, Integer phase)
{
    Cell_Terms c;
    const auto& cp = m.Phase_Params.Cell_Pattern;
    const bool given = pattern >= 1 && pattern <= NPATT && cp(1, phase, pattern) > 0.0f && cp(2, phase, pattern) > 0.0f &&
                       cp(3, phase, pattern) > 0.0f;
    const auto& pc = m.Phases.Phase_Cell(phase);
    for (int i = 0; i < 3; ++i) {
        c.abc[i] = given ? cp(i + 1, phase, pattern) : pc.Cell_Lengths[i];
        if (!(c.abc[i] > 0.0f)) c.abc[i] = 1.0f;
    }
    Real ang[3];
    for (int i = 0; i < 3; ++i) ang[i] = given ? cp(i + 4, phase, pattern) : pc.Cell_Angles[i];
    c.ca = std::cos(ang[0] * Deg);
    c.cb = std::cos(ang[1] * Deg);
    c.cg = std::cos(ang[2] * Deg);
    // The unit axis vectors as columns, e_a = (1, 0, 0), e_b = (cg, sg, 0), e_c = (cb, cy, w),
    // inverted (upper triangular).
    const Real sg = std::sin(ang[2] * Deg);
    if (!(std::abs(sg) > 1e-6f)) return c;
    const Real cy = (c.ca - c.cb * c.cg) / sg, w2 = 1.0f - c.cb * c.cb - cy * cy;
    if (!(w2 > 1e-12f)) return c;
    const Real w = std::sqrt(w2);
    c.to_unit = {{{1.0f, -c.cg / sg, (c.cg * cy - c.cb * sg) / (sg * w)},
                  {0.0f, 1.0f / sg, -cy / (sg * w)},
                  {0.0f, 0.0f, 1.0f / w}}};
    return c;
}

// Spherical (modulus, phi, theta in degrees) to Cartesian.
inline V3 Spherical(Real r, Real phi, Real theta)
{
    const Real p = phi * Deg, t = theta * Deg;
    return {r * std::sin(t) * std::cos(p), r * std::sin(t) * std::sin(p), r * std::cos(t)};
}

// Cartesian to unit-axis crystallographic components in the cell of the pattern (the lengths
// do not enter: only the angles).
inline V3 To_Crystal(const Job_Model&, Integer, const Cell_Terms& c, const V3& v) { return Mul(c.to_unit, v); }

// f_k and sigma_k of propagation vector k of the phase (k 0 for none).
struct K_Factors {
    Real fk = 1.0f, sigma = -1.0f;
    Integer nk = 0;
};

inline K_Factors K_Factors_Of(const Job_Model& m, Integer phase, Integer k)
{
    K_Factors f;
    f.nk = std::clamp<Integer>(m.Phases.Nvk(phase), 0, N_EQ);
    const bool equiv = k >= 1 && k <= N_EQ && m.Phases.Kvec_Minus_Equiv(phase, k);
    if (f.nk != 0 && (m.Phases.Hel(phase) == 1 || !equiv)) f.fk = 0.5f;
    f.sigma = (k <= f.nk / 2) ? -1.0f : (equiv ? -1.0f : 1.0f);
    return f;
}

// Whether the atom of the row takes part in a reflection of vector k: a moment (N_t not 0 or
// 2) and a Vek of every vector, of k, or of |Vek| with its -k partner. Where the -k vectors were
// added (Nvk given negative) a moment of vector v is real only with its conjugate at -k, so Vek v
// counts for v + Nvk/2 as -v does.
inline bool Atom_Selected(const Job_Model& m, Integer phase, Integer row, Integer k, Integer nk)
{
    const Integer nt = m.Atoms.N_t(row);
    if (nt == 0 || nt == 2) return false;
    const Integer v = m.Atoms.Vek(row);
    if (v == 0) return true;
    const bool added = m.Phases.Nvk_Negative(phase) == "Y";
    const Integer vp = added ? std::abs(v) + nk / 2 : (v > 0 ? v : -v + 1);
    return std::abs(v) == k || vp == k;
}

// The <j0> form factor of the atom's magnetic species, tabulated when the pattern says so;
// false for a species below 1 (an object form factor, which has no rule here).
inline bool Magnetic_Form_Factor(const Job_Model& m, Integer pattern, Integer row, Real s2, Real& fm)
{
    const Integer sp = m.Scattering.Atom_Mag_Species(row, pattern);
    fm = 0.0f;
    if (sp < 1 || sp > N_SPE) return false;
    const Integer nsc = m.Patterns.Nsc(pattern);
    if (nsc < 0 && sp <= -nsc) {
        fm = 1.0f;
        Interpolate_Form_Factor(pattern, 2000.0f * std::sqrt(s2), sp, fm);
        return true;
    }
    const auto& F = m.Scattering.Form_Coeff;
    fm = F(1, sp, pattern) * std::exp(-F(2, sp, pattern) * s2) + F(3, sp, pattern) * std::exp(-F(4, sp, pattern) * s2) +
         F(5, sp, pattern) * std::exp(-F(6, sp, pattern) * s2) + F(7, sp, pattern);
    return true;
}

// The form factor of atom j (row) for a reflection: from the magnetic search table (entry
// (table_top - reflection) * nat + j) in the fast forms, else by Magnetic_Form_Factor;
// false when there is none (the atom then gives nothing).
inline bool Atom_Form_Factor(const Job_Model& m, bool fast, Integer table_top, Integer reflection, Integer nat,
                             Integer j, Integer pattern, Integer row, Real s2, Real& fm)
{
    if (!fast) return Magnetic_Form_Factor(m, pattern, row, s2, fm);
    return Search_Table_Entry(Search_Table().magnetic, (table_top - reflection) * nat + j, fm);
}

// |u|^2 - d^2 (h . u)^2 of the real and imaginary parts of FM (the imaginary part when
// acentric), and the gradients dR, dI of that bracket with respect to them.
struct Interaction {
    const Cell_Terms& cell;
    V3 h;
    Real d2;

    Real Norm2(const V3& u) const
    {
        return u[0] * u[0] + u[1] * u[1] + u[2] * u[2] + 2.0f * u[0] * u[1] * cell.cg + 2.0f * u[0] * u[2] * cell.cb +
               2.0f * u[1] * u[2] * cell.ca;
    }
    Real Proj(const V3& u) const
    {
        return h[0] * u[0] / cell.abc[0] + h[1] * u[1] / cell.abc[1] + h[2] * u[2] / cell.abc[2];
    }
    Real Bracket(const V3& u) const
    {
        const Real p = Proj(u);
        return Norm2(u) - d2 * p * p;
    }
    V3 Gradient(const V3& u) const
    {
        const Real p = Proj(u);
        return {2.0f * (u[0] + cell.cg * u[1] + cell.cb * u[2] - h[0] / cell.abc[0] * d2 * p),
                2.0f * (u[1] + cell.ca * u[2] + cell.cg * u[0] - h[1] / cell.abc[1] * d2 * p),
                2.0f * (u[2] + cell.cb * u[0] + cell.ca * u[1] - h[2] / cell.abc[2] * d2 * p)};
    }
};

inline V3 Real_Part(const C3& v) { return {v[0].real(), v[1].real(), v[2].real()}; }
inline V3 Imag_Part(const C3& v) { return {v[0].imag(), v[1].imag(), v[2].imag()}; }

// Mhv(., reflection, pattern) = L FM where the table holds the reflection and the pattern.
inline void Store_Mhv(Job_Model& m, Integer pattern, Integer reflection, Real L, const C3& FM)
{
    auto& Mhv = m.Reflections.Mhv;
    if (Mhv.allocated() && Mhv.upper(1) >= 3 && reflection >= Mhv.lower(2) && reflection <= Mhv.upper(2) &&
        pattern >= Mhv.lower(3) && pattern <= Mhv.upper(3))
        for (int i = 0; i < 3; ++i) Mhv(i + 1, reflection, pattern) = L * FM[static_cast<std::size_t>(i)];
}

// DERIV(number of the column) += multiplier * g, inside the vector.
inline void Add_Derivative(Job_Model& m, Integer row, Integer col, Real g)
{
    auto& D = m.Refined.DERIV;
    const Integer num = m.Atoms.Atom_Par_Number(row, col);
    if (num >= 1 && D.allocated() && num <= D.upper(1)) D(num) += m.Atoms.Atom_Code(row, col) * g;
}

inline bool Wants_Derivatives(const Job_Model& m, Integer phase)
{
    return m.Flags.N_Refined_Params != 0 && std::abs(m.Flags.Cry) < 2 && !m.Phases.No_Atom_Codes(phase);
}

}  // namespace bremtok::engine::mag_frame
