// Asymmetric-unit boxes of the setting table: every row's box holds a whole asymmetric unit of
// the row's group (operators from the checked fixture), within the stated bounds and values.
#include "halvane/symmetry/spacegroup_table.h"

#include <gtest/gtest.h>

#include <random>

#include "halvane/base/fixed_text.h"
#include "symop_fixtures.h"

using namespace halvane;
using namespace halvane::symtab;
using symtest::Op;

namespace {

std::size_t Row_Of(std::string_view hm)
{
    for (std::size_t p = 1; p <= SpaceGroup_Table.size(); ++p)
        if (text::Equal(SpaceGroup_Row(p).HM_Symbol.str(), hm)) return p;
    return 0;
}

long Floor_Div(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
long Ceil_Div(long a, long b) { return -Floor_Div(-a, b); }

// Grid points in 48ths of the cell: every 1/24 node (box faces lie on them) and every cell
// centre between them.
std::vector<std::array<long, 3>> Grid()
{
    std::vector<std::array<long, 3>> pts;
    for (long off : {0L, 1L})
        for (long i = off; i < 48; i += 2)
            for (long j = off; j < 48; j += 2)
                for (long k = off; k < 48; k += 2) pts.push_back({i, j, k});
    return pts;
}

// Exact test: some image of the point, lattice translations included, lies in the closed box.
bool Has_Image_In_Box(const std::array<long, 3>& p, const std::vector<Op>& ops, const std::array<int, 6>& box)
{
    for (const Op& o : ops) {
        bool inside = true;
        for (int i = 0; i < 3 && inside; ++i) {
            long q = 2L * o.t[i];
            for (int j = 0; j < 3; ++j) q += o.r[3 * i + j] * p[j];
            inside = Ceil_Div(2L * box[i] - q, 48) <= Floor_Div(2L * box[i + 3] - q, 48);
        }
        if (inside) return true;
    }
    return false;
}

bool Has_Image_In_Box(const std::array<double, 3>& p, const std::vector<Op>& ops, const std::array<int, 6>& box)
{
    for (const Op& o : ops) {
        bool inside = true;
        for (int i = 0; i < 3 && inside; ++i) {
            double q = o.t[i] / 24.0;
            for (int j = 0; j < 3; ++j) q += o.r[3 * i + j] * p[j];
            const double lo = box[i] / 24.0 - q, hi = box[i + 3] / 24.0 - q;
            inside = std::ceil(lo - 1e-9) <= std::floor(hi + 1e-9);
        }
        if (inside) return true;
    }
    return false;
}

// First point of the grid or of the random sample without an image in the box.
std::string Uncovered(const std::vector<Op>& ops, const std::array<int, 6>& box, unsigned seed)
{
    static const std::vector<std::array<long, 3>> grid = Grid();
    for (const auto& p : grid)
        if (!Has_Image_In_Box(p, ops, box))
            return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + " /48";
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int n = 0; n < 300; ++n) {
        const std::array<double, 3> p{u(gen), u(gen), u(gen)};
        if (!Has_Image_In_Box(p, ops, box))
            return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
    return "";
}

struct AsymmetricUnitLoaded : ::testing::Test {
    static void SetUpTestSuite() { Load_SpaceGroup_Table(); }
};

}  // namespace

TEST_F(AsymmetricUnitLoaded, TellingRows)
{
    struct Case { const char* hm; std::array<int, 6> box; };
    const Case cases[] = {
        {"P 1", {0, 0, 0, 24, 24, 24}}, {"P -1", {0, 0, 0, 12, 24, 24}},
        {"P 1 21/C 1", {0, 0, 0, 24, 6, 24}}, {"P 21/C 1 1", {0, 0, 0, 6, 24, 24}},
        {"C 1 2/C 1", {0, 0, 0, 12, 12, 12}}, {"P N M A", {0, 0, 0, 12, 6, 24}},
        {"P N N N", {0, -6, 0, 6, 6, 24}}, {"F D D D", {0, -3, 0, 3, 3, 24}},
        {"P 41 2 2", {0, 0, 0, 24, 24, 3}}, {"P 4/N:1", {0, 0, 0, 12, 12, 12}},
        {"P 4/N", {-6, -6, 0, 6, 6, 12}}, {"I 41/A M D", {0, -6, 0, 12, 6, 3}},
        {"P 3", {0, 0, 0, 16, 16, 24}}, {"R -3 C", {0, 0, 0, 16, 16, 2}},
        {"P 61 2 2", {0, 0, 0, 24, 24, 2}}, {"P 6/M M M", {0, 0, 0, 16, 8, 12}},
        {"P 21 3", {0, 0, -12, 12, 12, 12}}, {"P M -3 M", {0, 0, 0, 12, 12, 12}},
        {"P N -3 N", {6, 6, 6, 18, 18, 18}}, {"F M -3 M", {0, 0, 0, 12, 6, 6}},
        {"F D -3 M", {-3, -3, -6, 9, 0, 0}}, {"I A -3 D", {-3, -3, 0, 3, 3, 6}},
        // values the rules single out
        {"C M C M", {0, 0, 0, 12, 12, 24}}, {"A M M A", {0, 0, 0, 24, 12, 12}},
        {"P M N B", {0, 0, 0, 6, 12, 24}}, {"P M N M", {-6, 0, 0, 6, 24, 6}},
        {"C C C A:1", {0, 0, 0, 6, 12, 12}}, {"A B A A:1", {0, 0, 0, 12, 12, 6}},
        {"A C A A:1", {0, 0, 0, 12, 6, 12}}, {"A 1 2/N 1", {0, 0, 0, 12, 24, 6}},
        {"C 1 2/N 1", {0, 0, 0, 6, 24, 12}}, {"I 1 2/A 1", {0, 0, 0, 24, 12, 6}},
        {"I 2/C 1 1", {0, 0, 0, 24, 6, 12}}, {"I 2/B 1 1", {0, 0, 0, 24, 12, 6}},
        {"I M A 2", {0, 0, 0, 6, 24, 12}}, {"I M 2 A", {0, 0, 0, 6, 12, 24}},
        {"R 3:R", {0, 0, 0, 24, 24, 24}}, {"R 3 M:R", {0, 0, 0, 24, 24, 24}},
        {"R 3 C:R", {0, 0, 0, 24, 24, 24}}, {"R -3:R", {0, 0, 0, 24, 24, 12}},
        {"R 3 2:R", {0, 0, 0, 24, 24, 12}}, {"R -3 M:R", {0, 0, 0, 24, 24, 12}},
        {"R -3 C:R", {6, 6, 6, 30, 30, 18}},
        // short and old symbols, other lattice letters
        {"P 21/C", {0, 0, 0, 24, 6, 24}}, {"P M 3 M", {0, 0, 0, 12, 12, 12}},
        {"I A 3 D", {-3, -3, 0, 3, 3, 6}}, {"F -1", {0, 0, 0, 12, 24, 24}},
        {"B 21/C", {0, 0, 0, 24, 6, 24}}};
    for (const Case& c : cases) {
        const std::size_t p = Row_Of(c.hm);
        ASSERT_NE(p, 0u) << c.hm;
        EXPECT_EQ(SpaceGroup_Row(p).Asu_Limits, c.box) << c.hm;
    }
}

// The covering test over all 612 rows, with volume times order between 1 and 27/4, lower
// limits from -12 to 6, upper from 0 to 30 and every edge from 2 to 24 twenty-fourths.
TEST_F(AsymmetricUnitLoaded, EveryBoxHoldsAnAsymmetricUnit)
{
    const auto groups = symtest::Read_Hall_Operators();
    int exact = 0;
    for (std::size_t p = 1; p <= Num_SpaceGroup_Rows; ++p) {
        const SpaceGroup_Entry_Type& e = SpaceGroup_Row(p);
        SCOPED_TRACE("row " + std::to_string(p) + " " + std::string(e.HM_Symbol.trimmed()));
        const auto g = groups.find(std::string(e.Hall_Symbol.trimmed()));
        ASSERT_NE(g, groups.end());
        const std::vector<Op> ops = g->second.All();
        const std::array<int, 6>& b = e.Asu_Limits;
        long volume = 1;  // in 24ths cubed
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(b[i], -12);
            EXPECT_LE(b[i], 6);
            EXPECT_GE(b[i + 3], 0);
            EXPECT_LE(b[i + 3], 30);
            EXPECT_GE(b[i + 3] - b[i], 2);
            EXPECT_LE(b[i + 3] - b[i], 24);
            volume *= b[i + 3] - b[i];
        }
        const long product = volume * static_cast<long>(ops.size());  // times 24^3
        EXPECT_GE(product, 24L * 24 * 24);
        EXPECT_LE(4 * product, 27L * 24 * 24 * 24);
        if (product == 24L * 24 * 24) ++exact;
        EXPECT_EQ(Uncovered(ops, b, static_cast<unsigned>(p)), "");
    }
    EXPECT_GT(exact, 306);  // most boxes are themselves an asymmetric unit
}

// The covering test finds a box that is too small.
TEST_F(AsymmetricUnitLoaded, CoveringTestRejectsSmallerBoxes)
{
    const auto groups = symtest::Read_Hall_Operators();
    struct Case { const char* hm; int axis; };
    const Case cases[] = {{"P 1 21/C 1", 4}, {"P N N N", 1}, {"F D -3 M", 0}, {"R -3 C", 5},
                          {"P 6/M M M", 3}, {"C 4 2 21", 4}, {"P -1", 3}, {"I C M A:1", 1}};
    for (const Case& c : cases) {
        const SpaceGroup_Entry_Type& e = SpaceGroup_Row(Row_Of(c.hm));
        const std::vector<Op> ops = groups.at(std::string(e.Hall_Symbol.trimmed())).All();
        std::array<int, 6> smaller = e.Asu_Limits;
        smaller[c.axis] += c.axis < 3 ? 1 : -1;
        EXPECT_NE(Uncovered(ops, smaller, 1), "") << c.hm;
    }
}

// Rows of origin choice 1 hold the inversion off the origin, rows of origin choice 2 at it.
TEST_F(AsymmetricUnitLoaded, OriginChoiceAndInversion)
{
    const auto groups = symtest::Read_Hall_Operators();
    const std::array<int, 9> minus_one{-1, 0, 0, 0, -1, 0, 0, 0, -1};
    for (const SpaceGroup_Entry_Type& e : SpaceGroup_Table) {
        const char c = e.Setting_Code[0];
        if (c != '1' && c != '2') continue;
        bool inversion = false, at_origin = false;
        for (const Op& o : groups.at(std::string(e.Hall_Symbol.trimmed())).All()) {
            if (o.r != minus_one) continue;
            inversion = true;
            at_origin = at_origin || o.t == std::array<int, 3>{0, 0, 0};
        }
        EXPECT_TRUE(inversion) << e.HM_Symbol.str();
        EXPECT_EQ(at_origin, c == '2') << e.HM_Symbol.str();
    }
}
