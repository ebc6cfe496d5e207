// The shipped examples refined by brk2k as a user runs it: each job ends normally, its refined
// control file holds values a crystallographer would accept, and its profile file is written.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/brk2k_console.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace fs = std::filesystem;
using namespace bremtok::engine;

namespace {

using bremtok_test::Cycle_Chi2;
using bremtok_test::Final_Values;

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
    // A job of several patterns writes one profile file a pattern.
    const fs::path prf = run.dir / (code + ".prf"), first = run.dir / (code + "_1.prf");
    EXPECT_GT(fs::file_size(fs::exists(prf) ? prf : first), 0u);
}

// A shipped example as an expert would accept it: converged, and not one warning on the way
// (a width repaired, a negative FWHM, cycles run out).
void Expect_Sound_Refinement(const Example_Run& run, const std::string& code)
{
    Expect_Normal_End(run, code);
    const std::string& out = run.result.out;
    EXPECT_TRUE(Has(out, "Convergence reached at this CYCLE")) << out;
    for (const char* warning : {"WARNING", "W A R N I N G", "Negative GAUSSIAN", "not converged", "negative intensity"})
        EXPECT_FALSE(Has(out, warning)) << warning << "\n" << out;
}

// The last chi2 of pattern n on the console and its Bragg R factors in the summary, in order.
double Last_Chi2(const std::string& console, int n)
{
    double chi2 = -1.0;
    const std::regex line(R"( => R-Factors:.*Chi2:\s*([0-9.Ee+-]+) .*Patt#:\s*)" + std::to_string(n) + "\n");
    for (std::sregex_iterator it(console.begin(), console.end(), line), end; it != end; ++it)
        chi2 = std::stod((*it)[1].str());
    return chi2;
}

std::vector<double> Bragg_R(const std::string& summary)
{
    std::vector<double> r;
    const std::regex line(R"( => Bragg R-factor:\s*([0-9.]+))");
    for (std::sregex_iterator it(summary.begin(), summary.end(), line), end; it != end; ++it)
        r.push_back(std::stod((*it)[1].str()));
    return r;
}

}  // namespace

// The rock-salt pattern was simulated with a = 5.6402 and brk2k's own scattering model (f' and
// f'' included); the example starts at 5.638 with a scale too small. Every refined parameter
// comes back to the simulation's value within three standard deviations (the scale to the one a
// run started at the simulation's own values finds).
TEST(Brk2kExamples, NaClRefinesBackToItsTrueCellAndScale)
{
    const std::vector<std::string> files = {"nacl.pcr", "nacl.dat"};
    const Example_Run perturbed = Run_Example("nacl", "nacl", files, "");
    Expect_Sound_Refinement(perturbed, "nacl");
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

    // The values of scripts/make_nacl_example_data.py, by parameter number of the listing.
    const std::map<int, std::pair<const char*, double>> truths = {
        {1, {"background", 120.0}}, {2, {"scale", true_scale}}, {3, {"B(Na)", 1.2}}, {4, {"B(Cl)", 0.9}},
        {5, {"U", 0.004133}},       {6, {"V", -0.007618}},       {7, {"W", 0.006255}}, {8, {"a", 5.6402}}};
    const auto refined = Final_Values(bremtok_test::Read_File(perturbed.dir / "nacl.out"));
    ASSERT_EQ(refined.size(), truths.size());
    for (const auto& [k, truth] : truths) {
        const auto& [value, sigma] = refined.at(k);
        EXPECT_GT(sigma, 0.0) << truth.first;
        EXPECT_LT(std::abs(value - truth.second), 3.0 * sigma) << truth.first << " " << value << " +- " << sigma;
    }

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

    // Rpa -1: the structure CIF of the run, its powder-profile CIF and the VESTA file.
    sf::Read_Structure_File((perturbed.dir / "nacl.cif").string(), cell, group, atoms, "cif", 1);
    ASSERT_FALSE(sf::Structure_File_Error) << sf::Structure_File_Message.str();
    EXPECT_EQ(group.Spg_Number, 225);
    EXPECT_NEAR(cell.Cell_Lengths[0], 5.6402, 5e-4);
    EXPECT_EQ(atoms.Num_Atoms, 2);
    EXPECT_GT(fs::file_size(perturbed.dir / "nacl_prof.cif"), 0u);
    EXPECT_GT(fs::file_size(perturbed.dir / "nacl.vesta"), 0u);
}

// The round-robin X-ray pattern from the published starting structure: chi2 falls and settles,
// the cell stays within 0.01 A of the start and no position moves by more than 0.05. The width
// stays physical everywhere (U and V held at 0: refined, U goes negative above 98 degrees) and
// the peak windows follow the widths every cycle (Ias 1), so strong peaks keep their intensity.
// A Thmax the control file gives below the data's end ends the points used: the profile file
// stops there, the listing says how many points were kept, and the refined control file keeps
// that Thmax, so that a second run reads the same range.
TEST(Brk2kExamples, ThmaxOfTheControlFileEndsThePointsUsed)
{
    const Example_Run run = Run_Example("nacl", "nacl", {"nacl.pcr", "nacl.dat"}, "_thmax",
                                        {{"0.020000   120.0000", "0.020000    80.0000"}});
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.result.err;
    const std::string listing = bremtok_test::Read_File(run.dir / "nacl.out");
    EXPECT_NE(listing.find(" => Pattern 1: the points above Thmax =     80.0000 of the control file are left out (3001 of 5001 kept)"),
              std::string::npos);
    EXPECT_NE(listing.find("  2Thmax:      80.000000  Step:       0.020000  No. of points:   3001"), std::string::npos);
    const std::vector<std::string> prf = bremtok_test::Lines_Of(bremtok_test::Read_File(run.dir / "nacl.prf"));
    std::string last;
    for (const std::string& l : prf)
        if (l.size() > 12 && l[0] == ' ' && l.find("\t") != std::string::npos && std::isdigit(static_cast<unsigned char>(l[8]))) last = l;
    ASSERT_FALSE(last.empty());
    EXPECT_NEAR(std::stod(last), 80.0, 1e-4) << last;
    const Job_Model& m = Read_Back(run.dir / "nacl.pcr", "nacl");
    EXPECT_FLOAT_EQ(m.Patterns.Thmax(1), 80.0f);
}

TEST(Brk2kExamples, PbSO4ConvergesFromTheStartingStructure)
{
    const Example_Run run = Run_Example("pbso4", "pbso4", {"pbso4.pcr", "pbso4.dat"}, "");
    Expect_Sound_Refinement(run, "pbso4");
    EXPECT_NEAR(Last_Chi2(run.result.out, 1), 3.4, 0.3);
    const std::vector<double> rb = Bragg_R(bremtok_test::Read_File(run.dir / "pbso4.sum"));
    ASSERT_FALSE(rb.empty());
    EXPECT_NEAR(rb.back(), 4.7, 0.5);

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

// The VESTA file of the example (Rpa -1) carries the job's title whole and imports the CIF the run
// wrote beside it; no grid is named, since the run writes none (a Fourier file is no grid either).
TEST(Brk2kExamples, PbSO4VestaFileNamesTheTitleAndTheFilesTheRunWrote)
{
    for (const bool fourier : {false, true}) {
        SCOPED_TRACE(fourier ? "Fou 4" : "as shipped");
        const Example_Run run =
            fourier ? Run_Example("pbso4", "pbso4", {"pbso4.pcr", "pbso4.dat"}, "_vesta_fou",
                                  {{"   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   0   0   0",
                                    "   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   4   0   0"}})
                    : Run_Example("pbso4", "pbso4", {"pbso4.pcr", "pbso4.dat"}, "_vesta");
        Expect_Normal_End(run, "pbso4");
        const std::vector<std::string> v = bremtok_test::Lines_Of(bremtok_test::Read_File(run.dir / "pbso4.vesta"));
        ASSERT_GE(v.size(), 12u);
        const std::string title = bremtok_test::Lines_Of(bremtok_test::Read_File(run.dir / "pbso4.pcr"))[0];
        EXPECT_EQ(title, "PbSO4 (anglesite), Cu Ka X-ray pattern of the powder-diffraction round robin");
        EXPECT_EQ(v[4], "TITLE");
        EXPECT_EQ(v[5], "  " + title);
        EXPECT_EQ(v[7], "IMPORT_STRUCTURE");
        EXPECT_EQ(v[8], "pbso4.cif");
        EXPECT_TRUE(fs::is_regular_file(run.dir / v[8]));
        EXPECT_EQ(v[11], "BOUND");
        EXPECT_EQ(fourier, fs::exists(run.dir / "pbso4.fou"));
        for (const std::string& line : v) {
            EXPECT_FALSE(Has(line, "IMPORT_DENSITY")) << line;
            EXPECT_FALSE(Has(line, "pgrid")) << line;
        }
    }
}

// The joint refinement of the X-ray and neutron patterns: one cell, and the neutron wavelength
// refined, so both length scales agree and both patterns fit.
TEST(Brk2kExamples, PbSO4JointXrayNeutronRefinement)
{
    const Example_Run run =
        Run_Example("pbso4", "pbso4_xn", {"pbso4_xn.pcr", "pbso4.dat", "pbso4_neutron.dat"}, "_xn");
    Expect_Sound_Refinement(run, "pbso4_xn");
    EXPECT_NEAR(Last_Chi2(run.result.out, 1), 3.5, 0.3);
    EXPECT_NEAR(Last_Chi2(run.result.out, 2), 5.6, 0.5);
    const std::vector<double> rb = Bragg_R(bremtok_test::Read_File(run.dir / "pbso4_xn.sum"));
    ASSERT_GE(rb.size(), 2u);
    EXPECT_LT(rb[rb.size() - 2], 5.5);
    EXPECT_LT(rb.back(), 5.5);
    const auto refined = Final_Values(bremtok_test::Read_File(run.dir / "pbso4_xn.out"));
    ASSERT_TRUE(refined.count(37));
    EXPECT_NEAR(refined.at(37).first, 1.913, 0.001);  // Lambda_pat2, given as 1.909
}

// The same refinement with Ana 1: the summary ends with the analysis of the refinement, whose
// expected Rp from counting statistics lies below the observed one, and the listing ends with
// the memory report.
TEST(Brk2kExamples, PbSO4AnalysisOfTheRefinement)
{
    const Example_Run run =
        Run_Example("pbso4", "pbso4", {"pbso4.pcr", "pbso4.dat"}, "_ana",
                    {{"   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   0   0   0\n",
                      "   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   0   0   1\n"}});
    Expect_Normal_End(run, "pbso4");
    const std::string sum = bremtok_test::Read_File(run.dir / "pbso4.sum");
    std::size_t at = 0;
    for (const char* heading : {"\n       -    ANALYSIS OF THE REFINEMENT FOR PATTERN #  1   -\n", "\n => GLOBAL INDICATORS:\n",
                             "\n => PHASE DEPENDENT INDICATORS:\n", "\n => ANALYSIS OF STANDARD DEVIATIONS\n",
                             "\n => ANALYSIS OF CORRELATED PARAMETERS \n"}) {
        const std::size_t next = sum.find(heading, at);
        ASSERT_NE(next, std::string::npos) << heading << sum;
        at = next;
    }
    std::smatch rp, ratio, nind, first;
    ASSERT_TRUE(std::regex_search(sum, rp, std::regex("Expected Rp \\(background uncorrected\\): +([0-9.]+) Observed-> +([0-9.]+)")));
    ASSERT_TRUE(std::regex_search(sum, ratio, std::regex("Ratio Rp/Exp=cRp/cExp: +([0-9.]+)")));
    ASSERT_TRUE(std::regex_search(sum, nind, std::regex("\"independent\" reflections: +([0-9]+)")));
    ASSERT_TRUE(std::regex_search(sum, first, std::regex("Energy\\(KeV\\) => +([0-9.]+) +([0-9.]+)")));
    const double expected = std::stod(rp[1]), observed = std::stod(rp[2]);
    EXPECT_GT(expected, 1.0);
    EXPECT_LT(expected, observed);
    EXPECT_NEAR(std::stod(ratio[1]), observed / expected, 0.01);
    EXPECT_GT(std::stoi(nind[1]), 100);
    EXPECT_GT(std::stod(first[1]), 10.0);
    EXPECT_GT(std::stod(first[2]), std::stod(first[1]));
    EXPECT_NE(sum.find(" -> SCOR = "), std::string::npos);
    const std::string out = bremtok_test::Read_File(run.dir / "pbso4.out");
    EXPECT_NE(out.find(" => Total approximate array memory (dynamic + static): "), std::string::npos);
    EXPECT_NE(out.find("    NSOL    =       10 Max.num. of solutions to be stored in Montecarlo searchs   \n"), std::string::npos);
}

// Rpa -2: each run on the saved control file appends its block to pbso4.seq, so two runs leave
// two blocks, each with every refined parameter, the second starting where the first ended.
TEST(Brk2kExamples, PbSO4SequentialSummaryAppendedOverTwoRuns)
{
    const Example_Run run =
        Run_Example("pbso4", "pbso4", {"pbso4.pcr", "pbso4.dat"}, "_seq",
                    {{"   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   0   0   0\n",
                      "   0   0   1   0   1   0   4   0   0   1  12  -2   0   0   0   0   0\n"}});
    Expect_Normal_End(run, "pbso4");
    bremtok_test::Process_Options o;
    o.directory = run.dir.string();
    o.env["BREMTOK"] = std::nullopt;
    const bremtok_test::Process_Result second = bremtok_test::Run_Process({BREMTOK_BRK2K, "pbso4"}, o);
    ASSERT_EQ(second.status, 0) << second.out << second.err;

    const std::vector<std::string> lines = bremtok_test::Lines_Of(bremtok_test::Read_File(run.dir / "pbso4.seq"));
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind("NEW_REFINEMENT       ", 0) == 0) starts.push_back(i);
    ASSERT_EQ(starts.size(), 2u);
    const std::size_t block = 6 + 3 + 28;  // header lines, one phase, 28 refined parameters
    EXPECT_EQ(starts[1], block);
    EXPECT_EQ(lines.size(), 2 * block);
    for (std::size_t s : starts) {
        EXPECT_EQ(lines[s], "NEW_REFINEMENT       pbso4");
        EXPECT_EQ(lines[s + 1], "NUMPAR    28");
        EXPECT_EQ(lines[s + 3], "NPHASE     1");
        EXPECT_EQ(lines[s + 6].substr(0, 26), "     1         R_Bragg(%):");
        // The end-of-run pass fills the phase's R-factor and its weight fraction (one phase: 100 %).
        EXPECT_GT(std::stod(lines[s + 6].substr(26, 18)), 0.5);
        EXPECT_EQ(lines[s + 8].substr(0, 26), "     1    Weight_Fraction:");
        EXPECT_NEAR(std::stod(lines[s + 8].substr(26, 18)), 100.0, 1e-4);
        EXPECT_EQ(lines[s + 9].substr(0, 6), "     1");
        EXPECT_EQ(lines[s + block - 1].substr(0, 6), "    28");
    }
    const double chi1 = std::stod(lines[5].substr(13)), chi2 = std::stod(lines[block + 5].substr(13));
    EXPECT_GT(chi1, 0.0);
    EXPECT_LT(chi2, 1.05 * chi1);
}

// The end-of-run reflection outputs of the PbSO4 run with Hkl 1 and Fou 1: the listing's table
// of the phase (first-wavelength reflections only, Ioc 1), the .hkl file with both wavelengths,
// the .fou file, and the table of Bragg R-factors with the single phase at 100 %.
TEST(Brk2kExamples, PbSO4ReflectionTablesAndFiles)
{
    const Example_Run run = Run_Example("pbso4", "pbso4", {"pbso4.pcr", "pbso4.dat"}, "_hkl",
                                        {{"   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   0   0   0",
                                          "   0   0   1   0   1   0   4   0   0   1  12  -1   0   1   1   0   0"}});
    Expect_Normal_End(run, "pbso4");
    const std::vector<std::string> out = bremtok_test::Lines_Of(bremtok_test::Read_File(run.dir / "pbso4.out"));
    const std::string head = std::string("   No.  Code     H   K   L  Mult     Hw         2theta") +
                             "      Icalc       Iobs      Sigma      HwG     HwL       ETA       d-hkl        CORR";
    std::size_t at = 0;
    while (at < out.size() && out[at] != head) ++at;
    ASSERT_LT(at, out.size());
    EXPECT_EQ(out[at - 3], " Pattern#  1 Phase No:   1 Phase name: PbSO4" + std::string(25, ' '));
    // (1X,I6,I4,3X,3I4,I6,F10.6,F12.3,2F11.1,F11.3,3F10.6,F10.6,F14.6): 16 numbers, code 1.
    const std::regex row(R"(^ +\d+ +1( +-?\d+){4}( +-?\d+\.\d+){10}$)");
    int rows = 0;
    double sum_calc = 0.0, sum_obs = 0.0;
    // The table ends at the first line that is neither a row, a repeated head nor empty.
    for (std::size_t i = at + 2; i < out.size(); ++i) {
        if (out[i].empty() || out[i] == head) continue;
        if (!std::regex_match(out[i], row)) break;
        sum_calc += std::stod(out[i].substr(54, 11));
        sum_obs += std::stod(out[i].substr(65, 11));
        ++rows;
    }
    EXPECT_GT(rows, 200);
    EXPECT_NEAR(sum_obs / sum_calc, 1.0, 0.05);

    const std::string hkl = bremtok_test::Read_File(run.dir / "pbso4.hkl");
    EXPECT_TRUE(Has(hkl, ">Phase no.:   1 PbSO4          ")) << hkl.substr(0, 300);
    EXPECT_TRUE(Has(hkl, "!  SPGR: P n m a;  CELL:      8.4"));
    EXPECT_TRUE(Has(hkl, "\n Code h   k   l  Mult     D(A)      2T         HW          Iobs       Icalc     io-ic\n"));
    EXPECT_TRUE(std::regex_search(hkl, std::regex(R"(\n  2( {1,3}-?\d+){3} )"))) << "no second-wavelength line";
    EXPECT_TRUE(Has(hkl, "\n        \n"));
    EXPECT_TRUE(Has(bremtok_test::Read_File(run.dir / "pbso4.fou"), " Phase no.:   1 PbSO4"));

    const std::string listing = bremtok_test::Read_File(run.dir / "pbso4.out");
    EXPECT_TRUE(Has(listing, "     BRAGG R-Factors and weight fractions for Pattern #  1"));
    EXPECT_TRUE(Has(listing, "  Fract(%):  100.00( 0.00)"));
    std::smatch rb;
    ASSERT_TRUE(std::regex_search(listing, rb, std::regex(R"( => Bragg R-factor: +([0-9.]+) )")));
    EXPECT_LT(std::stod(rb[1].str()), 15.0);
    EXPECT_GT(std::stod(rb[1].str()), 0.5);
}
