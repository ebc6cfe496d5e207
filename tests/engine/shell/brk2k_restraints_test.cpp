// A distance restraint in a real refinement: the anglesite example refined with its S-O1 bond
// restrained to a short target pulls the bond there, and the run writes the phase-contribution
// file it asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace fs = std::filesystem;
using namespace bremtok::engine;

namespace {

// Each edit replaces only the first match, in the text as the earlier edits left it, so a search
// string must be unique or come first. The caller gets the directory back to read what the run
// left there, and the process result through the last argument.
fs::path Run_Pbso4(const std::string& tag, const std::vector<std::pair<std::string, std::string>>& edits,
                   bremtok_test::Process_Result& result)
{
    // The process id keeps simultaneous test processes apart, and the tag keeps the runs of one
    // test apart.
    const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / ("brk2k_restraints_" + std::to_string(getpid()) + tag);
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : {"pbso4.pcr", "pbso4.dat"}) {
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / f, dir / f);
        // The copy can inherit a read-only mode from the example, and the control file is written
        // again below.
        fs::permissions(dir / f, fs::perms::owner_write, fs::perm_options::add);
    }
    std::string pcr = bremtok_test::Read_File(dir / "pbso4.pcr");
    for (const auto& [from, to] : edits) {
        const std::size_t at = pcr.find(from);
        // A fatal assertion needs a void function, so a missing text is recorded as a failure and
        // the run still goes ahead.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) pcr.replace(at, from.size(), to);
    }
    bremtok_test::Write_File(dir / "pbso4.pcr", pcr);
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    result = bremtok_test::Run_Process({BREMTOK_BRK2K, "pbso4"}, o);
    return dir;
}

// The S-O1 distance of the refined control file in the directory.
double S_O1_Distance(const fs::path& dir)
{
    namespace io = halvane::io;
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    // The unit is shared by the whole process and this function is called once for each run, so it
    // is released before it is opened again.
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(io::Open_Unit(Pcr_Unit, (dir / "pbso4.pcr").string(), {io::Open_Status::Old, io::Open_Action::Read}), 0);
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = "pbso4";
    m.Patterns.Data_File_Name(1) = "pbso4";
    Read_Control_File();
    io::Close_Unit(Pcr_Unit);
    fs::current_path(previous);
    EXPECT_EQ(m.Error.Read_Error_Code, 0);
    double d2 = 0;
    // Atoms 2 and 3 are S and O1 as listed, with no symmetry applied. Fractional differences times
    // the cell edges add up as plain squares only because the axes are at right angles.
    for (int k = 1; k <= 3; ++k) {
        const double x = (m.Atoms.Atom_Par(2, k) - m.Atoms.Atom_Par(3, k)) * m.Phase_Params.Cell_Pattern(k, 1, 1);
        d2 += x * x;
    }
    return std::sqrt(d2);
}

}  // namespace

TEST(Brk2kRestraints, DistanceRestraintPullsTheBondAndTheContributionFileIsWritten)
{
    const std::string header = "   5   0   0 0.0 0.0 1.0   0   0   0   0   0    1213.040   0   7   0";
    // The second number goes from 0 to 1 to match the single restraint line inserted below.
    const std::string restrained_header = "   5   1   0 0.0 0.0 1.0   0   0   0   0   0    1213.040   0   7   0";
    const std::string plot = "     0.00     0.00     0.00     0.00     0.00     0.00   281.00     0.00\n";
    const std::string restraint = plot + "! Soft distance constraints:\n"
                                         "S      O1       1    0.00000    0.00000    0.00000    1.30000    0.00500\n";
    const std::string outputs = "   0   0   1   0   1   0   4   0   0   1  12";
    const std::string with_sub = "   2   0   1   0   1   0   4   0   0   1  12";

    bremtok_test::Process_Result plain_run, restrained_run;
    const fs::path plain = Run_Pbso4("_plain", {}, plain_run);
    const fs::path restrained =
        Run_Pbso4("_restrained", {{header, restrained_header}, {plot, restraint}, {outputs, with_sub}}, restrained_run);
    ASSERT_EQ(plain_run.status, 0) << plain_run.out << plain_run.err;
    ASSERT_EQ(restrained_run.status, 0) << restrained_run.out << restrained_run.err;
    EXPECT_EQ(restrained_run.out.find("Warning distance constraint"), std::string::npos) << restrained_run.out;

    const double free_bond = S_O1_Distance(plain), held_bond = S_O1_Distance(restrained);
    // The free bond must start well away from the target for the next check to mean something:
    // from 1.48 the gap is 0.18, so the held bond must lie within 0.09 of 1.30.
    EXPECT_GT(free_bond, 1.40);
    // The data hold the bond at its own length; the restraint pulls it more than half way.
    EXPECT_LT(std::abs(held_bond - 1.30), 0.5 * std::abs(free_bond - 1.30)) << free_bond << " " << held_bond;

    // The phase's share of the pattern: header and NPTS values ten to a line.
    const std::string sub = bremtok_test::Read_File(restrained / "pbso41.sub");
    std::istringstream in(sub);
    std::string line;
    std::getline(in, line);
    // The phase name fills a field of 30: five characters and 25 blanks.
    EXPECT_EQ(line.substr(30), "   ! Phase No:   1 PbSO4" + std::string(25, ' ')) << line;
    std::size_t values = 0;
    double top = 0;
    // Values are cut by column, eight characters each, so neighbours that touch still separate.
    // The expected 6001 make 600 full lines and one line with a single value.
    while (std::getline(in, line))
        for (std::size_t c = 0; c + 8 <= line.size(); c += 8, ++values) top = std::max(top, std::stod(line.substr(c, 8)));
    EXPECT_EQ(values, 6001u);
    EXPECT_GT(top, 100.0);
    // The unedited run is the control: the file must come from the changed output flag.
    EXPECT_FALSE(fs::exists(plain / "pbso41.sub"));
}
