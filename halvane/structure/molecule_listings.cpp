// Listings of the molecule module's records.
#include "halvane/structure/molecule_listings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/symmetry/spacegroup_listing.h"

namespace halvane::molecules {

namespace {

using io::Write_Formatted;

// Makes the Coord_Kind test independent of case. Orient_Kind and TLS_Kind do not pass through here
// and are compared as stored.
char Upper(const Fixed_Text<1>& t) { return text::To_Upper(t[0]); }

// Atoms a listing may touch: a record whose arrays are shorter than its count is listed as far
// as they reach.
std::size_t Listed_Atoms(const Molecule_Type& m)
{
    // Must come before the cast, since a negative count would turn into a huge unsigned one.
    if (m.N_Atoms < 1) return 0;
    std::size_t n = static_cast<std::size_t>(m.N_Atoms);
    // These are the arrays the atom loop of Write_Molecule_Info indexes; a new column there needs
    // its array added here. The shortest one wins: 12 atoms with only 10 Occ values give 10 rows,
    // even outside a crystal, where Occ is not printed.
    for (std::size_t s : {m.Atom_Label.size(), m.Atom_Symbol.size(), m.Coords.size(), m.Coords_Mult.size(),
                          m.Connect.size(), m.Biso.size(), m.Biso_Mult.size(), m.Occ.size(), m.Occ_Mult.size()})
        n = std::min(n, s);
    return n;
}

// Prints the six components of a symmetric tensor, diagonal first, with their refinement codes
// below. The titles passed in have the same width as the codes title, which keeps each code under
// its component.
void Write_Tensor6(int u, std::string_view title, const std::array<float, 6>& t, const std::array<float, 6>& c)
{
    Write_Formatted(u, "(a,6f11.5)", {title, t[0], t[1], t[2], t[3], t[4], t[5]});
    Write_Formatted(u, "(a,6f11.5)", {"                         Refinement codes: ", c[0], c[1], c[2], c[3], c[4], c[5]});
}

}  // namespace

void Write_Molecule_Info(const Molecule_Type& m, std::optional<int> unit)
{
    // Without a unit the listing goes to unit 6, by Fortran custom the standard output.
    const int u = unit.value_or(6);
    const std::string name(m.Name.trimmed());
    Write_Formatted(u, "(/,/,a,a)", {" =>  MOLECULE of name :  ", name});
    const char kind = Upper(m.Coord_Kind);
    // Stays in force for any letter other than C, F, S or Z; such a molecule is still listed,
    // under the neutral Coor1 to Coor3 titles.
    const char* kind_text = "            Type of Molecular description: UNKNOWN ";
    switch (kind) {
    case 'C': kind_text = "            Type of Molecular description: CARTESIAN COORDINATES"; break;
    case 'F': kind_text = "            Type of Molecular description: FRACTIONAL COORDINATES"; break;
    case 'S': kind_text = "            Type of Molecular description: SPHERICAL COORDINATES"; break;
    case 'Z': kind_text = "            Type of Molecular description: Z-MATRIX"; break;
    default: break;
    }
    Write_Formatted(u, "(a)", {kind_text});
    // Shows the stored count, which can exceed the number of rows listed below when an array is
    // shorter.
    Write_Formatted(u, "(a,i3)", {"                          Number of atoms: ", m.N_Atoms});

    if (m.In_Crystal) {
        const std::string_view codes = "                         Refinement codes: ";
        Write_Formatted(u, "(a,3f11.5)", {"         Fractional coordinates of centre: ", m.Centre[0], m.Centre[1], m.Centre[2]});
        Write_Formatted(u, "(a,3f11.5)", {codes, m.Centre_Mult[0], m.Centre_Mult[1], m.Centre_Mult[2]});
        // Only an upper-case "E" selects the Euler title, the same rule as in
        // Angles_To_Rotation_Matrix; anything else is listed as polar angles.
        const char* title = m.Orient_Kind.str() == "E" ? "   Orientation EULER angles (alp,bet,gam): "
                                                       : "   Orientation POLAR angles (PHI,THE,CHI): ";
        // Pi/180. Orient holds degrees, and the radians are added for reading only: 90 is shown as
        // 1.57080.
        constexpr double to_rad = 0.017453292519943295;
        Write_Formatted(u, "(a,3f11.5,a,3f9.5,a)",
                        {title, m.Orient[0], m.Orient[1], m.Orient[2], " (radians:", double(m.Orient[0]) * to_rad,
                         double(m.Orient[1]) * to_rad, double(m.Orient[2]) * to_rad, ")"});
        Write_Formatted(u, "(a,3f11.5)", {codes, m.Orient_Mult[0], m.Orient_Mult[1], m.Orient_Mult[2]});
        // The position in TLS_Kind matters as well as the letter: T counts only in the first
        // place, L in the second and S in the third, so "T S" prints T and S without L.
        if (m.TLS_Kind[0] == 'T') Write_Tensor6(u, "       T-tensor (T11,T22,T33,T12,T13,T23): ", m.T_Tensor, m.T_Mult);
        if (m.TLS_Kind[1] == 'L') Write_Tensor6(u, "       L-tensor (L11,L22,L33,L12,L13,L23): ", m.L_Tensor, m.L_Mult);
        if (m.TLS_Kind[2] == 'S') {
            const char* rows[3] = {"       S-tensor             (S11,S12,S13): ", "     + Refinement codes     (S21,S22,S23): ",
                                   "                            (S31,S32,S33): "};
            // S is printed as a full 3 by 3 tensor. Each line carries three components on the left
            // and their three codes on the right.
            for (int i = 0; i < 3; ++i) {
                const auto& s = m.S_Tensor[static_cast<std::size_t>(i)];
                const auto& c = m.S_Mult[static_cast<std::size_t>(i)];
                Write_Formatted(u, "(a,3f11.5,5x,3f11.5)", {rows[i], s[0], s[1], s[2], c[0], c[1], c[2]});
            }
        }
    }

    const char* long_header = "Atom    Type      Coor1       Coor2       Coor3   N1  N2  N3      Biso        Occ ";
    switch (kind) {
    case 'C': long_header = "Atom    Type        XC          YC          ZC    N1  N2  N3      Biso        Occ "; break;
    case 'F': long_header = "Atom    Type        X           Y           Z     N1  N2  N3      Biso        Occ "; break;
    case 'S': long_header = "Atom    Type    distance      Theta       Phi     N1  N2  N3      Biso        Occ "; break;
    case 'Z': long_header = "Atom    Type    distance  Bond-Angle Torsion-Ang  N1  N2  N3      Biso        Occ "; break;
    default: break;
    }
    // The short header is the long one without its Biso and Occ titles.
    const std::string header = m.In_Crystal ? std::string(long_header) : std::string(long_header).substr(0, 61);
    // Headers and atom rows both start at column 29, so a change to the row format has to be
    // matched in the header texts.
    Write_Formatted(u, "(t29,a)", {header});

    const std::size_t n = Listed_Atoms(m);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3_SP& x = m.Coords[i];
        const Vec3_I& c = m.Connect[i];
        if (m.In_Crystal) {
            Write_Formatted(u, "(t29,a,2x,a,3f12.5,3i4,2f12.5)",
                            {m.Atom_Label[i], m.Atom_Symbol[i], x[0], x[1], x[2], c[0], c[1], c[2], m.Biso[i], m.Occ[i]});
            const Vec3_SP& xc = m.Coords_Mult[i];
            const float codes[5] = {xc[0], xc[1], xc[2], m.Biso_Mult[i], m.Occ_Mult[i]};
            // The code line appears only when at least one code exceeds 1.0e-5 in size; fabs lets
            // negative codes count as well. Column 41 puts the codes under the coordinates, and
            // 12x steps over the three reference columns of width 4.
            if (std::any_of(std::begin(codes), std::end(codes), [](float v) { return std::fabs(v) > 1.0e-5f; }))
                Write_Formatted(u, "(t41,3f12.5,12x,2f12.5)", {codes[0], codes[1], codes[2], codes[3], codes[4]});
        } else {
            Write_Formatted(u, "(t29,a,2x,a,3f12.5,3i4)", {m.Atom_Label[i], m.Atom_Symbol[i], x[0], x[1], x[2], c[0], c[1], c[2]});
        }
    }

    // Spherical and Z-matrix triples mix distances with angles, so their mean would not be a
    // position. Requiring n > 0 also implies N_Atoms of at least 1, which keeps the divisor below
    // from being zero.
    if ((kind == 'C' || kind == 'F') && n > 0) {
        const std::string_view skipped = m.In_Crystal ? "ZE" : "DU";
        Vec3_SP centre{0, 0, 0};
        for (std::size_t i = 0; i < n; ++i) {
            // The two letters are padded to four characters and compared exactly, so a symbol such
            // as "DU1" or "du" still enters the sum.
            if (m.Atom_Symbol[i].str() == std::string(skipped) + "  ") continue;
            for (int q = 0; q < 3; ++q) centre[static_cast<std::size_t>(q)] += m.Coords[i][static_cast<std::size_t>(q)];
        }
        const float count = static_cast<float>(m.N_Atoms);
        for (float& v : centre) v /= count;
        Write_Formatted(u, "(/,/,a,3f10.5)",
                        {"  => Geometrical centre of molecule ( " + name + " ):", centre[0], centre[1], centre[2]});
    }

    // Rotation is printed as stored, not rebuilt from the orientation angles, and also for a
    // molecule outside a crystal.
    Write_Formatted(u, "(/,a)", {"  => Euler Matrix of molecule ( " + name + " ):"});
    for (const auto& row : m.Rotation) Write_Formatted(u, "(t29,3f10.5)", {row[0], row[1], row[2]});
}

void Write_Free_Atoms(std::span<const atoms::Atom_Type> atoms, int n, std::optional<int> unit)
{
    const int u = unit.value_or(6);
    Write_Formatted(u, "(a)", {" "});
    // Prints n as given, while the rows below stop at the end of the span if that comes first.
    Write_Formatted(u, "(a,i4)", {" => Number of Free Atoms: ", n});
    Write_Formatted(u, "(a)", {" "});
    Write_Formatted(u, "(t5,a)", {" Atom      Chem        x/a        y/b        z/c       Occ     Biso"});
    Write_Formatted(u, "(t5,a)", {"===================================================================="});
    const std::size_t count = n < 1 ? 0 : std::min(static_cast<std::size_t>(n), atoms.size());
    for (std::size_t i = 0; i < count; ++i) {
        const atoms::Atom_Type& a = atoms[i];
        // Occ comes before Biso here, the reverse of the molecule listing; the order must follow
        // the title line.
        Write_Formatted(u, "(t5,a,t16,a,t21,5f11.4)", {a.Label, a.Chem_Symbol, a.X[0], a.X[1], a.X[2], a.Occ, a.Biso});
    }
}

void Write_Molecular_Crystal(const Molecular_Crystal_Type& crystal, std::optional<int> unit)
{
    // The resolved unit is handed to each nested listing, so cell, space group, free atoms and
    // molecules all land in the same output.
    const int u = unit.value_or(6);
    Write_Formatted(u, "(/,/,a)", {"      Molecular Crystal Information  "});
    Write_Formatted(u, "(a)", {"      ----------------------------- "});
    Write_Formatted(u, "(a)", {" "});
    cells::Write_Crystal_Cell(crystal.Cell, u);
    Write_Formatted(u, "(a)", {" "});
    Write_Formatted(u, "(a)", {" "});
    symmetry::Write_SpaceGroup_Info(crystal.Group, u);
    Write_Formatted(u, "(a)", {" "});
    // Without free atoms the whole block is left out, so no heading with a zero count appears.
    if (crystal.N_Free > 0) {
        Write_Formatted(u, "(a)", {" "});
        Write_Free_Atoms(crystal.Free_Atoms, crystal.N_Free, u);
        Write_Formatted(u, "(a)", {" "});
    }
    // The test for a count below 1 precedes the cast, and the array size caps the loop when N_Mol
    // is larger.
    const std::size_t n_mol = crystal.N_Mol < 1 ? 0 : std::min(static_cast<std::size_t>(crystal.N_Mol), crystal.Molecules.size());
    for (std::size_t i = 0; i < n_mol; ++i) {
        Write_Formatted(u, "(a)", {" "});
        Write_Molecule_Info(crystal.Molecules[i], u);
        Write_Formatted(u, "(a)", {" "});
    }
}

}  // namespace halvane::molecules
