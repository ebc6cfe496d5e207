// Atom and magnetic-atom records and lists, the whole-cell atom record and species pairs.
#include "halvane/crystal/atom_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace halvane::atoms;

namespace {

// Builds a record whose set fields differ from the defaults, so that clearing or copying one is
// visible. Label, X[0] and Free_Vars depend on i, which lets the tests tell neighbouring records
// apart and notice a shifted copy.
Atom_Type Filled_Atom(int i)
{
    Atom_Type a;
    a.Label = "Fe_" + std::to_string(i);
    a.Chem_Symbol = "Fe";
    a.Sfac_Symbol = "fe+3";
    a.Site_Letter = "c";
    a.Active = false;
    a.Atomic_Number = 26;
    a.Mult = 4;
    a.X = {0.1f * i, 0.2f, 0.3f};
    a.X_Codes = {1, 2, 3};
    a.Occ = 0.5f;
    a.Biso = 0.7f;
    a.U_Kind = "u_ij";
    a.Thermal_Kind = "aniso";
    a.U = {0.01f, 0.02f, 0.03f, 0.001f, 0.002f, 0.003f};
    a.Charge = 3;
    a.Moment = 5;
    a.Ind = {1, 2, 3, 4, 5};
    a.Num_Free = 2;
    // Element k holds k + i, so a value names both its atom and its place: atom 2 has 11 at index
    // 9, which the conversion test relies on.
    for (int k = 0; k < Max_Free_Vars; ++k) a.Free_Vars[k] = float(k + i);
    a.Free_Codes[24] = 9;
    a.Info = "from a test";
    return a;
}

}  // namespace

// Texts are compared at their full stored width, padding included, so these checks also fix the
// field lengths: 20 for an atom's label, 10 for a magnetic atom's, 40 for Info.
TEST(AtomType, Defaults)
{
    const Atom_Type a;
    EXPECT_EQ(a.U_Kind.str(), "none");
    EXPECT_EQ(a.Thermal_Kind.str(), "isotr");
    EXPECT_EQ(a.Site_Letter.str(), ".");
    EXPECT_TRUE(a.Active);
    EXPECT_EQ(a.Mult, 0);
    EXPECT_EQ(a.Occ, 0.0f);
    EXPECT_EQ(a.Info.str(), halvane::text::Pad("None", 40));
    EXPECT_EQ(a.Label.str(), std::string(20, ' '));
    // The two record types do not share their defaults: a magnetic atom starts with Mult 1 and a
    // blank Info, an ordinary one with Mult 0 and "None".
    const Magnetic_Atom_Type m;
    EXPECT_EQ(m.Mult, 1);
    EXPECT_EQ(m.Info.str(), std::string(40, ' '));
    EXPECT_EQ(m.Chi_Kind.str(), "none ");
    EXPECT_EQ(m.Label.str(), std::string(10, ' '));
    EXPECT_EQ(m.U_Kind.str(), "none");
}

TEST(AtomType, InitialisersClearData)
{
    Atom_Type a = Filled_Atom(3);
    Init_Atom(a);
    EXPECT_EQ(a, Atom_Type{});

    Magnetic_Atom_Type m;
    m.Label = "Mn1";
    m.Mult = 8;
    m.Info = "x";
    m.Num_Kvec = 2;
    m.SkR[1] = {1, 2, 3};
    m.Coef_BasF[11][11] = 4;
    m.Chi_Kind = "aniso";
    m.Chi_Equiv = 2;
    m.Free_Vars[0] = 1;
    m.Free_Mult[3] = 0.5f;
    m.Free_Codes[7] = 12;
    // Free_Mult and Free_Codes survive Init_Magnetic_Atom, while Free_Vars is cleared with the
    // rest. Their values are saved before the call and put into a default record below, so the
    // final comparison covers the whole record at once.
    const auto free_mult = m.Free_Mult;
    const auto free_codes = m.Free_Codes;
    Init_Magnetic_Atom(m);
    EXPECT_EQ(m.Free_Mult, free_mult);
    EXPECT_EQ(m.Free_Codes, free_codes);
    Magnetic_Atom_Type expect;
    expect.Free_Mult = free_mult;
    expect.Free_Codes = free_codes;
    EXPECT_EQ(m, expect);
}

TEST(AtomList, AllocationSizesAndReplaces)
{
    Atom_List_Type a;
    Allocate_Atom_List(5, a);
    // Fills the old records so that one carried over into the new, smaller list would differ from
    // a default record.
    for (auto& x : a.Atoms) x = Filled_Atom(1);
    // Starting from 7 shows that the 0 checked below was written by the call.
    int status = 7;
    Allocate_Atom_List(3, a, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(a.Num_Atoms, 3);
    ASSERT_EQ(a.Atoms.size(), 3u);
    for (const auto& x : a.Atoms) EXPECT_EQ(x, Atom_Type{});

    Allocate_Atom_List(0, a, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(a.Num_Atoms, 0);
    EXPECT_TRUE(a.Atoms.empty());
    // A negative count is stored as given although no records are made, so Num_Atoms alone does
    // not tell how many records the list holds.
    Allocate_Atom_List(-2, a, &status);
    EXPECT_EQ(a.Num_Atoms, -2);
    EXPECT_TRUE(a.Atoms.empty());
}

// Releasing a list empties its records but leaves Num_Atoms, and for magnetic lists also the field
// flag, as they were. Code that loops up to Num_Atoms after a release would run past the empty
// array.
TEST(AtomList, DeallocationKeepsCounts)
{
    Atom_List_Type never;
    // Releasing a list that was never allocated is allowed and leaves the count at 0.
    Deallocate_Atom_List(never);
    EXPECT_EQ(never.Num_Atoms, 0);
    Atom_List_Type a;
    Allocate_Atom_List(4, a);
    Deallocate_Atom_List(a);
    EXPECT_EQ(a.Num_Atoms, 4);
    EXPECT_TRUE(a.Atoms.empty());

    Magnetic_Atom_List_Type m;
    Allocate_Mag_Atom_List(2, m, 1.5f);
    Deallocate_Mag_Atom_List(m);
    EXPECT_EQ(m.Num_Atoms, 2);
    EXPECT_TRUE(m.Field_Applied);
    EXPECT_TRUE(m.Atoms.empty());
}

TEST(AtomList, MagneticAllocationAndField)
{
    Magnetic_Atom_List_Type m;
    // Sets a field beforehand to show that allocation without field arguments resets it: flag off,
    // strength 0 and direction back to (0, 0, 1).
    m.Field_Applied = true;
    m.Field = 3;
    m.Field_Dir = {1, 0, 0};
    Allocate_Mag_Atom_List(3, m);
    EXPECT_EQ(m.Num_Atoms, 3);
    EXPECT_FALSE(m.Field_Applied);
    EXPECT_EQ(m.Field, 0.0f);
    EXPECT_EQ(m.Field_Dir, (Vec3_SP{0, 0, 1}));
    ASSERT_EQ(m.Atoms.size(), 3u);
    EXPECT_EQ(m.Atoms[2].Mult, 1);

    // With a strength given the flag is switched on and the direction taken over; the list also
    // shrinks from three records to one.
    Allocate_Mag_Atom_List(1, m, 2.5f, Vec3_SP{0, 1, 0});
    EXPECT_TRUE(m.Field_Applied);
    EXPECT_EQ(m.Field, 2.5f);
    EXPECT_EQ(m.Field_Dir, (Vec3_SP{0, 1, 0}));
    EXPECT_EQ(m.Atoms.size(), 1u);
}

TEST(AtomList, CopyIsDeepAndWhole)
{
    Atom_List_Type s, d;
    Allocate_Atom_List(3, s);
    for (int i = 0; i < 3; ++i) s.Atoms[i] = Filled_Atom(i);
    // The target starts with more records than the source, so the copy has to shrink it from 7 to
    // 3 and not just overwrite the first three.
    Allocate_Atom_List(7, d);
    Copy_Atom_List(s, d);
    EXPECT_EQ(d.Num_Atoms, 3);
    ASSERT_EQ(d.Atoms.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.Atoms[i], s.Atoms[i]);
    EXPECT_EQ(d.Atoms[1].Site_Letter.str(), "c");
    // Changing the source afterwards must leave the copy alone, which it would not if the two
    // lists shared their records.
    s.Atoms[0].Label = "changed";
    EXPECT_EQ(d.Atoms[0].Label, "Fe_0");

    // A copy that emptied or reallocated its target before reading the source would lose the atoms
    // here, where both are the same list.
    Copy_Atom_List(s, s);  // onto itself
    EXPECT_EQ(s.Num_Atoms, 3);
    ASSERT_EQ(s.Atoms.size(), 3u);
    EXPECT_EQ(s.Atoms[2], Filled_Atom(2));

    Atom_List_Type empty;
    Allocate_Atom_List(0, empty);
    // An empty source is a valid one: the three records that d still holds are dropped.
    Copy_Atom_List(empty, d);
    EXPECT_EQ(d.Num_Atoms, 0);
    EXPECT_TRUE(d.Atoms.empty());
}

// A count larger than the records held is refused, not read past.
TEST(AtomList, CopyOfShortListIsRefused)
{
    Atom_List_Type s, d;
    Allocate_Atom_List(2, s);
    s.Num_Atoms = 5;
    Allocate_Atom_List(4, d);
    // The error flag is shared by the calls on atom lists, so it is cleared first; a flag left by
    // an earlier call would otherwise pass for this one's.
    Clear_Atom_Error();
    Copy_Atom_List(s, d);
    EXPECT_TRUE(Atom_Error);
    // The refusal also empties the target: its four records are gone, so a caller cannot go on
    // with the earlier contents.
    EXPECT_EQ(d.Num_Atoms, 0);
    EXPECT_TRUE(d.Atoms.empty());
    Clear_Atom_Error();
    EXPECT_FALSE(Atom_Error);
    EXPECT_TRUE(Atom_Error_Message.blank());
}

// In a cell with right angles the equivalent U is the mean of the three diagonal terms: (0.01 +
// 0.02 + 0.03) / 3 = 0.02 for the first atom. Its off-diagonal 0.005 adds nothing.
TEST(AtomList, EquivalentU)
{
    halvane::cells::Cell_Type cell;
    halvane::cells::Set_Crystal_Cell({4, 7, 11}, {90, 90, 90}, cell);
    Atom_List_Type a;
    Allocate_Atom_List(2, a);
    a.Atoms[0].U = {0.01f, 0.02f, 0.03f, 0.005f, 0, 0};
    a.Atoms[1].U = {0.03f, 0.03f, 0.03f, 0, 0, 0};
    a.Atoms[1].U_Kind = "beta";  // taken as U all the same
    Set_U_Equivalents(cell, a);
    EXPECT_FLOAT_EQ(a.Atoms[0].U_Equiv, 0.02f);
    EXPECT_FLOAT_EQ(a.Atoms[1].U_Equiv, 0.03f);

    // Num_Atoms, not the number of records, limits the work: with a count of 0 the marker -1 stays
    // although two records are held.
    a.Num_Atoms = 0;
    a.Atoms[0].U_Equiv = -1;
    Set_U_Equivalents(cell, a);
    EXPECT_EQ(a.Atoms[0].U_Equiv, -1.0f);

    Clear_Atom_Error();
    // Three atoms are claimed and two held. The call refuses before it computes anything, so even
    // the first atom, which does exist, keeps its marker.
    a.Num_Atoms = 3;
    Set_U_Equivalents(cell, a);
    EXPECT_TRUE(Atom_Error);
    EXPECT_EQ(a.Atoms[0].U_Equiv, -1.0f);
    Clear_Atom_Error();
}

// A pair text is two members of four characters each. The part of each label before its "_" is
// compared with the members, in either order, and both labels need the "_".
TEST(SpeciesPair, MatchesInEitherOrder)
{
    const Species_Pair fe_o = std::string("Fe  O   ");
    struct Case {
        const char* l1;
        const char* l2;
        const char* pair;
        bool match;
    };
    // Matching goes by beginnings: "Fe" begins both "Fe  " and "Fe2 ", but "Ox" does not begin "O
    // ", so a longer label part fails against a shorter member.
    const Case cases[] = {
        {"Fe_1", "O_2", "Fe  O   ", true},
        {"O_5", "Fe_3", "Fe  O   ", true},  // crosswise
        {"Fe1", "O_2", "Fe  O   ", false},  // no "_" in the first label
        {"Fe_1", "O2", "Fe  O   ", false},
        {"Fe_1", "Fe_2", "Fe  O   ", false},
        {"Fe_1", "O_2", "Fe2 O   ", true},  // a part matches any member it begins
        {"_1", "O_2", "Mn  O   ", true},    // an empty part matches any member
        {"Fe_1", "Ox_2", "Fe  O   ", false},
        {"Abcde_1", "O_2", "AbcdO   ", true},  // long parts compared on their first 4 characters
        {"Fe_1", "O_2", "Fe  O", true},       // a short pair text is blank-padded
    };
    for (const auto& k : cases)
        EXPECT_EQ(Match_Species_Pair(k.l1, k.l2, k.pair), k.match) << k.l1 << " " << k.l2 << " [" << k.pair << "]";
    EXPECT_TRUE(Match_Species_Pair("Fe_1", "O_2", fe_o));
}

// Each label yields one member: the part before "_", or the whole label if it has none, cut or
// blank-padded to four characters. "Ba123456" thus gives "Ba12", and "_x" gives four blanks.
TEST(SpeciesPair, BuiltFromLabels)
{
    struct Case {
        const char* l1;
        const char* l2;
        const char* pair;
    };
    const Case cases[] = {
        {"Fe_1", "Ba12", "Fe  Ba12"},
        {"Mn_12", "O_3", "Mn  O   "},
        {"O", "Ba123456", "O   Ba12"},
        {"Abcdef_1", "_x", "Abcd    "},
        {"", "", "        "},
    };
    for (const auto& k : cases) {
        const Species_Pair p = Get_Species_Pair(k.l1, k.l2);
        EXPECT_EQ(p.str(), k.pair) << k.l1 << " " << k.l2;
        // A built pair matches its own labels only if both contain "_". "Ba12" can be built into a
        // pair without one, but the matcher would reject that label, so such cases are skipped.
        if (std::string(k.l1).find('_') != std::string::npos && std::string(k.l2).find('_') != std::string::npos) {
            EXPECT_TRUE(Match_Species_Pair(k.l1, k.l2, p));
        }
    }
}

// The atom count is n_asym times n_mult, and the neighbour capacity per atom follows from dmax
// alone: the case with no atoms still gets 24.
TEST(CellAtomNeighbours, CapacityFromDistance)
{
    struct Case {
        int n_asym, n_mult;
        float dmax;
        int n, m;
    };
    // Capacity grows about as the cube of the distance: from 3.5 to 5.0 the cube rises 2.9 times,
    // as does 24 to 70. At 1.0 that rule would give less than one place, yet 8 are kept.
    const Case cases[] = {{2, 4, 3.5f, 8, 24}, {2, 4, 5.0f, 8, 70}, {2, 4, 1.0f, 8, 8}, {0, 4, 3.5f, 0, 24}};
    for (const auto& k : cases) {
        Cell_Atom_Neighbours_Type c;
        // Num_Distances is not part of the allocation; the 11 set here must still be there
        // afterwards.
        c.Num_Distances = 11;
        Allocate_Cell_Atom_Neighbours(k.n_asym, k.n_mult, k.dmax, c);
        EXPECT_EQ(c.Num_Atoms, k.n);
        EXPECT_EQ(c.Max_Neighbours, k.m);
        EXPECT_EQ(c.Num_Distances, 11);
        EXPECT_EQ(c.Names.size(), std::size_t(k.n));
        EXPECT_EQ(c.Coords.size(), std::size_t(k.n));
        EXPECT_EQ(c.Free_Values.size(), std::size_t(k.n));
        // The neighbour tables are flat arrays with Max_Neighbours places for each atom, so 8
        // atoms with 24 places make 192 elements.
        EXPECT_EQ(c.Neighbour_Index.size(), std::size_t(k.n * k.m));
        EXPECT_EQ(c.Neighbour_Translation.size(), std::size_t(k.n * k.m));
        EXPECT_EQ(c.Distances.size(), std::size_t(k.n * k.m));
        EXPECT_EQ(c.Distance_Labels.size(), std::size_t(k.n * k.m));
    }
}

// Allocating again for more atoms resizes every array instead of keeping old, smaller ones.
TEST(CellAtomNeighbours, ReallocationResizesAndClears)
{
    Cell_Atom_Neighbours_Type c;
    Allocate_Cell_Atom_Neighbours(1, 2, 1.0f, c);
    // These marks sit at indices that also exist after the second allocation. A plain resize would
    // keep them, so finding blanks and zeros there shows that the arrays were cleared as well.
    c.Names[0] = "Fe_1";
    c.Charges[1] = 3;
    c.Neighbour_Index[0] = 5;
    Allocate_Cell_Atom_Neighbours(3, 4, 3.5f, c);
    EXPECT_EQ(c.Num_Atoms, 12);
    EXPECT_EQ(c.Max_Neighbours, 24);
    EXPECT_EQ(c.Names.size(), 12u);
    EXPECT_EQ(c.Charges.size(), 12u);
    EXPECT_EQ(c.Neighbour_Distance.size(), 12u * 24u);
    EXPECT_TRUE(c.Names[0].blank());
    EXPECT_EQ(c.Charges[1], 0.0f);
    EXPECT_EQ(c.Neighbour_Index[0], 0);

    // Freeing empties the arrays but keeps the count of 12, as releasing an atom list does.
    Free_Cell_Atom_Neighbours(c);
    EXPECT_EQ(c.Num_Atoms, 12);
    EXPECT_TRUE(c.Names.empty());
    EXPECT_TRUE(c.Neighbour_Translation.empty());
    EXPECT_TRUE(c.Distance_Labels.empty());
}

TEST(CellAtomNeighbours, UnholdableSizesAreRefused)
{
    struct Case {
        int n_asym, n_mult;
        float dmax;
    };
    // The first product is 2 to the power 40, which would wrap in 32-bit arithmetic. The NaN and
    // infinite distances have no integer capacity at all, so they must be caught before the
    // conversion to an integer.
    const Case cases[] = {
        {1 << 20, 1 << 20, 3.0f},                               // atom count beyond 32 bits
        {2, 2, std::numeric_limits<float>::quiet_NaN()},
        {2, 2, std::numeric_limits<float>::infinity()},
        {2, 2, 1.0e6f},                                         // capacity beyond 32 bits
    };
    for (const auto& k : cases) {
        Cell_Atom_Neighbours_Type c;
        // Starts from a valid record of two atoms, so the checks below show that a refusal empties
        // what was held before.
        Allocate_Cell_Atom_Neighbours(1, 2, 1.0f, c);
        Clear_Atom_Error();
        Allocate_Cell_Atom_Neighbours(k.n_asym, k.n_mult, k.dmax, c);
        EXPECT_TRUE(Atom_Error);
        EXPECT_EQ(c.Num_Atoms, 0);
        EXPECT_TRUE(c.Names.empty());
        EXPECT_TRUE(c.Neighbour_Index.empty());
    }
    Clear_Atom_Error();
}

TEST(CellAtomNeighbours, ConversionsWithAtomLists)
{
    Atom_List_Type a;
    Allocate_Atom_List(3, a);
    for (int i = 0; i < 3; ++i) a.Atoms[i] = Filled_Atom(i);
    Cell_Atom_Neighbours_Type c;
    // Three atoms times one gives exactly the room the list needs; the conversion fills existing
    // arrays and does not enlarge them.
    Allocate_Cell_Atom_Neighbours(3, 1, 2.0f, c);
    c.Charges = {1, 2, 3};
    Clear_Atom_Error();
    Atom_List_To_Cell_Atom_Neighbours(a, c);
    EXPECT_FALSE(Atom_Error);
    EXPECT_EQ(c.Num_Atoms, 3);
    EXPECT_EQ(c.Names[2], "Fe_2");
    EXPECT_EQ(c.Coords[1], a.Atoms[1].X);
    EXPECT_EQ(c.Free_Values[2][9], 11.0f);
    EXPECT_EQ(c.Charges[2], 3.0f);  // not touched

    c.Names[0] = "O_1";
    c.Moments[0] = 2.5f;
    Atom_List_Type b;
    Allocate_Atom_List(4, b);
    // These values show which fields the conversion back overwrites: Occ, Mult and Biso must
    // change, while Info and the free values past the first ten must stay.
    b.Atoms[0].Free_Vars[20] = 7;
    b.Atoms[0].Occ = 0.3f;
    b.Atoms[0].Mult = 6;
    b.Atoms[0].Biso = 2;
    b.Atoms[0].Info = "kept";
    Cell_Atom_Neighbours_To_Atom_List(c, b);
    // The count is taken from the cell record, so the list reports three atoms although it was
    // allocated for four.
    EXPECT_EQ(b.Num_Atoms, 3);
    EXPECT_EQ(b.Atoms[0].Label, "O_1");
    // The chemical symbol is the first two characters of the label as they stand, so "O_1" gives
    // "O_" with the underscore included.
    EXPECT_EQ(b.Atoms[0].Chem_Symbol, "O_");
    EXPECT_EQ(b.Atoms[2].Chem_Symbol, "Fe");
    // Occ, Mult and Biso have no source in the cell record and are set to 1, 1 and 0, whatever the
    // list held.
    EXPECT_EQ(b.Atoms[0].Occ, 1.0f);
    EXPECT_EQ(b.Atoms[0].Mult, 1);
    EXPECT_EQ(b.Atoms[0].Biso, 0.0f);
    EXPECT_EQ(b.Atoms[0].Moment, 2.5f);
    // Charges are carried in this direction, though the conversion from list to cell record leaves
    // them alone.
    EXPECT_EQ(b.Atoms[2].Charge, 3.0f);
    EXPECT_EQ(b.Atoms[1].Free_Vars[0], 1.0f);
    EXPECT_EQ(b.Atoms[0].Free_Vars[20], 7.0f);  // beyond the ten cell values: kept
    EXPECT_EQ(b.Atoms[0].Info, "kept");
}

// The caller's records must hold the atoms asked of them; too small ones are left unchanged.
TEST(CellAtomNeighbours, TooSmallRecordsAreRefused)
{
    Atom_List_Type a;
    Allocate_Atom_List(5, a);
    Cell_Atom_Neighbours_Type c;
    Allocate_Cell_Atom_Neighbours(2, 1, 2.0f, c);
    Clear_Atom_Error();
    Atom_List_To_Cell_Atom_Neighbours(a, c);
    EXPECT_TRUE(Atom_Error);
    EXPECT_EQ(c.Num_Atoms, 2);

    // Now the other direction: six cell atoms do not fit into five records. The refusal comes
    // before the first write, so record 0 is still a default one.
    Allocate_Cell_Atom_Neighbours(6, 1, 2.0f, c);
    Clear_Atom_Error();
    Cell_Atom_Neighbours_To_Atom_List(c, a);
    EXPECT_TRUE(Atom_Error);
    EXPECT_EQ(a.Num_Atoms, 5);
    EXPECT_EQ(a.Atoms[0], Atom_Type{});

    Allocate_Atom_List(8, a);
    a.Num_Atoms = 10;  // a count beyond the records held
    Clear_Atom_Error();
    Atom_List_To_Cell_Atom_Neighbours(a, c);
    EXPECT_TRUE(Atom_Error);
    Clear_Atom_Error();

    // An empty list is no error. It sets the count to 0 even though the cell record has room for
    // six atoms.
    Allocate_Atom_List(0, a);
    Atom_List_To_Cell_Atom_Neighbours(a, c);
    EXPECT_FALSE(Atom_Error);
    EXPECT_EQ(c.Num_Atoms, 0);
}
