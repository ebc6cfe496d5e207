// The shipped example of every companion program, run as a user runs it: the folder copied to a
// directory of its own, the command of its README row, then the key figure of the row read from
// what the program wrote and checked against the truth the row states (a site, a distance from the
// cell, a charge, a vector the input was made from, an independent library's number).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The numbers of the first line that holds `key`, read from just after it.
std::vector<double> Numbers_After(const std::string& text, const std::string& key)
{
    std::vector<double> v;
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return v;
    const std::size_t end = text.find('\n', at);
    std::string rest = text.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
    for (char& c : rest)
        if (c == '(' || c == ')' || c == ',' || c == '=') c = ' ';
    std::istringstream in(rest);
    for (double x; in >> x;) v.push_back(x);
    return v;
}

// The largest of the profile rows `x y ...` whose first two words are numbers; {x, y}.
std::pair<double, double> Profile_Maximum(const std::string& text, double from, double to)
{
    std::pair<double, double> best{0.0, -std::numeric_limits<double>::max()};
    for (const std::string& l : Lines_Of(text)) {
        std::istringstream in(l);
        double x, y;
        std::string rest;
        if (!(in >> x >> y) || x < from || x > to) continue;
        if (l.find_first_not_of(" 0123456789.-+eE") != std::string::npos) continue;
        if (y > best.second) best = {x, y};
    }
    return best;
}

// The counts of a Layerfit powder file (title, "from step to", counts by rows) at their angles.
std::pair<double, double> Powder_Maximum(const std::string& dat)
{
    std::istringstream in(dat);
    std::string title;
    std::getline(in, title);
    double from = 0, step = 0, to = 0;
    in >> from >> step >> to;
    std::pair<double, double> best{0.0, -1.0};
    int i = 0;
    for (double y; in >> y; ++i)
        if (y > best.second) best = {from + i * step, y};
    return best;
}

// Distance from a value to the nearest of the candidates.
double Off(double v, std::initializer_list<double> candidates)
{
    double d = std::numeric_limits<double>::max();
    for (double c : candidates) d = std::min(d, std::fabs(v - c));
    return d;
}

struct Example {
    const char* folder;
    const char* program;
    std::vector<std::string> args;
    const char* input_file;    // piped to standard input ("" none)
    const char* readme_figure; // the figure as the README row writes it
    // Checks the figure in the run directory (console output given); gtest failures.
    std::function<void(const fs::path&, const std::string&)> check;
};

const std::vector<Example>& Examples()
{
    static const std::vector<Example> table = {
        {"fourier", BREMTOK_PROG_FOURIER, {"pbso4"}, "", "134.41",
         [](const fs::path& d, const std::string&) {
             // Peak 1 on Pb (0.1882, 1/4, 0.167); its height is cctbx's map maximum on the grid.
             const auto v = Numbers_After(Read_File(d / "pbso4.fout"), "Pk_1");
             ASSERT_EQ(v.size(), 5u);
             EXPECT_NEAR(v[0], 0.1882, 0.002);
             EXPECT_NEAR(v[1], 0.25, 1e-4);
             EXPECT_NEAR(v[2], 0.167, 0.002);
             EXPECT_NEAR(v[4], 134.4148, 0.01);
         }},
        {"heatwalk", BREMTOK_PROG_HEATWALK, {"pbso4"}, "", "Pb at x = 0.188",
         [](const fs::path& d, const std::string& out) {
             const std::string listing = Read_File(d / "pbso4.out");
             const auto cost = Numbers_After(listing, "with weight:   1.0000  Final Cost:");
             ASSERT_EQ(cost.size(), 1u);
             EXPECT_LT(cost[0], 0.15);
             // Pb of the published structure, (0.1882, 1/4, 0.167), up to the origin and the
             // inversion that the moduli cannot tell apart.
             const std::size_t best = out.find("Best configuration found by Simulated Annealing");
             ASSERT_NE(best, std::string::npos);
             const std::string found = out.substr(best);
             const auto x = Numbers_After(found, "X_Pb"), z = Numbers_After(found, "Z_Pb");
             ASSERT_FALSE(x.empty());
             ASSERT_FALSE(z.empty());
             EXPECT_LT(Off(x[0], {0.1882, 0.3118, 0.6882, 0.8118}), 0.003) << x[0];
             EXPECT_LT(Off(z[0], {0.167, 0.333, 0.667, 0.833}), 0.003) << z[0];
         }},
        {"pairdist", BREMTOK_PROG_PAIRDIST, {"cu", "calc"}, "", "2.5562",
         [](const fs::path& d, const std::string&) {
             // The nearest neighbours of fcc copper at a / sqrt 2, twelve of them round each of four atoms.
             const auto first = Numbers_After(Read_File(d / "cu_pairs.lst"), "     1    ");
             ASSERT_EQ(first.size(), 3u);
             EXPECT_NEAR(first[0], 3.615 / std::sqrt(2.0), 1e-4);
             EXPECT_EQ(first[2], 48.0);
             const auto peak = Profile_Maximum(Read_File(d / "cu.prf"), 2.0, 3.0);
             EXPECT_NEAR(peak.first, 3.615 / std::sqrt(2.0), 0.015);
         }},
        {"layerfit", BREMTOK_PROG_LAYERFIT, {"mg_hcp.lfit"}, "", "36.61",
         [](const fs::path& d, const std::string&) {
             // pymatgen's strongest line of hcp Mg, 10-11 at 36.616 degrees.
             const auto peak = Powder_Maximum(Read_File(d / "mg_hcp1.dat"));
             EXPECT_NEAR(peak.first, 36.616, 0.015);
         }},
        {"modegen", BREMTOK_PROG_MODEGEN, {"nio"}, "", "1 Irep_k(3) + 1 Irep_k(5)",
         [](const fs::path& d, const std::string&) {
             // One Ni per primitive cell: three axial components, one 1-dimensional and one
             // 2-dimensional irrep; the 1-dimensional one holds the moment along k, [111].
             EXPECT_TRUE(Has(Read_File(d / "nio.mdg"), " -> GAMMA(Magnetic):   1 Irep_k( 3) + 1 Irep_k( 5)"));
             const std::string brk = Read_File(d / "nio.brk");
             EXPECT_TRUE(Has(brk, "IRrep( 3) of dimension  1"));
             EXPECT_TRUE(Has(brk, "IRrep( 5) of dimension  2"));
             EXPECT_TRUE(Has(brk, "BASR   1  1  1\n"));
         }},
        {"keltam", BREMTOK_PROG_KELTAM, {}, "si_session.txt", "0.31893",
         [](const fs::path& d, const std::string&) {
             // 1/d(111) = sqrt 3 / a; 200 is forbidden by the d glide (h00: h = 4n).
             const std::string list = Read_File(d / "si_reflections.txt");
             const auto row = Numbers_After(list, "   1   1   1 ");
             ASSERT_EQ(row.size(), 3u);
             EXPECT_EQ(row[0], 8.0);
             EXPECT_NEAR(row[1], std::sqrt(3.0) / 5.4309, 1e-5);
             EXPECT_FALSE(Has(list, "   2   0   0 "));
             EXPECT_TRUE(Has(list, "   4   0   0    6 "));
         }},
        {"shubdex", BREMTOK_PROG_SHUBDEX, {}, "pnma_session.txt", "BNS:62.448       Pn'ma'            OG:62.8.509",
         [](const fs::path& d, const std::string& out) {
             // The published tables' numbers of Pn'ma': BNS 62.448, OG 62.8.509; half of its eight
             // operators reverse time.
             const std::string results = Read_File(d / "shubdex_results.txt");
             const std::string symbols = "Magnetic Group Symbols: BNS:62.448       Pn'ma'            OG:62.8.509     Pn'ma'";
             EXPECT_TRUE(Has(results, symbols)) << results;
             EXPECT_TRUE(Has(out, symbols));
             EXPECT_TRUE(Has(results, "Number of operators:   8"));
             const std::size_t from = results.find("Number of operators:"), to = results.find("Number of lattice translations:");
             ASSERT_LT(from, to);
             EXPECT_EQ(std::count(results.begin() + static_cast<long>(from), results.begin() + static_cast<long>(to), '\''), 4);
         }},
        {"normix", BREMTOK_PROG_NORMIX, {"rutile"}, "", "61",
         [](const fs::path& d, const std::string& out) {
             // cctbx's unique set of P 42/m n m to sin(theta)/lambda 0.7 has 61 reflections.
             EXPECT_EQ(Numbers_After(out, "Number of valid independent   reflections:"), std::vector<double>{61});
             EXPECT_EQ(Numbers_After(out, "R-internal for equivalent reflections (%):"), std::vector<double>{0});
             EXPECT_TRUE(fs::exists(d / "rutile_merged.int"));
         }},
        {"pullscan", BREMTOK_PROG_PULLSCAN, {"-ins", "r7m", "-num", "1", "3", "-dir", "data", "-add"}, "", "27.6",
         [](const fs::path& d, const std::string&) {
             // Si 111 at 2 asin(1.5 sqrt 3 / (2 x 5.4309)) = 27.68 degrees; three monitors of 10000.
             const std::string xys = Read_File(d / "r7m_001.xys");
             const auto peak = Profile_Maximum(xys, 10.0, 90.0);
             const double bragg = 2.0 * std::asin(1.5 * std::sqrt(3.0) / (2.0 * 5.4309)) * 180.0 / std::numbers::pi;
             EXPECT_NEAR(peak.first, bragg, 0.1 + 1e-9);
             const auto monitor = Numbers_After(xys, "! MONITOR & N POINTS");
             ASSERT_EQ(monitor.size(), 2u);
             EXPECT_EQ(monitor[0], 30000.0);
         }},
        {"propfind", BREMTOK_PROG_PROPFIND, {"satellites"}, "", "(0.135, 0, 0.37)",
         [](const fs::path& d, const std::string&) {
             const auto found = Numbers_After(Read_File(d / "satellites.kup"), "                                   k  =");
             ASSERT_EQ(found.size(), 3u);
             EXPECT_NEAR(found[0], 0.135, 1e-4);
             EXPECT_NEAR(found[1], 0.0, 1e-4);
             EXPECT_NEAR(found[2], 0.37, 1e-4);
         }},
        {"linkval", BREMTOK_PROG_LINKVAL, {"rutile"}, "", "4.068",
         [](const fs::path& d, const std::string&) {
             // Four Ti-O of 1.9485 and two of 1.9801 A with Brown's R0 1.815 A and b 0.37 A.
             const double ti = 4 * std::exp((1.815 - 1.948525) / 0.37) + 2 * std::exp((1.815 - 1.980060) / 0.37);
             const std::string sum = Read_File(d / "rutile_sum.bvs");
             const auto t = Numbers_After(sum, "    Ti    "), o = Numbers_After(sum, "    O     ");
             ASSERT_GE(t.size(), 6u);
             ASSERT_GE(o.size(), 6u);
             EXPECT_NEAR(t[5], ti, 0.002);
             EXPECT_NEAR(t[5], 4.0, 0.1);
             EXPECT_NEAR(o[5], 2.0, 0.05);
         }},
        {"bodygen", BREMTOK_PROG_BODYGEN, {"so4"}, "", "1.467",
         [](const fs::path& d, const std::string&) {
             // numpy on the sites (tests/bodygen/fixtures/so4_reference.txt): S-O1 1.467392 A,
             // O1-S-O2 111.096 degrees.
             const std::string tpcr = Read_File(d / "so4.tpcr");
             const std::size_t z = tpcr.find(" => Z-matrix type:");
             ASSERT_NE(z, std::string::npos);
             const std::string block = tpcr.substr(z);
             // The kvf's labels S, O1 ... follow the block's own (S1, O2 ...) as remarks.
             const auto line_of = [&](const std::string& remark) {
                 const std::size_t at = block.find(remark + "\n");
                 return at == std::string::npos ? at : block.rfind('\n', at);
             };
             const std::size_t o1 = line_of("  ! O1"), o2 = line_of("  ! O2");
             ASSERT_NE(o1, std::string::npos);
             ASSERT_NE(o2, std::string::npos);
             const auto row = [&](std::size_t at) {
                 const auto lines = Lines_Of(block.substr(at + 1));
                 std::istringstream in(lines.at(2));
                 std::vector<double> v;
                 for (double x; in >> x;) v.push_back(x);
                 return v;
             };
             const auto r1 = row(o1), r2 = row(o2);
             ASSERT_GE(r1.size(), 1u);
             ASSERT_GE(r2.size(), 2u);
             EXPECT_NEAR(r1[0], 1.467392, 1e-4);
             EXPECT_NEAR(r2[1], 111.096, 2e-3);
         }},
        {"phasemill", BREMTOK_PROG_PHASEMILL, {"anatase.cif"}, "", "0.39478",
         [](const fs::path& d, const std::string&) {
             // Biso = 8 pi^2 Uiso of the CIF; Ti on 4a of I 41/a m d: 4 of 32 general positions.
             const auto ti = Numbers_After(Read_File(d / "anatase.pcr"), "\nTi1    Ti  ");
             ASSERT_GE(ti.size(), 5u);
             EXPECT_NEAR(ti[3], 8 * std::numbers::pi * std::numbers::pi * 0.005, 1e-5);
             EXPECT_NEAR(ti[4], 4.0 / 32.0, 1e-6);
         }},
        {"castplate", BREMTOK_PROG_CASTPLATE, {"nio.mcif"}, "", "15.90",
         [](const fs::path& d, const std::string&) {
             const std::string pcr = Read_File(d / "nio.pcr");
             EXPECT_TRUE(Has(pcr, "C_c2/c  number:15.90     <--Magnetic Space group symbol"));
             // The moment of the file: 1.9 mu_B within the ferromagnetic (111) sheet.
             const std::size_t at = pcr.find(" <-MagPar");
             ASSERT_NE(at, std::string::npos);
             const std::size_t start = pcr.rfind('\n', at) + 1;
             std::istringstream in(pcr.substr(start, at - start));
             double mx = 0, my = 0, mz = 0;
             ASSERT_TRUE(in >> mx >> my >> mz);
             EXPECT_NEAR(mx + my + mz, 0.0, 1e-4);
             EXPECT_NEAR(std::sqrt(mx * mx + my * my + mz * mz), 1.9, 0.001);
         }},
    };
    return table;
}

// The README row of the folder: "| `folder/` | ...".
std::string Readme_Row(const std::string& folder)
{
    for (const std::string& l : Lines_Of(Read_File(fs::path(BREMTOK_EXAMPLES) / "README.md")))
        if (l.rfind("| `" + folder + "/` |", 0) == 0) return l;
    return "";
}

class Companion_Example : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Companion_Example, RunsAndGivesTheFigureOfItsRow)
{
    const Example& e = Examples()[GetParam()];
    const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / "companion_examples" / e.folder;
    fs::remove_all(dir);
    fs::create_directories(dir.parent_path());
    fs::copy(fs::path(BREMTOK_EXAMPLES) / e.folder, dir, fs::copy_options::recursive);
    for (const auto& f : fs::recursive_directory_iterator(dir))
        fs::permissions(f.path(), fs::perms::owner_write, fs::perm_options::add);
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = BREMTOK_SUITE;
    // Keltam clears the screen through the clear program: none here.
    o.env["PATH"] = (dir / "no-programs").string();
    if (*e.input_file) o.input = Read_File(dir / e.input_file);
    std::vector<std::string> argv{e.program};
    argv.insert(argv.end(), e.args.begin(), e.args.end());
    const bremtok_test::Process_Result r = bremtok_test::Run_Process(argv, o);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    e.check(dir, r.out);
    const std::string row = Readme_Row(e.folder);
    ASSERT_FALSE(row.empty()) << e.folder;
    EXPECT_TRUE(Has(row, e.readme_figure)) << row;
}

INSTANTIATE_TEST_SUITE_P(Programs, Companion_Example, ::testing::Range<std::size_t>(0, 14),
                         [](const auto& info) { return std::string(Examples()[info.param].folder); });

}  // namespace
