// The "Metrics Data" listing against cctbx's cells of every family, and its layout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "halvane/crystal/cell_type.h"
#include "spintab_test_lines.h"
#include "tools/spintab/cell_information.h"

namespace {

namespace cells = halvane::cells;
using namespace bremtok::spintab;
using spintab_test::Lines;
using spintab_test::Numbers;

// A cell's listing, as cctbx describes it (tests/crystal/fixtures/cell_metrics.txt).
TEST(CellInformation, EveryFamilyAgreesWithCctbx)
{
    const auto rows = spintab_test::Fixture_Rows(std::string(BREMTOK_SOURCE) + "/tests/crystal/fixtures/cell_metrics.txt");
    // At least 2000 rows; with the step of 125 below that gives 16 cells or more, at rows 0, 125
    // and so on up to 1875.
    ASSERT_GE(rows.size(), 8u * 250u);
    for (std::size_t r = 0; r < rows.size(); r += 125) {
        const auto& w = rows[r];
        // Word 0 names the row in failure messages. The numbers follow: 1 to 6 the cell, 7 the
        // volume, 8 to 13 the reciprocal cell, 14 to 19 and 20 to 25 the two metric tensors.
        auto v = [&](std::size_t i) { return std::stod(w[i]); };
        cells::Cell_Type cell;
        cells::Set_Crystal_Cell({float(v(1)), float(v(2)), float(v(3))}, {float(v(4)), float(v(5)), float(v(6))}, cell);
        Output_Text out;
        Write_Cell_Information(cell, out);
        const auto lines = Lines(out.text);
        // The checks below address lines by fixed index, so another layout has to stop the test
        // here.
        ASSERT_EQ(lines.size(), 29u) << w[0];
        // Compares the k-th number of a line. For 1000 printed with 4 decimals the tolerance is
        // 0.00005 + 0.003 = 0.00305. A failed ASSERT leaves only this lambda, so the other values
        // are still compared.
        auto near = [&](const std::string& line, std::size_t k, double expected, int decimals) {
            const auto n = Numbers(line);
            ASSERT_GT(n.size(), k) << line;
            // The printed digits, and single precision on the way.
            EXPECT_NEAR(n[k], expected, 0.5 * std::pow(10.0, -decimals) + 3e-6 * std::fabs(expected)) << w[0] << ": " << line;
        };
        for (int i = 0; i < 3; ++i) {
            near(lines[1], static_cast<std::size_t>(i), v(1 + i), 4);
            near(lines[2], static_cast<std::size_t>(i), v(4 + i), 3);
            near(lines[6], static_cast<std::size_t>(i), v(8 + i), 6);
            near(lines[7], static_cast<std::size_t>(i), v(11 + i), 3);
        }
        near(lines[3], 0, v(7), 4);
        // Taken as the inverse of the fixture's direct volume.
        near(lines[8], 0, 1.0 / v(7), 8);
        // GD and GR rows: cctbx gives 11 22 33 12 13 23.
        const int sym[3][3] = {{0, 3, 4}, {3, 1, 5}, {4, 5, 2}};
        // The table turns row and column into the place in cctbx's order: i = 0, j = 2 gives 4, so
        // v(18) for GD and v(24) for GR. Both stand on the same line, GR as its numbers 3 to 5.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                near(lines[12 + i], static_cast<std::size_t>(j), v(14 + sym[i][j]), 4);
                near(lines[12 + i], static_cast<std::size_t>(3 + j), v(20 + sym[i][j]), 6);
            }
        // Crystal to orthonormal, z // c: C11 C21 C31 C22 C32 C33 (lower triangular);
        // Busing-Levy B: B11 B12 B13 B22 B23 B33 (upper triangular).
        double C[3][3] = {}, B[3][3] = {};
        // Entries not assigned stay 0 and are compared too, so a value in the wrong triangle
        // fails.
        C[0][0] = v(38), C[1][0] = v(39), C[2][0] = v(40), C[1][1] = v(41), C[2][1] = v(42), C[2][2] = v(43);
        B[0][0] = v(44), B[0][1] = v(45), B[0][2] = v(46), B[1][1] = v(47), B[1][2] = v(48), B[2][2] = v(49);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                near(lines[19 + i], static_cast<std::size_t>(j), C[i][j], 4);
                near(lines[25 + i], static_cast<std::size_t>(j), B[i][j], 6);
            }
    }
}

// A cube of edge 10 has volume 1000 and reciprocal edges of 0.1, so whole lines can be compared as
// text.
TEST(CellInformation, LayoutFrameAndEmptyLines)
{
    struct Case {
        const char* frame;
        const char* line;
    };
    const Case cases[] = {
        {"A", " =>  Cartesian frame: x // a; y is in the ab-plane; z is x ^ y"},
        {"C", " =>  Cartesian frame: z // c; y is in the bc-plane; x is y ^ z"},
        {"a", " =>  Cartesian frame: z // c; y is in the bc-plane; x is y ^ z"},
    };
    for (const Case& c : cases) {
        cells::Cell_Type cell;
        cells::Set_Crystal_Cell({10, 10, 10}, {90, 90, 90}, cell, c.frame);
        // Set again after the cell is built, so that the listing sees exactly this case's letter.
        // The small "a" is expected to give the z // c frame, not that of "A".
        cell.Frame_Letter = c.frame;
        Output_Text out;
        Write_Cell_Information(cell, out);
        const auto lines = Lines(out.text);
        EXPECT_EQ(lines[0], " => Direct cell parameters:");
        EXPECT_EQ(lines[3], "                        Direct Cell Volume =    1000.0000");
        EXPECT_EQ(lines[6], "         a*=     0.100000      b*=     0.100000      c*=     0.100000");
        EXPECT_EQ(lines[16], c.line) << c.frame;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // These five separate the blocks of the listing. The comparison works both ways: they
            // must be empty and the others must not.
            const bool empty = i == 4 || i == 9 || i == 15 || i == 22 || i == 28;
            EXPECT_EQ(lines[i].empty(), empty) << i << ": " << lines[i];
        }
        // The text ends with the last row and its CR LF.
        EXPECT_EQ(out.text.substr(out.text.size() - 2), "\r\n");
    }
}

}  // namespace
