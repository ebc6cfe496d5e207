// Linkval's global instability index against an independent calculation on rock salt, and no
// index at all where an atom has no bond (a cell too large for any) or no pair parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "common/work_dir.h"
#include "linkval/linkval_process.h"

namespace {

using bremtok_test::Read_File;
using bremtok_test::Write_File;
using linkval_test::Has;

// Rock salt in F m -3 m with the cell a; occupancies are site multiplicities over 192.
std::string Rock_Salt(double a)
{
    const std::string c = std::to_string(a);
    return "TITLE NaCl\nCELL " + c + " " + c + " " + c + " 90 90 90\nSPGR F m -3 m\n"
           "ATOM Na Na 0.0 0.0 0.0 0.5 0.0208333 0.0 1.0\nATOM Cl Cl 0.5 0.5 0.5 0.5 0.0208333 0.0 -1.0\n";
}

// The d0 and B0 the listing gives for the pair (read, not assumed).
bool Pair_Parameters(const std::string& bvs, double& d0, double& b0)
{
    const std::regex row(R"(d0=\s*([0-9.]+)\s+B0=\s*([0-9.]+))");
    std::smatch m;
    if (!std::regex_search(bvs, m, row)) return false;
    d0 = std::stod(m[1]);
    b0 = std::stod(m[2]);
    return true;
}

double Old_Gii(const std::string& bvs)
{
    const std::regex row(R"(Old Global Instability Index \(.*\) =\s*([0-9.]+))");
    std::smatch m;
    return std::regex_search(bvs, m, row) ? std::stod(m[1]) : -1.0;
}

// At a = 5.64 A each ion has six neighbours at a/2: its sum is 6 exp((d0 - a/2)/B0), and the
// index sqrt(((s - 1)^2 + (s - 1)^2)/2) x 100.
TEST(LinkvalInstability, RockSaltSumsAndIndexFollowFromTheBondLength)
{
    bremtok_test::Work_Dir dir("linkval_instability_rock_salt");
    Write_File("nacl.kvf", Rock_Salt(5.64));
    const auto p = linkval_test::Run_Linkval({"nacl"});
    ASSERT_EQ(p.status, 0) << p.out;
    const std::string bvs = Read_File("nacl.bvs");
    double d0 = 0, b0 = 0;
    ASSERT_TRUE(Pair_Parameters(bvs, d0, b0)) << bvs;
    const double s = 6.0 * std::exp((d0 - 5.64 / 2.0) / b0);
    const auto sums = linkval_test::Summary_Sums("nacl");
    ASSERT_EQ(sums.size(), 2u);
    EXPECT_NEAR(sums.at("Na"), s, 0.002);
    EXPECT_NEAR(sums.at("Cl"), s, 0.002);
    EXPECT_NEAR(Old_Gii(bvs), 100.0 * std::fabs(s - 1.0), 0.02) << bvs;
}

TEST(LinkvalInstability, AnAtomWithoutABondOrAPairGivesNoIndex)
{
    bremtok_test::Work_Dir dir("linkval_instability_none");
    // At a = 9 A the ions are 4.5 A apart: no bond for either, and no index of 0.00.
    Write_File("far.kvf", Rock_Salt(9.0));
    auto p = linkval_test::Run_Linkval({"far"});
    EXPECT_EQ(p.status, 0) << p.out;
    std::string bvs = Read_File("far.bvs");
    EXPECT_EQ(Old_Gii(bvs), -1.0) << bvs;
    EXPECT_FALSE(Has(bvs, "GII(a)=")) << bvs;
    EXPECT_TRUE(Has(bvs, " => No Global Instability Index: it needs the sum of every atom")) << bvs;
    for (const std::string& text : {bvs, p.out}) {
        EXPECT_TRUE(Has(text, "    no sum for Na (no bond)")) << text;
        EXPECT_TRUE(Has(text, "    no sum for Cl (no bond)")) << text;
    }
    EXPECT_FALSE(Has(Read_File("far_sum.bvs"), "GII")) << Read_File("far_sum.bvs");

    // Antifluorite Mg2Si: no table gives Mg-Si parameters, so no atom is bonded; the run ends in
    // error naming the pair, as with any pair without parameters.
    Write_File("mg2si.kvf", "TITLE Mg2Si\nCELL 6.351 6.351 6.351 90 90 90\nSPGR F m -3 m\n"
                            "ATOM Mg Mg 0.25 0.25 0.25 0.5 0.0416667 0.0 2.0\n"
                            "ATOM Si Si 0.0 0.0 0.0 0.5 0.0208333 0.0 -4.0\n");
    p = linkval_test::Run_Linkval({"mg2si"});
    EXPECT_EQ(p.status, 1) << p.out;
    EXPECT_TRUE(Has(p.out, "no bond-valence parameters for:")) << p.out;
    EXPECT_FALSE(Has(p.out, "Normal End")) << p.out;
    bvs = Read_File("mg2si.bvs");
    EXPECT_EQ(Old_Gii(bvs), -1.0) << bvs;
    EXPECT_TRUE(Has(bvs, "    no sum for Mg (no bond: no parameters for the pair")) << bvs;
}

}  // namespace
