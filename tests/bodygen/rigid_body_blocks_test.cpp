// The block writer: exact columns against golden text (labels brk2k reads, the kvf's as remarks),
// which blocks a failure leaves out, and the number of lines a molecule adds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/structure/molecule_type.h"
#include "tools/bodygen/rigid_body_blocks.h"

namespace {

namespace bg = bremtok::bodygen;
namespace mol = halvane::molecules;

// Builds a molecule of n atoms with its coordinates and B values left to the caller. The first
// label is longer than the four columns of a block, so it has to appear as a remark.
mol::Molecule_Type Molecule(int n, halvane::math3d::Vec3_SP orient, halvane::math3d::Vec3_SP centre)
{
    mol::Molecule_Type m;
    // The allocation comes first because the loop below writes the atom arrays by index.
    mol::Allocate_Molecule(m, n);
    m.Orient = orient;
    m.Centre = centre;
    for (int k = 0; k < n; ++k) {
        m.Atom_Label[static_cast<std::size_t>(k)] = k == 0 ? "C1ABCDEF" : "C" + std::to_string(k + 1);
        m.Atom_Symbol[static_cast<std::size_t>(k)] = k == 0 ? "C" : "O";
        m.Occ[static_cast<std::size_t>(k)] = 1.0f;
    }
    return m;
}

// The kinds get different angles, centres and B values, so that a value taken from the wrong
// molecule shows up in the golden text.
bg::Converted_Molecules Two_Atoms()
{
    bg::Converted_Molecules w;
    w.Fractional_Molecule = Molecule(2, {0, 0, 0}, {0, 0, 0});
    w.Fractional_Molecule.Coords = {{0.1f, 0.2f, 0.3f}, {-0.15f, 0.5f, 1.25f}};
    w.Fractional_Molecule.Biso = {0.5f, 7.0f};
    w.Spherical_Molecule = Molecule(2, {10, 20, 30}, {0.25f, 0.5f, 0.75f});
    w.Spherical_Molecule.Coords = {{0, 0, 0}, {1.54f, 109.471f, -123.456f}};
    // Neither value is printed as it stands. The first atom's B comes from the fractional
    // molecule, 0.5 and not 0.6, and 1234.00000 needs ten characters in a field of nine, which
    // gives asterisks.
    w.Spherical_Molecule.Biso = {0.6f, 1234.0f};
    w.Spherical_Molecule.Occ = {1.0f, 0.25f};
    w.Cartesian_Molecule = Molecule(2, {11, 21, 31}, {0.1f, 0.2f, 0.3f});
    w.Cartesian_Molecule.Coords = {{0, 0, 0}, {1.23456f, -0.5f, 2.25f}};
    w.Cartesian_Molecule.Biso = {0.5f, 1.5f};
    w.Zmatrix_Molecule = Molecule(2, {12, 22, 32}, {0, 0, 0});
    w.Zmatrix_Molecule.Coords = {{0, 0, 0}, {1.54f, 0, 0}};
    // Atom 2 is bonded to atom 1 and has no angle or torsion reference.
    w.Zmatrix_Molecule.Connect = {{0, 0, 0}, {1, 0, 0}};
    return w;
}

// Returns the text written for w. The capture and the writer must use the same unit number, or the
// result would stay empty.
std::string Blocks(const bg::Converted_Molecules& w, bg::Failed_Kinds failed = {})
{
    bremtok_test::Unit_Capture out(60);
    bg::Write_Rigid_Body_Blocks(w, failed, 60);
    return out.text();
}

// The lines of zeros sit under the value lines and match their fields: eight and seven for the
// first atom, five and three for the later ones.
const std::string Zeros8 = std::string(11, ' ') + "     0.00     0.00     0.00     0.00     0.00     0.00     0.00     0.00\n";
const std::string Zeros7 = "       0.00     0.00     0.00     0.00     0.00     0.00     0.00\n";
const std::string Zeros5 = std::string(11, ' ') + "     0.00     0.00     0.00     0.00     0.00\n";
const std::string Zeros3 = "       0.00     0.00     0.00\n";

TEST(BodygenBlocks, ColumnsOfEveryBlock)
{
    const std::string text = Blocks(Two_Atoms());
    // The literals are split at the column borders. Distances have five decimals and angles three;
    // the first atom carries P6, THETA, PHI, the centre and CHI for the whole block.
    const std::string spherical =
        "\n => Spherical internal coordinates r,the,phi\n\n"
        "!Atom Typ       x        y        z         B      Occ       P6     THETA     PHI  Spc\n"
        "!  r/xc/rho the/yc/phi phi/zc/z   X0       Y0       Z0      CHI    P16:SAT   DEG  KIND\n"
        "C1   C     " "  0.10000" "  0.20000" "  0.30000" "  0.50000" "  1.00000" "  1.00000" "   20.000" "   10.000" "  0  ! C1ABCDEF\n" +
        Zeros8 +
        "  " "  0.00000" "    0.000" "    0.000" "  0.25000" "  0.50000" "  0.75000" "   30.000" "    0.000" "     1" "     0\n" +
        Zeros7 +
        "C2   O     " " -0.15000" "  0.50000" "  1.25000" "*********" "  0.25000" "                    " " 0 0 0 " "  0\n" +
        Zeros5 +
        "  " "  1.54000" "  109.471" " -123.456\n" + Zeros3;
    // The formats are those of the spherical block, so yc and zc have three decimals although they
    // are lengths: -0.5 prints as -0.500.
    const std::string cartesian =
        "\n => Cartesian internal coordinates xc,yc,zc\n\n"
        "!Atom Typ       x        y        z         B      Occ       P6     THETA     PHI  Spc\n"
        "!  r/xc/rho the/yc/phi phi/zc/z   X0       Y0       Z0      CHI    P16:SAT   DEG  KIND\n"
        "C1   C     " "  0.10000" "  0.20000" "  0.30000" "  0.50000" "  1.00000" "  1.00000" "   21.000" "   11.000" "  0  ! C1ABCDEF\n" +
        Zeros8 +
        "  " "  0.00000" "    0.000" "    0.000" "  0.10000" "  0.20000" "  0.30000" "   31.000" "    0.000" "     1" "     1\n" +
        Zeros7 +
        "C2   O     " " -0.15000" "  0.50000" "  1.25000" "  1.50000" "  1.00000" "                    " " 0 0 0 " "  0\n" +
        Zeros5 +
        "  " "  1.23456" "   -0.500" "    2.250\n" + Zeros3;
    // The second heading line differs, and the later atoms have three connectivity numbers of four
    // columns where the other blocks print "0 0 0". B is 0 for atom 2 because Two_Atoms sets none
    // for this molecule.
    const std::string zmatrix =
        "\n => Z-matrix type: distance - bond angle - torsion angle\n\n"
        "!Atom Typ       x        y        z         B      Occ       P6     THETA     PHI  Spc\n"
        "!   dist   Bond-ang  Torsion-ang  X0       Y0       Z0      CHI    Connectiv DEG  KIND\n"
        "C1   C     " "  0.10000" "  0.20000" "  0.30000" "  0.50000" "  1.00000" "  4.00000" "   22.000" "   12.000" "  0  ! C1ABCDEF\n" +
        Zeros8 +
        "  " "  0.00000" "    0.000" "    0.000" "  0.00000" "  0.00000" "  0.00000" "   32.000" "    0.000" "     1" "     3\n" +
        Zeros7 +
        "C2   O     " " -0.15000" "  0.50000" "  1.25000" "  0.00000" "  1.00000" "        " "   1   0   0" "       " "  0\n" +
        Zeros5 +
        "  " "  1.54000" "    0.000" "    0.000\n" + Zeros3;
    // Comparing the whole text also fixes the order of the blocks and rules out extra lines
    // between or after them.
    EXPECT_EQ(text, spherical + cartesian + zmatrix);
}

TEST(BodygenBlocks, FailuresAndEmptyMoleculesLeaveTheirBlocksOut)
{
    struct Case {
        std::vector<int> failed;
        bool empty_zmatrix;
        std::vector<std::string> titles;
    };
    const std::string s = " => Spherical", c = " => Cartesian", z = " => Z-matrix";
    // The failed indices are 1 for fractional, 2 for spherical, 3 for Cartesian and 4 for the
    // Z-matrix. Index 1 removes all the blocks, since they take their positions from the
    // fractional molecule.
    const Case cases[] = {
        {{}, false, {s, c, z}},       {{2}, false, {c, z}},  {{3}, false, {s, z}},
        {{4}, false, {s, c}},         {{2, 4}, false, {c}},  {{1}, false, {}},
        {{}, true, {s, c}},           {{3}, true, {s}},
    };
    for (const Case& k : cases) {
        bg::Converted_Molecules w = Two_Atoms();
        // Allocating without a count empties the molecule, which must drop its block even though
        // no failure is flagged.
        if (k.empty_zmatrix) mol::Allocate_Molecule(w.Zmatrix_Molecule);
        bg::Failed_Kinds failed{};
        for (int f : k.failed) failed[static_cast<std::size_t>(f)] = true;
        const std::string text = Blocks(w, failed);
        // Titles are cut at the first space after the arrow, so " => Spherical internal
        // coordinates" is compared as " => Spherical".
        std::vector<std::string> titles;
        for (const std::string& line : bremtok_test::Lines_Of(text))
            if (line.rfind(" => ", 0) == 0) titles.push_back(line.substr(0, line.find(' ', 4)));
        EXPECT_EQ(titles, k.titles) << text;
    }
    // Without a fractional molecule no block has its coordinates.
    bg::Converted_Molecules w = Two_Atoms();
    mol::Allocate_Molecule(w.Fractional_Molecule);
    EXPECT_EQ(Blocks(w), "");
}

TEST(BodygenBlocks, LinesPerMolecule)
{
    for (int n : {1, 2, 3, 7}) {
        bg::Converted_Molecules w;
        w.Fractional_Molecule = Molecule(n, {}, {});
        w.Spherical_Molecule = Molecule(n, {}, {});
        w.Cartesian_Molecule = Molecule(n, {}, {});
        w.Zmatrix_Molecule = Molecule(n, {}, {});
        const std::string text = Blocks(w);
        // A block has five lines of heading, counting the blank ones around the title, and four
        // per atom. One atom gives 3 * (5 + 4) = 27 lines and two give 39.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 * (5 + 4 * n)) << n;
    }
}

}  // namespace
