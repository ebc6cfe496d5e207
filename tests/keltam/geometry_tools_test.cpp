// The Geometry menu: the current cell, the direction and angle tools against numpy metrics, the
// basis change against cctbx, the zone tools against cctbx reciprocal vectors, the in-plane
// vectors against a numpy brute force, the trapezoid edges, the Euler frame against scipy, and
// the refusals.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvane/crystal/cell_type.h"
#include "keltam/keltam_session.h"
#include "tools/keltam/atomistics.h"
#include "tools/keltam/geometry.h"
#include "tools/keltam/plane_vectors.h"

namespace {

using keltam_test::Run_Session;
namespace kt = bremtok::keltam;
namespace cells = halvane::cells;
using Words = std::vector<std::string>;

// Each row holds the words of one fixture line, and its first word selects the test that reads it.
// Order matters: plane, vec and edge rows belong to the zone, vectors or trapezoid row directly
// above them.
std::vector<Words> Fixture_Rows() { return keltam_test::Fixture_Words("geometry_tools.txt"); }

// A row that is too short throws from at(), and a word that is not a number throws from stod, so a
// damaged fixture row stops the test instead of being compared.
std::vector<double> Numbers(const Words& w, std::size_t from, std::size_t n)
{
    std::vector<double> v;
    for (std::size_t i = from; i < from + n; ++i) v.push_back(std::stod(w.at(i)));
    return v;
}

// Leaves a blank after every word, the last one included. The result serves both as a typed answer
// line and as part of a map key.
std::string Joined(const Words& w, std::size_t from, std::size_t n)
{
    std::string s;
    for (std::size_t i = from; i < from + n; ++i) s += w.at(i) + " ";
    return s;
}

// The numbers after every occurrence of marker, up to the end of its line.
std::vector<std::vector<double>> Numbers_After(const std::string& text, const std::string& marker)
{
    // The decimal form must come first, because the first alternative that matches wins; otherwise
    // 120.00000 would split into 120 and 00000. A line such as "Angle: 120.00000 degrees or
    // 180-Angle: 60.00000" yields 120, 180 and 60, so digits inside labels take up an index too.
    static const std::regex number(R"([-+]?\d+\.\d+|[-+]?\d+)");
    std::vector<std::vector<double>> all;
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        // On a last line without a newline, find gives npos and the huge count is clipped by
        // substr to the end of the text.
        const std::string rest = text.substr(start, text.find('\n', start) - start);
        std::vector<double> v;
        for (std::sregex_iterator it(rest.begin(), rest.end(), number), end; it != end; ++it) v.push_back(std::stod(it->str()));
        all.push_back(v);
    }
    return all;
}

// The search moves on by one character, so overlapping occurrences count separately.
std::size_t Count(const std::string& text, const std::string& marker)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) ++n;
    return n;
}

// The answers that type a cell in the sub-menu and come back to the Geometry menu.
std::string Cell_Answers(const std::string& cell, const std::string& frame = "C")
{
    // In order: item 1 of the Geometry menu, item 1 of the sub-menu, the frame letter, the six
    // cell numbers, an empty line for the pause, and 0 to leave the sub-menu. Callers append the
    // item number of a tool directly after it.
    return "1\n1\n" + frame + "\n" + cell + "\n\n0\n";
}

// Drops the exit status; the refusal tests call Run_Session themselves because they check it. Most
// inputs stop inside a tool, so the tests rely on the session returning when its input runs out.
std::string Run_Geometry(const std::string& input) { return Run_Session(input, kt::Geometry_Menu).text; }

// Every test starts with no cell and no loaded structure.
class KeltamGeometry : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // The cell and the structure are globals that outlive a session. Within one test a later
    // session therefore still sees the earlier cell, while the reset on both sides of a test keeps
    // it from reaching the next one.
    static void Reset()
    {
        kt::Cell_Given = false;
        kt::Current_Cell = cells::Cell_Type{};
        kt::Structure_Loaded = false;
        kt::Structure = kt::Loaded_Structure{};
    }
};

TEST_F(KeltamGeometry, HexagonalAnglesOfTheAxes)
{
    // Commas separate the numbers here and blanks do in most other tests, so both forms have to
    // stay readable.
    const std::string cell = Cell_Answers("3, 3, 5, 90, 90, 120");
    // The angle between a and b is gamma itself. In the row checked below, a is 3 sin 120 = 2.5981
    // and 3 cos 120 = -1.5 in Cartesian axes, and the last triple holds its products with the cell
    // axes: 3 * 3 = 9, 3 * 3 * cos 120 = -4.5, and 0.
    const std::string direct = Run_Geometry(cell + "3\n1 0 0\n0 1 0\n\n");
    EXPECT_NE(direct.find("     Angle: 120.00000 degrees  or  180-Angle:  60.00000\n"), std::string::npos) << direct;
    // The triples in their fields, two blanks after each of the first two.
    EXPECT_NE(direct.find("\n     First:  1.0000  0.0000  0.0000    2.5981 -1.5000  0.0000      9.000   -4.500    0.000\n"),
              std::string::npos)
        << direct;
    // In reciprocal space the same indices give gamma* = 180 - 120 = 60, so the two numbers of the
    // line change places.
    const std::string recip = Run_Geometry(cell + "4\n1 0 0\n0 1 0\n\n");
    EXPECT_NE(recip.find("     Angle:  60.00000 degrees  or  180-Angle:  120.00000\n"), std::string::npos) << recip;
}

TEST_F(KeltamGeometry, AnglesAndUnitDirectionsAgreeWithNumpyMetrics)
{
    // One session per cell and tool, every pair of the fixture in turn.
    struct Batch {
        std::string input;
        std::vector<std::vector<double>> expected;
    };
    std::map<std::string, Batch> batches;
    // Maps the fixture's tool code to the item number in the Geometry menu.
    const std::map<std::string, std::string> items{{"DD", "3"}, {"RR", "4"}, {"RD", "5"}, {"D", "6"}, {"R", "7"}};
    for (const Words& w : Fixture_Rows()) {
        if (w[0] != "angle" && w[0] != "unit") continue;
        // The key joins row kind, tool code and cell, so rows that share all three run in one
        // session even if they are not adjacent in the fixture.
        Batch& b = batches[w[0] + w[1] + Joined(w, 2, 6)];
        // The cell and the menu item are typed once, when the batch is new. The tool asks for the
        // next pair by itself after each pause.
        if (b.input.empty()) b.input = Cell_Answers(Joined(w, 2, 6)) + items.at(w[1]) + "\n";
        if (w[0] == "angle") {
            // Words 8 to 10 and 11 to 13 are the two index triples and word 14 is the expected
            // angle; the empty line answers the pause. A unit row has one triple, followed by its
            // three expected components.
            b.input += Joined(w, 8, 3) + "\n" + Joined(w, 11, 3) + "\n\n";
            b.expected.push_back(Numbers(w, 14, 1));
        } else {
            b.input += Joined(w, 8, 3) + "\n\n";
            b.expected.push_back(Numbers(w, 11, 3));
        }
    }
    // Five tool codes with three cells each make 15. The exact count catches fixture rows that
    // vanish or a cell written in two ways.
    ASSERT_EQ(batches.size(), 15u);
    for (const auto& [key, b] : batches) {
        const std::string out = Run_Geometry(b.input);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        const bool angles = key.rfind("angle", 0) == 0;
        // key[4] is the character after "unit". Each conversion prints its result in the other
        // space, so a D row looks for the reciprocal vector and an R row for the direct one. The
        // blanks before "Angle:" keep "180-Angle:" on the same line from matching as well.
        const std::string marker = !angles ? (key[4] == 'D' ? "Reciprocal Unit vector[hkl]*: [" : "Direct Unit vector[uvw] : [")
                                           : "     Angle:";
        const auto got = Numbers_After(out, marker);
        ASSERT_EQ(got.size(), b.expected.size()) << key << out;
        for (std::size_t i = 0; i < got.size(); ++i) {
            for (std::size_t c = 0; c < b.expected[i].size(); ++c)
                EXPECT_NEAR(got[i][c], b.expected[i][c], angles ? 2e-3 : 2e-4) << key << " pair " << i;
            // After the angle come the 180 of the angle text and the complement.
            if (angles) {
                EXPECT_NEAR(got[i][2], 180.0 - b.expected[i][0], 2e-3) << key;
            }
        }
        // The Cartesian unit vectors have length 1.
        for (const auto& v : Numbers_After(out, "Cartesian Unit vector"))
            EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 1.0, 2e-4) << key;
    }
}

TEST_F(KeltamGeometry, BasisChangeAgreesWithCctbx)
{
    for (const Words& w : Fixture_Rows()) {
        if (w[0] != "basis") continue;
        const std::string out = Run_Geometry(Cell_Answers(Joined(w, 1, 6)) + "8\n" + w[7] + "\n\n");
        const std::size_t at = out.find(" => New metric information <=");
        ASSERT_NE(at, std::string::npos) << out;
        // Cutting the text at the heading keeps numbers printed earlier, such as those of the
        // original cell, out of the comparison; index 0 below is then the first match after the
        // heading.
        const std::string listing = out.substr(at);
        const auto lengths = Numbers_After(listing, "         a =");
        const auto angles = Numbers_After(listing, "     alpha =");
        ASSERT_FALSE(lengths.empty());
        ASSERT_FALSE(angles.empty());
        const auto expected = Numbers(w, 8, 6);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(lengths[0][i], expected[i], 2e-4) << w[7];
            EXPECT_NEAR(angles[0][i], expected[3 + i], 2e-3) << w[7];
        }
    }
    // The text is taken in lower case and echoed so; the rows of the matrix follow.
    const std::string out = Run_Geometry(Cell_Answers("4 4 4 90 90 90") + "8\n2A+B,C,-B\n\n");
    // Each printed row is one new axis in terms of a, b and c: 2a+b gives 2 1 0, c gives 0 0 1,
    // and -b gives 0 -1 0.
    EXPECT_NE(out.find(" => Matrix corresponding to trasformation: 2a+b,c,-b\n"
                       "           2.00000  1.00000  0.00000\n"
                       "           0.00000  0.00000  1.00000\n"
                       "           0.00000 -1.00000  0.00000\n"),
              std::string::npos)
        << out;
}

TEST_F(KeltamGeometry, CubicZonePlanesAndTheirAngles)
{
    const std::string cell = Cell_Answers("4 4 4 90 90 90");
    // The answers after the cell are item 9, the zone axis, the number of special angles, the
    // d-spacing limit and an empty line for the pause. With special angles, each angle and the
    // tolerance come before the limit.
    const std::string out = Run_Geometry(cell + "9\n0 0 1\n0\n2\n\n");
    std::map<std::string, int> normals;
    // The marker fits any line indented by four blanks, so the count of eight numbers is what
    // picks out the table rows. The seventh number is the angle, rounded to whole degrees for the
    // tally.
    for (const auto& v : Numbers_After(out, "\n    ")) {
        if (v.size() == 8) ++normals[std::to_string(int(std::lround(v[6])))];
    }
    // The normals 1 0 0 and 1 1 0 with their variants are eight directions 45 degrees apart. They
    // form 8 * 7 / 2 = 28 pairs: 8 each at 45, 90 and 135 degrees, and 4 at 180. The keys are
    // strings, so "135" sorts before "45".
    EXPECT_EQ(normals, (std::map<std::string, int>{{"135", 8}, {"180", 4}, {"45", 8}, {"90", 8}})) << out;
    EXPECT_EQ(out.find("Special angles to compare"), std::string::npos);
    // One special angle of 90 with a tolerance of 0.5, raised to 1: the 8 pairs at 90 degrees.
    const std::string special = Run_Geometry(cell + "9\n0 0 1\n1\n90\n0.5\n2\n\n");
    const std::size_t block = special.find("    Special angles to compare with calculations");
    ASSERT_NE(block, std::string::npos) << special;
    EXPECT_EQ(Count(special.substr(block), "    90.0000          90.0000"), 8u) << special;
}

TEST_F(KeltamGeometry, PlanesAboutAZoneAxisAgreeWithCctbx)
{
    const auto rows = Fixture_Rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Words& w = rows[r];
        if (w[0] != "zone") continue;
        std::vector<std::vector<double>> expected;
        // Collects the plane rows up to the first row of another kind, which ends this zone's
        // block.
        for (std::size_t p = r + 1; p < rows.size() && rows[p][0] == "plane"; ++p) expected.push_back(Numbers(rows[p], 1, 4));
        // The answers follow the prompts of item 11: a plane, the zone axis, the angle range on
        // one line, then the d-spacing limit.
        const std::string out = Run_Geometry(Cell_Answers(Joined(w, 1, 6)) + "11\n" + Joined(w, 7, 3) + "\n" + Joined(w, 10, 3) +
                                             "\n" + Joined(w, 13, 2) + "\n" + w[15] + "\n\n");
        const auto got = Numbers_After(out, "  (hkl):");
        ASSERT_EQ(got.size(), expected.size()) << out;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Rows are compared by position, so the order of the list is checked along with its
            // content.
            for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(got[i][c], expected[i][c]) << "plane " << i;
            EXPECT_NEAR(got[i][3], expected[i][3], 1e-3) << "plane " << i;
        }
    }
}

TEST(KeltamPlaneVectors, AgreeWithABruteForceOnTriclinicCells)
{
    const auto rows = Fixture_Rows();
    int cases = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Words& w = rows[r];
        if (w[0] != "vectors") continue;
        // Counted so that a fixture without vectors rows cannot pass by looping over nothing.
        ++cases;
        const auto p = Numbers(w, 2, 6);
        cells::Cell_Type cell;
        cells::Set_Crystal_Cell({float(p[0]), float(p[1]), float(p[2])}, {float(p[3]), float(p[4]), float(p[5])}, cell);
        const kt::Vec3_I a1{std::stoi(w[8]), std::stoi(w[9]), std::stoi(w[10])};
        const kt::Vec3_I a2{std::stoi(w[11]), std::stoi(w[12]), std::stoi(w[13])};
        kt::Plane_Vector_List_Type list;
        // With "R" the vectors are in direct space: in the cubic test below, 1 0 0 in a cell of
        // edge 4 gets length 4. Other rows leave the argument at its default.
        if (w[1] == "D") kt::Get_Plane_Lattice_Vectors(a1, a2, std::stof(w[14]), cell, list, "R");
        else kt::Get_Plane_Lattice_Vectors(a1, a2, std::stof(w[14]), cell, list);
        std::size_t n = 0;
        for (std::size_t q = r + 1; q < rows.size() && rows[q][0] == "vec"; ++q, ++n) {
            // Stops before the arrays are read past their end when the list is shorter than the
            // fixture. A list that is too long is caught by the size checks after the loop.
            ASSERT_LT(n, list.Indices.size()) << Joined(w, 0, 15);
            for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(list.Indices[n][c], std::stoi(rows[q][1 + c])) << Joined(w, 0, 15) << n;
            EXPECT_NEAR(list.Moduli[n], std::stod(rows[q][4]), 2e-4 * std::stod(rows[q][4]));
            // The Cartesian frame has its first two axes in the plane of a1 and a2, so the third
            // component vanishes for every vector listed.
            EXPECT_NEAR(list.Cart[n][2], 0.0, 1e-4);
        }
        EXPECT_EQ(static_cast<std::size_t>(list.Nvec), n) << Joined(w, 0, 15);
        EXPECT_EQ(list.Indices.size(), n);
        EXPECT_EQ(list.Cart.size(), n);
        EXPECT_EQ(list.Moduli.size(), n);
    }
    EXPECT_EQ(cases, 4);
}

TEST(KeltamPlaneVectors, FrameOfTwoCubicAxes)
{
    cells::Cell_Type cell;
    cells::Set_Crystal_Cell({4, 4, 4}, {90, 90, 90}, cell);
    kt::Plane_Vector_List_Type list;
    kt::Get_Plane_Lattice_Vectors({1, 0, 0}, {0, 1, 0}, 6.0f, cell, list, "R");
    // The limit of 6 admits the edges of length 4 and the diagonals of length 5.66 but not 2 0 0
    // with length 8, which leaves 4 + 4 = 8 vectors. A diagonal comes first, so the list is not
    // sorted by length.
    ASSERT_EQ(list.Nvec, 8);
    EXPECT_EQ(list.Indices.front(), (kt::Vec3_I{-1, -1, 0}));
    const auto a1 = std::find(list.Indices.begin(), list.Indices.end(), kt::Vec3_I{1, 0, 0}) - list.Indices.begin();
    const auto a2 = std::find(list.Indices.begin(), list.Indices.end(), kt::Vec3_I{0, 1, 0}) - list.Indices.begin();
    // The first frame axis lies along a1. The sign check on a2 then fixes which way the second
    // axis points, which the lengths alone would leave open.
    EXPECT_NEAR(list.Cart[a1][0], 4.0, 1e-5);
    EXPECT_NEAR(list.Cart[a1][1], 0.0, 1e-5);
    EXPECT_GT(list.Cart[a2][1], 0.0f);
    // A limit shorter than both basis vectors: no vector, arrays of size 0.
    kt::Get_Plane_Lattice_Vectors({1, 0, 0}, {0, 1, 0}, 3.0f, cell, list, "R");
    EXPECT_EQ(list.Nvec, 0);
    EXPECT_TRUE(list.Cart.empty());
    // A limit whose box of combinations has no int bound (the rounding saturates) is refused.
    EXPECT_FALSE(kt::Get_Plane_Lattice_Vectors({1, 0, 0}, {0, 1, 0}, 1.0e30f, cell, list, "R"));
    // Without the last argument it is the tiny limit that is refused, where with "R" it is the
    // huge one.
    EXPECT_FALSE(kt::Get_Plane_Lattice_Vectors({1, 0, 0}, {0, 1, 0}, 1.0e-30f, cell, list));
    // w is slightly longer than the modulus of 1 passed with it, so the cosine comes out just
    // above 1. acos would return NaN there, so expecting 0 requires the cosine to be held within
    // range.
    const std::array<float, 3> u{1, 0, 0}, v{-1, 0, 0}, w{1.0000001f, 0, 0};
    EXPECT_FLOAT_EQ(kt::Angle_From_Moduli(u, 1, u, 1), 0.0f);
    EXPECT_FLOAT_EQ(kt::Angle_From_Moduli(u, 1, v, 1), 180.0f);
    EXPECT_FLOAT_EQ(kt::Angle_From_Moduli(w, 1, w, 1), 0.0f);
}

TEST_F(KeltamGeometry, TrapezoidEdgesFoundFromTheirAngles)
{
    const auto rows = Fixture_Rows();
    const auto at = std::find_if(rows.begin(), rows.end(), [](const Words& w) { return w[0] == "trapezoid"; });
    ASSERT_NE(at, rows.end());
    const Words& w = *at;
    std::set<std::array<int, 3>> edges;
    for (auto e = at + 1; e != rows.end() && (*e)[0] == "edge"; ++e) edges.insert({std::stoi((*e)[1]), std::stoi((*e)[2]), std::stoi((*e)[3])});
    // Words 7 to 9 are the plane, 10 to 12 the three angles and 13 the distance limit. The tool
    // wants one more answer after the limit before it searches.
    const std::string out = Run_Geometry(Cell_Answers(Joined(w, 1, 6)) + "10\n" + Joined(w, 7, 3) + "\n" + w[10] + "\n" + w[11] +
                                         "\n" + w[12] + "\n" + w[13] + "\n1\n\n");
    const auto best = Numbers_After(out, " of R-Factor(%)=");
    ASSERT_EQ(best.size(), 1u) << out;
    EXPECT_LT(best[0][0], 0.01);
    const std::size_t table = out.find("   Angle(Obs)  Angle(Cal)    Obs-Cal");
    ASSERT_NE(table, std::string::npos);
    std::set<std::array<int, 3>> found;
    // An edge and its negative are the same edge, so the sign is chosen to make the first nonzero
    // index positive: 0 -1 2 becomes 0 1 -2. A zero vector is returned unchanged.
    auto up_to_sign = [](std::array<int, 3> v) {
        const auto first = std::find_if(v.begin(), v.end(), [](int x) { return x != 0; });
        if (first != v.end() && *first < 0)
            for (int& x : v) x = -x;
        return v;
    };
    // Table rows have nine numbers: two index triples, then the observed angle, the calculated
    // angle and their difference. An edge may occur in several rows; the set keeps it once.
    for (const auto& v : Numbers_After(out.substr(table), "\n         ")) {
        if (v.size() != 9) continue;
        found.insert(up_to_sign({int(v[0]), int(v[1]), int(v[2])}));
        found.insert(up_to_sign({int(v[3]), int(v[4]), int(v[5])}));
        EXPECT_LT(std::fabs(v[8]), 0.01);
    }
    std::set<std::array<int, 3>> expected;
    for (const auto& e : edges) expected.insert(up_to_sign(e));
    // Equality of the sets also fails on an extra edge, not just on a missing one.
    EXPECT_EQ(found, expected) << out;
}

TEST_F(KeltamGeometry, EulerFrameIsScipysZyzRotation)
{
    for (const Words& w : Fixture_Rows()) {
        if (w[0] != "euler") continue;
        const std::string out = Run_Geometry(Cell_Answers("4 4 4 90 90 90") + "12\n" + Joined(w, 1, 3) + "\n\n");
        const auto expected = Numbers(w, 4, 9);
        const std::array<std::string, 3> names{" => u =(", " => v =(", " => w =("};
        for (std::size_t k = 0; k < 3; ++k) {
            const auto got = Numbers_After(out, names[k]);
            ASSERT_EQ(got.size(), 1u) << out;
            // The nine expected numbers are taken in threes, one triple for each of u, v and w.
            for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[0][c], expected[3 * k + c], 2e-5) << Joined(w, 1, 3);
        }
    }
    // Angles 0 0 0 in a cubic cell: [1 0 0] makes 0, 90 and 90 degrees with u, v, w.
    const std::string out = Run_Geometry(Cell_Answers("4 4 4 90 90 90") + "12\n0 0 0\n1 0 0\n\n");
    // "Complementary" in this output means 180 minus the angle, not 90 minus it, as the first row
    // shows.
    EXPECT_NE(out.find("    Angle(u,h) =   0.00000 Complementary: 180.00000\n"
                       "    Angle(v,h) =  90.00000 Complementary:  90.00000\n"
                       "    Angle(w,h) =  90.00000 Complementary:  90.00000\n"),
              std::string::npos)
        << out;
}

// The name becomes part of the test name, so it must be unique and contain only letters, digits
// and underscores. The input is a whole session, and the message is the text that must stand
// directly before the pause.
struct Refusal_Case {
    std::string name, input, message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Refusal_Case. Without it, a failure would print the raw bytes of the struct.
void PrintTo(const Refusal_Case& c, std::ostream* os) { *os << c.name; }

class KeltamGeometryRefusals : public KeltamGeometry, public testing::WithParamInterface<Refusal_Case> {};

TEST_P(KeltamGeometryRefusals, AnswerWithTheToolsMessageAndAskAgain)
{
    const Refusal_Case& c = GetParam();
    const auto r = Run_Session(c.input, kt::Geometry_Menu);
    EXPECT_EQ(r.status, 0);
    // Matching the message together with the pause proves that nothing is printed in between. That
    // is why some messages in the table end with a further line of blanks.
    EXPECT_NE(r.text.find(c.message + "\n \n => Press <enter> to continue ..."), std::string::npos) << r.text;
}

// Inputs that start with this have a valid cell, so the refusal must come from the tool's own
// answers.
const std::string Cubic = Cell_Answers("4 4 4 90 90 90");

// The NoCell cases depend on the fixture's reset, since a leftover cell would let the tool go on.
// FiveCellNumbers fails on the count of numbers, whereas RejectedCell supplies six and fails on
// the zero length.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeltamGeometryRefusals,
    testing::Values(Refusal_Case{"ZoneAxisZeroAtZonePlanes", Cubic + "9\n0 0 0\n", " -> Error in the indices ... retry!"},
                    Refusal_Case{"PlaneZeroAtTrapezoid", Cubic + "10\n0 0 0\n", " -> Error in the indices ... retry!"},
                    Refusal_Case{"ZoneAxisZeroAtZoneRange", Cubic + "11\n1 0 0\n0 0 0\n", " -> Error in the indices ... retry!"},
                    // Limits whose searches would run for hours.
                    Refusal_Case{"TinyDSpacingAtZonePlanes", Cubic + "9\n0 0 1\n0\n0.00001\n", " -> Error in dmin ... retry!"},
                    Refusal_Case{"HugeDistanceAtTrapezoid", Cubic + "10\n0 0 1\n90\n90\n90\n100000\n1\n", " -> Error in n_max ... retry!"},
                    Refusal_Case{"TinyDSpacingAtZoneRange", Cubic + "11\n1 0 0\n0 0 1\n0 180\n0.001\n", " -> Error in dmin ... retry!"},
                    Refusal_Case{"SingularBasisChange", Cubic + "8\na,a,c\n", " -> The transformation matrix is singular ... retry!"},
                    Refusal_Case{"UnreadableBasisChange", Cubic + "8\n2a+a,b,c\n", " =>  The provided symbol is illegal: 2a+a"},
                    Refusal_Case{"ZeroDirectionAtEuler", Cubic + "12\n0 0 0\n0 0 0\n", " -> The directions is [0 0 0] ... retry!"},
                    Refusal_Case{"ZeroDirectionAtAngles", Cubic + "3\n0 0 0\n1 0 0\n", " -> One of the directions is [0 0 0] ... retry!"},
                    Refusal_Case{"ZeroDirectionAtConversion", Cubic + "7\n0 0 0\n", " -> The directions is [0 0 0] ... retry!"},
                    Refusal_Case{"FiveCellNumbers", "1\n1\nC\n5 5 5 90 90\n", " -> Error in the unit cell parameters ... retry!"},
                    Refusal_Case{"RejectedCell", "1\n1\nC\n0 5 5 90 90 90\n", " Bad cell parameters\n  "},
                    Refusal_Case{"NoCellAtZoneRange", "11\n", " -> The unit cell must be given first !"},
                    Refusal_Case{"NoCellAtAngles", "3\n", " -> The unit cell must be given first !"},
                    Refusal_Case{"NoCellAtTrapezoid", "10\n", " -> The unit cell must be given first !"},
                    Refusal_Case{"NoCellShown", "1\n2\n", " -> You have to provide first the cell parameters!\n  "}),
    [](const testing::TestParamInfo<Refusal_Case>& i) { return i.param.name; });

TEST_F(KeltamGeometry, RejectedCellKeepsThePreviousOne)
{
    Run_Geometry(Cell_Answers("4 4 4 90 90 90") + Cell_Answers("0 5 5 90 90 90"));
    EXPECT_TRUE(kt::Cell_Given);
    EXPECT_FLOAT_EQ(kt::Current_Cell.Cell_Lengths[0], 4.0f);
    // The volume of the first cell is 4 * 4 * 4 = 64, so this shows that the derived values
    // survive the rejected input as well as the lengths.
    EXPECT_GT(kt::Current_Cell.Volume, 63.9f);
}

TEST_F(KeltamGeometry, FrameLetterAsTyped)
{
    Run_Geometry(Cell_Answers("5 5 5 90 90 120", "a"));
    // The letter is stored in the case it was typed, while an unknown letter falls back to "C".
    // The volume is 5 * 5 * 5 * sin 120 = 108.2532.
    EXPECT_EQ(kt::Current_Cell.Frame_Letter.value, "a");
    Run_Geometry(Cell_Answers("5 5 5 90 90 120", "x"));
    EXPECT_EQ(kt::Current_Cell.Frame_Letter.value, "C");
    EXPECT_NEAR(kt::Current_Cell.Volume, 108.2532f, 1e-3f);
}

TEST_F(KeltamGeometry, CellSubMenuTakesTheFirstCharacter)
{
    // "12" is item [1]; "5" is only a blank line and a pause; an empty cell line leaves at once.
    const std::string out = Run_Geometry("1\n12\nC\n5 5 5 90 90 120\n\n5\n\n1\nC\n\n0\n");
    EXPECT_TRUE(kt::Cell_Given);
    EXPECT_FLOAT_EQ(kt::Current_Cell.Cell_Angles[2], 120.0f);
    EXPECT_EQ(Count(out, " => Press <enter> to continue ..."), 2u) << out;
    // The sub-menu is shown before "12", before "5" and before the second "1". The empty cell line
    // returns straight to the Geometry menu, which is then shown for the second time, and the
    // final 0 leaves it.
    EXPECT_EQ(Count(out, " [2] Show current Cell type"), 3u);
    EXPECT_EQ(Count(out, "Geometrical Calculations Menu"), 2u);
}

TEST_F(KeltamGeometry, LoadedStructureGivesTheCellOnceWhenNoneIsGiven)
{
    cells::Set_Crystal_Cell({6, 7, 8}, {90, 90, 90}, kt::Structure.Atomistic_Cell);
    kt::Structure_Loaded = true;
    const std::string shown = Run_Geometry("1\n2\n");
    EXPECT_NE(shown.find("a =       6.0000      b =       7.0000      c =       8.0000"), std::string::npos) << shown;
    // A cell already given stays when another structure is loaded.
    cells::Set_Crystal_Cell({9, 9, 9}, {90, 90, 90}, kt::Structure.Atomistic_Cell);
    Run_Geometry("");
    // The empty session still runs the menu's entry steps, so a cell taken over from the structure
    // again would show up here as 9.
    EXPECT_FLOAT_EQ(kt::Current_Cell.Cell_Lengths[0], 6.0f);
}

TEST_F(KeltamGeometry, EmptyAnswersLeaveTheTools)
{
    // The tolerance prompt offers "(<cr> for exit)": an empty answer leaves the tool, and the menu
    // comes back.
    const std::string out = Run_Geometry(Cubic + "9\n0 0 1\n1\n90\n\n0\n");
    EXPECT_EQ(out.find("Face indices"), std::string::npos) << out;
    // The menu appears at the start, after the cell sub-menu and after the abandoned tool. A tool
    // that asked again instead of leaving would take the 0 as its answer and give a count of 2.
    EXPECT_EQ(Count(out, "Geometrical Calculations Menu"), 3u);
    const std::string count = Run_Geometry(Cubic + "9\n0 0 1\n\n0\n");
    EXPECT_EQ(Count(count, "Geometrical Calculations Menu"), 3u);
    const std::string trapezoid = Run_Geometry(Cubic + "10\n0 0 1\n90\n90\n90\n6\n\n0\n");
    EXPECT_EQ(trapezoid.find("Basis vector-a1"), std::string::npos);
    EXPECT_EQ(Count(trapezoid, "Geometrical Calculations Menu"), 3u);
}

TEST_F(KeltamGeometry, ZoneAxisOfTwoPlanesNeedsNoCell)
{
    const std::string out = Run_Geometry("2\n1 1 0\n1 -1 0\n\n");
    // The zone axis is the cross product of the two planes: 1 1 0 and 1 -1 0 give 0 0 -2, which is
    // printed without dividing out the common factor of 2.
    EXPECT_NE(out.find("         1   1   0         1  -1   0         0   0  -2\n"), std::string::npos) << out;
}

TEST_F(KeltamGeometry, ZoneRangeWithoutPositiveDSpacingListsNothing)
{
    // The second set of answers needs no item number, because the tool starts over after the
    // pause. Limits of 0 and -1 give a heading with an empty list, whereas the tiny positive limit
    // among the refusals gets an error message.
    const std::string out = Run_Geometry(Cubic + "11\n1 0 0\n0 0 1\n0 180\n0\n\n" + "1 0 0\n0 0 1\n0 180\n-1\n\n");
    EXPECT_EQ(Count(out, " => List of planes intersecting (  1  0  0) at the zone axis: [  0  0  1]"), 2u) << out;
    EXPECT_EQ(out.find("  (hkl):"), std::string::npos);
}

}  // namespace
