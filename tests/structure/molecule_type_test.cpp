// The molecule records: sizing, deep copies, the molecular crystal and the error pair.
#include <gtest/gtest.h>

#include <string>

#include "halvane/crystal/atom_type.h"
#include "halvane/structure/molecule_type.h"
#include "molecule_fixtures.h"

using namespace halvane;
using namespace halvane::molecules;

namespace {

// Checks how molecule and crystal records are sized, reset, copied and reordered, and how the
// error pair is cleared. Twelve_Atoms supplies a record with its flags, kinds, centre and rotation
// set, so a reset that skips one of them shows up, and Expect_Fresh is the shared yardstick for
// the state a reset must reach. Err_Molecule and its message are shared by the whole program, so a
// test clears them before it trusts them.
void Expect_Fresh(const Molecule_Type& m)
{
    EXPECT_EQ(m.N_Atoms, 0);
    EXPECT_TRUE(m.Name.blank());
    EXPECT_EQ(m.Coord_Kind.str(), " ");
    EXPECT_EQ(m.Orient_Kind.str(), " ");
    EXPECT_EQ(m.TLS_Kind.str(), "   ");
    EXPECT_FALSE(m.In_Crystal || m.Has_Rotation || m.Has_Connectivity);
    EXPECT_TRUE(m.Atom_Label.empty() && m.Atom_Symbol.empty() && m.Coords.empty() && m.Coords_Mult.empty() &&
                m.Coords_Codes.empty() && m.Biso.empty() && m.Biso_Mult.empty() && m.Biso_Code.empty() &&
                m.Occ.empty() && m.Occ_Mult.empty() && m.Occ_Code.empty() && m.Connect.empty());
    EXPECT_EQ(m.Centre, Vec3_SP{});
    EXPECT_EQ(m.Rotation, Mat3_SP{});
}

// Atom k sits at (k, 0.5, 1), so y and z are non-zero for every atom and leftovers are easy to
// spot after a reset.
Molecule_Type Twelve_Atoms()
{
    std::vector<Vec3_SP> x;
    for (int k = 0; k < 12; ++k) x.push_back({float(k), 0.5f, 1.0f});
    Molecule_Type m = molecule_fixture::Molecule(x);
    m.In_Crystal = m.Has_Rotation = m.Has_Connectivity = true;
    m.Orient_Kind = "E";
    m.TLS_Kind = "TL";
    m.Centre = {0.1f, 0.2f, 0.3f};
    m.Rotation[0][0] = 1.0f;
    return m;
}

}  // namespace

TEST(MoleculeRecord, NoCountOrNonPositiveCountLeavesAFreshRecord)
{
    for (std::optional<int> n : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{-3}}) {
        // The record is filled again for each count, so no pass starts from one the previous pass
        // already emptied.
        Molecule_Type m = Twelve_Atoms();
        Clear_Molecule_Error();
        Allocate_Molecule(m, n);
        Expect_Fresh(m);
        EXPECT_FALSE(Err_Molecule);
    }
}

TEST(MoleculeRecord, ACountGivesBlankAndZeroAtoms)
{
    Molecule_Type m = Twelve_Atoms();
    // Going from twelve atoms to five must also wipe the five that stay: the atom at index 1 held
    // (1, 0.5, 1) and has to read (0, 0, 0).
    Allocate_Molecule(m, 5);
    EXPECT_EQ(m.N_Atoms, 5);
    for (const auto* v : {&m.Biso, &m.Biso_Mult, &m.Occ, &m.Occ_Mult}) EXPECT_EQ(*v, std::vector<float>(5, 0.0f));
    for (const auto* v : {&m.Biso_Code, &m.Occ_Code}) EXPECT_EQ(*v, std::vector<std::int32_t>(5, 0));
    for (const auto* v : {&m.Coords, &m.Coords_Mult}) EXPECT_EQ(*v, std::vector<Vec3_SP>(5, Vec3_SP{}));
    for (const auto* v : {&m.Coords_Codes, &m.Connect}) EXPECT_EQ(*v, std::vector<Vec3_I>(5, Vec3_I{}));
    ASSERT_EQ(m.Atom_Label.size(), 5u);
    ASSERT_EQ(m.Atom_Symbol.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        // The strings have a fixed width, so a blank label is 20 spaces and not an empty string.
        EXPECT_EQ(m.Atom_Label[k].str(), std::string(20, ' '));
        EXPECT_EQ(m.Atom_Symbol[k].str(), std::string(4, ' '));
    }
    EXPECT_FALSE(m.In_Crystal || m.Has_Rotation || m.Has_Connectivity);
    EXPECT_EQ(m.Coord_Kind.str(), " ");
}

TEST(MoleculeRecord, CopiesAreDeep)
{
    Molecule_Type empty;
    Molecule_Type copy = empty;
    Expect_Fresh(copy);

    const Molecule_Type source = Twelve_Atoms();
    Molecule_Type other = source;
    // Index 3 held y = 0.5; storage shared between the copies would turn the source's value into
    // 99.
    other.Coords[3][1] = 99.0f;
    other.Atom_Label[0] = "changed";
    other.Connect[11] = {1, 2, 3};
    EXPECT_EQ(source.Coords[3][1], 0.5f);
    EXPECT_TRUE(source.Atom_Label[0] == "A1");
    EXPECT_EQ(source.Connect[11], Vec3_I{});
}

TEST(MoleculeRecord, MolecularCrystalCounts)
{
    Molecular_Crystal_Type c;
    Allocate_Molecular_Crystal(c, 4);
    EXPECT_EQ(c.N_Free, 4);
    EXPECT_EQ(c.N_Mol, 0);
    EXPECT_TRUE(c.Molecules.empty());
    ASSERT_EQ(c.Free_Atoms.size(), 4u);
    // The free atoms are compared with what Init_Atom sets, not with literals, so the test follows
    // a change of those defaults.
    atoms::Atom_Type init;
    atoms::Init_Atom(init);
    for (const atoms::Atom_Type& a : c.Free_Atoms) {
        EXPECT_EQ(a.Occ, init.Occ);
        EXPECT_EQ(a.Biso, init.Biso);
        EXPECT_TRUE(a.Label == init.Label);
    }

    // The same record is sized again without a free count: its four atoms must go, not stay beside
    // the two molecules.
    Allocate_Molecular_Crystal(c, std::nullopt, 2);
    EXPECT_EQ(c.N_Free, 0);
    EXPECT_TRUE(c.Free_Atoms.empty());
    ASSERT_EQ(c.N_Mol, 2);
    ASSERT_EQ(c.Molecules.size(), 2u);
    for (const Molecule_Type& m : c.Molecules) Expect_Fresh(m);

    // Group and cell are filled first, so that the call without counts has something to reset in
    // them.
    c.Group.Ops.resize(3);
    c.Cell.Cell_Lengths = {1, 2, 3};
    Allocate_Molecular_Crystal(c);
    EXPECT_EQ(c.N_Mol + c.N_Free, 0);
    EXPECT_TRUE(c.Molecules.empty() && c.Free_Atoms.empty() && c.Group.Ops.empty());
    EXPECT_EQ(c.Cell.Cell_Lengths, Vec3_SP{});
}

TEST(MoleculeRecord, ClearingTheErrorLeaves150Blanks)
{
    Set_Molecule_Error("some failure");
    EXPECT_TRUE(Err_Molecule);
    Clear_Molecule_Error();
    EXPECT_FALSE(Err_Molecule);
    EXPECT_EQ(Err_Molecule_Mess.str(), std::string(150, ' '));
}

TEST(MoleculeRecord, ReorderingMovesEveryArrayWithItsAtom)
{
    Molecule_Type m = molecule_fixture::Molecule(std::vector<Vec3_SP>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    m.Connect = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
    // Reorder_Atoms works in place, so the old order has to be copied first.
    const Molecule_Type before = m;
    Reorder_Atoms(m, std::vector<std::int32_t>{3, 1, 2});
    molecule_fixture::Expect_Moved_Atoms(m, before, {3, 1, 2}, true);
}
