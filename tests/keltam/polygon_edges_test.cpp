// The edges of a polygonal face: a hexagon with lattice edges whose angles numpy measured
// (fixtures/polygon_faces.txt), the quadrilateral of the trapezoid tool found again among the
// chains, and the answers that leave the tool.
#include <algorithm>
#include <array>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvane/crystal/cell_type.h"
#include "keltam/keltam_session.h"
#include "tools/keltam/geometry.h"

namespace {

using keltam_test::Run_Session;
namespace kt = bremtok::keltam;
using Words = std::vector<std::string>;
using Vec = std::array<int, 3>;
using Edge_Pair = std::set<Vec>;

std::string Joined(const Words& w, std::size_t from, std::size_t n)
{
    std::string s;
    for (std::size_t i = from; i < from + n; ++i) s += w.at(i) + "\n";
    return s;
}

std::vector<double> Numbers_Of_Line(const std::string& line)
{
    static const std::regex number(R"([-+]?\d+\.\d+|[-+]?\d+)");
    std::vector<double> v;
    for (std::sregex_iterator it(line.begin(), line.end(), number), end; it != end; ++it) v.push_back(std::stod(it->str()));
    return v;
}

// The listed solutions: the edge pairs of each, in chain order.
std::vector<std::vector<Edge_Pair>> Solutions(const std::string& out)
{
    std::vector<std::vector<Edge_Pair>> all;
    const auto lines = keltam_test::Lines_Of(out.substr(out.find("    List of solutions:")));
    for (const auto& l : lines) {
        if (l.rfind("    Solutions #", 0) == 0) {
            all.emplace_back();
        } else if (!all.empty() && l.rfind(std::string(16, ' '), 0) == 0 && l.find(" --- ") != std::string::npos) {
            const auto v = Numbers_Of_Line(l);
            all.back().push_back({Vec{int(v[0]), int(v[1]), int(v[2])}, Vec{int(v[3]), int(v[4]), int(v[5])}});
        } else if (l.find("Edge indices") != std::string::npos) {
            break;
        }
    }
    return all;
}

class KeltamPolygon : public testing::Test {
protected:
    void SetUp() override { kt::Cell_Given = false; }
    void TearDown() override { kt::Cell_Given = false; }
    static void Give_Cell(const std::string& cell) { Run_Session("1\n1\nC\n" + cell + "\n\n0\n", kt::Geometry_Menu); }
};

TEST_F(KeltamPolygon, HexagonEdgesFromTheirAngles)
{
    const auto rows = keltam_test::Fixture_Words("polygon_faces.txt");
    ASSERT_FALSE(rows.empty());
    const Words& w = rows[0];
    ASSERT_EQ(w[0], "polygon");
    Give_Cell(w[1] + " " + w[2] + " " + w[3] + " " + w[4] + " " + w[5] + " " + w[6]);
    ASSERT_TRUE(kt::Cell_Given);
    const std::size_t n = std::stoul(w[11]);
    ASSERT_EQ(n, 6u);
    std::set<Vec> edges;
    for (std::size_t e = 1; e <= n; ++e) edges.insert({std::stoi(rows[e][1]), std::stoi(rows[e][2]), std::stoi(rows[e][3])});
    const auto r = Run_Session(w[7] + " " + w[8] + " " + w[9] + "\n" + w[11] + "\n" + Joined(w, 12, n) + w[10] + "\n1\n\n\n",
                               kt::Index_Polygon_Edges);
    EXPECT_EQ(r.status, 0);
    const std::string& out = r.text;
    EXPECT_NE(out.find(" => Enter the angle between edge:  6 and edge  1: "), std::string::npos);
    EXPECT_NE(out.find("      Zone axis: list of zone planes and angles\n =====================================================\n"),
              std::string::npos);
    // [010] and [100] make 100 degrees: the pair matches the measured 100 and its line shows both.
    EXPECT_NE(out.find("       0   1   0       1   0   0        100.0000         80.0000  #   10\n"), std::string::npos) << out;
    // [-100] and [010] make 80 degrees: stored through the complement of the measured 100.
    EXPECT_NE(out.find("      -1   0   0       0   1   0         80.0000        100.0000  #    6\n"), std::string::npos);
    const auto solutions = Solutions(out);
    ASSERT_FALSE(solutions.empty()) << out;
    bool reproduced = false;
    for (const auto& s : solutions) {
        ASSERT_EQ(s.size(), n);
        // Each pair shares an edge with the next, the last with the first.
        for (std::size_t q = 0; q < n; ++q) {
            std::vector<Vec> common;
            std::set_intersection(s[q].begin(), s[q].end(), s[(q + 1) % n].begin(), s[(q + 1) % n].end(), std::back_inserter(common));
            EXPECT_EQ(common.size(), 1u);
        }
        std::set<Vec> used;
        for (const auto& p : s) used.insert(p.begin(), p.end());
        reproduced = reproduced || used == edges;
    }
    EXPECT_TRUE(reproduced) << out;
    EXPECT_NE(out.find("    Edge indices      n_uvw(Angstroms)\n"), std::string::npos);
}

TEST_F(KeltamPolygon, QuadrilateralOfTheTrapezoidToolIsAChain)
{
    const auto rows = keltam_test::Fixture_Words("geometry_tools.txt");
    const auto at = std::find_if(rows.begin(), rows.end(), [](const Words& w) { return w[0] == "trapezoid"; });
    ASSERT_NE(at, rows.end());
    const Words& w = *at;
    Give_Cell(w[1] + " " + w[2] + " " + w[3] + " " + w[4] + " " + w[5] + " " + w[6]);
    const std::string plane = w[7] + " " + w[8] + " " + w[9] + "\n";
    const std::string three = w[10] + "\n" + w[11] + "\n" + w[12] + "\n";
    const std::string fourth = std::to_string(360.0 - std::stod(w[10]) - std::stod(w[11]) - std::stod(w[12])) + "\n";
    const auto trapezoid = Run_Session(plane + three + w[13] + "\n1\n\n\n", kt::Index_Trapezoid_Edges).text;
    const std::size_t table = trapezoid.find("   Angle(Obs)  Angle(Cal)    Obs-Cal");
    ASSERT_NE(table, std::string::npos) << trapezoid;
    std::set<Edge_Pair> best;
    for (const auto& l : keltam_test::Lines_Of(trapezoid.substr(table))) {
        const auto v = Numbers_Of_Line(l);
        if (l.find(" --- ") == std::string::npos || v.size() != 9) continue;
        best.insert({Vec{int(v[0]), int(v[1]), int(v[2])}, Vec{int(v[3]), int(v[4]), int(v[5])}});
    }
    ASSERT_EQ(best.size(), 4u);
    const auto polygon = Run_Session(plane + "4\n" + three + fourth + w[13] + "\n1\n\n\n", kt::Index_Polygon_Edges).text;
    bool found = false;
    for (const auto& s : Solutions(polygon)) found = found || std::set<Edge_Pair>(s.begin(), s.end()) == best;
    EXPECT_TRUE(found) << polygon;
}

TEST_F(KeltamPolygon, AnswersThatLeaveOrRetry)
{
    // Without a cell the tool refuses.
    auto r = Run_Session("\n", kt::Index_Polygon_Edges);
    EXPECT_NE(r.text.find(" -> The unit cell must be given first !"), std::string::npos);
    Give_Cell("4 4 4 90 90 90");
    struct Case {
        std::string input, text;
        std::size_t screens;
    };
    for (const Case& c : {Case{"0 0 1\n0\n", "", 2}, Case{"0 0 1\n-3\n", "", 2}, Case{"0 0 1\n\n", "", 2},
                          Case{"0 0 1\nsix\n\n\n", " -> Error in nedges ... retry!", 3},
                          Case{"0 0 0\n\n\n", " -> Error in the indices ... retry!", 3}}) {
        r = Run_Session(c.input, kt::Index_Polygon_Edges);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.screens.size(), c.screens) << c.input;
        if (!c.text.empty()) {
            EXPECT_NE(r.text.find(c.text), std::string::npos) << c.input;
        }
    }
    // No pair matches: the solution heading stands alone before the edge list.
    r = Run_Session("0 0 1\n3\n10\n10\n10\n4.5\n1\n\n\n", kt::Index_Polygon_Edges);
    EXPECT_NE(r.text.find("    List of solutions:\n\n    Edge indices      n_uvw(Angstroms)\n"), std::string::npos) << r.text;
}

TEST_F(KeltamPolygon, WideToleranceStopsTheChainSearch)
{
    // Every pair matches every angle within 90 degrees: the open chains would grow without bound.
    Give_Cell("5 6 7 80 95 105");
    std::string input = "0 0 1\n12\n";
    for (int k = 0; k < 12; ++k) input += "90\n";
    const auto r = Run_Session(input + "25\n90\n\n\n", kt::Index_Polygon_Edges);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.text.find(" -> The search of chains stopped after  200000 steps\n"), std::string::npos) << r.text.substr(0, 3000);
}

TEST_F(KeltamPolygon, DistancesThatWouldScanForHoursAreRefused)
{
    // A long axis with a long distance makes the basis search box of the plane astronomically
    // large; a long distance on a short axis makes millions of in-plane vectors before the
    // list could be refused; an axis whose box cannot be counted in an int. Each is refused at
    // once with the tool's retry message.
    Give_Cell("5 6 7 80 95 105");
    for (const std::string plane : {"100000000 1 1\n1\n0\n1e6\n1\n", "800000000 0 1\n1\n0\n5\n1\n", "0 0 1\n1\n0\n8600\n1\n"}) {
        const auto r = Run_Session(plane + "\n" + plane + "\n\n", kt::Index_Polygon_Edges);
        EXPECT_EQ(r.status, 0);
        std::size_t refusals = 0;
        for (std::size_t at = r.text.find(" -> Error in n_max ... retry!"); at != std::string::npos;
             at = r.text.find(" -> Error in n_max ... retry!", at + 1))
            ++refusals;
        EXPECT_EQ(refusals, 2u) << plane;
    }
}

TEST(KeltamPolygonLines, SolutionLinesContinuePastFortyNumbers)
{
    std::vector<int> pairs(45);
    for (int k = 0; k < 45; ++k) pairs[static_cast<std::size_t>(k)] = k + 1;
    const auto lines = kt::Solution_Lines(3, pairs);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 31), "    Solutions #    3:    1    2");
    EXPECT_EQ(lines[0].size(), 21u + 40u * 5u);
    EXPECT_EQ(lines[1], std::string(21, ' ') + "   41   42   43   44   45");
    EXPECT_EQ(kt::Solution_Lines(1, std::vector<int>{7}), std::vector<std::string>{"    Solutions #    1:    7"});
}

}  // namespace
