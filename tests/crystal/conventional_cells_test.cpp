// Two-fold axes and conventional cells: the 14 Bravais lattices against spglib's
// standardisation, the documented cases and failures, and crystal families.
#include "halvane/crystal/conventional_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"

using namespace halvane::cells;
namespace math3d = halvane::math3d;

namespace {

// Takes the six parameters in the order a, b, c, then the three angles in degrees. Going through
// Set_Crystal_Cell also fills the derived members, such as the Volume that the lattice test
// compares.
Cell_Type Make_Cell(const std::array<float, 6>& p)
{
    Cell_Type c;
    Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, c);
    return c;
}

// Gathers the outputs of both steps, so that a test can check the axes found as well as the cell,
// matrix and message made from them. The matrix starts as all zeros, which lets a test tell a zero
// matrix from an identity after a refusal.
struct Result {
    Twofold_Search_Type axes;
    Cell_Type cell;
    Mat3_I tr{};
    std::string message;
    bool ok = false;
};

// Searches for axes with an angular tolerance of 3 and hands them straight to the conversion. The
// result comes back on failure too, so callers must check ok themselves. Without length_tol the
// conversion uses its own default.
Result Conventional(const std::array<float, 6>& p, std::optional<float> length_tol = std::nullopt)
{
    Result r;
    Find_Twofold_Axes(Make_Cell(p), 3.0f, r.axes);
    // A recognisable starting text, so a conversion that set no message would fail the message
    // checks.
    r.message = "untouched";
    Get_Conventional_Cell(r.axes, r.cell, r.tr, r.message, r.ok, length_tol);
    return r;
}

// Tolerances are absolute. They have to absorb inputs rounded to a few decimals: 4.3301 * 2 /
// sqrt(3) gives 4.99997, not 5.
void Expect_Cell(const Cell_Type& c, const std::array<double, 6>& p, double tl = 2e-3, double ta = 2e-2)
{
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.Cell_Lengths[i], p[i], tl) << "length " << i;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.Cell_Angles[i], p[3 + i], ta) << "angle " << i;
}

}  // namespace

TEST(Conventional_Cell, BravaisLatticesAgreeWithSpglib)
{
    int n = 0;
    for (const std::string& line : bremtok_test::Fixture_Lines("conventional_cells.txt", 119)) {
        std::istringstream s(line);
        std::string symbol, centring;
        std::array<float, 6> prim{};
        std::array<double, 6> conv{};
        int ratio = 0;
        // Columns are read in a fixed order: symbol, six primitive parameters, six conventional
        // ones, centring letter, then the cell ratio.
        s >> symbol;
        for (float& x : prim) {
            std::string t;
            s >> t;
            x = std::strtof(t.c_str(), nullptr);
        }
        for (double& x : conv) s >> x;
        s >> centring >> ratio;
        SCOPED_TRACE(symbol);
        ++n;
        const Result r = Conventional(prim);
        // A triclinic lattice has no two-fold axis, so refusal is the expected outcome, and the
        // row must leave the loop before the assertion on ok.
        if (symbol == "aP") {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.axes.Num_Axes, 0);
            continue;
        }
        // A failed ASSERT leaves the whole test, so the remaining rows go unchecked; the trace
        // names the lattice that stopped it.
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(math3d::Determinant_3x3_I(r.tr), ratio);
        EXPECT_NEAR(r.cell.Volume, Make_Cell(prim).Volume * ratio, 1e-3 * r.cell.Volume);
        const std::string family(1, symbol[0]);
        if (family == "m") {
            // Monoclinic axes are not unique: the unique axis and the volume are.
            EXPECT_NEAR(r.cell.Cell_Lengths[1], conv[1], 2e-3);
            EXPECT_NEAR(r.cell.Cell_Angles[0], 90.0, 2e-2);
            EXPECT_NEAR(r.cell.Cell_Angles[2], 90.0, 2e-2);
            // The angle must not be acute. The bound has no tolerance, unlike the right angles
            // above.
            EXPECT_GE(r.cell.Cell_Angles[1], 90.0f);
            // Monoclinic messages write "primitive" in lower case, whereas the other families
            // write "Primitive"; these searches are case-sensitive.
            EXPECT_NE(r.message.find(centring == "P" ? "primitive" : "centred"), std::string::npos) << r.message;
            continue;
        }
        // Orthorhombic axes come in increasing length; spglib's follow its own setting.
        std::array<double, 3> ours{r.cell.Cell_Lengths[0], r.cell.Cell_Lengths[1], r.cell.Cell_Lengths[2]};
        // Both sets of lengths are sorted before comparison, so 4, 6, 9 matches 6, 4, 9. The
        // angles below keep their positions.
        std::array<double, 3> ref{conv[0], conv[1], conv[2]};
        std::sort(ours.begin(), ours.end());
        std::sort(ref.begin(), ref.end());
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(ours[i], ref[i], 2e-3);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.cell.Cell_Angles[i], conv[3 + i], 2e-2);
        // This must come before the general P branch, which would accept any message containing
        // "Primitive" and so lose the exact check.
        if (centring == "P" && symbol == "hP")
            EXPECT_EQ(r.message, "Hexagonal, Primitive cell");
        else if (centring == "R")
            EXPECT_NE(r.message.find("Rhombohedral"), std::string::npos) << r.message;
        else if (centring == "P")
            EXPECT_NE(r.message.find("Primitive"), std::string::npos) << r.message;
        else if (centring == "C")  // a base-centred face: which one depends on the axis order
            EXPECT_TRUE(r.message.find("A-centred") != std::string::npos ||
                        r.message.find("B-centred") != std::string::npos ||
                        r.message.find("C-centred") != std::string::npos)
                << r.message;
        else
            EXPECT_NE(r.message.find(centring + "-centred"), std::string::npos) << r.message;
    }
    // Guards against a fixture that yields too few rows, which would let the loop pass vacuously.
    // Triclinic rows count as well, since n is raised before they are skipped.
    EXPECT_GE(n, 14 * 5);
}

TEST(Conventional_Cell, DocumentedCases)
{
    const Mat3_I identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    {
        const Result r = Conventional({5, 5, 5, 90, 90, 90});
        // Three axes run along the edges and six along the face diagonals, of length 5 * sqrt(2) =
        // 7.0711. The index ranges below rely on the shorter axes coming first.
        ASSERT_EQ(r.axes.Num_Axes, 9);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.axes.Axis_Length[i], 5.0f, 1e-5);
        for (int i = 3; i < 9; ++i) {
            EXPECT_NEAR(r.axes.Axis_Length[i], 7.0711f, 1e-4);
            EXPECT_EQ(r.axes.Axis_Dot[i], 2);
        }
        EXPECT_EQ(r.message, "Cubic, Primitive cell");
        Expect_Cell(r.cell, {5, 5, 5, 90, 90, 90});
    }
    {
        // The primitive cell of a body-centred cube of edge 5: each vector is half a body
        // diagonal, 5 * sqrt(3) / 2 = 4.3301.
        const Result r = Conventional({4.3301f, 4.3301f, 4.3301f, 109.471f, 109.471f, 109.471f});
        EXPECT_EQ(r.message, "Cubic, I-centred cell");
        EXPECT_EQ(math3d::Determinant_3x3_I(r.tr), 2);
        Expect_Cell(r.cell, {5, 5, 5, 90, 90, 90});
    }
    // Half face diagonals of the same cube, 5 / sqrt(2) = 3.5355, at 60 degrees to each other.
    EXPECT_EQ(Conventional({3.5355f, 3.5355f, 3.5355f, 60, 60, 60}).message, "Cubic, F-centred cell");
    {
        const Result r = Conventional({4, 4, 6, 90, 90, 90});
        EXPECT_EQ(r.axes.Num_Axes, 5);
        EXPECT_EQ(r.message, "Tetragonal, Primitive cell");
        EXPECT_EQ(r.tr, identity);
    }
    {
        const Result r = Conventional({4, 5, 6, 90, 90, 90});
        EXPECT_EQ(r.axes.Num_Axes, 3);
        EXPECT_EQ(r.message, "Orthorhombic, Primitive cell");
        EXPECT_EQ(r.tr, identity);
    }
    {
        // With this angle a-b has length 4 and a+b length 5. They become the first two rows of the
        // matrix, giving a 4, 5, 6 cell of twice the volume.
        const Result r = Conventional({3.2016f, 3.2016f, 6, 90, 90, 77.3196f});
        EXPECT_EQ(r.message, "Orthorhombic, C-centred cell");
        EXPECT_EQ(r.tr, (Mat3_I{{{1, -1, 0}, {1, 1, 0}, {0, 0, 1}}}));
    }
    {
        const Result r = Conventional({4, 4, 6, 90, 90, 120});
        EXPECT_EQ(r.axes.Num_Axes, 7);
        EXPECT_EQ(r.message, "Hexagonal, Primitive cell");
        EXPECT_EQ(r.tr, identity);
    }
    {
        // Here a-b and b-c have length 4 and a+b+c has length 9, so the rows give the hexagonal
        // cell, with determinant 3.
        const Result r = Conventional({3.7859f, 3.7859f, 3.7859f, 63.777f, 63.777f, 63.777f});
        EXPECT_EQ(r.axes.Num_Axes, 3);
        EXPECT_EQ(r.message, "Rhombohedral, obverse setting cell");
        EXPECT_EQ(r.tr, (Mat3_I{{{1, -1, 0}, {0, 1, -1}, {1, 1, 1}}}));
        Expect_Cell(r.cell, {4, 4, 9, 90, 90, 120});
    }
    {
        const Result r = Conventional({4, 5, 6, 90, 100, 90});
        EXPECT_EQ(r.axes.Num_Axes, 1);
        EXPECT_EQ(r.message, "Monoclinic, primitive cell");
        // Reversing both a and c leaves the angle between them at 100 and the determinant at +1,
        // so the matrix differs from identity although the parameters do not change.
        EXPECT_EQ(r.tr, (Mat3_I{{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}));
        EXPECT_NEAR(r.cell.Cell_Angles[1], 100.0f, 1e-3);
    }
    {
        const Result r = Conventional({4, 5, 6, 80, 85, 95});
        EXPECT_EQ(r.axes.Num_Axes, 0);
        EXPECT_EQ(r.message, "Wrong number of two-fold axes!   0");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.tr, identity);
    }
    {
        // Nine axes are found despite the unequal edges, so the length tolerance decides. The
        // default refuses 5.25 but accepts 5.2, and an explicit 0.3 accepts 5.25. This refusal
        // leaves a zero matrix, unlike a wrong axis count, which gives identity.
        const Result r = Conventional({5, 5.1f, 5.25f, 90, 90, 90});
        EXPECT_EQ(r.axes.Num_Axes, 9);
        EXPECT_EQ(r.message, "Pseudo-cubic but tolerance too small ... ");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.tr, Mat3_I{});
        const Result s = Conventional({5, 5.1f, 5.2f, 90, 90, 90});
        EXPECT_EQ(s.message, "Cubic, Primitive cell");
        // The accepted cell keeps its measured lengths; they are not averaged to one edge.
        Expect_Cell(s.cell, {5, 5.1, 5.2, 90, 90, 90});
        EXPECT_EQ(Conventional({5, 5.1f, 5.25f, 90, 90, 90}, 0.3f).message, "Cubic, Primitive cell");
    }
    {
        // Five axes select the tetragonal case by count alone, but this distorted hexagonal cell
        // offers no suitable a-b pair.
        const Result r = Conventional({4, 4.3f, 6, 90, 90, 120});
        EXPECT_EQ(r.axes.Num_Axes, 5);
        EXPECT_EQ(r.message, "Basis vectors a-b not found!");
        EXPECT_FALSE(r.ok);
    }
}

TEST(Conventional_Cell, DegenerateTetragonalChoiceIsAnError)
{
    // Five axes every one of which belongs to a 45-degree pair: no axis is left for c.
    Twofold_Search_Type t;
    t.Num_Axes = 5;
    t.Angle_Tol = 3;
    const float r2 = std::sqrt(0.5f);
    // The first four directions lie 45 degrees apart in one plane. The fifth is 45 degrees from
    // the first, where a true tetragonal c would be perpendicular to all four. Entries match those
    // of rows by index.
    const Vec3_SP dirs[5] = {{1, 0, 0}, {r2, r2, 0}, {0, 1, 0}, {-r2, r2, 0}, {r2, 0, r2}};
    const Vec3_I rows[5] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {1, 0, 1}};
    t.Cell_A = {1, 0, 0};
    t.Cell_B = {0, 1, 0};
    t.Cell_C = {0, 0, 1};
    for (int i = 0; i < 5; ++i) {
        t.Axis_Cart[i] = dirs[i];
        t.Axis_Direct[i] = rows[i];
        t.Axis_Length[i] = 1;
    }
    // A cell of edge 7 and ok set to true make the outcome visible: the call must clear ok and
    // leave the cell as it was.
    Cell_Type cell = Make_Cell({7, 7, 7, 90, 90, 90});
    Mat3_I tr{};
    std::string message;
    bool ok = true;
    Get_Conventional_Cell(t, cell, tr, message, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, "Basis vector c not found!");
    EXPECT_FLOAT_EQ(cell.Cell_Lengths[0], 7.0f);
}

TEST(Conventional_Cell, OtherCountsAreRefused)
{
    // Zero is covered by the triclinic case above. Only the count is set here, so the refusal
    // cannot depend on the axes themselves.
    for (int n : {2, 4, 6, 8, 10, 11, 12}) {
        Twofold_Search_Type t;
        t.Num_Axes = n;
        Cell_Type cell = Make_Cell({7, 7, 7, 90, 90, 90});
        Mat3_I tr{};
        std::string message;
        bool ok = true;
        Get_Conventional_Cell(t, cell, tr, message, ok);
        EXPECT_FALSE(ok);
        // The count is right-aligned in three columns after a space, so 2 is preceded by three
        // spaces and 10 by two.
        EXPECT_EQ(message, "Wrong number of two-fold axes! " + std::string(n < 10 ? "  " : " ") + std::to_string(n));
        EXPECT_EQ(tr, (Mat3_I{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
        EXPECT_FLOAT_EQ(cell.Cell_Lengths[0], 7.0f);
    }
}

TEST(Crystal_Family_Of_Cell, ByParameterEqualities)
{
    // Empty strings mark parameters that fit no family. Equalities are tied to position: a = b
    // with right angles is tetragonal, but a = c is refused. Likewise a lone oblique angle is
    // monoclinic as beta but triclinic as alpha.
    struct Case {
        std::array<float, 6> p;
        const char *family, *letter, *system;
    } cases[] = {
        {{4, 5, 6, 80, 80, 100}, "Monoclinic", "m", "Monoclinic"},
        {{4, 5, 6, 90, 100, 90}, "Monoclinic", "m", "Monoclinic"},
        {{4, 5, 6, 100, 90, 90}, "Triclinic", "a", "Triclinic"},
        {{5, 5, 5, 80, 80, 80}, "Hexagonal", "h", "Trigonal"},
        {{4, 4, 6, 90, 90, 120}, "Hexagonal", "h", "Hexagonal"},
        {{4, 5, 6, 90, 90, 90}, "Orthorhombic", "o", "Orthorhombic"},
        {{4, 4, 6, 90, 90, 90}, "Tetragonal", "t", "Tetragonal"},
        {{4, 4, 4, 90, 90, 90}, "Cubic", "c", "Cubic"},
        {{4, 6, 4, 90, 90, 90}, "", "", ""},
        {{4, 5, 6, 90, 90, 120}, "", "", ""},
        {{4, 5, 6, 80, 90, 80}, "", "", ""},
        {{4, 5, 6, 80, 80, 80}, "", "", ""},
    };
    for (const auto& c : cases) {
        // Non-empty starting values show that a refused cell has its three outputs emptied, not
        // merely left alone.
        std::string f = "x", l = "x", s = "x";
        // The error flag is shared state outside the call, so it is cleared for each case to keep
        // one refusal from showing up in the next.
        Clear_Cell_Error();
        Crystal_Family_Of_Cell(Make_Cell(c.p), f, l, s);
        EXPECT_EQ(f, c.family);
        EXPECT_EQ(l, c.letter);
        EXPECT_EQ(s, c.system);
        EXPECT_EQ(Cell_Error, std::string(c.family).empty());
        if (Cell_Error) {
            EXPECT_EQ(Cell_Error_Message, Crystal_Family_Message);
        }
    }
}
