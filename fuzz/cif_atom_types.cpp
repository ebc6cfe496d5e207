// Fuzz target: the charges of a CIF's atom types over outside text, for the atoms of its first
// data block, and the charge of every line's first word as a type symbol. Input: the lines of a CIF.
//
// Damage table: the charges of a CIF's atom types, read in Linkval's CIF input
//   table: linkval_input
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/structure_fuzz.h"
#include "halvane/structure/cif_atom_types.h"
#include "halvane/structure/cif_structure.h"

namespace sf = halvane::structure_files;
using bremtok_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> lines = bremtok_fuzz::Structure_Lines(bremtok_fuzz::As_Text(data, size));
    const int n = static_cast<int>(lines.size());
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
    sf::Clear_Structure_File_Error();
    sf::Read_Cif_Structure(lines, n, cell, spg, atoms);
    for (int first : {1, n / 2 + 1}) {
        sf::Get_Cif_Charges(lines, first, n + 3, atoms);
        bremtok_fuzz::Check_Atoms(atoms);
        for (const auto& a : atoms.Atoms) Check(std::isfinite(a.Charge), "a charge read from a CIF is not finite");
    }
    for (const std::string& l : lines) {
        const std::string word = l.substr(0, l.find(' '));
        const float q = sf::Type_Symbol_Charge(word);
        Check(q == std::round(q) && std::fabs(q) <= 99.0f, "a type symbol gave a charge that is no small integer");
    }
    return 0;
}
