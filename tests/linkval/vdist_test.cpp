// VDIST runs as processes: the polyhedra of SrTiO3, rutile, garnet and LiFePO4 against scipy
// hulls and numpy sphere fits, and their bond distributions against numpy groups of every image
// of every site (scripts/make_linkval_polyhedra.py); a three-vertex site reported as failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/work_dir.h"
#include "linkval/linkval_process.h"

namespace {

using bremtok_test::Read_File;
using bremtok_test::Write_File;
using linkval_test::Fixture;
using linkval_test::Has;

// std::getline drops the line ends and keeps blank lines as "", so an index into the result is a
// row of the listing and a blank separator row can be compared with "". A final newline adds no
// extra element.
std::vector<std::string> Lines_Of(const std::string& text)
{
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// The listing of a VDIST run of a kvf fixture.
std::vector<std::string> Vdist_Listing(const std::string& name)
{
    // The keyword is appended straight after the fixture's text, so the fixture has to end with a
    // newline for VDIST to stand on a line of its own.
    Write_File(name + ".kvf", Fixture(name + ".kvf") + "VDIST\n");
    const auto p = linkval_test::Run_Linkval({name});
    // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function that
    // returns a value. A failed run still goes on to read the listing.
    EXPECT_EQ(p.status, 0) << p.out;
    return Lines_Of(Read_File(name + ".bvs"));
}

// The number after a label, from the line that starts with it, searched from line i on.
double After(const std::vector<std::string>& l, std::size_t i, const std::string& label, std::size_t& at)
{
    // rfind(label, 0) matches only at the start of the line, and std::stod ignores whatever
    // follows the number. The index stays in at, so a caller can go on to the rows below the
    // match.
    for (at = i; at < l.size(); ++at)
        if (l[at].rfind(label, 0) == 0) return std::stod(l[at].substr(label.size()));
    ADD_FAILURE() << "no line " << label;
    // NAN equals nothing and lies within no tolerance, so the caller's comparison fails as well.
    return NAN;
}

// Reading stops at the first word that isn't a number, so callers check the size of the result
// before they index it.
std::vector<double> Numbers(const std::string& s)
{
    std::istringstream in(s);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

// One reference record. The tests compare n with the coordination number, v with the volume, c
// with the centroid, b with the row below it, r with the average distance from the centroid and d
// with the central atom's distance to it; s enters only through s / r.
struct Reference_Polyhedron {
    std::string label;
    int n = 0;
    double v = 0, c[3]{}, b[3]{}, r = 0, s = 0, d = 0;
};

std::vector<Reference_Polyhedron> Reference_Polyhedra(const std::string& name)
{
    std::vector<Reference_Polyhedron> out;
    std::istringstream in(Fixture(name + "_polyhedra.txt"));
    // The first word of a record is consumed and dropped; the twelve fields after it are split on
    // whitespace alone.
    for (std::string w; in >> w;) {
        Reference_Polyhedron p;
        in >> p.label >> p.n >> p.v >> p.c[0] >> p.c[1] >> p.c[2] >> p.b[0] >> p.b[1] >> p.b[2] >> p.r >> p.s >> p.d;
        out.push_back(p);
    }
    return out;
}

// Pads a one-letter symbol to the two columns of the bond heading: "O" becomes "O ", "Ti" stays.
std::string Pad2(std::string s) { return s.size() < 2 ? s + " " : s; }

// f(n) of the idealised volume for 4 to 12 vertices.
double Ideal_Factor(int n)
{
    static const double f[] = {0.5132002, 0.8660254, 1.3333334, 1.58509, 1.81571, 2.0437, 2.24, 2.4, 2.5362};
    // The nine entries start at n = 4, so n = 6 reads f[2], 4/3. The caller must keep n within 4
    // to 12.
    return f[n - 4];
}

TEST(LinkvalVdist, PolyhedraAgainstHullsAndSphereFits)
{
    for (const std::string name : {"srtio3", "rutile", "garnet", "lifepo4"}) {
        SCOPED_TRACE(name);
        bremtok_test::Work_Dir dir("linkval_vdist_" + name);
        const auto l = Vdist_Listing(name);
        for (const Reference_Polyhedron& ref : Reference_Polyhedra(name)) {
            SCOPED_TRACE(ref.label);
            // The blanks after the label belong to the key: without them O1 would also match a
            // site labelled O12.
            const std::string head = " Central Atom (Fract. & Cartesian Coord.): " + ref.label + "     ";
            std::size_t i = 0;
            while (i < l.size() && l[i].rfind(head, 0) != 0) ++i;
            ASSERT_LT(i, l.size());
            std::size_t at = 0;
            EXPECT_EQ(After(l, i, " Coordination number: ", at), ref.n);
            EXPECT_NEAR(After(l, i, " Polyhedron volume: ", at), ref.v, 1e-3);
            // Called only to set at; the coordinates are then cut from that row and the next,
            // after a label field of 25 columns.
            After(l, i, " Centroid   coordinates: ", at);
            const auto c = Numbers(l[at].substr(25));
            const auto b = Numbers(l[at + 1].substr(25));
            ASSERT_EQ(c.size(), 3u);
            ASSERT_EQ(b.size(), 3u);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(c[k], ref.c[k], 1e-3);
                EXPECT_NEAR(b[k], ref.b[k], 1e-3);
            }
            // R(S): R to the decimals the deviation sets; distances all equal have none ("1.88619").
            const std::string rs = l[at + 2].substr(std::string(" Average distance from Centroid: ").size());
            // par is the end of the digits: the parenthesis, or the end of the text when there is
            // none. "1.962(13)" gives dot 1 and par 5, hence 3 decimals and a tolerance of 1e-3.
            const std::size_t dot = rs.find('.'), par = std::min(rs.find('('), rs.find_last_not_of(' ') + 1);
            // The count of decimals is unsigned, so it becomes a double before the minus sign;
            // negated first, it would wrap.
            EXPECT_NEAR(std::stod(rs.substr(0, par)), ref.r, std::max(1e-4, std::pow(10.0, -double(par - dot - 1))));
            // Outside 4 to 12 vertices the ideal volume is the measured one, which makes the
            // expected discrepancy 0.
            const double vi = ref.n >= 4 && ref.n <= 12 ? Ideal_Factor(ref.n) * std::pow(ref.r, 3) : ref.v;
            // With the central atom on the centroid d is 0 and e is 1, so the volume eccentricity
            // 1 - e³ is 0.
            const double e = (ref.r - ref.d) / ref.r;
            // Within 1e-3 of each measure; the discrepancy is a percentage, so within 0.1 of it.
            const std::tuple<const char*, double, double> derived[] = {
                {" Distance of the central atom to Centroid: ", ref.d, 1e-3},
                {" Linear eccentricity: ", ref.d / ref.r, 1e-3},
                {" Linear  asphericity: ", ref.s / ref.r, 1e-3},
                {" Linear   sphericity: ", 1 - ref.s / ref.r, 1e-3},
                {" Volume of  coordination Polyhedron: ", ref.v, 1e-3},
                {" Volume of the idealized Polyhedron: ", vi, 1e-3},
                {" Volume   discrepancy factor (v%)  : ", 100 * (vi - ref.v) / vi, 0.1},
                {" Volume eccentricity: ", 1 - e * e * e, 1e-3},
                {" Volume  asphericity: ", 3 * ref.s / ref.r, 1e-3},
                {" Volume   sphericity: ", 1 - 3 * ref.s / ref.r, 1e-3},
            };
            // Each search starts again from the site's header, so the order of the table doesn't
            // matter.
            for (const auto& [label, want, tol] : derived) EXPECT_NEAR(After(l, i, label, at), want, tol) << label;
        }
    }
}

TEST(LinkvalVdist, RegularOctahedronAndThreeVertexSite)
{
    bremtok_test::Work_Dir dir("linkval_vdist_regular");
    auto l = Vdist_Listing("srtio3");
    std::size_t i = 0, at = 0;
    while (i < l.size() && l[i].rfind(" Central Atom (Fract. & Cartesian Coord.): Ti ", 0) != 0) ++i;
    // f(6) = 4/3 is the regular octahedron: nothing departs from it.
    EXPECT_EQ(After(l, i, " Volume of the idealized Polyhedron: ", at), After(l, i, " Volume of  coordination Polyhedron: ", at));
    // Exact equality works because the values are parsed from printed, rounded digits.
    for (const char* zero : {" Volume   discrepancy factor (v%)  : ", " Linear eccentricity: ", " Linear  asphericity: ",
                             " Volume eccentricity: ", " Volume  asphericity: "})
        EXPECT_EQ(After(l, i, zero, at), 0.0) << zero;
    // The header is 157 columns, and so is every neighbour line.
    EXPECT_EQ(l[i + 2].size(), 157u);
    EXPECT_EQ(l[i + 3].size(), 157u);
    EXPECT_EQ(l[i + 3].substr(0, 9), "   O     ");

    // O of rutile has three Ti: the volume's failure, no block of results, and 0/0 nowhere.
    l = Vdist_Listing("rutile");
    // l now holds another listing, so the search starts over.
    i = 0;
    while (i < l.size() && l[i].rfind(" Central Atom (Fract. & Cartesian Coord.): O ", 0) != 0) ++i;
    ASSERT_LT(i, l.size());
    EXPECT_EQ(After(l, i, " Coordination number: ", at), 3);
    // at still marks the coordination number row, and the two rows after it are checked by
    // position.
    EXPECT_EQ(l[at + 1], " Polyhedron volume:    0.000");
    EXPECT_EQ(l[at + 2], "         =>The number of vertices for polyhedron volume is less than 4");
    // Runs to the end of the listing, not of the block, so no later site may print a centroid
    // either.
    for (std::size_t k = i; k < l.size(); ++k) {
        EXPECT_EQ(l[k].find("Centroid   coordinates"), std::string::npos);
        EXPECT_EQ(l[k].find("NaN"), std::string::npos);
    }
}

TEST(LinkvalVdist, BondDistributionsAgainstImageDistances)
{
    for (const std::string name : {"srtio3", "rutile", "garnet", "lifepo4"}) {
        SCOPED_TRACE(name);
        bremtok_test::Work_Dir dir("linkval_vdist_bonds_" + name);
        const auto l = Vdist_Listing(name);
        std::size_t i = 0;
        while (i < l.size() && l[i] != "  {--- BONDS DISTRIBUTIONS (UP TO  3.200 ) ---}") ++i;
        ASSERT_LT(i, l.size());
        std::istringstream ref(Fixture(name + "_distributions.txt"));
        std::vector<std::string> want_lines;
        for (std::string r; std::getline(ref, r);) want_lines.push_back(r);
        // Leaves i on the row before the first bond heading, which is where each pair expects it.
        i += 2;
        // Reference and listing advance in step, so a missing or extra row shifts all later
        // comparisons and fails.
        for (std::size_t w = 0; w < want_lines.size(); ++w) {
            std::istringstream in(want_lines[w]);
            std::string word, a, b;
            int count = 0;
            in >> word;
            if (word == "pair") {
                in >> a >> b >> count;
                ASSERT_LT(i + 2, l.size());
                const std::string n = std::to_string(count);
                // The count is right-aligned in four columns: 12 is printed as "  12". A count of
                // more than four digits would make the padding length wrap.
                EXPECT_EQ(l[i + 1], " Bond type: " + Pad2(a) + " - " + Pad2(b) + "      Num: " + std::string(4 - n.size(), ' ') + n);
                EXPECT_EQ(l[i + 2], "  Num. Bonds         Distance");
                i += 3;
            } else {
                ASSERT_LT(i, l.size());
                const auto got = Numbers(l[i]);
                ASSERT_EQ(got.size(), 2u) << l[i];
                // In a row that isn't a pair, the word already read is the number of bonds, and
                // the distance follows it.
                EXPECT_EQ(got[0], std::stoi(word)) << l[i];
                double d = 0;
                in >> d;
                EXPECT_NEAR(got[1], d, 1e-3) << l[i];
                ++i;
            }
        }
        // The blank row and the rule must follow the last reference row at once, so surplus
        // distances in the listing fail here.
        EXPECT_EQ(l[i], "");
        EXPECT_EQ(l[i + 1], "  -----------------------------------------------");
    }
}

}  // namespace
