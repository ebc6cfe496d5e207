// brk2k on a rigid-body phase of its own: the rock-salt example with its two atoms as one
// rigid group (Jbt 4), run as a process in a directory of its own.
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace {

namespace fs = std::filesystem;
using namespace bremtok::engine;

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// Na at the group's origin, Cl 2.819 Angstrom along x (half the cell edge: the 4b site),
// internal coordinates Cartesian (KIND 1), angles in degrees (DEG 1), the group listed (P6 -1).
const std::string Atoms_Before =
    "Na     NA+1   0.00000  0.00000  0.00000  1.20000  0.02083   0   0   0    0\n"
    "                 0.00     0.00     0.00    31.00     0.00\n"
    "Cl     CL-1   0.50000  0.50000  0.50000  0.90000  0.02083   0   0   0    0\n"
    "                 0.00     0.00     0.00    41.00     0.00\n";
const std::string Atoms_Group =
    "Gr1    NA+1   0.00000  0.00000  0.00000  1.20000  0.02083 -1.00000  0.00000  0.00000   0\n"
    "                 0.00     0.00     0.00    31.00     0.00     0.00     0.00     0.00\n"
    "   0.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000   1   1\n"
    "      0.00     0.00     0.00     0.00     0.00     0.00     0.00\n"
    "Gr2    CL-1   0.50000  0.00000  0.00000  0.90000  0.02083  0.00000  0.00000  0.00000   0\n"
    "                 0.00     0.00     0.00    41.00     0.00\n"
    "   2.81900  0.00000  0.00000\n"
    "      0.00     0.00     0.00\n";

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(Brk2kRigidBody, RockSaltAsOneGroupRefinesAndReadsBack)
{
    bremtok_test::Work_Dir dir("brk2k_rigid_body_" + std::to_string(::getpid()));
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.dat", "rgb.dat");
    std::string pcr = bremtok_test::Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.pcr");
    pcr = Replace(pcr, Atoms_Before, Atoms_Group);
    pcr = Replace(pcr, "   2   0   0 0.0 0.0 1.0   0   0   0   0   0     233.771",
                  "   2   0   0 0.0 0.0 1.0   4   0   0   0   0     233.771");
    pcr = Replace(pcr, " 15  0.10  1.00", "  5  0.10  1.00");
    bremtok_test::Write_File("rgb.pcr", pcr);

    bremtok_test::Process_Options o;
    o.directory = dir.path().string();
    o.env["BREMTOK"] = std::nullopt;
    const bremtok_test::Process_Result r = bremtok_test::Run_Process({BREMTOK_BRK2K, "rgb"}, o);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, " => Normal end, final calculations and writing...")) << r.out;

    // The group as the set-up lists it: banner, the group and its frame, the atom header.
    const std::string out = bremtok_test::Read_File("rgb.out");
    EXPECT_TRUE(Has(out, "        Rigid-body-constraints / TLS option  Version 2.0 (January 2005)"));
    EXPECT_TRUE(Has(out, " ==========> Phase  1"));
    EXPECT_TRUE(Has(out, " ==> Standard option : rigid-body group Gr Nr  1"));
    EXPECT_TRUE(Has(out, " Gr : 0.000 0.000 0.000    Theta : 0.000  Phi : 0.000  Chi : 0.000")) << out;
    EXPECT_TRUE(Has(out, " Nr   X     Y     Z     Biso      D     Alpha     Rz"));
    EXPECT_FALSE(Has(out, "Singular"));

    // The refined file reads back with the group intact: Cl where the group puts it.
    namespace io = halvane::io;
    io::Close_Unit(Pcr_Unit);
    ASSERT_EQ(io::Open_Unit(Pcr_Unit, (dir.path() / "rgb.pcr").string(), {io::Open_Status::Old, io::Open_Action::Read}), 0);
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = "rgb";
    m.Patterns.Data_File_Name(1) = "rgb";
    Read_Control_File();
    io::Close_Unit(Pcr_Unit);
    ASSERT_EQ(m.Error.Read_Error_Code, 0) << (m.Error.N_Error_Lines ? m.Error.Error_Lines(1).str() : "");
    EXPECT_EQ(m.Phases.Jbt(1), 4);
    EXPECT_EQ(m.Phases.Nat(1), 2);
    EXPECT_EQ(m.Atoms.Atom(2), "Gr2");
    EXPECT_EQ(m.Atoms.Mag(1), 1);
    EXPECT_NEAR(m.Atoms.Atom_Par(2, 9), 2.819f, 1e-5f);  // internal x unchanged (not refined)
    // The cell refined towards the simulation's 5.6402, so Cl sits at 2.819 / a.
    const float a = m.Phase_Params.Cell_Pattern(1, 1, 1);
    EXPECT_NEAR(a, 5.6402f, 2e-3f);
    EXPECT_NEAR(m.Atoms.Atom_Par(2, 1), 2.819f / a, 2e-4f);
    EXPECT_NEAR(m.Atoms.Atom_Par(1, 6), -1.0f, 1e-6f);
    EXPECT_NE(m.Atoms.Atom_Par(1, 4), 1.2f);  // the group atoms' Biso were refined
    EXPECT_NE(m.Atoms.Atom_Par(2, 4), 0.9f);
    EXPECT_TRUE(fs::exists("rgb1.ort"));
}

}  // namespace
