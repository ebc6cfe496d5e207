// A CIF through Phasemill's control file into a brk2k calculation job: the F^2 the job lists
// for anatase (origin-choice-1 operators written without quotes) against cctbx's at Cu Ka1
// (fixture from scripts/make_cif_symmetry_fixtures.py), and files of an origin International
// Tables does not draw, named by a symbol cctbx reads (scripts/make_origin_choice_fixtures.py).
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
#include "common/origin_choice_files.h"
#include "common/space_groups.h"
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

// The control file of a calculation (Job 2, no data file) from Phasemill's.
void Make_Calculation(const std::string& pcr, int hkl_code)
{
    const std::string job_head = "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut\n";
    const std::string out_head = "!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana\n";
    Write_File(pcr, Edited(Read_File(pcr), {{job_head + "   0   7", job_head + "   2   7"},
                                            {out_head + "   0   0   1   0   1   0   0   0   0   3  10   0   0   0",
                                             out_head + "   0   0   1   0   1   0   0   0   0   3  10   0   0   " +
                                                 std::to_string(hkl_code)}}));
}

// The value of a listing line's field "<name>: value".
std::string Listed(const std::string& out, const std::string& name)
{
    const std::size_t at = out.find(name + ": ");
    if (at == std::string::npos) return "";
    const std::size_t from = at + name.size() + 2;
    std::string value;
    for (const std::string& w : Words(out.substr(from, out.find('\n', from) - from))) value += (value.empty() ? "" : " ") + w;
    return value;
}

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
    Make_Calculation("anatase.pcr", 5);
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

// The file's ions where the scattering tables have them: cuprite's Cu1+ and O2- are written as
// Cu+1 and O-2 and the calculation gives cctbx's F^2 of the ions (its 1 1 0, 191 with them and
// 150 with neutral atoms, 28 % apart); an ion the tables lack is taken as its atom, saying so.
TEST(CifToCalculation, TheFilesIonsAreKept)
{
    Work_Dir dir("chain_cif_ions_" + std::to_string(::getpid()));
    Copy_In("tests/chains/fixtures/cu2o_ions.cif", "cu2o.cif");
    const Process_Result made = Run_Program(BREMTOK_CHAIN_PHASEMILL, {"cu2o.cif"});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    EXPECT_EQ(made.out.find("neutral"), std::string::npos) << made.out;
    const std::string pcr = Read_File("cu2o.pcr");
    EXPECT_NE(pcr.find("\nCu1    Cu+1 "), std::string::npos) << pcr;
    EXPECT_NE(pcr.find("\nO1     O-2  "), std::string::npos) << pcr;
    Make_Calculation("cu2o.pcr", 5);
    const Process_Result run = Run_Program(BREMTOK_BRK2K, {"cu2o"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    std::map<Hkl, std::pair<double, double>> refs;  // with the ions, with neutral atoms
    for (const std::string& line : Fixture_Lines("cu2o_f2_cu_ka1.txt")) {
        const auto w = Words(line);
        ASSERT_EQ(w.size(), 6u) << line;
        std::array<int, 3> h{std::stoi(w[0]), std::stoi(w[1]), std::stoi(w[2])};
        refs[h] = {std::stod(w[4]), std::stod(w[5])};
    }
    Expect_Cases(refs, 18, "cu2o_f2_cu_ka1.txt");
    std::map<Hkl, double> listed;
    for (const std::string& line : Lines_Of(Read_File("cu2o.hkl"))) {
        const auto w = Words(line);
        if (w.size() != 9 || line[0] == '>' || line[0] == '!' || w[0] == "h") continue;
        std::array<int, 3> h{std::abs(std::stoi(w[0])), std::abs(std::stoi(w[1])), std::abs(std::stoi(w[2]))};
        std::sort(h.rbegin(), h.rend());
        ASSERT_TRUE(refs.count(h)) << line;
        listed[h] = std::stod(w[8]);
    }
    ASSERT_TRUE(listed.count({1, 1, 0}));
    EXPECT_NEAR(listed.at({1, 1, 0}), refs.at({1, 1, 0}).first, 0.01 * refs.at({1, 1, 0}).first);
    double num = 0, den = 0;
    for (const auto& [h, f2] : listed) {
        num += std::fabs(f2 - refs.at(h).first);
        den += refs.at(h).first;
    }
    EXPECT_LT(num / den, 0.01);

    // Cu3+ is no ion of the tables: Cu, said.
    Write_File("cu2o.cif", Edited(Read_File("cu2o.cif"), {{"Cu1 Cu1+ ", "Cu1 Cu3+ "}}));
    const Process_Result neutral = Run_Program(BREMTOK_CHAIN_PHASEMILL, {"cu2o.cif"});
    ASSERT_EQ(neutral.status, 0) << neutral.out << neutral.err;
    EXPECT_NE(neutral.out.find(" =>   Cu3+ (Cu1) taken as the neutral atom Cu: the scattering tables have no such ion"),
              std::string::npos)
        << neutral.out;
    EXPECT_NE(Read_File("cu2o.pcr").find("\nCu1    Cu      "), std::string::npos);
}

TEST(CifToCalculation, AnOriginOutsideInternationalTablesIsWrittenInTheTablesSetting)
{
    for (const Origin_Choice_File& f : Origin_Choice_Files("EXTRA")) {
        SCOPED_TRACE(f.name);
        Work_Dir dir("chain_extra_origin_" + std::to_string(::getpid()));
        Write_File(f.name + ".cif", Read_File(Origin_Choice_Folder() + f.name + ".cif"));
        const Process_Result made = Run_Program(BREMTOK_CHAIN_PHASEMILL, {f.name + ".cif"});
        ASSERT_EQ(made.status, 0) << made.out << made.err;
        const std::string pcr = Read_File(f.name + ".pcr");
        // The symbol cctbx reads, and the atoms moved to its origin by one of the changes that
        // carry the file's operators onto its group.
        EXPECT_NE(pcr.find("\n" + f.symbol + std::string(25 - f.symbol.size(), ' ') + "<--Space group symbol"),
                  std::string::npos)
            << pcr;
        std::vector<double> x;
        for (const Origin_Choice_Site& s : f.sites)
            for (const std::string& line : Lines_Of(pcr))
                if (line.starts_with(s.label + " "))
                    for (int i = 2; i < 5; ++i) x.push_back(std::stod(Words(line)[static_cast<std::size_t>(i)]));
        ASSERT_EQ(x.size(), 3 * f.sites.size()) << pcr;
        bool moved = false;
        for (const std::vector<double>& m : f.moved) {
            bool all = true;
            for (std::size_t i = 0; i < x.size(); ++i) all = all && std::fabs(x[i] - m[i] - std::round(x[i] - m[i])) < 2e-5;
            moved = moved || all;
        }
        EXPECT_TRUE(moved) << pcr;
        if (f.name != "extra_pbnm" && f.name != "extra_bmmb") continue;

        // brk2k reads the control file to the same group, the sites with cctbx's multiplicities.
        Make_Calculation(f.name + ".pcr", 0);
        const Process_Result run = Run_Program(BREMTOK_BRK2K, {f.name});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string out = Read_File(f.name + ".out");
        EXPECT_EQ(Listed(out, "Hermann-Mauguin Symbol"), f.symbol);
        EXPECT_EQ(Listed(out, "Number of Space group"), std::to_string(f.number));
        Expect_Group(Group_From_Hall(Listed(out, "Hall Symbol")), f.ops);
        const std::vector<std::string> listed = Lines_Of(out.substr(out.find(" => Initial parameters ==>")));
        for (const Origin_Choice_Site& s : f.sites) {
            const auto line = std::find_if(listed.begin(), listed.end(),
                                           [&](const std::string& l) { return l.starts_with(" " + s.label + " "); });
            ASSERT_NE(line, listed.end()) << s.label;
            EXPECT_EQ(Words(*line).back(), std::to_string(s.mult)) << *line;
        }
    }
}

}  // namespace
