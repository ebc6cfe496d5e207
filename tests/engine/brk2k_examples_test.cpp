// The shipped examples refined by brk2k as a user runs it: each job ends normally, its refined
// control file holds values a crystallographer would accept, and its profile file is written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/brk2k_console.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "refinement/engine/control_file_reader.h"
#include "refinement/engine/job_model.h"
#include "refinement/engine/pcr_lines.h"

namespace fs = std::filesystem;
using namespace bremtok::engine;

namespace {

using bremtok_test::Cycle_Chi2;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Example_Run {
    fs::path dir;
    bremtok_test::Process_Result result;
};

// The example's files copied to a directory of their own, the control file optionally edited
// first, and brk2k run there on the code.
Example_Run Run_Example(const std::string& folder, const std::string& code, const std::vector<std::string>& files,
                const std::string& tag, const std::vector<std::pair<std::string, std::string>>& edits = {})
{
    Example_Run run;
    run.dir = fs::path(bremtok_test::Temp_Dir()) / "brk2k_examples" / (folder + tag);
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    for (const std::string& f : files) {
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / folder / f, run.dir / f);
        fs::permissions(run.dir / f, fs::perms::owner_write, fs::perm_options::add);
    }
    if (!edits.empty()) {
        std::string pcr = bremtok_test::Read_File(run.dir / (code + ".pcr"));
        for (const auto& [from, to] : edits) {
            const std::size_t at = pcr.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) pcr.replace(at, from.size(), to);
        }
        bremtok_test::Write_File(run.dir / (code + ".pcr"), pcr);
    }
    bremtok_test::Process_Options o;
    o.directory = run.dir.string();
    o.env["BREMTOK"] = std::nullopt;
    run.result = bremtok_test::Run_Process({BREMTOK_BRK2K, code}, o);
    return run;
}

// A control file read back as the job driver reads it, in its own directory (a written file
// names its data files, which the reader looks for beside it).
Job_Model& Read_Back(const fs::path& pcr, const std::string& code)
{
    namespace io = halvane::io;
    fs::current_path(pcr.parent_path());
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(io::Open_Unit(Pcr_Unit, pcr.string(), {io::Open_Status::Old, io::Open_Action::Read}), 0);
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = code;
    m.Patterns.Data_File_Name(1) = code;
    Read_Control_File();
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(m.Error.Read_Error_Code, 0) << pcr << (m.Error.N_Error_Lines ? m.Error.Error_Lines(1).str() : "");
    return m;
}

void Expect_Normal_End(const Example_Run& run, const std::string& code)
{
    EXPECT_EQ(run.result.status, 0) << run.result.out << run.result.err;
    EXPECT_TRUE(Has(run.result.out, "===================>>> CYCLE:       1")) << run.result.out;
    EXPECT_FALSE(Has(run.result.out, "Singular")) << run.result.out;
    EXPECT_TRUE(Has(run.result.out, " => Normal end, final calculations and writing...")) << run.result.out;
    EXPECT_FALSE(Has(bremtok_test::Read_File(run.dir / (code + ".out")), "Singular"));
    EXPECT_GT(fs::file_size(run.dir / (code + ".prf")), 0u);
}

}  // namespace

// The rock-salt pattern was simulated with a = 5.6402; the example starts at 5.638 with a scale
// too small. The refined cell comes back to the simulation's, and the scale to the one a run
// started at the simulation's own values finds.
TEST(Brk2kExamples, NaClRefinesBackToItsTrueCellAndScale)
{
    const std::vector<std::string> files = {"nacl.pcr", "nacl.dat"};
    const Example_Run perturbed = Run_Example("nacl", "nacl", files, "");
    Expect_Normal_End(perturbed, "nacl");
    const Example_Run truth = Run_Example("nacl", "nacl", files, "_true",
                                  {{"   5.638000   5.638000   5.638000", "   5.640200   5.640200   5.640200"}});
    Expect_Normal_End(truth, "nacl");

    const std::vector<double> chi2 = Cycle_Chi2(perturbed.result.out);
    ASSERT_GE(chi2.size(), 3u) << perturbed.result.out;
    EXPECT_GT(chi2.front(), 10.0 * chi2.back());
    EXPECT_NEAR(chi2.back(), 1.0, 0.15);  // Poisson counts with their own variances

    const Real true_scale = Read_Back(truth.dir / "nacl.pcr", "nacl").Phase_Params.Phase_Par(1, 1, 1);
    const Job_Model& m = Read_Back(perturbed.dir / "nacl.pcr", "nacl");
    EXPECT_NEAR(m.Phase_Params.Cell_Pattern(1, 1, 1), 5.6402, 5e-4);
    EXPECT_NEAR(m.Phase_Params.Phase_Par(1, 1, 1), true_scale, 0.005 * true_scale);

    // The viewer structure file of the phase read back through the library's own reader.
    namespace sf = halvane::structure_files;
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type group;
    halvane::atoms::Atom_List_Type atoms;
    sf::Read_Structure_File((perturbed.dir / "nacl1.vsr").string(), cell, group, atoms);
    ASSERT_FALSE(sf::Structure_File_Error) << sf::Structure_File_Message.str();
    EXPECT_EQ(group.Spg_Number, 225);
    EXPECT_NEAR(cell.Cell_Lengths[0], 5.6402, 5e-4);
    ASSERT_EQ(atoms.Num_Atoms, 2);
    EXPECT_EQ(atoms.Atoms[0].Label.trimmed(), "Na");
    EXPECT_EQ(atoms.Atoms[1].X, (halvane::math3d::Vec3_SP{0.5f, 0.5f, 0.5f}));
}

// The round-robin X-ray pattern from the published starting structure: chi2 falls and settles,
// the cell stays within 0.01 A of the start and no position moves by more than 0.05.
TEST(Brk2kExamples, PbSO4ConvergesFromTheStartingStructure)
{
    const Example_Run run = Run_Example("pbso4", "pbso4", {"pbso4.pcr", "pbso4.dat"}, "");
    Expect_Normal_End(run, "pbso4");

    const std::vector<double> chi2 = Cycle_Chi2(run.result.out);
    ASSERT_GE(chi2.size(), 4u) << run.result.out;
    EXPECT_GT(chi2.front(), 50.0 * chi2.back());
    const double last = chi2.back(), before = chi2[chi2.size() - 2];
    EXPECT_LT(std::abs(last - before), 0.02 * last);
    EXPECT_LT(last, 6.0);

    Job_Model& start = Read_Back(fs::path(BREMTOK_EXAMPLES) / "pbso4/pbso4.pcr", "pbso4");
    std::vector<Real> cell0, xyz0;
    for (int k = 1; k <= 3; ++k) cell0.push_back(start.Phase_Params.Cell_Pattern(k, 1, 1));
    for (int a = 1; a <= 5; ++a)
        for (int k = 1; k <= 3; ++k) xyz0.push_back(start.Atoms.Atom_Par(a, k));

    const Job_Model& m = Read_Back(run.dir / "pbso4.pcr", "pbso4");
    for (int k = 1; k <= 3; ++k) {
        EXPECT_NEAR(m.Phase_Params.Cell_Pattern(k, 1, 1), cell0[k - 1], 0.01) << "cell length " << k;
        EXPECT_NE(m.Phase_Params.Cell_Pattern(k, 1, 1), cell0[k - 1]) << "cell length " << k << " not refined";
    }
    for (int a = 1; a <= 5; ++a)
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(m.Atoms.Atom_Par(a, k), xyz0[static_cast<std::size_t>(3 * (a - 1) + k - 1)], 0.05)
                << m.Atoms.Atom(a).str() << " coordinate " << k;
}
