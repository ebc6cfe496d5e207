// Writers of structures as general input (.kvf) text: heading lines and the atom block.
#include "halvane/structure/kvf_writers.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/value_sigma.h"
#include "halvane/crystal/cell_vectors.h"

namespace halvane::structure_files {

namespace {

using atoms::Tensor6_SP;

// The number text padded to its 30 columns, so that an A field cuts it on the right.
std::string Sigma_Text(float value, float sigma)
{
    std::string t(30, ' ');
    strings::Get_Value_Sigma_Text(value, sigma, t);
    return t;
}

// The head goes out at its own length and the first column follows at once. The a14 fields keep
// the first 14 of the 30 characters of each number text.
void Write_Tensor_Line(int unit, std::string_view head, const Tensor6_SP& v, const Tensor6_SP& s)
{
    std::array<std::string, 6> t;
    for (int i = 0; i < 6; ++i) t[i] = Sigma_Text(v[i], s[i]);
    io::Write_Formatted(unit, "(a,6a14)", {head, t[0], t[1], t[2], t[3], t[4], t[5]});
}

void Write_Atom(int unit, const atoms::Atom_Type& a, int w, const cells::Cell_Type* cell)
{
    // The label column is one wider than the longest label of the block, so the format is built at
    // run time: w = 4 gives a5. The '# ' opens the info part of an ATOM line as the reader expects
    // it.
    const std::string label_field = "(a7,a" + std::to_string(w + 1) + ",2x,a2,3x,5a14,2f8.2,3x,'# ',a40)";
    io::Write_Formatted(unit, label_field,
                        {"Atom   ", a.Label.trimmed(), a.Chem_Symbol, Sigma_Text(a.X[0], a.X_Std[0]),
                         Sigma_Text(a.X[1], a.X_Std[1]), Sigma_Text(a.X[2], a.X_Std[2]),
                         Sigma_Text(a.Biso, a.Biso_Std), Sigma_Text(a.Occ, a.Occ_Std), a.Moment, a.Charge, a.Info});
    // Other atoms take a single line.
    if (a.Thermal_Kind.value != "aniso") return;
    // The conversions scale each component by its own positive factor, so deviations convert alike.
    if (a.U_Kind.value == "beta") {
        // The tensor in its own kind comes directly under the atom line, since the reader looks
        // for it on the line that follows. The converted one comes second and begins with "!", so
        // it is not taken for a tensor line. Without a cell there is nothing to convert with, and
        // it is left out.
        Write_Tensor_Line(unit, "Beta   ", a.U, a.U_Std);
        if (cell)
            Write_Tensor_Line(unit, "!U_ij  ", cells::Convert_Beta_To_U(a.U, *cell),
                              cells::Convert_Beta_To_U(a.U_Std, *cell));
    } else if (a.U_Kind.value == "u_ij") {
        Write_Tensor_Line(unit, "U_ij  ", a.U, a.U_Std);
        if (cell)
            Write_Tensor_Line(unit, "!Beta  ", cells::Convert_U_To_Beta(a.U, *cell),
                              cells::Convert_U_To_Beta(a.U_Std, *cell));
    }
}

void Write_Atom_Block(std::span<const atoms::Atom_Type> atoms, int n, int unit, const cells::Cell_Type* cell)
{
    // A count larger than the array is cut to it. Zero or a negative count writes the note instead
    // of a table.
    n = std::min<int>(n, static_cast<int>(atoms.size()));
    if (n <= 0) {
        io::Write_Formatted(unit, "(a)", {"!  No atoms ..."});
        return;
    }
    // The width must be known before the heading and the first atom are written, hence a pass of
    // its own. Starting at 4 keeps the blank count w - 3 below at 1 or more, so its conversion to
    // size_t cannot wrap.
    int w = 4;
    for (int i = 0; i < n; ++i) w = std::max<int>(w, static_cast<int>(atoms[i].Label.len_trim()));
    // The heading moves right by one blank per extra label character, in step with the label
    // column: one blank for w = 4, five for w = 8.
    io::Write_Formatted(unit, "(a)",
                        {"!     " + std::string(static_cast<std::size_t>(w - 3), ' ') +
                         "Atom  Type     x/a           y/b           z/c           Biso          Occ           "
                         "Spin    Charge    Info"});
    for (int i = 0; i < n; ++i) Write_Atom(unit, atoms[i], w, cell);
}

void Write_Heading(int unit, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg,
                   std::optional<std::string_view> title)
{
    if (title) io::Write_Formatted(unit, "(a)", {"TITLE " + std::string(text::Trimmed(*title))});
    io::Write_Formatted(unit, "(a)", {"!  Automatically generated KVF file (Write_KVF)"});
    io::Write_Formatted(unit, "(a)",
                        {"!         a               b               c            alpha           beta            gamma"});
    std::array<std::string, 6> t;
    // Lengths go to places 0 to 2 and angles to 3 to 5, the order in which Get_KVF_Cell reads them
    // back, with deviations in parentheses.
    for (int i = 0; i < 3; ++i) {
        t[i] = Sigma_Text(cell.Cell_Lengths[i], cell.Cell_Lengths_Std[i]);
        t[i + 3] = Sigma_Text(cell.Cell_Angles[i], cell.Cell_Angles_Std[i]);
    }
    io::Write_Formatted(unit, "(a5,6a16)", {"Cell ", t[0], t[1], t[2], t[3], t[4], t[5]});
    // The group number stands on a "!" line for the human reader. Read_KVF_Structure takes the
    // group from the text after Spgr.
    io::Write_Formatted(unit, "(a20,i3)", {"!     Space Group # ", spg.Spg_Number});
    io::Write_Formatted(unit, "(a6,a20)", {"Spgr  ", spg.HM_Symbol});
}

// Picks the column titles that suit the coordinate kind, in either case of the letter. The views
// point at string literals, so they stay valid after the return.
std::string_view Molecule_Header(char kind)
{
    switch (kind) {
    case 'C': case 'c': return "!Atom   Type        XC          YC          ZC    N1  N2  N3      Biso        Occ ";
    case 'F': case 'f': return "!Atom   Type        X           Y           Z     N1  N2  N3      Biso        Occ ";
    case 'S': case 's': return "!Atom   Type    distance      Theta       Phi     N1  N2  N3      Biso        Occ ";
    case 'Z': case 'z': return "!Atom   Type    distance  Bond-Angle Torsion-Ang  N1  N2  N3      Biso        Occ ";
    default: return "!Atom   Type      Coor1       Coor2       Coor3   N1  N2  N3      Biso        Occ ";
    }
}

void Write_Molecule(int unit, const molecules::Molecule_Type& m)
{
    io::Write_Formatted(unit, "(a)", {""});
    // MOLEX contains MOLE, which is how Read_KVF_Molecules finds the block again.
    io::Write_Formatted(unit, "(a,i3,2x,a,2x,a1)", {"MOLEX  ", m.N_Atoms, m.Name.trimmed(), m.Coord_Kind});
    io::Write_Formatted(unit, "(a)",
                        {"!    Xc         Yc          Zc        Phi        Theta      Chi     TypeAngles TypeThermal"});
    const auto& c = m.Centre;
    const auto& o = m.Orient;
    // Centre first, then the angles in the order phi, theta, chi, as Place_From_Frame stores them
    // in Orient.
    io::Write_Formatted(unit, "(6f11.5,6x,a1,10x,a3)", {c[0], c[1], c[2], o[0], o[1], o[2], m.Orient_Kind, m.TLS_Kind});
    const auto& cc = m.Centre_Codes;
    const auto& oc = m.Orient_Codes;
    // The codes follow the order of the six values above them, so the two lines must be changed
    // together.
    io::Write_Formatted(unit, "(6i10,2x,a)", {cc[0], cc[1], cc[2], oc[0], oc[1], oc[2], " ! Refinemencodes"});
    io::Write_Formatted(unit, "(a)", {Molecule_Header(m.Coord_Kind.value[0])});
    // The rows stop at the shortest of the six arrays, so no index below runs past one of them.
    // With N_Atoms 12 and ten occupancies, ten rows are written; a negative N_Atoms writes none.
    const int n = std::min<int>(m.N_Atoms, static_cast<int>(std::min({m.Atom_Label.size(), m.Atom_Symbol.size(),
                                                                      m.Coords.size(), m.Connect.size(),
                                                                      m.Biso.size(), m.Occ.size()})));
    for (int k = 0; k < n; ++k) {
        const auto& x = m.Coords[k];
        const auto& nb = m.Connect[k];
        io::Write_Formatted(unit, "(a20,2x,a4,3f12.5,3i4,2f12.5)",
                            {m.Atom_Label[k], m.Atom_Symbol[k], x[0], x[1], x[2], nb[0], nb[1], nb[2], m.Biso[k], m.Occ[k]});
    }
}

}  // namespace

void Write_KVF_Atoms(const atoms::Atom_List_Type& atoms, int unit, const cells::Cell_Type* cell)
{
    // cell may be null, and the atoms are then written without the converted tensor lines.
    Write_Atom_Block(atoms.Atoms, atoms.Num_Atoms, unit, cell);
}

void Write_KVF_Atoms(const molecules::Molecular_Crystal_Type& crystal, int unit)
{
    // The crystal brings its own cell, so the converted tensor lines are written here.
    Write_Atom_Block(crystal.Free_Atoms, crystal.N_Free, unit, &crystal.Cell);
}

void Write_KVF(int unit, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg,
               const atoms::Atom_List_Type& atoms, std::optional<std::string_view> title)
{
    // The heading comes first, so the cell and group lines stand above the atoms.
    Write_Heading(unit, cell, spg, title);
    Write_KVF_Atoms(atoms, unit, &cell);
}

void Write_KVF_Molecular_Crystal_Atoms(const molecules::Molecular_Crystal_Type& crystal, int unit)
{
    // Skipped when there are no free atoms, so a crystal made of molecules alone does not get the
    // "No atoms" note that Write_KVF_Atoms would write.
    if (crystal.N_Free > 0 && !crystal.Free_Atoms.empty()) Write_KVF_Atoms(crystal, unit);
    // N_Mol can be smaller than the list, as after a failed read, and then the entries past it are
    // not written.
    const int n = std::min<int>(crystal.N_Mol, static_cast<int>(crystal.Molecules.size()));
    for (int i = 0; i < n; ++i) Write_Molecule(unit, crystal.Molecules[i]);
}

void Write_KVF_Molecular_Crystal(int unit, const molecules::Molecular_Crystal_Type& crystal, std::optional<std::string_view> title)
{
    // Same heading as Write_KVF, with the cell and group taken from the crystal. The free atoms
    // and then the molecules follow it.
    Write_Heading(unit, crystal.Cell, crystal.Group, title);
    Write_KVF_Molecular_Crystal_Atoms(crystal, unit);
}

}  // namespace halvane::structure_files
