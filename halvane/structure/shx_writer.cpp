// Writer of SHX instruction files from a cell, a space group and an atom list.
#include "halvane/structure/shx_writer.h"

#include <algorithm>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"

namespace halvane::structure_files {

namespace {

// Writes the instruction file record by record through Write_Formatted. One flag, ok, runs through
// the whole routine: after the first failed write the later ones are skipped, and Close_Unit
// learns from !ok whether the file is complete. The lattice letter becomes an unsigned number
// here, with 1 for P and for a letter not listed; Write_Shx_Input adds the sign.
int Lattice_Number(char letter)
{
    switch (letter) {
    case 'I': return 2;
    case 'R': return 3;
    case 'F': return 4;
    case 'A': return 5;
    case 'B': return 6;
    case 'C': return 7;
    default: return 1;
    }
}

}  // namespace

void Write_Shx_Input(std::string_view file_name, int job, std::string_view title, float wavelength, int z,
                     const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg,
                     const atoms::Atom_List_Type& atoms)
{
    const int held = io::Unit_Of_File(file_name);
    if (held > 0) io::Close_Unit(held);
    const int u = io::Lowest_Free_Unit();
    if (u < 1 || io::Open_Whole_File(u, file_name) != 0) return;
    const auto& l = cell.Cell_Lengths;
    const auto& a = cell.Cell_Angles;
    const auto& ls = cell.Cell_Lengths_Std;
    const auto& as = cell.Cell_Angles_Std;
    bool ok = io::Write_Formatted(u, "(a)", {"TITL " + std::string(text::Trimmed(title))}) == 0;
    ok = ok && io::Write_Formatted(u, "(a5,f8.5,3f9.4,3f8.3)", {"CELL ", wavelength, l[0], l[1], l[2], a[0], a[1], a[2]}) == 0;
    ok = ok && io::Write_Formatted(u, "(a5,i3,5x,3f8.4,3f7.3)", {"ZERR ", z, ls[0], ls[1], ls[2], as[0], as[1], as[2]}) == 0;
    if (spg.Centring_Kind == 0) {
        // The lattice number can only say "inversion at the origin": the file states why it stops.
        ok = ok && io::Write_Formatted(u, "(a)", {" ERROR: Origin not at -1 "}) == 0;
        // This short file counts as complete: when its writes went through, ok is still true and
        // the file is kept, without LATT, SYMM, HKLF or END.
        io::Close_Unit(u, !ok);
        return;
    }
    // A minus sign marks a lattice without the inversion: letter C gives -7 for Centring_Kind 1
    // and 7 otherwise.
    const int sign = spg.Centring_Kind == 1 ? -1 : 1;
    ok = ok && io::Write_Formatted(u, "(a5,i2)", {"LATT ", sign * Lattice_Number(spg.Lattice_Letter.value[0])}) == 0;
    // Bounded by the symbols held, so a larger count reads nothing past the list. With 4
    // operators, i runs from 2 to 4 and takes elements 1 to 3.
    const int n_ops = std::min<int>(spg.Num_Reduced_Ops, static_cast<int>(spg.Op_Symbols.size()));
    for (int i = 2; ok && i <= n_ops; ++i)
        ok = io::Write_Formatted(u, "(a5,a50)", {"SYMM ", strings::U_Case(spg.Op_Symbols[i - 1].value)}) == 0;
    ok = ok && io::Write_Formatted(u, "(a)", {"SFAC "}) == 0;
    ok = ok && io::Write_Formatted(u, "(a)", {"UNIT "}) == 0;
    if (job == 0) {
        ok = ok && io::Write_Formatted(u, "(a)", {"PATT "}) == 0;
    } else if (job == 1) {
        ok = ok && io::Write_Formatted(u, "(a)", {"TREF "}) == 0;
    } else if (job == 2) {
        // FVAR goes ahead of the atoms because Get_Shx_Structure takes the atoms after that line.
        for (const char* line : {"L.S. 10", "FVAR 1.0", "WGHT 0.2", "FMAP 2"})
            ok = ok && io::Write_Formatted(u, "(a)", {line}) == 0;
        const int n = std::min<int>(atoms.Num_Atoms, static_cast<int>(atoms.Atoms.size()));
        for (int i = 0; ok && i < n; ++i) {
            const atoms::Atom_Type& at = atoms.Atoms[i];
            // An occupancy of 0.5 goes out as 10.50000; Get_Shx_Atoms takes the 10 off again.
            ok = io::Write_Formatted(u, "(a4,i3,4f11.5)",
                                     {at.Label, 0, at.X[0], at.X[1], at.X[2], at.Occ + 10.0f}) == 0;
        }
    }
    ok = ok && io::Write_Formatted(u, "(a)", {"HKLF 4"}) == 0;
    ok = ok && io::Write_Formatted(u, "(a)", {"END "}) == 0;
    io::Close_Unit(u, !ok);
}

}  // namespace halvane::structure_files
