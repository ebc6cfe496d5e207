// The record test and the plane test the molecule conversions share.
#include "halvane/structure/conversion_frame.h"

#include <cmath>

namespace halvane::molecules::detail {

// Guards for the coordinate conversions: one compares the length of every per-atom array with the
// atom count and sets the module's error on a mismatch, the other decides whether two vectors from
// one atom are long and oblique enough to fix a plane.
bool Atom_Arrays_Match(const Molecule_Type& m, std::string_view routine)
{
    const auto n = static_cast<std::size_t>(m.N_Atoms < 0 ? 0 : m.N_Atoms);
    const bool match = m.Atom_Label.size() == n && m.Atom_Symbol.size() == n && m.Coords.size() == n &&
                       m.Coords_Mult.size() == n && m.Coords_Codes.size() == n && m.Biso.size() == n &&
                       m.Biso_Mult.size() == n && m.Biso_Code.size() == n && m.Occ.size() == n &&
                       m.Occ_Mult.size() == n && m.Occ_Code.size() == n && m.Connect.size() == n;
    if (!match) Set_Molecule_Error("Error in " + std::string(routine) + ": the atom arrays do not hold N_Atoms atoms");
    return match;
}

bool Spans_Plane(const Vec3_SP& a, const Vec3_SP& b)
{
    const double la = std::sqrt(double(a[0]) * a[0] + double(a[1]) * a[1] + double(a[2]) * a[2]);
    const double lb = std::sqrt(double(b[0]) * b[0] + double(b[1]) * b[1] + double(b[2]) * b[2]);
    // Written as a negated >=, the test also refuses a NaN length.
    if (!(la >= Min_Separation) || !(lb >= Min_Separation)) return false;
    const double cx = double(a[1]) * b[2] - double(a[2]) * b[1];
    const double cy = double(a[2]) * b[0] - double(a[0]) * b[2];
    const double cz = double(a[0]) * b[1] - double(a[1]) * b[0];
    // |a x b| is la * lb * sin(angle): for lengths 1 and 2 it must exceed 0.002.
    return std::sqrt(cx * cx + cy * cy + cz * cz) > 1.0e-3 * la * lb;
}

}  // namespace halvane::molecules::detail
