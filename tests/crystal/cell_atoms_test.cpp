// Atoms in the unit cell: counts and occupancies at every Wyckoff site of every setting against
// cctbx multiplicities, labels, reduction, inactive atoms, listings and caller sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/atoms.h"
#include "common/capture.h"
#include "halvane/crystal/cell_atoms.h"
#include "kvec_fixtures.h"

using namespace halvane;
using namespace halvane::atoms;
using bremtok_test::List_Of;
using kvec_fixture::Group;
using symmetry::Space_Group_Type;

namespace {

// Charge and moment are the same fixed values for each atom made here, so the listing test can
// expect Q = 2.000 and M = 1.500 on its atom rows. The chemical symbol is just the first character
// of the label: "Fe1" gets "F".
Atom_Type Make_Atom(const std::string& label, const Vec3_SP& x, float occ = 1.0f)
{
    Atom_Type a;
    a.Label = label;
    a.Chem_Symbol = label.substr(0, 1);
    a.X = x;
    a.Occ = occ;
    a.Charge = 2.0f;
    a.Moment = 1.5f;
    return a;
}

// The four arrays are parallel and get the same length n. That length is the room the caller
// offers: Get_Cell_Point_List fills the points in place and reports an error when they do not fit,
// so a test picks n to be enough or deliberately too small.
Cell_Atom_Neighbours_Type Points_For(int n)
{
    Cell_Atom_Neighbours_Type c;
    c.Names.resize(n);
    c.Coords.resize(n);
    c.Charges.resize(n);
    c.Moments.resize(n);
    return c;
}

TEST(CellAtoms, EveryWyckoffSiteAgainstCctbx)
{
    const auto rows = kvec_fixture::Read("constraints_sites.txt", 3972, 0);
    ASSERT_EQ(rows.size(), 612u);
    int sites = 0;
    for (const auto& row : rows) {
        const Space_Group_Type g = Group(row.hall);
        for (const auto& s : row.sites) {
            SCOPED_TRACE(row.hall + " site " + s.letter);
            Atom_List_Type one = List_Of({Make_Atom("Fe1", s.x, 0.5f)});
            Atom_List_Type cell;
            // Atom_Error is shared state that outlasts a call. Clearing it here makes the check at
            // the end of the loop body speak for this site's calls and not for an earlier site's.
            Clear_Atom_Error();
            Expand_Atom_List_To_Cell(g, one, cell, true);
            ASSERT_EQ(cell.Num_Atoms, s.multiplicity);
            // Operators that map the site onto itself merge into one record and their occupancies
            // add up. With 0.5 given, a stabiliser of 1 leaves 0.5, and a stabiliser of 4 gives
            // 2.0; the sum is not capped at 1.
            for (const auto& a : cell.Atoms) EXPECT_FLOAT_EQ(a.Occ, 0.5f * static_cast<float>(s.stabiliser));

            Cell_Atom_Neighbours_Type pts = Points_For(s.multiplicity);
            Get_Cell_Point_List(6, false, false, g, one, pts);
            // The call writes the multiplicity back into the input atom. With the last flag false
            // it counts a primitive cell, so the centring factor has to be multiplied in. This
            // must be checked before the next call, which overwrites Mult with the count for the
            // whole cell.
            EXPECT_EQ(one.Atoms[0].Mult * g.Num_Centring, s.multiplicity);
            Get_Cell_Point_List(6, false, true, g, one, pts);
            EXPECT_EQ(one.Atoms[0].Mult, s.multiplicity);
            EXPECT_EQ(pts.Num_Atoms, s.multiplicity);

            Atom_Images_List_Type images;
            Get_Atoms_In_Conventional_Cell(g, cells::Cell_Type{}, one, images);
            ASSERT_EQ(images.Num_Atoms, 1);
            EXPECT_EQ(images.Atoms[0].Mult, s.multiplicity);
            // The range is half open: a coordinate that comes out as exactly 1 must be folded to
            // 0, or the same point could appear at both ends of the cell.
            for (const auto& x : images.Atoms[0].Coords)
                for (float c : x) EXPECT_TRUE(c >= 0.0f && c < 1.0f);
            EXPECT_FALSE(Atom_Error);
            ++sites;
        }
    }
    // Without this floor the test would pass with nothing compared if the rows carried no sites.
    EXPECT_GT(sites, 3900);
}

TEST(CellAtoms, LabelsReductionAndInactiveAtoms)
{
    const Space_Group_Type g = Group("-P 1");
    // Despite the variable's name this atom stays active; N1 below is the one switched off.
    Atom_Type off = Make_Atom("O1", {0.1f, 0.2f, 0.3f});
    Atom_Type gone = Make_Atom("N1", {0.3f, 0.3f, 0.3f});
    gone.Active = false;
    Atom_List_Type in = List_Of({Make_Atom("Fe1", {0, 0, 0}, 0.25f), gone, off, Make_Atom("C1", {-0.25f, 1.75f, 0.5f})});
    Atom_List_Type cell;
    Expand_Atom_List_To_Cell(g, in, cell, false);
    // Fe1 on the inversion centre gives one record, O1 and C1 give two each, and the inactive N1
    // gives none: 1 + 2 + 2 = 5.
    ASSERT_EQ(cell.Num_Atoms, 5);
    EXPECT_EQ(cell.Atoms[0].Label, "Fe1");
    EXPECT_FLOAT_EQ(cell.Atoms[0].Occ, 0.5f);  // the inversion maps the origin onto itself
    EXPECT_EQ(cell.Atoms[1].Label, "O1");
    // The first record of an atom keeps the bare label and numbering starts at _2. The image lists
    // further down differ: there the first point is already _1.
    EXPECT_EQ(cell.Atoms[2].Label, "O1_2");
    EXPECT_EQ(cell.Atoms[2].Mult, 1);
    // The inverted -0.1 is moved up by one cell. Neither number is exact in binary, hence the
    // tolerance, while the quarters of C1 below come out exactly.
    EXPECT_NEAR(cell.Atoms[2].X[0], 0.9f, 1e-6f);
    EXPECT_EQ(cell.Atoms[3].Label, "C1");
    // The atom's own position is reduced too, not just its images: -0.25 goes up to 0.75 and 1.75
    // comes down to 0.75.
    EXPECT_FLOAT_EQ(cell.Atoms[3].X[0], 0.75f);
    EXPECT_FLOAT_EQ(cell.Atoms[3].X[1], 0.75f);
    EXPECT_EQ(cell.Atoms[4].Label, "C1_2");

    Atom_Images_List_Type images;
    Get_Atoms_In_Conventional_Cell(g, cells::Cell_Type{}, in, images);
    ASSERT_EQ(images.Num_Atoms, 4);  // the inactive atom too
    EXPECT_EQ(images.Atoms[1].Labels[0], "N1_1");
    EXPECT_EQ(images.Atoms[1].Mult, 2);
    EXPECT_EQ(images.Atoms[1].Chem_Symbol, "N");

    // A general position of P m -3 m: 48 records, named up to _48.
    Atom_List_Type gen = List_Of({Make_Atom("O1", {0.11f, 0.23f, 0.37f})});
    // The list still holds the five records from above, so the count of 48 also shows that old
    // contents are replaced and not added to.
    Expand_Atom_List_To_Cell(Group("-P 4 2 3"), gen, cell, true);
    ASSERT_EQ(cell.Num_Atoms, 48);
    EXPECT_EQ(cell.Atoms[47].Label, "O1_48");

    // A 20-character label: the record's label is cut, the point names keep their suffix.
    Atom_List_Type longl = List_Of({Make_Atom("ABCDEFGHIJKLMNOPQRST", {0.1f, 0.2f, 0.3f})});
    Expand_Atom_List_To_Cell(g, longl, cell, false);
    // The label with its suffix would take 22 characters. Cut at 20 it loses the "_2", so both
    // records of this atom carry the same label.
    EXPECT_EQ(cell.Atoms[1].Label, "ABCDEFGHIJKLMNOPQRST");
    Get_Atoms_In_Conventional_Cell(g, cells::Cell_Type{}, longl, images);
    // Here the label gives way instead: 18 of its characters plus "_2" make 20, and the two points
    // stay distinguishable by name.
    EXPECT_EQ(images.Atoms[0].Labels[1], "ABCDEFGHIJKLMNOPQR_2");
}

// With the inversion off the origin (origin choice 1 of P n n n) the primitive set still holds
// the inverted operators.
TEST(CellAtoms, CentricGroupWithInversionOffTheOrigin)
{
    const Space_Group_Type g = Group("P 2 2 -1n");
    // This makes sure the group really is the case meant. If the inverted operators were left out,
    // the general position would give 4 atoms and not 8.
    ASSERT_EQ(g.Centring_Kind, 0);
    Atom_List_Type one = List_Of({Make_Atom("O1", {0.11f, 0.23f, 0.37f})});
    Atom_List_Type cell;
    Expand_Atom_List_To_Cell(g, one, cell, false);
    EXPECT_EQ(cell.Num_Atoms, 8);
}

TEST(CellAtoms, PointListListingAndRoom)
{
    const Space_Group_Type g = Group("-I 1");
    Atom_List_Type in = List_Of({Make_Atom("Fe1", {0.1f, 0.2f, 0.3f}), Make_Atom("O12345", {0, 0, 0})});
    Cell_Atom_Neighbours_Type pts = Points_For(8);
    bremtok_test::Console_Capture cap;
    Get_Cell_Point_List(6, true, false, g, in, pts);
    // Inversion gives Fe1 two points in the primitive cell, while the atom at the origin maps onto
    // itself and gives one.
    EXPECT_EQ(pts.Num_Atoms, 3);
    EXPECT_EQ(in.Atoms[0].Mult, 2);
    EXPECT_EQ(in.Atoms[1].Mult, 1);
    // The stored name is whole. The printed rows below have five characters for it, so the same
    // point is listed as O1234.
    EXPECT_EQ(pts.Names[2], "O12345_1");
    EXPECT_FLOAT_EQ(pts.Charges[2], 2.0f);
    EXPECT_EQ(cap.text(),
              "\n"
              "     LIST OF ATOMS CONTAINED IN A PRIMITIVE CELL \n"
              "     =========================================== \n"
              "\n"
              "\n"
              " => Equivalent positions of atom: Fe1  \n"
              "       Fe1_1     0.10000   0.20000   0.30000   M =  1.500 Q =  2.000\n"
              "       Fe1_2     0.90000   0.80000   0.70000   M =  1.500 Q =  2.000\n"
              "\n"
              " => Equivalent positions of atom: O1234\n"
              "       O1234     0.00000   0.00000   0.00000   M =  1.500 Q =  2.000\n"
              "\n"
              "\n");

    bremtok_test::Console_Capture quiet;
    Get_Cell_Point_List(6, false, true, g, in, pts);
    // Body centring doubles the primitive count from 3 to 6. The points still held 3 from the call
    // before, so counting starts afresh with each call.
    EXPECT_EQ(pts.Num_Atoms, 6);
    EXPECT_EQ(quiet.text(), "");

    Cell_Atom_Neighbours_Type small = Points_For(3);
    Clear_Atom_Error();
    Get_Cell_Point_List(6, false, true, g, in, small);
    EXPECT_TRUE(Atom_Error);
    // Six points are needed and three fit. Filling stops at the room given, and Mult of the first
    // atom is left at the 3 points reached, not its full 4.
    EXPECT_EQ(small.Num_Atoms, 3);
    EXPECT_EQ(in.Atoms[0].Mult, 3);
}

TEST(CellAtoms, ConventionalCellListing)
{
    const Space_Group_Type g = Group("-P 1");
    cells::Cell_Type cell;
    // This test needs a real cell because the listing also prints Cartesian coordinates: with 10 A
    // edges and right angles, x = 0.1 gives Xc = 1. The z of 1.3 is listed as 0.3, and its inverse
    // as 0.7.
    cells::Set_Crystal_Cell({10, 10, 10}, {90, 90, 90}, cell);
    Atom_List_Type in = List_Of({Make_Atom("Fe1", {0.1f, 0.2f, 1.3f})});
    Atom_Images_List_Type images;
    bremtok_test::Console_Capture cap;
    Get_Atoms_In_Conventional_Cell(g, cell, in, images, 6);
    EXPECT_EQ(cap.text(),
              "\n"
              "     LIST OF ATOMS INSIDE THE CONVENTIONAL UNIT CELL \n"
              "     =============================================== \n"
              "\n"
              "\n"
              " => Equivalent positions of atom: Fe1                 \n"
              "                                    x         y         z          Xc        Yc        Zc\n"
              "       Fe1_1" + std::string(20, ' ') + "0.10000   0.20000   0.30000     1.00000   2.00000   3.00000\n"
              "       Fe1_2" + std::string(20, ' ') + "0.90000   0.80000   0.70000     9.00000   8.00000   7.00000\n"
              "\n"
              "\n");
}

TEST(CellAtoms, RefusedInput)
{
    Space_Group_Type g = Group("-P 4 2 3");
    Atom_List_Type short_list;
    // The count claims two atoms while the array holds one. The output list starts with an atom in
    // it, so the zero expected below shows that a refusal empties it.
    short_list.Num_Atoms = 2;
    short_list.Atoms.resize(1);
    Atom_List_Type cell = List_Of({Make_Atom("X", {0, 0, 0})});
    Clear_Atom_Error();
    Expand_Atom_List_To_Cell(g, short_list, cell, true);
    EXPECT_TRUE(Atom_Error);
    EXPECT_EQ(cell.Num_Atoms, 0);

    // The group was built with 48 operators and now holds 5, so its operator list no longer agrees
    // with the rest of the record.
    g.Ops.resize(5);
    Atom_List_Type one = List_Of({Make_Atom("O1", {0.1f, 0.2f, 0.3f})});
    Clear_Atom_Error();
    Expand_Atom_List_To_Cell(g, one, cell, true);
    EXPECT_TRUE(Atom_Error);
    Atom_Images_List_Type images;
    Clear_Atom_Error();
    Get_Atoms_In_Conventional_Cell(g, cells::Cell_Type{}, one, images);
    EXPECT_TRUE(Atom_Error);
    EXPECT_EQ(images.Num_Atoms, 0);
}

}  // namespace
