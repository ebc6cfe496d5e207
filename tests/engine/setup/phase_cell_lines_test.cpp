// The cell lines of a phase in each pattern (Laue class, one cell listing, local axes of
// multipole atoms) and the propagation vectors with the -k that repeat a k.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "engine/setup_listing.h"
#include "halvane/crystal/cell_listing.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/setup/setup_phase.h"

using namespace bremtok::engine;
using namespace bremtok_test;
namespace io = halvane::io;

namespace {

using Lines = std::vector<std::string>;

// Each call destroys the previous working directory and builds a fresh model with one phase that
// contributes to every pattern. The functions under test take indices and no model, so a test must
// finish its checks on one job before it asks for the next.
Job_Model& Cell_Job(const std::string& dir, int patterns)
{
    static std::unique_ptr<Work_Dir> work;
    work.reset();
    // The reset above makes the old directory's destructor run first. A plain assignment would
    // construct the new directory before destroying the old one.
    work = std::make_unique<Work_Dir>(dir);
    Job_Model& m = Setup_Job(patterns, 1);
    for (int p = 1; p <= patterns; ++p) m.Phases.Contributes(1, p) = 1;
    // Three different edges with right angles in P n m a give the Laue class mmm that the expected
    // lines name.
    Set_Phase_Symmetry_And_Cell(1, "P n m a", {5.49f, 7.69f, 5.41f, 90.0f, 90.0f, 90.0f});
    return m;
}

// Patterns 1 to 3 are listed in turn on the same unit, so the position of the cell block among the
// Laue lines shows which call wrote it.
TEST(CellLines, LaueClassPerPatternAndOneCellListing)
{
    Job_Model& m = Cell_Job("cell_lines_three", 3);
    for (int p = 1; p <= 3; ++p) List_Cell_Constraints_And_Local_Axes(1, p);
    const Lines lines = Unit_Lines(7);

    // The reference text comes from the library's own cell writer, so the test does not pin the
    // layout of the cell listing. The unit has to be closed before the file is read back, or
    // buffered lines could be absent.
    EXPECT_EQ(io::Open_Unit(9, "cell.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    halvane::cells::Write_Crystal_Cell(m.Phases.Phase_Cell(1), 9);
    io::Close_Unit(9);
    const Lines cell = Split_Lines(Read_File("cell.out"));
    // An empty reference would let the comparison below succeed without any cell lines in the
    // listing.
    ASSERT_FALSE(cell.empty());

    const std::string laue = " => Cell constraints according to Laue symmetry: mmm  ";
    Lines expected = {"", laue};
    expected.insert(expected.end(), cell.begin(), cell.end());
    // Patterns 2 and 3 add just a blank line and the class, because the cell was already listed
    // with pattern 1.
    expected.insert(expected.end(), {"", laue, "", laue});
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(Unit_Lines(8).empty());
}

// The cell belongs to the first pattern the phase contributes to, not to pattern number 1: with
// pattern 1 switched off, the call for pattern 2 has to write it.
TEST(CellLines, FirstContributingPatternListsTheCell)
{
    Job_Model& m = Cell_Job("cell_lines_second", 2);
    m.Phases.Contributes(1, 1) = 0;
    List_Cell_Constraints_And_Local_Axes(1, 1);
    List_Cell_Constraints_And_Local_Axes(1, 2);
    const Lines lines = Unit_Lines(7);
    EXPECT_GT(lines.size(), 2u);  // pattern 1 writes nothing, pattern 2 the class and the cell
    EXPECT_EQ(lines[1], " => Cell constraints according to Laue symmetry: mmm  ");
}

// The rows of a 3 x 3 block of (3f12.4) lines.
std::array<std::array<double, 3>, 3> Matrix_Rows(const Lines& lines, std::size_t first)
{
    // The zeros remain wherever a line holds fewer than three numbers. The caller must make sure
    // that the lines first to first + 2 exist.
    std::array<std::array<double, 3>, 3> r{};
    for (std::size_t i = 0; i < 3; ++i) {
        std::istringstream in(lines[first + i]);
        in >> r[i][0] >> r[i][1] >> r[i][2];
    }
    return r;
}

// The rotation is checked twice, as printed rows and as the stored matrix, since the two use
// opposite index orders.
TEST(CellLines, LocalAxesOfMultipoleAtoms)
{
    Job_Model& m = Cell_Job("cell_lines_local_axes", 1);
    m.Phases.Nat(1) = 2;
    m.Atoms.Atom(1) = "Mn1";
    m.Atoms.Typ(1) = "MULT";
    // Spc holds the number of the atom's record in Local_Frames, here record 1, which is filled
    // below.
    m.Atoms.Spc(1) = 1;
    m.Atoms.Atom(2) = "O1";
    m.Atoms.Typ(2) = "O";
    Local_Frame& f = m.Atoms.Local_Frames(1);
    f.Angle = 90.0f;
    f.Axis = {0.0f, 0.0f, 1.0f};
    List_Cell_Constraints_And_Local_Axes(1, 1);
    const Lines lines = Unit_Lines(7);
    ASSERT_GE(lines.size(), 6u);
    // The block of Mn1 is the last six lines: a blank, the title, three matrix rows and a blank.
    // O1 has an ordinary type, and a block for it would push these lines out of place.
    const std::size_t at = lines.size() - 6;
    EXPECT_EQ(lines[at], "");
    EXPECT_EQ(lines[at + 1], " => Rotation matrix to local cartesian axis for atom: Mn1     MULT");
    EXPECT_EQ(lines[at + 5], "");
    // Minus 90 degrees about c (Cartesian z of the x-along-a frame): x goes to -y, y to x.
    const auto rows = Matrix_Rows(lines, at + 2);
    // Indexed as printed, [row][column]. The first column (0, -1, 0) is the image of x, the second
    // (1, 0, 0) the image of y.
    const double expected[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(rows[i][j], expected[i][j], 1e-4) << i << j;
            // The swapped indices matter: read the other way round, the matrix would be its
            // transpose, a turn by plus 90 degrees, with the signs of the two off-diagonal terms
            // exchanged.
            EXPECT_NEAR(f.Local_Rotation[j][i], expected[i][j], 1e-6) << i << j;  // [column][row]
        }
    // Three fields of 12 characters, with nothing after them.
    EXPECT_EQ(lines[at + 2].size(), 36u);
}

TEST(CellLines, FramesGivenByAtomsAndRecordsBeyondTheTable)
{
    // A frame line naming atoms the phase lacks: the warning and the unit matrix, no refusal.
    Job_Model& m = Cell_Job("cell_lines_frame_atoms", 1);
    m.Phases.Nat(1) = 1;
    m.Atoms.Atom(1) = "Mn1";
    m.Atoms.Typ(1) = "QUAD";
    m.Atoms.Spc(1) = 2;
    // The record number 2 differs from the atom number 1, so a lookup by atom instead of by Spc
    // would miss this text.
    m.Atoms.Local_Frames(2).Form = -1;
    m.Atoms.Local_Frames(2).Text_Line = "1 2 Mn1 O1 Mn1 O2";
    List_Cell_Constraints_And_Local_Axes(1, 1);
    EXPECT_EQ(m.Error.Read_Error_Code, 0);
    // Compared exactly, because the unit matrix is expected here and not a computed rotation close
    // to it.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_EQ(m.Atoms.Local_Frames(2).Local_Rotation[c][r], c == r ? 1.0f : 0.0f);

    Job_Model& n = Cell_Job("cell_lines_frame_beyond", 1);
    n.Phases.Nat(1) = 1;
    n.Atoms.Atom(1) = "Mn1";
    n.Atoms.Typ(1) = "DIPO";
    // The first number past the end of the table. Unlike the unknown atom names above, this is
    // reported as an error.
    n.Atoms.Spc(1) = N_Local_Frame_Max + 1;
    List_Cell_Constraints_And_Local_Axes(1, 1);
    EXPECT_EQ(n.Error.Error_Lines(1), " => The local-frame record of atom Mn1 lies beyond its table -> Phase#  1");
}

// Stores the list as given and adds no -k itself: for "Y" the caller passes the negatives too.
// Codes go on the first component alone, 11 times the vector number, so vector 3 shows 33.00.
void Set_Vectors(Job_Model& m, const std::vector<std::array<float, 3>>& k, const std::string& augmented)
{
    m.Phases.Nvk(1) = static_cast<Integer>(k.size());
    m.Phases.Nvk_Negative(1) = augmented;
    for (std::size_t v = 0; v < k.size(); ++v)
        for (int c = 0; c < 3; ++c) {
            // The list counts from 0, the phase tables from 1.
            m.Phases.Kvec(1, static_cast<Integer>(v + 1), c + 1) = k[v][c];
            m.Phases.Kvec_Code(1, static_cast<Integer>(v + 1), c + 1) = c == 0 ? 11.0f * static_cast<float>(v + 1) : 0.0f;
        }
}

TEST(PropagationVectors, AugmentedListMarksTheRepeatedMinusK)
{
    Job_Model& m = Cell_Job("kvec_augmented", 1);
    // The second half repeats the first with the sign changed: vector 3 is minus vector 1, and
    // vector 4 is minus vector 2.
    Set_Vectors(m, {{0.5f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.0f}, {-0.3f, 0.0f, -0.5f}}, "Y");
    List_Propagation_Vectors(1);
    EXPECT_EQ(Unit_Lines(7),
              (Lines{"", " => The list of [K] vectors has been augmented with [-K]", "", "",
                     " => Number of propagation vectors [K]+[-K] =   4 -> The effective number may be lower if some Ks are "
                     "equivalent to -K",
                     " => Vector [K]:   1  0.5000  0.0000  0.0000", "          Code:   1   11.00    0.00    0.00",
                     " => Vector [K]:   2  0.3000  0.0000  0.5000", "          Code:   2   22.00    0.00    0.00",
                     " => Vector [K]:   3 -0.5000  0.0000  0.0000 -> Not used (eq. to a previous k-vector)",
                     "          Code:   3   33.00    0.00    0.00",
                     " => Vector [K]:   4 -0.3000  0.0000 -0.5000", "          Code:   4   44.00    0.00    0.00"}));
    // 2k a reciprocal-lattice vector of the primitive lattice for (1/2,0,0) only.
    EXPECT_TRUE(m.Phases.Kvec_Minus_Equiv(1, 1));
    // Twice (0.3, 0, 0.5) is (0.6, 0, 1), which is not a whole-number vector, so k and -k stay
    // distinct and vector 4 remains in use.
    EXPECT_FALSE(m.Phases.Kvec_Minus_Equiv(1, 2));
    EXPECT_TRUE(m.Phases.Kvec_Minus_Equiv(1, 3));
    // Being equivalent to its own -k does not drop a vector. Vector 1 stays, and its later repeat,
    // vector 3, is the one marked unused.
    EXPECT_TRUE(m.Phases.Kvec_Used(1));
    EXPECT_FALSE(m.Phases.Kvec_Used(3));
    EXPECT_TRUE(m.Phases.Kvec_Used(4));
}

TEST(PropagationVectors, GivenListAndCentredLattice)
{
    Job_Model& m = Cell_Job("kvec_given", 1);
    // Replaces the primitive group set by Cell_Job and must come before the listing, because the
    // equivalence test depends on the lattice type.
    Set_Phase_Symmetry_And_Cell(1, "I m m m", {5.0f, 6.0f, 7.0f, 90.0f, 90.0f, 90.0f});
    Set_Vectors(m, {{0.5f, 0.5f, 0.5f}}, "N");
    List_Propagation_Vectors(1);
    EXPECT_EQ(Unit_Lines(7), (Lines{"", " => Number of propagation vectors [K] =   1",
                                    " => Vector [K]:   1  0.5000  0.5000  0.5000",
                                    "          Code:   1   11.00    0.00    0.00"}));
    // (1,1,1) has an odd index sum: no vector of the body-centred reciprocal lattice.
    EXPECT_FALSE(m.Phases.Kvec_Minus_Equiv(1, 1));
    EXPECT_TRUE(m.Phases.Kvec_Used(1));

    // No vectors are set for this job, so not even the line with their number is expected.
    Job_Model& n = Cell_Job("kvec_none", 1);
    List_Propagation_Vectors(1);
    EXPECT_TRUE(Unit_Lines(7).empty());
    EXPECT_EQ(n.Error.Read_Error_Code, 0);
}

}  // namespace
