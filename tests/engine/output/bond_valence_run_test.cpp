// The bond-valence run: the .kvf written and read back, the .dis report with the distances of rutile (against cctbx), restraints, CIF and sums files by Jdi and Rpa, failures reported, and the library tolerance restored on every path.
#include "refinement/engine/output/bond_valence_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/math_state.h"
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
namespace fs = std::filesystem;

namespace {

// Rutile as phase 1 of job "ru": Ti1 (TI+4) at the origin, O1 (O-2) at x, x, 0 with x refined
// (parameter 1, sigma 0.0004).
void Rutile_Job(Integer jdi, bool sums, Integer rpa)
{
    Job_Model& m = New_Job_Model();
    // Set before Allocate_Job_Arrays; MaxPARAM has to cover the one refined parameter, whose sigma
    // is stored at the end.
    m.Dimensions.MaxPOINT = 2;
    m.Dimensions.MaxREFLX = 2;
    m.Dimensions.MaxPARAM = 2;
    m.Flags.N_Patterns = 1;
    m.Flags.Nph = 1;
    m.Flags.Rpa = rpa;
    Allocate_Job_Arrays();
    m.Patterns.Data_File_Name(0) = "ru";
    Phase_Setup& ph = m.Phases;
    ph.Phase_Name(1) = "Rutile";
    ph.Jdi(1) = jdi;
    ph.Nat(1) = 2;
    // Both limits go to the DMAX line of the .kvf. The rutile fixture is listed up to the same 3
    // angstroms, so the two have to change together.
    ph.Max_Dist(1) = 3.0f;
    ph.Max_Angle(1) = 2.5f;
    ph.Bvs_Tolerance(1) = 20.0f;
    if (sums) {
        ph.Bvs_Word(1) = "BVS";
        ph.N_Cations(1) = 1;
        ph.N_Anions(1) = 1;
        // The species names carry the charges, and the .kvf shows them in place of the atom types
        // TI and O. The Spc numbers below count the cations first: 1 is TI+4, 2 is O-2.
        ph.Cation_Names(1, 1) = "TI+4";
        ph.Anion_Names(1, 1) = "O-2";
    }
    halvane::symmetry::Set_SpaceGroup("P 42/m n m", ph.Spg(1));
    halvane::cells::Set_Crystal_Cell({4.5937f, 4.5937f, 2.9587f}, {90.0f, 90.0f, 90.0f}, ph.Phase_Cell(1));
    Phase_Atoms& at = m.Atoms;
    at.Atom(1) = "Ti1";
    at.Typ(1) = "TI";
    at.Spc(1) = 1;
    at.Atom(2) = "O1";
    at.Typ(2) = "O";
    at.Spc(2) = 2;
    at.Atom_Par(2, 1) = 0.3048f;
    at.Atom_Par(2, 2) = 0.3048f;
    // Elements 4 and 5 are the last two columns of the Atom lines in the .kvf, 0.40000 and
    // 1.00000.
    for (Integer a = 1; a <= 2; ++a) {
        at.Atom_Par(a, 4) = 0.4f;
        at.Atom_Par(a, 5) = 1.0f;
    }
    // Only x gets a parameter number, so the .kvf writes x with its sigma, 0.3048(4), and the
    // equal y as plain 0.30480.
    at.Atom_Par_Number(2, 1) = 1;
    // Carried into the distances: Ti1-O1 is 0.3048 x 4.5937 x sqrt(2) = 1.9801, and with x alone
    // varying its sigma is 0.0004 x 4.5937 / sqrt(2) = 0.0013, hence 1.9801(13) in the report.
    m.Refined.SVALX(1) = 0.0004f;
}

// One row of the report; an equal distance to several neighbours gives several entries, which the
// test counts.
struct Listed_Distance {
    std::string centre, neighbour;
    double d;
};

// Runs phase k with the listing open on ru.out, where some failures are reported. The result is
// held back until the unit is closed, so that a caller reads a finished file.
bool Run_With_Listing(Integer k)
{
    // An ASSERT would not compile here, as it returns no value from a function that must give a
    // bool.
    EXPECT_EQ(io::Open_Unit(Listing_Unit, "ru.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    const bool ok = Run_Bond_Valence(k);
    io::Close_Unit(Listing_Unit);
    return ok;
}

}  // namespace

TEST(BondValenceRun, RutileDistancesSumsAndFiles)
{
    Work_Dir dir("bond_valence_rutile");
    Rutile_Job(3, true, -1);
    // The check after the run compares with the library's default, not with this value: the run
    // must end on the default whatever was in force before.
    halvane::mathgen::Set_Eps(2.0e-5f);
    bremtok_test::Console_Capture console;
    EXPECT_TRUE(Run_With_Listing(1)) << console.text();
    EXPECT_FLOAT_EQ(halvane::mathgen::Math_Eps, halvane::mathgen::Default_Math_Eps);
    for (const char* f : {"ru_1.kvf", "ru_1.dis", "ru_1_dis.cif", "HLVN_Restraints_1.tpcr", "ru_1_sum.bvs"})
        EXPECT_TRUE(fs::exists(f)) << f;
    const std::vector<std::string> kvf = Lines_Of(Read_File("ru_1.kvf"));
    ASSERT_GE(kvf.size(), 9u);
    EXPECT_EQ(kvf[3], "Cell    4.59370  4.59370  2.95870  90.00000  90.00000  90.00000");
    EXPECT_EQ(kvf[5], "SpGR  P 42/m n m");
    EXPECT_EQ(kvf[8], "Atom Ti1    TI+4   0.00000       0.00000       0.00000       0.40000       1.00000");
    EXPECT_EQ(kvf[9], "Atom O1     O-2    0.3048(4)     0.30480       0.00000       0.40000       1.00000");
    const std::string dis = Read_File("ru_1.dis");
    EXPECT_NE(dis.find("====== PROGRAM Linkval ======"), std::string::npos);
    EXPECT_NE(dis.find("         SpGR  P 42/m n m"), std::string::npos);  // the file as read back
    // The distances of the listing, "  1   2   1  ( Ti1  )-( O1   ): 1.9801(13) ...", against
    // those of cctbx up to 3 angstroms: each with its number of neighbours.
    std::vector<Listed_Distance> listed;
    // Captures the two labels and the distance. The last group stops at the bracket of the sigma,
    // so 1.9801(13) gives 1.9801; lines of another form are passed over.
    const std::regex row(R"(^\s+\d+\s+\d+\s+\d+\s+\(\s*(\S+)\s*\)-\(\s*(\S+)\s*\):\s*([0-9.]+))");
    for (const std::string& line : Lines_Of(dis)) {
        std::smatch mt;
        if (std::regex_search(line, mt, row)) listed.push_back({mt[1], mt[2], std::stod(mt[3])});
    }
    for (const std::string& line : bremtok_test::Fixture_Lines("rutile_distances.txt")) {
        std::istringstream in(line);
        std::string centre, neighbour;
        double d = 0.0;
        int count = 0;
        in >> centre >> neighbour >> d >> count;
        // The window of 6e-4 takes up rounding but keeps the two Ti-O distances apart: 1.9485 to
        // four neighbours and 1.9801 to two. A row missing or repeated changes the count.
        const auto found = std::count_if(listed.begin(), listed.end(), [&](const Listed_Distance& l) {
            return l.centre == centre && l.neighbour == neighbour && std::abs(l.d - d) < 6e-4;
        });
        EXPECT_EQ(found, count) << centre << "-" << neighbour << " " << d;
    }
}

TEST(BondValenceRun, JdiFourLeavesOutDistancesAndRestraints)
{
    Work_Dir dir("bond_valence_jdi4");
    Rutile_Job(4, true, -4);
    bremtok_test::Console_Capture console;
    EXPECT_TRUE(Run_With_Listing(1)) << console.text();
    EXPECT_FALSE(fs::exists("HLVN_Restraints_1.tpcr"));
    // Jdi 4 still gives the sums; only the distance list and the restraints drop out.
    EXPECT_TRUE(fs::exists("ru_1_sum.bvs"));
    EXPECT_EQ(Read_File("ru_1_dis.cif"), "");  // asked for by Rpa, and left empty
    const std::string kvf = Read_File("ru_1.kvf");
    EXPECT_EQ(kvf.find("DISTANCE"), std::string::npos);
    // The distance and angle limits are written even though no DISTANCE line asks for the list.
    EXPECT_NE(kvf.find("DMAX   3.0000  2.5000"), std::string::npos);
}

TEST(BondValenceRun, FailuresAreReportedAndTheToleranceRestored)
{
    // The two cases fail at different stages, and the message goes to the file open at that point.
    // An empty in_dis demands that no .dis exists, while an empty in_listing leaves the listing
    // unchecked.
    struct Case {
        const char* what;
        std::string in_listing, in_dis;
    };
    const Case cases[] = {
        {"no charge", "", " => PROGRAM Linkval finished in error!"},
        {"no file", " => PROGRAM Linkval finished in error!", ""},
    };
    for (const Case& c : cases) {
        // Made anew in each pass: the first case leaves a ru_1.dis, and the second checks that
        // there is none.
        Work_Dir dir("bond_valence_failure");
        Rutile_Job(3, true, 0);
        // These changes have to follow Rutile_Job, which starts a new model and would undo them.
        if (std::string(c.what) == "no charge") {
            Job().Phases.Anion_Names(1, 1) = "O";  // an anion without charge
        } else {
            Job().Phases.Jbt(1) = 6;  // a mode phase reads the file the mode structures wrote: none here
        }
        bremtok_test::Console_Capture console;
        EXPECT_FALSE(Run_With_Listing(1)) << c.what;
        EXPECT_FLOAT_EQ(halvane::mathgen::Math_Eps, halvane::mathgen::Default_Math_Eps) << c.what;
        if (!c.in_listing.empty()) {
            EXPECT_NE(Read_File("ru.out").find(c.in_listing), std::string::npos) << c.what;
        }
        if (c.in_dis.empty()) {
            EXPECT_FALSE(fs::exists("ru_1.dis")) << c.what;
        } else {
            EXPECT_NE(Read_File("ru_1.dis").find(c.in_dis), std::string::npos) << c.what;
        }
    }
}
