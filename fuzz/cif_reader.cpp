// Fuzz target: the CIF readers over outside text: the structure of the first two data blocks,
// every item reader, the Hermann-Mauguin symbol and the atom loops. Input: the lines of a CIF.
//
// Damage table: the CIF structure reader (Read_Cif_Structure, through Read_Structure_File)
//   run: Phasemill r.cif
//   fixture: cif
//   damage: r.cif
//   outputs: r.pcr
//   texts: 8
//   flowing: 16 17
#include <array>
#include <string>
#include <vector>

#include "fuzz/structure_fuzz.h"
#include "halvane/structure/cif_atoms.h"
#include "halvane/structure/cif_items.h"
#include "halvane/structure/cif_structure.h"
#include "halvane/symmetry/hm_spelling.h"

namespace sf = halvane::structure_files;
using bremtok_fuzz::Check;

namespace {

// Texts keep their declared lengths and the cursor stays on a line of the range.
void Check_Text(const std::string& s, std::size_t length, int i, int n)
{
    Check(s.size() == length, "a CIF item text changed its length");
    Check(i >= 1 && i <= n + 2, "a CIF item reader left the cursor outside the lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> lines = bremtok_fuzz::Structure_Lines(bremtok_fuzz::As_Text(data, size));
    const int n = static_cast<int>(lines.size());

    for (int block = 1; block <= 2; ++block) {
        halvane::cells::Cell_Type cell;
        halvane::symmetry::Space_Group_Type spg;
        halvane::atoms::Atom_List_Type atoms;
        sf::Clear_Structure_File_Error();
        sf::Read_Cif_Structure(lines, n, cell, spg, atoms, std::nullopt, block);
        bremtok_fuzz::Check_Atoms(atoms);
        bremtok_fuzz::Check_Message();
        // A read that reports success has a group, and every atom a place in it.
        if (!sf::Structure_File_Error) {
            Check(spg.Multiplicity >= 1 && spg.Ops.size() == static_cast<std::size_t>(spg.Multiplicity),
                  "a CIF read without error left no group");
            for (const auto& a : atoms.Atoms) Check(a.Mult >= 1, "a CIF atom of a read without error has no multiplicity");
        }
        Check(sf::Structure_File_Note.str().size() == 150, "the structure-file note changed its length");
        Check(static_cast<std::size_t>(atoms.Num_Atoms) == atoms.Atoms.size(), "the CIF atom list holds extra records");
    }

    std::array<float, 6> cell{}, sig{};
    int i = 1;
    sf::Get_Cif_Cell(lines, i, n, cell, &sig);
    Check(i >= 1, "Get_Cif_Cell moved the cursor below 1");
    std::string text(40, ' ');
    i = 1;
    sf::Get_Cif_ChemName(lines, i, n, text);
    Check_Text(text, 40, i, n);
    i = 1;
    sf::Get_Cif_Hall(lines, i, n, text);
    Check_Text(text, 40, i, n);
    i = 1;
    sf::Get_Cif_Title(lines, i, n, text);
    Check_Text(text, 40, i, n);
    std::string hm(20, ' ');
    i = 1;
    sf::Get_Cif_HM(lines, i, n, hm);
    Check_Text(hm, 20, i, n);
    // Any symbol text through the spelling rules: a table symbol or nothing.
    if (!lines.empty()) {
        const std::string spelled = halvane::symmetry::Table_HM_Spelling(lines[0]);
        Check(spelled.size() <= 12, "a spelling gave more than a table symbol");
        (void)halvane::symmetry::Reads_As_Hall_Symbol(lines[0]);
    }

    std::vector<std::string> symbols(4, "  ");
    std::vector<float> counts(4);
    int kinds = -1;
    i = 1;
    sf::Get_Cif_Formula(lines, i, n, kinds, symbols, counts);
    Check(kinds >= 0 && kinds <= 4, "Get_Cif_Formula counted more kinds than its arrays hold");
    for (const std::string& s : symbols) Check(s.size() == 2, "a formula symbol changed its length");

    std::vector<std::string> ops(6, std::string(30, ' '));
    int n_ops = -1;
    i = 1;
    sf::Get_Cif_Symops(lines, i, n, n_ops, ops);
    Check(n_ops >= 0 && n_ops <= 7, "Get_Cif_Symops counted past its array's mark");
    for (const std::string& s : ops) Check(s.size() == 30, "an operator text changed its length");

    float w = 0, p = 0, ps = 0, t = 0, ts = 0;
    int z = 0;
    i = 1;
    sf::Get_Cif_Wave(lines, i, n, w);
    i = 1;
    sf::Get_Cif_Pressure(lines, i, n, p, ps);
    i = 1;
    sf::Get_Cif_Temp(lines, i, n, t, ts);
    i = 1;
    sf::Get_Cif_Z(lines, i, n, z);

    halvane::atoms::Atom_List_Type atoms;
    int n_atoms = -1;
    i = 1;
    sf::Get_Cif_Atoms(lines, i, n, n_atoms, atoms);
    Check(n_atoms == atoms.Num_Atoms, "Get_Cif_Atoms counts otherwise than its list");
    bremtok_fuzz::Check_Atoms(atoms);
    return 0;
}
