// Molecules and molecular crystals as atom lists, and their formulas and weights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halvane/structure/molecule_atom_lists.h"
#include "halvane/structure/molecule_formula.h"
#include "molecule_fixtures.h"
#include "structure_fixtures.h"

using namespace halvane;
using namespace halvane::molecules;
using molecule_fixture::Molecule;

namespace {

Molecule_Type Placed(const std::vector<molecule_fixture::Atom_Row>& rows)
{
    Molecule_Type m = Molecule(rows, "C");
    m.In_Crystal = true;
    m.Orient_Kind = "P";
    m.Centre = {0.5f, 0.5f, 0.5f};
    return m;
}

const std::vector<molecule_fixture::Atom_Row> Water = {
    {"O1", "O", {0, 0, 0}}, {"H1", "H", {0.9572f, 0, 0}}, {"H2", "H", {-0.24f, 0.9266f, 0}}};

}  // namespace

TEST(MoleculeAtomLists, KindsAndTheCell)
{
    const cells::Cell_Type cell = structure_fixture::Cell({10, 10, 10, 90, 90, 90});
    const Molecule_Type m = Placed(Water);
    atoms::Atom_List_Type list;
    Clear_Molecule_Error();
    Molecule_To_Atom_List(m, list);
    EXPECT_TRUE(Err_Molecule);
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "You need the Cell_Type on this routine");
    EXPECT_EQ(list.Num_Atoms, 0);

    Clear_Molecule_Error();
    Molecule_To_Atom_List(m, list, "  F", &cell);
    ASSERT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
    ASSERT_EQ(list.Num_Atoms, 3);
    // A cubic cell of 10 A without rotation: 0.9572 A along x from the centre.
    EXPECT_NEAR(list.Atoms[1].X[0], 0.59572f, 1e-6);
    EXPECT_NEAR(list.Atoms[1].X[1], 0.5f, 1e-6);
    const atoms::Atom_Type& h = list.Atoms[1];
    EXPECT_EQ(h.Label.trimmed(), "H1");
    EXPECT_EQ(h.Sfac_Symbol.trimmed(), "H");
    EXPECT_EQ(h.Chem_Symbol.str(), "H ");
    EXPECT_EQ(h.Mult, 1);
    EXPECT_EQ(h.Biso, 2.0f);
    EXPECT_EQ(h.Occ, 0.5f);
    EXPECT_EQ(h.X_Mult, (Vec3_SP{2, 4, 6}));
    EXPECT_EQ(h.Occ_Code, 201);
    EXPECT_EQ(h.Thermal_Kind.str(), "isotr");
    // The molecule itself is never changed.
    EXPECT_EQ(m.Coord_Kind.str(), "C");
    EXPECT_EQ(m.Coords[1][0], 0.9572f);

    // "C" converts nothing and needs no cell; a lower-case kind matches nothing.
    Molecule_To_Atom_List(m, list, "C");
    ASSERT_EQ(list.Num_Atoms, 3);
    EXPECT_EQ(list.Atoms[1].X[0], 0.9572f);
    Molecule_Type f = Molecule(Water, "F");
    Molecule_To_Atom_List(f, list, "cartesian");
    ASSERT_FALSE(Err_Molecule);
    EXPECT_EQ(list.Atoms[2].X[1], 0.9266f);
    // A Z-matrix needs no cell for a molecule by itself.
    Molecule_To_Atom_List(Molecule(Water, "C"), list, "Z");
    ASSERT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
    EXPECT_NEAR(list.Atoms[1].X[0], 0.9572f, 1e-6);  // the distance O1-H1
    // An error already set stops after the conversion: the list stays empty.
    Set_Molecule_Error("earlier");
    Molecule_To_Atom_List(m, list, "C");
    EXPECT_EQ(list.Num_Atoms, 0);
    Clear_Molecule_Error();
}

TEST(MoleculeAtomLists, MolecularCrystal)
{
    Molecular_Crystal_Type c;
    Allocate_Molecular_Crystal(c, 2, 2);
    c.Cell = structure_fixture::Cell({10, 10, 10, 90, 90, 90});
    c.Free_Atoms[0].Label = "F1";
    c.Free_Atoms[1].Label = "F2";
    c.Molecules[0] = Molecule(Water, "C");  // not placed
    std::vector<molecule_fixture::Atom_Row> four = Water;
    four.push_back({"H3", "H", {0, 0, 1}});
    c.Molecules[1] = Placed(four);
    atoms::Atom_List_Type list;
    Clear_Molecule_Error();
    Molecular_Crystal_To_Atom_List(c, list);
    ASSERT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
    ASSERT_EQ(list.Num_Atoms, 9);
    EXPECT_EQ(list.Atoms[1].Label.trimmed(), "F2");
    EXPECT_EQ(list.Atoms[5].Label.trimmed(), "H3");
    EXPECT_NEAR(list.Atoms[5].X[2], 0.6f, 1e-6);
    const atoms::Atom_List_Type fresh = [] {
        atoms::Atom_List_Type l;
        atoms::Allocate_Atom_List(1, l);
        return l;
    }();
    for (int i = 6; i < 9; ++i) EXPECT_EQ(list.Atoms[static_cast<std::size_t>(i)], fresh.Atoms[0]) << i;
}

TEST(MoleculeFormula, CountsAndWeights)
{
    std::string formula(20, '?');
    float weight = -1;
    atoms::Atom_List_Type list;
    Get_Formula(list, formula, &weight);
    EXPECT_EQ(formula, std::string(20, ' '));
    EXPECT_EQ(weight, 0.0f);

    atoms::Allocate_Atom_List(18, list);
    for (int i = 0; i < 18; ++i) list.Atoms[static_cast<std::size_t>(i)].Chem_Symbol = i % 3 == 0 ? "c" : "H";
    Get_Formula(list, formula, &weight);
    EXPECT_EQ(formula, text::Pad("H12C6", 20));
    // Standard atomic weights: H 1.00794, C 12.0107.
    EXPECT_NEAR(weight, 12 * 1.00794 + 6 * 12.0107, 0.02);
    for (auto& a : list.Atoms) a.Chem_Symbol = "Xx";
    Get_Formula(list, formula, &weight);
    EXPECT_TRUE(text::Is_Blank(formula));
    EXPECT_EQ(weight, 0.0f);

    // The molecule takes the chemical symbol ("C1" is carbon); the crystal the first two
    // characters ("C1" is nothing); "FE2+" is iron in both.
    Molecule_Type m = Molecule({{"C1", "C1", {}}, {"Fe", "FE2+", {}}, {"O1", "O", {}}}, "C");
    Get_Formula(m, formula, &weight);
    EXPECT_EQ(formula, text::Pad("C1O1Fe1", 20));
    EXPECT_NEAR(weight, 12.0107 + 15.9994 + 55.845, 0.02);
    Molecular_Crystal_Type c;
    Allocate_Molecular_Crystal(c, std::nullopt, 1);
    c.Molecules[0] = m;
    Get_Formula(c, formula);
    EXPECT_EQ(formula, text::Pad("O1Fe1", 20));
    std::string short_text(4, ' ');
    Get_Formula(m, short_text);
    EXPECT_EQ(short_text, "C1O1");

    atoms::Allocate_Atom_List(100000, list);
    for (auto& a : list.Atoms) a.Chem_Symbol = "H";
    Get_Formula(list, formula);
    EXPECT_EQ(formula, text::Pad("H*****", 20));
}
