// Bond-valence sums of rutile, SrTiO3, NaCl and MgO with Brown's parameters, species set-up,
// user parameter lines and the summary file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/space_groups.h"
#include "halvane/base/units.h"
#include "halvane/bondvalence/atomic_properties.h"
#include "halvane/bondvalence/bond_valence.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/coordination.h"
#include "common/capture.h"

using namespace halvane;
namespace bv = halvane::bond_valence;

namespace {

// One site of the asymmetric unit. The multiplicity and charge are copied to the atom as they
// stand, and the order of the sites is the order of the results.
struct Site {
    const char* label;
    const char* symbol;
    float charge;
    int mult;
    math3d::Vec3_SP x;
    float occ = 1.0f, occ_std = 0.0f;  // as the control file gives them when a group order is given
};

std::string Tmp(const std::string& name)
{
    return bremtok_test::Temp_Dir() + "/" + name;
}

// Fills the geometry module's neighbour table and a configuration for the sites, then sums.
bv::Bond_Valence_Config_Type Sums(const std::array<float, 6>& p, const std::string& group_symbol,
                                  const std::vector<Site>& sites, const std::string& code,
                                  const bv::Species_Options& species = {})
{
    bv::Clear_Bond_Valence_Error();  // the module's error pair outlives each call, as a caller meets it
    cells::Cell_Type cell;
    cells::Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, cell, "C");
    const auto group = bremtok_test::Group(group_symbol);
    atoms::Atom_List_Type list;
    for (const auto& s : sites) {
        atoms::Atom_Type a;
        atoms::Init_Atom(a);
        a.Label = s.label;
        a.Chem_Symbol = s.symbol;
        a.Charge = s.charge;
        a.Mult = s.mult;
        a.Occ = s.occ;
        a.Occ_Std = s.occ_std;
        a.X = s.x;
        list.Atoms.push_back(a);
    }
    // push_back does not touch the separate count, and the loops and allocations below go by
    // Num_Atoms, so it has to be set by hand.
    list.Num_Atoms = static_cast<int>(list.Atoms.size());
    int m = 0;
    // Allocation returns m, which the fill then needs, and both calls take the same 3.5 A cut-off.
    // The neighbours go to the geometry module's shared table, not to config, so each call of Sums
    // replaces those of the one before.
    geometry::Allocate_Coordination_Info(list, group.Multiplicity, 3.5f, m);
    geometry::Set_Coordination_List(m, 3.5f, cell, group, list);
    bv::Bond_Valence_Config_Type config;
    bv::Allocate_Bond_Valence_Config(list.Num_Atoms, config);
    for (int i = 0; i < list.Num_Atoms; ++i) config.Atoms[i] = list.Atoms[i];
    // Species come before the parameter tables, since the pairs are numbered by the positions this
    // call gives the species.
    bv::Set_Species_List(config, species);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
    // the configuration.
    EXPECT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    bv::Set_BV_Parameter_Tables(config);
    EXPECT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    const int lun = io::Lowest_Free_Unit();
    EXPECT_EQ(io::Open_Unit(lun, Tmp(code + ".bvl"), {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    bv::BVS_Options options;
    // The code is the stem of the summary file: "nacl" leads to "nacl_sum.bvs" beside the listing
    // "nacl.bvl".
    options.file_code = Tmp(code);
    bv::Calc_BVS(config, lun, options);
    // Closing the unit here lets the caller read the complete listing as soon as Sums returns.
    io::Close_Unit(lun);
    return config;
}

}  // namespace

TEST(BondValenceSums, KnownOxidesAndHalides)
{
    // The expected sums stand in the order of the sites, since BVS_Last.atoms is compared with
    // them by index.
    struct Case {
        const char* name;
        std::array<float, 6> cell;
        const char* group;
        std::vector<Site> sites;
        std::vector<float> sums;
    };
    const Case cases[] = {
        {"rutile", {4.5937f, 4.5937f, 2.9587f, 90, 90, 90}, "P 42/m n m",
         {{"Ti", "Ti", 4, 2, {0, 0, 0}}, {"O", "O", -2, 4, {0.3048f, 0.3048f, 0}}}, {4.07f, 2.03f}},
        {"srtio3", {3.905f, 3.905f, 3.905f, 90, 90, 90}, "P m -3 m",
         {{"Sr", "Sr", 2, 1, {0.5f, 0.5f, 0.5f}}, {"Ti", "Ti", 4, 1, {0, 0, 0}}, {"O", "O", -2, 3, {0.5f, 0, 0}}},
         {2.11f, 4.14f, 2.08f}},
        {"nacl", {5.64f, 5.64f, 5.64f, 90, 90, 90}, "F m -3 m",
         {{"Na", "Na", 1, 4, {0, 0, 0}}, {"Cl", "Cl", -1, 4, {0.5f, 0.5f, 0.5f}}}, {0.98f, 0.98f}},
        {"mgo", {4.212f, 4.212f, 4.212f, 90, 90, 90}, "F m -3 m",
         {{"Mg", "Mg", 2, 4, {0, 0, 0}}, {"O", "O", -2, 4, {0.5f, 0.5f, 0.5f}}}, {1.97f, 1.97f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = Sums(c.cell, c.group, c.sites, c.name);
        // The sizes must agree before the loop, which indexes both vectors with one counter.
        ASSERT_EQ(bv::BVS_Last.atoms.size(), c.sums.size());
        for (std::size_t i = 0; i < c.sums.size(); ++i) {
            EXPECT_GT(bv::BVS_Last.atoms[i].bonds, 0);
            // The expected sums are given to two decimals, so the tolerance of 0.015 leaves room
            // for their rounding and little more.
            EXPECT_NEAR(bv::BVS_Last.atoms[i].sum, c.sums[i], 0.015f) << c.sites[i].label;
        }
        std::ifstream summary(Tmp(std::string(c.name) + "_sum.bvs"));
        std::string text((std::istreambuf_iterator<char>(summary)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("   Atom      Coord  D_aver Sigm"), std::string::npos);
        EXPECT_NE(text.find("GII(c)"), std::string::npos);
        bv::Deallocate_Bond_Valence_Config(config);
    }
    // The neighbour table is shared by the whole module, so it is released once after the last
    // case, while each configuration is released within its own.
    geometry::Deallocate_Coordination_Info();
}

// Occupations given as the control file gives them (site occupation times Mult / G) are listed
// as each site's own, their sigmas alike, whatever the order of the sites.
TEST(BondValenceSums, ListedOccupationsAreEachSitesOwnWithItsSigma)
{
    const float g = 16;  // P 42/m n m
    // For Ti, 0.9 * 2 / 16 gives 0.1125, and the listing has to undo this with 16 / 2 to show
    // 0.900. The sigma goes the same way, from 0.012 to 0.0015 and back.
    const Site ti{"Ti", "Ti", 4, 2, {0, 0, 0}, 0.9f * 2 / g, 0.012f * 2 / g};
    const Site o{"O", "O", -2, 4, {0.3048f, 0.3048f, 0}, 1.0f * 4 / g, 0.020f * 4 / g};
    bv::Species_Options species;
    // Giving the group order asks for the conversion back to site occupations, so it must be the
    // same 16 as g above.
    species.multiplicity = 16;
    // A site of no multiplicity keeps the occupation given, and the others are still converted.
    const Site unknown{"O2", "O", -2, 0, {0.5f, 0.5f, 0.25f}, 0.5f, 0.01f};
    // The orders put each kind of site first in turn, so a factor taken from a neighbouring site
    // would show: Ti needs 16 / 2 and O needs 16 / 4.
    for (const auto& order : {std::vector<Site>{ti, o}, std::vector<Site>{o, ti}, std::vector<Site>{unknown, ti, o},
                              std::vector<Site>{ti, unknown, o}}) {
        SCOPED_TRACE(order[0].label);
        Sums({4.5937f, 4.5937f, 2.9587f, 90, 90, 90}, "P 42/m n m", order, "rutile_occupations", species);
        std::ifstream listing(Tmp("rutile_occupations.bvl"));
        const std::string text((std::istreambuf_iterator<char>(listing)), std::istreambuf_iterator<char>());
        // The sigma in brackets counts units of the last decimal shown: 0.012 beside three
        // decimals is 12.
        EXPECT_NE(text.find("of atom: Ti   occupancy:  0.900( 12)"), std::string::npos) << text.substr(0, 2000);
        EXPECT_NE(text.find("of atom: O    occupancy:  1.000( 20)"), std::string::npos);
        // The site O2 is present in the orders of three. Its multiplicity of 0 allows no division,
        // so 0.5 and its sigma 0.01 appear unchanged.
        if (order.size() == 3) {
            EXPECT_NE(text.find("of atom: O2   occupancy:  0.500( 10)"), std::string::npos);
        }
    }
}

TEST(BondValenceSums, SpeciesOrderChargesAndErrors)
{
    bv::Bond_Valence_Config_Type config;
    bv::Allocate_Bond_Valence_Config(3, config);
    // The lower-case "mg" checks that symbols are brought to upper case, and the charge 2.6 that
    // charges are rounded to the nearest integer, here to AL+3.
    const char* symbols[] = {"mg", "Al", "O"};
    const float charges[] = {2.0f, 2.6f, -2.0f};
    for (int i = 0; i < 3; ++i) {
        config.Atoms[i].Label = symbols[i];
        config.Atoms[i].Chem_Symbol = symbols[i];
        config.Atoms[i].Charge = charges[i];
        config.Atoms[i].Occ = 1.0f;
        config.Atoms[i].Mult = 1;
    }
    bv::Set_Species_List(config);
    ASSERT_FALSE(bv::BV_Error_Flag);
    // Cations come before anions, and AL+3 stands ahead of MG+2 although the atoms were given the
    // other way round.
    EXPECT_EQ(config.Species, (std::vector<std::string>{"AL+3", "MG+2", "O-2 "}));
    EXPECT_EQ(config.Num_Cations, 2);
    // Ind[0] is the species number counted from 1, so the first atom, Mg, points to the second
    // species. Radius is a plain array counted from 0, so Radius[2] belongs to species 3, O-2.
    EXPECT_EQ(config.Atoms[0].Ind[0], 2);
    EXPECT_EQ(config.Atoms[1].Ind[0], 1);
    EXPECT_FLOAT_EQ(config.Radius[2], 1.40f);

    bv::Species_Options from_table;
    from_table.covalent = from_table.table = true;
    // The properties table is emptied first, so the radius 1.33 can be found just if the species
    // set-up fills the table itself.
    bv::Free_Atomic_Properties_Table();
    bv::Set_Species_List(config, from_table);
    EXPECT_FLOAT_EQ(config.Radius[2], 1.33f);  // the O-2 row of the atomic-properties table
    // An unknown species falls back to a radius of 1. AR-0 does too, although it has a row,
    // because its tabulated radius is 0.
    EXPECT_FLOAT_EQ(bv::Get_Species_Radius("ZZ+1"), 1.0f);
    EXPECT_FLOAT_EQ(bv::Get_Species_Radius("AR-0"), 1.0f);
    // Goes back to the default options before the pair tables are built.
    bv::Set_Species_List(config);

    bv::Set_BV_Parameter_Tables(config, {});
    ASSERT_FALSE(bv::BV_Error_Flag);
    // The pair can be asked for in either order. Two like cations have no parameters, which shows
    // as D0 = 0 with the default B0 of 0.37.
    EXPECT_FLOAT_EQ(bv::Pair_D0(2, 3), bv::Pair_D0(3, 2));
    EXPECT_FLOAT_EQ(bv::Pair_D0(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(bv::Pair_B0(1, 1), 0.37f);

    const std::vector<std::string> lines = {"Mg+2 O-2 1.80", "O-2 O-2 1.0"};
    // The first line alone is passed. It gives no B0, so 0.37 is taken, and a pair set by the user
    // carries reference 0.
    bv::Set_BV_User_Parameters(config, std::span(lines).first(1));
    EXPECT_FALSE(bv::BV_Error_Flag);
    EXPECT_FLOAT_EQ(bv::Pair_D0(3, 2), 1.80f);
    EXPECT_FLOAT_EQ(bv::Pair_B0(2, 3), 0.37f);
    EXPECT_EQ(bv::Pair_Ref(2, 3), 0);
    // The first symbol of a line must be one of the cations; O-2 is in the configuration but as an
    // anion, so the line is refused.
    bv::Set_BV_User_Parameters(config, std::span(lines).subspan(1));
    EXPECT_TRUE(bv::BV_Error_Flag);
    EXPECT_EQ(bv::BV_Error_Text.trimmed(), "One of the given cations is not found in the atom list");

    // A charge of -0.4 rounds to 0, and a species without charge can be neither cation nor anion.
    config.Atoms[2].Charge = -0.4f;
    bv::Set_Species_List(config);
    EXPECT_TRUE(bv::BV_Error_Flag);
    // The case above raised the same flag, so it is the text that identifies this error.
    EXPECT_NE(bv::BV_Error_Text.str().find("has not charge"), std::string::npos);

    config.Atoms[2].Charge = -4.0f;
    config.Atoms[2].Chem_Symbol = "C";
    // Cleared so that the flag and text checked below come from the C-4 case. C-4 has a charge and
    // can be a species, but the built-in anion list does not hold it, so the parameter tables
    // report it.
    bv::Clear_Bond_Valence_Error();
    bv::Set_Species_List(config);
    bv::Set_BV_Parameter_Tables(config);
    EXPECT_TRUE(bv::BV_Error_Flag);
    // The leading blank belongs to the message: trimmed() leaves it in place.
    EXPECT_EQ(bv::BV_Error_Text.trimmed(), " Anion not found on the internal list: C-4");
}
