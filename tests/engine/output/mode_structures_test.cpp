// Symmetry-mode structures: positions and standard deviations of the final structure, the .kvf file, the single-mode and single-representation files chosen by the selection codes, arrows and their scale, and the stored final positions.
#include "refinement/engine/output/mode_structures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/open_files.h"

using namespace bremtok::engine;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
namespace io = halvane::io;

namespace {

// Job xy, phase 1 (Jbt 6, P 1, cubic a = 4): Ti1 at 0,0,0 and O1 at 1/2,1/2,0; four modes
//   1 Ti1 GM1+ (1,0,0) x 0.1, amplitude 0.2 refined (parameter 1, sigma 0.05)
//   2 O1  X2   (0,1,0) x 1,   amplitude 0.01
//   3 Ti1 GM1+ (0,0,1) x 0.5, amplitude 0.1
//   4 O1  X2   (1,0,0) x 1,   amplitude 0
void Mode_Job(const std::vector<Integer>& selection)
{
    Job_Model& m = New_Job_Model();
    // The dimensions and the numbers of patterns and phases are set before Allocate_Job_Arrays,
    // which takes no arguments and has to find its sizes in the job.
    m.Dimensions.MaxPOINT = 2;
    m.Dimensions.MaxREFLX = 2;
    m.Dimensions.MaxPARAM = 4;
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = 1;
    Allocate_Job_Arrays();
    // The name at index 0 is the stem of the output files: with phase 1 it gives xy_1.kvf and
    // xy_1_mode_1.vsr.
    m.Patterns.Data_File_Name(0) = "xy";
    Phase_Setup& ph = m.Phases;
    ph.Jbt(1) = 6;
    ph.Nat(1) = 2;
    ph.Phase_Name(1) = "modes";
    // The two limits and the tolerance come back in the DMAX and TOL lines of the .kvf file.
    ph.Max_Dist(1) = 3.0f;
    ph.Max_Angle(1) = 2.5f;
    ph.Bvs_Tolerance(1) = 20.0f;
    halvane::symmetry::Set_SpaceGroup("P 1", ph.Spg(1));
    halvane::cells::Set_Crystal_Cell({4.0f, 4.0f, 4.0f}, {90.0f, 90.0f, 90.0f}, ph.Phase_Cell(1));
    // The cell is held twice, as the phase's crystal cell above and as parameters per pattern
    // here: 1 to 3 are the lengths, 4 to 6 the angles. Both must describe the same cell.
    for (int k = 1; k <= 6; ++k) m.Phase_Params.Cell_Pattern(k, 1, 1) = k <= 3 ? 4.0f : 90.0f;
    Phase_Atoms& at = m.Atoms;
    at.Atom(1) = "Ti1";
    at.Typ(1) = "TI";
    at.Atom(2) = "O1";
    at.Typ(2) = "O";
    at.Atom_Par(2, 1) = 0.5f;
    at.Atom_Par(2, 2) = 0.5f;
    for (Integer a = 1; a <= 2; ++a) {
        // Columns 4 and 5 are the Biso and Occ of the atom strings, printed as 0.50000 and
        // 1.00000.
        at.Atom_Par(a, 4) = 0.5f;
        at.Atom_Par(a, 5) = 1.0f;
    }
    at.Pol_Vector.allocate(4, 1);
    const Mode_Vector records[] = {{1, "Ti1", "GM1+", 0.1f, {1, 0, 0}},
                                   {2, "O1", "X2", 1.0f, {0, 1, 0}},
                                   {3, "Ti1", "GM1+", 0.5f, {0, 0, 1}},
                                   {4, "O1", "X2", 1.0f, {1, 0, 0}}};
    const Real amplitudes[] = {0.2f, 0.01f, 0.1f, 0.0f};
    at.N_vector_modes(1) = 4;
    at.N_Amp(1) = 4;
    for (Integer r = 1; r <= 4; ++r) {
        at.Pol_Vector(r, 1) = records[r - 1];
        at.Amp_Name(r, 1) = "A" + std::to_string(r);
        // Amplitude r lies in slot First_Amplitude_Slot - 1 + r, so the first one falls on
        // First_Amplitude_Slot itself.
        m.Phase_Params.Phase_Par(1, First_Amplitude_Slot - 1 + r, 1) = amplitudes[r - 1];
        // The selection must hold at least four codes, one for each mode, because the index is not
        // checked.
        at.Amp_Select(r, 1) = selection[static_cast<std::size_t>(r - 1)];
    }
    // Ties the first amplitude to refined parameter 1, whose value repeats the 0.2 above and whose
    // sigma is 0.05. The other amplitudes get no parameter number, so they add nothing to a
    // standard deviation.
    m.Phase_Params.Phase_Par_Number(1, First_Amplitude_Slot, 1) = 1;
    m.Refined.VALX(1) = 0.2f;
    m.Refined.SVALX(1) = 0.05f;
}

// Runs the writer on the job prepared by Mode_Job and returns the listing; the other files stay in
// the working directory for the test to read. Both units are opened first because the writer puts
// text into the listing and the summary.
std::string Run_Modes()
{
    EXPECT_EQ(io::Open_Unit(Listing_Unit, "xy.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    EXPECT_EQ(io::Open_Unit(Summary_Unit, "xy.sum", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    EXPECT_TRUE(Write_Mode_Structures(1));
    // Closed before the read, so that buffered text is in the file.
    io::Close_Unit(Listing_Unit);
    io::Close_Unit(Summary_Unit);
    return Read_File("xy.out");
}

// Compares whole lines, so column widths and trailing blanks count as well.
bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(ModeStructures, FinalStructureKvfAndStoredPositions)
{
    Work_Dir dir("mode_structures_final");
    Mode_Job({1, -1, 0, -1});
    const std::vector<std::string> out = Lines_Of(Run_Modes());
    const std::vector<std::string> kvf = Lines_Of(Read_File("xy_1.kvf"));
    // Ti1 moves by 0.2 x 0.1 along x (sigma 0.1 x 0.05) and by 0.1 x 0.5 along z (fixed).
    const std::string ti = "Atom Ti1    TI     0.020(5)      0.00000       0.05000       0.50000       1.00000";
    // O1 moves along y only, 0.5 + 0.01 x 1 = 0.51, since the amplitude of its x mode is zero.
    // Neither amplitude is refined, so no sigma appears in brackets.
    const std::string o = "Atom O1     O      0.50000       0.51000       0.00000       0.50000       1.00000";
    const std::vector<std::string> expected = {"!",
                                               "Title  KVF-file generated from Bremtok for phase: modes",
                                               "CELL  4.00000  4.00000  4.00000  90.00000  90.00000  90.00000",
                                               "!",
                                               "SpGR  P 1",
                                               "!",
                                               "!  Atom-strings in the order: Label, Species, x, y, z, Biso, Occ [,2*Spin, charge]",
                                               ti,
                                               o,
                                               "!",
                                               "!   Linkval instructions ",
                                               "DISTANCE ",
                                               "RESTRAINTS ",
                                               "DMAX   3.0000  2.5000",
                                               "TOL   20.0000"};
    // Comparing the whole vectors fixes the order and number of the lines too.
    EXPECT_EQ(kvf, expected);
    // The shift in fractions times the cell edge, sqrt(0.02^2 + 0.05^2) x 4 = 0.2154. One factor
    // is enough only because the cell is cubic.
    const Real d = std::sqrt(0.02f * 0.02f + 0.05f * 0.05f) * 4.0f;
    // The listing puts five blanks before the atom string, pads it to 87 columns and adds the
    // three shifts and the distance.
    EXPECT_TRUE(Has(out, "     " + halvane::text::Pad(ti, 87) + io::Format("(3f10.5,f12.5)", {0.02f, 0.0f, 0.05f, d})));
    EXPECT_TRUE(Has(Lines_Of(Read_File("xy.sum")), "     " + ti));
    // The call changes the job: the parent positions are replaced by the final ones, so each test
    // builds a fresh job with Mode_Job before it runs the writer.
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(1, 1), 0.02f);
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(1, 3), 0.05f);
    EXPECT_FLOAT_EQ(Job().Atoms.Atom_Par(2, 2), 0.51f);
}

TEST(ModeStructures, SelectionCodesChooseFilesAndArrows)
{
    Work_Dir dir("mode_structures_select");
    // Codes 1 and 0 give modes 1 and 3 a file, with arrows for code 1 only; -1 leaves modes 2 and
    // 4 without one.
    Mode_Job({1, -1, 0, -1});
    const std::vector<std::string> out = Lines_Of(Run_Modes());
    EXPECT_TRUE(std::filesystem::exists("xy_1_mode_1.vsr"));
    EXPECT_FALSE(std::filesystem::exists("xy_1_mode_2.vsr"));
    EXPECT_TRUE(std::filesystem::exists("xy_1_mode_3.vsr"));
    EXPECT_FALSE(std::filesystem::exists("xy_1_mode_4.vsr"));
    // Every mode has its listing block.
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(Has(out, io::Format("(a,i3,a,f10.5)", {" => Structure corresponding to the single mode #", i,
                                                           " with amplitude A" + std::to_string(i) + " :",
                                                           std::vector<Real>{0.2f, 0.01f, 0.1f, 0.0f}[static_cast<std::size_t>(i - 1)]})))
            << i;
    const std::vector<std::string> one = Lines_Of(Read_File("xy_1_mode_1.vsr"));
    ASSERT_GE(one.size(), 6u);
    EXPECT_EQ(one[0], "!Title: Structure corresponding to the single mode #  1 with amplitude A1 :   0.20000");
    EXPECT_EQ(one[3], "box -0.29 1.29  -0.31 1.31 -0.25 1.25");
    // The parent positions with arrows: D = 10 d a, scaled by 1.2 over the largest.
    EXPECT_EQ(one[4], "Atom Ti1    TI   0.00000     0.00000     0.00000  ");
    EXPECT_TRUE(Has(one, "arrow_disp"));
    // Ti1 moves by 0.02, so D = 10 x 0.02 x 4 = 0.8 and the scale is 1.2 / 0.8 = 1.5. The SKP line
    // holds the unscaled 0.8.
    EXPECT_TRUE(Has(one, "MATOM Ti1    TI     0.00000   0.00000   0.00000   Scale   1.5000"));
    EXPECT_TRUE(Has(one, "SKP    1   1        0.80000   0.00000   0.00000  0.00000  0.00000  0.00000    0.00000"));
    EXPECT_TRUE(Has(one, halvane::text::Pad("MSYM u,v,w, 0.0", 80)));  // operator lines keep 80 columns
    const std::vector<std::string> three = Lines_Of(Read_File("xy_1_mode_3.vsr"));
    // With code 0 the atom itself is shown displaced, here z = 0.1 x 0.5 = 0.05, while the arrow
    // file of mode 1 keeps it at the parent position.
    EXPECT_FALSE(Has(three, "arrow_disp"));
    EXPECT_EQ(three[4], "Atom Ti1    TI   0.00000     0.00000     0.05000  ");
}

TEST(ModeStructures, RepresentationsAndGlobalAmplitudes)
{
    Work_Dir dir("mode_structures_irreps");
    // Code 2 in the first place asks for one file per representation, so modes 1 and 3 are
    // combined in GM1+ and modes 2 and 4 in X2.
    Mode_Job({2, 0, 0, 0});
    const std::vector<std::string> out = Lines_Of(Run_Modes());
    ASSERT_TRUE(std::filesystem::exists("xy_1_Irrep_GM1+.vsr"));
    ASSERT_TRUE(std::filesystem::exists("xy_1_Irrep_X2.vsr"));
    // GM1+: sqrt(0.2^2 + 0.1^2) with sigma (0.2 x 0.05) / 0.2236.
    const std::string global = "   => Global Amplitude of Representation GM1+         :  0.22(4)";
    // The sigma is 0.0447, since only the first of the two amplitudes is refined; rounded to one
    // digit it is 0.04, which leaves the value two decimals.
    EXPECT_TRUE(Has(out, global));
    EXPECT_TRUE(Has(Lines_Of(Read_File("xy.sum")), global));
    // X2 has no arrows of the oxygen's x (amplitude 0) but its y moves: arrows with a scale.
    const std::vector<std::string> x2 = Lines_Of(Read_File("xy_1_Irrep_X2.vsr"));
    // The largest shift in X2 is 0.01, so D = 0.4 and the scale is 1.2 / 0.4 = 3. The larger
    // shifts of GM1+ do not enter: each file is scaled by its own longest arrow.
    EXPECT_TRUE(Has(x2, "MATOM O1     O      0.50000   0.50000   0.00000   Scale   3.0000"));
}

TEST(ModeStructures, NothingMovesGivesZeroArrows)
{
    Work_Dir dir("mode_structures_zero");
    // Code 1 for every mode gives mode 4 an arrow file although its amplitude is zero.
    Mode_Job({1, 1, 1, 1});
    Run_Modes();
    const std::vector<std::string> four = Lines_Of(Read_File("xy_1_mode_4.vsr"));
    // The longest arrow has length zero, so 1.2 over the largest has no finite value; the scale
    // must be written as 0.
    EXPECT_TRUE(Has(four, "MATOM O1     O      0.50000   0.50000   0.00000   Scale   0.0000"));
}
