// Measures of the geometry module: distances, angles and torsions with standard deviations
// against cctbx and numerical propagation in random cells of every crystal system and both
// Cartesian frames, and the small measuring routines on their edge cases.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/crystal/cell_transformations.h"
#include "halvane/structure/geometry_measures.h"
#include "halvane/structure/labelled_points.h"
#include "structure_fixtures.h"

using namespace halvane;
using namespace halvane::geometry;
using cells::Cell_Type;
using structure_fixture::Sigma_Case;
using structure_fixture::Sigma_Cases;

namespace {

// Standard deviations default to zero. The frame code selects the Cartesian axes, and a cell that
// is rejected fails the test here rather than later in a comparison.
Cell_Type Cell(const std::array<float, 6>& p, const std::string& frame, const Vec3_SP& ls = {}, const Vec3_SP& as = {})
{
    Cell_Type c;
    cells::Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, c, frame, ls, as);
    EXPECT_FALSE(cells::Cell_Error);
    return c;
}

// The floor on the divisor keeps a reference of zero from dividing by zero.
double Relative(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-12); }

// The difference of two angles in degrees, a whole turn apart counting as equal.
double Angle_Difference(double a, double b)
{
    // The remainder lies between -360 and 360, so one correction by a full turn is enough. For
    // 179.9 and -179.9 it is 359.8, which becomes -0.2 and returns 0.2.
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return std::fabs(d);
}

}  // namespace

TEST(GeometryMeasures, SigmasAgainstNumericalPropagationInEverySystemAndFrame)
{
    int systems_seen = 0;
    std::string last;
    for (const Sigma_Case& t : Sigma_Cases()) {
        // This counts changes of system, not distinct names, so the total of seven below holds
        // only while the cases of one system stay together in the fixture.
        if (t.system != last) ++systems_seen, last = t.system;
        for (const std::string frame : {"A", "C"}) {
            SCOPED_TRACE(t.system + " frame " + frame);
            const Cell_Type cell = Cell(t.cell, frame, t.cell_lengths_std, t.cell_angles_std);
            cells::Cell_Matrix_Derivatives d;
            // The derivatives must be taken in the same frame as the cell, since the two are used
            // together below.
            cells::Get_Cartesian_Matrix_Derivatives(cell, d, frame);
            float dist = 0, sigma = 0;
            Distance_With_Sigma(cell, d, t.x[0], t.x[1], t.s[0], t.s[1], dist, sigma);
            EXPECT_LT(Relative(dist, t.d12), 2e-6);
            EXPECT_LT(Relative(sigma, t.sd12), 2e-4);
            // Atom 2 is the vertex of the angle, so both of its bonds, 1-2 and 3-2, are checked
            // with their sigmas.
            Distance_With_Sigma(cell, d, t.x[2], t.x[1], t.s[2], t.s[1], dist, sigma);
            EXPECT_LT(Relative(sigma, t.sd32), 2e-4);
            EXPECT_NEAR(Distance_In_Cell(t.x[0], t.x[2], cell), t.d13, 2e-6 * t.d13);
            const Vec3_DP a{t.x[0][0], t.x[0][1], t.x[0][2]}, b{t.x[2][0], t.x[2][1], t.x[2][2]};
            EXPECT_NEAR(Distance_In_Cell_DP(a, b, cell), t.d13, 2e-6 * t.d13);

            float angle = 0, sangle = 0;
            Angle_With_Sigma(cell, d, t.x[0], t.x[1], t.x[2], t.s[0], t.s[1], t.s[2], angle, sangle);
            EXPECT_FALSE(Geometry_Error);
            EXPECT_NEAR(angle, t.angle, 2e-3);
            EXPECT_LT(Relative(sangle, t.sangle), 2e-4);

            float torsion = 0, stor = 0;
            Torsion_With_Sigma(cell, t.x[0], t.x[1], t.x[2], t.x[3], t.s[0], t.s[1], t.s[2], t.s[3], torsion, stor);
            EXPECT_FALSE(Geometry_Error) << Geometry_Error_Text.trimmed();
            EXPECT_LT(Angle_Difference(torsion, t.torsion), 5e-3);
            // Distances and angles are compared with one reference for both frames, whereas the
            // sigma of the torsion has a reference for each frame.
            EXPECT_LT(Relative(stor, frame == "A" ? t.stor_a : t.stor_c), 5e-4);

            // The plain torsion of the same Cartesian points has the same sign; the Z-matrix one the other.
            std::array<Vec3_SP, 4> p{};
            // The orthogonalisation matrix of the cell turns the fractional coordinates into
            // Cartesian ones, which the point routines expect.
            for (int n = 0; n < 4; ++n)
                for (int i = 0; i < 3; ++i)
                    p[n][i] = cell.Cr_Orth_cel[i][0] * t.x[n][0] + cell.Cr_Orth_cel[i][1] * t.x[n][1] +
                              cell.Cr_Orth_cel[i][2] * t.x[n][2];
            EXPECT_LT(Angle_Difference(Torsion_Angle_Points(p[0], p[1], p[2], p[3]), t.torsion), 5e-3);
            EXPECT_LT(Angle_Difference(-Zmatrix_Torsion_Points(p[0], p[1], p[2], p[3]), t.torsion), 5e-3);
        }
    }
    EXPECT_EQ(systems_seen, 7);
}

TEST(GeometryMeasures, DistanceSigmaOfOneAxisIsThePlainPropagation)
{
    // Neighbours along a in a monoclinic cell: d = a dx, so sigma^2 = (dx sa)^2 + a^2 (s1x^2 + s2x^2)
    // whatever the frame; neither the angles nor y (normal to a) enter.
    for (const std::string frame : {"A", "C"}) {
        const Cell_Type cell = Cell({5, 6, 7, 90, 110, 90}, frame, {0.002f, 0.004f, 0.006f}, {0.1f, 0.2f, 0.3f});
        cells::Cell_Matrix_Derivatives d;
        cells::Get_Cartesian_Matrix_Derivatives(cell, d, frame);
        float dist = 0, sigma = 0;
        // The y sigmas of 0.5 are far larger than the others, so the slightest leak of them into
        // the result would show.
        Distance_With_Sigma(cell, d, {0.1f, 0.2f, 0.3f}, {0.6f, 0.2f, 0.3f}, {0.001f, 0.5f, 0.0f}, {0.002f, 0.5f, 0.0f},
                            dist, sigma);
        EXPECT_NEAR(dist, 2.5, 1e-6);
        // With dx = 0.5 and a = 5 the terms are 1e-6 from the axis and 1.25e-4 from the two atoms,
        // so sigma is about 0.0112.
        EXPECT_NEAR(sigma, std::sqrt(0.5 * 0.5 * 0.002 * 0.002 + 25.0 * (1e-6 + 4e-6)), 1e-7);
        // Coincident points have no direction along which to propagate, so both results are
        // exactly zero even though the atoms have sigmas.
        Distance_With_Sigma(cell, d, {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f},
                            dist, sigma);
        EXPECT_EQ(dist, 0.0f);
        EXPECT_EQ(sigma, 0.0f);
    }
}

TEST(GeometryMeasures, TorsionOfPointsAgainstNumpy)
{
    // numpy's atan2 formula in the IUPAC sign (scripts/make_torsion_fixture.py).
    for (const std::vector<double>& v : bremtok_test::Fixture_Numbers("torsions_numpy.txt", 49)) {
        SCOPED_TRACE(v[12]);
        // Each row holds twelve coordinates, three for each of the four points, and then the
        // torsion in degrees.
        ASSERT_EQ(v.size(), 13u);
        std::array<Vec3_SP, 4> p{};
        for (int n = 0; n < 4; ++n)
            for (int i = 0; i < 3; ++i) p[n][i] = static_cast<float>(v[static_cast<std::size_t>(3 * n + i)]);
        // The vector form takes the successive bonds 1-2, 2-3 and 3-4, each pointing towards the
        // later atom.
        const Vec3_SP u1 = math3d::Difference_SP(p[1], p[0]), u2 = math3d::Difference_SP(p[2], p[1]),
                      u3 = math3d::Difference_SP(p[3], p[2]);
        EXPECT_LT(Angle_Difference(Torsion_Angle_Points(p[0], p[1], p[2], p[3]), v[12]), 2e-3);
        EXPECT_LT(Angle_Difference(Torsion_Angle_Vectors(u1, u2, u3), v[12]), 2e-3);
        // The two conventions differ by sign alone, so the comparison is exact.
        EXPECT_EQ(Zmatrix_Torsion_Points(p[0], p[1], p[2], p[3]), -Torsion_Angle_Points(p[0], p[1], p[2], p[3]));
    }
}

TEST(GeometryMeasures, TorsionSignConventionsAndDegenerateInput)
{
    // The middle bond runs along +z, with a on the x side and d on the y side, so the two planes
    // meet at a right angle and only the sign depends on the convention.
    const Vec3_SP a{1, 0, 0}, b{0, 0, 0}, c{0, 0, 1}, d{0, 1, 1};
    EXPECT_FLOAT_EQ(Torsion_Angle_Points(a, b, c, d), 90.0f);
    // These are the bonds of the same points: b - a, c - b and d - c.
    EXPECT_FLOAT_EQ(Torsion_Angle_Vectors({-1, 0, 0}, {0, 0, 1}, {0, 1, 0}), 90.0f);
    EXPECT_FLOAT_EQ(Zmatrix_Torsion_Points(a, b, c, d), -90.0f);
    // In a cubic cell with unit edges the fractional coordinates equal the Cartesian ones, so the
    // same points can be reused.
    const Cell_Type unit = Cell({1, 1, 1, 90, 90, 90}, "C");
    float t = 0, s = 0;
    Torsion_With_Sigma(unit, a, b, c, d, {}, {}, {}, {}, t, s);
    EXPECT_FALSE(Geometry_Error);
    EXPECT_FLOAT_EQ(t, 90.0f);
    EXPECT_EQ(s, 0.0f);

    // Collinear points: no torsion, never an invalid arc cosine.
    EXPECT_EQ(Torsion_Angle_Points({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}), 0.0f);
    // The first three points lie on one line and span no plane, although no two of them coincide.
    // This is why the message differs from the one for zero distances below.
    Torsion_With_Sigma(unit, {0, 0, 0}, {0.5f, 0, 0}, {0.9f, 0, 0}, {0.9f, 0.5f, 0}, {}, {}, {}, {}, t, s);
    EXPECT_TRUE(Geometry_Error);
    EXPECT_EQ(Geometry_Error_Text.trimmed(), "Problem in Torsion and Sigma routine!. Please check!");
    EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(s, 0.0f);
    // Here the first two atoms coincide, which is reported as a zero distance.
    Torsion_With_Sigma(unit, a, a, c, d, {}, {}, {}, {}, t, s);
    EXPECT_EQ(Geometry_Error_Text.value, text::Pad("Some of the distances between atoms are zero! ", 150));
    // A success clears the pair.
    Torsion_With_Sigma(unit, a, b, c, d, {}, {}, {}, {}, t, s);
    EXPECT_FALSE(Geometry_Error);
    EXPECT_TRUE(Geometry_Error_Text.blank());
}

TEST(GeometryMeasures, AngleWithSigmaRefusesCoincidentAtoms)
{
    const Cell_Type cell = Cell({4, 5, 6, 90, 90, 90}, "C");
    // Zero derivatives are enough because only the refusal and the angle itself are tested, not a
    // propagated sigma.
    cells::Cell_Matrix_Derivatives d{};
    // Both results start at 1, so the zeros below must have been written by the call.
    float angle = 1, sigma = 1;
    Angle_With_Sigma(cell, d, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {0.3f, 0.1f, 0.1f}, {}, {}, {}, angle, sigma);
    EXPECT_TRUE(Geometry_Error);
    EXPECT_EQ(Geometry_Error_Text.value, text::Pad("Some of the distances between atoms are zero! ", 150));
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(sigma, 0.0f);
    // From the middle atom the others lie along a and along b, which are perpendicular in this
    // cell. The call also has to clear the error left by the one before.
    Angle_With_Sigma(cell, d, {0.2f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {0.1f, 0.3f, 0.1f}, {}, {}, {}, angle, sigma);
    EXPECT_FALSE(Geometry_Error);
    EXPECT_NEAR(angle, 90.0f, 1e-4);
}

TEST(GeometryMeasures, SmallRoutinesOnTheirEdges)
{
    constexpr float Pi = 3.14159265f;
    EXPECT_NEAR(Wrap_Angle_Radians(1.5f * Pi), -0.5f * Pi, 1e-6);
    EXPECT_NEAR(Wrap_Angle_Radians(-0.5f * Pi), -0.5f * Pi, 1e-6);
    EXPECT_EQ(Wrap_Angle_Radians(0.0f), 0.0f);
    // Values above pi move down by a full turn: 5 becomes about -1.283.
    EXPECT_NEAR(Wrap_Angle_Radians(5.0f), 5.0f - 2.0f * Pi, 1e-6);
    EXPECT_NEAR(Wrap_Angle_Radians(-20.0f), -20.0f + 6.0f * Pi, 1e-5);  // below -6 pi: unchanged remainder
    const std::vector<float> w = Wrap_Angles_Radians(std::vector<float>{1.5f * Pi, 0.25f});
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NEAR(w[0], -0.5f * Pi, 1e-6);
    EXPECT_FLOAT_EQ(w[1], 0.25f);

    EXPECT_FLOAT_EQ(Reduce_Coordinate(-0.25f), 0.75f);
    EXPECT_FLOAT_EQ(Reduce_Coordinate(1.5f), 0.5f);
    // The result lies from 0 up to but not including 1: -3.25 gives 0.75 and the whole number 2
    // gives 0.
    const std::vector<float> r = Reduce_Coordinates(std::vector<float>{-3.25f, 2.0f, 0.125f});
    EXPECT_EQ(r, (std::vector<float>{0.75f, 0.0f, 0.125f}));

    // The spherical coordinates are radius, polar angle and azimuth in degrees, so the points are
    // (1, 0, 0) and (0, 1, 0), a distance of sqrt(2) apart. The code is accepted in either case.
    EXPECT_FLOAT_EQ(Distance_By_Coord_Type({1, 90, 0}, {1, 90, 90}, "S"), std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(Distance_By_Coord_Type({1, 90, 0}, {1, 90, 90}, "s"), std::sqrt(2.0f));
    // An unknown code gives zero instead of a distance.
    EXPECT_EQ(Distance_By_Coord_Type({1, 90, 0}, {1, 90, 90}, "X"), 0.0f);
    EXPECT_FLOAT_EQ(Distance_By_Coord_Type({0, 0, 0}, {3, 4, 0}), 5.0f);
    EXPECT_FLOAT_EQ(Distance_By_Coord_Type({0, 0, 0}, {3, 4, 0}, "Cartesian"), 5.0f);

    // Parallel and antiparallel vectors, a zero vector, a metric.
    // Rounding past 1 gives the limits, never an invalid arc cosine; short of 1 a hair above 0.
    EXPECT_EQ(Angle_Between_Vectors(std::vector<float>{1, 1, 0}, std::vector<float>{2, 2, 0}), 0.0f);
    EXPECT_EQ(Angle_Between_Vectors(std::vector<float>{1, 1, 0}, std::vector<float>{-2, -2, 0}), 180.0f);
    // The arc cosine is steep near 1: a cosine short of 1 by 6e-8, one rounding step in float,
    // already gives about 0.02 degrees. Hence the wide tolerance.
    EXPECT_NEAR(Angle_Between_Vectors(std::vector<float>{1, 2, 3}, std::vector<float>{2, 4, 6}), 0.0f, 0.03);
    EXPECT_NEAR(Angle_Between_Vectors(std::vector<float>{1, 2, 3}, std::vector<float>{-2, -4, -6}), 180.0f, 0.03);
    // A zero vector has no direction, so the result is zero rather than a division by zero.
    EXPECT_EQ(Angle_Between_Vectors(std::vector<float>{0, 0, 0}, std::vector<float>{1, 0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(Angle_Between_Int_Vectors(std::vector<int>{1, 0, 0}, std::vector<int>{1, 1, 0}), 45.0f);
    const Cell_Type mono = Cell({5, 6, 7, 90, 104, 90}, "C");
    // With the metric tensor of the cell the components count along a, b and c, so the vectors
    // along a and c enclose beta, 104 degrees, instead of 90.
    EXPECT_NEAR(Angle_Between_Int_Vectors(std::vector<int>{1, 0, 0}, std::vector<int>{0, 0, 1}, mono.GD), 104.0f, 1e-4);
    EXPECT_NEAR(Angle_Between_Vectors(std::vector<float>{0, 1, 0}, std::vector<float>{0, 0, 1}, mono.GD), 90.0f, 1e-4);
    // A metric of the wrong size gives no angle.
    const std::array<std::array<float, 2>, 2> g2{{{1, 0}, {0, 1}}};
    EXPECT_EQ(Angle_Between_Vectors(std::vector<float>{0, 1, 0}, std::vector<float>{0, 0, 1}, g2), 0.0f);
}

TEST(GeometryMeasures, AxisAndAngleOfRotationMatrices)
{
    Vec3_SP axis{};
    // The start value of -1 shows that the call sets the angle even when there is no rotation.
    float angle = -1;
    // The identity has no definite axis, so a zero vector comes back. Callers must not normalise
    // it unchecked.
    Axis_Angle_From_Matrix({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, axis, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, (Vec3_SP{0, 0, 0}));
    // A half turn gives a symmetric matrix, whose off-diagonal differences vanish, so the axis
    // cannot come from them as it can for the quarter turn below. The returned axis has length
    // sqrt(2), not 1.
    Axis_Angle_From_Matrix({{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}, axis, angle);
    EXPECT_FLOAT_EQ(angle, 180.0f);
    EXPECT_FLOAT_EQ(axis[0], std::sqrt(2.0f));
    EXPECT_EQ(axis[1], 0.0f);
    EXPECT_EQ(axis[2], 0.0f);
    // A quarter turn about z: the axis comes out against +z with length 2 sin 90.
    Axis_Angle_From_Matrix({{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}, axis, angle);
    EXPECT_FLOAT_EQ(angle, 90.0f);
    EXPECT_EQ(axis, (Vec3_SP{0, 0, -2}));
}

TEST(GeometryMeasures, LabelledPointLists)
{
    Labelled_Points_Type p;
    int status = -1;
    // A request for zero points is refused with status 1 and allocates nothing.
    Allocate_Labelled_Points(0, p, status);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(p.Point_Labels.allocated());
    Allocate_Labelled_Points(4, p, status);
    EXPECT_EQ(status, 0);
    // The first index of the coordinates is the component and the second the point.
    ASSERT_EQ(p.Point_Coords.extent(1), 3);
    ASSERT_EQ(p.Point_Coords.extent(2), 4);
    // One entry of each array and the count are set, so that the next call has something to clear.
    p.Point_Labels(2) = "Fe1";
    p.Point_Tags(3) = 7;
    p.Point_Coords(1, 4) = 0.5f;
    p.Point_Count = 4;
    // Allocated arrays keep their size and are cleared.
    Allocate_Labelled_Points(9, p, status);
    EXPECT_EQ(status, 0);
    // The second request for 9 points leaves the size at 4 and still reports success, so a list
    // must be deallocated before it can grow.
    EXPECT_EQ(p.Point_Tags.extent(1), 4);
    EXPECT_TRUE(p.Point_Labels(2).blank());
    EXPECT_EQ(p.Point_Tags(3), 0);
    EXPECT_EQ(p.Point_Coords(1, 4), 0.0f);
    EXPECT_EQ(p.Point_Count, 0);
    Deallocate_Labelled_Points(p);
    EXPECT_FALSE(p.Point_Labels.allocated() || p.Point_Tags.allocated() || p.Point_Coords.allocated());
}
