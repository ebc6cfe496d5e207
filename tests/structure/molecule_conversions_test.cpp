// Molecule conversions: the rotation of the orientation angles against scipy, spherical and
// fractional to Cartesian, Cartesian and spherical to Z-matrix with their failures, round
// trips of ASE's g2 molecules and of random clouds, Z values against ASE, and positions in
// random triclinic cells kept through the new frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "common/fixture_lines.h"
#include "halvane/structure/conversion_frame.h"
#include "halvane/structure/geometry_state.h"
#include "halvane/structure/molecule_connectivity.h"
#include "halvane/structure/molecule_conversions.h"
#include "halvane/structure/molecule_reference.h"
#include "halvane/structure/rotations.h"
#include "molecule_fixtures.h"
#include "structure_fixtures.h"

using namespace halvane;
using namespace halvane::molecules;
using molecule_fixture::Angle_Difference;
using molecule_fixture::Distance;

namespace {

// Largest difference between two elements, taken in double so that the subtraction adds no single
// precision rounding to tolerances as small as 1e-7.
double Max_Difference(const Mat3_SP& a, const Mat3_SP& b)
{
    double d = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) d = std::max(d, std::fabs(double(a[i][j]) - b[i][j]));
    return d;
}

// Returns the matrix for three angles in degrees. The kind selects the convention: "E" is the
// Euler one, and other letters such as "P" or "e" give the plain one.
Mat3_SP Rotation_Of(const std::string& kind, const Vec3_SP& a)
{
    Mat3_SP r{};
    Angles_To_Rotation_Matrix(kind, a[0], a[1], a[2], r);
    return r;
}

// Fractional position of an internal Cartesian point x of a placed molecule, in double.
std::array<double, 3> Placed(const cells::Cell_Type& cell, const Vec3_SP& centre, const Mat3_SP& rot, const Vec3_SP& x)
{
    // The point is rotated first and then taken to fractional units before the centre is added.
    // The order matters, because the rotation acts in Cartesian axes and the centre is fractional.
    double c[3], f[3];
    for (int i = 0; i < 3; ++i) c[i] = double(rot[i][0]) * x[0] + double(rot[i][1]) * x[1] + double(rot[i][2]) * x[2];
    for (int i = 0; i < 3; ++i)
        f[i] = centre[i] + double(cell.Orth_Cr_cel[i][0]) * c[0] + double(cell.Orth_Cr_cel[i][1]) * c[1] +
               double(cell.Orth_Cr_cel[i][2]) * c[2];
    return {f[0], f[1], f[2]};
}

// Cartesian length of a fractional difference.
double Cell_Distance(const cells::Cell_Type& cell, const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    // Cr_Orth_cel goes the opposite way to the matrix used in Placed, from fractional to
    // Cartesian. The difference is transformed as a whole, so a triclinic cell needs no special
    // treatment.
    double s = 0;
    for (int i = 0; i < 3; ++i) {
        double d = 0;
        for (int j = 0; j < 3; ++j) d += double(cell.Cr_Orth_cel[i][j]) * (a[j] - b[j]);
        s += d * d;
    }
    return std::sqrt(s);
}

cells::Cell_Type Cell_Of(const molecule_fixture::Cell_Case& c) { return structure_fixture::Cell(c.cell); }

// Why a molecule is refused: its references (or atoms 1, 2, 3) lie on one line.
bool Refused_For_A_Line(const Molecule_Type& m)
{
    // The atom is found through the label at the end of the message, so this depends on the exact
    // wording and on labels that differ within the molecule.
    const std::string text(Err_Molecule_Mess.trimmed());
    const std::string head = "Error in Cartesian_to_Zmatrix: coincident or collinear reference atoms for atom: ";
    if (text.rfind(head, 0) != 0) return false;
    const std::string label = text.substr(head.size());
    for (int i = 1; i <= m.N_Atoms; ++i) {
        if (m.Atom_Label[static_cast<std::size_t>(i - 1)] != label) continue;
        auto x = [&](int k) { return m.Coords[static_cast<std::size_t>(k - 1)]; };
        // Sine of the angle at the middle point q, from the cross product over the two lengths.
        // Two coincident points give 0/0, which is not below the limit, so the function then
        // answers false.
        auto sine = [&](const Vec3_SP& p, const Vec3_SP& q, const Vec3_SP& r) {
            double a[3], b[3];
            for (int k = 0; k < 3; ++k) a[k] = double(q[k]) - p[k], b[k] = double(r[k]) - q[k];
            const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2], cz = a[0] * b[1] - a[1] * b[0];
            return std::sqrt(cx * cx + cy * cy + cz * cz) / std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) /
                   std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
        };
        // The conversion writes the computed references into its input even when it fails, so they
        // can be read here. Only from atom 4 on are all three filled; for atoms 1 to 3 a zero
        // would index before the array, so the angle at atom 1 is used. The limit 2e-3 is about
        // 0.11 degrees from a straight line.
        const Vec3_I r = m.Connect[static_cast<std::size_t>(i - 1)];
        return i <= 3 ? sine(x(2), x(1), x(3)) < 2e-3 : sine(x(r[0]), x(r[1]), x(r[2])) < 2e-3;
    }
    return false;
}

// The Z-matrix z rebuilt lies on the Cartesian molecule m put into the frame of its atoms 1
// to 3 (when they span one; every distance is kept in any case).
void Expect_Same_Shape(const Molecule_Type& m, const Molecule_Type& z, const std::string& what)
{
    const std::vector<Vec3_SP> back = molecule_fixture::Rebuild(z);
    // The frame step writes into a separate molecule, so the coordinates in m stay as they are for
    // the distance checks below.
    Molecule_Type copy = m, framed;
    Fix_Orient_Cartesian(copy, &framed);
    // An error here means that atoms 1 to 3 span no plane and there is no frame to compare in. The
    // flag can be read this way because the frame step clears what an earlier call left.
    const bool line = Err_Molecule;
    for (std::size_t k = 0; k < back.size(); ++k) {
        if (!line) {
            // Positions are compared as well as distances because a mirror image has the same
            // distances: a torsion with the wrong sign shows up only here.
            EXPECT_LT(Distance(back[k], framed.Coords[k]), 1e-4) << what << " atom " << k + 1;
        }
        for (std::size_t j = 0; j < k; ++j)
            EXPECT_NEAR(Distance(back[k], back[j]), Distance(m.Coords[k], m.Coords[j]), 1e-4) << what;
    }
}

}  // namespace

TEST(AnglesToRotationMatrix, ScipyRotationsAndTheEulerKind)
{
    const auto rows = bremtok_test::Fixture_Numbers("rotations_scipy.txt", 10000);
    for (const auto& q : rows) {
        // A row holds the four quaternion components and then the three angles of the same
        // rotation.
        const Mat3_SP m = structure_fixture::Quaternion_Matrix(q[0], q[1], q[2], q[3]);
        const Vec3_SP a{float(q[4]), float(q[5]), float(q[6])};
        EXPECT_LT(Max_Difference(Rotation_Of("P", a), m), 3e-6);
        // The two conventions differ by a quarter turn in the first and third angle. For example P
        // (90, 0, 0) becomes E (0, 0, 90), the pair checked against the same matrix below.
        EXPECT_LT(Max_Difference(Rotation_Of("E", {a[0] - 90.0f, a[1], a[2] + 90.0f}), m), 3e-6);
        EXPECT_LT(Max_Difference(Rotation_Of("e", a), m), 3e-6);  // lower case is the plain kind
    }
    const Mat3_SP rz90{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    EXPECT_LT(Max_Difference(Rotation_Of("P", {90, 0, 0}), rz90), 1e-7);
    EXPECT_LT(Max_Difference(Rotation_Of("E", {0, 0, 90}), rz90), 1e-7);
    const Mat3_SP unit{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    EXPECT_LT(Max_Difference(Rotation_Of("P", {0, 0, 0}), unit), 1e-7);
    EXPECT_LT(Max_Difference(Rotation_Of("E", {0, 0, 0}), unit), 1e-7);
}

TEST(SphericalToCartesian, AseMoleculesAndEdgeCases)
{
    for (const auto& am : molecule_fixture::Ase().molecules) {
        std::vector<Vec3_SP> s;
        for (const auto& a : am.atoms) {
            // The polar angle is measured from z and the azimuth from x, both in degrees. An atom
            // at the origin has no direction, so its angle is set to 0 instead of dividing by r =
            // 0.
            const double x = a.x[0], y = a.x[1], z = a.x[2], r = std::sqrt(x * x + y * y + z * z);
            s.push_back(
                {float(r), float(r > 0 ? std::acos(z / r) * 180 / M_PI : 0), float(std::atan2(y, x) * 180 / M_PI)});
        }
        Molecule_Type m = molecule_fixture::Molecule(s, "S");
        Clear_Molecule_Error();
        Spherical_to_Cartesian(m);
        ASSERT_FALSE(Err_Molecule);
        EXPECT_TRUE(m.Coord_Kind == "C");
        for (std::size_t k = 0; k < s.size(); ++k) EXPECT_LT(Distance(m.Coords[k], am.atoms[k].x), 3e-6) << am.name;
    }

    // A zero radius must give the origin whatever the angles are, a polar angle of 0 the z axis,
    // and a negative radius the point on the opposite side.
    Molecule_Type m =
        molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 33, 71}, {2, 0, 45}, {1.5f, 90, 90}, {-1.5f, 90, 90}}, "S");
    Molecule_Type out;
    Set_Molecule_Error("left from before");
    Spherical_to_Cartesian(m, &out);
    // A successful conversion does not clear an older error, so the flag alone does not say
    // whether this call worked. Callers have to clear it first.
    EXPECT_TRUE(Err_Molecule);
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "left from before");
    // With an output molecule the input keeps its kind and coordinates; only the output becomes
    // Cartesian.
    EXPECT_TRUE(m.Coord_Kind == "S");
    EXPECT_EQ(m.Coords[2], (Vec3_SP{1.5f, 90, 90}));
    ASSERT_EQ(out.N_Atoms, 4);
    EXPECT_EQ(out.Coords[0], (Vec3_SP{0, 0, 0}));
    EXPECT_EQ(out.Coords[1], (Vec3_SP{0, 0, 2}));
    EXPECT_LT(Distance(out.Coords[2], {0, 1.5f, 0}), 1e-6);
    EXPECT_LT(Distance(out.Coords[3], {0, -1.5f, 0}), 1e-6);
    EXPECT_EQ(out.Biso, m.Biso);

    for (const char* kind : {"s", "C"}) {
        Molecule_Type bad = molecule_fixture::Molecule(std::vector<Vec3_SP>{{1, 2, 3}}, kind);
        // The output starts with four atoms, so the checks below show that a refused call empties
        // it.
        Molecule_Type o = m;
        Spherical_to_Cartesian(bad, &o);
        EXPECT_EQ(Err_Molecule_Mess.trimmed(),
                  "Error in Spherical_to_Cartesian: the input molecule is not in Spherical coordinates");
        EXPECT_EQ(bad.Coords[0], (Vec3_SP{1, 2, 3}));
        EXPECT_EQ(o.N_Atoms, 0);
        EXPECT_TRUE(o.Coords.empty());
    }
    Molecule_Type none;
    none.Coord_Kind = "S";
    Spherical_to_Cartesian(none);
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "Error in Spherical_to_Cartesian: No atoms are defined");
    // N_Atoms says 9 while the arrays hold 4, which must be reported before any atom is read.
    Molecule_Type short_arrays = m;
    short_arrays.N_Atoms = 9;
    Spherical_to_Cartesian(short_arrays);
    EXPECT_EQ(Err_Molecule_Mess.trimmed(),
              "Error in Spherical_to_Cartesian: the atom arrays do not hold N_Atoms atoms");
}

TEST(CartesianToZmatrix, WorkedExamples)
{
    Molecule_Type m = molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {1.5f, 0, 0}, {1.5f, 1.5f, 0}});
    m.Has_Connectivity = true;
    // Only N1 of atom 3 is given. The conversion fills N2 with the other of atoms 1 and 2, here 1,
    // and the last place with 0.
    m.Connect[2] = {2, 0, 0};
    Clear_Molecule_Error();
    Cartesian_to_Zmatrix(m);
    EXPECT_FALSE(Err_Molecule);
    EXPECT_TRUE(m.Coord_Kind == "Z");
    EXPECT_EQ(m.Coords[0], (Vec3_SP{0, 0, 0}));
    EXPECT_EQ(m.Coords[1], (Vec3_SP{1.5f, 0, 0}));
    EXPECT_EQ(m.Coords[2][0], 1.5f);
    // The columns are distance, angle and torsion. Atom 3 is 1.5 from atom 2, and the lines to
    // atoms 1 and 3 meet there at a right angle.
    EXPECT_NEAR(m.Coords[2][1], 90.0f, 1e-5);
    EXPECT_EQ(m.Connect, (std::vector<Vec3_I>{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}));

    // N1 of atom 3 equal to 1 keeps 1 2 0.
    Molecule_Type k = molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {1.5f, 0, 0}, {1.5f, 1.5f, 0}});
    k.Has_Connectivity = true;
    // The 7s lie past the three atoms but do no harm: for atom 3 only N1 counts and the rest is
    // rewritten.
    k.Connect[2] = {1, 7, 7};
    Cartesian_to_Zmatrix(k);
    EXPECT_EQ(k.Connect[2], (Vec3_I{1, 2, 0}));
    // Measured from atom 1 the distance is the diagonal of a square with side 1.5, about 2.121,
    // and the angle there is half a right angle.
    EXPECT_NEAR(k.Coords[2][0], 1.5f * std::sqrt(2.0f), 1e-6);
    EXPECT_NEAR(k.Coords[2][1], 45.0f, 1e-4);

    // In the crystal with the unit rotation: the new frame is Rz(90), angles (0, 0, 90).
    Molecule_Type c = molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {0, 1.5f, 0}, {-1, 1.5f, 0}});
    c.In_Crystal = c.Has_Rotation = true;
    // Atom 2 lies on y, so the new x axis points along the old y, and atom 3 on the side of
    // negative x puts the new y axis there. These axes are the columns of the expected matrix.
    c.Rotation = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    c.Centre = {0.25f, 0.5f, 0.75f};
    Molecule_Type out;
    Cartesian_to_Zmatrix(c, &out);
    ASSERT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
    EXPECT_LT(Max_Difference(out.Rotation, {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}), 1e-7);
    EXPECT_NEAR(out.Orient[0], 0.0f, 1e-5);
    EXPECT_NEAR(out.Orient[1], 0.0f, 1e-5);
    EXPECT_NEAR(out.Orient[2], 90.0f, 1e-5);
    // Atom 1 is already at the origin, so the molecule keeps its centre and only the rotation
    // changes.
    EXPECT_EQ(out.Centre, c.Centre);
    EXPECT_TRUE(c.Coord_Kind == "C");

    // Collinear first atoms are a straight angle when the molecule has no place in a crystal.
    Molecule_Type line = molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {1.2f, 0, 0}, {2.4f, 0, 0}});
    Cartesian_to_Zmatrix(line);
    EXPECT_FALSE(Err_Molecule);
    // Atom 3 is within the default limits of both others and takes the nearer one, atom 2 at 1.2,
    // as N1. Distance and angle are defined without a plane, so the line is accepted.
    EXPECT_EQ(line.Connect[2], (Vec3_I{2, 1, 0}));
    EXPECT_EQ(line.Coords[2], (Vec3_SP{1.2f, 180, 0}));
}

TEST(CartesianToZmatrix, Failures)
{
    // Four atoms that convert without error; a case below changes what it needs to reach one
    // particular message.
    const std::vector<Vec3_SP> four{{0, 0, 0}, {1.5f, 0, 0}, {1.5f, 1.5f, 0}, {3.0f, 1.5f, 0.7f}};
    struct Case {
        const char* what;
        std::function<void(Molecule_Type&)> prepare;
        std::string message;
    };
    const std::string head = "Error in Cartesian_to_Zmatrix: ";
    const std::vector<Case> cases{
        {"lower-case kind", [](Molecule_Type& m) { m.Coord_Kind = "c"; },
         head + "the input molecule is not in Cartesian coordinates"},
        {"no atoms",
         [](Molecule_Type& m) {
             // The kind has to be set again after the allocation so that the call gets past the
             // check of the kind and reports the missing atoms.
             Allocate_Molecule(m);
             m.Coord_Kind = "C";
         },
         head + "Not atoms are defined"},
        {"two atoms",
         [](Molecule_Type& m) {
             m = molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {1, 0, 0}});
         },
         head + "You need at least three atoms"},
        {"N3 zero",
         [](Molecule_Type& m) {
             // From atom 4 on all three references are needed, so a zero in the last place is an
             // error, although it is normal in row 3.
             m.Has_Connectivity = true;
             m.Connect[3] = {3, 2, 0};
         },
         head + "the connectivity is wrong for atom: A4                  "},
        {"N1 past the list",
         [](Molecule_Type& m) {
             m.Has_Connectivity = true;
             // There are only four atoms, so reference 5 is just past the end of the list.
             m.Connect[3] = {5, 2, 1};
         },
         head + "the connectivity is wrong for atom: A4                  "},
        {"negative N2",
         [](Molecule_Type& m) {
             m.Has_Connectivity = true;
             m.Connect[3] = {3, -2, 1};
         },
         head + "the connectivity is wrong for atom: A4                  "},
        {"atoms 1 and 2 together",
         [](Molecule_Type& m) {
             // With the flag set the given table is used and Connectivity does not run, so no atom
             // moves and the message names the atom that was changed. The other cases that set it
             // rely on the same.
             m.Has_Connectivity = true;
             m.Coords[1] = m.Coords[0];
         },
         head + "coincident or collinear reference atoms for atom: A2                  "},
        {"atom 3 on its reference",
         [](Molecule_Type& m) {
             m.Has_Connectivity = true;
             m.Connect[2] = {2, 1, 0};
             m.Coords[2] = m.Coords[1];
         },
         head + "coincident or collinear reference atoms for atom: A3                  "},
        {"references on one line",
         [](Molecule_Type& m) {
             m.Has_Connectivity = true;
             // Atom 2 is named twice, so the three references span no plane and the torsion of
             // atom 4 has no meaning.
             m.Connect[3] = {2, 1, 2};
         },
         head + "coincident or collinear reference atoms for atom: A4                  "},
        {"atom on its first reference",
         [](Molecule_Type& m) {
             m.Has_Connectivity = true;
             // Atom 4 refers to itself. The number lies within 1 to 4 and passes the range check,
             // so the distance of 0 is what stops it.
             m.Connect[3] = {4, 2, 1};
         },
         head + "coincident or collinear reference atoms for atom: A4                  "},
        {"in the crystal, atoms 1 to 3 on a line",
         [](Molecule_Type& m) {
             // The same kind of line is accepted for a free molecule. In a crystal the frame of
             // atoms 1 to 3 has to be given as a rotation, and a line does not fix one.
             m.In_Crystal = true;
             m.Coords[2] = {3.0f, 0, 0};
         },
         head + "coincident or collinear reference atoms for atom: A3                  "},
        {"in the crystal, atom 1 off the origin, no cell",
         [](Molecule_Type& m) {
             m.In_Crystal = true;
             // All atoms move together, so the shape is unchanged and only the distance of atom 1
             // from the origin matters. Moving the centre to that atom needs a cell to turn the
             // shift into fractional units; 0.003 is still accepted without one, as tested further
             // down.
             for (auto& x : m.Coords) x[0] += 0.004f;
         },
         head + "First atom not at the origin => a cell has to be provided "},
        {"stored rotation not orthogonal",
         [](Molecule_Type& m) {
             m.In_Crystal = m.Has_Rotation = true;
             // The second axis is stretched to length 2, so the matrix no longer keeps lengths.
             m.Rotation = {{{1, 0, 0}, {0, 2, 0}, {0, 0, 1}}};
         },
         head + "the rotation matrix is not orthogonal"},
    };
    for (const Case& c : cases) {
        Molecule_Type m = molecule_fixture::Molecule(four);
        c.prepare(m);
        const Molecule_Type before = m;
        // The output is filled beforehand so that an emptied one can be told from one left alone.
        Molecule_Type out = molecule_fixture::Molecule(four);
        Clear_Molecule_Error();
        // The check of a rotation reports through a second error flag in the geometry module, so
        // both flags have to start clear.
        geometry::Clear_Geometry_Error();
        Cartesian_to_Zmatrix(m, &out);
        EXPECT_TRUE(Err_Molecule) << c.what;
        // The whole fixed-length text is compared, blanks included, because the label inside the
        // message keeps its own padding.
        EXPECT_EQ(Err_Molecule_Mess.str(), text::Pad(c.message, 150)) << c.what;
        EXPECT_EQ(m.Coords, before.Coords) << c.what;
        EXPECT_TRUE(m.Coord_Kind == before.Coord_Kind) << c.what;
        EXPECT_EQ(out.N_Atoms, 0) << c.what;
        EXPECT_TRUE(out.Coords.empty()) << c.what;
    }
    // This depends on the rotation case being the last in the list: the loop clears the geometry
    // flag before each case.
    EXPECT_TRUE(geometry::Geometry_Error);  // the refused rotation, left where it was found
}

TEST(CartesianToZmatrix, ConnectivityAndTheErrorPair)
{
    const std::vector<Vec3_SP> four{{0, 0, 0}, {1.5f, 0, 0}, {1.5f, 1.5f, 0}, {3.0f, 1.5f, 0.7f}};
    // The flag left true: the connectivity counts as wrong, and the input keeps what it found.
    Molecule_Type m = molecule_fixture::Molecule(four);
    // The conversion first runs Connectivity and then reads the error flag. Connectivity does not
    // clear an older error, so that error is taken for a failure of its own.
    Set_Molecule_Error("left from before");
    Cartesian_to_Zmatrix(m);
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "Error in Cartesian_to_Zmatrix: the connectivity is wrong");
    // The references have been computed and are kept in the table, but the molecule is not marked
    // as having connectivity, so the next call would compute them again.
    EXPECT_FALSE(m.Has_Connectivity);
    EXPECT_TRUE(m.Coord_Kind == "C");
    EXPECT_EQ(m.Connect[3], (Vec3_I{3, 2, 1}));

    // With connectivity the flag is not looked at, and stays.
    m.Has_Connectivity = true;
    Cartesian_to_Zmatrix(m);
    EXPECT_TRUE(Err_Molecule);
    EXPECT_TRUE(m.Coord_Kind == "Z");

    // Into an output: the input stays Cartesian but keeps the computed connectivity.
    Molecule_Type in =
        molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {9, 9, 9}, {1.5f, 0, 0}, {9, 9, 10.5f}});
    Molecule_Type out;
    Clear_Molecule_Error();
    // The last two arguments are the bond limits. They leave the bonds 1-3 and 2-4, so atom 2 has
    // no earlier partner and the order becomes 1 3 4 2.
    Cartesian_to_Zmatrix(in, &out, nullptr, 1.0f, 2.0f);
    ASSERT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
    EXPECT_TRUE(in.Coord_Kind == "C");
    EXPECT_TRUE(in.Has_Connectivity);
    EXPECT_EQ(in.Biso, (std::vector<float>{1, 3, 4, 2}));  // reordered by the row scan
    // The input takes the new order although the result goes elsewhere. Its coordinates, labels
    // and references therefore match the output atom by atom, and the round trips below count on
    // that.
    EXPECT_EQ(in.Coords[1], (Vec3_SP{1.5f, 0, 0}));
    EXPECT_EQ(out.Connect, in.Connect);
    EXPECT_TRUE(out.Coord_Kind == "Z" && out.Has_Connectivity);

    // In the crystal without a cell: 0.003 from the origin passes.
    Molecule_Type near = molecule_fixture::Molecule(four);
    near.In_Crystal = true;
    for (auto& x : near.Coords) x[0] += 0.003f;
    near.Centre = {0.1f, 0.2f, 0.3f};
    Cartesian_to_Zmatrix(near);
    EXPECT_FALSE(Err_Molecule);
    // The small offset of atom 1 is ignored and not carried into the centre.
    EXPECT_EQ(near.Centre, (Vec3_SP{0.1f, 0.2f, 0.3f}));
    EXPECT_TRUE(near.Has_Rotation);
}

TEST(CartesianToZmatrix, ZValuesAgainstAse)
{
    int checked = 0;
    for (const auto& am : molecule_fixture::Ase().molecules) {
        if (am.zrefs.empty()) continue;
        Molecule_Type m = molecule_fixture::Molecule(am.atoms);
        m.Has_Connectivity = true;
        // The reference list leaves out atom 2, whose row is always 1 0 0. Setting the flag by
        // hand keeps Connectivity from replacing these references or reordering the atoms.
        m.Connect[1] = {1, 0, 0};
        for (const auto& z : am.zrefs) m.Connect[static_cast<std::size_t>(z.i - 1)] = z.n;
        Clear_Molecule_Error();
        Cartesian_to_Zmatrix(m);
        ASSERT_FALSE(Err_Molecule) << am.name << ": " << Err_Molecule_Mess.trimmed();
        EXPECT_NEAR(m.Coords[1][0], Distance(am.atoms[0].x, am.atoms[1].x), 2e-6) << am.name;
        for (const auto& z : am.zrefs) {
            const Vec3_SP& v = m.Coords[static_cast<std::size_t>(z.i - 1)];
            // The tolerance is absolute up to a distance of 1 and relative above it, to follow the
            // rounding of single precision.
            EXPECT_NEAR(v[0], z.d, 2e-6 * std::max(1.0, z.d)) << am.name << " atom " << z.i;
            EXPECT_NEAR(v[1], z.angle, 2e-3) << am.name << " atom " << z.i;
            if (z.i >= 4) {
                // The torsion has the opposite sign to that of ASE. The difference is taken on the
                // circle, so 180 and -180 count as equal.
                EXPECT_NEAR(Angle_Difference(v[2], -z.torsion), 0.0, 5e-3) << am.name << " atom " << z.i;
            }
            ++checked;
        }
    }
    // Guards against a loop that passes because it had almost nothing to compare.
    EXPECT_GT(checked, 400);
}

TEST(CartesianToZmatrix, AseMoleculesRoundTrip)
{
    int converted = 0, refused = 0;
    for (const auto& am : molecule_fixture::Ase().molecules) {
        if (am.atoms.size() < 3) continue;
        Molecule_Type m = molecule_fixture::Molecule(am.atoms);
        Molecule_Type z;
        Clear_Molecule_Error();
        Cartesian_to_Zmatrix(m, &z);
        if (Err_Molecule) {
            // A refusal is accepted only when the references really lie on a line, so an
            // unexpected error still fails the test.
            EXPECT_TRUE(Refused_For_A_Line(m)) << am.name << ": " << Err_Molecule_Mess.trimmed();
            ++refused;
            continue;
        }
        ++converted;
        // The input m already has the new atom order at this point, so atom k is the same atom in
        // both molecules.
        Expect_Same_Shape(m, z, am.name);
    }
    EXPECT_GT(converted, 110);
    // The two bounds together keep the test from passing when most molecules are refused.
    EXPECT_LT(refused, 15);
}

TEST(CartesianToZmatrix, RandomCloudsRoundTrip)
{
    // A fixed seed makes the generator deliver the same sequence on each run.
    std::mt19937 gen(23);
    int refused = 0, trials = 0;
    for (int n = 3; n <= 40; ++n)
        for (int rep = 0; rep < 8; ++rep) {
            // Sparse clouds leave atoms without partners; dense ones bond everything.
            const float side = (rep % 2 ? 3.5f : 1.6f) * std::cbrt(float(n));
            // The box side grows with the cube root of n, so the density does not depend on the
            // number of atoms: about 4 volume units per atom in the dense clouds and 43 in the
            // sparse ones.
            std::uniform_real_distribution<float> u(0.0f, side);
            std::vector<Vec3_SP> x;
            // Points are drawn again until they lie more than 0.8 from the others. A smaller box
            // or a larger gap could leave no room, and the loop would then not end.
            while (static_cast<int>(x.size()) < n) {
                const Vec3_SP p{u(gen), u(gen), u(gen)};
                bool apart = true;
                for (const Vec3_SP& q : x) apart = apart && Distance(p, q) > 0.8;
                if (apart) x.push_back(p);
            }
            Molecule_Type m = molecule_fixture::Molecule(x);
            Molecule_Type z;
            Clear_Molecule_Error();
            ++trials;
            Cartesian_to_Zmatrix(m, &z);
            if (Err_Molecule) {
                EXPECT_TRUE(Refused_For_A_Line(m)) << Err_Molecule_Mess.trimmed();
                ++refused;
                continue;
            }
            Expect_Same_Shape(m, z, "cloud of " + std::to_string(n));
        }
    // Integer division: 38 sizes with 8 repeats are 304 trials, so at most 5 refusals are allowed.
    EXPECT_LT(refused, trials / 50);
}

TEST(CartesianToZmatrix, PositionsInTriclinicCellsAreKept)
{
    int checked = 0;
    for (const auto& cc : molecule_fixture::Ase().cells) {
        const cells::Cell_Type cell = Cell_Of(cc);
        for (const char* kind : {"P", "E"})
            for (const auto& am : molecule_fixture::Ase().molecules) {
                if (am.atoms.size() < 3) continue;
                Molecule_Type m = molecule_fixture::Molecule(am.atoms);
                m.In_Crystal = true;
                m.Orient_Kind = kind;
                // Only the angles are given and no stored matrix, so the conversion has to build
                // the rotation itself, in the convention named by the kind.
                m.Orient = cc.angles;
                m.Centre = cc.centre;
                const Mat3_SP r = Rotation_Of(kind, cc.angles);
                Molecule_Type z;
                Clear_Molecule_Error();
                Cartesian_to_Zmatrix(m, &z, &cell);
                if (Err_Molecule) continue;  // refused molecules: see the round trips
                // The new rotation belongs to the output alone; the input still describes itself
                // through its angles.
                EXPECT_FALSE(m.Has_Rotation);
                ASSERT_TRUE(z.Has_Rotation && z.In_Crystal);
                EXPECT_TRUE(z.Orient_Kind == kind);
                // The angles, in the molecule's own convention, give the new rotation.
                EXPECT_LT(Max_Difference(Rotation_Of(kind, z.Orient), z.Rotation), 2e-5) << am.name;
                // The rebuilt coordinates belong to the new frame, so they are placed with the new
                // centre and rotation, and the old ones with the old pair. Both must give the same
                // point in the crystal even though centre, rotation and coordinates may all have
                // changed.
                const std::vector<Vec3_SP> back = molecule_fixture::Rebuild(z);
                for (std::size_t k = 0; k < back.size(); ++k) {
                    const auto before = Placed(cell, cc.centre, r, m.Coords[k]);
                    const auto after = Placed(cell, z.Centre, z.Rotation, back[k]);
                    EXPECT_LT(Cell_Distance(cell, before, after), 1e-4) << am.name << " atom " << k + 1;
                }
                ++checked;
            }
    }
    // Refused molecules are skipped above, so this count shows that enough were compared.
    EXPECT_GT(checked, 800);
}

TEST(FractionalToCartesian, PlacedMolecules)
{
    const cells::Cell_Type cubic = structure_fixture::Cell({10, 10, 10, 90, 90, 90});
    Molecule_Type m = molecule_fixture::Molecule(std::vector<Vec3_SP>{{0.6f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}}, "F");
    m.In_Crystal = m.Has_Rotation = true;
    m.Rotation = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    m.Orient = {30, 40, 50};  // not looked at: the stored matrix counts
    m.Centre = {0.5f, 0.5f, 0.5f};
    Fractional_to_Cartesian(m, cubic);
    EXPECT_FALSE(Err_Molecule);
    // The fractional offset from the centre is 0.6 - 0.5 = 0.1 along a cell edge of 10, which
    // gives 1.
    EXPECT_LT(Distance(m.Coords[0], {1, 0, 0}), 1e-6);
    EXPECT_EQ(m.Coords[1], (Vec3_SP{0, 0, 0}));
    EXPECT_TRUE(m.Coord_Kind == "C");

    // Back from Centre + Orth_Cr_cel R x in random triclinic cells, R from the angles.
    for (const auto& cc : molecule_fixture::Ase().cells) {
        const cells::Cell_Type cell = Cell_Of(cc);
        for (const auto& am : molecule_fixture::Ase().molecules) {
            std::vector<Vec3_SP> f;
            const Mat3_SP r = Rotation_Of("P", cc.angles);
            for (const auto& a : am.atoms) {
                // Goes forward with the test's own formula in double, so the conversion is checked
                // as its inverse and not against itself.
                const auto p = Placed(cell, cc.centre, r, a.x);
                f.push_back({float(p[0]), float(p[1]), float(p[2])});
            }
            Molecule_Type placed = molecule_fixture::Molecule(f, "F");
            placed.In_Crystal = true;
            placed.Orient_Kind = "P";
            placed.Orient = cc.angles;
            placed.Centre = cc.centre;
            Molecule_Type out;
            Fractional_to_Cartesian(placed, cell, &out);
            ASSERT_FALSE(Err_Molecule);
            // With an output molecule the matrix built from the angles is stored there, and the
            // input is left without one.
            EXPECT_FALSE(placed.Has_Rotation);
            EXPECT_TRUE(placed.Coord_Kind == "F");
            EXPECT_TRUE(out.Has_Rotation);
            EXPECT_LT(Max_Difference(out.Rotation, r), 1e-7);
            for (std::size_t k = 0; k < f.size(); ++k)
                EXPECT_LT(Distance(out.Coords[k], am.atoms[k].x), 5e-5) << am.name;
        }
    }
}

TEST(FractionalToCartesian, FreeMoleculesAndFailures)
{
    const cells::Cell_Type cell = Cell_Of(molecule_fixture::Ase().cells[0]);
    Molecule_Type m = molecule_fixture::Molecule(
        std::vector<Vec3_SP>{{0.1f, 0.2f, 0.3f}, {0.2f, 0.25f, 0.3f}, {0.1f, 0.3f, 0.35f}, {0.3f, 0.1f, 0.2f}}, "F");
    m.Orient = {10, 20, 30};
    m.Centre = {0.5f, 0.5f, 0.5f};
    const Molecule_Type before = m;
    // In contrast to the spherical conversion, an older error does not survive here.
    Set_Molecule_Error("left from before");  // cleared by the frame step
    Fractional_to_Cartesian(m, cell);
    EXPECT_FALSE(Err_Molecule);
    // Outside a crystal the result is put into the frame of its own atoms: atom 1 at the origin,
    // atom 2 on positive x, and atom 3 in the xy plane with positive y.
    EXPECT_EQ(m.Coords[0], (Vec3_SP{0, 0, 0}));
    EXPECT_GT(m.Coords[1][0], 0.0f);
    EXPECT_NEAR(m.Coords[1][1], 0.0f, 1e-5);
    EXPECT_GT(m.Coords[2][1], 0.0f);
    EXPECT_NEAR(m.Coords[2][2], 0.0f, 1e-5);
    // Centre and angles have no part in the conversion of a free molecule and stay as they were.
    EXPECT_EQ(m.Centre, before.Centre);
    EXPECT_EQ(m.Orient, before.Orient);
    EXPECT_FALSE(m.Has_Rotation);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The expected distances come from the fractional input through the cell, so they do
            // not depend on the frame chosen for the result.
            std::array<double, 3> a{}, b{};
            for (int k = 0; k < 3; ++k) a[k] = before.Coords[i][k], b[k] = before.Coords[j][k];
            EXPECT_NEAR(Distance(m.Coords[i], m.Coords[j]), Cell_Distance(cell, a, b), 1e-5);
        }

    struct Case {
        std::vector<Vec3_SP> x;
        const char* kind;
        std::string message;
    };
    // The last two cases pass the checks of the conversion itself and fail in the frame step, so
    // the message carries that step's name. Points on a line in fractional units are on a line in
    // Cartesian ones too, whatever the cell.
    for (const Case& c :
         std::vector<Case>{{{{0.1f, 0.2f, 0.3f}},
                            "f",
                            "Error in Fractional_to_Cartesian: the input molecule is not in fractional coordinates"},
                           {{{0.1f, 0.2f, 0.3f}},
                            "C",
                            "Error in Fractional_to_Cartesian: the input molecule is not in fractional coordinates"},
                           {{}, "F", "Error in Fractional_to_Cartesian: No atoms are defined"},
                           {{{0.1f, 0.2f, 0.3f}, {0.2f, 0.2f, 0.3f}},
                            "F",
                            "Error in Fix_Orient_Cartesian: You need at least three atoms"},
                           {{{0.1f, 0.2f, 0.3f}, {0.2f, 0.2f, 0.3f}, {0.3f, 0.2f, 0.3f}},
                            "F",
                            "Error in Fix_Orient_Cartesian: the reference atoms coincide or lie on one line"}}) {
        Molecule_Type bad = molecule_fixture::Molecule(c.x, c.kind);
        // The output starts as a copy of a filled molecule so that the check for zero atoms means
        // something.
        Molecule_Type out = m;
        Fractional_to_Cartesian(bad, cell, &out);
        EXPECT_TRUE(Err_Molecule);
        EXPECT_EQ(Err_Molecule_Mess.trimmed(), c.message);
        // The input must keep its fractional coordinates and its kind even when the failure comes
        // only in the later frame step.
        EXPECT_EQ(bad.Coords, c.x);
        EXPECT_TRUE(bad.Coord_Kind == c.kind);
        EXPECT_EQ(out.N_Atoms, 0);
    }
}

TEST(SphericalToZmatrix, ChainsAndMessages)
{
    // Spherical positions of a small molecule about its atom 1.
    Molecule_Type m =
        molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {1.5f, 90, 0}, {1.5f, 90, 90}, {1.8f, 40, 45}}, "S");
    Molecule_Type out;
    Clear_Molecule_Error();
    Spherical_to_ZMatrix(m, &out);
    ASSERT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
    EXPECT_TRUE(m.Coord_Kind == "S");
    EXPECT_TRUE(out.Coord_Kind == "Z" && out.Has_Connectivity);
    Molecule_Type cart = m;
    Spherical_to_Cartesian(cart);
    Molecule_Type z;
    Cartesian_to_Zmatrix(cart, &z);
    // The chained conversion must give exactly the numbers of the two separate steps, so no
    // tolerance is used.
    EXPECT_EQ(out.Coords, z.Coords);
    EXPECT_EQ(out.Connect, z.Connect);

    Molecule_Type two = molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {1.5f, 90, 0}}, "S");
    Spherical_to_ZMatrix(two);
    // Two atoms are enough for the Cartesian step but not for the Z-matrix, so the second step is
    // the one reported. This also leaves the error flag set for the next call.
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "Error in Spherical_to_Zmatrix: Intermediate procedure fail (II)!");
    EXPECT_TRUE(two.Coord_Kind == "S");
    // The first step does not clear an older error, and the chain reads the flag after it, so a
    // good molecule is reported as failing there.
    Spherical_to_ZMatrix(m);  // the flag left true reads as a failed first step
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "Error in Spherical_to_Zmatrix: Intermediate procedure fail (I)!");
    Molecule_Type c = molecule_fixture::Molecule(std::vector<Vec3_SP>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    Molecule_Type o = m;
    Spherical_to_ZMatrix(c, &o);
    // The checks of this function spell its name with "ZMatrix", the messages about the
    // intermediate steps with "Zmatrix"; the comparison is exact, so both spellings have to stay.
    EXPECT_EQ(Err_Molecule_Mess.trimmed(),
              "Error in Spherical_to_ZMatrix: the input molecule is not in Spherical coordinates");
    EXPECT_EQ(o.N_Atoms, 0);
    Molecule_Type none;
    none.Coord_Kind = "S";
    Spherical_to_ZMatrix(none);
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "Error in Spherical_to_ZMatrix: No atoms are defined");
    // Needed before the conversion in place, since the error of the previous call would otherwise
    // read as a failed first step.
    Clear_Molecule_Error();
    Spherical_to_ZMatrix(m);
    EXPECT_FALSE(Err_Molecule);
    EXPECT_TRUE(m.Coord_Kind == "Z");
}
