// UB matrices and cells against cctbx uctbx and numpy (scripts/make_sxtal_geometry_fixtures.py):
// the cell of a UB and its listing, d-spacings, UB from two reflections and from a plane, and
// the frame of two vectors (the degenerate cases stand in sxtal_edge_cases_test.cpp).
#include "halvane/fitting/diffractometer/ub_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/base/tolerance.h"
#include "halvane/crystal/cell_transformations.h"
#include "halvane/crystal/cell_type.h"
#include "sxtal_fixture.h"

namespace {

using namespace halvane::sxtal;
using halvane::cells::Cell_Type;

// Checks conversions between unit cells and UB matrices in both directions, mostly against
// reference rows of a fixture. A row is read like a stream: a call to Params, vec, f or mat takes
// the next numbers, so the calls must follow the order of the columns. The construction tests
// first collect the cells by name from the "cell" rows, then look them up for the "two" and
// "plane" rows, which carry no cell of their own. Two tests need no fixture and state their
// expected values in place.
Cell_Type Cell_Of(const Cell_Parameters& p)
{
    Cell_Type c;
    halvane::cells::Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, c);
    return c;
}

// Takes the row by reference because its six reads move the row on: a second call returns the next
// six numbers, not the same ones.
Cell_Parameters Params(sxtal_fixture::Row& r)
{
    Cell_Parameters p{};
    for (float& x : p) x = r.f();
    return p;
}

// The numbers of a listing line: fields of the widths given after a prefix of that length.
std::vector<double> Fields(const std::string& line, std::size_t prefix, std::vector<std::size_t> widths)
{
    std::vector<double> v;
    std::size_t p = prefix;
    for (std::size_t w : widths) {
        if (w == 0) {  // the four blanks between lengths and angles
            // The gap is compared rather than just skipped, so a column that has shifted into it
            // is reported here.
            EXPECT_EQ(line.substr(p, 4), "    ");
            p += 4;
            continue;
        }
        // Fields are cut by width because neighbours may touch without a blank. stod passes over
        // leading blanks and throws on a field that holds no number.
        v.push_back(std::stod(line.substr(p, w)));
        p += w;
    }
    return v;
}

TEST(UBMatrixCell, CellsOfUBAgreeWithCctbx)
{
    const auto rows = sxtal_fixture::Rows("cell", true);
    // Without the count, an empty fixture would run no turn of the loop and pass.
    ASSERT_EQ(rows.size(), 2u);
    for (auto r : rows) {
        // The result is dropped on purpose: a "cell" row starts with the cell itself, and the
        // matrix can be read only after those six numbers.
        Params(r);
        const Mat3_SP ub = r.mat();
        // Declarators are initialised from left to right, so the direct cell is read before the
        // reciprocal one. Swapping them would swap the references.
        const Cell_Parameters direct_ref = Params(r), recip_ref = Params(r);
        Cell_Parameters direct{}, recip{};
        Get_Cell_From_UB(ub, std::nullopt, &direct, &recip);
        for (int i = 0; i < 3; ++i) {
            // Reciprocal lengths are of the order of the inverse of the direct ones, so their
            // tolerance is a hundred times tighter; the angles share one.
            EXPECT_NEAR(direct[i], direct_ref[i], 1e-4) << r.name << " length " << i;
            EXPECT_NEAR(direct[i + 3], direct_ref[i + 3], 1e-3) << r.name << " angle " << i;
            EXPECT_NEAR(recip[i], recip_ref[i], 1e-6) << r.name << " reciprocal length " << i;
            EXPECT_NEAR(recip[i + 3], recip_ref[i + 3], 1e-3) << r.name << " reciprocal angle " << i;
        }
    }
}

TEST(UBMatrixCell, ListingCarriesCellsInverseAndAxisAnglesInItsColumns)
{
    for (auto r : sxtal_fixture::Rows("cell", true)) {
        Params(r);
        const Mat3_SP ub = r.mat();
        const Cell_Parameters direct = Params(r), recip = Params(r);
        const Mat3_SP inv = r.mat(), angles = r.mat();
        const auto lines = sxtal_fixture::Listing_Of(ub, r.name);
        ASSERT_EQ(lines.size(), 17u) << r.name;
        EXPECT_EQ(lines[0], "");
        EXPECT_EQ(lines[1], " => Parameters deduced from the UB matrix ");
        EXPECT_EQ(lines[2].substr(0, 32), " => Direct     cell dimensions: ");
        EXPECT_EQ(lines[3].substr(0, 32), " => Reciprocal cell dimensions: ");
        // With a prefix of 32 the lengths start at 32, 44 and 56, the four blanks at 68, and the
        // angles at 72, 81 and 90.
        const auto d = Fields(lines[2], 32, {12, 12, 12, 0, 9, 9, 9});
        const auto s = Fields(lines[3], 32, {12, 12, 12, 0, 9, 9, 9});
        for (std::size_t i = 0; i < 6; ++i) {
            // The first three fields are lengths and the last three angles, hence the two
            // tolerances.
            EXPECT_NEAR(d[i], direct[i], i < 3 ? 2e-5 : 2e-4) << r.name;
            EXPECT_NEAR(s[i], recip[i], i < 3 ? 2e-8 : 2e-4) << r.name;
        }
        EXPECT_EQ(lines[4], "");
        EXPECT_EQ(lines[5], " =>  Inverse of UB-Matrix ");
        EXPECT_EQ(lines[6], "");
        EXPECT_EQ(lines[7], "             X(PH=0,CH=0)  Y(PH=90,CH=0)    Z(CHI=90)");
        const char* hkl[3] = {"          H", "          K", "          L"};
        const char* axes[3] = {"    (A*-X  B*-X  C*-X)  (", "    (A*-Y  B*-Y  C*-Y)  (", "    (A*-Z  B*-Z  C*-Z)  ("};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lines[8 + i].substr(0, 11), hkl[i]);
            // A label of 11 characters and three fields of 14 make 53; the exact size also catches
            // trailing text.
            EXPECT_EQ(lines[8 + i].size(), 11u + 42u);
            const auto row = Fields(lines[8 + i], 11, {14, 14, 14});
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(row[j], inv[i][j], 2e-6) << r.name;
            const std::string& a = lines[14 + i];
            EXPECT_EQ(a.substr(0, 25), axes[i]);
            // A label of 25, three fields of 12 and the closing bracket make 62.
            EXPECT_EQ(a.size(), 25u + 36u + 1u);
            EXPECT_EQ(a.back(), ')');
            const auto ang = Fields(a, 25, {12, 12, 12});
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(ang[j], angles[i][j], 2e-3) << r.name;
        }
        // What single precision prints as double does, byte for byte.
        const auto exact = sxtal_fixture::Listing_Lines(r.name);
        EXPECT_EQ(exact.size(), 2u);
        // at() throws on an index past the listing instead of reading beyond it.
        for (const auto& [index, text] : exact) EXPECT_EQ(lines.at(index), text) << r.name;
        EXPECT_EQ(lines[11], "");
        EXPECT_EQ(lines[12], "    With all diffractometer angles set to 0, the angles between the ");
        EXPECT_EQ(lines[13], "    reciprocal (A*,B*,C*) and diffractometer (X,Y,Z) axes are ...");
    }
}

TEST(UBMatrixCell, AxisAnglesOfARatioAboveOneStayAsLastListed)
{
    // c* along -y first; then a c* column whose squared length underflows to 0, so each of its
    // ratios is infinite: reported, and the angles of the first listing stay.
    const Mat3_SP turned{{{0.25f, 0, 0}, {0, 0, -0.25f}, {0, 0.25f, 0}}};
    // This listing must come first: its third column of angles, 90, 180 and 90, is what the second
    // listing is expected to repeat.
    auto lines = sxtal_fixture::Listing_Of(turned, "turned");
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[15], "    (A*-Y  B*-Y  C*-Y)  (     90.0000     90.0000    180.0000)");
    // The square of 1e-23 is 1e-46, below the smallest float above zero (about 1.4e-45), so the
    // squared length is 0 and the ratio 1e-23 / 0 is infinite.
    const Mat3_SP tiny{{{0.25f, 0, 1e-23f}, {0, 0.25f, 1e-23f}, {0, 0, 1e-23f}}};
    lines = sxtal_fixture::Listing_Of(tiny, "tiny");
    // The three error lines add to the usual 17 and push the angle lines from 14 to 16 down to 17
    // to 19.
    ASSERT_EQ(lines.size(), 20u);
    int errors = 0;
    // rfind with position 0 tests for a prefix; the comparison adds 1 for a line that has it and 0
    // otherwise.
    for (const std::string& l : lines) errors += l.rfind(" Error x >1.0! Values of x,ub,acal: ", 0) == 0;
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(lines[17], "    (A*-X  B*-X  C*-X)  (      0.0000     90.0000     90.0000)");
    // The b* angle is new, 0 here against 90 in the first listing, while the 180 of c* is the one
    // left from there.
    EXPECT_EQ(lines[18], "    (A*-Y  B*-Y  C*-Y)  (     90.0000      0.0000    180.0000)");
    EXPECT_EQ(lines[19], "    (A*-Z  B*-Z  C*-Z)  (     90.0000     90.0000     90.0000)");
}

TEST(UBMatrixCell, DSpacingsAreTheInverseLengthOfUBh)
{
    std::map<std::string, std::pair<Mat3_SP, Cell_Parameters>> cells;
    for (auto r : sxtal_fixture::Rows("cell", true)) {
        // Read in its own statement because the cell stands before the matrix in the row. Inside
        // the braces below, the matrix would be read first.
        const Cell_Parameters p = Params(r);
        cells[r.name] = {r.mat(), p};
    }
    for (auto r : sxtal_fixture::Rows("d", true)) {
        const auto& [ub, p] = cells.at(r.name);
        const Vec3_SP h = r.vec();
        const float d_ref = r.f();
        const float lambda = 1.5406f;
        float d = 0, theta = 0;
        // Starts at a value other than 0, so the check proves that the call wrote it.
        int status = 9;
        // For a UB with 0.25 on its diagonal and h = (1, 0, 0), UB h has length 0.25 and d is 4;
        // theta is then asin(1.5406 / 8), about 11.10 degrees.
        Get_D_And_Theta_From_Z1(lambda, halvane::math3d::Matrix_Times_Vector_SP(ub, h), d, theta, status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(d, d_ref, 2e-5 * d_ref) << r.name;
        // Bragg's law, turned into degrees. It needs lambda to be at most 2 d, so a fixture row
        // with d below 0.7703 would give NaN and fail.
        const double theta_ref = std::asin(lambda / (2 * d_ref)) * 180 / std::numbers::pi;
        EXPECT_NEAR(theta, theta_ref, 1e-3) << r.name;
        status = 0;
        Get_D_And_Theta_From_Cell(lambda, h, p, d, theta, status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(d, d_ref, 2e-5 * d_ref) << r.name;
        EXPECT_NEAR(theta, theta_ref, 1e-3) << r.name;
    }
}

TEST(UBMatrixConstruction, TwoReflectionsGiveTheUBBack)
{
    std::map<std::string, Cell_Parameters> cells;
    for (auto r : sxtal_fixture::Rows("cell", true)) cells[r.name] = Params(r);
    int cases = 0;
    for (auto r : sxtal_fixture::Rows("two", true)) {
        const Cell_Type cell = Cell_Of(cells.at(r.name));
        const float lambda = r.f();
        const Vec3_SP h1 = r.vec(), h2 = r.vec();
        const float omega2 = r.f();
        const Mat3_SP ref = r.mat();
        Mat3_SP ub{};
        bool ok = false;
        // Filled beforehand, so that the empty message expected below must come from the call.
        std::string message = "x";
        Get_UB_From_Two_Reflections(lambda, cell, h1, h2, omega2, ub, ok, message);
        EXPECT_TRUE(ok);
        EXPECT_EQ(message, "");
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(ub[i][j], ref[i][j], 1e-5) << r.name << " " << i << j;
        ++cases;
    }
    EXPECT_EQ(cases, 4);
}

TEST(UBMatrixConstruction, ReflectionPlaneGivesTheUBBack)
{
    std::map<std::string, Cell_Parameters> cells;
    for (auto r : sxtal_fixture::Rows("cell", true)) cells[r.name] = Params(r);
    for (auto r : sxtal_fixture::Rows("plane", true)) {
        const Cell_Type cell = Cell_Of(cells.at(r.name));
        const float lambda = r.f();
        const Vec3_SP uvw = r.vec(), h = r.vec();
        const float omega1 = r.f();
        // The zone axis may point either way from the plane, so the row holds one reference for
        // each sense.
        const Mat3_SP up = r.mat(), down = r.mat();
        halvane::cells::Zone_Basis_Type plane;
        plane.Zone_Axis = {static_cast<int>(uvw[0]), static_cast<int>(uvw[1]), static_cast<int>(uvw[2])};
        Mat3_SP ub{};
        bool ok = false;
        std::string message;
        Get_UB_From_Reflection_Plane(lambda, cell, plane, h, omega1, ub, ok, message);
        // Stops here on failure, since the basis and the matrix read below would mean nothing.
        ASSERT_TRUE(ok) << message;
        // The second reflection turns counter-clockwise from h: [uvw] points up when h x hb does.
        Vec3_SP hb{static_cast<float>(plane.Basis_1[0]), static_cast<float>(plane.Basis_1[1]),
                   static_cast<float>(plane.Basis_1[2])};
        // A basis vector parallel to h gives a zero cross product and no sense of turning, so the
        // other one, which cannot also be parallel to h, is taken.
        if (halvane::mathgen::Is_Collinear_R(h, hb, 3))
            hb = {static_cast<float>(plane.Basis_2[0]), static_cast<float>(plane.Basis_2[1]),
                  static_cast<float>(plane.Basis_2[2])};
        // With h = (1, 0, 0) and hb = (0, 1, 0) the product is (0, 0, 1), so [001] is up; with hb
        // = (0, -1, 0) it is down.
        const bool is_up = halvane::math3d::Dot_Product_SP(halvane::math3d::Cross_Product_SP(h, hb), uvw) > 0;
        const Mat3_SP& ref = is_up ? up : down;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(ub[i][j], ref[i][j], 1e-5) << r.name << " " << i << j;
    }
}

TEST(UBMatrixConstruction, FrameIsRightHandedAlongTheFirstVector)
{
    // The first axis is a at unit length, (0, 1, 0). Taking from b its part along a leaves (1, 0,
    // 0), and the cross product of the two gives (0, 0, -1).
    Vec3_SP a{0, 3, 0}, b{1, 1, 0};
    Mat3_SP m{};
    int status = 9;
    Build_Orthonormal_Frame(a, b, m, status);
    EXPECT_EQ(status, 0);
    const Mat3_SP expected{{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[i][j], expected[i][j], 1e-7);
    // Both arguments are also outputs: they come back as the first two axes, no longer as the
    // vectors passed in.
    EXPECT_EQ(a, (Vec3_SP{0, 1, 0}));
    EXPECT_EQ(b, (Vec3_SP{1, 0, 0}));
}

TEST(UBMatrixConstruction, BMatrixIsTheCellsBusingLevyMatrix)
{
    // A monoclinic and a triclinic cell, so that off-diagonal terms are compared too; a cell with
    // right angles alone would leave them at 0.
    for (const Cell_Parameters& p : {Cell_Parameters{5.1f, 6.2f, 7.3f, 90, 103.5f, 90},
                                     Cell_Parameters{5.3f, 6.7f, 8.1f, 81.3f, 95.7f, 102.4f}}) {
        const Cell_Type cell = Cell_Of(p);
        Mat3_SP b{};
        Get_B_Matrix(cell, b);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(b[i][j], cell.BL_M[i][j], 1e-6);
    }
}

}  // namespace
