// Listing of the engine's molecule record: name, kind, frame, tensors, atoms, centre, matrix.
#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "refinement/engine/structure_factors/rigid_molecule.h"

namespace bremtok::engine {

// Writes the record from top to bottom and changes nothing in it. The first letter of
// Mol_Coor_Kind picks the description and the column headings, the other three letters decide
// which tensors appear, and the atom loop also gathers the coordinate sum that the centre line
// needs afterwards.
void Rb_Write_Molecule(const Rb_Molecule& mol, std::optional<int> unit)
{
    namespace io = halvane::io;
    const int u = unit.value_or(6);
    const std::string name(mol.Mol_Name.trimmed());
    // Folded to upper case once, so "c" and "C" give the same description, headings and centre
    // line further down.
    const char kind = halvane::text::To_Upper(mol.Mol_Coor_Kind[0]);
    io::Write_Formatted(u, "(/,/,2A)", {" =>  MOLECULE of name :  ", name});
    const char* description = kind == 'C'   ? "CARTESIAN COORDINATES"
                              : kind == 'F' ? "FRACTIONAL COORDINATES"
                              : kind == 'S' ? "SPHERICAL COORDINATES"
                              : kind == 'Z' ? "Z-MATRIX"
                                            : "UNKNOWN";
    io::Write_Formatted(u, "(2A)", {"            Type of Molecular description: ", description});
    io::Write_Formatted(u, "(A,I3)", {"                          Number of atoms: ", mol.Mol_Natoms});
    const Vec3_SP& c = mol.Mol_Centre;
    io::Write_Formatted(u, "(A,3F11.5)", {"         Fractional coordinates of centre: ", c[0], c[1], c[2]});
    const Vec3_SP& o = mol.Mol_Orient;
    // The angles are stored in degrees and repeated in radians on the same record: 90 degrees is
    // also printed as 1.57080.
    constexpr Real To_Radians = 3.14159265f / 180.0f;
    io::Write_Formatted(u, "(A,3F11.5,A,3F9.5,A)",
                        {"   Orientation POLAR angles (PHI,THE,CHI): ", o[0], o[1], o[2], " (radians:", o[0] * To_Radians,
                         o[1] * To_Radians, o[2] * To_Radians, ")"});
    const auto& t = mol.Mol_T;
    const auto& l = mol.Mol_L;
    // Letters 2 to 4 are compared by position and as they stand, without case folding. "CTLS"
    // therefore prints T, L and S, while "CISO" prints none of them, because its S stands in third
    // place, where L is expected.
    if (mol.Mol_Coor_Kind[1] == 'T')
        io::Write_Formatted(u, "(A,6F11.5)", {"       T-tensor (T11,T22,T33,T12,T13,T23): ", t[0], t[1], t[2], t[3], t[4], t[5]});
    if (mol.Mol_Coor_Kind[2] == 'L')
        io::Write_Formatted(u, "(A,6F11.5)", {"       L-tensor (L11,L22,L33,L12,L13,L23): ", l[0], l[1], l[2], l[3], l[4], l[5]});
    if (mol.Mol_Coor_Kind[3] == 'S') {
        const char* rows[3] = {"       S-tensor             (S11,S12,S13): ", "     + Refinement codes     (S21,S22,S23): ",
                               "                            (S31,S32,S33): "};
        for (int r = 0; r < 3; ++r)
            io::Write_Formatted(u, "(A,3F11.5)", {rows[r], mol.Mol_S[r][0], mol.Mol_S[r][1], mol.Mol_S[r][2]});
    }
    const char* header =
        kind == 'C'   ? "Atom    Type        XC          YC          ZC    N1  N2  N3      Biso        Occ"
        : kind == 'F' ? "Atom    Type        X           Y           Z     N1  N2  N3      Biso        Occ"
        : kind == 'S' ? "Atom    Type    distance      Theta       Phi     N1  N2  N3      Biso        Occ"
        : kind == 'Z' ? "Atom    Type    distance  Bond-Angle Torsion-Ang  N1  N2  N3      Biso        Occ"
                      : "Atom    Type      Coor1       Coor2       Coor3   N1  N2  N3      Biso        Occ";
    io::Write_Formatted(u, "(28X,A)", {header});
    Vec3_SP sum{};
    // The per-atom arrays may be empty, so the shortest one bounds the loop. A record without
    // connectivity, for example, lists no atom rows instead of reading past the end of At_Conn.
    const std::size_t n = std::min({mol.At_Name.size(), mol.At_Type.size(), mol.At_Coor.size(), mol.At_Conn.size(),
                                    mol.At_Biso.size(), mol.At_Occ.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3_SP& x = mol.At_Coor[i];
        const auto& r = mol.At_Conn[i];
        io::Write_Formatted(u, "(28X,A6,2X,A4,3F12.5,3I4,2F12.5)",
                            {mol.At_Name[i], mol.At_Type[i], x[0], x[1], x[2], r[0], r[1], r[2], mol.At_Biso[i], mol.At_Occ[i]});
        if (mol.At_Type[i] == "ZE") continue;
        for (int k = 0; k < 3; ++k) sum[static_cast<std::size_t>(k)] += x[static_cast<std::size_t>(k)];
    }
    // An average of coordinates is a position only for Cartesian or fractional values; distances
    // and angles of the other kinds would give a meaningless point. The test on Mol_Natoms keeps
    // the division from a zero count.
    if ((kind == 'C' || kind == 'F') && mol.Mol_Natoms > 0) {
        const Real d = static_cast<Real>(mol.Mol_Natoms);
        io::Write_Formatted(u, "(/,/,3A,3F10.5)",
                            {"  => Geometrical centre of molecule ( ", name, " ):", sum[0] / d, sum[1] / d, sum[2] / d});
    }
    io::Write_Formatted(u, "(/,3A)", {"  => Euler Matrix of molecule ( ", name, " ):"});
    for (int r = 0; r < 3; ++r)
        io::Write_Formatted(u, "(28X,3F10.5)", {mol.Mol_Euler[r][0], mol.Mol_Euler[r][1], mol.Mol_Euler[r][2]});
}

}  // namespace bremtok::engine
