// Z-matrix, Cartesian, fractional and spherical conversions through the internal frame: worked
// geometries, ASE's measured Z-matrices rebuilt, failures with their messages and round trips
// in random cells.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "halvane/structure/molecule_conversions.h"
#include "molecule_fixtures.h"
#include "structure_fixtures.h"

using namespace halvane;
using namespace halvane::molecules;
using molecule_fixture::Angle_Difference;
using molecule_fixture::Distance;

namespace {

// One Z-matrix row: distance, bond angle and torsion in degrees, then the reference atoms counted
// from 1, where 0 stands for no reference. The tests write atom 1 as an empty row, since it has
// nothing to refer to.
struct Zrow {
    float d = 0, a = 0, t = 0;
    Vec3_I n{};
};

// Builds a molecule of kind "Z" through the Cartesian-list fixture, so the atoms are labelled A1,
// A2 and so on, and error messages can be matched on those labels. The fixture leaves Connect
// alone, so it is filled here after the arrays exist. No crystal placement is set; tests that need
// one wrap the result in Placed.
Molecule_Type Zmatrix(const std::vector<Zrow>& rows)
{
    std::vector<Vec3_SP> z;
    for (const auto& r : rows) z.push_back({r.d, r.a, r.t});
    Molecule_Type m = molecule_fixture::Molecule(z, "Z");
    for (std::size_t k = 0; k < rows.size(); ++k) m.Connect[k] = rows[k].n;
    return m;
}

// A tolerance of 0 is allowed and demands exact equality, which the tests use for atoms that sit
// on the origin or on an axis.
void Expect_Near(const Vec3_SP& got, const std::array<double, 3>& want, double tol, const std::string& what)
{
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << what << " component " << k + 1;
}

// With edges of 10 and right angles, a Cartesian shift of 1 is a fractional shift of 0.1, so the
// expected values can be worked by hand.
cells::Cell_Type Cubic() { return structure_fixture::Cell({10, 10, 10, 90, 90, 90}); }

// Takes the molecule by value and returns it with the crystal information a conversion to
// fractional coordinates asks for. The centre is the middle of the cell and the zero angles leave
// the molecule's axes along the cell's. Has_Rotation is false, so the rotation has to come from
// Orient and not from a stored matrix.
Molecule_Type Placed(Molecule_Type m)
{
    m.In_Crystal = true;
    m.Centre = {0.5f, 0.5f, 0.5f};
    m.Orient_Kind = "P";
    m.Orient = {0, 0, 0};
    m.Has_Rotation = false;
    return m;
}

// Angle a-b-c in degrees with the vertex at b, computed in double so that the check adds little
// rounding to the float positions. Both a and c must differ from b, or the division is 0/0; the
// NaN that follows fails EXPECT_NEAR.
double Angle(const Vec3_SP& a, const Vec3_SP& b, const Vec3_SP& c)
{
    double u[3], v[3], uu = 0, vv = 0, uv = 0;
    for (int k = 0; k < 3; ++k) u[k] = double(a[k]) - b[k], v[k] = double(c[k]) - b[k];
    for (int k = 0; k < 3; ++k) uu += u[k] * u[k], vv += v[k] * v[k], uv += u[k] * v[k];
    return std::acos(uv / std::sqrt(uu * vv)) * 180 / M_PI;
}

// Dihedral a-b-c-d in degrees, positive for a right-handed turn seen along b -> c.
double Torsion(const Vec3_SP& a, const Vec3_SP& b, const Vec3_SP& c, const Vec3_SP& d)
{
    auto sub = [](const Vec3_SP& p, const Vec3_SP& q) {
        return std::array<double, 3>{double(p[0]) - q[0], double(p[1]) - q[1], double(p[2]) - q[2]};
    };
    auto cross = [](const std::array<double, 3>& p, const std::array<double, 3>& q) {
        return std::array<double, 3>{p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
    };
    auto dot = [](const std::array<double, 3>& p, const std::array<double, 3>& q) {
        return p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
    };
    // n1 and n2 are the normals of the planes a-b-c and b-c-d. Three atoms on one line give a zero
    // normal and no meaningful angle, so callers keep bond angles away from 0 and 180.
    const auto b1 = sub(b, a), b2 = sub(c, b), b3 = sub(d, c);
    const auto n1 = cross(b1, b2), n2 = cross(b2, b3);
    const double l2 = std::sqrt(dot(b2, b2));
    // m1 is n1 turned by 90 degrees about the b-c axis; dividing b2 by its length keeps m1 as long
    // as n1, so both atan2 arguments share one scale. For atom 4 at (-0.4006, 0.5656, 0.9796)
    // against atoms 1, 2 and 3 of the first worked placement, the arguments are about 3.086 and
    // 1.782, which gives +60, the torsion that row was built from.
    const auto m1 = cross(n1, std::array<double, 3>{b2[0] / l2, b2[1] / l2, b2[2] / l2});
    return std::atan2(dot(m1, n2), dot(n1, n2)) * 180 / M_PI;
}

}  // namespace

TEST(ZmatrixToCartesian, WorkedPlacements)
{
    // Atom 3 at (2.0, 1.4, 0) bonded to atom 2 at (1.5, 0, 0).
    const float d3 = std::sqrt(0.25f + 1.96f);
    // The vertex is the middle argument, so this is the angle at atom 2 between atoms 1 and 3,
    // about 109.65 degrees.
    const float a3 = float(Angle({0, 0, 0}, {1.5f, 0, 0}, {2.0f, 1.4f, 0}));
    struct Case {
        float t;
        std::array<double, 3> want;
    };
    // Atom 4 hangs on atom 1, so its x is 1.2 cos 109.5 = -0.4006 and it lies 1.1312 from the x
    // axis. Torsion 60 then gives y = 1.1312 cos 60 = 0.5656 and z = 1.1312 sin 60 = 0.9796. The
    // rows for 200 and 160 expect one and the same position.
    for (const Case& c : std::vector<Case>{{60, {-0.4006, 0.5656, 0.9796}},
                                           {-60, {-0.4006, 0.5656, -0.9796}},
                                           {200, {-0.4006, -1.0630, 0.3869}},
                                           {160, {-0.4006, -1.0630, 0.3869}}}) {
        Molecule_Type m = Zmatrix({{}, {1.5f, 0, 0, {1, 0, 0}}, {d3, a3, 0, {2, 1, 0}}, {1.2f, 109.5f, c.t, {1, 2, 3}}});
        Clear_Molecule_Error();
        Zmatrix_to_Cartesian(m);
        ASSERT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
        EXPECT_TRUE(m.Coord_Kind == "C");
        Expect_Near(m.Coords[2], {2.0, 1.4, 0}, 2e-5, "atom 3");
        Expect_Near(m.Coords[3], c.want, 1e-4, "torsion " + std::to_string(c.t));
    }
    // n1 is the first reference given for atom 3, and connect is the full row expected in Connect
    // afterwards. Bonded to atom 1 its x is -0.4006; bonded to atom 2 it is 1.5 + 0.4006 = 1.9006.
    // A reference of 0 is expected to act as 2.
    struct Third {
        int n1;
        std::array<double, 3> want;
        Vec3_I connect;
    };
    for (const Third& c : std::vector<Third>{{1, {-0.4006, 1.1312, 0}, {1, 2, 0}},
                                             {2, {1.9006, 1.1312, 0}, {2, 1, 0}},
                                             {0, {1.9006, 1.1312, 0}, {2, 1, 0}}}) {
        // The first three rows carry values that have no meaning there: 7, 8, 9 and references for
        // atom 1, an angle and torsion for atom 2, a torsion of 33 for atom 3. The conversion must
        // ignore them and write the standard references into Connect.
        Molecule_Type m = Zmatrix({{7, 8, 9, {3, 3, 3}}, {1.5f, 5, 6, {0, 0, 0}}, {1.2f, 109.5f, 33, {c.n1, 0, 0}}});
        Zmatrix_to_Cartesian(m);
        Expect_Near(m.Coords[0], {0, 0, 0}, 0, "atom 1");
        Expect_Near(m.Coords[1], {1.5, 0, 0}, 0, "atom 2");
        Expect_Near(m.Coords[2], c.want, 1e-4, "atom 3 on " + std::to_string(c.n1));
        EXPECT_EQ(m.Connect[0], (Vec3_I{0, 0, 0}));
        EXPECT_EQ(m.Connect[1], (Vec3_I{1, 0, 0}));
        EXPECT_EQ(m.Connect[2], c.connect);
    }
}

TEST(ZmatrixToCartesian, WaterAndMethane)
{
    // The expected distance between atoms 2 and 3 is 2 * 0.9572 * sin(52.26) = 1.5139.
    Molecule_Type water = Zmatrix({{}, {0.9572f, 0, 0, {1, 0, 0}}, {0.9572f, 104.52f, 0, {1, 2, 0}}});
    Zmatrix_to_Cartesian(water);
    EXPECT_NEAR(Distance(water.Coords[1], water.Coords[2]), 1.5139, 1e-4);

    const float t = 109.4712f;
    Molecule_Type methane = Zmatrix({{},
                                     {1.09f, 0, 0, {1, 0, 0}},
                                     {1.09f, t, 0, {1, 2, 0}},
                                     {1.09f, t, 120, {1, 2, 3}},
                                     {1.09f, t, -120, {1, 2, 3}}});
    Zmatrix_to_Cartesian(methane);
    // Atom 1 is the centre. The inner loop starts at 1 as well, so it covers the six pairs of
    // outer atoms, each expected at 2 * 1.09 * sin(54.7356) = 1.7800.
    for (int i = 1; i < 5; ++i) {
        EXPECT_NEAR(Distance(methane.Coords[0], methane.Coords[static_cast<std::size_t>(i)]), 1.09, 1e-5);
        for (int j = 1; j < i; ++j)
            EXPECT_NEAR(Distance(methane.Coords[static_cast<std::size_t>(i)], methane.Coords[static_cast<std::size_t>(j)]),
                        1.7800, 1e-4)
                << i + 1 << "-" << j + 1;
    }
}

TEST(ZmatrixToCartesian, RandomZmatricesMeasuredBack)
{
    std::mt19937 gen(25);
    // Bond angles from 60 to 170 keep three consecutive atoms off a straight line, where the
    // torsion of the next atom would be undefined.
    std::uniform_real_distribution<float> dist(0.9f, 2.2f), bond(60, 170), tors(-179, 179);
    for (int trial = 0; trial < 200; ++trial) {
        // Runs from 4 to 12 atoms, so every trial has at least one atom with a torsion.
        const int n = 4 + trial % 9;
        std::vector<Zrow> rows(static_cast<std::size_t>(n));
        rows[1] = {dist(gen), 0, 0, {1, 0, 0}};
        // Odd trials bond atom 3 to atom 1, even ones to atom 2, which covers both ways of placing
        // it.
        rows[2] = {dist(gen), bond(gen), 0, {trial % 2 ? 1 : 2, trial % 2 ? 2 : 1, 0}};
        for (int i = 4; i <= n; ++i)
            rows[static_cast<std::size_t>(i - 1)] = {dist(gen), bond(gen), tors(gen), {i - 1, i - 2, i - 3}};
        Molecule_Type m = Zmatrix(rows);
        Zmatrix_to_Cartesian(m);
        const auto& x = m.Coords;
        EXPECT_NEAR(Distance(x[1], x[0]), rows[1].d, 1e-5);
        const int a3 = rows[2].n[0], b3 = a3 == 1 ? 2 : 1;
        EXPECT_NEAR(Distance(x[2], x[static_cast<std::size_t>(a3 - 1)]), rows[2].d, 1e-5);
        EXPECT_NEAR(Angle(x[2], x[static_cast<std::size_t>(a3 - 1)], x[static_cast<std::size_t>(b3 - 1)]), rows[2].a, 1e-3);
        // The frame puts atom 3 on the side of positive y; distance and angle alone would also
        // accept its mirror image.
        EXPECT_GE(x[2][1], 0.0f);
        for (int i = 4; i <= n; ++i) {
            const Zrow& r = rows[static_cast<std::size_t>(i - 1)];
            auto p = [&](int k) { return x[static_cast<std::size_t>(k - 1)]; };
            // The tolerance grows with the number of atoms because each atom is placed on the
            // rounded float positions of earlier ones.
            EXPECT_NEAR(Distance(p(i), p(r.n[0])), r.d, 2e-5 * n);
            EXPECT_NEAR(Angle(p(i), p(r.n[0]), p(r.n[1])), r.a, 5e-3);
            // Compared modulo 360, so that a torsion near 180 measured as one near -180 still
            // agrees.
            EXPECT_NEAR(Angle_Difference(Torsion(p(i), p(r.n[0]), p(r.n[1]), p(r.n[2])), r.t), 0.0, 2e-2)
                << "trial " << trial << " atom " << i;
        }
    }
}

TEST(ZmatrixToCartesian, SkipsZeroReferencesAndRefusesOutsideOnes)
{
    // Atom 4 has a 0 among its references, so it is expected to be skipped: its Coords still hold
    // distance, angle and torsion after the call.
    Molecule_Type m = Zmatrix({{}, {1.5f, 0, 0, {1, 0, 0}}, {1.2f, 100, 0, {1, 2, 0}}, {1.1f, 110, 50, {3, 0, 2}}});
    Zmatrix_to_Cartesian(m);
    EXPECT_EQ(m.Coords[3], (Vec3_SP{1.1f, 110, 50}));
    EXPECT_EQ(m.Connect[3], (Vec3_I{3, 0, 2}));
    // One reference lies below the valid range and one past the last of the four atoms.
    for (const Vec3_I bad : {Vec3_I{-1, 2, 3}, Vec3_I{1, 5, 3}}) {
        Molecule_Type z = Zmatrix({{}, {1.5f, 0, 0, {1, 0, 0}}, {1.2f, 100, 0, {1, 2, 0}}, {1.1f, 110, 50, bad}});
        const Molecule_Type before = z;
        // The output starts with one atom, so an N_Atoms of 0 afterwards shows that the failed
        // call emptied it.
        Molecule_Type out = molecule_fixture::Molecule(std::vector<Vec3_SP>{{1, 2, 3}});
        Clear_Molecule_Error();
        Zmatrix_to_Cartesian(z, &out);
        EXPECT_TRUE(Err_Molecule);
        EXPECT_EQ(Err_Molecule_Mess.trimmed(), "Error in Zmatrix_to_Cartesian: wrong reference atoms for atom: A4");
        EXPECT_EQ(out.N_Atoms, 0);
        EXPECT_EQ(z.Coords, before.Coords);
        EXPECT_TRUE(z.Coord_Kind == "Z");
    }
}

TEST(CartesianToFractional, WorkedPlacements)
{
    const cells::Cell_Type cell = Cubic();
    struct Case {
        std::string kind;
        std::array<double, 3> want;
    };
    // Both expected points lie sqrt(14) / 10 = 0.374 from the centre, the length of (1, 2, 3) in
    // this cell, as a pure rotation requires; the two orientation kinds differ in direction alone.
    for (const Case& c : std::vector<Case>{{"P", {0.5054, 0.74, 0.787}}, {"E", {0.248, 0.7586, 0.5979}}}) {
        Molecule_Type m = Placed(molecule_fixture::Molecule(std::vector<Vec3_SP>{{1, 2, 3}}));
        m.Orient_Kind = c.kind;
        m.Orient = {30, 40, 50};
        Molecule_Type out;
        const Molecule_Type before = m;
        Clear_Molecule_Error();
        Cartesian_to_Fractional(m, cell, &out);
        ASSERT_FALSE(Err_Molecule);
        Expect_Near(out.Coords[0], c.want, 1e-4, c.kind);
        EXPECT_TRUE(out.Coord_Kind == "F");
        EXPECT_TRUE(out.Has_Rotation);
        EXPECT_EQ(m.Coords, before.Coords);
        // The in-place form overwrites m, so it has to follow the check that the call with an
        // output left m unchanged. Both forms must agree exactly.
        Cartesian_to_Fractional(m, cell);
        EXPECT_EQ(m.Coords, out.Coords);
    }
}

TEST(Conversions, WorkedThroughAnIntermediate)
{
    const cells::Cell_Type cell = Cubic();
    Molecule_Type z = Placed(Zmatrix({{}, {1.5f, 0, 0, {1, 0, 0}}, {1.2f, 109.5f, 0, {1, 2, 0}}}));
    Molecule_Type out;
    Clear_Molecule_Error();
    Zmatrix_to_Fractional(z, cell, &out);
    ASSERT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
    EXPECT_TRUE(out.Coord_Kind == "F" && z.Coord_Kind == "Z");
    // The shifts from the centre are the Cartesian positions over 10: atom 2 at 0.5 + 0.15, atom 3
    // at 0.5 - 0.04006 and 0.5 + 0.11312.
    Expect_Near(out.Coords[0], {0.5, 0.5, 0.5}, 1e-6, "Z to F atom 1");
    Expect_Near(out.Coords[1], {0.65, 0.5, 0.5}, 1e-6, "Z to F atom 2");
    Expect_Near(out.Coords[2], {0.4599, 0.6131, 0.5}, 1e-4, "Z to F atom 3");

    Zmatrix_to_Spherical(z, &out);
    ASSERT_FALSE(Err_Molecule);
    EXPECT_TRUE(out.Coord_Kind == "S");
    Expect_Near(out.Coords[0], {0, 0, 0}, 0, "Z to S atom 1");
    Expect_Near(out.Coords[1], {1.5, 90, 0}, 1e-5, "Z to S atom 2");
    Expect_Near(out.Coords[2], {1.2, 90, 109.5}, 1e-4, "Z to S atom 3");
    // Atom 3 now sits at (1.9006, 1.1312, 0), hence the radius 2.2117 and the azimuth atan(1.1312
    // / 1.9006) = 30.76. The call is in place, so z is no Z-matrix after it.
    z.Connect[2] = {2, 1, 0};
    Zmatrix_to_Spherical(z);
    Expect_Near(z.Coords[2], {2.2117, 90, 30.7600}, 1e-4, "Z to S bonded to 2");

    // Spherical coordinates are radius, polar angle from z and azimuth from x: the three atoms lie
    // along x, z and y, and radius 2 becomes a shift of 0.2.
    Molecule_Type s = Placed(molecule_fixture::Molecule(std::vector<Vec3_SP>{{1, 90, 0}, {1, 0, 0}, {2, 90, 90}}, "S"));
    Spherical_to_Fractional(s, cell);
    ASSERT_FALSE(Err_Molecule);
    EXPECT_TRUE(s.Coord_Kind == "F");
    Expect_Near(s.Coords[0], {0.6, 0.5, 0.5}, 1e-6, "S to F atom 1");
    Expect_Near(s.Coords[1], {0.5, 0.5, 0.6}, 1e-6, "S to F atom 2");
    Expect_Near(s.Coords[2], {0.5, 0.7, 0.5}, 1e-6, "S to F atom 3");

    Molecule_Type f = Placed(molecule_fixture::Molecule(std::vector<Vec3_SP>{{0.5f, 0.5f, 0.6f}, {0.6f, 0.5f, 0.5f}}, "F"));
    // The rotation is handed over as a ready identity matrix, so the shift of 0.1 along z comes
    // back as radius 1 with polar angle 0.
    f.Has_Rotation = true;
    f.Rotation = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    Fractional_to_Spherical(f, cell);
    ASSERT_FALSE(Err_Molecule);
    Expect_Near(f.Coords[0], {1, 0, 0}, 1e-5, "F to S atom 1");
    Expect_Near(f.Coords[1], {1, 90, 0}, 1e-5, "F to S atom 2");
}

TEST(Conversions, FailuresDeliverNothing)
{
    const cells::Cell_Type cell = Cubic();
    using Convert = std::function<void(Molecule_Type&, Molecule_Type*)>;
    // name is the function as it appears in its messages, kind the coordinate kind it accepts. The
    // two texts are matched word for word, and they differ between the functions.
    struct Case {
        std::string name, kind;
        Convert run;
        std::string not_kind, no_atoms;
    };
    const std::vector<Case> cases{
        {"Zmatrix_to_Cartesian", "Z", [](Molecule_Type& m, Molecule_Type* o) { Zmatrix_to_Cartesian(m, o); },
         "the input molecule is not a Z-matrix", "Not atoms are defined"},
        {"Cartesian_to_Fractional", "C", [&](Molecule_Type& m, Molecule_Type* o) { Cartesian_to_Fractional(m, cell, o); },
         "the input molecule is not in Cartesian coordinates", "No atoms are defined on molecule variable"},
        {"Cartesian_to_Spherical", "C", [](Molecule_Type& m, Molecule_Type* o) { Cartesian_to_Spherical(m, o); },
         "the input molecule is not in Cartesian coordinates", "No atoms are defined"},
        {"Zmatrix_to_Fractional", "Z", [&](Molecule_Type& m, Molecule_Type* o) { Zmatrix_to_Fractional(m, cell, o); },
         "the input molecule is not in Zmatrix coordinates", "No atoms found"},
        {"Spherical_to_Fractional", "S", [&](Molecule_Type& m, Molecule_Type* o) { Spherical_to_Fractional(m, cell, o); },
         "the input molecule is not in Spherical coordinates", "No atoms are defined"},
        {"Zmatrix_to_Spherical", "Z", [](Molecule_Type& m, Molecule_Type* o) { Zmatrix_to_Spherical(m, o); },
         "the input molecule is not in Zmatrix coordinates", "No atoms found"},
        {"Fractional_to_Spherical", "F", [&](Molecule_Type& m, Molecule_Type* o) { Fractional_to_Spherical(m, cell, o); },
         "the input molecule is not in Fractional coordinates", "No atoms are defined"},
        {"Fractional_to_Zmatrix", "F", [&](Molecule_Type& m, Molecule_Type* o) { Fractional_to_Zmatrix(m, cell, o); },
         "the input molecule is not in Fractional coordinates", "No atoms are defined"},
    };
    for (const Case& c : cases) {
        // The kind in lower case must be refused too, so the comparison is case sensitive. The
        // second wrong kind is "S", or "C" for the function that accepts "S".
        const std::string lower(1, char(std::tolower(c.kind[0])));
        for (const std::string& kind : {lower, std::string(c.kind == "S" ? "C" : "S")}) {
            Molecule_Type m = Placed(molecule_fixture::Molecule(std::vector<Vec3_SP>{{1, 2, 3}, {2, 3, 4}}, kind));
            const Molecule_Type before = m;
            Molecule_Type out = m;
            Clear_Molecule_Error();
            c.run(m, &out);
            EXPECT_TRUE(Err_Molecule) << c.name;
            EXPECT_EQ(Err_Molecule_Mess.trimmed(), "Error in " + c.name + ": " + c.not_kind) << kind;
            EXPECT_EQ(out.N_Atoms, 0) << c.name;
            EXPECT_TRUE(out.Coords.empty()) << c.name;
            EXPECT_EQ(m.Coords, before.Coords) << c.name;
        }
        // The kind is right here, so the atom count is the sole reason to refuse; a negative count
        // must be treated like zero. The null output selects the in-place form.
        for (int n : {0, -2}) {
            Molecule_Type m;
            m.Coord_Kind = c.kind;
            m.N_Atoms = n;
            Clear_Molecule_Error();
            c.run(m, nullptr);
            EXPECT_EQ(Err_Molecule_Mess.trimmed(), "Error in " + c.name + ": " + c.no_atoms) << n;
        }
    }
}

TEST(Conversions, ZmatrixOutsideTheCrystalGivesNoFractionalResult)
{
    const cells::Cell_Type cell = Cubic();
    // Built without Placed, so the step to Cartesian succeeds and the next one fails. The message
    // therefore names Cartesian_to_Fractional, not the function called.
    Molecule_Type z = Zmatrix({{}, {1.5f, 0, 0, {1, 0, 0}}, {1.2f, 109.5f, 0, {1, 2, 0}}});
    const Molecule_Type before = z;
    Molecule_Type out = z;
    Clear_Molecule_Error();
    Zmatrix_to_Fractional(z, cell, &out);
    EXPECT_TRUE(Err_Molecule);
    EXPECT_EQ(Err_Molecule_Mess.trimmed(),
              "Error in Cartesian_to_Fractional: the input molecule haven't crystal information");
    EXPECT_EQ(out.N_Atoms, 0);
    // In place, the failure must not leave the molecule half converted: it stays a Z-matrix
    // although the first step had worked.
    Zmatrix_to_Fractional(z, cell);
    EXPECT_TRUE(z.Coord_Kind == "Z");
    EXPECT_EQ(z.Coords, before.Coords);

    Molecule_Type s = molecule_fixture::Molecule(std::vector<Vec3_SP>{{1, 90, 0}}, "S");
    Clear_Molecule_Error();
    Spherical_to_Fractional(s, cell);
    // Unlike Zmatrix_to_Fractional, this function reports under its own name, with (II) for the
    // second step.
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "Error in Spherical_to_Fractional: Intermediate procedure fail (II)!");
    EXPECT_TRUE(s.Coord_Kind == "S");
}

TEST(Conversions, AnErrorLeftSetOnEntry)
{
    const cells::Cell_Type cell = Cubic();
    Molecule_Type z = Placed(Zmatrix({{}, {1.5f, 0, 0, {1, 0, 0}}, {1.2f, 109.5f, 0, {1, 2, 0}}}));
    Clear_Molecule_Error();
    // The error state outlives a call. The two Z-matrix conversions below still succeed and keep
    // the earlier message.
    Set_Molecule_Error("earlier");
    Zmatrix_to_Cartesian(z);
    EXPECT_TRUE(z.Coord_Kind == "C");
    EXPECT_TRUE(Err_Molecule);
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "earlier");

    Molecule_Type z2 = Placed(Zmatrix({{}, {1.5f, 0, 0, {1, 0, 0}}, {1.2f, 109.5f, 0, {1, 2, 0}}}));
    Zmatrix_to_Fractional(z2, cell);
    EXPECT_TRUE(z2.Coord_Kind == "F");
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "earlier");

    // Spherical_to_Fractional stops at its first step (I) when an error is already set, even
    // though the input is valid, so callers have to clear the error first.
    Molecule_Type s = Placed(molecule_fixture::Molecule(std::vector<Vec3_SP>{{1, 90, 0}}, "S"));
    Spherical_to_Fractional(s, cell);
    EXPECT_EQ(Err_Molecule_Mess.trimmed(), "Error in Spherical_to_Fractional: Intermediate procedure fail (I)!");
    EXPECT_TRUE(s.Coord_Kind == "S");
    // Leaves no error behind for tests that run later in the same process.
    Clear_Molecule_Error();
}

TEST(Conversions, RoundTripsInRandomCells)
{
    std::mt19937 gen(2025);
    // Three angles from 70 to 115 always form a real cell: their sum is at most 345, below 360,
    // and none exceeds the sum of the other two, at least 140.
    std::uniform_real_distribution<float> len(4, 15), ang(70, 115), angle(-170, 170), frac(0, 1);
    std::uniform_real_distribution<float> dist(1.0f, 1.8f), bond(95, 130), tors(-170, 170);
    for (int trial = 0; trial < 50; ++trial) {
        const cells::Cell_Type cell = structure_fixture::Cell({len(gen), len(gen), len(gen), ang(gen), ang(gen), ang(gen)});
        const int n = 4 + trial % 6;
        std::vector<Zrow> rows(static_cast<std::size_t>(n));
        rows[1] = {dist(gen), 0, 0, {1, 0, 0}};
        rows[2] = {dist(gen), bond(gen), 0, {1, 2, 0}};
        for (int i = 4; i <= n; ++i)
            rows[static_cast<std::size_t>(i - 1)] = {dist(gen), bond(gen), tors(gen), {i - 1, i - 2, i - 3}};
        Molecule_Type z = Zmatrix(rows);
        z.In_Crystal = true;
        z.Has_Connectivity = true;
        z.Centre = {frac(gen), frac(gen), frac(gen)};
        z.Orient_Kind = trial % 2 ? "E" : "P";
        // The middle angle is made non-negative, so it ranges from 0 to 170.
        z.Orient = {angle(gen), std::fabs(angle(gen)), angle(gen)};

        Clear_Molecule_Error();
        Molecule_Type f, z2, f2;
        Zmatrix_to_Fractional(z, cell, &f);
        ASSERT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
        Fractional_to_Zmatrix(f, cell, &z2);
        ASSERT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
        // Atom 1 has no internal coordinates, so the comparison starts at atom 2; the torsion has
        // a meaning from atom 4 on.
        for (std::size_t k = 1; k < rows.size(); ++k) {
            EXPECT_NEAR(z2.Coords[k][0], z.Coords[k][0], 2e-4) << "trial " << trial << " atom " << k + 1;
            EXPECT_NEAR(z2.Coords[k][1], z.Coords[k][1], 2e-2) << "trial " << trial << " atom " << k + 1;
            if (k >= 3) {
                EXPECT_NEAR(Angle_Difference(z2.Coords[k][2], z.Coords[k][2]), 0.0, 5e-2);
            }
        }
        // Internal coordinates say nothing about where the molecule lies, so z2 is converted once
        // more: matching f shows that centre and orientation survived the way back as well.
        Zmatrix_to_Fractional(z2, cell, &f2);
        ASSERT_FALSE(Err_Molecule) << Err_Molecule_Mess.trimmed();
        for (std::size_t k = 0; k < rows.size(); ++k)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(f2.Coords[k][j], f.Coords[k][j], 1e-4) << "trial " << trial;
    }
}
