// Frames and conversions: the SO4 group of PbSO4 in every input kind rebuilt from its blocks
// against the CIF (numpy and gemmi references), the frame of three points, and the molecules
// whose frame cannot be built.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "bodygen/bodygen_run.h"
#include "common/work_dir.h"

namespace {

using namespace bremtok_test::bodygen;
using Vec = std::array<double, 3>;

// Expected values for the SO4 group; the maps are keyed by labels without padding, and an angle by
// its two end atoms with one space between.
struct Reference {
    Vec cell{};
    std::map<std::string, Vec> site;
    std::map<std::string, double> bond;
    std::map<std::string, double> angle;  // "O1 O2"
    Vec frame{};
};

const Reference& So4()
{
    // The file is read once, on the first call, and shared by the tests after that. If it cannot
    // be opened the maps stay empty, and the lookups with at() throw instead of comparing against
    // zeros.
    static const Reference r = [] {
        Reference r;
        std::ifstream in(std::string(BREMTOK_FIXTURES) + "/so4_reference.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            std::string key, a, b;
            s >> key;
            if (key == "cell") s >> r.cell[0] >> r.cell[1] >> r.cell[2];
            // The operands of >> are evaluated from left to right since C++17, so a already holds
            // the label when it is used as the key.
            if (key == "site") s >> a >> r.site[a][0] >> r.site[a][1] >> r.site[a][2];
            if (key == "frame") s >> r.frame[0] >> r.frame[1] >> r.frame[2];
            if (key == "bond") s >> a >> r.bond[a];
            if (key == "angle") s >> a >> b >> r.angle[a + " " + b];
        }
        return r;
    }();
    return r;
}

// Read_Blocks pads labels to four characters, while the reference keys have no padding: "S   "
// must become "S" before a lookup. A label of blanks gives an empty string.
std::string Trim_Label(const std::string& s)
{
    const std::size_t e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

double Rad(double d) { return d * std::numbers::pi / 180.0; }

// Rz(phi) Ry(theta) Rz(chi) c.
Vec Rotate(const Block& b, const Vec& c)
{
    auto rz = [](double a, const Vec& v) {
        return Vec{std::cos(a) * v[0] - std::sin(a) * v[1], std::sin(a) * v[0] + std::cos(a) * v[1], v[2]};
    };
    auto ry = [](double a, const Vec& v) {
        return Vec{std::cos(a) * v[0] + std::sin(a) * v[2], v[1], -std::sin(a) * v[0] + std::cos(a) * v[2]};
    };
    // The innermost rotation acts first. With phi 0, theta 90 and chi 90, the internal z axis (0,
    // 0, 1) is left alone by chi and turned to (1, 0, 0) by theta.
    return rz(Rad(b.phi), ry(Rad(b.theta), rz(Rad(b.chi), c)));
}

Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The vector must not have zero length, because the components are divided by it.
Vec Unit(const Vec& a)
{
    const double n = std::hypot(a[0], a[1], a[2]);
    return {a[0] / n, a[1] / n, a[2] / n};
}

// The library's Z-matrix torsion is the IUPAC dihedral with the opposite sign.
constexpr double Torsion_Sign = -1.0;

// Internal Cartesian coordinates of every atom of a block: the Z-matrix by the usual
// placement, atom 1 at the origin, 2 on +x, 3 in the xy plane at positive y.
std::vector<Vec> Internal(const Block& b)
{
    std::vector<Vec> out;
    // Any kind other than 0 and 3 is taken as Cartesian, and its coordinates are used as they
    // stand.
    const bool sph = b.kind == 0, zm = b.kind == 3;
    for (std::size_t k = 0; k < b.atoms.size(); ++k) {
        const Block_Atom& a = b.atoms[k];
        // For a spherical block these are r, theta and phi; for a Z-matrix they are distance, bond
        // angle and torsion. Only the torsion changes sign.
        const double d = a.c[0], t = Rad(a.c[1]), p = Rad(a.c[2]) * (zm ? Torsion_Sign : 1.0);
        if (sph) {
            out.push_back({d * std::sin(t) * std::cos(p), d * std::sin(t) * std::sin(p), d * std::cos(t)});
        } else if (!zm) {
            out.push_back(a.c);
        } else if (k == 0) {
            out.push_back({0, 0, 0});
        } else if (k == 1) {
            out.push_back({d, 0, 0});
        } else if (k == 2) {
            // The angle opens from the bond between atoms 1 and 2. Bonded to atom 1, the new atom
            // is measured from +x; bonded to atom 2, from -x, where atom 1 lies. With atom 2 at x
            // = 1.5, d = 2 and an angle of 60 degrees, the second case gives x = 1.5 - 1 = 0.5 and
            // y = 1.732.
            const double x0 = a.refs[0] == 1 ? 0.0 : out[1][0];
            const double s = a.refs[0] == 1 ? 1.0 : -1.0;
            out.push_back({x0 + s * d * std::cos(t), d * std::sin(t), 0});
        } else {
            // A is the atom bonded to, B closes the bond angle and C the torsion. The references
            // count from 1 and must name atoms already placed, since they index out.
            const Vec& A = out[static_cast<std::size_t>(a.refs[0] - 1)];
            const Vec& B = out[static_cast<std::size_t>(a.refs[1] - 1)];
            const Vec& C = out[static_cast<std::size_t>(a.refs[2] - 1)];
            // Local axes at A: bc runs from B to A, n is normal to the plane of the three atoms
            // and m lies in that plane on C's side. The three atoms must not be in line, or the
            // normal has no length.
            const Vec bc = Unit(Sub(A, B)), n = Unit(Cross(Sub(B, C), bc)), m = Cross(n, bc);
            // The minus sign turns the step back towards B for angles below 90 degrees. With C (0,
            // 1, 0), B (0, 0, 0), A (1, 0, 0), d = 1, an angle of 90 and torsion 0, the atom lands
            // at (1, 1, 0), on the same side as C.
            const Vec l{-d * std::cos(t), d * std::sin(t) * std::cos(p), d * std::sin(t) * std::sin(p)};
            out.push_back({A[0] + bc[0] * l[0] + m[0] * l[1] + n[0] * l[2], A[1] + bc[1] * l[0] + m[1] * l[1] + n[1] * l[2],
                           A[2] + bc[2] * l[0] + m[2] * l[1] + n[2] * l[2]});
        }
    }
    return out;
}

// A fixture that cannot be opened gives an empty string, which the molecule count check in the
// test then has to catch.
std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct So4_Case {
    const char* file;
    bool rebuilds;  // whether the input's internal frame is that of XYZ_Frame
};

// GoogleTest finds this overload by the argument's type and shows the file name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const So4_Case& c, std::ostream* os) { *os << c.file; }

class Bodygen_So4 : public ::testing::TestWithParam<So4_Case> {};

TEST_P(Bodygen_So4, BlocksRebuildTheGroupAndCarryItsZmatrix)
{
    const Reference& ref = So4();
    const Bodygen_Run r = Run_Bodygen(Fixture(GetParam().file));
    ASSERT_EQ(r.job->Molecule_Count, 1);
    EXPECT_EQ(r.tpcr.find(" => ERROR for Molecule #"), std::string::npos) << r.tpcr;
    const std::vector<Block> blocks = Read_Blocks(r.tpcr);
    // The checks below index three blocks, so a different number has to stop the test here.
    ASSERT_EQ(blocks.size(), 3u) << r.tpcr;

    // P6 and KIND in the order the blocks are written: spherical, Cartesian, Z-matrix. The
    // Z-matrix block has P6 = 4.
    const std::array<std::pair<double, int>, 3> p6_kind{{{1.0, 0}, {1.0, 1}, {4.0, 3}}};
    for (std::size_t q = 0; q < 3; ++q) {
        const Block& b = blocks[q];
        SCOPED_TRACE(b.title);
        EXPECT_EQ(b.p6, p6_kind[q].first);
        EXPECT_EQ(b.kind, p6_kind[q].second);
        EXPECT_EQ(b.deg, 1);
        ASSERT_EQ(b.atoms.size(), 5u);
        // Inputs with another internal frame still have P6, KIND, DEG and the number of atoms
        // checked.
        if (!GetParam().rebuilds) continue;
        // Every entry carries the fractional position; the block's own values must give it back.
        const std::vector<Vec> c = Internal(b);
        for (std::size_t k = 0; k < 5; ++k) {
            const Vec want = ref.site.at(Trim_Label(b.atoms[k].label));
            const Vec rc = Rotate(b, c[k]);
            for (std::size_t j = 0; j < 3; ++j) {
                EXPECT_NEAR(b.atoms[k].x[j], want[j], 2e-4) << b.atoms[k].label;
                // The rotated offset is a length, and dividing by the cell edge makes it a
                // fraction: 1.5 along an edge of 6 adds 0.25. Dividing axis by axis like this
                // holds for orthogonal cells only.
                EXPECT_NEAR(b.centre[j] + rc[j] / ref.cell[j], want[j], 2e-4) << b.atoms[k].label << " axis " << j;
            }
        }
    }

    // The Z-matrix: every O bonded to S, distances and O-S-O angles as in the structure.
    const Block& z = blocks[2];
    // S must come first, because the loop below takes atom 1 as the partner of the bonds and the
    // vertex of the angles.
    EXPECT_EQ(Trim_Label(z.atoms[0].label), "S");
    for (std::size_t k = 1; k < 5; ++k) {
        const std::string o(Trim_Label(z.atoms[k].label));
        EXPECT_NEAR(z.atoms[k].c[0], ref.bond.at(o), 1e-4) << o;
        // The second atom has a distance but no angle, as there is no third atom yet to measure it
        // from.
        if (k < 2) continue;
        ASSERT_EQ(z.atoms[k].refs[0], 1) << o;
        // The second reference names the atom at the other end of the angle, which may be any O
        // placed earlier.
        const std::string other(Trim_Label(z.atoms[static_cast<std::size_t>(z.atoms[k].refs[1] - 1)].label));
        // An angle is the same read from either end, but the reference holds a pair under one key,
        // so both "O1 O2" and "O2 O1" are tried.
        const auto it = ref.angle.count(other + " " + o) ? ref.angle.find(other + " " + o) : ref.angle.find(o + " " + other);
        ASSERT_NE(it, ref.angle.end()) << o << " " << other;
        EXPECT_NEAR(z.atoms[k].c[1], it->second, 2e-3) << o;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Bodygen_So4,
                         ::testing::Values(So4_Case{"so4_molex_f.kvf", true}, So4_Case{"so4_mole_f.kvf", true},
                                           So4_Case{"so4_molex_c.kvf", true}, So4_Case{"so4_mole_c.kvf", true},
                                           So4_Case{"so4_molex_z.kvf", false}, So4_Case{"so4_mole_z.kvf", false}),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             // Test names may hold only letters, digits and underscores, so the
                             // extension is cut: "so4_molex_f.kvf" becomes "so4_molex_f".
                             return n.substr(0, n.find('.'));
                         });

TEST(BodygenFrames, FrameOfThreePointsInAnOrthogonalCell)
{
    const Bodygen_Run r = Run_Bodygen("CELL 4 5 6 90 90 90\nMOLE 3 m C\nA C 0 0 0\nB C 1.5 0 0\nC C 0 1.5 0\n"
                              "XYZ_Frame 0.5 0 0  0 0.5 0  0 0 0\n");
    // P1-P3 lies along a, so z is (1, 0, 0). P2-P3 lies along b, already perpendicular to z, so x
    // is (0, 1, 0), and y = z cross x is (0, 0, 1). These axes are the columns of the expected
    // matrix, and the cell edges 4, 5 and 6 form the diagonal of the last one.
    EXPECT_NE(r.tpcr.find(" => INPUT MOLECULE # 1\n"
                          "  Conversion of Fractional coordinates to internal coordinates given P1,P2,P3\n"
                          "  z//P1-P3, x within the plane (P1-P3,P2-P3), y completes the direct frame \n\n"
                          " => Euler Matrix (get_euler_from_fract)                      Input Points"
                          "                      Fractional to Cartesian\n"
                          "             0.00000   0.00000   1.00000             0.50000   0.00000   0.00000"
                          "             4.00000   0.00000   0.00000\n"
                          "             1.00000   0.00000   0.00000             0.00000   0.50000   0.00000"
                          "             0.00000   5.00000   0.00000\n"
                          "             0.00000   1.00000   0.00000             0.00000   0.00000   0.00000"
                          "             0.00000   0.00000   6.00000\n"),
              std::string::npos)
        << r.tpcr;
    const auto& m = r.job->Input_Molecules[0];
    // Orient holds phi, theta and chi in that order, whereas a block prints THETA before PHI.
    EXPECT_NEAR(m.Orient[0], 0.0f, 1e-4f);
    EXPECT_NEAR(m.Orient[1], 90.0f, 1e-4f);
    EXPECT_NEAR(m.Orient[2], 90.0f, 1e-4f);
    EXPECT_EQ(m.Centre, (halvane::math3d::Vec3_SP{0, 0, 0}));
    EXPECT_TRUE(m.In_Crystal);
    const std::vector<Block> blocks = Read_Blocks(r.tpcr);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_NEAR(blocks[0].theta, 90.0, 1e-3);
    EXPECT_NEAR(blocks[0].phi, 0.0, 1e-3);
    EXPECT_NEAR(blocks[0].chi, 90.0, 1e-3);
}

TEST(BodygenFrames, PointsWithoutFrameAndFramesWithoutCellGiveNoBlocks)
{
    struct Case {
        const char* kvf;
        const char* message;
    };
    // In the first case P1 equals P3, so z has no direction. In the second the three points are in
    // line along a and span no plane. In the third the points are sound but there is no cell to
    // turn fractions into lengths.
    const Case cases[] = {
        {"CELL 4 5 6 90 90 90\nMOLE 3 m C\nA C 0 0 0\nB C 1.5 0 0\nC C 0 1.5 0\nXYZ_Frame 0.5 0 0 0 0.5 0 0.5 0 0\n",
         "   The points of XYZ_Frame define no reference frame: no rigid-body blocks\n"},
        {"CELL 4 5 6 90 90 90\nMOLE 3 m C\nA C 0 0 0\nB C 1.5 0 0\nC C 0 1.5 0\nXYZ_Frame 0.5 0 0 0.25 0 0 0 0 0\n",
         "   The points of XYZ_Frame define no reference frame: no rigid-body blocks\n"},
        {"MOLE 3 m C\nA C 0 0 0\nB C 1.5 0 0\nC C 0 1.5 0\nXYZ_Frame 0.5 0 0 0 0.5 0 0 0 0\n",
         "   No cell given for the points of XYZ_Frame: no rigid-body blocks\n"},
    };
    for (const Case& c : cases) {
        const Bodygen_Run r = Run_Bodygen(c.kvf);
        EXPECT_NE(r.tpcr.find(std::string(" => ERROR for Molecule # 1\n") + c.message), std::string::npos) << r.tpcr;
        // The console indents the message by one space more than the .tpcr text does.
        EXPECT_NE(r.console.find(std::string(" => ERROR for Molecule # 1\n ") + c.message), std::string::npos);
        // A direction made from a zero length would print as not-a-number, so both spellings are
        // ruled out.
        EXPECT_EQ(r.tpcr.find("nan"), std::string::npos);
        EXPECT_EQ(r.tpcr.find("NaN"), std::string::npos);
        EXPECT_TRUE(Read_Blocks(r.tpcr).empty());
    }
}

TEST(BodygenFrames, FailedConversionDropsItsBlockOnly)
{
    // A placed Cartesian molecule whose first atom is off the origin needs a cell for its
    // Z-matrix, which the conversion does not pass.
    const Bodygen_Run r = Run_Bodygen("CELL 4 5 6 90 90 90\nMOLEX 3 m C\n0 0 0 0 0 0 P NONE\n0 0 0 0 0 0\n"
                              "A C 0.5 0 0\nB C 1.5 0 0\nC C 0 1.5 0\nXYZ_Frame 0.5 0 0 0 0.5 0 0 0 0\n"
                              "MOLE 3 n F\nA C 0 0 0\nB C 0.3 0 0\nC C 0 0.3 0\nXYZ_Frame 0.3 0 0 0 0.3 0 0 0 0\n");
    EXPECT_NE(r.tpcr.find(" => ERROR for Molecule # 1\n   Error in Cartesian_to_Zmatrix: First atom not at the origin"
                          " => a cell has to be provided\n\n"),
              std::string::npos)
        << r.tpcr;
    EXPECT_EQ(r.tpcr.find(" => ERROR for Molecule # 2"), std::string::npos);
    const std::vector<Block> blocks = Read_Blocks(r.tpcr);
    // Molecule 1 keeps its spherical and Cartesian blocks and molecule 2 has all three, so index 2
    // is where the second molecule starts.
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[0].kind, 0);
    EXPECT_EQ(blocks[1].kind, 1);
    EXPECT_EQ(blocks[2].kind, 0);
    EXPECT_EQ(blocks[4].kind, 3);
}

TEST(BodygenFrames, MoleculesWithoutFrameAreOnlyListed)
{
    const Bodygen_Run r = Run_Bodygen("CELL 4 5 6 90 90 90\nMOLE 3 m F\nA C 0 0 0\nB C 0.3 0 0\nC C 0 0.3 0\n"
                              "XYZ_Frame 0.3 0 0 0 0.3 0 0 0 0\nMOLE 3 n F\nA C 0 0 0\nB C 0.3 0 0\nC C 0 0.3 0\n");
    // Molecule 1 has its frame and must not be named in the console; the number is right-aligned
    // in twelve columns.
    EXPECT_EQ(r.console.find("molecule #           1"), std::string::npos);
    EXPECT_NE(r.console.find(" => No XYZ_Frame instruction has been given for molecule #           2\n"), std::string::npos);
    EXPECT_NE(r.console.find(" => Transformation to Z-matrix of molecule #           2\n"), std::string::npos);
    // All three blocks belong to molecule 1. Molecule 2 is converted and listed on the console,
    // but adds nothing here.
    EXPECT_EQ(Read_Blocks(r.tpcr).size(), 3u);
    EXPECT_EQ(r.tpcr.find(" => OUTPUT MOLECULE # 2"), std::string::npos);
}

}  // namespace

namespace {

TEST(BodygenFrames, TenMoleculesNumberedInTwoColumns)
{
    std::string kvf = "CELL 4 5 6 90 90 90\n";
    // The tenth molecule has P1 equal to P2, so both directions from P3 coincide and span no
    // plane. It fails on purpose, to show a two-digit number in an error line.
    for (int k = 1; k <= 10; ++k)
        kvf += "MOLE 3 m" + std::to_string(k) + " F\nA C 0 0 0\nB C 0.3 0 0\nC C 0 0.3 0\n" +
               (k == 10 ? "XYZ_Frame 0.3 0 0 0.3 0 0 0 0 0\n" : "XYZ_Frame 0.3 0 0 0 0.3 0 0 0 0\n");
    const Bodygen_Run r = Run_Bodygen(kvf);
    ASSERT_EQ(r.job->Molecule_Count, 10);
    EXPECT_NE(r.tpcr.find(" => INPUT MOLECULE # 9\n"), std::string::npos);
    EXPECT_NE(r.tpcr.find(" => OUTPUT MOLECULE # 9\n"), std::string::npos);
    EXPECT_NE(r.tpcr.find(" => ERROR for Molecule #10\n"), std::string::npos);
    // Nine molecules with three blocks apiece; the tenth adds none.
    EXPECT_EQ(Read_Blocks(r.tpcr).size(), 27u);
}

}  // namespace
