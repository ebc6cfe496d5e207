// The layout of the bond-valence-sum listing and summary file, and the optimiser's cost functions.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/space_groups.h"
#include "halvane/base/units.h"
#include "halvane/bondvalence/bond_valence.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/coordination.h"
#include "common/capture.h"

using namespace halvane;
namespace bv = halvane::bond_valence;

namespace {

std::string Tmp(const std::string& name)
{
    return bremtok_test::Temp_Dir() + "/" + name;
}

// A file that cannot be opened gives an empty vector, so the tests assert a size before they index
// the lines.
std::vector<std::string> Lines(const std::string& file)
{
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Formats expected numbers with the field widths of the listing, so whole records can be compared
// as text. Results are cut at 63 characters.
std::string F(const char* fmt, double x)
{
    char b[64];
    std::snprintf(b, sizeof b, fmt, x);
    return b;
}

// One ion of the asymmetric unit. Its radius replaces the one the species set-up would choose, so
// the expected values do not depend on a radius table.
struct Ion {
    const char* label;
    const char* symbol;
    float charge;
    int mult;
    math3d::Vec3_SP x;
    float radius;
};

// Neighbour table and configuration of the ions, radii as given.
bv::Bond_Valence_Config_Type Build(float a, const char* group_symbol, const std::vector<Ion>& ions, float dmax)
{
    cells::Cell_Type cell;
    cells::Set_Crystal_Cell({a, a, a}, {90, 90, 90}, cell, "C");
    const auto group = bremtok_test::Group(group_symbol);
    atoms::Atom_List_Type list;
    for (const auto& s : ions) {
        atoms::Atom_Type at;
        atoms::Init_Atom(at);
        at.Label = s.label;
        at.Chem_Symbol = s.symbol;
        at.Charge = s.charge;
        at.Mult = s.mult;
        at.Occ = 1.0f;
        at.X = s.x;
        list.Atoms.push_back(at);
    }
    list.Num_Atoms = static_cast<int>(list.Atoms.size());
    int m = 0;
    // The allocation supplies m for the fill that follows, and dmax must be the same in both. The
    // result is the geometry module's shared table, which each test releases at its end.
    geometry::Allocate_Coordination_Info(list, group.Multiplicity, dmax, m);
    geometry::Set_Coordination_List(m, dmax, cell, group, list);
    bv::Bond_Valence_Config_Type config;
    bv::Allocate_Bond_Valence_Config(list.Num_Atoms, config);
    for (int i = 0; i < list.Num_Atoms; ++i) config.Atoms[i] = list.Atoms[i];
    // The error pair outlives a call, so an error left by an earlier test would otherwise show up
    // in this one.
    bv::Clear_Bond_Valence_Error();
    bv::Set_Species_List(config);
    // Radii are held per species, reached through the atom's species number less 1. This has to
    // follow Set_Species_List, which assigns the numbers and its own radii. Ions of one species
    // would share a slot, with the last one's radius kept.
    for (int i = 0; i < list.Num_Atoms; ++i) config.Radius[config.Atoms[i].Ind[0] - 1] = ions[i].radius;
    return config;
}

// Rock salt, Na+ and Cl- at a/2 = 2.82 A, with its bond-valence tables.
bv::Bond_Valence_Config_Type Rock_Salt()
{
    // The cut-off of 3.5 A lies between the Na-Cl distance of 2.82 and the next one, 5.64 /
    // sqrt(2) = 3.99 between like ions, so each ion lists its six counter-ions and nothing else.
    auto config = Build(5.64f, "F m -3 m", {{"Na1", "Na", 1, 4, {0, 0, 0}, 1.02f}, {"Cl1", "Cl", -1, 4, {0.5f, 0.5f, 0.5f}, 1.67f}},
                        3.5f);
    bv::Set_BV_Parameter_Tables(config);
    return config;
}

// The listing of Calc_BVS in code.bvl, its summary beside it.
void Write_Listing(bv::Bond_Valence_Config_Type& config, const std::string& code)
{
    const int lun = io::Lowest_Free_Unit();
    EXPECT_EQ(io::Open_Unit(lun, code + ".bvl", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    bv::BVS_Options options;
    options.file_code = code;
    bv::Calc_BVS(config, lun, options);
    // The unit is closed before returning, as the callers read the listing back from disk.
    io::Close_Unit(lun);
}

}  // namespace

TEST(BvsListing, RecordsOfTheListingAndTheSummaryFile)
{
    auto config = Rock_Salt();
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    // The parameters are taken from the pair table and not written out, so the test checks layout
    // and arithmetic and leaves the table values to their own test.
    const double d0 = bv::Pair_D0(1, 2), b0 = bv::Pair_B0(1, 2);
    const std::string code = Tmp("nacl_layout");
    Write_Listing(config, code);
    bv::BVS_Options options;
    options.file_code = code;

    // Six Cl at a/2: s = exp((d0 - d)/B0) each; a regular octahedron.
    const double d = 2.82, s = std::exp((d0 - d) / b0), sum = 6 * s, r1 = sum - 1.0;
    const std::string dash50 = "  ------------------------------------------------", dash67 = "    " + std::string(67, '-');
    const std::vector<std::string> head = {
        "", dash50, "  {--- BOND-VALENCE AND POLYHEDRA DISTORTIONS ---}", dash50, "",
        " Bond-Valence parameters (d0,B0) for Zachariasen formula:  s= exp{(d0-d)/B0}",
        "   (data read from internal table)", ""};
    const auto lines = Lines(code + ".bvl");
    ASSERT_GT(lines.size(), 40u);
    for (std::size_t n = 0; n < head.size(); ++n) EXPECT_EQ(lines[n], head[n]) << n;
    // The comparison stops after "Reference: ", so the wording of the citation is not pinned.
    EXPECT_EQ(lines[8].substr(0, 75), "   Type  1: NA+1 with type  2: CL-1 d0=" + F("%6.3f", d0) + "    B0=" +
                                          F("%6.3f", b0) + "   => Reference: ");
    EXPECT_EQ(lines[9], "   Cation (Eff. radius): NA+1( 1.020)      Anion  (Eff. radius): CL-1( 1.670)");
    EXPECT_EQ(lines[10], "");
    const std::string bond = " (Na1 )-(Cl1 ) :  2.8200(   0)  " + F("%6.3f", s) + "(  0)";
    const std::vector<std::string> atom = {
        "", "", dash67, " => Bond-valence and coordination of atom: Na1  occupancy:  1.000(  0)", dash67, "",
        bond, bond, bond, bond, bond, bond, "",
        " Coordination number:     6      Eff.Coor. number:  6.00  for atom: Na1 ",
        "",   // the distance line, checked below: six equal distances, a distortion of rounding only
        " Predicted distance:" + F("%8.4f", d0 - b0 * std::log(1.0 / 6.0)) + "        Single bond-valence S= 0.167",
        "                                      Valence:    1.000",
        "                                         Sums: " + F("%8.3f", sum) + "(  0)",
        " Deviation from the Valence Sum Rule (r1,%dev):" + F("%8.3f", r1) + F("%8.3f", 100 * std::fabs(r1)),
        " {r1=Sumj(sij)-Vi, %dev=100abs(r1)/Vi} ",
        " Deviation from the Equal Valence Rule    (r2):   0.000",
        " {r2=<sij-<sij>>rms}"};
    for (std::size_t n = 0; n < atom.size(); ++n) {
        // Entry 14 is a placeholder for the average distance, whose distortion is rounding noise
        // and cannot be compared as text.
        if (n != 14) {
            EXPECT_EQ(lines[11 + n], atom[n]) << n;
        }
    }
    const std::string average = lines[11 + 14];
    // 49 characters of text, 8 of number and 6 of " xE-04" make 63. The assertion stops the test
    // before substr and stod could throw on a shorter line.
    ASSERT_EQ(average.size(), 63u);
    EXPECT_EQ(average.substr(0, 49), " Average distance  :  2.8200(   0)  Distortion:  ");
    // The printed number is in units of 1E-4, so less than 0.01 means a distortion below 1E-6.
    EXPECT_LT(std::fabs(std::stod(average.substr(49, 8))), 0.01);
    EXPECT_EQ(average.substr(57), " xE-04");
    // The anion's block follows, with the same sum; then the notes and the four indices.
    EXPECT_EQ(lines[11 + atom.size() + 3], " => Bond-valence and coordination of atom: Cl1  occupancy:  1.000(  0)");
    // All four indices agree here. Both ions have charge 1, multiplicity 4 and the same deviation
    // r1, so (4|r1| + 4|r1|) / 8 = |r1|, the root mean square is the same, and dividing by abs(q)
    // changes nothing.
    const double gii = 100.0 * std::fabs(r1);
    const std::vector<std::string> tail = {
        " =>  Old Global Instability Index (  GII=SQRT{SUM{|BVS-abs(q)|^2}/Num_Atoms} ) =" + F("%7.2f", gii) + " /100",
        " =>  Normalized   GII(a)=       SUM {|BVS-abs(q)|  *mult}       /N_Atoms_UCell =" + F("%7.2f", gii) + " /100",
        " =>  Normalized   GII(b)=       SUM {|BVS-abs(q)|  *mult/abs(q)}/N_Atoms_UCell =" + F("%7.2f", gii) + " %",
        " =>  Normalized   GII(c)= SQRT{ SUM {|BVS-abs(q)|^2*mult}       /N_Atoms_UCell}=" + F("%7.2f", gii) + " /100"};
    // Counted from the end of the file, so the length of the notes before the indices does not
    // matter here.
    for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(lines[lines.size() - 4 + n], tail[n]) << n;
    EXPECT_EQ(lines[lines.size() - 5], "");
    EXPECT_EQ(lines[lines.size() - 7], "    differences by the multiplicity of the site. N_Atoms_UCell is the total number of atoms in the ");

    const auto summary = Lines(code + "_sum.bvs");
    // Three heading records, one for each of the two atoms and four indices; there is no blank
    // record between them.
    ASSERT_EQ(summary.size(), 3u + 2u + 4u);
    EXPECT_EQ(summary[1], "  Title: Summary of Bond-Valence calculations for file: " + code + ".kvf");
    EXPECT_EQ(summary[2], "   Atom      Coord  D_aver Sigm   Distort(x10-4)    Valence    BVSum(Sigma)");
    // Columns: label, N_eff, d_av(sigma), the distortion (F14.3, rounding only here), q, V(sigma).
    EXPECT_EQ(summary[3].substr(0, 32), "    Na1       6.00  2.8200(   0)");
    // Characters 32 to 45 hold the distortion and are left out of the text comparison; its size is
    // bounded separately below.
    EXPECT_EQ(summary[3].substr(46), "       1.000" + F("%12.3f", sum) + "(  0)");
    EXPECT_EQ(summary[4].substr(0, 32), "    Cl1       6.00  2.8200(   0)");
    // The summary prints the charge with its sign, while the bond-valence sum beside it is
    // positive for the anion too.
    EXPECT_EQ(summary[4].substr(46), "      -1.000" + F("%12.3f", sum) + "(  0)");
    EXPECT_LT(std::fabs(std::stod(summary[3].substr(32, 14))), 0.01);
    for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(summary[5 + n], tail[n]);

    // A count of user lines without lines: "external conditions", the internal values used; a
    // tolerance of 0 acts as 20 percent.
    config.Tolerance = 0.0f;
    // This second run keeps the same file_code, so its summary goes to the same name as the first
    // one, which has already been read.
    const int again = io::Lowest_Free_Unit();
    EXPECT_EQ(io::Open_Unit(again, code + "_ext.bvl", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    options.num_user_lines = 0;
    bv::Calc_BVS(config, again, options);
    io::Close_Unit(again);
    const auto ext = Lines(code + "_ext.bvl");
    ASSERT_GT(ext.size(), 8u);
    EXPECT_EQ(ext[6], "   (read from external conditions)");
    ASSERT_EQ(bv::BVS_Last.atoms.size(), 2u);
    // Six bonds must still be counted at a tolerance of 0, with the same sum as in the first run.
    EXPECT_EQ(bv::BVS_Last.atoms[0].bonds, 6);
    EXPECT_NEAR(bv::BVS_Last.atoms[0].sum, sum, 1e-5);
    geometry::Deallocate_Coordination_Info();
}

// Deviations that are no number (an occupancy's, the distances' of a damaged input) show as
// the stars of their fields; the sums do not depend on them.
TEST(BvsListing, DeviationsThatAreNoNumberShowAsStars)
{
    auto config = Rock_Salt();
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The listing prints Free_Vars[1] as the sigma of the occupancy, so the stars are expected in
    // that bracket.
    config.Atoms[0].Free_Vars[1] = nan;
    auto& ci = geometry::Coordination_Info;
    // The coordination arrays count from 1, neighbour first and central atom second, so column 1
    // is Atoms[0]. The sigmas of Cl1 are left alone.
    for (int j = 1; j <= ci.Coordination_Number(1); ++j) ci.Coord_Distance_Sigma(j, 1) = nan;
    const std::string code = Tmp("nacl_nan");
    Write_Listing(config, code);
    const auto lines = Lines(code + ".bvl");
    ASSERT_GT(lines.size(), 40u);
    // The stars fill the width of each field: three for the occupancy here, four for the average
    // distance below.
    EXPECT_EQ(lines[14], " => Bond-valence and coordination of atom: Na1  occupancy:  1.000(***)");
    EXPECT_EQ(lines[11 + 14].substr(0, 34), " Average distance  :  2.8200(****)");
    const double d = 2.82, sum = 6 * std::exp((bv::Pair_D0(1, 2) - d) / bv::Pair_B0(1, 2));
    ASSERT_EQ(bv::BVS_Last.atoms.size(), 2u);
    // The sum comes from the distances and the pair parameters, so it must stay an ordinary number
    // to the usual precision.
    EXPECT_NEAR(bv::BVS_Last.atoms[0].sum, sum, 1e-5);
    geometry::Deallocate_Coordination_Info();
}

TEST(BvsCostFunctions, ChargesMetGiveZeroAndTheIndicesOtherwise)
{
    // Rock salt with d0 chosen so that six bonds at 2.82 A sum to exactly 1.
    auto config = Build(5.64f, "F m -3 m", {{"Na1", "Na", 1, 4, {0, 0, 0}, 1.02f}, {"Cl1", "Cl", -1, 4, {0.5f, 0.5f, 0.5f}, 1.67f}},
                        3.5f);
    bv::Set_BV_Parameter_Tables(config);
    // Solves 6 * exp((d0 - 2.82) / 0.37) = 1 for d0, which gives about 2.15705.
    const double exact = 2.82 + 0.37 * std::log(1.0 / 6.0);
    // Six decimals are enough: the rounding of at most 5E-7 changes the cost by about 1.4E-4,
    // below the tolerance of 1E-3.
    const std::vector<std::string> lines = {"Na+1 Cl-1 " + F("%.6f", exact) + " 0.37"};
    // The user's line replaces the pair already set from the internal table, so it has to come
    // after Set_BV_Parameter_Tables.
    bv::Set_BV_User_Parameters(config, lines);
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    // Starting from -1, a cost that was never written would fail the comparison with 0.
    float cost = -1.0f, repulsion = -1.0f, coulomb = -1.0f;
    bv::BVS_Cost_Function(config, cost, &repulsion);
    EXPECT_NEAR(cost, 0.0f, 1e-3f);
    // The cost function also writes to the atoms: Free_Vars[2] of Na1 now holds 6, matching its
    // six bonds.
    EXPECT_FLOAT_EQ(config.Atoms[0].Free_Vars[2], 6.0f);
    // The last argument selects the root-mean-square index, and a null pointer leaves the
    // repulsion out.
    bv::BVS_Cost_Function(config, cost, nullptr, true);
    EXPECT_NEAR(cost, 0.0f, 1e-3f);
    bv::BVS_Coulomb_Cost_Function(config, cost, coulomb);
    EXPECT_NEAR(cost, 0.0f, 1e-3f);

    // Brown's d0: each ion sums to 6 s; GII(a) = 100 |6s - 1|, GII(c) the same for equal ions.
    bv::Set_BV_Parameter_Tables(config);
    // The signed deviation of either ion from its charge of 1, worked out apart from the cost
    // functions.
    const double r = 6.0 * std::exp((bv::Pair_D0(1, 2) - 2.82) / bv::Pair_B0(1, 2)) - 1.0;
    bv::BVS_Cost_Function(config, cost);
    EXPECT_NEAR(cost, 100.0 * std::fabs(r), 1e-3);
    bv::BVS_Cost_Function(config, cost, nullptr, true);
    EXPECT_NEAR(cost, 100.0 * std::fabs(r), 1e-3);

    // A marked atom is no central atom: only the anion's deviation counts, over all 8 atoms.
    config.Atoms[0].Free_Vars[4] = 1.0f;
    // -5 is a value no calculation would leave, so finding it afterwards shows that the marked
    // atom was passed over.
    config.Atoms[0].Free_Vars[2] = -5.0f;
    bv::BVS_Cost_Function(config, cost);
    // The anion gives 4 |r|, and the divisor is still the 8 atoms of the cell, so the index is
    // half the full one.
    EXPECT_NEAR(cost, 100.0 * std::fabs(r) * 4 / 8, 1e-3);
    EXPECT_FLOAT_EQ(config.Atoms[0].Free_Vars[2], -5.0f);
    bv::BVS_Coulomb_Cost_Function(config, cost, coulomb);
    // The Coulomb form gives the full value in spite of the mark, not the half found above.
    EXPECT_NEAR(cost, 100.0 * std::fabs(r), 1e-3);
    geometry::Deallocate_Coordination_Info();
}

TEST(BvsCostFunctions, LikeChargedPairsRepelFromBothEnds)
{
    // Two cations 2 A apart (radii 0.6), the anion out of reach: each lists the other once.
    auto config = Build(20.0f, "P 1",
                        {{"Mg1", "Mg", 2, 1, {0, 0, 0}, 0.6f}, {"Al1", "Al", 3, 1, {0.1f, 0, 0}, 0.6f},
                         {"O1", "O", -2, 1, {0.5f, 0.5f, 0.5f}, 1.4f}},
                        2.5f);
    // The parameters do not matter for the sums here, as no cation-anion pair lies within 2.5 A,
    // but the pair tables must exist before the cost functions run.
    bv::Set_BV_Parameter_Tables(config);
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    float cost = 0.0f, repulsion = 0.0f, coulomb = 0.0f;
    bv::BVS_Cost_Function(config, cost, &repulsion);
    // The factor 2 counts the pair once from each cation. The value is only about 3.7E-6, hence
    // the tight tolerance of 1E-9.
    EXPECT_NEAR(repulsion, 2.0 * std::pow(0.48, 18), 1e-9);
    // With every sum at 0 the deviations are the charges themselves, so the cost is 100 * 7 / 3,
    // about 233.33.
    EXPECT_NEAR(cost, 100.0 * (2 + 3 + 2) / 3.0, 1e-3);   // no bonds: every sum is 0
    bv::BVS_Coulomb_Cost_Function(config, cost, coulomb);
    // The charges 2 and 3 over a distance of 2 A give 3, and 0.6 equals the sum of the radii, 1.2,
    // over that distance. Its 18th power is about 1.0E-4, so the tolerance of 1E-5 still notices a
    // missing repulsion term; both ends together give about 6.0002.
    EXPECT_NEAR(coulomb, 2.0 * (6.0 / 2.0 + std::pow(0.6, 18)), 1e-5);
    geometry::Deallocate_Coordination_Info();
}
