// The charges of a CIF's atom types: the type symbols' own charges, and the oxidation numbers of
// the atom-type category in its CIF forms, given to the atoms of the atom-site loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halvane/crystal/atom_list.h"
#include "halvane/structure/cif_atom_types.h"

namespace {

namespace sf = halvane::structure_files;

TEST(CifAtomTypes, TypeSymbolCharges)
{
    const struct {
        const char* symbol;
        float charge;
    } cases[] = {{"Ti4+", 4}, {"O2-", -2}, {"Fe+3", 3}, {"O-2", -2}, {"Cl-", -1}, {"Na+", 1}, {"Nb5+", 5},
                 {"Ti", 0},   {"O1", 0},   {"Ca2", 0},  {"4+", 0},   {"Ti4+x", 0}, {"Fe123+", 0}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(sf::Type_Symbol_Charge(c.symbol), c.charge) << c.symbol;
}

halvane::atoms::Atom_List_Type Atoms(const std::vector<std::string>& symbols)
{
    halvane::atoms::Atom_List_Type list;
    for (const std::string& s : symbols) {
        halvane::atoms::Atom_Type a;
        a.Sfac_Symbol = s;
        list.Atoms.push_back(a);
    }
    list.Num_Atoms = static_cast<int>(list.Atoms.size());
    return list;
}

// Oxidation numbers win over a symbol's own charge; a type without a number falls back to its
// symbol; values may be quoted, tab-separated, text fields or "?"; only the range is read.
TEST(CifAtomTypes, OxidationNumbersOfTheAtomTypeCategory)
{
    const std::vector<std::string> lines = {
        "data_x",
        "loop_",
        "_atom_type_symbol",
        "_atom_type_description",
        "_atom_type_oxidation_number",
        "_atom_type_scat_source",
        "Mn2+\t'two words'\t3\t'Int. Tables'",
        "'Fe' ? 2",
        ";",
        "a text field",
        ";",
        "O2- ? ? # no number: the symbol's own charge",
        "Cl ? ? .",
        "loop_",
        "_atom_site_label",
        "data_y",
        "_atom_type_symbol Sr",
        "_atom_type_oxidation_number 2",
    };
    auto atoms = Atoms({"Mn2+", "FE", "O2-", "Cl", "Ti4+", "Sr"});
    atoms.Atoms[3].Charge = -7.0f;
    sf::Get_Cif_Charges(lines, 1, 15, atoms);
    const std::vector<float> want = {3, 2, -2, -7, 4, 0};
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(atoms.Atoms[k].Charge, want[k]) << k;

    auto single = Atoms({"Sr", "O2-"});
    sf::Get_Cif_Charges(lines, 16, static_cast<int>(lines.size()), single);
    EXPECT_EQ(single.Atoms[0].Charge, 2.0f);
    EXPECT_EQ(single.Atoms[1].Charge, -2.0f);
}

}  // namespace
