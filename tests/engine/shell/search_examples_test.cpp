// The searches as a process on the shipped fep21c example: the Monte-Carlo search (Cry 2) and
// simulated annealing (Cry 3) recover the O sites from the simulated intensities, keep ascending
// costs, and the best solution's phase-data file, pasted into the control file, is read back.
// The annealing's structure files, of that crystal and of a small magnet: the viewer snapshot
// (Ls2 5) holds the last configuration of the cycle log, the frame file (Ls2 6) one frame per
// cycle after its header.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/fep21c_sites.h"
#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;

using bremtok_test::Atom_Site;
using bremtok_test::Site_Error;
// Index 0 is the site the tests pair with O2 and index 1 the one they pair with O3; the annealing
// test also tries the opposite pairing.
const auto& True_O = bremtok_test::Fep21c_True_O;

// The directory is kept with the exit status and captured output because most checks read files
// the process left there. Nothing deletes it after a run, only the next run under the same name.
struct Search_Run {
    fs::path dir;
    bremtok_test::Process_Result result;
};

// The control file with its output-flags line replaced (Ls2 is its seventh number).
std::string With_Output_Flags(std::string pcr, const std::string& flags)
{
    // Finds the header line, then its line end; one past that is the first character of the flags
    // line. The header must be in the text: npos + 1 wraps to 0, and the first line of the file
    // would be replaced instead.
    const std::size_t at = pcr.find('\n', pcr.find("!Ipr Ppl Ioc")) + 1;
    // The length stops short of the line end, so the file keeps its number of lines whatever the
    // length of flags.
    pcr.replace(at, pcr.find('\n', at) - at, flags);
    return pcr;
}

// Runs job `code` in a fresh directory holding the given files (name, text).
Search_Run Run_Job(const std::string& code, const std::string& dir_name,
                   const std::vector<std::pair<std::string, std::string>>& files)
{
    Search_Run run;
    run.dir = fs::path(bremtok_test::Temp_Dir()) / "search_examples" / dir_name;
    // Clears what an earlier run left under this name. The checks that a file is absent, and the
    // reads of output files, mean something only if everything in the directory comes from this
    // run.
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    for (const auto& [name, text] : files) bremtok_test::Write_File(run.dir / name, text);
    bremtok_test::Process_Options o;
    o.directory = run.dir.string();
    o.env["BREMTOK"] = std::nullopt;
    // The process is started in run.dir, so the job is named by its code alone and its files are
    // found there as code plus extension.
    run.result = bremtok_test::Run_Process({BREMTOK_BRK2K, code}, o);
    return run;
}

// The shipped example's files, its control file replaced by pcr_text when given.
Search_Run Run_Search(const std::string& code, const std::string& tag, const std::string& pcr_text = {})
{
    const fs::path example = fs::path(BREMTOK_EXAMPLES) / "fep21c";
    // An empty pcr_text selects the shipped control file; the intensity file is taken from the
    // example in either case.
    const std::string pcr = pcr_text.empty() ? bremtok_test::Read_File(example / (code + ".pcr")) : pcr_text;
    // The tag goes into the directory name but not into the job code: fep21c_mc and fep21c_mc_back
    // run the same job side by side without deleting each other's files.
    return Run_Job(code, code + tag, {{code + ".pcr", pcr}, {code + "1.int", bremtok_test::Read_File(example / (code + "1.int"))}});
}

// Returns the number in the first capture group of each match, in the order of the output. The
// order matters, since Expect_Ascending checks it. The pattern needs one group that std::stod can
// read; with no match the result is empty.
std::vector<double> Kept_Costs(const std::string& out, const std::string& pattern)
{
    std::vector<double> costs;
    const std::regex re(pattern);
    for (std::sregex_iterator it(out.begin(), out.end(), re), end; it != end; ++it) costs.push_back(std::stod((*it)[1]));
    return costs;
}

// Expects three kept solutions, best first. Equal neighbours pass, since is_sorted only rejects a
// decrease, and the bound of 0.5 applies to the best one alone.
void Expect_Ascending(const std::vector<double>& costs)
{
    // Leaves this helper at once when the count is wrong, so costs[0] is never read from an empty
    // vector. The calling test still goes on.
    ASSERT_EQ(costs.size(), 3u);
    EXPECT_TRUE(std::is_sorted(costs.begin(), costs.end()));
    EXPECT_LT(costs[0], 0.5);
}

// Two runs: the first searches and writes its solutions, the second gets the best of them as its
// starting model with the search turned off. The second must hand the O2 position back unchanged
// and still reach a low cost.
TEST(SearchExamples, MonteCarloRecoversTheOxygenAndItsFileReadsBack)
{
    const Search_Run run = Run_Search("fep21c_mc", "");
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.result.err;
    // The group takes digits and points only. A line such as "Sol#: 1 RF2=  0.123 ::" yields
    // 0.123.
    Expect_Ascending(Kept_Costs(run.result.out, R"(Sol#: \d RF2=\s*([0-9.]+) ::)"));
    EXPECT_NE(run.result.out.find("**** MONTECARLO SEARCH FOR STARTING CONFIGURATION ****"), std::string::npos);
    const std::string so1 = bremtok_test::Read_File(run.dir / "fep21c_mc.so1");
    EXPECT_LT(Site_Error(Atom_Site(so1, "O2"), True_O[0]), 0.005);
    // Three costs were kept above, so the numbered solution files must reach .so3 and stop there.
    EXPECT_TRUE(fs::exists(run.dir / "fep21c_mc.so3"));
    EXPECT_FALSE(fs::exists(run.dir / "fep21c_mc.so4"));

    // The phase block of the best solution in place of the control file's, read by a job that
    // draws no configuration (Nconfg 0): it keeps those values and says so.
    std::string pcr = bremtok_test::Read_File(fs::path(BREMTOK_EXAMPLES) / "fep21c" / "fep21c_mc.pcr");
    // The block to exchange runs from the phase title up to, but not including, the profile
    // header. In the solution file the same title marks where the replacement starts, and it runs
    // to the end of that file.
    const std::size_t from = pcr.find("FeO2 test crystal"), to = pcr.find("!-------> Profile");
    const std::size_t so_from = so1.find("FeO2 test crystal");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(so_from, std::string::npos);
    pcr.replace(from, to - from, so1.substr(so_from));
    // Irf is 0 in the file: the phase is searched again only with Irf 4.
    pcr = std::regex_replace(pcr, std::regex(R"((\n\s+3\s+0\s+0\s+[0-9.]+\s+[0-9.]+\s+[0-9.]+\s+0\s+)0)"), "$014");
    // Both strings are 16 characters long, so the following columns stay where they were. The
    // count of 20000 becomes 0 and the 3 after it is kept. If the text were not found, replace
    // would throw and the test would fail.
    pcr.replace(pcr.find("   20000       3"), 16, "       0       3");
    const Search_Run back = Run_Search("fep21c_mc", "_back", pcr);
    ASSERT_EQ(back.result.status, 0) << back.result.out << back.result.err;
    EXPECT_NE(back.result.out.find("No configuration of phase  1 was kept: the phase keeps the values of the control file"),
              std::string::npos);
    EXPECT_NE(back.result.out.find("No solution was kept: no phase-data file is written"), std::string::npos);
    // The pasted block came from the first run's directory, so a .so1 here could only have been
    // written by this run.
    EXPECT_FALSE(fs::exists(back.dir / "fep21c_mc.so1"));
    // The control file is read again after the run, from the run directory, to see the O2 position
    // the job ended with rather than the text passed in.
    const std::string rewritten = bremtok_test::Read_File(back.dir / "fep21c_mc.pcr");
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(Atom_Site(rewritten, "O2")[c], Atom_Site(so1, "O2")[c], 1e-5) << c;
    // The line with the best cost must appear exactly once, and the cost must meet the same bound
    // as in the search that found the solution.
    const std::vector<double> rf2 = Kept_Costs(back.result.out, R"(best solution \(all reflections\):\s*([0-9.]+))");
    ASSERT_EQ(rf2.size(), 1u);
    EXPECT_LT(rf2[0], 0.5);
}

TEST(SearchExamples, AnnealingRecoversBothOxygensFromARandomStart)
{
    const Search_Run run = Run_Search("fep21c_sa", "");
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.result.err;
    Expect_Ascending(Kept_Costs(run.result.out, R"(Sol#: \d <R-factor\(F2\)>:\s*([0-9.]+) ::)"));
    const std::string so1 = bremtok_test::Read_File(run.dir / "fep21c_sa.so1");
    // The two O atoms are alike: either may take either site.
    const auto o2 = Atom_Site(so1, "O2"), o3 = Atom_Site(so1, "O3");
    // For each way of pairing atoms with sites the worse of the two errors counts, and the better
    // pairing is taken. With errors 0.001 and 0.002 one way and 0.4 the other, the result is 0.002
    // and passes. Two atoms on the same site fail, because either pairing leaves one of them far
    // off.
    EXPECT_LT(std::min(std::max(Site_Error(o2, True_O[0]), Site_Error(o3, True_O[1])),
                       std::max(Site_Error(o2, True_O[1]), Site_Error(o3, True_O[0]))),
              0.005);
    for (const std::string ext : {".anl", ".cfg"}) EXPECT_TRUE(fs::exists(run.dir / ("fep21c_sa" + ext))) << ext;
}

// The numbers of each line of a file from its first line that begins with `from`.
std::vector<std::vector<double>> Numbers(const std::string& text, const std::string& from, std::size_t skip = 0)
{
    // Gives one row for each line that begins with `from`, wherever it stands; other lines are
    // passed over. Callers check the number of rows to learn how many such lines there were.
    std::vector<std::vector<double>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(from, 0) == 0) {
            // Drops the first skip characters, so labels in fixed columns are not read. A matching
            // line must be at least that long, or substr throws.
            std::istringstream words(line.substr(skip));
            std::vector<double> row;
            std::string w;
            while (words >> w) {
                char* end = nullptr;
                const double v = std::strtod(w.c_str(), &end);
                // A word counts only if strtod consumed all of it: "0.12340" is taken, while "O2"
                // or "Fe" is left out without ending the row.
                if (end != w.c_str() && *end == '\0') row.push_back(v);
            }
            rows.push_back(row);
        }
    return rows;
}

// The cycle log's data rows: NT, T, C and the parameters.
std::vector<std::vector<double>> Cycle_Rows(const fs::path& file)
{
    std::vector<std::vector<double>> rows;
    for (const std::string& line : bremtok_test::Lines_Of(bremtok_test::Read_File(file))) {
        // Lines starting with '!' are headings and carry no cycle, so the number of rows equals
        // the number of cycles logged. The frame checks depend on that.
        if (line.empty() || line[0] == '!') continue;
        std::istringstream in(line);
        std::vector<double> row;
        // Reading stops at the first word that is not a number. The parameters start at index 3,
        // after the three leading columns.
        for (double v; in >> v;) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

// This and the next string differ only in the seventh number, 5 or 6, so two runs made with them
// differ only in the structure file they ask for.
const std::string Flags_Ls2_5 = "   0   0   1   0   1   0   5   0   0   0   0   0   0   0   0   0   0";
const std::string Flags_Ls2_6 = "   0   0   1   0   1   0   6   0   0   0   0   0   0   0   0   0   0";

// Runs the same annealing twice, once per kind of structure file, and checks each time that the
// other kind was not written. The cycle log of the same run supplies the expected values.
TEST(SearchExamples, AnnealingSnapshotAndFramesOfTheCrystal)
{
    const std::string pcr = bremtok_test::Read_File(fs::path(BREMTOK_EXAMPLES) / "fep21c" / "fep21c_sa.pcr");
    {
        const Search_Run run = Run_Search("fep21c_sa", "_ls2_5", With_Output_Flags(pcr, Flags_Ls2_5));
        ASSERT_EQ(run.result.status, 0) << run.result.out << run.result.err;
        EXPECT_FALSE(fs::exists(run.dir / "fep21c_sa.snl"));
        const std::vector<std::string> vsr = bremtok_test::Lines_Of(bremtok_test::Read_File(run.dir / "simann.vsr"));
        ASSERT_GE(vsr.size(), 8u);
        EXPECT_EQ(vsr[0], "!   FILE for Vistrom: generated automatically by Bremtok ");
        EXPECT_EQ(vsr[5], "ATOM Fe1     Fe      0.12340  0.21110  0.33210  ");
        // The last snapshot is the configuration of the last cycle logged.
        const auto rows = Cycle_Rows(run.dir / "fep21c_sa.cfg");
        ASSERT_FALSE(rows.empty());
        const std::vector<double>& last = rows.back();
        // Three leading columns plus x, y, z of two O atoms make nine.
        ASSERT_EQ(last.size(), 9u);
        // Character 14 lies just past the first letter of the element symbol, so only the
        // coordinates remain to be read as numbers.
        const auto atoms = Numbers(bremtok_test::Read_File(run.dir / "simann.vsr"), "ATOM O", 14);
        ASSERT_EQ(atoms.size(), 2u);
        // i / 3 picks the atom and i % 3 the coordinate: i = 4 compares y of the second O atom
        // with column 7 of the log.
        for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(atoms[i / 3][i % 3], last[3 + i], 6e-5) << i;
    }
    const Search_Run run = Run_Search("fep21c_sa", "_ls2_6", With_Output_Flags(pcr, Flags_Ls2_6));
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.result.err;
    EXPECT_FALSE(fs::exists(run.dir / "simann.vsr"));
    const std::vector<std::string> snl = bremtok_test::Lines_Of(bremtok_test::Read_File(run.dir / "fep21c_sa.snl"));
    ASSERT_GE(snl.size(), 6u);
    EXPECT_EQ(snl[0], "   Bremtok Simulated Annealing for: COMM Fe O O in P 21/c: simulated annealing of two O atoms");
    EXPECT_EQ(snl[1], "NFRAMES 2400");
    // These are 6.2, 7.1, 8.3 held in single precision and printed to seven decimals. The
    // comparison is of text, so a cell held in double precision would print 6.2000000 and fail.
    EXPECT_EQ(snl[2], "CELL    6.1999998   7.0999999   8.3000002  90.0000000 101.5000000  90.0000000");
    EXPECT_EQ(snl[3], "LATT P");
    EXPECT_EQ(snl[4], "Crystal Structure ");
    // One frame per cycle: a line of three blanks, then the four images of each of the three atoms.
    const std::size_t frames = Cycle_Rows(run.dir / "fep21c_sa.cfg").size();
    // Five header lines, then 1 + 4 * 3 = 13 lines per frame; two frames would give 31. The number
    // of frames is taken from the cycle log, not from NFRAMES.
    ASSERT_EQ(snl.size(), 5 + 13 * frames);
    for (std::size_t f = 0; f < frames; ++f) ASSERT_EQ(snl[5 + 13 * f], "   ") << f;
    EXPECT_EQ(snl[6], "    0.12340000    0.21110000    0.33210000          FE    Fe1   ");
    EXPECT_EQ(snl[19], "    0.12340000    0.21110000    0.33210000" + std::string(26, ' '));
}

// Replaces the text from the first `from` up to the next `to` (kept) by `with`.
void Replace_Between(std::string& text, const std::string& from, const std::string& to, const std::string& with)
{
    // `to` is looked for from the start of `from` onwards, so "\n" means the end of that same
    // line. When either text is missing the assertion leaves only this helper, with the text
    // unchanged.
    const std::size_t a = text.find(from), b = text.find(to, a);
    ASSERT_NE(a, std::string::npos) << from;
    ASSERT_NE(b, std::string::npos) << to;
    text.replace(a, b - a, with);
}

// A one-atom magnet in P 21 with a centre added (Cen 2), its moment searched from made-up
// satellite intensities.
std::string Magnet_Pcr(const std::string& flags)
{
    const std::string pcr = bremtok_test::Read_File(fs::path(BREMTOK_EXAMPLES) / "fep21c" / "fep21c_sa.pcr");
    // A new title line replaces everything before "!Job"; the rest of the shipped control file is
    // then edited in place.
    std::string text = "COMM Mn magnet: simulated annealing of the moment\n" + pcr.substr(pcr.find("!Job"));
    const auto put = [&text](const std::string& from, const std::string& to, const std::string& with) {
        Replace_Between(text, from, to, with);
    };
    // The number of refined parameters, 6 in the crystal, becomes 3 here. The same 3 must stand on
    // the "!Number" line, and three limit rows must follow below.
    put("   1   0   1   0   0   0   0   0   0   0   0   0   0   6   3", "\n",
        "   1   0   1   0   0   0   0   0   0   0   0   0   0   3   3   0   0   0   0");
    put("      6    !Number", "\n", "      3    !Number of refined parameters");
    // Two listed operators and the centre give the atom four images. The codes 11, 21 and 31 under
    // the moment correspond to parameters 1, 2 and 3 in the limit rows, one per component.
    put("FeO2 test crystal", "!-------> Profile",
        "Mn test magnet\n!\n"
        "!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More\n"
        "   1   0   0 0.0 0.0 0.0   1   4  -1   0   0       0.000   1   0   0\n!\n"
        "P 21                     <--Space group symbol\n"
        "!Nsym Cen Laue MagMat\n   2   2   2   1\n"
        "SYMM x,y,z\nMSYM u,v,w,0.0\nSYMM -x,y+1/2,-z\nMSYM -u,v,-w,0.0\n"
        "Mn1    MMN3   1  1 0.12500 0.20000 0.37500 0.40000 1.00000 1.000   2.000   3.000\n"
        "                  0.00    0.00    0.00    0.00    0.00   11.00   21.00   31.00\n"
        "  0.000   0.000   0.000   0.000   0.000   0.000 0.00000\n"
        "    0.00    0.00    0.00    0.00    0.00    0.00    0.00\n");
    // Adds the one propagation vector that the phase block announces with Nvk 1, and replaces the
    // six coordinate limits by limits for the three moment components.
    put("! Limits for selected", "!  T_ini",
        "!Propagation vectors:\n   0.5000   0.0000   0.0000          Propagation Vector  1\n"
        "    0.00      0.00      0.00\n"
        "! Limits for selected parameters (+ steps & BoundCond for SA):\n"
        "    1  -5.0000   5.0000   0.50  0  Rx_Mn1\n    2  -5.0000   5.0000   0.50  0  Ry_Mn1\n"
        "    3  -5.0000   5.0000   0.50  0  Rz_Mn1\n");
    // Shortens the annealing: the first number falls from 80 to 4, and the NFRAMES expected by the
    // tests falls in the same ratio, from 2400 to 120.
    put("       80        5        0        12345", "\n", "        4        5        0        12345");
    return With_Output_Flags(text, flags);
}

// Builds 7 * 4 * 4 = 112 reflections, laid out as the format on the second line says. The fourth
// integer is the number given to the propagation vector in the header.
std::string Magnet_Intensities()
{
    std::string text = "Mn magnet: made-up satellite intensities\n(4i4,2f12.3,i4,3f8.0)\n0.8 0 0 0 0 0 0 0\n1\n1 0.5 0.0 0.0\n";
    for (int h = -3; h <= 3; ++h)
        for (int k = 0; k <= 3; ++k)
            for (int l = 0; l <= 3; ++l) {
                // Adding 77, a multiple of 11, keeps the left side of % positive without changing
                // the remainder. For h = -3, k = l = 0 it is 56, 56 % 11 = 1 and f = 14. The
                // values run from 10 to 50.
                const double f = 10.0 + 4.0 * ((7 * h + 3 * k + 5 * l + 77) % 11);
                // The fields take 4 * 4 + 2 * 12 + 4 = 44 characters, so line end and terminator
                // fit well within 64.
                char line[64];
                std::snprintf(line, sizeof line, "%4d%4d%4d%4d%12.3f%12.3f%4d\n", h, k, l, 1, f, 0.02 * f, 1);
                text += line;
            }
    return text;
}

// The job is called mn in both runs, so the tag is what keeps their directories apart.
Search_Run Run_Magnet(const std::string& tag, const std::string& flags)
{
    return Run_Job("mn", "magnet" + tag, {{"mn.pcr", Magnet_Pcr(flags)}, {"mn1.int", Magnet_Intensities()}});
}

// The atom stays put and only its moment is searched, so positions are compared with constants and
// moments with the cycle log.
TEST(SearchExamples, AnnealingSnapshotAndFramesOfAMagnet)
{
    {
        const Search_Run run = Run_Magnet("_ls2_5", Flags_Ls2_5);
        ASSERT_EQ(run.result.status, 0) << run.result.out << run.result.err;
        const std::string vsr = bremtok_test::Read_File(run.dir / "simann.vsr");
        EXPECT_NE(vsr.find("MATOM Mn1     Mn      0.12500  0.20000  0.37500"), std::string::npos) << vsr;
        const auto moments = Numbers(vsr, "SKP ", 4);
        const auto rows = Cycle_Rows(run.dir / "mn.cfg");
        ASSERT_EQ(moments.size(), 1u) << vsr;
        ASSERT_FALSE(rows.empty());
        // Two other numbers precede the moment on the SKP line, so its components are at indices 2
        // to 4.
        ASSERT_GE(moments[0].size(), 5u);
        for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(moments[0][2 + c], rows.back()[3 + c], 6e-5) << c;
    }
    const Search_Run run = Run_Magnet("_ls2_6", Flags_Ls2_6);
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.result.err;
    const std::vector<std::string> snl = bremtok_test::Lines_Of(bremtok_test::Read_File(run.dir / "mn.snl"));
    // Trailing blanks are part of the expected text: both SYMM lines are padded to 55 characters,
    // 10 + 45 and 16 + 39.
    const std::vector<std::string> header = {
        "   Bremtok Simulated Annealing for: COMM Mn magnet: simulated annealing of the moment",
        "NFRAMES  120",
        "CELL    6.1999998   7.0999999   8.3000002  90.0000000 101.5000000  90.0000000",
        "LATT P",
        "Magnetic Structure ",
        "VECK   1",
        "Vk_1   0.50000  0.00000  0.00000",
        "MULT   4  2",
        "SYMM x,y,z" + std::string(45, ' '),
        "SYMM -x,y+1/2,-z" + std::string(39, ' '),
    };
    // The range taken below needs this many lines to exist.
    ASSERT_GE(snl.size(), header.size());
    EXPECT_EQ(std::vector<std::string>(snl.begin(), snl.begin() + static_cast<long>(header.size())), header);
    // Each cycle's frame: the count of operators, then the four distinct images of the atom with
    // the moment of the cycle log, turned by the operator's matrix (the inverted ones by their
    // partner's), the phase from the translation back into the cell.
    const auto rows = Cycle_Rows(run.dir / "mn.cfg");
    // Each frame has 1 + 2 * 4 = 9 lines: the count, then an atom line and a moment line for each
    // image.
    ASSERT_EQ(snl.size(), header.size() + 9 * rows.size());
    // The second operator takes (0.125, 0.2, 0.375) to (-0.125, 0.7, -0.375), which is (0.875,
    // 0.7, 0.625) inside the cell. The last two are the inverses of the first two, brought back in
    // the same way.
    const std::array<std::array<double, 3>, 4> sites = {{{0.125, 0.2, 0.375}, {0.875, 0.7, 0.625},
                                                          {0.875, 0.8, 0.625}, {0.125, 0.3, 0.375}}};
    // turn is the sign of the x and z components; y keeps its sign under -u,v,-w. The phase is the
    // vector (0.5, 0, 0) times the cell shift: images two and three move by 1 along x and get 0.5.
    // The fourth moves only along y and gets 0.
    const std::array<double, 4> turn = {1, -1, 1, -1}, phase = {0, 0.5, 0.5, 0};
    for (std::size_t f = 0; f < rows.size(); ++f) {
        const std::size_t at = header.size() + 9 * f;
        ASSERT_EQ(snl[at], "     4") << f;
        for (std::size_t i = 0; i < 4; ++i) {
            std::vector<double> site, moment;
            // Cuts the labels off before reading numbers: 12 characters on the atom line, which
            // are checked just below, and 5 on the moment line.
            std::istringstream a(snl[at + 1 + 2 * i].substr(12)), b(snl[at + 2 + 2 * i].substr(5));
            for (double v; a >> v;) site.push_back(v);
            for (double v; b >> v;) moment.push_back(v);
            ASSERT_EQ(snl[at + 1 + 2 * i].substr(0, 12), "ATOM Mn1    ");
            ASSERT_EQ(site.size(), 3u);
            ASSERT_EQ(moment.size(), 7u);
            for (std::size_t c = 0; c < 3; ++c) {
                EXPECT_NEAR(site[c], sites[i][c], 1e-5) << f << " " << i;
                // For a logged moment of (1.2, 0.5, -0.8) the second image must show (-1.2, 0.5,
                // 0.8).
                EXPECT_NEAR(moment[c], (c == 1 ? 1.0 : turn[i]) * rows[f][3 + c], 6e-5) << f << " " << i;
            }
            EXPECT_NEAR(moment[6], phase[i], 1e-5);
        }
    }
}

// Two O atoms moved by one mode each, their amplitudes searched (Jbt 6): the snapshot shows the
// parent positions moved by the amplitudes of the last cycle logged.
TEST(SearchExamples, AnnealingSnapshotOfAModePhase)
{
    std::string pcr = bremtok_test::Read_File(fs::path(BREMTOK_EXAMPLES) / "fep21c" / "fep21c_sa.pcr");
    const auto put = [&pcr](const std::string& from, const std::string& to, const std::string& with) {
        Replace_Between(pcr, from, to, with);
    };
    put("   1   0   1   0   0   0   0   0   0   0   0   0   0   6   3", "\n",
        "   1   0   1   0   0   0   0   0   0   0   0   0   0   2   3   0   0   0   0");
    put("      6    !Number", "\n", "      2    !Number of refined parameters");
    // Changes Jbt from 0 to 6, which makes the phase a mode phase.
    put("   3   0   0 0.0 0.0 0.0   0   4", "\n", "   3   0   0 0.0 0.0 0.0   6   4   0   0   0       0.000   0   0   0");
    // Mode 1 moves O2 along x and mode 2 moves O3 along y, each with coefficient 1.0, so an
    // amplitude adds directly to one coordinate. The codes 11 and 21 correspond to the two limit
    // rows set next.
    put("O2     O", "!-------> Profile",
        "O2     O      0.40120  0.08710  0.17020  0.50000  1.00000   0   0   0    0\n"
        "                 0.00     0.00     0.00     0.00     0.00\n"
        "O3     O      0.22770  0.38190  0.06230  0.50000  1.00000   0   0   0    0\n"
        "                 0.00     0.00     0.00     0.00     0.00\n"
        "V_MODES 2\n 1 O2 GM1 1 0 0 1.0\n 2 O3 GM1 0 1 0 1.0\n"
        "A_MODES 2 2\nMax_Amplitude 1.0\nA1 0.10 11\nA2 -0.10 21\n");
    put("    1   0.0000   1.0000   0.10  1  X_O2", "!  T_ini",
        "    1  -0.2000   0.2000   0.02  0  A1\n    2  -0.2000   0.2000   0.02  0  A2\n");
    put("       80        5        0        12345", "\n", "        4        5        0        12345");
    const Search_Run run = Run_Search("fep21c_sa", "_modes", With_Output_Flags(pcr, Flags_Ls2_5));
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.result.err;
    const std::vector<std::string> vsr = bremtok_test::Lines_Of(bremtok_test::Read_File(run.dir / "simann.vsr"));
    // Five lines of head and one line for each O atom; nothing else may follow.
    ASSERT_EQ(vsr.size(), 7u);
    const std::vector<std::string> head = {
        "!Title: Current Structure output by Simulated Annealing",
        "SPACEG P 1 21/c 1" + std::string(63, ' '),
        "CELL      6.20000     7.10000     8.30000      90.000     101.500      90.000   ",
        "box -0.29 1.29  -0.31 1.31 -0.25 1.25",
        "Atom Fe1    FE   0.12340     0.21110     0.33210  ",
    };
    EXPECT_EQ(std::vector<std::string>(vsr.begin(), vsr.begin() + 5), head);
    const auto rows = Cycle_Rows(run.dir / "fep21c_sa.cfg");
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows.back().size(), 5u);
    // This snapshot writes "Atom" rather than "ATOM" and has its own column layout, hence a
    // different prefix and skip from the crystal test.
    const auto atoms = Numbers(bremtok_test::Read_File(run.dir / "simann.vsr"), "Atom O", 16);
    ASSERT_EQ(atoms.size(), 2u);
    // Atom a moves only along axis a, which is why c == a picks the coordinate that gets an
    // amplitude. With A1 = 0.05, O2 must be at x = 0.4512 with y and z as listed here.
    const std::array<std::array<double, 3>, 2> parent = {{{0.4012, 0.0871, 0.1702}, {0.2277, 0.3819, 0.0623}}};
    for (std::size_t a = 0; a < 2; ++a)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(atoms[a][c], parent[a][c] + (c == a ? rows.back()[3 + a] : 0.0), 6e-5) << a << " " << c;
}

// Two phases searched in turn: the snapshot during the second shows the second phase.
TEST(SearchExamples, AnnealingSnapshotShowsThePhaseSearched)
{
    const fs::path example = fs::path(BREMTOK_EXAMPLES) / "fep21c";
    std::string pcr = bremtok_test::Read_File(example / "fep21c_sa.pcr");
    // The separator line is part of the search text, so the copied block begins with its own
    // separator.
    const std::size_t a = pcr.find("!-------------------------------------------------------------------------------\n!  Data for PHASE");
    const std::size_t b = pcr.find("! Limits for selected");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    std::string second = pcr.substr(a, b - a);
    Replace_Between(second, "FeO2 test crystal", "\n", "FeO2 second copy");
    // The copy goes in directly after the first phase and before the limits. Both positions are
    // used before any edit of pcr, as an edit could shift them.
    pcr.insert(b, second);
    // The third number, the count of phases, goes from 1 to 2 to match the block just inserted.
    Replace_Between(pcr, "   1   0   1   0   0   0   0   0   0   0   0   0   0   6   3", "\n",
                    "   1   0   2   0   0   0   0   0   0   0   0   0   0   6   3   0   0   0   0");
    Replace_Between(pcr, "       80        5        0        12345", "\n", "        4        5        0        12345");
    const std::string data = bremtok_test::Read_File(example / "fep21c_sa1.int");
    // Each phase reads its own intensity file, two1.int and two2.int. Both get the same data, so
    // the title is what tells the phases apart.
    const Search_Run run = Run_Job("two", "two_phases",
                                   {{"two.pcr", With_Output_Flags(pcr, Flags_Ls2_5)}, {"two1.int", data}, {"two2.int", data}});
    ASSERT_EQ(run.result.status, 0) << run.result.out << run.result.err;
    const std::vector<std::string> vsr = bremtok_test::Lines_Of(bremtok_test::Read_File(run.dir / "simann.vsr"));
    ASSERT_GE(vsr.size(), 2u);
    EXPECT_EQ(vsr[1].substr(0, 26), "!Title: FeO2 second copy  ");
    // Its atoms are the second phase's, at the last configuration of its search.
    const auto rows = Cycle_Rows(run.dir / "two.cfg");
    ASSERT_FALSE(rows.empty());
    const auto atoms = Numbers(bremtok_test::Read_File(run.dir / "simann.vsr"), "ATOM O", 14);
    // Two O atoms, not four: the snapshot holds one phase only.
    ASSERT_EQ(atoms.size(), 2u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(atoms[i / 3][i % 3], rows.back()[3 + i], 6e-5) << i;
}

}  // namespace
