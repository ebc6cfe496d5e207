// The P1 magnetic CIF: the magnetic cell, the translations and moments of a commensurate structure, centred lattices, spherical moments, labels and the refusal of incommensurate vectors; the reference file is checked by gemmi and pymatgen (scripts/check_p1_mcif_fixture.py).
#include "refinement/engine/output/p1_magnetic_cif.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"

using namespace bremtok::engine;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;

namespace {

struct P1_Site {
    std::string label;
    double x, y, z, mx, my, mz;
};

// A cubic phase 1 of side 4 with one magnetic atom Fe1 (MFE3) at x, its moment parameters and
// the propagation vector k; every operator leaves the moment as it is (Mag 0).
void Cubic_Phase(const std::string& symbol, const std::array<Real, 3>& x, const std::vector<Real>& moment,
                 const std::array<Real, 3>& k, Integer jbt = 1)
{
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    m.Patterns.Data_File_Name(0) = "fe";
    Phase_Setup& ph = m.Phases;
    ph.Jbt(1) = jbt;
    ph.Phase_Name(1) = "Fe test";
    ph.Spg_Symbol(1) = symbol;
    halvane::symmetry::Set_SpaceGroup(symbol, ph.Spg(1));
    ph.Nsym(1) = ph.Spg(1).Num_Reduced_Ops;
    ph.Cen(1) = ph.Spg(1).Centring_Kind == 2 ? 2 : 1;
    halvane::cells::Set_Crystal_Cell({4.0f, 4.0f, 4.0f}, {90.0f, 90.0f, 90.0f}, ph.Phase_Cell(1));
    ph.Phase_Cell(1).Cell_Lengths_Std = {0.004f, 0.004f, 0.004f};
    const bool any_k = k[0] != 0.0f || k[1] != 0.0f || k[2] != 0.0f;
    ph.Nvk(1) = any_k ? 1 : 0;
    for (int c = 0; c < 3; ++c) ph.Kvec(1, 1, c + 1) = k[static_cast<std::size_t>(c)];
    ph.Nat(1) = 1;
    m.Atoms.Atom(1) = "Fe1";
    m.Atoms.Typ(1) = "MFE3";
    m.Atoms.N_t(1) = 1;
    for (int c = 0; c < 3; ++c) m.Atoms.Atom_Par(1, c + 1) = x[static_cast<std::size_t>(c)];
    for (std::size_t c = 0; c < moment.size(); ++c) m.Atoms.Atom_Par(1, 6 + static_cast<Integer>(c)) = moment[c];
}

// The site and moment loops of the file read back.
std::vector<P1_Site> Sites_Of(const std::string& file)
{
    const std::vector<std::string> r = Lines_Of(file);
    std::vector<P1_Site> sites;
    std::size_t i = 0;
    while (i < r.size() && r[i] != "_atom_site_occupancy") ++i;
    for (++i; i < r.size() && !r[i].empty(); ++i) {
        std::istringstream in(r[i]);
        P1_Site s;
        std::string type;
        double occ = 0.0;
        in >> s.label >> type >> s.x >> s.y >> s.z >> occ;
        sites.push_back(s);
    }
    while (i < r.size() && r[i] != "_atom_site_moment_crystalaxis_z") ++i;
    for (std::size_t n = 0; n < sites.size() && ++i < r.size(); ++n) {
        std::istringstream in(r[i]);
        std::string label;
        in >> label >> sites[n].mx >> sites[n].my >> sites[n].mz;
        EXPECT_EQ(label, sites[n].label);
    }
    return sites;
}

// The file without its date line, which changes with the clock.
std::string Without_Date(const std::string& file)
{
    std::string out;
    for (const std::string& line : Lines_Of(file))
        if (line.rfind("#   Date: ", 0) != 0) out += line + "\n";
    return out;
}

}  // namespace

TEST(P1MagneticCif, HalfVectorDoublesTheCellAndAlternatesTheMoment)
{
    Work_Dir dir("p1_mcif_half");
    Cubic_Phase("P m -3 m", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}, {0.5f, 0.0f, 0.0f});
    ASSERT_TRUE(Write_P1_MCIF(1, 0));
    const std::string file = Read_File("fe1.mcif");
    // The reference file, read by gemmi (cell 8 4 4, sites 0,0,0 and 1/2,0,0) and by pymatgen
    // (magnetic moments +3 and -3).
    EXPECT_EQ(Without_Date(file), Without_Date(Read_File(bremtok_test::Fixture_Path("p1_fe_half.mcif"))));
    const std::vector<std::string> r = Lines_Of(file);
    EXPECT_NE(std::find(r.begin(), r.end(), "_cell_length_a     8.000(8)"), r.end());
    EXPECT_NE(std::find(r.begin(), r.end(), "Kv_1  '1/2,0,0'"), r.end());
    const std::vector<P1_Site> s = Sites_Of(file);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].label, "Fe1_1");
    EXPECT_EQ(s[1].label, "Fe1_2");
    EXPECT_DOUBLE_EQ(s[1].x, 0.5);
    EXPECT_DOUBLE_EQ(s[0].mz, 3.0);
    EXPECT_DOUBLE_EQ(s[1].mz, -3.0);
}

TEST(P1MagneticCif, CellMultipliersFromEveryVector)
{
    struct Case {
        std::array<Real, 3> k;
        bool written;
        const char* a;
        std::size_t sites;
    };
    const Case cases[] = {
        {{1.0f / 3.0f, 0.0f, 0.0f}, true, "_cell_length_a     12.000(12)", 3},
        {{0.0f, 0.0f, 0.0f}, true, "_cell_length_a     4.000(4)", 1},
        {{0.123f, 0.0f, 0.0f}, false, "", 0},
        {{0.0f, 0.0f, 1.0f / 9.0f}, false, "", 0},
    };
    for (const Case& c : cases) {
        Work_Dir dir("p1_mcif_multipliers");
        Cubic_Phase("P m -3 m", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, c.k);
        bremtok_test::Console_Capture console;
        EXPECT_EQ(Write_P1_MCIF(1, 0), c.written) << c.k[0];
        EXPECT_EQ(console.text(), "");
        EXPECT_EQ(std::filesystem::exists("fe1.mcif"), c.written);
        if (!c.written) continue;
        const std::string file = Read_File("fe1.mcif");
        const std::vector<std::string> r = Lines_Of(file);
        EXPECT_NE(std::find(r.begin(), r.end(), c.a), r.end()) << c.k[0];
        EXPECT_EQ(Sites_Of(file).size(), c.sites) << c.k[0];
    }
}

TEST(P1MagneticCif, CentredLatticeListsCoincidentSitesOnce)
{
    Work_Dir dir("p1_mcif_centred");
    // C-centred: Fe1 at 0,0,0 and its centring image at 1/2,1/2,0; with k 0 the magnetic cell is
    // the nuclear one and the centred copies of the inversion images coincide with them.
    Cubic_Phase("C m m m", {0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(Write_P1_MCIF(1, 0));
    const std::vector<P1_Site> s = Sites_Of(Read_File("fe1.mcif"));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_DOUBLE_EQ(s[1].x, 0.5);
    EXPECT_DOUBLE_EQ(s[1].y, 0.5);
    for (const P1_Site& p : s) EXPECT_DOUBLE_EQ(p.my, 2.0);
}

TEST(P1MagneticCif, SphericalMomentsKeepTheirModulusAndSpeciesLoseTheFormFactorCode)
{
    Work_Dir dir("p1_mcif_spherical");
    // Modulus 2.5 at phi 30, theta 60 in the cubic cell.
    Cubic_Phase("P 1", {0.1f, 0.2f, 0.3f}, {2.5f, 30.0f, 60.0f}, {0.0f, 0.0f, 0.0f}, -1);
    ASSERT_TRUE(Write_P1_MCIF(1, 0));
    const std::string file = Read_File("fe1.mcif");
    const std::vector<P1_Site> s = Sites_Of(file);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(std::sqrt(s[0].mx * s[0].mx + s[0].my * s[0].my + s[0].mz * s[0].mz), 2.5, 2e-5);
    EXPECT_NEAR(s[0].mz, 2.5 * 0.5, 1e-5);
    EXPECT_NE(file.find("Fe1_1       Fe       0.10000"), std::string::npos);  // A6 puts a short text to the right
}

TEST(P1MagneticCif, LongLabelsAreWrittenWhole)
{
    Work_Dir dir("p1_mcif_labels");
    // Ten sites of one atom label: Ab12cd_1 and Ab12cd_10 must not read alike.
    Cubic_Phase("P 1", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.1f, 0.0f, 0.0f});
    Job().Atoms.Atom(1) = "Ab12cd";
    // An eightfold cell along a.
    Job().Phases.Kvec(1, 1, 1) = 0.125f;
    ASSERT_TRUE(Write_P1_MCIF(1, 0));
    const std::vector<P1_Site> s = Sites_Of(Read_File("fe1.mcif"));
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[7].label, "Ab12cd_8");
    Job().Phases.Spg_Symbol(1) = "F 1";
    ASSERT_TRUE(Write_P1_MCIF(1, 0));
    const std::vector<P1_Site> f = Sites_Of(Read_File("fe1.mcif"));
    ASSERT_EQ(f.size(), 32u);
    EXPECT_EQ(f[9].label, "Ab12cd_10");
    EXPECT_EQ(f[1].label, "Ab12cd_2");
}
