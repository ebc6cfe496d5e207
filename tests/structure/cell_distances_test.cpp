// Whole-cell neighbour lists and the operator-numbered distance listing against cctbx's pair
// search (neighbour_pairs.txt of scripts/make_geometry_fixtures.py), their listing layouts, the
// neighbour limit and refused input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_atoms.h"
#include "halvane/structure/cell_distances.h"
#include "halvane/structure/geometry_measures.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/symmetry_utilities.h"
#include "structure_fixtures.h"

using namespace halvane;
using namespace halvane::geometry;
using math3d::Vec3_SP;
using structure_fixture::Atom;
using structure_fixture::Atoms;
using structure_fixture::Cell;
using structure_fixture::Structure;

namespace {

// The listing written on a unit connected to a temporary file.
struct Listing {
    // Member initialisers run before the constructor body, so the file exists when the unit is
    // attached to it. The Listing owns the file and closes it itself, after the unit.
    std::FILE* f = std::tmpfile();
    // The number is fixed, so two Listings alive at once would claim the same unit.
    int unit = 77;
    Listing() { io::Attach_Unit(unit, f, false); }
    ~Listing()
    {
        io::Close_Unit(unit);
        std::fclose(f);
    }
    std::vector<std::string> Lines()
    {
        // Text still buffered in the unit has to reach the file before it is read back from the
        // start.
        io::Flush_Unit(unit);
        std::rewind(f);
        std::string all;
        for (int c; (c = std::fgetc(f)) != EOF;) all.push_back(static_cast<char>(c));
        std::vector<std::string> l = bremtok_test::Split(all, '\n');
        // The final newline leaves one empty piece after the split. Only that piece is dropped, so
        // blank lines that belong to the layout stay and can be compared.
        if (!l.empty() && l.back().empty()) l.pop_back();
        return l;
    }
};

// The atoms of a cell without its centring images (those P1_dist adds itself), each named
// after its atom of the asymmetric unit: <label>_<n>; asym[i] is the atom of cell atom i.
// The record has room for 8 n neighbours of each atom.
atoms::Cell_Atom_Neighbours_Type Cell_Atoms(const Structure& s, const symmetry::Space_Group_Type& g, float dmax,
                                            std::vector<int>& asym)
{
    atoms::Atom_List_Type cell;
    atoms::Expand_Atom_List_To_Cell(g, s.atoms, cell, false);
    atoms::Cell_Atom_Neighbours_Type c;
    // Sized for the atoms before the centring images are dropped, so the smaller count set later
    // always fits.
    atoms::Allocate_Cell_Atom_Neighbours(cell.Num_Atoms, 8, dmax, c);
    c.Num_Atoms = cell.Num_Atoms;
    asym.clear();
    // Without the images that differ by a centring vector from one kept.
    std::vector<atoms::Atom_Type> kept;
    // The first atom of each set related by centring is kept. In a body-centred cell an atom at
    // (0.5, 0.5, 0.5) is dropped when one at (0, 0, 0) is already kept. Without this P1_dist would
    // meet those images twice, once as atoms and once through its own centring vectors.
    for (int i = 0; i < cell.Num_Atoms; ++i) {
        const Vec3_SP& x = cell.Atoms[static_cast<std::size_t>(i)].X;
        bool twin = false;
        for (const atoms::Atom_Type& k : kept)
            twin = twin || symmetry::Is_Lattice_Vector({x[0] - k.X[0], x[1] - k.X[1], x[2] - k.X[2]}, g.Lattice_Letter.str());
        if (!twin) kept.push_back(cell.Atoms[static_cast<std::size_t>(i)]);
    }
    cell = Atoms(kept);
    c.Num_Atoms = cell.Num_Atoms;
    for (int i = 0; i < cell.Num_Atoms; ++i) {
        const std::string l(cell.Atoms[static_cast<std::size_t>(i)].Label.trimmed());
        // The asymmetric-unit label is what stands before the first underscore, so Fe1_3 gives
        // Fe1; a label without an underscore is taken whole.
        const std::string base = l.substr(0, l.find('_'));
        for (int a = 0; a < s.atoms.Num_Atoms; ++a)
            if (s.atoms.Atoms[static_cast<std::size_t>(a)].Label.trimmed() == base) asym.push_back(a + 1);
        // Numbered afresh by position among the kept atoms, since dropping images leaves gaps in
        // the old numbers.
        c.Names[static_cast<std::size_t>(i)] = base + "_" + std::to_string(i + 1);
        c.Coords[static_cast<std::size_t>(i)] = cell.Atoms[static_cast<std::size_t>(i)].X;
    }
    // Each cell atom must find exactly one asymmetric-unit label. A missing or repeated label
    // would shift the later entries of asym and pair atoms with the wrong reference.
    EXPECT_EQ(static_cast<int>(asym.size()), cell.Num_Atoms);
    return c;
}

// Distances from the reference pairs whose first atom is `atom`, counted from 1. They are sorted
// so that lists can be compared by rank, with no need to match individual neighbours.
std::vector<double> Reference_Distances(const Structure& s, int atom)
{
    std::vector<double> d;
    for (const auto& p : s.pairs)
        if (p.i == atom) d.push_back(p.d);
    std::sort(d.begin(), d.end());
    return d;
}

}  // namespace

TEST(Cell_Distances, WholeCellNeighboursAgainstCctbx)
{
    for (const Structure& s : structure_fixture::Read_Structures(15)) {
        SCOPED_TRACE(s.name);
        const auto g = bremtok_test::Group_From_Hall(s.hall);
        const cells::Cell_Type cell = Cell(s.cell);
        std::vector<int> asym;
        atoms::Cell_Atom_Neighbours_Type big = Cell_Atoms(s, g, s.dmax, asym);
        P1_dist(s.dmax, cell, g, big);
        ASSERT_FALSE(Geometry_Error) << Geometry_Error_Text.trimmed();
        const std::size_t m = static_cast<std::size_t>(big.Max_Neighbours);
        for (int i = 1; i <= big.Num_Atoms; ++i) {
            // Symmetry-equivalent atoms have the same surroundings, so the reference of the
            // asymmetric-unit atom serves each of its images in the cell.
            const std::vector<double> want = Reference_Distances(s, asym[static_cast<std::size_t>(i - 1)]);
            const int n = big.Num_Neighbours[static_cast<std::size_t>(i - 1)];
            // Equal lengths are required before the sorted lists are compared index by index.
            ASSERT_EQ(n, static_cast<int>(want.size())) << "cell atom " << i;
            std::vector<double> got;
            for (int slot = 0; slot < n; ++slot) {
                // The neighbour arrays are flat, with m slots for each atom: with m = 18, the
                // first slot of atom 2 is element 18.
                const std::size_t at = static_cast<std::size_t>(i - 1) * m + static_cast<std::size_t>(slot);
                // Atom numbers in the record count from 1, hence the k - 1 in the lookups below.
                const int k = big.Neighbour_Index[at];
                const float d = big.Neighbour_Distance[at];
                got.push_back(d);
                // The stored translation carries atom k onto the neighbour at that distance.
                const Vec3_SP& xk = big.Coords[static_cast<std::size_t>(k - 1)];
                const Vec3_SP& t = big.Neighbour_Translation[at];
                EXPECT_NEAR(Distance_In_Cell(big.Coords[static_cast<std::size_t>(i - 1)],
                                             {xk[0] + t[0], xk[1] + t[1], xk[2] + t[2]}, cell),
                            d, 1e-5);
                // Each distance has its entry in the table of distinct distances, once.
                int entries = 0;
                for (int l = 0; l < big.Num_Distances; ++l)
                    if (std::fabs(d - big.Distances[static_cast<std::size_t>(l)]) <= 0.001f &&
                        atoms::Match_Species_Pair(big.Names[static_cast<std::size_t>(i - 1)].str().substr(0, 6),
                                                  big.Names[static_cast<std::size_t>(k - 1)].str().substr(0, 6),
                                                  big.Distance_Labels[static_cast<std::size_t>(l)]))
                        ++entries;
                EXPECT_GE(entries, 1);
            }
            // The search finds neighbours in its own order, so they are sorted like the reference
            // first.
            std::sort(got.begin(), got.end());
            for (std::size_t q = 0; q < got.size(); ++q) EXPECT_NEAR(got[q], want[q], 2e-4);
        }
    }
}

TEST(Cell_Distances, OneAtomInACubicCellAndItsListing)
{
    const auto p1 = bremtok_test::Group("P 1");
    atoms::Cell_Atom_Neighbours_Type c;
    atoms::Allocate_Cell_Atom_Neighbours(1, 1, 3.0f, c);
    c.Names[0] = "Fe_1";
    c.Coords[0] = {0, 0, 0};
    Listing out;
    // The cell edge equals the search radius, so this also fixes that a distance equal to the
    // limit counts as a neighbour.
    P1_dist(3.0f, Cell({3, 3, 3, 90, 90, 90}), p1, c, out.unit);
    ASSERT_FALSE(Geometry_Error);
    ASSERT_EQ(c.Num_Neighbours[0], 6);
    for (int s = 0; s < 6; ++s) {
        EXPECT_FLOAT_EQ(c.Neighbour_Distance[static_cast<std::size_t>(s)], 3.0f);
        const Vec3_SP& t = c.Neighbour_Translation[static_cast<std::size_t>(s)];
        // The six neighbours are the same atom one cell away along one axis, so the absolute
        // components of each translation add up to 1.
        EXPECT_FLOAT_EQ(std::fabs(t[0]) + std::fabs(t[1]) + std::fabs(t[2]), 1.0f);
    }
    // Six equal distances between the same species share one entry in the table of distinct
    // distances.
    EXPECT_EQ(c.Num_Distances, 1);
    EXPECT_EQ(c.Distance_Labels[0].trimmed(), "Fe  Fe");
    const std::vector<std::string> l = out.Lines();
    // The layout up to the first contact line. Adjacent literals join into one string, split here
    // at the column boundaries of the contact line.
    const std::vector<std::string> want = {
        "", "", "    -------------------------------------------------------------------",
        "    Distances less than  3.0000  to atom: Fe_1    0.0000  0.0000  0.0000",
        "    -------------------------------------------------------------------", "", "", "", "",
        " Orig. extr.                    Distance     tx   ty   tz       x_ext   y_ext   z_ext", "", "",
        " " "   1" "   1" "   (Fe_1  )-(Fe_1  ):" "    3.0000" "  (-1,0,0)" "           " " -1.0000  0.0000  0.0000"};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(l[i], want[i]) << i;
    // The matrix has one row and one column for the single atom, and its entry is the number of
    // contacts, 6.
    const std::vector<std::string> matrix = {"", "", " -------------------", " Neighbouring matrix",
                                             " -------------------", "", "       1", "", "  1    6", ""};
    // The 5 stands for the contact lines after the first; they are counted here but their text is
    // not compared.
    ASSERT_EQ(l.size(), want.size() + 5 + matrix.size());
    for (std::size_t i = 0; i < matrix.size(); ++i) EXPECT_EQ(l[want.size() + 5 + i], matrix[i]) << i;
}

TEST(Cell_Distances, TheNeighbourLimitStopsTheSearch)
{
    // A cubic cell of 1 angstrom holds 32 lattice points within 2.2 angstrom; the limit is
    // 3 nint(0.74048 * 8) = 18 when the record holds 18 (as sized for 3.2 angstrom).
    const auto p1 = bremtok_test::Group("P 1");
    atoms::Cell_Atom_Neighbours_Type c;
    atoms::Allocate_Cell_Atom_Neighbours(2, 1, 3.2f, c);
    // 0.74048 * 8 is 5.92, which rounds to 6, and three times that gives 18 slots.
    ASSERT_EQ(c.Max_Neighbours, 18);
    c.Names[0] = "A_1";
    c.Names[1] = "B_1";
    c.Coords[0] = {0, 0, 0};
    c.Coords[1] = {0.5f, 0.5f, 0.5f};
    // Impossible values as markers: a search that fails must leave the counts in the record as
    // they were.
    c.Num_Distances = 99;
    c.Num_Neighbours[0] = -1;
    Listing out;
    P1_dist(2.2f, Cell({1, 1, 1, 90, 90, 90}), p1, c, out.unit);
    EXPECT_TRUE(Geometry_Error);
    EXPECT_EQ(Geometry_Error_Text.trimmed(), "Too many connected atoms! in sub. P1_dist");
    EXPECT_EQ(c.Num_Neighbours[0], -1);
    EXPECT_EQ(c.Num_Distances, 99);
    // Contact lines are recognised by the text between their two atom names. The 18 accepted
    // contacts and the one that broke the limit make 19.
    int contacts = 0;
    for (const std::string& line : out.Lines()) contacts += line.find(")-(") != std::string::npos;
    EXPECT_EQ(contacts, 19);  // the refused contact is listed
    // A smaller record lowers the limit to its capacity: 6 neighbours at 2 angstrom fit, the 18
    // within 2.2 angstrom of a cell of 1.5 angstrom do not.
    atoms::Allocate_Cell_Atom_Neighbours(1, 1, 2.2f, c);
    ASSERT_EQ(c.Max_Neighbours, 6);
    c.Coords[0] = {0, 0, 0};
    // At an edge of 2 angstrom only the six axial neighbours lie within 2.2, as the face diagonal
    // is 2.83. At 1.5 the diagonal is 2.12, which adds twelve more and makes 18.
    P1_dist(2.2f, Cell({2, 2, 2, 90, 90, 90}), p1, c);
    // The flag was still set from the refused search above, so P1_dist has to clear it by itself
    // when it succeeds.
    EXPECT_FALSE(Geometry_Error);
    EXPECT_EQ(c.Num_Neighbours[0], 6);
    P1_dist(2.2f, Cell({1.5f, 1.5f, 1.5f, 90, 90, 90}), p1, c);
    EXPECT_TRUE(Geometry_Error);
}

TEST(Cell_Distances, RefusedInputChangesNothing)
{
    const auto p1 = bremtok_test::Group("P 1");
    atoms::Cell_Atom_Neighbours_Type c;
    atoms::Allocate_Cell_Atom_Neighbours(1, 1, 3.0f, c);
    c.Num_Atoms = 4;  // more than the record holds
    P1_dist(3.0f, Cell({3, 3, 3, 90, 90, 90}), p1, c);
    EXPECT_TRUE(Geometry_Error);
    // Restored so that the next call has the coordinate as its only fault; the coordinate is put
    // right in the same way before the infinite radius.
    c.Num_Atoms = 1;
    // Comparisons with NaN are false, so a plain distance test could not be relied on to reject
    // such a coordinate.
    c.Coords[0] = {NAN, 0, 0};
    P1_dist(3.0f, Cell({3, 3, 3, 90, 90, 90}), p1, c);
    EXPECT_TRUE(Geometry_Error);
    c.Coords[0] = {0, 0, 0};
    P1_dist(INFINITY, Cell({3, 3, 3, 90, 90, 90}), p1, c);
    EXPECT_TRUE(Geometry_Error);
    Listing out;
    // The calls above leave the flag set; cleared here, it can only be raised by the listing
    // routine.
    Clear_Geometry_Error();
    List_Distances_Symmetry(out.unit, 3.0f, Cell({3, 3, 3, 90, 90, 90}), p1, Atoms({Atom("X", {NAN, 0, 0})}));
    EXPECT_TRUE(Geometry_Error);
    // The refusal has to come before any output, headings included.
    EXPECT_TRUE(out.Lines().empty());
}

TEST(Cell_Distances, SymmetryListingAgainstCctbx)
{
    // `listed` counts the contact lines recognised in the listings and `unreached` the reference
    // pairs that no line matched.
    int listed = 0, unreached = 0;
    for (const Structure& s : structure_fixture::Read_Structures(15)) {
        SCOPED_TRACE(s.name);
        const auto g = bremtok_test::Group_From_Hall(s.hall);
        const cells::Cell_Type cell = Cell(s.cell, "A");
        Listing out;
        Clear_Geometry_Error();
        List_Distances_Symmetry(out.unit, s.dmax, cell, g, s.atoms);
        ASSERT_FALSE(Geometry_Error) << Geometry_Error_Text.trimmed();
        const std::vector<std::string> lines = out.Lines();
        // For a Centring_Kind other than 1 the listing opens with the operator table; otherwise
        // its first line is blank.
        if (g.Centring_Kind != 1) EXPECT_EQ(lines.at(0), " => Symmetry operators combined with inversion centre:");
        else EXPECT_EQ(lines.at(0), "");
        std::vector<bool> found(s.pairs.size(), false);
        for (const std::string& line : lines) {
            // Contact lines are picked out by their exact width and the "):" after the second atom
            // name, which passes over headings and rules. A change to the layout would leave
            // nothing to compare, and the count at the end of the test would then fail.
            if (line.size() != 89 || line.substr(30, 2) != "):") continue;
            ++listed;
            // Fixed columns: the two atom numbers and the operator number, four characters each
            // and counted from 1. The distance follows at column 32, and the neighbour's
            // coordinates fill the last 24 of the 89 characters.
            const int i = std::stoi(line.substr(1, 4)), k = std::stoi(line.substr(5, 4)), p = std::stoi(line.substr(9, 4));
            const double d = std::stod(line.substr(32, 10));
            const Vec3_SP x{std::stof(line.substr(65, 8)), std::stof(line.substr(73, 8)), std::stof(line.substr(81, 8))};
            EXPECT_EQ(line.substr(17, 5), s.atoms.Atoms[static_cast<std::size_t>(i - 1)].Label.str().substr(0, 5));
            // The operator number names the operator that made the image, up to a translation.
            const Vec3_SP y = symmetry::Apply_Symmetry_Operator(g.Ops[static_cast<std::size_t>(p - 1)],
                                                                s.atoms.Atoms[static_cast<std::size_t>(k - 1)].X);
            bool whole = true;
            // The image may lie in another cell, so each coordinate difference only has to be near
            // a whole number: 1.0001 passes, 0.5 does not.
            for (int l = 0; l < 3; ++l) {
                const float t = x[l] - y[l];
                whole = whole && std::fabs(t - std::round(t)) < 2e-4f;
            }
            // Centring translations are part of the translation, so only primitive groups test whole cells.
            if (g.Num_Centring == 1) {
                EXPECT_TRUE(whole) << line;
            }
            int match = -1;
            // Atoms and distance alone do not single out a pair, because several images can lie
            // equally far away; the coordinates settle which one it is.
            for (std::size_t q = 0; q < s.pairs.size(); ++q) {
                const auto& r = s.pairs[q];
                if (r.i == i && r.k == k && std::fabs(r.d - d) < 1e-4 && std::fabs(r.x[0] - x[0]) < 1e-4 &&
                    std::fabs(r.x[1] - x[1]) < 1e-4 && std::fabs(r.x[2] - x[2]) < 1e-4)
                    match = static_cast<int>(q);
            }
            // Stops before found is indexed with -1 when a listed contact has no reference pair.
            ASSERT_GE(match, 0) << line;
            // Marking each match reveals a contact listed twice; pairs left unmarked after the
            // last line were missed by the listing.
            EXPECT_FALSE(found[static_cast<std::size_t>(match)]) << "listed twice: " << line;
            found[static_cast<std::size_t>(match)] = true;
        }
        for (std::size_t q = 0; q < found.size(); ++q)
            if (!found[q]) {
                ++unreached;
                ADD_FAILURE() << s.name << " missed: " << s.pairs[q].i << " " << s.pairs[q].k << " " << s.pairs[q].d;
            }
    }
    // Guards against a test that passes only because hardly any line was recognised as a contact.
    EXPECT_GT(listed, 500);
    // Images that an operator carries a cell away included.
    EXPECT_EQ(unreached, 0);
}

TEST(Cell_Distances, OperatorTableOfACentrosymmetricGroup)
{
    const auto g = bremtok_test::Group("P m m m");
    ASSERT_EQ(g.Centring_Kind, 2);
    // Four reduced operators and the inversion make up the eight operations of this group.
    ASSERT_EQ(g.Num_Reduced_Ops, 4);
    Listing out;
    List_Distances_Symmetry(out.unit, 2.0f, Cell({3, 4, 5, 90, 90, 90}), g, Atoms({Atom("Mg1", {0.1f, 0.2f, 0.3f})}));
    const std::vector<std::string> l = out.Lines();
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0], " => Symmetry operators combined with inversion centre:");
    EXPECT_EQ(l[1].substr(0, 9), " => SYMM(");
    // Two operators share a row of 80 characters, the second starting at column 35; number 6
    // stands there in the first row.
    EXPECT_EQ(l[1].substr(35, 12), " => SYMM( 6)");
    EXPECT_EQ(l[1].size(), 80u);
    // The table ends with a row of 80 blanks, which differs from the empty line after it.
    EXPECT_EQ(l[3], std::string(80, ' '));
    EXPECT_EQ(l[4], "");
}
