// Cell transformations against cctbx, the matrix search against the whole ordered search,
// zone bases against enumerated lattice planes and the Cartesian-matrix derivatives against
// finite differences, with the documented cases.
#include "halvane/crystal/cell_transformations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/crystal/niggli.h"

using namespace halvane::cells;
namespace math3d = halvane::math3d;

namespace {

// The numbers of each of the expected lines of a fixture, after its first skip_words words.
std::vector<std::vector<double>> Load(const std::string& name, std::size_t expected, int skip_words = 0)
{
    // The fixture name and line count go to Fixture_Lines; an entry of the result is one line, in
    // file order, so the callers address values by position.
    std::vector<std::vector<double>> rows;
    for (const std::string& line : bremtok_test::Fixture_Lines(name, expected)) {
        std::istringstream s(line);
        std::string w;
        std::vector<double> v;
        // Skipped words are read into the same string and dropped. The derivative fixture needs
        // this because its lines open with a frame letter, which strtod would turn into a 0 and so
        // shift the later columns by one.
        for (int i = 0; i < skip_words; ++i) s >> w;
        while (s >> w) v.push_back(std::strtod(w.c_str(), nullptr));
        rows.push_back(v);
    }
    return rows;
}

// Passes no frame code, so the record comes out in the default frame, letter "C". Cell_Error is
// not looked at here; a caller that cares has to check it before its next build.
Cell_Type Make_Cell(float a, float b, float c, float al, float be, float ga)
{
    Cell_Type cell;
    Set_Crystal_Cell({a, b, c}, {al, be, ga}, cell);
    return cell;
}

// p holds the three lengths at 0 to 2 and the three angles at 3 to 5. tl and ta are absolute
// tolerances for the two groups, so a caller that wants a relative one must scale it first. EXPECT
// is used so that a single run shows which of the six values are off.
void Expect_Parameters(const Cell_Type& c, const std::array<double, 6>& p, double tl, double ta)
{
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.Cell_Lengths[i], p[i], tl) << "length " << i;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.Cell_Angles[i], p[3 + i], ta) << "angle " << i;
}

// The search as written: every matrix in order, the cell built for each of determinant 1.
void Ordered_Search(const Cell_Type& cell, const std::array<float, 6>& target, float tol, Mat3_SP& m, bool& ok)
{
    ok = false;
    // e holds the candidate by columns, so e[0] to e[2] are the first column. e[0] varies slowest
    // and e[8] fastest, over 5^9 = 1953125 combinations. This order decides which matrix is
    // returned when several fit, so reordering the loops changes the reference answer.
    int e[9];
    Cell_Type scratch;
    for (e[0] = -2; e[0] <= 2; ++e[0])
    for (e[1] = -2; e[1] <= 2; ++e[1])
    for (e[2] = -2; e[2] <= 2; ++e[2])
    for (e[3] = -2; e[3] <= 2; ++e[3])
    for (e[4] = -2; e[4] <= 2; ++e[4])
    for (e[5] = -2; e[5] <= 2; ++e[5])
    for (e[6] = -2; e[6] <= 2; ++e[6])
    for (e[7] = -2; e[7] <= 2; ++e[7])
    for (e[8] = -2; e[8] <= 2; ++e[8]) {
        // e[row + 3 * col] puts e[1] at k[1][0] and e[3] at k[0][1]; reading it by rows would test
        // the same matrices in a different order.
        math3d::Mat3_I k{};
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row) k[row][col] = e[row + 3 * col];
        // The determinant is taken in integers, so the comparison with 1 is exact. Requiring 1 and
        // not -1 keeps the handedness of the axes, and the volume stays the same.
        if (math3d::Determinant_3x3_I(k) != 1) continue;
        // The candidate goes into the caller's matrix before it is judged, so a search without a
        // match leaves the last matrix of determinant 1 there. The tests compare that leftover
        // too.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] = static_cast<float>(k[i][j]);
        Transform_Cell(cell, m, scratch);
        // The sum is kept in single precision, and length and angle differences are added without
        // weights, so 0.1 in a length counts as much as 0.1 degree. Near the tolerance, a change
        // of precision or of summation order could accept a different matrix.
        float s = 0;
        for (int i = 0; i < 3; ++i) s += std::fabs(scratch.Cell_Lengths[i] - target[i]);
        for (int i = 0; i < 3; ++i) s += std::fabs(scratch.Cell_Angles[i] - target[3 + i]);
        // The comparison is strict, so a tolerance of 0 rejects even an exact match.
        if (s < tol) {
            ok = true;
            return;
        }
    }
}

}  // namespace

TEST(Transform_Cell, AgreesWithCctbx)
{
    // Columns 0 to 5 are the starting cell, 6 to 14 the matrix by rows, and 15 to 20 the expected
    // cell.
    const auto rows = Load("niggli_transforms.txt", 200);
    ASSERT_GE(rows.size(), 200u);
    for (const auto& r : rows) {
        const Cell_Type cell = Make_Cell(r[0], r[1], r[2], r[3], r[4], r[5]);
        Mat3_SP m{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] = static_cast<float>(r[6 + 3 * i + j]);
        Cell_Type moved;
        Transform_Cell(cell, m, moved);
        // Stops the test at a refused cell, so that the comparisons below do not run on a record
        // that was not properly built.
        ASSERT_FALSE(Cell_Error);
        // The length tolerance grows with the sum of the expected axes: lengths that add up to 15
        // allow 3e-4. The angles keep a fixed 5e-3 degrees.
        Expect_Parameters(moved, {r[15], r[16], r[17], r[18], r[19], r[20]}, 2e-5 * (r[15] + r[16] + r[17]), 5e-3);
        EXPECT_EQ(moved.Frame_Letter, "C");
    }
}

TEST(Transform_Cell, RowsOrColumnsByCode)
{
    const Cell_Type ortho = Make_Cell(4, 5, 6, 90, 90, 90);
    const Mat3_SP m{{{1, 1, 0}, {0, 1, 0}, {0, 0, 1}}};
    Cell_Type c;
    // By rows the first new axis is a + b, of length sqrt(16 + 25) = 6.4031, at acos(25 / (6.4031
    // * 5)) = 38.66 degrees to b. By columns the second new axis is a + b, at acos(16 / (4 *
    // 6.4031)) = 51.34 degrees to a. An asymmetric matrix is needed to tell the two readings
    // apart.
    const std::array<double, 6> rows{6.4031, 5, 6, 90, 90, 38.6598}, cols{4, 6.4031, 6, 90, 90, 51.3402};
    Transform_Cell(ortho, m, c);
    Expect_Parameters(c, rows, 1e-4, 1e-3);
    Transform_Cell(ortho, m, c, "IT");
    Expect_Parameters(c, cols, 1e-4, 1e-3);
    Transform_Cell(ortho, m, c, "it");
    Expect_Parameters(c, cols, 1e-4, 1e-3);
    // Mixed case, an unknown code and a shortened one fall back to the reading by rows, without an
    // error.
    for (const char* code : {"It", "xy", "I"}) {
        Transform_Cell(ortho, m, c, code);
        Expect_Parameters(c, rows, 1e-4, 1e-3);
    }

    const Cell_Type tric = Make_Cell(4, 5, 6, 80, 95, 110);
    // The rows give a + c, b, c - a and the columns a - c, b, a + c, so the first and third
    // lengths trade places between the two readings. The determinant is 2, which shows that the
    // transformation is not limited to matrices that keep the volume.
    const Mat3_SP n{{{1, 0, 1}, {0, 1, 0}, {-1, 0, 1}}};
    Transform_Cell(tric, n, c);
    Expect_Parameters(c, {6.9149, 5, 7.4956, 71.2452, 67.3025, 92.7038}, 1e-4, 1e-3);
    Transform_Cell(tric, n, c, "IT");
    Expect_Parameters(c, {7.4956, 5, 6.9149, 92.7038, 112.6975, 108.7548}, 1e-4, 1e-3);

    // The third row is the sum of the first two, so the new axes lie in one plane and enclose no
    // volume. That must be reported through the error pair.
    const Mat3_SP singular{{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}}};
    Transform_Cell(tric, singular, c);
    EXPECT_TRUE(Cell_Error);
    EXPECT_EQ(Cell_Error_Message, Bad_Cell_Message);
}

TEST(Primitive_Cell_From_Centred, CubicCellByLetter)
{
    const Cell_Type cubic = Make_Cell(5, 5, 5, 90, 90, 90);
    // Expected values follow from the edge of 5: half a face diagonal is 5 / sqrt(2) = 3.5355, and
    // half the body diagonal is 5 * sqrt(3) / 2 = 4.3301, at acos(1 / sqrt(3)) = 54.7356 degrees
    // to an edge. The table also fixes that lower case and a leading blank are accepted.
    struct Case {
        const char* letter;
        std::array<double, 6> p;
    } cases[] = {
        {"F", {3.5355, 3.5355, 3.5355, 60, 60, 60}},
        {"f", {3.5355, 3.5355, 3.5355, 60, 60, 60}},
        {"I", {5, 5, 4.3301, 54.7356, 54.7356, 90}},
        {"C", {3.5355, 3.5355, 5, 90, 90, 90}},
        {" c", {3.5355, 3.5355, 5, 90, 90, 90}},
        {"A", {5, 3.5355, 3.5355, 90, 90, 90}},
        {"B", {3.5355, 5, 3.5355, 90, 90, 90}},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.letter);
        Cell_Type p;
        Mat3_SP m{};
        Primitive_Cell_From_Centred(cs.letter, cubic, p, m);
        Expect_Parameters(p, cs.p, 1e-4, 1e-3);
        // An F cell holds four lattice points, so 125 / 4 = 31.25; the other letters in the table
        // hold two, giving 62.5. The entry " c" starts with a blank and lands in the second group,
        // as it should.
        EXPECT_NEAR(p.Volume * 1.0, cubic.Volume / (cs.letter[0] == 'F' || cs.letter[0] == 'f' ? 4.0 : 2.0), 1e-2);
    }
    // R: the rhombohedral cell of the hexagonal lattice 4, 4, 9 (obverse).
    const Cell_Type hex = Make_Cell(4, 4, 9, 90, 90, 120);
    Cell_Type p;
    Mat3_SP m{};
    // The edge is sqrt(4^2 / 3 + 9^2 / 9) = sqrt(14.333) = 3.7859, and the angle is 2 * asin(4 /
    // (2 * 3.7859)) = 63.78 degrees.
    Primitive_Cell_From_Centred("R", hex, p, m);
    Expect_Parameters(p, {3.7859, 3.7859, 3.7859, 63.7774, 63.7774, 63.7774}, 1e-4, 1e-3);

    // The letter "A" differs from the default, so a record that was rebuilt instead of copied
    // would show up by its letter. p and m still hold the rhombohedral result when the loop
    // starts, so the checks also prove that both are overwritten.
    Cell_Type framed;
    Set_Crystal_Cell({5, 5, 5}, {90, 90, 90}, framed, "A");
    for (const char* letter : {"P", "x", "", "  "}) {
        Primitive_Cell_From_Centred(letter, framed, p, m);
        EXPECT_EQ(p.Frame_Letter, "A");
        EXPECT_EQ(p.Cell_Lengths, framed.Cell_Lengths);
        EXPECT_EQ(m, (Mat3_SP{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
    }
}

TEST(Match_Cell_Transformation, SameAnswerAsTheWholeOrderedSearch)
{
    // The loose tolerances of 2, 3 and 1e9 let several matrices qualify, which makes the order of
    // the search decide the answer. The tight ones test the match itself.
    struct Case {
        std::array<float, 6> cell, target;
        float tol;
    } cases[] = {
        {{5, 5, 5, 90, 90, 90}, {5, 5, 5, 90, 90, 90}, 0.3f},
        {{7, 6, 5, 90, 90, 90}, {5, 6, 7, 90, 90, 90}, 0.3f},
        {{4, 4, 6, 90, 90, 120}, {4, 4, 6, 90, 90, 60}, 0.3f},
        {{3.5355f, 3.5355f, 3.5355f, 60, 60, 60}, {3.5355f, 3.5355f, 3.5355f, 60, 60, 60}, 0.3f},
        {{4, 5, 6, 80, 95, 110}, {6.9149f, 5, 7.4956f, 71.2452f, 67.3025f, 92.7038f}, 0.3f},
        {{4, 5, 6, 80, 95, 110}, {4, 5, 6, 100, 85, 110}, 0.3f},
        {{4, 5, 6, 80, 95, 110}, {5, 6, 4, 80, 95, 110}, 2.0f},
        {{3, 3.1f, 3.2f, 89, 91, 90}, {3.1f, 3, 3.2f, 90, 90, 90}, 3.0f},
        {{4, 5, 6, 80, 95, 110}, {4, 5, 6, 80, 95, 110}, 1e9f},
        {{4, 5, 6, 80, 95, 110}, {9, 9, 9, 90, 90, 90}, 0.3f},  // nothing matches
    };
    for (const auto& cs : cases) {
        const Cell_Type cell = Make_Cell(cs.cell[0], cs.cell[1], cs.cell[2], cs.cell[3], cs.cell[4], cs.cell[5]);
        Mat3_SP m{}, ref{};
        bool ok = false, ref_ok = false;
        Match_Cell_Transformation(cell, cs.target, m, ok, cs.tol);
        Ordered_Search(cell, cs.target, cs.tol, ref, ref_ok);
        EXPECT_EQ(ok, ref_ok);
        EXPECT_EQ(m, ref);  // when nothing matches: the last matrix tried
    }
}

TEST(Match_Cell_Transformation, SkewedCellsOntoTheirReducedCells)
{
    // Long, strongly sheared axes onto the reduced cell: the case where single-precision
    // rounding of the candidate cells is largest.
    const std::array<float, 6> skewed[] = {{36.049564f, 19.517183f, 28.351709f, 146.107758f, 162.744751f, 18.300949f},
                                           {13.748212f, 25.781754f, 20.010723f, 168.829117f, 79.776443f, 111.188110f},
                                           {23.339352f, 25.397505f, 17.7701f, 149.437027f, 56.872791f, 153.666443f}};
    for (const auto& p : skewed) {
        const Cell_Type cell = Make_Cell(p[0], p[1], p[2], p[3], p[4], p[5]);
        // The reduction works in place, so it gets a copy and the skewed parameters stay as they
        // were.
        Cell_Parameters q = p;
        Niggli_Reduce_Parameters(q);
        ASSERT_FALSE(Cell_Error);
        Mat3_SP m{}, ref{};
        bool ok = false, ref_ok = false;
        Match_Cell_Transformation(cell, q, m, ok);
        // The call above relies on the default tolerance and the reference takes 0.3 for it, so
        // the two have to be changed together.
        Ordered_Search(cell, q, 0.3f, ref, ref_ok);
        EXPECT_EQ(ok, ref_ok);
        EXPECT_EQ(m, ref);
    }
}

TEST(Match_Cell_Transformation, DefaultToleranceAndRefusedTolerance)
{
    const Cell_Type cell = Make_Cell(7, 6, 5, 90, 90, 90);
    Mat3_SP m{};
    bool ok = false;
    Match_Cell_Transformation(cell, {5, 6, 7, 90, 90, 90}, m, ok);
    EXPECT_TRUE(ok);
    // Swapping a and c alone has determinant -1, so signs must change too. Several sign choices
    // fit a right-angled cell; this one comes first because -1 is tried before 1 in the
    // slowest-varying elements, and the determinant then fixes the last sign.
    EXPECT_EQ(m, (Mat3_SP{{{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}}));
    // ok is still true from the call before, so this also shows that a refusal resets it.
    Match_Cell_Transformation(cell, {5, 6, 7, 90, 90, 90}, m, ok, 0.0f);
    EXPECT_FALSE(ok);
}

TEST(Get_Basis_From_Uvw, DocumentedCases)
{
    // The direct and reciprocal lattices of a cubic cell have the same shape, so one table of
    // bases serves both.
    const Cell_Type cubic = Make_Cell(5, 5, 5, 90, 90, 90);
    struct Case {
        Vec3_I uvw, b1, b2;
    } cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    {{1, 1, 0}, {0, 0, 1}, {-1, 1, 0}},
        {{1, 1, 1}, {-1, 1, 0}, {0, 1, -1}},  {{2, -1, 0}, {0, 0, 1}, {1, 2, 0}},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   {{-1, -1, -1}, {-1, 1, 0}, {0, 1, -1}},
    };
    for (const auto& cs : cases) {
        for (const Zone_Lattice lat : {Zone_Lattice::Reciprocal, Zone_Lattice::Direct}) {
            Zone_Basis_Type z;
            bool ok = false;
            // For the direct lattice, 12 lies above the longest expected vector, (1,2,0) with 5 *
            // sqrt(5) = 11.18. For the reciprocal lattice the limit works the other way: 1
            // succeeds here, while 100 finds nothing further down.
            Get_Basis_From_Uvw(lat == Zone_Lattice::Direct ? 12.0f : 1.0f, cs.uvw, cubic, z, ok, lat);
            EXPECT_TRUE(ok);
            EXPECT_EQ(z.Layer, 0);
            EXPECT_EQ(z.Zone_Axis, cs.uvw);
            // Opposite axes share one basis in the table, so the cross product of the two vectors
            // may point against the zone axis. Callers must not take a handedness from it.
            EXPECT_EQ(z.Basis_1, cs.b1);
            EXPECT_EQ(z.Basis_2, cs.b2);
        }
    }
    const Cell_Type hex = Make_Cell(4, 4, 6, 90, 90, 120);
    Zone_Basis_Type z;
    bool ok = false;
    Get_Basis_From_Uvw(1.0f, {0, 0, 1}, hex, z, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(z.Basis_1, (Vec3_I{1, 0, 0}));
    // The reciprocal axes of this cell enclose 60 degrees, which makes (1,-1,0) as short as
    // (0,1,0); the expected basis fixes which of the equal candidates wins.
    EXPECT_EQ(z.Basis_2, (Vec3_I{1, -1, 0}));
    Get_Basis_From_Uvw(1.0f, {1, 0, 0}, hex, z, ok);
    EXPECT_EQ(z.Basis_1, (Vec3_I{0, 0, 1}));
    EXPECT_EQ(z.Basis_2, (Vec3_I{0, 1, 0}));

    // Nothing within the limit, a zero axis, a limit that is no length.
    for (const auto& [limit, uvw] : {std::pair{100.0f, Vec3_I{0, 0, 1}}, std::pair{1.0f, Vec3_I{0, 0, 0}},
                                      std::pair{0.0f, Vec3_I{0, 0, 1}}, std::pair{NAN, Vec3_I{0, 0, 1}}}) {
        Get_Basis_From_Uvw(limit, uvw, cubic, z, ok);
        EXPECT_FALSE(ok);
        // On failure the basis is set to these fixed vectors. z arrives with the basis of an
        // earlier call, so leftovers would be noticed; callers have to test ok before they use the
        // basis.
        EXPECT_EQ(z.Basis_1, (Vec3_I{71, 121, 113}));
        EXPECT_EQ(z.Basis_2, (Vec3_I{117, 91, -111}));
    }
}

TEST(Get_Basis_From_Uvw, ShortestVectorsOfTheZone)
{
    const auto rows = Load("niggli_zones.txt", 120);
    ASSERT_GE(rows.size(), 100u);
    for (const auto& r : rows) {
        const Cell_Type cell = Make_Cell(r[0], r[1], r[2], r[3], r[4], r[5]);
        // Columns 0 to 5 are the cell, 6 to 8 the zone axis, 9 the limit, and 10 and 11 the
        // expected squared lengths.
        const Vec3_I uvw{static_cast<int>(r[6]), static_cast<int>(r[7]), static_cast<int>(r[8])};
        Zone_Basis_Type z;
        bool ok = false;
        Get_Basis_From_Uvw(static_cast<float>(r[9]), uvw, cell, z, ok);
        ASSERT_TRUE(ok);
        // Squared length of h in the reciprocal metric, which is 1/d^2. Comparing these values
        // instead of indices lets a different vector of equal length pass.
        auto s = [&](const Vec3_I& h) {
            double x = 0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) x += h[i] * cell.GR[i][j] * h[j];
            return x;
        };
        for (const Vec3_I& h : {z.Basis_1, z.Basis_2}) EXPECT_EQ(h[0] * uvw[0] + h[1] * uvw[1] + h[2] * uvw[2], 0);
        // Two parallel vectors would meet the zone condition without spanning the plane, hence the
        // check for a non-zero cross product.
        EXPECT_NE(math3d::Cross_Product_I(z.Basis_1, z.Basis_2), (Vec3_I{0, 0, 0}));
        EXPECT_NEAR(s(z.Basis_1), r[10], 1e-5 * r[10]);
        EXPECT_NEAR(s(z.Basis_2), r[11], 1e-5 * r[11]);
    }
}

TEST(Get_Cartesian_Matrix_Derivatives, AgreeWithFiniteDifferences)
{
    const auto rows = Load("niggli_derivatives.txt", 82, 1);
    std::vector<std::string> frames;
    // The fixture is read a second time for the letters that Load skipped. Both passes keep the
    // file order, so frames[n] belongs to rows[n], and the size check below guards the shared
    // index.
    for (const std::string& line : bremtok_test::Fixture_Lines("niggli_derivatives.txt", 82)) frames.push_back(line.substr(0, 1));
    ASSERT_EQ(frames.size(), rows.size());
    ASSERT_GE(rows.size(), 80u);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const auto& r = rows[n];
        Cell_Type cell;
        Set_Crystal_Cell({float(r[0]), float(r[1]), float(r[2])}, {float(r[3]), float(r[4]), float(r[5])}, cell,
                         frames[n]);
        Cell_Matrix_Derivatives d;
        Get_Cartesian_Matrix_Derivatives(cell, d, frames[n]);
        for (int k = 0; k < 6; ++k)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // After the six parameters come six 3x3 blocks by rows, one per parameter: k =
                    // 1, i = 0, j = 1 reads column 6 + 9 + 0 + 1 = 16.
                    const double ref = r[6 + 9 * k + 3 * i + j];
                    EXPECT_NEAR(d[k][i][j], ref, 1e-5 + 1e-5 * std::fabs(ref))
                        << frames[n] << " k " << k << " (" << i << "," << j << ")";
                }
    }
    // The documented values of the x-along-a frame.
    const Cell_Type c = Make_Cell(4, 5, 6, 80, 95, 110);
    Cell_Matrix_Derivatives d;
    // The record was built in the default frame, yet the values below belong to x along a: the
    // code passed here selects the frame of the derivatives. d[1][0][1] is cos 110 = -0.3420 and
    // d[1][1][1] is sin 110 = 0.9397, the direction of b.
    Get_Cartesian_Matrix_Derivatives(c, d, "A");
    EXPECT_NEAR(d[0][0][0], 1.0, 1e-6);
    EXPECT_NEAR(d[1][0][1], -0.3420, 1e-4);
    EXPECT_NEAR(d[1][1][1], 0.9397, 1e-4);
    EXPECT_NEAR(d[5][1][2], -0.1887, 1e-4);
    EXPECT_NEAR(d[5][2][2], 0.0293, 1e-4);
    Get_Cartesian_Matrix_Derivatives(c, d);
    EXPECT_NEAR(d[2][2][2], 1.0, 1e-6);
    EXPECT_NEAR(d[1][1][1], std::sin(80 * M_PI / 180), 1e-6);
    // With c along z, b has the components (0, b sin alpha, b cos alpha). Its derivatives by alpha
    // are 5 cos 80 and -5 sin 80 with no factor of pi / 180, so the angle derivatives are per
    // radian although the cell stores degrees.
    EXPECT_NEAR(d[3][1][1], 5 * std::cos(80 * M_PI / 180), 1e-5);
    EXPECT_NEAR(d[3][2][1], -5 * std::sin(80 * M_PI / 180), 1e-5);
}
