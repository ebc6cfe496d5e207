// Whole control files with the phase blocks of every kind, read back to the model: form-factor
// objects, nuclear-magnetic atoms of a magnetic group, rigid bodies, symmetry modes, soft
// constraints and propagation vectors; and each malformed block's error and line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/capture.h"
#include "engine/pcr_test_file.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/job/job_model.h"

namespace {

using namespace bremtok::engine;
using namespace bremtok_test;
namespace fs = std::filesystem;

// The shipped NaCl file with its phase lines (name to atoms) replaced, and lines after the
// cell block of the phase added before its plot line.
std::string With_Phase(const std::string& phase, const std::string& after_cell = "")
{
    std::string text = Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.pcr");
    // Both searches take the first match, so the phase-name line must be the first in the shipped
    // file to end in "NaCl". The cut runs up to the profile comment, which stays. Without the
    // first marker replace() throws std::out_of_range.
    const std::size_t a = text.find("NaCl\n");
    const std::size_t b = text.find("!-------> Profile Parameters");
    text.replace(a, b - a, phase);
    // Searched after the replacement, since that shifts every later position. An empty after_cell
    // inserts nothing.
    const std::size_t plot = text.find("!  2Th1/TOF1");
    text.insert(plot, after_cell);
    return text;
}

// One whole-file case: what names the test and its directory, phase and after_cell go to
// With_Phase, and check looks at the finished model.
struct Block_Case {
    std::string what;
    std::string phase;
    std::string after_cell;
    std::function<void(const Job_Model&)> check;
};

class ControlFileBlocks : public ::testing::TestWithParam<Block_Case> {};

TEST_P(ControlFileBlocks, ReadBack)
{
    const Block_Case& c = GetParam();
    // The seed is the same for every case of a run, so c.what is what keeps their directories
    // apart.
    Work_Dir dir("blocks_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + c.what);
    Console_Capture console;
    Open_Pcr(With_Phase(c.phase, c.after_cell));
    Read_Control_File();
    // The message is built only on failure, so Error_Lines() is not indexed after a clean read.
    // ASSERT also leaves the body here, which keeps check from running on a half-filled model.
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << c.what << ": " << Error_Lines()[0] << "\n" << Error_Lines().back();
    c.check(Job());
}

// Column names for the count line after it. In "2 1 1 0.0 0.0 1.0 0 ..." they give Nat 2, Dis 1,
// Ang 1 and Jbt 0; Dis and Ang announce the numbers of soft constraints that after_cell must then
// supply.
const std::string Flags = "!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More\n";

INSTANTIATE_TEST_SUITE_P(
    Kinds, ControlFileBlocks,
    ::testing::Values(
        Block_Case{"objects_and_soft_constraints",
                   "NaCl\n" + Flags + "   2   1   1 0.0 0.0 1.0   0   0   0   0   0     233.771   0   7   0\n"
                   "F m -3 m\n"
                   "Na  SASH 0 0 0 1.2 0.02083 0 0 4 0\n 0 0 0 31 0\n 1 2 3 4 5 6 7\n 0 0 0 0 0 0 0\n"
                   " 8 9 10 11 12 13 14\n 0 0 0 0 0 0 0\nylmp 2 0 0 0 0 0 0 0 0 0\n 1 2 3 4 5 6\n"
                   "Cl  CL-1 0.5 0.5 0.5 0.9 0.02083 0 0 0 0\n 0 0 0 41 0\n",
                   "! Soft distance constraints:\nCl Na 1 0 0 0 2.819 0.0\n"
                   "! Soft angle constraints:\nNa Cl Na 1 1 0 0 0 0 0 0 90.0 0.5\n",
                   [](const Job_Model& m) {
                       // The Na line itself ends in 0, yet Spc(1) reads 1.
                       EXPECT_EQ(m.Atoms.Spc(1), 1);
                       // "ylmp 2" announces two terms and the six integers after it are split in
                       // threes: term 0 is 1 2 3, term 1 is 4 5 6.
                       EXPECT_EQ(m.Atoms.Sash_Terms(1).Indices[1], (std::array<int, 3>{4, 5, 6}));
                       // 14 is the last number of the second value line, so this fails if a line
                       // of zeros between the value lines is taken for values.
                       EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(1, 32), 14.0f);
                       // Names become atom numbers in the order written: "Cl Na" gives 2 then 1,
                       // although Na comes first in the atom list.
                       EXPECT_EQ(m.Phases.Dis_Atoms(1, 1, 1), 2);
                       EXPECT_EQ(m.Phases.Dis_Atoms(2, 1, 1), 1);
                       // The line gives 0.0 as its last value; a zero sigma is replaced by 1.0e-5.
                       EXPECT_FLOAT_EQ(m.Phases.Dis_Sigma(1, 1), 1.0e-5f);
                       EXPECT_EQ(m.Phases.Ang_Atoms(2, 1, 1), 2);
                   }},
        Block_Case{"nuclear_magnetic_group",
                   "Fe\n" + Flags + "   1   0   0 0.0 0.0 1.0  10   0   2   0   0       0.000   1   7   0\n"
                   "P2'  number: 3.3  <-- Magnetic Space Group\nN_Clat\n2 0 0 0\n"
                   "SHSYM  x,y,z  mx,my,mz\nSHSYM  -x,y,-z  mx,-my,mz\n"
                   "!Atom Typ Mag Vek X Y Z Biso Occ N_type Spc\n"
                   "Fe1 MFE3 1 1 0.1 0.2 0.3 0.5 1.0 1 1\n 0 0 0 0 0\n 1.5 0 2.5 0 0 0 0\n 0 0 0 0 0 0 0\n",
                   "! Propagation vectors:\n 0.0 0.0 0.5\n 0 0 0\n",
                   [](const Job_Model& m) {
                       // One operator for each of the two SHSYM lines.
                       EXPECT_EQ(m.Phases.MSpg(1).Multiplicity, 2);
                       // Third value of "1.5 0 2.5", the moment line. Places 1 to 5 hold x, y, z,
                       // Biso and occupation.
                       EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(1, 8), 2.5f);
                       EXPECT_EQ(m.Atoms.Mag_Vector_Used(1, 1), 1);
                       EXPECT_FLOAT_EQ(m.Phases.Kvec(1, 1, 3), 0.5f);
                   }},
        Block_Case{"rigid_body",
                   "C6\n" + Flags + "   3   0   0 0.0 0.0 1.0   4   0   0   0   0       0.000   0   7   0\n"
                   "F m -3 m\n"
                   "O O 0.1 0.2 0.3 0.5 1 0 0 0 0\n 0 0 0 0 0 0\n"
                   "C1 C 0 0 0 0.5 1 0 0 0 0\n 0 0 0 0 0 0 0 0\n 1.4 90 0 0 0 0 0 0 1 -1\n 0 0 0 0 0 0 0\n"
                   "C2 C 0 0 0 0.5 1 0 0 0 0\n 0 0 0 0 0 0 0 0\n 1.4 90 90 0 0 0 0 0\n 0 0 0 0 0 0 0\n",
                   "",
                   [](const Job_Model& m) {
                       // C1 and C2 share 1.4 and 90 and differ in the next value, 0 against 90. As
                       // a distance with two angles these give 1.4 sin 90 cos 0 = 1.4 along the
                       // first axis (place 9) for C1, and 1.4 sin 90 sin 90 = 1.4 along the second
                       // (place 10) for C2. The trigonometry is why a tolerance is used.
                       EXPECT_NEAR(m.Atoms.Atom_Par(2, 9), 1.4f, 1e-5);
                       EXPECT_NEAR(m.Atoms.Atom_Par(3, 10), 1.4f, 1e-5);
                       // Only C1 carries the closing "1 -1"; C2 gets its 1 without writing it.
                       EXPECT_EQ(m.Atoms.Mag(3), 1);
                   }},
        Block_Case{"symmetry_modes",
                   "BaTiO3\n" + Flags + "   1   0   0 0.0 0.0 1.0   6   0   0   0   0       0.000   0   7   0\n"
                   "P m -3 m\n"
                   "Ti TI 0.5 0.5 0.5 0.3 1 0 0 0 0\n 0 0 0 0 0\n"
                   "V_MODES 1\n 1 Ti GM4- 0 0 1 1.0\nA_MODES 1 1\nA1 0.12 0\n",
                   "",
                   [](const Job_Model& m) {
                       EXPECT_EQ(m.Atoms.N_Amp(1), 1);
                       // From the "A1 0.12 0" line, whose last number is not part of the value.
                       EXPECT_FLOAT_EQ(m.Atoms.Amp_Value(1, 1), 0.12f);
                       EXPECT_EQ(m.Phase_Params.Phase_Par_Base(1), 98);
                   }}),
    [](const ::testing::TestParamInfo<Block_Case>& i) { return i.param.what; });

struct Error_Case {
    std::string what;
    std::string phase;
    std::string bad_line;  // the line the error names
    std::vector<std::string> lines;
};

TEST(ControlFileBlocks, MalformedBlocks)
{
    // Nat is 1 and Dis, Ang and Nvk are 0 in every case, so one atom is expected and no constraint
    // or vector lines. jbt is passed three characters wide to keep the columns.
    const auto head = [](const std::string& jbt, const std::string& group) {
        return "X\n" + Flags + "   1   0   0 0.0 0.0 1.0 " + jbt + "   0   0   0   0       0.000   0   7   0\n" + group + "\n";
    };
    // Each phase stops at or just after its bad line. The harmonics case has 7 where at most 6
    // fit, and the moment case has a word in a numeric field.
    const std::vector<Error_Case> cases = {
        {"sash", head("  0", "F m -3 m") + "Na SASH 0 0 0 1 1 0 0 4 0\n 0 0 0 0 0\n 1 2 3 4 5 6 7\n 0 0 0 0 0 0 0\n"
                 " 1 2 3 4 5 6 7\n 0 0 0 0 0 0 0\nxyz 2 0 0 0 0 0 0 0 0 0\n",
         "xyz 2", {" Error in the type of SASH! allowed types: ylmp or klj !"}},
        {"group", head("  4", "F m -3 m") + "C2 C 0 0 0 0.5 1 0 0 0 0\n", "C2 C",
         {" Atom C2 of phase  1: a numbered group atom before the first atom (number 1) of any group"}},
        {"modes", head("  6", "P m -3 m") + "Ti TI 0.5 0.5 0.5 0.3 1 0 0 0 0\n 0 0 0 0 0\nV_MODES 0\n", "V_MODES",
         {" Number of vector modes equal to ZERO !"}},
        {"harmonics", head(" 15", "P 1") + "Fe1 FE 1 1 0 0 0 0.4 1 0 7\n", "Fe1 FE",
         {" Atom Fe1 of phase  1: Nki =     7, at most 6"}},
        {"moment", head("  1", "P 1") + "Mn1 MMN3 1 0 0 0 0 0.4 1 1 0 0\n 0 0 0 0 0 0 0 0\n 0 0 0 0 0 zero 0\n",
         "zero", {" FindFMT: invalid character in a numeric field !"}},
    };
    for (const Error_Case& c : cases) {
        Work_Dir dir("blocks_error_" + c.what);
        Console_Capture console;
        // Kept whole, because the reported line number counts from the top of the file and not
        // from the start of the phase.
        const std::string text = With_Phase(c.phase);
        Open_Pcr(text);
        Read_Control_File();
        EXPECT_NE(Job().Error.Read_Error_Code, 0) << c.what;
        const std::vector<std::string> lines = Error_Lines();
        // Guards lines[0] below. Being an ASSERT inside the loop, it also ends the test for the
        // cases still to come.
        ASSERT_FALSE(lines.empty()) << c.what;
        // Only the first message is compared; further lines may follow it.
        EXPECT_EQ(lines[0], c.lines[0]) << c.what;
        EXPECT_EQ(Job().Error.Line_Number, Line_Of(text, c.bad_line)) << c.what;
    }
}

}  // namespace
