// Local frames of multipole atoms from four atoms, against numpy in a monoclinic cell; lines
// that cannot be used leave the unit matrix with the warning.
#include "refinement/engine/setup/frame_from_atoms.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "engine/setup_listing.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

// One expected frame. The line is the input as given to Rotation_From_Atoms, two axis numbers and
// four atom labels, and R is the matrix row by row, so element (i, j) is at 3 * i + j.
struct Frame_Case {
    std::string line;
    std::array<double, 9> R{};
};

// The phase of the fixture (cell and atoms) as phase 2, after a phase of one atom, and its frames.
std::vector<Frame_Case> Fixture_Phase(Job_Model& m)
{
    std::vector<Frame_Case> frames;
    std::array<float, 6> cell{};
    Integer a = 1;  // atom 1 belongs to phase 1
    m.Atoms.Atom(1) = "O1";
    m.Phases.Nat(1) = 1;
    for (const std::string& line : Fixture_Lines("frames_from_atoms.txt")) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "cell") {
            for (float& v : cell) in >> v;
        } else if (kind == "atom") {
            std::string label;
            in >> label;
            // The counter is raised before the atom is stored, so the first atom of phase 2 is
            // number 2. A label search that ignored the offset of phase 1 would meet O1 or the
            // wrong coordinates.
            ++a;
            m.Atoms.Atom(a) = label;
            for (Integer s = 1; s <= 3; ++s) in >> m.Atoms.Atom_Par(a, s);
        } else if (kind == "frame") {
            Frame_Case f;
            std::string w;
            for (int k = 0; k < 6; ++k) {
                in >> w;
                // The six words are joined again with single blanks, whatever the spacing in the
                // fixture.
                f.line += (k ? " " : "") + w;
            }
            for (double& v : f.R) in >> v;
            frames.push_back(f);
        }
    }
    // Atom 1 is taken off the count because it belongs to phase 1. The cell is passed on only
    // after the loop, when its line has been read.
    m.Phases.Nat(2) = a - 1;
    Set_Phase_Symmetry_And_Cell(2, "P 1 21/c 1", cell);
    EXPECT_EQ(frames.size(), 4u);
    return frames;
}

// Expansion along the first row. For orthonormal rows the result is +1 for a right-handed frame
// and -1 for a left-handed one.
double Determinant(const Frame_Matrix& R)
{
    return R[0][0] * (R[1][1] * R[2][2] - R[1][2] * R[2][1]) - R[0][1] * (R[1][0] * R[2][2] - R[1][2] * R[2][0]) +
           R[0][2] * (R[1][0] * R[2][1] - R[1][1] * R[2][0]);
}

}  // namespace

TEST(FrameFromAtoms, FramesAgainstNumpy)
{
    Work_Dir dir("frame_atoms_numpy");
    Job_Model& m = Setup_Job(1, 2);
    for (const Frame_Case& f : Fixture_Phase(m)) {
        Frame_Matrix R{};
        ASSERT_TRUE(Rotation_From_Atoms(1, 2, f.line, R)) << f.line;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(R[i][j], f.R[static_cast<std::size_t>(3 * i + j)], 2e-6) << f.line;
        // Axis pairs in cyclic order, 1 2, 2 3 and 3 1, give a right-handed frame. Another order,
        // such as 2 1, gives determinant -1, and that sign is part of the expected result. rfind
        // with position 0 tests only the start of the line.
        const bool right = f.line.rfind("1 2", 0) == 0 || f.line.rfind("2 3", 0) == 0 || f.line.rfind("3 1", 0) == 0;
        EXPECT_NEAR(Determinant(R), right ? 1.0 : -1.0, 1e-5) << f.line;
    }
    EXPECT_TRUE(Unit_Lines(7).empty());
}

TEST(FrameFromAtoms, UnusableLinesGiveTheUnitMatrix)
{
    Work_Dir dir("frame_atoms_unusable");
    // In order: the same axis twice, an axis 0, a first pair made of one atom, the same pair twice
    // and so two parallel directions, an unknown label, a label too few, an axis that is not a
    // number, and an empty line.
    const std::string lines[] = {"3 3 Mn1 O1 O2 O3", "0 1 Mn1 O1 O2 O3",   "1 2 Mn1 Mn1 O2 O3",
                                 "1 2 Mn1 O1 Mn1 O1", "1 2 Mn1 O1 O2 Xx9", "1 2 Mn1 O1 O2",
                                 "a 2 Mn1 O1 O2 O3", ""};
    for (const std::string& line : lines) {
        // A new job for each line keeps unit 7 to the warning of that line alone.
        Job_Model& m = Setup_Job(1, 2);
        Fixture_Phase(m);
        Frame_Matrix R{};
        // An off-diagonal 7 shows that the whole matrix is rewritten on failure, not only its
        // diagonal.
        R[0][1] = 7.0f;
        EXPECT_FALSE(Rotation_From_Atoms(1, 2, line, R)) << line;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(R[i][j], i == j ? 1.0f : 0.0f) << line;
        const auto v = Unit_Lines(7);
        ASSERT_EQ(v.size(), 4u) << line;
        EXPECT_EQ(v[1], "  => WARNING! The given atom information cannot be used for calculating the rotation matrix");
        EXPECT_EQ(v[2], "     The input line is:" + line + " -> The rotation matrix is fixed to be the unit matrix");
    }
}
