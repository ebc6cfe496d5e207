// A CIF through Phasemill's control file into a brk2k calculation job: the F^2 the job lists
// for anatase (origin-choice-1 operators written without quotes) against cctbx's at Cu Ka1
// (fixture from scripts/make_cif_symmetry_fixtures.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

#include "chains/chain_run.h"
#include "common/fixture_lines.h"
#include "common/text_edits.h"

namespace {

using namespace bremtok_test;
using namespace bremtok_test::chains;
using Hkl = std::array<int, 3>;

// Equivalent reflections of the 4/mmm Laue class share one key: h >= k >= 0, l >= 0.
Hkl Key(int h, int k, int l)
{
    return {std::max(std::abs(h), std::abs(k)), std::min(std::abs(h), std::abs(k)), std::abs(l)};
}

struct Reference {
    double f2 = 0, f2_origin_2 = 0;
};

double R_Factor(const std::map<Hkl, double>& listed, const std::map<Hkl, Reference>& refs, bool origin_2)
{
    double num = 0, den = 0;
    for (const auto& [h, f2] : listed) {
        const Reference& r = refs.at(h);
        const double truth = origin_2 ? r.f2_origin_2 : r.f2;
        num += std::fabs(f2 - truth);
        den += truth;
    }
    return num / den;
}

TEST(CifToCalculation, PhasemillControlFileCalculatesTheCifsStructureFactors)
{
    Work_Dir dir("chain_cif_calc_" + std::to_string(::getpid()));
    Copy_In("tests/structure/fixtures/anatase.cif");
    const Process_Result made = Run_Program(BREMTOK_CHAIN_PHASEMILL, {"anatase.cif"});
    ASSERT_EQ(made.status, 0) << made.out << made.err;

    // The user's two edits: a calculation of the X-ray pattern (Job 2, no data file) and the
    // reflection file with F^2 (Hkl 5).
    const std::string job_head = "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut\n";
    const std::string out_head = "!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana\n";
    Write_File("anatase.pcr",
               Edited(Read_File("anatase.pcr"),
                      {{job_head + "   0   7", job_head + "   2   7"},
                       {out_head + "   0   0   1   0   1   0   0   0   0   3  10   0   0   0",
                        out_head + "   0   0   1   0   1   0   0   0   0   3  10   0   0   5"}}));
    const Process_Result run = Run_Program(BREMTOK_BRK2K, {"anatase"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    std::map<Hkl, Reference> refs;
    for (const std::string& line : Fixture_Lines("anatase_f2_cu_ka1.txt")) {
        const auto w = Words(line);
        ASSERT_EQ(w.size(), 6u) << line;
        refs[Key(std::stoi(w[0]), std::stoi(w[1]), std::stoi(w[2]))] = {std::stod(w[4]), std::stod(w[5])};
    }
    Expect_Cases(refs, 36, "anatase_f2_cu_ka1.txt");

    // Reflection lines: h k l Mult |F| 2theta d Q F^2, the first wavelength only.
    std::map<Hkl, double> listed;
    for (const std::string& line : Lines_Of(Read_File("anatase.hkl"))) {
        const auto w = Words(line);
        if (w.size() != 9 || line[0] == '>' || line[0] == '!' || w[0] == "h") continue;
        const Hkl h = Key(std::stoi(w[0]), std::stoi(w[1]), std::stoi(w[2]));
        ASSERT_TRUE(refs.count(h)) << line;
        EXPECT_FALSE(listed.count(h)) << "listed twice: " << line;
        listed[h] = std::stod(w[8]);
        EXPECT_NEAR(std::stod(w[4]), std::sqrt(listed[h]), 1e-3 * std::sqrt(listed[h]) + 1e-4) << line;
    }
    // Every reflection of the fixture but 2 2 8, at 2theta 120.06 beyond the range.
    EXPECT_GE(listed.size(), 35u);
    EXPECT_LT(R_Factor(listed, refs, false), 0.01);
    EXPECT_GT(R_Factor(listed, refs, true), 0.5);  // the same sites about the other origin
}

}  // namespace
