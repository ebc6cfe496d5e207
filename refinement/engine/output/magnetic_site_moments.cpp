// Positions and moments of magnetic sites for the output files.
#include "refinement/engine/output/magnetic_site_moments.h"

#include <algorithm>
#include <complex>
#include <cstdlib>

namespace bremtok::engine {

namespace m3 = halvane::math3d;

// Coordinates outside the cell, such as -0.25 or 1.25, are returned as they stand; Cell_Shift
// gives the units that bring them back.
m3::Vec3_SP Apply_Operator(const halvane::symmetry::Symmetry_Operator_Type& op, const m3::Vec3_SP& x)
{
    m3::Vec3_SP p{};
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<Real>(op.Rot[c][0]) * x[0] + static_cast<Real>(op.Rot[c][1]) * x[1] +
               static_cast<Real>(op.Rot[c][2]) * x[2] + op.Tr[c];
    return p;
}

m3::Vec3_SP Cell_Shift(const m3::Vec3_SP& y)
{
    m3::Vec3_SP l{};
    // A pass moves a coordinate by at most one unit, so 3.2 takes three passes and a fourth that
    // finds no change. The cap of 64 ends the search for positions farther out.
    for (int pass = 0; pass < 64; ++pass) {
        m3::Vec3_SP next = l;
        for (int i = 0; i < 3; ++i) {
            if (y[i] + next[i] < 0.0f) next[i] += 1.0f;
            // This test has to follow the raising in the same pass: -0.000005 goes up to 0.999995
            // and straight back down, so the pass changes nothing and the loop ends.
            if (y[i] + next[i] >= 0.99999f) next[i] -= 1.0f;
        }
        if (next == l) break;
        l = next;
    }
    return l;
}

m3::Vec3_SP Turned(const m3::Mat3_SP& m, const m3::Vec3_SP& v)
{
    m3::Vec3_SP r{};
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

Integer Earlier_Representations(Integer iph)
{
    const Phase_Setup& ph = Job().Phases;
    Integer n = 0;
    // With Isy -2, 1, -2 and MagMat 2, 4, -1 in phases 1 to 3, phase 4 gets the offset 3.
    for (Integer q = 1; q < iph; ++q)
        if (ph.Isy(q) == -2) n += std::abs(ph.MagMat(q));
    return n;
}

Complex_Moment Basis_Moment(Integer iph, Integer a, Integer j)
{
    const Job_Model& m = Job();
    const Phase_Setup& ph = m.Phases;
    const Integer r = m.Atoms.Mag(a) + Earlier_Representations(iph);
    Complex_Moment out;
    if (r < 1 || r > NIREPS || j < 1 || j > N_EQ) return out;
    std::array<std::complex<Real>, 3> s{};
    // C1 to C6 stand in parameters 6 to 11, C7 to C9 in 13 to 15; later functions have none.
    for (Integer b = 1; b <= std::min<Integer>(ph.N_Bas(iph), 9); ++b) {
        const Real cb = m.Atoms.Atom_Par(a, b <= 6 ? 5 + b : 6 + b);
        // For cb = 2, an imaginary function with component 1 + 0.5i contributes -1 + 2i, a real
        // one 2 + i.
        const std::complex<Real> f =
            ph.Bas_Imag_Flag(b, iph) == 1 ? std::complex<Real>(0.0f, cb) : std::complex<Real>(cb, 0.0f);
        for (int c = 0; c < 3; ++c)
            s[static_cast<std::size_t>(c)] += f * std::complex<Real>(ph.Bas_Real(c + 1, b, r, j), ph.Bas_Imag(c + 1, b, r, j));
    }
    for (int c = 0; c < 3; ++c) {
        out.re[c] = s[static_cast<std::size_t>(c)].real();
        out.im[c] = s[static_cast<std::size_t>(c)].imag();
    }
    return out;
}

}  // namespace bremtok::engine
