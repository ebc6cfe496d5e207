// Unit-cell record: random cells of every family against cctbx, volume derivatives against
// finite differences, the documented edge cases and the refusal of impossible cells.
#include "halvane/crystal/cell_type.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "halvane/base/math3d_state.h"
#include "tests/crystal/cell_fixtures.h"

using namespace halvane::cells;
using namespace bremtok_test;

namespace {

// Single-precision agreement, widened for sheared cells where the rounding of D dominates.
double Tolerance(const Cell_Reference& r) { return 1e-6 + 6e-7 / Volume_Factor(r); }

// Gives the scale for Matrix_Error; a zero matrix yields 0.
double Max_Abs(const Mat3_DP& m)
{
    double x = 0;
    for (auto& row : m)
        for (double v : row) x = std::max(x, std::fabs(v));
    return x;
}

// Largest element difference relative to the largest element of the reference.
double Matrix_Error(const Mat3_SP& m, const Mat3_DP& ref)
{
    // Dividing by the largest element keeps entries that should be 0 from needing a relative
    // tolerance of their own. The reference must have a non-zero element, or the quotient is
    // undefined.
    double e = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e = std::max(e, std::fabs(m[i][j] - ref[i][j]));
    return e / Max_Abs(ref);
}

Mat3_DP Inverse(const Mat3_DP& a) { return halvane::math3d::Get_Inverse_3x3_DP(a); }

// The reference must not be 0, so this suits volumes, lengths and spacings, while angles and
// single matrix elements are compared in other ways.
double Rel(double x, double ref) { return std::fabs(x - ref) / std::fabs(ref); }

bool All_Finite(const Cell_Type& c)
{
    // Looks through the derived fields and leaves out the input lengths, angles and sigmas, so a
    // pass says nothing about those.
    auto ok = [](const auto& m) {
        for (auto& row : m)
            for (float v : row)
                if (!std::isfinite(v)) return false;
        return true;
    };
    auto okv = [](const Vec3_SP& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); };
    return okv(c.Recip_Lengths) && okv(c.Recip_Angles) && ok(c.GD) && ok(c.GR) && ok(c.Cr_Orth_cel) &&
           ok(c.Orth_Cr_cel) && ok(c.BL_M) && ok(c.BL_Minv) && std::isfinite(c.Volume) &&
           std::isfinite(c.Recip_Volume);
}

}  // namespace

TEST(CellType, RandomCellsAgreeWithCctbx)
{
    const auto& refs = Cell_References();
    ASSERT_GE(refs.size(), 2000u);
    for (const auto& r : refs) {
        SCOPED_TRACE(r.family + " " + std::to_string(r.lengths[0]) + " " + std::to_string(r.lengths[1]) + " " +
                     std::to_string(r.lengths[2]) + " " + std::to_string(r.angles[0]) + " " +
                     std::to_string(r.angles[1]) + " " + std::to_string(r.angles[2]));
        const double tol = Tolerance(r);
        // z gets the default frame, with z along c, and x the frame "A", with x along a.
        // Quantities that do not depend on the frame are mostly checked on z alone.
        Cell_Type z, x;
        Set_Crystal_Cell(r.lengths, r.angles, z);
        ASSERT_FALSE(Cell_Error);
        Set_Crystal_Cell(r.lengths, r.angles, x, "A");
        ASSERT_FALSE(Cell_Error);

        EXPECT_LE(Rel(z.Volume, r.volume), tol);
        EXPECT_LE(Rel(z.Recip_Volume, 1.0 / r.volume), tol);
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(Rel(z.Recip_Lengths[i], r.recip[i]), tol);
            // Angles are compared by absolute difference in degrees, with an allowance that grows
            // as Volume_Factor shrinks.
            EXPECT_NEAR(z.Recip_Angles[i], r.recip[3 + i], 1e-5 + 1e-5 / Volume_Factor(r));
        }
        EXPECT_LE(Matrix_Error(z.GD, r.gd), tol);
        EXPECT_LE(Matrix_Error(z.GR, r.gr), tol);

        // Both frames: the matrix, its inverse and the Busing-Levy pair.
        EXPECT_LE(Matrix_Error(x.Cr_Orth_cel, r.x_along_a), tol);
        EXPECT_LE(Matrix_Error(x.Orth_Cr_cel, r.frac), tol);
        EXPECT_LE(Matrix_Error(z.Cr_Orth_cel, r.z_along_c), tol);
        // The expected inverse is computed in double precision from the reference matrix, so its
        // own rounding is small against the single-precision tolerance.
        EXPECT_LE(Matrix_Error(z.Orth_Cr_cel, Inverse(r.z_along_c)), tol);
        EXPECT_LE(Matrix_Error(z.BL_M, r.bl), tol);
        // Both records are held to the same reference: the Busing-Levy matrix has to come out the
        // same whichever Cartesian frame was chosen.
        EXPECT_LE(Matrix_Error(x.BL_M, r.bl), tol);
        EXPECT_LE(Matrix_Error(z.BL_Minv, Inverse(r.bl)), tol);
        EXPECT_LE(Matrix_Error(x.BL_Minv, Inverse(r.bl)), tol);
        EXPECT_EQ(z.Frame_Letter, "C");
        EXPECT_EQ(x.Frame_Letter, "A");

        // d-spacings from the reciprocal metric tensor.
        for (int k = 0; k < 3; ++k) {
            // q is h.GR.h = 1/d^2. The tensor elements are widened before the multiplication, so
            // the error measured is that of GR and not of this sum.
            double q = 0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) q += r.hkl[k][i] * static_cast<double>(z.GR[i][j]) * r.hkl[k][j];
            EXPECT_LE(Rel(1.0 / std::sqrt(q), r.d[k]), tol);
        }

        // The routines of six parameters agree with the record.
        Vec3_SP rl, ra;
        float v, rv;
        Get_Reciprocal_Cell(r.lengths, r.angles, rl, ra, v, rv);
        // Exact equality is intended. The record and the separate routines must go through the
        // same arithmetic, and a reordered formula in one of them would fail here even if it were
        // just as accurate.
        EXPECT_EQ(v, z.Volume);
        EXPECT_EQ(rl, z.Recip_Lengths);
        EXPECT_EQ(ra, z.Recip_Angles);
        EXPECT_EQ(Get_Metric_Tensor(r.lengths, r.angles), z.GD);
        // A lower-case code must give the same matrix as the "A" used for the record.
        EXPECT_EQ(Get_Cartesian_Frame_Matrix(r.lengths, r.angles, "a"), x.Cr_Orth_cel);
        EXPECT_EQ(Get_Cartesian_Frame_Matrix(r.lengths, r.angles), z.Cr_Orth_cel);
        // Leaves after the first cell that fails, since a systematic error would otherwise repeat
        // its messages over thousands of cells.
        if (::testing::Test::HasFailure()) break;
    }
}

// Each standard deviation alone gives |dV/dp| sigma; all together add in quadrature. Both
// routines must agree with the finite-difference derivatives.
TEST(CellType, VolumeSigmaMatchesFiniteDifferences)
{
    const Vec3_SP sl{0.003f, 0.002f, 0.004f};
    const Vec3_SP sa{0.05f, 0.03f, 0.02f};
    for (const auto& r : Cell_References()) {
        SCOPED_TRACE(r.family + " " + std::to_string(r.angles[0]) + " " + std::to_string(r.angles[1]) + " " +
                     std::to_string(r.angles[2]));
        const double tol = 2e-4 + 1e-6 / Volume_Factor(r);
        double total = 0;
        for (int p = 0; p < 6; ++p) {
            // One sigma is set and the other five stay 0, so the result isolates a single term of
            // the error propagation. Parameters 0 to 2 are lengths and 3 to 5 angles.
            Vec3_SP l_std{}, a_std{};
            if (p < 3)
                l_std[p] = sl[p];
            else
                a_std[p - 3] = sa[p - 3];
            const double s = p < 3 ? sl[p] : sa[p - 3];
            // The derivative is multiplied by the sigma without conversion, so the fixture has to
            // give it in the unit of that sigma.
            const double expect = std::fabs(r.dv[p]) * s;
            total += expect * expect;
            float v, sigma;
            Get_Volume_And_Sigma(r.lengths, r.angles, l_std, a_std, v, sigma);
            // The second term keeps the allowance above 0 where the derivative vanishes. With
            // three right angles, for example, the volume is at its maximum with respect to each
            // angle, and the expected sigma is 0.
            EXPECT_NEAR(sigma, expect, tol * expect + 1e-6 * r.volume * s) << "parameter " << p;
            Cell_Type c;
            // nullopt keeps the default frame while still reaching the sigma arguments behind it.
            Set_Crystal_Cell(r.lengths, r.angles, c, std::nullopt, l_std, a_std);
            EXPECT_NEAR(Volume_Sigma_Of_Cell(c), expect, tol * expect + 1e-6 * r.volume * s) << "parameter " << p;
        }
        float v, sigma;
        Get_Volume_And_Sigma(r.lengths, r.angles, sl, sa, v, sigma);
        // Sigmas add as the root of the sum of their squares, so the parameters are treated as
        // uncorrelated.
        EXPECT_LE(Rel(sigma, std::sqrt(total)), tol);
        Cell_Type c;
        Set_Crystal_Cell(r.lengths, r.angles, c, std::nullopt, sl, sa);
        EXPECT_LE(Rel(Volume_Sigma_Of_Cell(c), std::sqrt(total)), tol);
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(CellType, CubicCellWithoutFrame)
{
    Cell_Type c;
    Set_Crystal_Cell({10, 10, 10}, {90, 90, 90}, c);
    ASSERT_FALSE(Cell_Error);
    EXPECT_FLOAT_EQ(c.Volume, 1000.0f);
    // With an edge of 10 the metric is 100 on the diagonal and its inverse 0.01. The reciprocal
    // length and the Busing-Levy diagonal are 1 / 10 = 0.1, which shows that the convention has no
    // factor of 2 pi.
    EXPECT_FLOAT_EQ(c.Recip_Volume, 0.001f);
    EXPECT_EQ(c.Frame_Letter.str(), "C");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(c.Recip_Lengths[i], 0.1f);
        EXPECT_FLOAT_EQ(c.Recip_Angles[i], 90.0f);
        for (int j = 0; j < 3; ++j) {
            const float id = i == j ? 1.0f : 0.0f;
            EXPECT_NEAR(c.GD[i][j], 100 * id, 1e-5);
            EXPECT_NEAR(c.GR[i][j], 0.01f * id, 1e-9);
            EXPECT_NEAR(c.Cr_Orth_cel[i][j], 10 * id, 1e-6);
            EXPECT_NEAR(c.BL_M[i][j], 0.1f * id, 1e-8);
        }
    }
}

TEST(CellType, HexagonalCellInBothFrames)
{
    Cell_Type c, a;
    Set_Crystal_Cell({3, 3, 5}, {90, 90, 120}, c);
    Set_Crystal_Cell({3, 3, 5}, {90, 90, 120}, a, "A");
    // The volume is 3 * 3 * 5 * sin 120 = 45 * sqrt(0.75) = 38.97, and the reciprocal gamma is 180
    // - 120 = 60 degrees.
    EXPECT_NEAR(c.Volume, 45 * std::sqrt(0.75), 2e-5);
    EXPECT_NEAR(c.Recip_Angles[2], 60.0f, 1e-5);
    // The columns hold the cell axes. The axis that defines a frame must lie on its Cartesian axis
    // without rounding, hence exact equality: a is (3, 0, 0) in one frame and c is (0, 0, 5) in
    // the other.
    EXPECT_EQ(a.Cr_Orth_cel[0][0], 3.0f);
    EXPECT_EQ(a.Cr_Orth_cel[1][0], 0.0f);
    EXPECT_EQ(a.Cr_Orth_cel[2][0], 0.0f);
    EXPECT_EQ(c.Cr_Orth_cel[0][2], 0.0f);
    EXPECT_EQ(c.Cr_Orth_cel[1][2], 0.0f);
    EXPECT_EQ(c.Cr_Orth_cel[2][2], 5.0f);
}

TEST(CellType, ZeroAnglesAreRightAngles)
{
    Cell_Type c, r;
    Set_Crystal_Cell({4, 5, 6}, {0, 0, 0}, c);
    Set_Crystal_Cell({4, 5, 6}, {90, 90, 90}, r);
    ASSERT_FALSE(Cell_Error);
    // The stored angles are replaced too, so later users of the record see 90 and not the 0 that
    // was passed in.
    EXPECT_EQ(c.Cell_Angles, (Vec3_SP{90, 90, 90}));
    EXPECT_EQ(c.GD, r.GD);
    EXPECT_EQ(c.Cr_Orth_cel, r.Cr_Orth_cel);
    EXPECT_FLOAT_EQ(c.Volume, 120.0f);
}

TEST(CellType, StandardDeviationsNeedBothArrays)
{
    Cell_Type c;
    // The auxiliary fields start non-zero so that the two calls below can be told apart: the first
    // keeps the lengths' values, the second has to clear both sets.
    c.Cell_Lengths_Aux = {1, 2, 3};
    c.Cell_Angles_Aux = {4, 5, 6};
    Set_Crystal_Cell({4, 5, 6}, {90, 100, 90}, c, std::nullopt, Vec3_SP{0.1f, 0.1f, 0.1f}, Vec3_SP{0.2f, 0.2f, 0.2f});
    EXPECT_EQ(c.Cell_Lengths_Std, (Vec3_SP{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(c.Cell_Angles_Std, (Vec3_SP{0.2f, 0.2f, 0.2f}));
    EXPECT_EQ(c.Cell_Lengths_Aux, (std::array<std::int32_t, 3>{1, 2, 3}));  // kept with sigmas
    // With the sigmas of the angles missing, those of the lengths are dropped as well, and so are
    // the values stored by the call before. A caller with just one set has to pass zeros for the
    // other.
    Set_Crystal_Cell({4, 5, 6}, {90, 100, 90}, c, std::nullopt, Vec3_SP{0.1f, 0.1f, 0.1f});
    EXPECT_EQ(c.Cell_Lengths_Std, Vec3_SP{});
    EXPECT_EQ(c.Cell_Angles_Std, Vec3_SP{});
    EXPECT_EQ(c.Cell_Lengths_Aux, (std::array<std::int32_t, 3>{}));
    EXPECT_EQ(c.Cell_Angles_Aux, (std::array<std::int32_t, 3>{}));
    EXPECT_EQ(Volume_Sigma_Of_Cell(c), 0.0f);
}

// Lower-case codes keep their letter and build the Busing-Levy matrix explicitly; in the
// z-along-c frame it equals the transpose of Orth_Cr_cel.
TEST(CellType, LowerCaseFrameCodes)
{
    // No angle is 90 degrees, so the off-diagonal elements are non-zero and a transposed matrix
    // could not pass unnoticed.
    const Vec3_SP l{5.1f, 7.3f, 9.2f}, ang{81.5f, 97.25f, 104.0f};
    Cell_Type a, c, upper;
    Set_Crystal_Cell(l, ang, a, "a");
    Set_Crystal_Cell(l, ang, c, "c");
    Set_Crystal_Cell(l, ang, upper, "A");
    EXPECT_EQ(a.Frame_Letter.str(), "a");
    EXPECT_EQ(c.Frame_Letter.str(), "c");
    EXPECT_EQ(a.Cr_Orth_cel, upper.Cr_Orth_cel);
    EXPECT_EQ(c.Cr_Orth_cel, Get_Cartesian_Frame_Matrix(l, ang));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // This comparison needs a tolerance because the two matrices come from different
            // formulas, whereas the frame matrices above are compared exactly.
            EXPECT_NEAR(c.BL_M[i][j], c.Orth_Cr_cel[j][i], 2e-7);
            EXPECT_NEAR(a.BL_M[i][j], c.BL_M[i][j], 2e-7);
        }
    // Only the first character counts.
    Cell_Type longer;
    Set_Crystal_Cell(l, ang, longer, "Axes");
    EXPECT_EQ(longer.Cr_Orth_cel, upper.Cr_Orth_cel);
    EXPECT_EQ(longer.Frame_Letter.str(), "A");
}

TEST(CellType, VolumeWithoutSigmas)
{
    // Starting from -1 reveals an output that was left unwritten.
    float v = -1, s = -1;
    Get_Volume_And_Sigma({3, 4, 5}, {90, 90, 90}, {0, 0, 0}, {0, 0, 0}, v, s);
    EXPECT_FLOAT_EQ(v, 60.0f);
    EXPECT_EQ(s, 0.0f);
}

// Parameters that give no real volume are refused instead of filling the record with NaN.
TEST(CellType, ImpossibleCellsAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vec3_SP lengths, angles;
    };
    // The volume needs 1 - sum of cos^2 + 2 * product of cosines to be positive. Angles of 100,
    // 40, 50 give 1 - 1.030 - 0.171 = -0.201, and three times 120 give 1 - 0.75 - 0.25 = 0. But
    // 200, 90, 90 give 1 - 0.883 = 0.117, so this expression alone cannot reject an angle beyond
    // 180.
    const Case cases[] = {
        {{10, 10, 10}, {100, 40, 50}},    // one angle larger than the sum of the others
        {{10, 10, 10}, {150, 150, 150}},  // angle sum above 360
        {{10, 10, 10}, {120, 120, 120}},  // flat: angle sum exactly 360
        {{10, 10, 10}, {180, 90, 90}},
        {{10, 10, 10}, {200, 90, 90}},
        {{0, 10, 10}, {90, 90, 90}},
        {{-5, 10, 10}, {90, 90, 90}},
        {{nan, 10, 10}, {90, 90, 90}},
        {{inf, 10, 10}, {90, 90, 90}},
        {{10, 10, 10}, {nan, 90, 90}},
        {{1e20f, 1e20f, 1e20f}, {90, 90, 90}},  // volume overflows single precision
    };
    // The message has a fixed width of 150 and str() returns its trailing blanks, so the expected
    // text must be padded to match.
    const std::string bad = halvane::text::Pad(" Bad cell parameters ", 150);
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.lengths[0]) + " " + std::to_string(k.angles[0]) + " " +
                     std::to_string(k.angles[1]) + " " + std::to_string(k.angles[2]));
        Cell_Type c;
        Set_Crystal_Cell({4, 5, 6}, {90, 90, 90}, c);  // a valid record first: nothing of it survives
        // Frame and sigmas are passed along with the bad parameters because both must still be
        // stored on refusal, while the derived fields go to 0.
        Set_Crystal_Cell(k.lengths, k.angles, c, "A", Vec3_SP{0.1f, 0.1f, 0.1f}, Vec3_SP{0.1f, 0.1f, 0.1f});
        EXPECT_TRUE(Cell_Error);
        EXPECT_EQ(Cell_Error_Message.str(), bad);
        EXPECT_TRUE(All_Finite(c));
        EXPECT_EQ(c.Volume, 0.0f);
        EXPECT_EQ(c.GD, Mat3_SP{});
        EXPECT_EQ(c.Cr_Orth_cel, Mat3_SP{});
        EXPECT_EQ(c.Frame_Letter.str(), "A");
        EXPECT_EQ(c.Cell_Lengths_Std, (Vec3_SP{0.1f, 0.1f, 0.1f}));
        // The stored sigmas are non-zero here, so the result has to come out as 0 without a
        // division by the zero volume.
        EXPECT_EQ(Volume_Sigma_Of_Cell(c), 0.0f);

        // The flag is still set from the call before. Without clearing it between the calls, a
        // routine that failed to report its own refusal would pass.
        Clear_Cell_Error();
        // Outputs start at 1, so a zero afterwards was written by the routine.
        Vec3_SP rl{1, 1, 1}, ra{1, 1, 1};
        float v = 1, rv = 1, s = 1;
        Get_Reciprocal_Cell(k.lengths, k.angles, rl, ra, v, rv);
        EXPECT_TRUE(Cell_Error);
        EXPECT_EQ(rl, Vec3_SP{});
        EXPECT_EQ(rv, 0.0f);
        Clear_Cell_Error();
        Get_Volume_And_Sigma(k.lengths, k.angles, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, v, s);
        EXPECT_TRUE(Cell_Error);
        EXPECT_EQ(v, 0.0f);
        EXPECT_EQ(s, 0.0f);
        Clear_Cell_Error();
        EXPECT_EQ(Get_Cartesian_Frame_Matrix(k.lengths, k.angles), Mat3_SP{});
        EXPECT_TRUE(Cell_Error);
    }
    // The next good build clears the pair.
    Cell_Type c;
    Set_Crystal_Cell({4, 5, 6}, {90, 90, 90}, c);
    EXPECT_FALSE(Cell_Error);
    EXPECT_TRUE(Cell_Error_Message.blank());
}

// A real but tiny cell: the inverse is singular to the library's threshold; the record keeps
// its earlier tensors and the inverse holds the adjugate, as the numerics convention leaves it.
TEST(CellType, SingularFrameMatrixKeepsEarlierTensors)
{
    Cell_Type c;
    Set_Crystal_Cell({4, 5, 6}, {90, 90, 90}, c);
    // Copied before the second build, as that build works on the same record.
    const Mat3_SP gd = c.GD;
    // The volume is 1e-21, tiny but positive and representable, so the parameters pass as a real
    // cell and the refusal comes from inverting the frame matrix. The error therefore shows up in
    // the cell pair and in the math library's pair.
    Set_Crystal_Cell({1e-7f, 1e-7f, 1e-7f}, {90, 90, 90}, c);
    EXPECT_TRUE(Cell_Error);
    EXPECT_EQ(Cell_Error_Message.str(), halvane::text::Pad(" Bad cell parameters ", 150));
    EXPECT_TRUE(halvane::math3d::Error_3D);
    EXPECT_EQ(halvane::math3d::Error_3D_Message.trimmed(), "Singular Matrix: inversion imposible");
    EXPECT_EQ(c.GD, gd);
    // The volume is already that of the new cell while GD still belongs to the old one. After this
    // error the record is a mixture and must not be used as a cell.
    EXPECT_NEAR(c.Volume, 1e-21f, 1e-26f);
    // The adjugate element is 1e-7 * 1e-7 = 1e-14; a completed inverse would hold 1e7.
    EXPECT_NEAR(c.Orth_Cr_cel[0][0], 1e-14f, 1e-19f);  // adjugate, not divided by det
}
