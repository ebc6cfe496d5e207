// Whole control files with the magnetic, rigid-body, mode and modulated phase kinds go read,
// write, read, write: the model read back is the model first read and both writes are the
// same bytes; and the annealing limits of rigid-body angles given in radians.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/capture.h"
#include "engine/pcr_model_compare.h"
#include "engine/pcr_test_file.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pattern_globals.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/phase_readers.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/writer/control_file_writer.h"

namespace {

using namespace bremtok::engine;
using namespace bremtok_test;
namespace fs = std::filesystem;

// The shipped NaCl file with its phase lines (name to atoms) replaced, and lines after the
// cell block of the phase added before its plot line.
std::string Whole_File(const std::string& phase, const std::string& after_cell)
{
    std::string text = Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.pcr");
    const std::size_t a = text.find("NaCl\n");
    const std::size_t b = text.find("!-------> Profile Parameters");
    text.replace(a, b - a, phase);
    text.insert(text.find("!  2Th1/TOF1"), after_cell);
    return text;
}

std::string Errors()
{
    std::string s;
    for (const std::string& l : Error_Lines()) s += l + " | ";
    return s;
}

struct Kind_Case {
    std::string what;
    std::string phase;
    std::string after_cell;
    std::string kept;  // a text of the phase's block the written file must hold
};

class ControlFileRoundTripMagnetic : public ::testing::TestWithParam<Kind_Case> {};

// Reads text as job.pcr's content from file, then writes job.new; returns what was written.
std::string Read_And_Write(const std::string& text, const std::string& file)
{
    Job_Model& m = Open_Pcr(text, file);
    Read_Control_File();
    EXPECT_EQ(m.Error.Read_Error_Code, 0) << Errors() << "\n" << text;
    if (m.Error.Read_Error_Code != 0) return "";
    m.Flags.Pcr = 2;
    m.Refined.Global_Chi2 = m.Flags.Start_Chi2;
    EXPECT_TRUE(Write_Control_File()) << Errors();
    return Read_File("job.new");
}

// The hand-made file is first put in the writer's layout (one pattern in the multi-pattern
// layout, the data file with its extension); that file then goes read, write, read, write.
TEST_P(ControlFileRoundTripMagnetic, ReadWriteReadWrite)
{
    const Kind_Case& c = GetParam();
    Work_Dir dir("round_trip_" + std::to_string(getpid()) + "_" + c.what);
    Console_Capture console;
    Write_File("job.dat", "");  // the written file names its data file, which the reader looks for
    const std::string layout = Read_And_Write(Whole_File(c.phase, c.after_cell), "job.pcr");
    ASSERT_FALSE(layout.empty());
    const std::string first = Read_And_Write(layout, "layout.pcr");
    ASSERT_FALSE(first.empty());
    const auto before = Copy_Read_Model(Job());
    const std::string second = Read_And_Write(first, "first.pcr");
    EXPECT_EQ(Compare_Read_Models(*before, Job(), {"Flags.Pcr"}), "") << first;
    EXPECT_EQ(second, first);
    EXPECT_NE(first.find(c.kept), std::string::npos) << first;
    halvane::io::Close_Unit(Pcr_Unit);
}

const std::string Flags = "!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More\n";
const std::string Vector = "! Propagation vectors:\n 0.0 0.0 0.5\n 0 0 0\n";
const std::string Seven = " 0.1 0.2 0.3 0.4 0.5 0.6 0.7\n 0 0 0 0 0 0 0\n";

INSTANTIATE_TEST_SUITE_P(
    Kinds, ControlFileRoundTripMagnetic,
    ::testing::Values(
        // Operators with their moment matrices, magnetic atoms on the vector.
        Kind_Case{"magnetic_symmetry_block",
                  "Mn\n" + Flags + "   2   0   0 0.0 0.0 1.0  -1   0  -1   0   0       0.000   1   7   0\n"
                  "P 21\n"
                  "  2 1 2 1\n"
                  "SYMM x,y,z\nMSYM u,v,w,0.0\nSYMM -x,y+1/2,-z\nMSYM -u,v,-w,0.5\n"
                  "Mn1 MMN3 1 1 0.125 0.25 0.375 0.4 1.0 3.0 -4.0 5.5\n 0 0 0 0 0 0 0 0\n"
                  " 6.0 -7.0 8.0 0.01 0.02 0.03 0.25\n 0 0 0 0 0 0 0\n"
                  "Mn2 MMN3 1 1 0.5 0 0 0.6 0.5 1 -1 1\n 0 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n",
                  Vector, "MSYM -u,v,-w,0.5"},
        // A negative count: the reader adds -k after k, and the file keeps the one vector given.
        Kind_Case{"minus_k",
                  "Mn\n" + Flags + "   1   0   0 0.0 0.0 1.0  -1   0  -1   0   0       0.000  -1   7   0\n"
                  "P 21\n"
                  "  2 1 2 1\n"
                  "SYMM x,y,z\nMSYM u,v,w,0.0\nSYMM -x,y+1/2,-z\nMSYM -u,v,-w,0.5\n"
                  "Mn1 MMN3 1 1 0.125 0.25 0.375 0.4 1.0 3.0 -4.0 5.5\n 0 0 0 0 0 0 0 0\n"
                  " 6.0 -7.0 8.0 0.01 0.02 0.03 0.25\n 0 0 0 0 0 0 0\n",
                  Vector, "          0.0000  -1   0\n"},
        // A magnetic group with nuclear-and-magnetic atoms, one of them with orbital records.
        Kind_Case{"nuclear_magnetic_orbitals",
                  "Fe\n" + Flags + "   2   0   0 0.0 0.0 1.0  10   0   2   0   0       0.000   1   7   0\n"
                  "P2'  number: 3.3  <-- Magnetic Space Group\nN_Clat\n2 0 0 0\n"
                  "SHSYM  x,y,z  mx,my,mz\nSHSYM  -x,y,-z  mx,-my,mz\n"
                  "!Atom Typ Mag Vek X Y Z Biso Occ N_type Spc\n"
                  "Fe1 MFE3 1 1 0.1 0.2 0.3 0.5 1.0 1 1\n 0 0 0 0 0\n 1.5 0 2.5 0 0 0 0\n 0 0 0 0 0 0 0\n"
                  "M1 MULT 1 1 0.5 0.5 0 0.4 1 4 0\n 0 0 0 0 0\n" + Seven + Seven + Seven + Seven + Seven +
                      "4 4 2 3 4 5\n 30.0 0 0 1\n",
                  Vector, "MULT"},
        Kind_Case{"rigid_body",
                  "C6\n" + Flags + "   3   0   0 0.0 0.0 1.0   4   0   0   0   0       0.000   0   7   0\n"
                  "F m -3 m\n"
                  "O O 0.1 0.2 0.3 0.5 1 0 0 0 0\n 0 0 0 0 0 0\n"
                  "C1 C 0 0 0 0.5 1 0 0 0 0\n 0 0 0 0 0 0 0 0\n 1.4 90 0 0 0 0 0 0 1 -1\n 0 0 0 0 0 0 0\n"
                  "C2 C 0 0 0 0.5 1 0 0 0 0\n 0 0 0 0 0 0 0 0\n 1.4 90 90 0 0 0 0 0\n 0 0 0 0 0 0 0\n",
                  "", "C2 "},
        // Members of a group in degrees (DEG 0): angles that fill an f9.5 field take f9.3, so
        // that they do not run into the value before them; those that fit keep f9.5.
        Kind_Case{"rigid_body_wide_angles",
                  "C6\n" + Flags + "   3   0   0 0.0 0.0 1.0   4   0   0   0   0       0.000   0   7   0\n"
                  "F m -3 m\n"
                  "C1 C 0 0 0 0.5 1 0 0 0 0\n 0 0 0 0 0 0 0 0\n 1.4 90 0 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0\n"
                  "C2 C 0 0 0 0.5 1 0 0 0 0\n 0 0 0 0 0 0 0 0\n 1.4 109.5 -120 0 0 0 0 0\n 0 0 0 0 0 0 0\n"
                  "C3 C 0 0 0 0.5 1 0 0 0 0\n 0 0 0 0 0 0 0 0\n 1.4 99.99 -9.5 0 0 0 0 0\n 0 0 0 0 0 0 0\n",
                  "", "\n      1.40000  109.500 -120.000\n"},
        // The general layout (KIND 5): the first atom's THETA, PHI and CHI (P7, P8, P15) are
        // written in f9.5 unless they fill the field, then in f9.3 like the angles above.
        Kind_Case{"rigid_body_general_layout_wide_angles",
                  "C6\n" + Flags + "   2   0   0 0.0 0.0 1.0   4   0   0   0   0       0.000   0   7   0\n"
                  "F m -3 m\n"
                  "C1 C 0 0 0 0.5 1 0 120 -150 0\n 0 0 0 0 0 0 0 0\n 1.4 90 0 0 0 0 135 0 1 5\n 0 0 0 0 0 0 0\n"
                  "C2 C 0 0 0 0.5 1 0 0 0 0\n 0 0 0 0 0 0 0 0\n 1.4 90 90 0 0 0 0 0\n 0 0 0 0 0 0 0\n",
                  "", "  120.000 -150.000"},
        Kind_Case{"symmetry_modes",
                  "BaTiO3\n" + Flags + "   2   0   0 0.0 0.0 1.0   6   0   0   0   0       0.000   0   7   0\n"
                  "P m -3 m\n"
                  "Ti TI 0.5 0.5 0.5 0.3 1 0 0 0 0\n 0 0 0 0 0\n"
                  "O1 O 0.5 0.5 0 0.5 1 0 0 0 0\n 0 0 0 0 0\n"
                  "V_MODES 2\n 1 Ti GM4- 0 0 1 1.0\n 2 O1 GM4- 0 0 -1 0.5\nA_MODES 2 2\nMax_Amplitude 1.5\n"
                  "A1 0.12 0\nA2 -0.05 0\n",
                  "", "V_MODES"},
        // Displacement and moment matrices, a plain and an object atom with harmonics.
        Kind_Case{"modulated",
                  "Fe\n" + Flags + "   2   0   0 0.0 0.0 1.0  15   0  -1   0   0       0.000   1   7   0\n"
                  "P 2\n"
                  "! Nsym Cen Laue DepMat MagMat\n  2 1 2 1 1\n"
                  "SYMM x,y,z\nDSYM u,v,w,0.0\nMSYM u,v,w,0.0\n"
                  "SYMM -x,y,-z\nDSYM -u,v,-w,0.0\nMSYM u,-v,w,0.5\n"
                  "Fe1 FE 1 1 0 0 0 0.5 1 1 0\n 0 0 0 0 0\n 1 2 3 0 0 0 0\n 0 0 0 0 0 0 0\n"
                  "Fe2 SASH 1 1 0.1 0.2 0.3 0.5 1 4 1\n 0 0 0 0 0\n" + Seven + Seven +
                      " 0.01 0.02 0.03 0.04 0.05 0.06 0.07 1 1\n 0 0 0 0 0 0 0\n",
                  Vector, "DSYM"}),
    [](const ::testing::TestParamInfo<Kind_Case>& i) { return i.param.what; });

}  // namespace

namespace {

// A rigid group given in radians (DEG < 0): the reader turns its angles into degrees and, in an
// annealing job (Cry 3), the limits and steps of those angles, given in the same radians, with
// them, once per line; the limit of another parameter stays as read, and so do all of them
// with another Cry.
TEST(RigidBodyAngleLimits, RadianLimitsFollowTheirAnglesInAnnealingJobs)
{
    const std::string atoms = "C1 C 0.25 0.125 0.5 1.5 1.0 4.0 0.5 -0.25 0\n 0 0 0 31 0 0 11 21\n"
                              " 1.5 0.5 0.25 0.1 0.2 0.3 1.0 2.0 -1 -1\n 0 0 0 0 0 0 0\n";
    const std::string limits = "! Limits for selected parameters (+ steps & BoundCond for SA):\n"
                               "    1  -1.0  1.0   0.1  0  ThRGB_C1\n"
                               "    2  -0.5  0.5  -0.05 0  PhRGB_C1\n"
                               "    3   0.0  2.0   0.2  0  Biso_C1\n";
    const std::string annealing = "!  T_ini    Anneal   Accept  NumTemps NumThCyc InitConf  Seed_Random\n"
                                  "   8.0      0.9      0.1   90   30   0   0\n"
                                  "! NCyclM   Nsolu Num_Ref Nscalef  NAlgor\n   60   1   200   1   0\n"
                                  "! ISwap     Var-Real/Imag\n   0   0\n";
    constexpr float D = 57.29578f;
    for (int cry : {3, 0}) {
        SCOPED_TRACE(cry);
        Work_Dir dir("radian_limits_" + std::to_string(getpid()) + "_" + std::to_string(cry));
        Console_Capture console;
        Job_Model& m = Open_Pcr(atoms + limits + (cry == 3 ? annealing : ""));
        m.Flags.N_Patterns = 1;
        m.Flags.Single_Pattern_Layout = true;
        Allocate_Job_Arrays();
        m.Flags.Nph = 1;
        m.Phases.Jbt(1) = 4;
        m.Phases.Nat(1) = 1;
        Read_Phase_Atoms(1, 1);
        ASSERT_EQ(m.Error.Read_Error_Code, 0) << Errors();
        EXPECT_NEAR(m.Atoms.Atom_Par(1, 7), 0.5f * D, 1e-3f);
        EXPECT_NEAR(m.Atoms.Atom_Par(1, 15), D, 1e-3f);
        m.Flags.Cry = cry;
        m.Flags.Nre = 3;
        m.Flags.N_Refined_Params = 3;
        ASSERT_TRUE(Read_Limits_And_Settings()) << Errors();
        const Refined_Parameters& r = m.Refined;
        const float f = cry == 3 ? D : 1.0f;
        EXPECT_NEAR(r.VLIM1(1), -1.0f * f, 1e-4f);
        EXPECT_NEAR(r.VLIM2(1), 1.0f * f, 1e-4f);
        EXPECT_NEAR(r.DVX(1), 0.1f * f, 1e-5f);
        EXPECT_NEAR(r.VLIM1(2), -0.5f * f, 1e-4f);
        EXPECT_NEAR(r.DVX(2), 0.05f * f, 1e-5f);
        EXPECT_FLOAT_EQ(r.VLIM2(3), 2.0f);
        EXPECT_FLOAT_EQ(r.DVX(3), 0.2f);
    }
    halvane::io::Close_Unit(Pcr_Unit);
}

}  // namespace
