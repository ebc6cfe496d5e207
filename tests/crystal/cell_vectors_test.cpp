// Cell-frame vectors, displacement-parameter conversions and axis rotations: the cubic cases,
// the lengths and dot products that the metric fixes, and cctbx's displacement tensors.
#include "halvane/crystal/cell_vectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "tests/crystal/cell_fixtures.h"

using namespace halvane::cells;
using namespace bremtok_test;

namespace {

// An empty frame leaves the choice to Set_Crystal_Cell, which then puts z along c.
Cell_Type Cubic10(std::optional<std::string_view> frame)
{
    Cell_Type c;
    Set_Crystal_Cell({10, 10, 10}, {90, 90, 90}, c, frame);
    return c;
}

// One factor is widened before each multiplication, so the products and their sum are formed in
// double precision and add little to the error being measured.
double Dot(const Vec3_SP& u, const Vec3_SP& v)
{
    return double(u[0]) * v[0] + double(u[1]) * v[1] + double(u[2]) * v[2];
}

// The matrix acts on a column vector, the same convention as Cr_Orth_cel applied to fractional
// coordinates.
Vec3_SP Times(const Mat3_SP& m, const Vec3_SP& v)
{
    Vec3_SP r{};
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

// Cell and tensor are kept in single precision because they are inputs to the routines; the
// expected beta and ueq stay in double.
struct Adp_Reference {
    std::string family;
    Vec3_SP lengths{}, angles{};
    Tensor6_SP u{};
    std::array<double, 6> beta{};
    double ueq = 0;
};

std::vector<Adp_Reference> Adp_References()
{
    std::vector<Adp_Reference> out;
    for (const std::string& line : bremtok_test::Fixture_Lines("cell_adp.txt", 250)) {
        std::istringstream s(line);
        Adp_Reference r;
        s >> r.family;
        std::string f;
        // The word is read first and then converted straight to float, so the input is rounded
        // once and not by way of double. The comma ties both steps into one loop body.
        for (int i = 0; i < 3; ++i) s >> f, r.lengths[i] = std::strtof(f.c_str(), nullptr);
        for (int i = 0; i < 3; ++i) s >> f, r.angles[i] = std::strtof(f.c_str(), nullptr);
        for (float& x : r.u) s >> f, x = std::strtof(f.c_str(), nullptr);
        for (double& x : r.beta) s >> x;
        s >> r.ueq;
        // A failed read leaves the stream in its failed state, so this one check after the last
        // field also catches a line that ended early.
        if (!s) throw std::runtime_error("bad fixture line: " + line);
        out.push_back(r);
    }
    return out;
}

}  // namespace

TEST(CellVectors, CubicCellInEitherFrame)
{
    // In a cubic cell both frames put the axes along x, y and z, so the same expected vectors
    // serve for either.
    for (auto frame : {std::optional<std::string_view>{}, std::optional<std::string_view>{"A"}}) {
        const Cell_Type c = Cubic10(frame);
        const auto near = [](const Vec3_SP& v, const Vec3_SP& e) {
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], e[i], 1e-6f * (1 + std::fabs(e[i])));
        };
        // A fractional 0.5 along an edge of 10 gives 5, and a reciprocal index of 1 gives 1 / 10.
        // The code "bld" takes direct components as "d" does, hence 10.
        near(Get_Cartesian_Vector("d", {0.5f, 0, 0}, c), {5, 0, 0});
        near(Get_Cartesian_Vector("r", {1, 0, 0}, c), {0.1f, 0, 0});
        near(Get_Cartesian_Vector("bl", {1, 0, 0}, c), {0.1f, 0, 0});
        near(Get_Cartesian_Vector("bld", {1, 0, 0}, c), {10, 0, 0});
        // A fully upper-case code and trailing blanks are accepted.
        near(Get_Cartesian_Vector("BLD   ", {1, 0, 0}, c), {10, 0, 0});
        near(Get_Cartesian_Unit_Vector("D", {0, 0.3f, 0}, c), {0, 1, 0});
    }
}

TEST(CellVectors, CodesAreExactAndCaseSensitive)
{
    const Cell_Type c = Cubic10(std::nullopt);
    // Mixed case, a leading blank and surplus letters are refused. The whole code has to match, so
    // "blds" is not taken as "bld", and the answer to an unknown code is the zero vector rather
    // than an error.
    for (const char* code : {"Bl", "bL", "Bld", "bLD", "x", "", " d", "dd", "blds"}) {
        EXPECT_EQ(Get_Cartesian_Vector(code, {1, 2, 3}, c), Vec3_SP{}) << '"' << code << '"';
        EXPECT_EQ(Get_Cartesian_Unit_Vector(code, {1, 2, 3}, c), Vec3_SP{}) << '"' << code << '"';
    }
    // A zero vector has no direction; the result has to be zero and not the NaN of a division by
    // its length.
    EXPECT_EQ(Get_Cartesian_Unit_Vector("d", {0, 0, 0}, c), Vec3_SP{});
}

// Lengths fixed by the metric: |d(v)|^2 = |bld(v)|^2 = v.GD.v and |r(h)| = |bl(h)| = 1/d(h);
// in the z-along-c frame the reciprocal codes agree with the Busing-Levy ones.
TEST(CellVectors, FramesPreserveTheMetric)
{
    for (const auto& r : Cell_References()) {
        SCOPED_TRACE(r.family);
        const double tol = 2e-6 + 1e-6 / Volume_Factor(r);
        for (auto frame : {std::optional<std::string_view>{}, std::optional<std::string_view>{"A"}}) {
            Cell_Type c;
            Set_Crystal_Cell(r.lengths, r.angles, c, frame);
            for (int k = 0; k < 3; ++k) {
                const Vec3_SP h{float(r.hkl[k][0]), float(r.hkl[k][1]), float(r.hkl[k][2])};
                const double inv_d2 = 1.0 / (r.d[k] * r.d[k]);
                EXPECT_NEAR(Dot(Get_Cartesian_Vector("bl", h, c), Get_Cartesian_Vector("bl", h, c)), inv_d2,
                            tol * inv_d2);
                EXPECT_NEAR(Dot(Get_Cartesian_Vector("r", h, c), Get_Cartesian_Vector("r", h, c)), inv_d2,
                            tol * inv_d2);
                // The factors are powers of two, so small integer indices stay exact in single
                // precision and v adds no rounding. The unequal factors and the sign keep v from
                // being parallel to h in general.
                const Vec3_SP v{0.25f * h[0], -0.5f * h[1], 0.125f * h[2]};
                // The expected squared length uses the reference metric in double precision and
                // not the record's own GD, so an error in the record cannot cancel out.
                double g = 0;
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) g += v[i] * r.gd[i][j] * v[j];
                EXPECT_NEAR(Dot(Get_Cartesian_Vector("d", v, c), Get_Cartesian_Vector("d", v, c)), g, tol * g);
                EXPECT_NEAR(Dot(Get_Cartesian_Vector("bld", v, c), Get_Cartesian_Vector("bld", v, c)), g, tol * g);
                // A direct and a reciprocal vector: their dot product is h.v in any one frame.
                EXPECT_NEAR(Dot(Get_Cartesian_Vector("r", h, c), Get_Cartesian_Vector("d", v, c)), Dot(h, v),
                            tol * std::sqrt(inv_d2 * g));
                // The tolerance scales with |h| |v|, because the dot product itself may cancel to
                // 0. The pairs must stay as they are: "r" belongs with "d" and "bl" with "bld",
                // since the two frames differ when x lies along a.
                EXPECT_NEAR(Dot(Get_Cartesian_Vector("bl", h, c), Get_Cartesian_Vector("bld", v, c)), Dot(h, v),
                            tol * std::sqrt(inv_d2 * g));
                if (!frame) {
                    const Vec3_SP a = Get_Cartesian_Vector("r", h, c), b = Get_Cartesian_Vector("bl", h, c);
                    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol * std::sqrt(inv_d2));
                }
            }
        }
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(CellVectors, ConversionsOfSimpleTensors)
{
    // The two scales differ by the factor 8 pi^2, so U = 1 corresponds to B = 78.96.
    EXPECT_FLOAT_EQ(Convert_B_To_U({Eight_Pi2, 0, 0, 0, 0, 0})[0], 1.0f);
    EXPECT_FLOAT_EQ(Convert_U_To_B({1, 0, 0, 0, 0, 0})[0], Eight_Pi2);
    const Cell_Type c = Cubic10(std::nullopt);
    const Tensor6_SP beta = Get_Betas_From_Biso(1.0f, c);
    // beta = B / 4 * GR, here 1 / 4 * 0.01 = 0.0025, with zeros off the diagonal because the axes
    // are perpendicular.
    const Tensor6_SP expect{0.0025f, 0.0025f, 0.0025f, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(beta[i], expect[i], 1e-9f);
    Cell_Type o;
    Set_Crystal_Cell({4, 7, 11}, {90, 90, 90}, o);
    // With right angles, Ueq is a third of the trace, (0.01 + 0.02 + 0.04) / 3 = 0.0233, and the
    // off-diagonal terms must have no influence.
    EXPECT_FLOAT_EQ(Get_U_Equivalent(o, {0.01f, 0.02f, 0.04f, 0.003f, -0.002f, 0.001f}), 0.07f / 3);
}

// cctbx's beta and Ueq of random positive-definite tensors; the round trips return the input
// and an isotropic B gives beta = B/4 GR.
TEST(CellVectors, DisplacementTensorsAgreeWithCctbx)
{
    const auto refs = Adp_References();
    ASSERT_GE(refs.size(), 200u);
    for (const auto& r : refs) {
        SCOPED_TRACE(r.family);
        Cell_Type c;
        Set_Crystal_Cell(r.lengths, r.angles, c);
        const Tensor6_SP beta = Convert_U_To_Beta(r.u, c);
        // The largest element sets the scale, as single off-diagonal elements may be close to 0.
        double scale = 0;
        for (double b : r.beta) scale = std::max(scale, std::fabs(b));
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(beta[i], r.beta[i], 2e-5 * scale) << i;
        EXPECT_NEAR(Get_U_Equivalent(c, r.u), r.ueq, 2e-5 * r.ueq);

        const Tensor6_SP u_back = Convert_Beta_To_U(beta, c);
        const Tensor6_SP b = Convert_U_To_B(r.u);
        const Tensor6_SP b_back = Convert_Beta_To_B(Convert_B_To_Beta(b, c), c);
        const Tensor6_SP u_from_b = Convert_B_To_U(b);
        for (int i = 0; i < 6; ++i) {
            // The allowances match in size: a U of 0.05 corresponds to a B of 78.96 * 0.05 = 3.95,
            // hence the 4.0 on the next line.
            EXPECT_NEAR(u_back[i], r.u[i], 1e-6f * 0.05f);
            EXPECT_NEAR(b_back[i], b[i], 1e-6f * 4.0f);
            EXPECT_NEAR(u_from_b[i], r.u[i], 1e-6f * 0.05f);
        }
        const Tensor6_SP iso = Get_Betas_From_Biso(2.0f, c);
        // Order of the six tensor elements: 11, 22, 33, 12, 13, 23.
        const std::array<std::pair<int, int>, 6> ij{{{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}}};
        // In a positive-definite metric no off-diagonal element exceeds the largest diagonal one,
        // so the diagonal is enough to set the scale.
        const float gmax = std::max({c.GR[0][0], c.GR[1][1], c.GR[2][2]});
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(iso[k], 0.5f * c.GR[ij[k].first][ij[k].second], 4e-6f * gmax);
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(CellVectors, ZeroAxisRotatesAboutZ)
{
    const Mat3_SP r = Get_Axis_Rotation_Matrix({0, 0, 0}, 90.0f);
    // The single-precision cosine of 90 degrees need not be exactly 0, so the zeros get a small
    // absolute tolerance. The signs show the direction of turning: r[1][0] = 1 takes x to y.
    EXPECT_NEAR(r[0][0], 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(r[0][1], -1.0f);
    EXPECT_NEAR(r[0][2], 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(r[1][0], 1.0f);
    EXPECT_FLOAT_EQ(r[2][2], 1.0f);
}

// Proper rotations that keep their axis and turn a perpendicular vector by the angle,
// right-handed; with a cell the axis is a crystal direction.
TEST(CellVectors, AxisRotationsAreRightHanded)
{
    Cell_Type c;
    Set_Crystal_Cell({5.1f, 7.3f, 9.2f}, {81.5f, 97.25f, 104.0f}, c, "A");
    struct Case {
        Vec3_SP axis;
        float angle;
    };
    // The angles cover a negative turn, one beyond 180 degrees and none at all. None of the axes
    // may be zero, since the test normalises them itself.
    const Case cases[] = {{{1, 0, 0}, 30}, {{1, 1, 1}, 120}, {{-2, 0.5f, 3}, -75}, {{0, 1, -1}, 200}, {{3, 4, 0}, 0}};
    for (const auto& k : cases) {
        // Without a cell the axis is Cartesian; with one it is first taken through Cr_Orth_cel.
        // The casts give both list entries one type, which the loop needs in order to deduce its
        // range.
        for (const Cell_Type* cell : {static_cast<const Cell_Type*>(nullptr), static_cast<const Cell_Type*>(&c)}) {
            const Mat3_SP r = Get_Axis_Rotation_Matrix(k.axis, k.angle, cell);
            Vec3_SP u = cell ? Times(cell->Cr_Orth_cel, k.axis) : k.axis;
            const float n = std::sqrt(float(Dot(u, u)));
            for (float& x : u) x /= n;
            // R^T R = 1 and det R = 1.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    const double rtr =
                        double(r[0][i]) * r[0][j] + double(r[1][i]) * r[1][j] + double(r[2][i]) * r[2][j];
                    EXPECT_NEAR(rtr, i == j ? 1.0 : 0.0, 1e-6);
                }
            // A reflection also satisfies R^T R = 1, so the determinant is needed to rule it out.
            EXPECT_NEAR(halvane::math3d::Determinant_3x3_R(r), 1.0f, 1e-6f);
            const Vec3_SP ru = Times(r, u);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(ru[i], u[i], 1e-6f);
            // w perpendicular to u: R w = cos w + sin (u x w).
            Vec3_SP w = halvane::math3d::Cross_Product_SP(u, {0.3f, -0.7f, 0.2f});
            // The fixed vector in the cross product must not be parallel to a tested axis, or this
            // length is 0 and the division below gives NaN. Keep that in mind when adding cases.
            const float wn = std::sqrt(float(Dot(w, w)));
            for (float& x : w) x /= wn;
            const Vec3_SP uxw = halvane::math3d::Cross_Product_SP(u, w);
            const Vec3_SP rw = Times(r, w);
            const double rad = k.angle * 0.017453292519943295;
            // The sine term carries the sense of rotation: the opposite sign convention would pass
            // the checks above and fail here for angles other than 0 and 180.
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(rw[i], std::cos(rad) * w[i] + std::sin(rad) * uxw[i], 2e-6);
        }
    }
}
