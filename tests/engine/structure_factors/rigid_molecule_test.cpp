// The engine's molecule record: sizing, Z-matrix placement against numpy, the round trip back to
// a Z-matrix, connectivity, listing and the exchange with the library's molecule record.
#include "refinement/engine/structure_factors/rigid_molecule.h"

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "halvane/base/format.h"
#include "halvane/structure/geometry_measures.h"
#include "halvane/structure/molecule_conversions.h"
#include "halvane/structure/rotations.h"

namespace {

using namespace bremtok::engine;

// One molecule of the fixture: the Z-matrix record that goes into the conversions, and the two
// sets of positions they must give. Loops in the tests run over the sizes of cart and frac, so an
// atom without such a line would go unchecked.
struct Fixture_Molecule {
    std::string name;
    Rb_Molecule z;                 // the Z-matrix record, placed in the crystal
    std::vector<Vec3_SP> cart, frac;  // numpy's positions
};

struct Molecules {
    halvane::cells::Cell_Type cell;
    std::vector<Fixture_Molecule> list;
};

// The fixture is parsed on the first call and then shared by all tests. It is handed out const
// because the conversions overwrite a record in place; a test copies the record before converting
// it.
const Molecules& Data()
{
    static const Molecules d = [] {
        Molecules out;
        // The molecule being read is carried from line to line: a "molecule" line starts it, the
        // atom and position lines fill it, and "end" stores a copy.
        Fixture_Molecule cur;
        std::size_t atom = 0;
        for (const std::string& line : bremtok_test::Fixture_Lines("rigid_molecules.txt")) {
            const auto w = bremtok_test::Words(line);
            auto f = [&](std::size_t i) { return std::stof(w[i]); };
            if (w[0] == "cell") {
                halvane::cells::Set_Crystal_Cell({f(1), f(2), f(3)}, {f(4), f(5), f(6)}, out.cell, "A");
            } else if (w[0] == "molecule") {
                // Storing a copy at "end" leaves cur filled, so without this reset the cart and
                // frac positions of one molecule would pile up on those of the one before.
                cur = Fixture_Molecule{};
                cur.name = w[1];
                // Sizing has to come first. It blanks the name, zeroes the centre and drops the
                // Euler flag, so any field set earlier would be lost, and the atom lines below
                // write by index into the arrays it sizes.
                Rb_Init_Molecule(cur.z, std::stoi(w[2]));
                cur.z.Mol_Name = w[1];
                cur.z.Mol_Coor_Kind = "ZISO";
                // Words 3 and 7 of the line are not read; the centre is taken from words 4 to 6
                // and the angles from words 8 to 10.
                cur.z.Mol_Centre = {f(4), f(5), f(6)};
                cur.z.Mol_Orient = {f(8), f(9), f(10)};
                // The matrix is built from the same three angles, in degrees, that go into
                // Mol_Orient, so the two descriptions of the orientation agree from the start.
                cur.z.Mol_Euler = halvane::geometry::Matrix_From_PhiTheChi(f(8), f(9), f(10), "D");
                cur.z.Mol_Euler_Set = true;
                cur.z.Mol_Conn_Set = true;
                atom = 0;
            } else if (w[0] == "zatom") {
                // The arrays are indexed, not grown, so the count on the "molecule" line must
                // cover every "zatom" line that follows it.
                cur.z.At_Name[atom] = w[1];
                cur.z.At_Type[atom] = w[2];
                cur.z.At_Coor[atom] = {f(3), f(4), f(5)};
                // References are atom numbers counted from 1, with 0 for none: {2, 1, 0} gives a
                // distance to atom 2 and an angle at atom 2 towards atom 1.
                cur.z.At_Conn[atom] = {std::stoi(w[6]), std::stoi(w[7]), std::stoi(w[8])};
                cur.z.At_Biso[atom] = 1.0f;
                cur.z.At_Occ[atom] = 1.0f;
                ++atom;
            } else if (w[0] == "cart") {
                cur.cart.push_back({f(1), f(2), f(3)});
            } else if (w[0] == "frac") {
                cur.frac.push_back({f(1), f(2), f(3)});
            } else if (w[0] == "end") {
                out.list.push_back(cur);
            }
        }
        return out;
    }();
    return d;
}

// The message ends with the component index, so "cart 3 1" means y of the third atom.
void Expect_Near(const Vec3_SP& a, const Vec3_SP& b, float tol, const std::string& what)
{
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(k)], tol) << what << " " << k;
}

// Difference of two angles in degrees, over the turn.
float Angle_Difference(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

// Builds an isotropic Cartesian record. Each label serves as both name and type, so "H" in a test
// is also the type that the bond rules see. References are not filled in: a test sets At_Conn
// itself or has it found.
Rb_Molecule Cartesian(std::initializer_list<std::pair<const char*, Vec3_SP>> atoms)
{
    Rb_Molecule m;
    Rb_Init_Molecule(m, static_cast<Integer>(atoms.size()));
    m.Mol_Coor_Kind = "CISO";
    std::size_t i = 0;
    for (const auto& [name, x] : atoms) {
        m.At_Name[i] = name;
        m.At_Type[i] = name;
        // The index moves on in the last of the three writes, so name, type and position land on
        // the same atom.
        m.At_Coor[i++] = x;
    }
    return m;
}

// Blank lines are kept as empty strings, while a newline at the very end adds no entry, so line
// counts and indices match the listing.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(RigidMolecule, SizingClearsAndKeeps)
{
    Rb_Molecule m;
    m.Mol_Name = "old";
    m.Mol_Centre = {1, 2, 3};
    Rb_Init_Molecule(m, 4);
    EXPECT_TRUE(m.Mol_Name.blank());
    EXPECT_EQ(m.Mol_Natoms, 4);
    EXPECT_EQ(m.Mol_Centre, (Vec3_SP{0, 0, 0}));
    EXPECT_FALSE(m.Mol_Euler_Set);
    ASSERT_EQ(m.At_Conn.size(), 4u);
    EXPECT_TRUE(m.At_Name[3].blank());
    EXPECT_EQ(m.At_Occ[3], 0.0f);
    Rb_Allocate_Molecule(m, 0);  // no arrays, the count kept
    EXPECT_TRUE(m.At_Coor.empty());
    EXPECT_EQ(m.Mol_Natoms, 4);
}

// Every molecule placed as numpy places it, in its frame and in the crystal.
TEST(RigidMolecule, ZmatrixToCartesianAndFractionalAsNumpy)
{
    // The loop below would pass on an empty list without checking anything, so the number of
    // molecules is tested first.
    bremtok_test::Expect_Cases(Data().list, 7u, "rigid_molecules.txt");
    for (const Fixture_Molecule& fm : Data().list) {
        SCOPED_TRACE(fm.name);
        Rb_Molecule m = fm.z;
        Clear_Rb_Mol_Error();
        ASSERT_TRUE(Rb_Zmatrix_to_Cartesian(m)) << Rb_Mol_Error_Text.str();
        EXPECT_EQ(m.Mol_Coor_Kind[0], 'C');
        for (std::size_t i = 0; i < fm.cart.size(); ++i) Expect_Near(m.At_Coor[i], fm.cart[i], 2e-5f, "cart " + std::to_string(i + 1));
        Rb_Cartesian_to_Fractional(m, Data().cell);
        // A conversion changes the first letter only: ZISO becomes CISO and then FISO. That letter
        // names the kind of coordinates, the rest the thermal description.
        EXPECT_EQ(m.Mol_Coor_Kind.str(), "FISO");
        for (std::size_t i = 0; i < fm.frac.size(); ++i) Expect_Near(m.At_Coor[i], fm.frac[i], 2e-6f, "frac " + std::to_string(i + 1));
    }
}

TEST(RigidMolecule, ThirdAtomOnEitherOfTheFirstTwo)
{
    struct Case {
        Integer n1;
        Vec3_SP expected;
        std::array<Integer, 3> conn;
    };
    const float c60 = 0.5f, s60 = std::sqrt(3.0f) / 2.0f;
    // The bond angle of 120 degrees is measured from the direction towards the other atom. At atom
    // 2 that direction is -x, so the bond leans 60 degrees from +x and ends at (2.2, 1.2124, 0).
    // At atom 1 it is +x, and the bond ends at (-0.7, 1.2124, 0).
    for (const Case& c : {Case{2, {1.5f + 1.4f * c60, 1.4f * s60, 0.0f}, {2, 1, 0}}, Case{1, {-1.4f * c60, 1.4f * s60, 0.0f}, {1, 2, 0}}}) {
        Rb_Molecule m;
        Rb_Init_Molecule(m, 3);
        m.At_Coor = {{0, 0, 0}, {1.5f, 0, 0}, {1.4f, 120.0f, 0}};
        m.At_Conn = {{{0, 0, 0}}, {{1, 0, 0}}, {{c.n1, 0, 0}}};
        ASSERT_TRUE(Rb_Zmatrix_to_Cartesian(m));
        Expect_Near(m.At_Coor[2], c.expected, 1e-6f, "atom 3");
        // Only N1 was given; the placement fills in the other of the first two atoms as N2.
        EXPECT_EQ(m.At_Conn[2], c.conn);
    }
}

// Z-matrix -> Cartesian -> Z-matrix keeps distances, angles and torsions, and every atom keeps
// its place in the crystal though the frame is rebuilt.
TEST(RigidMolecule, RoundTripKeepsTheZmatrixAndThePlaces)
{
    for (const Fixture_Molecule& fm : Data().list) {
        for (const bool new_connectivity : {false, true}) {
            // Connectivity found anew only where the bonds are those of the Z-matrix.
            if (new_connectivity && fm.name != "water" && fm.name != "methane") continue;
            SCOPED_TRACE(fm.name + (new_connectivity ? " with connectivity" : ""));
            Rb_Molecule m = fm.z;
            ASSERT_TRUE(Rb_Zmatrix_to_Cartesian(m));
            // Move the molecule within its frame, so that the conversion must find the frame.
            const Mat3_SP turn = halvane::geometry::Matrix_From_PhiTheChi(40.0f, 70.0f, -25.0f, "D");
            for (Vec3_SP& x : m.At_Coor) {
                x = halvane::math3d::Matrix_Times_Vector_SP(turn, x);
                x[0] += 0.7f;
                x[1] -= 1.1f;
                x[2] += 0.4f;
            }
            // The frame that keeps the places: Euler' = Euler turn^T, centre' = centre - O Euler' t.
            const Mat3_SP tt{{{turn[0][0], turn[1][0], turn[2][0]}, {turn[0][1], turn[1][1], turn[2][1]}, {turn[0][2], turn[1][2], turn[2][2]}}};
            // The transpose of a rotation is its inverse, so Euler' (turn x + t) = Euler x +
            // Euler' t. The first term is the old place, and the second is taken off the centre
            // below. The matrix must be replaced before the shift is worked out, since the shift
            // uses the new one.
            m.Mol_Euler = halvane::math3d::Matrix_Product_SP(fm.z.Mol_Euler, tt);
            const Vec3_SP shift = halvane::math3d::Matrix_Times_Vector_SP(
                Data().cell.Orth_Cr_cel, halvane::math3d::Matrix_Times_Vector_SP(m.Mol_Euler, {0.7f, -1.1f, 0.4f}));
            // The centre is in fractions of the cell, which is why the shift went through
            // Orth_Cr_cel before it is subtracted here.
            for (int k = 0; k < 3; ++k) m.Mol_Centre[static_cast<std::size_t>(k)] -= shift[static_cast<std::size_t>(k)];
            if (new_connectivity) {
                m.Mol_Conn_Set = false;
                // Nines stand in for stale references. The comparison with the fixture's
                // connectivity further down fails if one of them survives.
                for (auto& r : m.At_Conn) r = {9, 9, 9};
            }
            // Checks the move itself before the conversion is tried, so a failure here points to
            // the test's own algebra. It works on a copy because m must still be Cartesian for
            // Cartesian_to_Zmatrix.
            Rb_Molecule places = m;
            Rb_Cartesian_to_Fractional(places, Data().cell);
            for (std::size_t i = 0; i < fm.frac.size(); ++i) Expect_Near(places.At_Coor[i], fm.frac[i], 2e-6f, "moved");

            Clear_Rb_Mol_Error();
            ASSERT_TRUE(Cartesian_to_Zmatrix(m, Data().cell)) << Rb_Mol_Error_Text.str();
            EXPECT_FALSE(Rb_Mol_Error);
            EXPECT_EQ(m.Mol_Coor_Kind[0], 'Z');
            EXPECT_TRUE(m.Mol_Conn_Set);
            for (std::size_t i = 0; i < fm.cart.size(); ++i) {
                SCOPED_TRACE(i + 1);
                EXPECT_EQ(m.At_Conn[i], fm.z.At_Conn[i]);
                EXPECT_NEAR(m.At_Coor[i][0], fm.z.At_Coor[i][0], 2e-5f);
                // A bond angle first has a meaning for the third atom and a torsion for the
                // fourth, hence the limits on the zero-based index.
                if (i >= 2) {
                    // Compared over the turn, since 179.999 and -179.999 are 0.002 apart and not
                    // 359.998.
                    EXPECT_LT(Angle_Difference(m.At_Coor[i][1], fm.z.At_Coor[i][1]), 5e-3f);
                }
                if (i >= 3) {
                    EXPECT_LT(Angle_Difference(m.At_Coor[i][2], fm.z.At_Coor[i][2]), 5e-3f);
                }
            }
            // The orientation angles are those of the new matrix, and the places are kept.
            const Mat3_SP e = halvane::geometry::Matrix_From_PhiTheChi(m.Mol_Orient[0], m.Mol_Orient[1], m.Mol_Orient[2], "D");
            // Matrices are compared and not angles, because different angle triples can describe
            // the same rotation.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) EXPECT_NEAR(e[r][c], m.Mol_Euler[r][c], 2e-5f);
            ASSERT_TRUE(Rb_Zmatrix_to_Cartesian(m));
            Rb_Cartesian_to_Fractional(m, Data().cell);
            // Going back uses the new coordinates, matrix and centre together, so the places agree
            // only if all three fit each other.
            for (std::size_t i = 0; i < fm.frac.size(); ++i) Expect_Near(m.At_Coor[i], fm.frac[i], 1e-5f, "back");
        }
    }
}

TEST(RigidMolecule, ConnectivityFollowsTheBondRules)
{
    struct Case {
        const char* what;
        Rb_Molecule mol;
        std::vector<std::array<Integer, 3>> conn;
    };
    // In the chain, neighbours are 2.5 apart and the next nearest 4.33, so each atom refers back
    // along the chain: D gets {3, 2, 1}. With all atoms at least 4 apart nothing is bonded, and
    // the fallback is the first atoms in order, {1, 2, 3}. For the two H, 1.0 apart, that contact
    // is passed over and the C at 2.69 is taken.
    const std::vector<Case> cases = {
        {"all atoms apart",
         Cartesian({{"A", {0, 0, 0}}, {"B", {4, 0, 0}}, {"C", {0, 4, 0}}, {"D", {0, 0, 4}}, {"E", {4, 4, 4}}}),
         {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {1, 2, 3}, {1, 2, 3}}},
        {"chain", Cartesian({{"A", {0, 0, 0}}, {"B", {2.5f, 0, 0}}, {"C", {3.75f, 2.165f, 0}}, {"D", {6.25f, 2.165f, 0}}}),
         {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 2, 1}}},
        {"only 2-3 and 2-4", Cartesian({{"A", {-4, 0, 0}}, {"B", {0, 0, 0}}, {"C", {2.5f, 0, 0}}, {"D", {0, 2.5f, 0}}}),
         {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 1, 3}}},
        // Atom 3 takes atom 2 as N1 only when they are bonded; else the fallback gives (1, 2, 0).
        {"two H never bonded", Cartesian({{"H", {0, 0, 0}}, {"C", {0, 2.5f, 0}}, {"H", {1, 0, 0}}}),
         {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}},
        {"H and C bonded", Cartesian({{"C", {0, 4, 0}}, {"H", {0, 0, 0}}, {"C", {1, 0, 0}}}),
         {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}},
        {"bonded at 0.6", Cartesian({{"A", {0, 5, 0}}, {"B", {0, 0, 0}}, {"C", {0.6f, 0, 0}}}),
         {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}},
        {"bonded at 3.0", Cartesian({{"A", {0, 5, 0}}, {"B", {0, 0, 0}}, {"C", {3.0f, 0, 0}}}),
         {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}},
        {"not bonded beyond 3.0", Cartesian({{"A", {0, 5, 0}}, {"B", {0, 0, 0}}, {"C", {3.01f, 0, 0}}}),
         {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rb_Molecule m = c.mol;
        Clear_Rb_Mol_Error();
        EXPECT_TRUE(Connectivity(m));
        EXPECT_FALSE(Rb_Mol_Error);
        // Stops the case here on a size mismatch, since the loop indexes both lists.
        ASSERT_EQ(m.At_Conn.size(), c.conn.size());
        for (std::size_t i = 0; i < c.conn.size(); ++i) EXPECT_EQ(m.At_Conn[i], c.conn[i]) << i + 1;
        // Finding the references does not raise the flag; Cartesian_to_Zmatrix does that, as the
        // round trip checks.
        EXPECT_FALSE(m.Mol_Conn_Set);
    }
    // A window of one's own.
    Rb_Molecule m = Cartesian({{"A", {0, 5, 0}}, {"B", {0, 0, 0}}, {"C", {3.5f, 0, 0}}});
    // At 3.5 the pair is outside the default limit of 3.0 and would fall back to {1, 2, 0}; the
    // upper limit of 4.0 makes it a bond.
    EXPECT_TRUE(Connectivity(m, 0.5f, 4.0f));
    EXPECT_EQ(m.At_Conn[2], (std::array<Integer, 3>{2, 1, 0}));
}

// A status per call; the pair is left set for the caller to clear.
TEST(RigidMolecule, CartesianToZmatrixRefusesAndLeavesTheRecord)
{
    const halvane::cells::Cell_Type& cell = Data().cell;
    Rb_Molecule two = Cartesian({{"A", {0, 0, 0}}, {"B", {1, 0, 0}}});
    Clear_Rb_Mol_Error();
    EXPECT_FALSE(Cartesian_to_Zmatrix(two, cell));
    EXPECT_TRUE(Rb_Mol_Error);
    EXPECT_NE(Rb_Mol_Error_Text.str().find("at least three atoms"), std::string::npos);

    Rb_Molecule m = Cartesian({{"A", {0, 0, 0}}, {"B", {1.4f, 0, 0}}, {"C", {2, 1.2f, 0}}, {"D4", {3, 1.2f, 0.8f}}});
    m.Mol_Conn_Set = true;
    // Atom 4 has no second reference. This conversion refuses that, while the placement, further
    // down, accepts a zero.
    m.At_Conn = {{{0, 0, 0}}, {{1, 0, 0}}, {{2, 1, 0}}, {{3, 0, 1}}};
    const Rb_Molecule before = m;
    Clear_Rb_Mol_Error();
    EXPECT_FALSE(Cartesian_to_Zmatrix(m, cell));
    EXPECT_EQ(Rb_Mol_Error_Text.trimmed(), "Error in Cartesian_to_Zmatrix: the connectivity is wrong for atom: D4");
    EXPECT_EQ(m.At_Coor, before.At_Coor);
    EXPECT_EQ(m.Mol_Coor_Kind.str(), "CISO");
    // A later success does not clear the pair.
    m.At_Conn[3] = {3, 2, 1};
    EXPECT_TRUE(Cartesian_to_Zmatrix(m, cell));
    EXPECT_TRUE(Rb_Mol_Error);

    Rb_Molecule z = before;
    // The references of this copy are still the wrong ones, yet the message is about the kind of
    // coordinates: the kind is tested first.
    z.Mol_Coor_Kind = "ZISO";
    Clear_Rb_Mol_Error();
    EXPECT_FALSE(Cartesian_to_Zmatrix(z, cell));
    EXPECT_NE(Rb_Mol_Error_Text.str().find("not in Cartesian"), std::string::npos);

    // Refusals of the placement: too few atoms, a later reference, collinear references.
    Rb_Molecule small;
    Rb_Init_Molecule(small, 2);
    Clear_Rb_Mol_Error();
    EXPECT_FALSE(Rb_Zmatrix_to_Cartesian(small));
    Rb_Molecule zm;
    Rb_Init_Molecule(zm, 4);
    zm.At_Name[3] = "X4";
    zm.At_Coor = {{0, 0, 0}, {1.5f, 0, 0}, {1.5f, 110.0f, 0}, {1.5f, 110.0f, 60.0f}};
    // Atom 4 names itself as N3, and a reference must point to an atom placed before it.
    zm.At_Conn = {{{0, 0, 0}}, {{1, 0, 0}}, {{2, 1, 0}}, {{3, 2, 4}}};
    EXPECT_FALSE(Rb_Zmatrix_to_Cartesian(zm));
    EXPECT_NE(Rb_Mol_Error_Text.str().find("earlier atom for atom: X4"), std::string::npos);
    zm.At_Conn[3] = {3, 2, 1};
    // An angle of 180 degrees puts atoms 1, 2 and 3 on one line, so they span no plane from which
    // the torsion of atom 4 could be measured.
    zm.At_Coor[2] = {1.5f, 180.0f, 0};
    EXPECT_FALSE(Rb_Zmatrix_to_Cartesian(zm));
    EXPECT_NE(Rb_Mol_Error_Text.str().find("collinear"), std::string::npos);
    // The refused atom still holds its distance, angle and torsion.
    EXPECT_EQ(zm.At_Coor[3], (Vec3_SP{1.5f, 110.0f, 60.0f}));
    // A zero reference keeps the atom's numbers.
    zm.At_Coor[2] = {1.5f, 110.0f, 0};
    zm.At_Conn[3] = {3, 0, 1};
    zm.At_Coor[3] = {0.25f, 0.5f, 0.75f};
    EXPECT_TRUE(Rb_Zmatrix_to_Cartesian(zm));
    EXPECT_EQ(zm.At_Coor[3], (Vec3_SP{0.25f, 0.5f, 0.75f}));
}

TEST(RigidMolecule, ListingOfEachKind)
{
    Rb_Molecule z = Data().list.front().z;  // water, ZISO
    // The trailing blank must not show in the listing: the Euler heading expects "( RGB_W )".
    z.Mol_Name = "RGB_W ";
    std::string text;
    {
        // Each capture lives in its own block, so it is gone before the next one takes unit 7; the
        // text is copied out before that.
        bremtok_test::Unit_Capture out(7);
        Rb_Write_Molecule(z, 7);
        text = out.text();
    }
    const std::vector<std::string> expected = {
        "",
        "",
        " =>  MOLECULE of name :  RGB_W",
        "            Type of Molecular description: Z-MATRIX",
        "                          Number of atoms:   3",
        "         Fractional coordinates of centre:     0.30000    0.25000    0.60000",
        "   Orientation POLAR angles (PHI,THE,CHI):    30.00000   50.00000  -20.00000 (radians:  0.52360  0.87266 -0.34907)",
        "                            Atom    Type    distance  Bond-Angle Torsion-Ang  N1  N2  N3      Biso        Occ",
        "                            O       O        0.00000     0.00000     0.00000   0   0   0     1.00000     1.00000",
        "                            H       H        0.95720     0.00000     0.00000   1   0   0     1.00000     1.00000",
        "                            H       H        0.95720   104.52000     0.00000   1   2   0     1.00000     1.00000",
        "",
        "  => Euler Matrix of molecule ( RGB_W ):",
    };
    const auto got = Lines(text);
    // The 13 fixed lines are followed by the three rows of the Euler matrix, 16 in all. Of those
    // rows the first is compared below, the other two are only counted.
    ASSERT_EQ(got.size(), expected.size() + 3) << text;
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got[i], expected[i]) << i;
    const Mat3_SP& e = z.Mol_Euler;
    EXPECT_EQ(got[13], halvane::io::Format("(28X,3F10.5)", {e[0][0], e[0][1], e[0][2]}));

    // Cartesian with a dummy atom: the centre counts it but not its coordinates; tensors by kind.
    Rb_Molecule c = Cartesian({{"C1", {1, 2, 3}}, {"C2", {3, 2, 1}}, {"Z1", {9, 9, 9}}});
    c.At_Type[2] = "ZE";
    c.Mol_Name = "M";
    c.Mol_Coor_Kind = "CTLS";
    c.Mol_T = {0.01f, 0.02f, 0.03f, 0, 0, 0};
    // Indices count from 0, so this is S22, the middle value of the second row checked below.
    c.Mol_S[1][1] = 0.5f;
    {
        bremtok_test::Unit_Capture out(7);
        Rb_Write_Molecule(c, 7);
        text = out.text();
    }
    const auto lines = Lines(text);
    EXPECT_NE(text.find("CARTESIAN COORDINATES"), std::string::npos);
    EXPECT_NE(text.find("       T-tensor (T11,T22,T33,T12,T13,T23):     0.01000    0.02000    0.03000    0.00000    0.00000    0.00000"),
              std::string::npos);
    EXPECT_NE(text.find("     + Refinement codes     (S21,S22,S23):     0.00000    0.50000    0.00000"), std::string::npos);
    // The x value is (1 + 3) / 3 = 1.33333: the dummy's 9 is left out of the sum, but the divisor
    // is still three atoms. Leaving the dummy out altogether would give 2.
    EXPECT_NE(text.find("  => Geometrical centre of molecule ( M ):   1.33333   1.33333   1.33333"), std::string::npos) << text;
    EXPECT_NE(text.find("XC          YC          ZC"), std::string::npos);

    // The tensors keep their values here, so their absence below shows that the kind decides what
    // is listed, not the contents. An unknown first letter also brings neutral column headings and
    // no centre.
    c.Mol_Coor_Kind = "XISO";
    {
        bremtok_test::Unit_Capture out(7);
        Rb_Write_Molecule(c, 7);
        text = out.text();
    }
    EXPECT_NE(text.find("Type of Molecular description: UNKNOWN"), std::string::npos);
    EXPECT_NE(text.find("Atom    Type      Coor1       Coor2       Coor3   N1"), std::string::npos);
    EXPECT_EQ(text.find("Geometrical centre"), std::string::npos);
    EXPECT_EQ(text.find("T-tensor"), std::string::npos);
}

// The record goes to the library's molecule record and back unchanged, and the library's
// placement of that record agrees with the engine's.
TEST(RigidMolecule, ExchangeWithTheLibraryRecord)
{
    for (const Fixture_Molecule& fm : Data().list) {
        SCOPED_TRACE(fm.name);
        halvane::molecules::Molecule_Type lib;
        Rb_To_Molecule(fm.z, lib);
        // Starts empty, so whatever matches below must have come through the library's record. The
        // values are only carried over, not computed, which is why exact equality is asked for.
        Rb_Molecule back;
        Rb_From_Molecule(lib, back);
        EXPECT_EQ(back.Mol_Name, fm.z.Mol_Name);
        EXPECT_EQ(back.Mol_Coor_Kind.str(), fm.z.Mol_Coor_Kind.str());
        EXPECT_EQ(back.At_Coor, fm.z.At_Coor);
        EXPECT_EQ(back.At_Conn, fm.z.At_Conn);
        EXPECT_EQ(back.Mol_Euler, fm.z.Mol_Euler);
        EXPECT_TRUE(back.Mol_Conn_Set);

        // The library keeps an error flag and text of its own, apart from the engine's pair. Its
        // conversion is judged by that flag, so the flag is cleared first.
        halvane::molecules::Clear_Molecule_Error();
        halvane::molecules::Zmatrix_to_Cartesian(lib);
        ASSERT_FALSE(halvane::molecules::Err_Molecule) << halvane::molecules::Err_Molecule_Mess.str();
        // Both placements are held to the same numpy positions with the same tolerance, which ties
        // the engine and the library to each other.
        for (std::size_t i = 0; i < fm.cart.size(); ++i) Expect_Near(lib.Coords[i], fm.cart[i], 2e-5f, "library " + std::to_string(i + 1));
    }
}

}  // namespace
