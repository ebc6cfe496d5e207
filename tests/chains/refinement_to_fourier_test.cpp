// The shipped PbSO4 refinement with its Fourier input asked for (Fou 4: the command file and
// the reflection file), run by fourier unchanged: the map's highest peaks lie on the refined
// Pb and S sites.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "chains/chain_run.h"

namespace {

using namespace bremtok_test;
using namespace bremtok_test::chains;
using Site = std::array<double, 3>;

// The shortest distance in Angstrom between two sites of an orthorhombic cell, over the
// lattice translations.
double Distance(const Site& a, const Site& b, const Site& cell)
{
    double d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const double t = a[i] - b[i];
        d2 += std::pow((t - std::round(t)) * cell[i], 2);
    }
    return std::sqrt(d2);
}

TEST(RefinementToFourier, MapPeaksOnTheRefinedHeavyAtoms)
{
    Work_Dir dir("chain_fourier_" + std::to_string(::getpid()));
    const Process_Result refined = Refine_PbSO4_Example({{"   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   0   0   0",
                                                          "   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   4   0   0"}});
    ASSERT_EQ(refined.status, 0) << refined.out << refined.err;
    ASSERT_TRUE(std::filesystem::exists("pbso4.inp"));
    ASSERT_TRUE(std::filesystem::exists("pbso4.fou"));

    const Process_Result map = Run_Program(BREMTOK_CHAIN_FOURIER, {"pbso4"});
    ASSERT_EQ(map.status, 0) << map.out << map.err;

    // The refined cell and sites as the run lists them in its structure CIF.
    Site cell{};
    std::map<std::string, Site> sites;
    for (const std::string& line : Lines_Of(Read_File("pbso4.cif"))) {
        const auto w = Words(line);
        for (int i = 0; i < 3; ++i)
            if (w.size() == 2 && w[0] == std::string("_cell_length_") + "abc"[i]) cell[i] = Number(w[1]);
        if (w.size() == 8 && (w[7] == "Pb" || w[7] == "S")) sites[w[0]] = {Number(w[1]), Number(w[2]), Number(w[3])};
    }
    ASSERT_EQ(sites.size(), 2u);
    ASSERT_GT(cell[2], 6.9);

    // Peak lines: label x y z occupancy density.
    std::vector<std::pair<Site, double>> peaks;
    for (const std::string& line : Lines_Of(Read_File("pbso4.pks"))) {
        const auto w = Words(line);
        if (w.size() == 6 && w[0].rfind("Pk_", 0) == 0)
            peaks.push_back({{std::stod(w[1]), std::stod(w[2]), std::stod(w[3])}, std::stod(w[5])});
    }
    ASSERT_GE(peaks.size(), 2u);
    // The two highest peaks, Pb's then S's, each within 0.05 A of its refined site.
    EXPECT_LT(Distance(peaks[0].first, sites["Pb"], cell), 0.05);
    EXPECT_LT(Distance(peaks[1].first, sites["S"], cell), 0.05);
    EXPECT_GT(peaks[0].second, 3.0 * peaks[1].second);  // Z = 82 against Z = 16
}

// The map is of the real density: in P n m a (origin on 1bar) every phase brk2k writes for it is
// 0 or 180 degrees, Pb's f'' at Cu Ka notwithstanding, and without a cycle they are cctbx's phases
// of the control file's structure (f0 + f', no f''), read from a fixture.
TEST(RefinementToFourier, MapPhasesAreThoseOfTheRealDensity)
{
    Work_Dir dir("chain_fourier_phases_" + std::to_string(::getpid()));
    const std::string flags = "   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   0   0   0";
    const std::string fou4 = "   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   4   0   0";
    const Process_Result start = Refine_PbSO4_Example({{flags, fou4}, {"\n 20  0.10", "\n  0  0.10"}});
    ASSERT_EQ(start.status, 0) << start.out << start.err;

    std::map<std::array<int, 3>, std::pair<double, double>> cctbx;  // |F| and phase
    double f_max = 0;
    for (const std::string& line : Fixture_Lines("pbso4_map_phases.txt", 384)) {
        const auto w = Words(line);
        cctbx[{std::stoi(w[0]), std::stoi(w[1]), std::stoi(w[2])}] = {std::stod(w[3]), std::stod(w[4])};
        f_max = std::max(f_max, std::stod(w[3]));
    }
    // Reflection lines of the Fou 4 file: h k l Fo Fc phase.
    int compared = 0, lines = 0;
    for (const std::string& line : Lines_Of(Read_File("pbso4.fou"))) {
        const auto w = Words(line);
        if (w.size() != 6 || w[0].find_first_not_of("-0123456789") != std::string::npos) continue;
        ++lines;
        const double phase = std::stod(w[5]);
        EXPECT_LT(std::min({std::abs(phase), std::abs(phase - 180), std::abs(phase - 360)}), 0.01) << line;
        const auto it = cctbx.find({std::stoi(w[0]), std::stoi(w[1]), std::stoi(w[2])});
        if (it == cctbx.end() || it->second.first < 0.05 * f_max) continue;
        ++compared;
        EXPECT_NEAR(std::fmod(phase + 360.0, 360.0), it->second.second, 0.01) << line;
    }
    EXPECT_GT(lines, 200);
    EXPECT_GT(compared, 100);

    // Refined, the map's Pb and S peaks stand on the mirror at y = 1/4 (or 3/4).
    const Process_Result refined = Refine_PbSO4_Example({{flags, fou4}});
    ASSERT_EQ(refined.status, 0) << refined.out << refined.err;
    const Process_Result map = Run_Program(BREMTOK_CHAIN_FOURIER, {"pbso4"});
    ASSERT_EQ(map.status, 0) << map.out << map.err;
    int peaks = 0;
    for (const std::string& line : Lines_Of(Read_File("pbso4.pks"))) {
        const auto w = Words(line);
        if (w.size() != 6 || w[0].rfind("Pk_", 0) != 0 || peaks == 2) continue;
        ++peaks;
        const double y = std::stod(w[2]);
        EXPECT_LT(std::min(std::abs(y - 0.25), std::abs(y - 0.75)), 5e-4) << line;
    }
    EXPECT_EQ(peaks, 2);
}

// The phase's atom file (Jdi 1) read by fourier as its atom list: every position brk2k wrote,
// negative coordinates included, stands in the map listing as written, and the file's heading
// (title, cell, group) is no atom.
TEST(RefinementToFourier, TheAtomFileOfThePhaseIsFouriersAtomList)
{
    Work_Dir dir("chain_fourier_atoms_" + std::to_string(::getpid()));
    const std::string more = "   5   0   0 0.0 0.0 1.0   0   0   0   0   0    1213.040   0   7   1\n"
                             "!Jvi Jdi Hel Sol Mom Ter  Brind   RMua    RMub    RMuc   Jtyp  Nsp_Ref Ph_Shift N_Domains\n"
                             "   0   1   0   0   0   0  1.0000  0.0000  0.0000  0.0000    0      0      0      0\n";
    const Process_Result refined = Refine_PbSO4_Example(
        {{"   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   0   0   0",
          "   0   0   1   0   1   0   4   0   0   1  12  -1   0   0   4   0   0"},
         {"   5   0   0 0.0 0.0 1.0   0   0   0   0   0    1213.040   0   7   0\n", more}});
    ASSERT_EQ(refined.status, 0) << refined.out << refined.err;
    ASSERT_TRUE(std::filesystem::exists("pbso41.atm"));

    // The positions of the file, label x y z after its three heading lines.
    std::map<std::string, Site> written;
    bool negative = false;
    const std::vector<std::string> atm = Lines_Of(Read_File("pbso41.atm"));
    ASSERT_GT(atm.size(), 3u);
    for (std::size_t k = 3; k < atm.size(); ++k) {
        const auto w = Words(atm[k]);
        ASSERT_EQ(w.size(), 4u) << atm[k];
        written[w[0]] = {std::stod(w[1]), std::stod(w[2]), std::stod(w[3])};
        for (int i = 1; i <= 3; ++i) negative = negative || std::stod(w[i]) < 0;
    }
    EXPECT_EQ(written.size(), 20u);  // the four reduced operators of P n m a on five sites
    EXPECT_TRUE(negative);

    // fourier's own command file, its atoms taken from the atom file instead of its atom lines.
    std::string commands;
    for (const std::string& line : Lines_Of(Read_File("pbso4.inp")))
        if (line.rfind("Atom ", 0) != 0) commands += (line.rfind("End", 0) == 0 ? "File atom pbso41.atm\nList atom\n" : "") + line + "\n";
    Write_File("atoms.inp", commands);
    Write_File("atoms.fou", Read_File("pbso4.fou"));
    const Process_Result map = Run_Program(BREMTOK_CHAIN_FOURIER, {"atoms"});
    ASSERT_EQ(map.status, 0) << map.out << map.err;

    // The first atom table of the listing: label, x, y, z, Biso, Occ, Mult, symbol.
    std::map<std::string, Site> listed;
    bool table = false;
    for (const std::string& line : Lines_Of(Read_File("atoms.fout"))) {
        if (line.find("Atoms information:") != std::string::npos) {
            if (table) break;
            table = true;
        }
        const auto w = Words(line);
        if (table && w.size() == 8 && written.count(w[0])) listed[w[0]] = {std::stod(w[1]), std::stod(w[2]), std::stod(w[3])};
    }
    ASSERT_EQ(listed.size(), written.size());
    for (const auto& [label, x] : written)
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(listed[label][i], x[i], 5.1e-5) << label;
}

}  // namespace
