// Niggli reduction: thousands of U * (reduced cell) inputs and boundary forms against cctbx and
// spglib, the transformation onto the reduced cell, the entry routines and their refusals.
#include "halvane/crystal/niggli.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/base/trig.h"
#include "halvane/crystal/cell_transformations.h"

using namespace halvane::cells;
namespace math3d = halvane::math3d;

namespace {

struct Niggli_Case {
    std::string kind;
    Cell_Parameters input{};
    std::array<double, 6> cctbx{}, spglib{};
};

std::vector<Niggli_Case> Load_Cases()
{
    std::vector<Niggli_Case> out;
    for (const std::string& line : bremtok_test::Fixture_Lines("niggli_cells.txt", 2880)) {
        std::istringstream s(line);
        Niggli_Case c;
        s >> c.kind;
        for (float& x : c.input) {
            std::string t;
            s >> t;
            x = std::strtof(t.c_str(), nullptr);
        }
        for (double& x : c.cctbx) s >> x;
        for (int i = 0; i < 6; ++i) {
            std::string t;
            s >> t;
            c.spglib[i] = std::strtod(t.c_str(), nullptr);
        }
        EXPECT_FALSE(s.fail()) << "niggli_cells.txt: bad line " << line;
        out.push_back(c);
    }
    return out;
}

// The reduced form as A, B, C, b.c, a.c, a.b from a reduced cell record.
std::array<double, 6> Form_Of(const Cell_Type& c)
{
    return {c.GD[0][0], c.GD[1][1], c.GD[2][2], c.GD[1][2], c.GD[0][2], c.GD[0][1]};
}

// Agreement within the rounding that single precision allows on the input's scale. Where a
// scalar product is zero within that rounding, turning one axis round changes the signs of
// the other two, so the two forms of such a lattice are compared by magnitudes.
::testing::AssertionResult Same_Form(const std::array<double, 6>& f, const std::array<double, 6>& ref,
                                     double scale)
{
    const double tol = 2.0e-5 * scale;
    bool near_zero = false;
    for (int i = 3; i < 6; ++i) near_zero = near_zero || std::fabs(ref[i]) <= tol;
    for (int i = 0; i < 6; ++i) {
        const double x = near_zero && i >= 3 ? std::fabs(f[i]) : f[i];
        const double y = near_zero && i >= 3 ? std::fabs(ref[i]) : ref[i];
        if (std::fabs(x - y) > tol)
            return ::testing::AssertionFailure() << "component " << i << ": " << f[i] << " vs " << ref[i];
    }
    return ::testing::AssertionSuccess();
}

bool Is_Unimodular(const Mat3_SP& m)
{
    math3d::Mat3_I k{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (m[i][j] != std::round(m[i][j])) return false;
            k[i][j] = static_cast<int>(m[i][j]);
        }
    return math3d::Determinant_3x3_I(k) == 1;
}

float Mismatch(const Cell_Type& c, const Cell_Type& ref)
{
    float s = 0;
    for (int i = 0; i < 3; ++i) s += std::fabs(c.Cell_Lengths[i] - ref.Cell_Lengths[i]);
    for (int i = 0; i < 3; ++i) s += std::fabs(c.Cell_Angles[i] - ref.Cell_Angles[i]);
    return s;
}

Cell_Type Make_Cell(const Cell_Parameters& p)
{
    Cell_Type c;
    Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, c);
    return c;
}

}  // namespace

TEST(Niggli, ReducedFormsAgreeWithCctbxAndSpglib)
{
    const auto cases = Load_Cases();
    ASSERT_GT(cases.size(), 2000u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind + " " + std::to_string(c.input[0]) + " " + std::to_string(c.input[1]) + " " +
                     std::to_string(c.input[2]) + " " + std::to_string(c.input[3]) + " " +
                     std::to_string(c.input[4]) + " " + std::to_string(c.input[5]));
        Cell_Parameters p = c.input;
        Cell_Type reduced;
        Mat3_SP m{};
        Niggli_Reduce_Parameters(p, nullptr, &reduced, &m);
        ASSERT_FALSE(Cell_Error) << Cell_Error_Message.str();
        const double scale = std::max({c.input[0], c.input[1], c.input[2]}) *
                             std::max({c.input[0], c.input[1], c.input[2]});
        const auto form = Form_Of(reduced);
        EXPECT_TRUE(Same_Form(form, c.cctbx, scale));
        if (!std::isnan(c.spglib[0])) {
            EXPECT_TRUE(Same_Form(form, c.spglib, scale));
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(p[i], reduced.Cell_Lengths[i]);
            EXPECT_NEAR(p[3 + i], reduced.Cell_Angles[i], 1e-4);
        }

        // The transformation is integral, keeps the hand, and leads from the input cell onto
        // the reduced one.
        EXPECT_TRUE(Is_Unimodular(m));
        Cell_Type moved;
        Transform_Cell(Make_Cell(c.input), m, moved);
        EXPECT_LT(Mismatch(moved, reduced), 0.3f);
    }
}

TEST(Niggli, TransformationBeyondTheSearchedEntriesIsTheStepsOwn)
{
    // Input axes U * (reduced) with U^-1 holding a 9: no matrix with entries -2..2 leads back.
    const Cell_Type reduced_ref = Make_Cell({4, 5, 6, 80, 85, 95});
    const Mat3_SP u{{{1, 0, 0}, {3, 1, 0}, {0, 3, 1}}};
    Cell_Type input;
    Transform_Cell(reduced_ref, u, input);
    Cell_Type reduced, moved;
    Mat3_SP m{};
    Niggli_Reduce_Cell(input, nullptr, &reduced, &m);
    ASSERT_FALSE(Cell_Error);
    EXPECT_TRUE(Is_Unimodular(m));
    float biggest = 0;
    for (auto& r : m)
        for (float x : r) biggest = std::max(biggest, std::fabs(x));
    EXPECT_GT(biggest, 2.0f);
    Transform_Cell(input, m, moved);
    EXPECT_LT(Mismatch(moved, reduced), 1e-2f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(reduced.GD[i][i], reduced_ref.GD[i][i], 1e-3);
}

TEST(Niggli, CubicCellIsKeptAndGetsTheFirstMatchingMatrix)
{
    Cell_Parameters p{5, 5, 5, 90, 90, 90};
    Cell_Type reduced;
    Mat3_SP m{};
    Niggli_Reduce_Parameters(p, nullptr, &reduced, &m);
    ASSERT_FALSE(Cell_Error);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(p[i], 5.0f);
        EXPECT_FLOAT_EQ(p[3 + i], 90.0f);
    }
    const Mat3_SP expected{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
    EXPECT_EQ(m, expected);
}

TEST(Niggli, HexagonalCellStaysWithGamma120)
{
    Cell_Parameters p{5, 5, 5, 90, 90, 120};
    Niggli_Parameters np{};
    Niggli_Reduce_Parameters(p, &np);
    ASSERT_FALSE(Cell_Error);
    EXPECT_NEAR(p[5], 120.0f, 1e-4);
    EXPECT_NEAR(p[3], 90.0f, 1e-4);
    EXPECT_NEAR(p[4], 90.0f, 1e-4);
    // A/C, B/C, xi/C, eta/C, zeta/C with zeta = 2ab cos(120) = -25.
    EXPECT_NEAR(np[0], 1.0f, 1e-6);
    EXPECT_NEAR(np[1], 1.0f, 1e-6);
    EXPECT_NEAR(np[2], 0.0f, 1e-6);
    EXPECT_NEAR(np[3], 0.0f, 1e-6);
    EXPECT_NEAR(np[4], -1.0f, 1e-5);
}

TEST(Niggli, DecreasingLengthsAreSorted)
{
    float a = 7, b = 6, c = 5, al = 90, be = 90, ga = 90;
    Mat3_SP m{};
    Cell_Type reduced;
    Niggli_Reduce_Scalars(a, b, c, al, be, ga, nullptr, &reduced, &m);
    ASSERT_FALSE(Cell_Error);
    EXPECT_FLOAT_EQ(a, 7.0f);  // a reduced cell was asked for: the scalars keep their input
    EXPECT_FLOAT_EQ(reduced.Cell_Lengths[0], 5.0f);
    EXPECT_FLOAT_EQ(reduced.Cell_Lengths[1], 6.0f);
    EXPECT_FLOAT_EQ(reduced.Cell_Lengths[2], 7.0f);
    const Mat3_SP expected{{{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}};
    EXPECT_EQ(m, expected);

    Niggli_Reduce_Scalars(a, b, c, al, be, ga);
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_FLOAT_EQ(b, 6.0f);
    EXPECT_FLOAT_EQ(c, 7.0f);
}

TEST(Niggli, RefusalsLeaveTheInput)
{
    float a = 4, b = 5, c = 6, al = 60, be = 60, ga = 130;
    Niggli_Reduce_Scalars(a, b, c, al, be, ga);
    EXPECT_TRUE(Cell_Error);
    EXPECT_EQ(Cell_Error_Message, Niggli_Angles_Message);
    EXPECT_FLOAT_EQ(ga, 130.0f);

    Cell_Type reduced;
    Niggli_Reduce_Vectors({1, 0, 0}, {0, 1, 0}, {1, 1, 0}, nullptr, &reduced);
    EXPECT_TRUE(Cell_Error);
    EXPECT_EQ(Cell_Error_Message, Niggli_Vectors_Message);

    Cell_Parameters negative{-5, 5, 5, 90, 90, 90};
    Niggli_Reduce_Parameters(negative);
    EXPECT_TRUE(Cell_Error);
    EXPECT_EQ(negative[0], -5.0f);

    // Not the metric of a lattice: refused, matrix untouched.
    for (const Niggli_Matrix& bad : {Niggli_Matrix{{{1, 1, -1}, {0, 0, 0}}}, Niggli_Matrix{{{1, 1, 1}, {0, 0, 1}}},
                                     Niggli_Matrix{{{1, NAN, 1}, {0, 0, 0}}}}) {
        Niggli_Matrix n = bad;
        Niggli_Cell_NiggliMat(n);
        EXPECT_TRUE(Cell_Error);
        EXPECT_EQ(Cell_Error_Message, Bad_Cell_Message);
        EXPECT_EQ(n[0][0], bad[0][0]);
    }
}

TEST(Niggli, PassLimitIsReportedWithTheLastValues)
{
    // b = 500 a + b0: N7 takes off one a per pass, far more than 100 passes.
    Niggli_Matrix n{{{1, 250001, 1}, {0, 0, 500}}};
    Niggli_Parameters np{7, 7, 7, 7, 7};
    Niggli_Cell_NiggliMat(n, &np);
    EXPECT_TRUE(Cell_Error);
    EXPECT_EQ(Cell_Error_Message, Niggli_Limit_Message);
    EXPECT_LT(n[0][1], 250001.0f);
    EXPECT_EQ(np[0], 7.0f);  // no other output

    // The same lattice from vectors reaches the limit too; the vectors are untouched.
    Cell_Type reduced;
    Niggli_Reduce_Vectors({1, 0, 0}, {500, 1, 0}, {0, 0, 1}, nullptr, &reduced);
    EXPECT_TRUE(Cell_Error);
}

TEST(Niggli, VectorsAndCellsGiveTheSameReducedCell)
{
    // Vectors of a C-centred-like sheared basis and the same lattice as a cell.
    const Vec3_SP a{3, 0, 0}, b{4, 4, 0}, c{1, 2, 5};
    Cell_Type from_vectors;
    Mat3_SP m{};
    Niggli_Reduce_Vectors(a, b, c, nullptr, &from_vectors, &m);
    ASSERT_FALSE(Cell_Error);
    EXPECT_TRUE(Is_Unimodular(m));

    Cell_Type cell;
    auto len = [](const Vec3_SP& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
    auto ang = [&](const Vec3_SP& u, const Vec3_SP& v) {
        return halvane::mathgen::Acosd_SP((u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (len(u) * len(v)));
    };
    Set_Crystal_Cell({len(a), len(b), len(c)}, {ang(b, c), ang(a, c), ang(a, b)}, cell, "A");
    Niggli_Reduce_Cell(cell);
    ASSERT_FALSE(Cell_Error);
    EXPECT_EQ(cell.Frame_Letter, "C");
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(cell.Cell_Lengths[i], from_vectors.Cell_Lengths[i], 1e-4);
        EXPECT_NEAR(cell.Cell_Angles[i], from_vectors.Cell_Angles[i], 1e-3);
    }
}
