// brk2k on a rigid-body phase of its own: the rock-salt example with its two atoms as one
// rigid group (Jbt 4), run as a process in a directory of its own; its Fourier file against the
// same structure given as free atoms.
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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


// The reflections of a Fourier file of Fou 4: h k l, then Fobs, Fcalc and the phase in degrees.
struct Fourier_Row {
    int h = 0, k = 0, l = 0;
    double fobs = 0, fcalc = 0, phase = 0;
};

std::vector<Fourier_Row> Fourier_Rows(const std::string& file)
{
    std::vector<Fourier_Row> rows;
    std::istringstream in(bremtok_test::Read_File(file));
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(" Phase no.:")) continue;
        std::istringstream w(line);
        Fourier_Row r;
        if (w >> r.h >> r.k >> r.l >> r.fobs >> r.fcalc >> r.phase) rows.push_back(r);
    }
    return rows;
}

// A rigid group and the same two atoms given free, each over a stored part A + iB read from the
// phase's reflection file (Irf 3), calculated (Job 2) with the Fourier file of Fou 4: the map's Fc
// and phases agree reflection by reflection. The stored B turns phases off 0 and 180 degrees,
// which the rock salt's own atoms never do, so a phase that leaves the stored part out shows.
TEST(Brk2kRigidBody, FourierFileOfAGroupOverAStoredPartIsThatOfItsFreeAtoms)
{
    bremtok_test::Work_Dir dir("brk2k_rigid_body_fourier_" + std::to_string(::getpid()));
    std::string pcr = bremtok_test::Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.pcr");
    pcr = Replace(pcr, "   0   7   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0",
                  "   2   7   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0");
    pcr = Replace(pcr, "   0   0   1   0   1   0   4   0   0   1  10  -1   0   0   0   0   0",
                  "   0   0   1   0   1   0   4   0   0   1  10  -1   0   0   4   0   0");
    // Cl on the same 4b site, at (1/2,0,0) as the group puts it.
    std::string free = Replace(pcr, "Cl     CL-1   0.50000  0.50000  0.50000", "Cl     CL-1   0.50000  0.00000  0.00000");
    std::string group = Replace(pcr, Atoms_Before, Atoms_Group);
    free = Replace(free, "   2   0   0 0.0 0.0 1.0   0   0   0   0   0     233.771",
                   "   2   0   0 0.0 0.0 1.0   0   3   0   0   0     233.771");
    group = Replace(group, "   2   0   0 0.0 0.0 1.0   0   0   0   0   0     233.771",
                    "   2   0   0 0.0 0.0 1.0   4   3   0   0   0     233.771");
    const std::string stored = "stored part\n h k l mult A B\n"
                               "1 1 1 8 4.0 3.0\n2 0 0 6 -2.5 1.5\n2 2 0 12 3.0 -2.0\n"
                               "3 1 1 24 1.5 2.5\n2 2 2 8 -1.0 -3.5\n4 0 0 6 2.0 1.0\n";
    bremtok_test::Process_Options o;
    o.directory = dir.path().string();
    o.env["BREMTOK"] = std::nullopt;
    for (const auto& [code, text] : {std::pair{"fre", free}, std::pair{"rgb", group}}) {
        bremtok_test::Write_File(std::string(code) + ".pcr", text);
        bremtok_test::Write_File(std::string(code) + "1.hkl", stored);
        const bremtok_test::Process_Result r = bremtok_test::Run_Process({BREMTOK_BRK2K, code}, o);
        ASSERT_EQ(r.status, 0) << code << "\n" << r.out << r.err;
    }
    EXPECT_TRUE(Has(bremtok_test::Read_File("rgb.out"), " ==> Standard option : rigid-body group Gr Nr  1"));
    const std::vector<Fourier_Row> want = Fourier_Rows("fre.fou"), got = Fourier_Rows("rgb.fou");
    ASSERT_EQ(want.size(), 6u);
    ASSERT_EQ(got.size(), want.size());
    int turned = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Fourier_Row &g = got[i], &w = want[i];
        SCOPED_TRACE(std::to_string(w.h) + " " + std::to_string(w.k) + " " + std::to_string(w.l));
        EXPECT_TRUE(g.h == w.h && g.k == w.k && g.l == w.l) << g.h << " " << g.k << " " << g.l;
        EXPECT_NEAR(g.fcalc, w.fcalc, 2e-4);
        EXPECT_NEAR(g.fobs, w.fobs, 2e-4);
        const double d = std::remainder(g.phase - w.phase, 360.0);
        EXPECT_NEAR(d, 0.0, 2e-3) << g.phase << " for " << w.phase;
        const double off = std::abs(std::remainder(w.phase, 180.0));
        turned += off > 0.5 ? 1 : 0;
    }
    EXPECT_EQ(turned, 6);
}

}  // namespace
