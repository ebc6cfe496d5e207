// Neighbour tables: NaCl, Si and CsCl coordination, random P-1, P21/c, C2/c and R-3m structures
// against cctbx's pair search (every image within the distance, by every routine),
// the search order, the update after a move, capacities and refused input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "halvane/structure/coordination.h"
#include "halvane/structure/distance_angle_listing.h"
#include "halvane/structure/distance_restraints.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "structure_fixtures.h"

using namespace halvane;
using namespace halvane::geometry;
using structure_fixture::Atom;
using structure_fixture::Atoms;
using structure_fixture::Cell;
using structure_fixture::Structure;
using math3d::Vec3_SP;

namespace {

// The routines under test leave their result in the same global, Coordination_Info, so one set of
// checks can serve them. Looping over these values runs the same input through different searches.
enum class Routine { Listing, Table, Restraints };

// The text goes into the trace and failure messages, so that a failure inside a loop over routines
// tells which one filled the table.
std::string Name(Routine r)
{
    return r == Routine::Listing ? "List_Distances_Angles" : r == Routine::Table ? "Set_Coordination_List"
                                                                                 : "List_Distances_Restraints";
}

// Fills the global table by one routine, replacing what the previous call left there. The angle
// distance is 0 and no output unit is given, so the listing routines serve here purely as
// searches.
void Fill(Routine r, float dmax, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& g,
          const atoms::Atom_List_Type& a)
{
    switch (r) {
    case Routine::Listing:
        List_Distances_Angles(dmax, 0.0f, cell, g, a);
        break;
    case Routine::Restraints:
        List_Distances_Restraints(dmax, 0.0f, cell, g, a);
        break;
    case Routine::Table: {
        // The allocation writes the capacity it chose into m, and the fill takes that number as
        // its limit. The order matters: Set_Coordination_List refuses a table that was allocated
        // for another number of atoms.
        int m = 0;
        Allocate_Coordination_Info(a, g.Multiplicity, dmax, m);
        Set_Coordination_List(m, dmax, cell, g, a);
        break;
    }
    }
    // A fatal assertion in a void helper leaves this helper alone. The calling test goes on and
    // reads whatever the table holds, so its own checks may fail after this one.
    ASSERT_FALSE(Geometry_Error) << Geometry_Error_Text.trimmed();
}

// (neighbour atom, distance) of every slot of atom i, sorted.
std::vector<std::pair<int, double>> Table_Of(int i)
{
    std::vector<std::pair<int, double>> v;
    // Slots and atoms count from 1 in the table, while the vectors of the tests count from 0.
    for (int s = 1; s <= Coordination_Info.Coordination_Number(i); ++s)
        v.push_back({Coordination_Info.Coord_Atom(s, i), Coordination_Info.Coord_Distance(s, i)});
    // Pairs sort by atom number and then by distance. That takes the search order out of the
    // comparison with the reference; Expect_Search_Order tests the order separately.
    std::sort(v.begin(), v.end());
    return v;
}

// Compares the table with every reference image, atom by atom; where the table holds
// operators, image positions too.
void Compare(Routine r, const Structure& s, const symmetry::Space_Group_Type& g)
{
    EXPECT_EQ(Coordination_Info.Atom_Count, s.atoms.Num_Atoms);
    for (int i = 1; i <= s.atoms.Num_Atoms; ++i) {
        SCOPED_TRACE(s.name + " " + Name(r) + " atom " + std::to_string(i));
        std::vector<std::pair<int, double>> ref;
        std::vector<structure_fixture::Pair> images;
        for (const auto& p : s.pairs) {
            // The reference holds the pairs of the whole structure in one list, and p.i names the
            // central atom. The pair as a whole is kept too, as its position p.x is needed for the
            // check by operator.
            if (p.i != i) continue;
            ref.push_back({p.k, p.d});
            images.push_back(p);
        }
        std::sort(ref.begin(), ref.end());
        const auto got = Table_Of(i);
        EXPECT_EQ(got.size(), ref.size());
        // Unequal counts are reported above. Going on to the next atom keeps the loop below from
        // indexing past the shorter vector and still lets the remaining atoms be compared.
        if (got.size() != ref.size()) continue;
        for (std::size_t n = 0; n < got.size(); ++n) {
            EXPECT_EQ(got[n].first, ref[n].first);
            // The tolerance is relative: at 2.82 it allows about 0.00006. Two nearly equal
            // distances to one atom may sort in another order than in the reference without harm,
            // since both lie within it.
            EXPECT_NEAR(got[n].second, ref[n].second, 2e-5 * ref[n].second);
        }
        // A table filled by List_Distances_Angles is judged by atom and distance alone, so the
        // operator and translation of its slots are not read.
        if (r == Routine::Listing) continue;
        // Each slot is one reference image, by operator and translation.
        for (int sl = 1; sl <= Coordination_Info.Coordination_Number(i); ++sl) {
            const int k = Coordination_Info.Coord_Atom(sl, i), j = Coordination_Info.Coord_Operator(sl, i);
            // Rebuilds the image from the slot: operator j applied to atom k, with the translation
            // added below. Operator and atom numbers count from 1 and the vectors from 0, hence j
            // - 1 and k - 1.
            const Vec3_SP y = symmetry::Apply_Symmetry_Operator(g.Ops[j - 1], s.atoms.Atoms[k - 1].X);
            int matches = 0;
            for (const auto& p : images) {
                bool same = p.k == k;
                // Positions are compared as they stand, not reduced into one cell. An image with
                // the right operator but a translation one cell off differs by 1 in a coordinate
                // and does not match.
                for (int l = 1; l <= 3; ++l) same &= std::fabs(p.x[l - 1] - (y[l - 1] + Coordination_Info.Coord_Translation(l, sl, i))) < 1e-5;
                matches += same;
            }
            // No match would mean an image the reference does not know; two would mean that two
            // reference pairs fall on one position.
            EXPECT_EQ(matches, 1) << "slot " << sl;
        }
    }
}

// The slots of every atom follow the search: atom, then operator, then t1, t2, t3.
void Expect_Search_Order(bool with_operators)
{
    // The inner loop starts at slot 2 and compares each slot with the one before, so atoms with no
    // slot or a single one pass without a check.
    for (int i = 1; i <= Coordination_Info.Atom_Count; ++i)
        for (int s = 2; s <= Coordination_Info.Coordination_Number(i); ++s) {
            // Tuples compare field by field from the left, which is the nesting of the search
            // loops. Without operators the last four fields are constant and the atom number alone
            // decides.
            auto key = [&](int sl) {
                const auto& c = Coordination_Info;
                return with_operators ? std::make_tuple(c.Coord_Atom(sl, i), c.Coord_Operator(sl, i), c.Coord_Translation(1, sl, i),
                                                        c.Coord_Translation(2, sl, i), c.Coord_Translation(3, sl, i))
                                      : std::make_tuple(c.Coord_Atom(sl, i), 0, 0.0f, 0.0f, 0.0f);
            };
            // With operators no two slots may share a key, so the order is strict and a slot
            // listed twice fails. Without them several images of one atom have the same key, as
            // the six Cl around Na do, and equality must be allowed.
            if (with_operators) EXPECT_LT(key(s - 1), key(s)) << "atom " << i << " slot " << s;
            else EXPECT_LE(key(s - 1), key(s)) << "atom " << i << " slot " << s;
        }
}

}  // namespace

// Known coordination shells: half the cube edge in NaCl, a quarter of the body diagonal in Si,
// half of it in CsCl. For Si an edge of 5.431 gives 5.431 x sqrt(3) / 4 = 2.3517.
TEST(Coordination, RockSaltDiamondAndCaesiumChloride)
{
    struct Case {
        std::string name;
        int atom;
        int count;
        double distance;
    };
    const auto all = structure_fixture::Read_Structures(15);
    for (const Case& c : {Case{"NaCl", 1, 6, 2.82}, Case{"NaCl", 2, 6, 2.82}, Case{"Si", 1, 4, 2.3517},
                          Case{"CsCl", 1, 8, 3.5706}, Case{"CsCl", 2, 8, 3.5706}}) {
        const Structure& s = *std::find_if(all.begin(), all.end(), [&](const Structure& x) { return x.name == c.name; });
        const auto g = bremtok_test::Group_From_Hall(s.hall);
        for (Routine r : {Routine::Listing, Routine::Table, Routine::Restraints}) {
            SCOPED_TRACE(c.name + " " + Name(r));
            Fill(r, s.dmax, Cell(s.cell), g, s.atoms);
            // The count is asserted before the loop so that slots beyond the filled ones are not
            // read. The whole shell must lie at one distance, whatever the order of its slots.
            ASSERT_EQ(Coordination_Info.Coordination_Number(c.atom), c.count);
            for (int n = 1; n <= c.count; ++n) EXPECT_NEAR(Coordination_Info.Coord_Distance(n, c.atom), c.distance, 1e-4);
        }
    }
}

// Runs each structure in two Cartesian frames through the three routines. Turning the axes changes
// neither distances nor fractional positions, so one reference serves both frames.
TEST(Coordination, RandomStructuresAgainstAnIndependentPairSearch)
{
    std::map<std::string, int> groups;
    for (const Structure& s : structure_fixture::Read_Structures(15)) {
        const auto g = bremtok_test::Group_From_Hall(s.hall);
        // The part of the name before the first underscore is the family; a name without one
        // counts whole, since find then gives npos.
        ++groups[s.name.substr(0, s.name.find('_'))];
        for (const std::string frame : {"A", "C"}) {
            const cells::Cell_Type cell = Cell(s.cell, frame);
            for (Routine r : {Routine::Listing, Routine::Table, Routine::Restraints}) {
                Fill(r, s.dmax, cell, g, s.atoms);
                // Images that an operator carries a cell away included.
                Compare(r, s, g);
                // The flag is false for the listing, whose order is tested by atom number alone.
                Expect_Search_Order(r != Routine::Listing);
            }
        }
    }
    // Three simple structures and four families of random ones make seven. The count fails if a
    // family drops out of the data, which the loop itself would not notice.
    EXPECT_EQ(groups.size(), 7u);
}

// Moves one atom, lets Update_Coordination_Atom repair the table, and compares it slot by slot
// with a table built anew from the moved list. The slots of the other atoms are compared too, as
// their distances to the moved atom change with it.
TEST(Coordination, UpdateAfterAMoveMatchesAFreshTable)
{
    for (const Structure& s : structure_fixture::Read_Structures(15)) {
        // rfind with position 0 can match at the start only, so this keeps the names that begin
        // with either symbol.
        if (s.name.rfind("P21/c", 0) != 0 && s.name.rfind("C2/c", 0) != 0) continue;
        SCOPED_TRACE(s.name);
        const auto g = bremtok_test::Group_From_Hall(s.hall);
        const cells::Cell_Type cell = Cell(s.cell);
        atoms::Atom_List_Type moved = s.atoms;
        int m = 0;
        Allocate_Coordination_Info(moved, g.Multiplicity, s.dmax, m);
        Set_Coordination_List(m, s.dmax, cell, g, moved);
        // Index 1 of the vector is atom 2 of the table, the number passed to the update below.
        moved.Atoms[1].X[0] += 0.05f;
        moved.Atoms[1].X[2] -= 0.03f;
        Update_Coordination_Atom(2, m, s.dmax, cell, g, moved);
        ASSERT_FALSE(Geometry_Error);
        // A copy is needed: the next call fills the same global anew, and a reference would
        // compare the fresh table with itself.
        const Coordination_Info_Type updated = Coordination_Info;
        Set_Coordination_List(m, s.dmax, cell, g, moved);
        for (int i = 1; i <= moved.Num_Atoms; ++i) {
            ASSERT_EQ(updated.Coordination_Number(i), Coordination_Info.Coordination_Number(i)) << "atom " << i;
            for (int sl = 1; sl <= updated.Coordination_Number(i); ++sl) {
                EXPECT_EQ(updated.Coord_Atom(sl, i), Coordination_Info.Coord_Atom(sl, i));
                EXPECT_EQ(updated.Coord_Operator(sl, i), Coordination_Info.Coord_Operator(sl, i));
                // Exact equality, with no tolerance: the update has to arrive at the same bits as
                // the full search, in the same slot.
                EXPECT_EQ(updated.Coord_Distance(sl, i), Coordination_Info.Coord_Distance(sl, i));
            }
        }
    }
}

// In a cube of edge 3 the first shell is six images at 3.0 and the next lies at 3 x sqrt(2) =
// 4.24, so a maximum of 3.1 takes exactly six.
TEST(Coordination, OneAtomInPrimitiveCubicCells)
{
    const auto p1 = bremtok_test::Group("P 1");
    const atoms::Atom_List_Type one = Atoms({Atom("Fe", {0, 0, 0})});
    for (Routine r : {Routine::Listing, Routine::Table, Routine::Restraints}) {
        SCOPED_TRACE(Name(r));
        Fill(r, 3.1f, Cell({3, 3, 3, 90, 90, 90}), p1, one);
        ASSERT_EQ(Coordination_Info.Coordination_Number(1), 6);
        for (int s = 1; s <= 6; ++s) {
            EXPECT_FLOAT_EQ(Coordination_Info.Coord_Distance(s, 1), 3.0f);
            // The sum of the absolute translations is 1 only for a step of one cell along one
            // axis; a face diagonal would give 2.
            float t = 0;
            for (int l = 1; l <= 3; ++l) t += std::fabs(Coordination_Info.Coord_Translation(l, s, 1));
            EXPECT_EQ(t, 1.0f);
        }
        // A distance equal to the maximum is taken.
        Fill(r, 3.0f, Cell({3, 3, 3, 90, 90, 90}), p1, one);
        EXPECT_EQ(Coordination_Info.Coordination_Number(1), 6);
        Fill(r, 2.9f, Cell({3, 3, 3, 90, 90, 90}), p1, one);
        EXPECT_EQ(Coordination_Info.Coordination_Number(1), 0);
        // Zero and negative distances find nothing.
        Fill(r, -1.0f, Cell({3, 3, 3, 90, 90, 90}), p1, one);
        // Fill also asserts that no error was raised: a negative distance is an empty search, not
        // refused input.
        EXPECT_EQ(Coordination_Info.Coordination_Number(1), 0);
    }
    // Two atoms on one site are not neighbours of each other.
    const atoms::Atom_List_Type twins = Atoms({Atom("Fe1", {0.2f, 0.2f, 0.2f}), Atom("Fe2", {0.2f, 0.2f, 0.2005f})});
    // The two sites are 0.0005 x 3 = 0.0015 apart, which counts as the same place. The maximum of
    // 2.0 stays below the edge of 3, so no lattice image can enter the count either.
    for (Routine r : {Routine::Listing, Routine::Table, Routine::Restraints}) {
        Fill(r, 2.0f, Cell({3, 3, 3, 90, 90, 90}), p1, twins);
        EXPECT_EQ(Coordination_Info.Coordination_Number(1), 0) << Name(r);
        EXPECT_EQ(Coordination_Info.Coordination_Number(2), 0) << Name(r);
    }
}

TEST(Coordination, ImagesOnSpecialPositionsCountOnce)
{
    // An atom on the 4-fold axis of P4/mmm: its eight operators map it onto two sites of the
    // axis; each image is listed once, by whichever operator met it first.
    const auto g = bremtok_test::Group("P 4/m m m");
    const atoms::Atom_List_Type a = Atoms({Atom("Cu", {0, 0, 0.2f})});
    for (Routine r : {Routine::Listing, Routine::Table, Routine::Restraints}) {
        Fill(r, 3.9f, Cell({3.8f, 3.8f, 10, 90, 90, 90}), g, a);
        // Four along a and b at 3.8, the image through the mirror at 0.4 c = 4.0 is out of range.
        EXPECT_EQ(Coordination_Info.Coordination_Number(1), 4) << Name(r);
        // The fifth neighbour is the image at z = -0.2, at 4.0 along c. The one at z = 0.8 is 6.0
        // away and the diagonal of a and b measures 5.37, so both stay outside.
        Fill(r, 4.05f, Cell({3.8f, 3.8f, 10, 90, 90, 90}), g, a);
        EXPECT_EQ(Coordination_Info.Coordination_Number(1), 5) << Name(r);
    }
}

TEST(Coordination, CapacityOfTheTable)
{
    // A 0.5 A cell holds some 270 lattice points within 2 A, the table room for 125.
    const auto p1 = bremtok_test::Group("P 1");
    // The room for 125 follows from the size rule: (2.0 / 0.4)^3 = 125, against one atom times one
    // operator.
    const cells::Cell_Type tiny = Cell({0.5f, 0.5f, 0.5f, 90, 90, 90});
    const atoms::Atom_List_Type one = Atoms({Atom("Fe_long_label", {0, 0, 0})});
    List_Distances_Angles(2.0f, 0.0f, tiny, p1, one);
    EXPECT_TRUE(Geometry_Error);
    EXPECT_EQ(Geometry_Error_Text.trimmed(), " => Too many distances around atom: Fe_lo");
    EXPECT_EQ(Coordination_Info.Max_Coordination, 125);
    // On overflow the atom is left with no neighbours, not with the 125 that fitted.
    EXPECT_EQ(Coordination_Info.Coordination_Number(1), 0);

    List_Distances_Restraints(2.0f, 0.0f, tiny, p1, one);
    // This routine shows six characters of the label in its message, where the other two show
    // five.
    EXPECT_EQ(Geometry_Error_Text.trimmed(), " => Too many distances around atom: Fe_lon");
    EXPECT_EQ(Coordination_Info.Coordination_Number(1), 0);

    int m = 0;
    Allocate_Coordination_Info(one, 1, 2.0f, m);
    EXPECT_EQ(m, 125);
    Set_Coordination_List(m, 2.0f, tiny, p1, one);
    EXPECT_TRUE(Geometry_Error);
    EXPECT_EQ(Geometry_Error_Text.trimmed(), " => Too many distances around atom: Fe_lo");
    EXPECT_EQ(Coordination_Info.Coordination_Number(1), 0);
    // A smaller capacity than the table's is kept too.
    Allocate_Coordination_Info(one, 1, 3.1f, m);
    // Six neighbours lie within 3.1, one more than the 5 passed here. The table itself has far
    // more room, (3.1 / 0.4)^3 being about 465, so it is the argument that limits the fill.
    Set_Coordination_List(5, 3.1f, Cell({3, 3, 3, 90, 90, 90}), p1, one);
    EXPECT_TRUE(Geometry_Error);

    // The size rule: the larger of atoms times multiplicity and (dmax / 0.4)^3.
    Allocate_Coordination_Info(Atoms({Atom("A", {}), Atom("B", {})}), 48, 1.0f, m);
    // Two atoms times 48 give 96, more than (1.0 / 0.4)^3, which is about 15.6.
    EXPECT_EQ(m, 96);
    EXPECT_EQ(Coordination_Info.Atom_Count, 2);
    Deallocate_Coordination_Info();
    EXPECT_EQ(Coordination_Info.Atom_Count, 0);
    EXPECT_EQ(Coordination_Info.Max_Coordination, 0);
    EXPECT_FALSE(Coordination_Info.Coord_Atom.allocated());
}

// Each case spoils one thing in an otherwise good input, and each routine must answer with
// Geometry_Error instead of looping or reading past a vector.
TEST(Coordination, RefusedInputNeverCrashesNorHangs)
{
    const auto p1 = bremtok_test::Group("P 1");
    const cells::Cell_Type cubic = Cell({3, 3, 3, 90, 90, 90});
    const atoms::Atom_List_Type one = Atoms({Atom("Fe", {0, 0, 0})});
    struct Case {
        std::string what;
        float dmax;
        cells::Cell_Type cell;
        symmetry::Space_Group_Type group;
        atoms::Atom_List_Type atoms;
    };
    // These copies announce more than they hold: three atoms with one in the vector, four
    // operators with those of P 1.
    atoms::Atom_List_Type short_list = one;
    short_list.Num_Atoms = 3;
    symmetry::Space_Group_Type short_group = p1;
    short_group.Multiplicity = 4;
    short_group.Num_Reduced_Ops = 4;
    symmetry::Space_Group_Type no_symbols = bremtok_test::Group("P -1");
    // Only the texts are cut; the operators of P -1 stay complete. The group is therefore good for
    // a search but not for a printed listing.
    no_symbols.Op_Symbols.resize(1);
    // The sizes are chosen to be out of reach: (1000 / 0.4)^3 is about 1.6e10 slots, more than a
    // 32-bit int can count, and 10 A in a cell of 0.01 A spans a thousand cells each way.
    const std::vector<Case> cases = {
        {"a huge table", 1000.0f, cubic, p1, one},
        {"a distance that is no number", std::nanf(""), cubic, p1, one},
        {"an infinite distance", INFINITY, cubic, p1, one},
        {"a cell of a hundredth of an angstrom", 10.0f, Cell({0.01f, 0.01f, 0.01f, 90, 90, 90}), p1, one},
        {"a cell never built", 3.0f, cells::Cell_Type{}, p1, one},
        {"more atoms counted than held", 3.0f, cubic, p1, short_list},
        {"more operators counted than held", 3.0f, cubic, short_group, one},
        {"a position that is no number", 3.0f, cubic, p1, Atoms({Atom("Fe", {0, std::nanf(""), 0})})},
        {"a position far out", 3.0f, cubic, p1, Atoms({Atom("Fe", {0, 0, 2.0e6f})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List_Distances_Angles(c.dmax, 3.0f, c.cell, c.group, c.atoms, 6);
        EXPECT_TRUE(Geometry_Error);
        List_Distances_Restraints(c.dmax, 3.0f, c.cell, c.group, c.atoms);
        EXPECT_TRUE(Geometry_Error);
        int m = 0;
        // The table is allocated for a harmless distance, at most 4.0, while the fill gets the
        // original one. Set_Coordination_List thus has to refuse the distance itself. NaN and
        // infinity fail isfinite and become 3.0.
        Allocate_Coordination_Info(c.atoms, c.group.Multiplicity, std::isfinite(c.dmax) ? std::min(c.dmax, 4.0f) : 3.0f, m);
        Set_Coordination_List(m, c.dmax, c.cell, c.group, c.atoms);
        EXPECT_TRUE(Geometry_Error);
    }
    // A listing needs an operator text for every operator it walks.
    List_Distances_Angles(3.0f, 0.0f, cubic, no_symbols, one, 6);
    EXPECT_TRUE(Geometry_Error);
    List_Distances_Angles(3.0f, 0.0f, cubic, no_symbols, one);
    // Without a unit no operator text is printed, so the same group is accepted. The flag is false
    // although the call before set it: a listing starts by clearing it.
    EXPECT_FALSE(Geometry_Error);

    // The table must have been allocated for the list, and the atom must be in it.
    int m = 0;
    Allocate_Coordination_Info(Atoms({Atom("A", {}), Atom("B", {})}), 1, 3.0f, m);
    Set_Coordination_List(m, 3.0f, cubic, p1, one);
    // The table was made for two atoms and the list has one.
    EXPECT_TRUE(Geometry_Error);
    Allocate_Coordination_Info(one, 1, 3.1f, m);
    Update_Coordination_Atom(2, m, 3.1f, cubic, p1, one);
    EXPECT_TRUE(Geometry_Error);
    Update_Coordination_Atom(1, m, 3.1f, cubic, p1, one);
    EXPECT_FALSE(Geometry_Error);
    // The update works on a freshly allocated table too, with no full fill before it, and finds
    // the six neighbours of the cube.
    EXPECT_EQ(Coordination_Info.Coordination_Number(1), 6);
}

TEST(Coordination, DistanceSigmasFollowTheCellsOwnFrame)
{
    // Two atoms of each case in P1: the deviation of their distance is the numerical one in
    // either Cartesian frame of the cell, oblique cells included.
    const auto p1 = bremtok_test::Group("P 1");
    int oblique = 0;
    for (const structure_fixture::Sigma_Case& t : structure_fixture::Sigma_Cases()) {
        // Counted once per case, outside the loop over the frames.
        oblique += t.system == "triclinic" || t.system == "monoclinic" || t.system == "trigonal" || t.system == "hexagonal";
        for (const std::string frame : {"A", "C"}) {
            SCOPED_TRACE(t.system + " frame " + frame);
            const cells::Cell_Type cell = Cell(t.cell, frame, t.cell_lengths_std, t.cell_angles_std);
            const atoms::Atom_List_Type two = Atoms({Atom("X1", t.x[0], t.s[0]), Atom("X2", t.x[1], t.s[1])});
            // The margin of 0.01 keeps the wanted pair inside the maximum when its distance is
            // rounded to float.
            List_Distances_Restraints(static_cast<float>(t.d12) + 0.01f, 0.0f, cell, p1, two);
            ASSERT_FALSE(Geometry_Error);
            cells::Cell_Matrix_Derivatives own;
            cells::Get_Cartesian_Matrix_Derivatives(cell, own, frame);
            // The call leaves in Frame_Derivatives the matrices it worked with. They must equal
            // those of the frame the cell was built in, or the deviations of an oblique cell would
            // be taken along the wrong axes.
            EXPECT_EQ(Frame_Derivatives, own);
            int found = 0;
            for (int s = 1; s <= Coordination_Info.Coordination_Number(1); ++s) {
                if (Coordination_Info.Coord_Atom(s, 1) != 2) continue;
                float t_sum = 0;
                for (int l = 1; l <= 3; ++l) t_sum += std::fabs(Coordination_Info.Coord_Translation(l, s, 1));
                // Other slots may hold translated images of X2. In P1 the pair with zero
                // translation is the one t.d12 and t.sd12 describe.
                if (t_sum != 0.0f) continue;
                ++found;
                EXPECT_NEAR(Coordination_Info.Coord_Distance(s, 1), t.d12, 2e-6 * t.d12);
                EXPECT_NEAR(Coordination_Info.Coord_Distance_Sigma(s, 1), t.sd12, 2e-4 * t.sd12);
            }
            // Without this count the checks above would pass unseen if the pair were missing from
            // the table.
            EXPECT_EQ(found, 1);
        }
    }
    // Pins the number of oblique cases, so that a shorter set of cases cannot pass for a full one.
    EXPECT_EQ(oblique, 160);
}

TEST(Coordination, ALargeDistanceInASmallCell)
{
    // One atom in a 1.3 A cubic cell within 40 A: every lattice point n with 0 < 1.3 |n| <= 40,
    // some 122000 images of one atom, each tested against those found before.
    const auto p1 = bremtok_test::Group("P 1");
    int expected = 0;
    // 31 steps reach 40.3, just past the maximum, so the cube of indices encloses the whole
    // sphere.
    for (int i = -31; i <= 31; ++i)
        for (int j = -31; j <= 31; ++j)
            for (int k = -31; k <= 31; ++k) {
                // Computed in float, as the table's distances are; the test d > 0 leaves out the
                // atom itself.
                const float d = 1.3f * std::sqrt(static_cast<float>(i * i + j * j + k * k));
                expected += d > 0.0f && d <= 40.0f;
            }
    ASSERT_GT(expected, 120000);
    for (Routine r : {Routine::Listing, Routine::Table}) {
        // The size rule gives (40 / 0.4)^3, a million slots, so the capacity does not limit this
        // search.
        Fill(r, 40.0f, Cell({1.3f, 1.3f, 1.3f, 90, 90, 90}), p1, Atoms({Atom("Fe", {0, 0, 0})}));
        EXPECT_EQ(Coordination_Info.Coordination_Number(1), expected) << Name(r);
    }
}
