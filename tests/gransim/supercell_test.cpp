// Gransim's random supercell: its atoms, occupancies and labels, the ideal repeat of a box of
// side 0, and 100,000 draws uniform in the box against scipy's Kolmogorov-Smirnov bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "gransim/gransim_session.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/math_state.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "tools/gransim/supercell.h"

namespace {

using namespace bremtok::gransim;

// Checks the supercell generator on states built in memory. One_Atom gives a crystal with a single
// site, for which counts, occupancies and labels can be worked out by hand, while the uniformity
// test takes the template's structure. Generate_Supercell_Atoms gets a state and a random
// generator, fills a Supercell_Type and returns an empty string, or the reason for refusing. It
// changes Math_Eps, a tolerance shared by the whole process, so Init_Eps follows the calls. The
// space-group table must be loaded before One_Atom looks up its group.
Gransim_State One_Atom(const char* group, halvane::math3d::Vec3_SP x, float occ, int n1, int n2, int n3, float box)
{
    Gransim_State s;
    Set_Defaults(s);
    halvane::cells::Set_Crystal_Cell({5.0f, 6.0f, 7.0f}, {90.0f, 90.0f, 90.0f}, s.Cell);
    halvane::symmetry::Set_SpaceGroup(group, s.Spg);
    halvane::atoms::Allocate_Atom_List(1, s.Atoms);
    auto& at = s.Atoms.Atoms[0];
    at.Label = "Fe1";
    at.Chem_Symbol = "Fe";
    // Carries a charge so that the first test can see it dropped from the generated atoms.
    at.Sfac_Symbol = "FE+3";
    at.X = x;
    at.Occ = occ;
    at.Biso = 0.7f;
    s.N1 = n1, s.N2 = n2, s.N3 = n3;
    s.Box_Side = box;
    s.Seed = 12345u;
    return s;
}

TEST(GransimSupercell, AtomsOccupanciesAndLabels)
{
    halvane::symtab::Load_SpaceGroup_Table();
    struct Case {
        const char* group;
        halvane::math3d::Vec3_SP x;
        float typed;  // the form's Occ: the site's multiplicity times its occupancy
        int n1, n2, n3;
        int atoms;
        float occupancy;  // of each atom in P 1
    };
    // The atom count is the site's multiplicity times n1 n2 n3, and the occupancy is the typed
    // value over that multiplicity. In the first row a general site of 4 gives 4 x 8 = 32 atoms at
    // 4/4 = 1; in the second, 2 typed gives 2/4 = 0.5. The fourth row's site has multiplicity 3,
    // so 1 x 2 x 1 subcells hold 6 atoms.
    const Case cases[] = {
        {"P 1 21/c 1", {0.1f, 0.2f, 0.3f}, 4.0f, 2, 2, 2, 32, 1.0f},
        {"P 1 21/c 1", {0.1f, 0.2f, 0.3f}, 2.0f, 1, 1, 1, 4, 0.5f},
        {"P m -3 m", {0.0f, 0.0f, 0.0f}, 1.0f, 1, 1, 1, 1, 1.0f},
        {"P m -3 m", {0.5f, 0.0f, 0.0f}, 3.0f, 1, 2, 1, 6, 1.0f},
        // Never the group's 192 over the site's 4 times the 4 typed.
        {"F m -3 m", {0.0f, 0.0f, 0.0f}, 4.0f, 1, 1, 1, 4, 1.0f},
        {"F m -3 m", {0.0f, 0.0f, 0.0f}, 2.0f, 1, 1, 1, 4, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const Gransim_State s = One_Atom(c.group, c.x, c.typed, c.n1, c.n2, c.n3, 0.0f);
        std::mt19937 random(1u);
        Supercell_Type out;
        ASSERT_EQ(Generate_Supercell_Atoms(s, random, out), "");
        EXPECT_FLOAT_EQ(halvane::mathgen::Math_Eps, 0.0011f);
        halvane::mathgen::Init_Eps();
        ASSERT_EQ(out.Atoms.Num_Atoms, c.atoms);
        for (const auto& at : out.Atoms.Atoms) {
            EXPECT_FLOAT_EQ(at.Occ, c.occupancy);
            EXPECT_FLOAT_EQ(at.Biso, 0.7f);
            // The charge of the scattering symbol is not carried over.
            EXPECT_EQ(at.Sfac_Symbol.trimmed(), "Fe");
        }
        // The result is described in P 1, where symmetry adds no atoms, so the list must hold each
        // one itself.
        EXPECT_EQ(out.P1.Multiplicity, 1);
        EXPECT_FLOAT_EQ(out.Cell.Cell_Lengths[1], 6.0f * static_cast<float>(c.n2));
    }
    // One atom in P 1 makes the list index plain: with the last multiplier running fastest, atom 5
    // is 1 x 3 + 2, in subcell (1, 0, 2).
    const Gransim_State s = One_Atom("P 1", {0.1f, 0.2f, 0.3f}, 1.0f, 101, 1, 3, 0.0f);
    std::mt19937 random(1u);
    Supercell_Type out;
    ASSERT_EQ(Generate_Supercell_Atoms(s, random, out), "");
    halvane::mathgen::Init_Eps();
    EXPECT_EQ(out.Atoms.Atoms[0].Label.trimmed(), "Fe1_000000");
    EXPECT_EQ(out.Atoms.Atoms[3 + 2].Label.trimmed(), "Fe1_010002");
    // Each subcell index has two digits in the label. Atom 300 lies in subcell (100, 0, 0), and
    // 100 does not fit, so asterisks fill its place.
    EXPECT_EQ(out.Atoms.Atoms[300].Label.trimmed(), "Fe1_**0000");
    // A box of side 0 repeats the ideal structure.
    EXPECT_FLOAT_EQ(out.Atoms.Atoms[5].X[0], 1.1f / 101.0f);
    // A coordinate is the subcell index plus the ideal place, over the multiplier: here (2 + 0.3)
    // / 3.
    EXPECT_FLOAT_EQ(out.Atoms.Atoms[5].X[2], 2.3f / 3.0f);
}

TEST(GransimSupercell, RefusesMultipliersOutsideTheFormAndTooManyAtoms)
{
    halvane::symtab::Load_SpaceGroup_Table();
    // 0 and 201 lie just outside the range. 200 passes that check and is refused by the count: 200
    // x 200 x 200 subcells of 48 atoms are 384000000.
    for (const auto& [n, message] : std::vector<std::pair<int, std::string>>{
             {0, "The supercell multipliers must lie between 1 and 200!"},
             {201, "The supercell multipliers must lie between 1 and 200!"},
             {200, "The supercell would hold 384000000 atoms: at most 100000 are calculated!"}}) {
        const Gransim_State s = One_Atom("P m -3 m", {0.1f, 0.2f, 0.3f}, 1.0f, n, n, n, 0.0f);
        std::mt19937 random(1u);
        Supercell_Type out;
        EXPECT_EQ(Generate_Supercell_Atoms(s, random, out), message);
        halvane::mathgen::Init_Eps();
    }
}

// Skips the fixture's first line and reads the bound from the next. If the file cannot be read the
// bound stays 0, which no measured distance is below, so the test fails instead of passing
// unnoticed.
double Ks_Bound()
{
    std::ifstream in(gransim_test::Fixture("uniform_box.txt"));
    std::string line;
    std::getline(in, line);
    double d = 0.0;
    in >> d;
    return d;
}

TEST(GransimSupercell, DisplacementsAreUniformInTheBox)
{
    gransim_test::Session session("gransim_uniform");
    Gransim_State s = gransim_test::Template_State();
    // 19 is the smallest multiplier that gives enough draws: 6859 subcells of 5 atoms have 102885
    // coordinates, while 18 would give 87480.
    s.N1 = s.N2 = s.N3 = 19;
    s.Box_Side = 0.6f;
    s.Seed = 2026u;
    std::mt19937 random = Supercell_Generator(s);
    Supercell_Type out;
    ASSERT_EQ(Generate_Supercell_Atoms(s, random, out), "");
    halvane::mathgen::Init_Eps();
    ASSERT_EQ(out.Atoms.Num_Atoms, 19 * 19 * 19 * 5);
    // The ideal places of one subcell, in the generator's order.
    std::vector<halvane::math3d::Vec3_SP> ideal;
    // The same state with one subcell and no box yields the undisplaced places, which are
    // subtracted below.
    s.N1 = s.N2 = s.N3 = 1;
    s.Box_Side = 0.0f;
    Supercell_Type one;
    ASSERT_EQ(Generate_Supercell_Atoms(s, random, one), "");
    halvane::mathgen::Init_Eps();
    for (const auto& at : one.Atoms.Atoms) ideal.push_back(at.X);
    std::vector<double> u;
    const int n[] = {19, 19, 19};
    for (std::size_t a = 0; a < out.Atoms.Atoms.size() && u.size() < 100000; ++a) {
        const std::size_t cell = a / 5, l = a % 5;
        // Undoes the generator's order, third index fastest, with 361 = 19 x 19. Atom 2000 is in
        // cell 400, which is subcell (1, 2, 1).
        const int index[] = {static_cast<int>(cell / 361), static_cast<int>(cell / 19 % 19), static_cast<int>(cell % 19)};
        for (int k = 0; k < 3 && u.size() < 100000; ++k) {
            // Scales back to fractions of one subcell and takes off the subcell and the ideal
            // place, leaving the displacement. A coordinate wrapped round by a whole supercell
            // would be off by 19 and fail the limit below.
            const double d = out.Atoms.Atoms[a].X[static_cast<std::size_t>(k)] * n[k] - index[k] - ideal[l][static_cast<std::size_t>(k)];
            // The box is centred on the ideal place, so a displacement reaches half its side, 0.3,
            // either way, divided by the cell edge of 3.9.
            const double half = 0.3 / 3.9;
            ASSERT_LT(std::fabs(d), half * (1.0 + 1e-3));
            // Maps -half to 0, no displacement to 0.5 and +half to 1.
            u.push_back((d / half + 1.0) / 2.0);
        }
    }
    ASSERT_EQ(u.size(), 100000u);
    std::sort(u.begin(), u.end());
    double ks = 0.0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        // The limit above leaves a margin of 0.1 % for single precision, so a value may fall just
        // outside 0 to 1.
        const double f = std::clamp(u[i], 0.0, 1.0);
        // The measured distribution jumps from i/n to (i+1)/n at each sorted value, so the largest
        // gap to the uniform line can lie on either side of the jump and both are tested.
        ks = std::max({ks, (static_cast<double>(i) + 1.0) / 1e5 - f, f - static_cast<double>(i) / 1e5});
    }
    EXPECT_LT(ks, Ks_Bound());
    // The same seed draws the same displacements, another seed others.
    s.N1 = s.N2 = s.N3 = 2;
    s.Box_Side = 0.6f;
    Supercell_Type a, b, c;
    // The three runs share one state, so only the generator's seed can make them differ.
    std::mt19937 r1(7u), r2(7u), r3(8u);
    Generate_Supercell_Atoms(s, r1, a);
    Generate_Supercell_Atoms(s, r2, b);
    Generate_Supercell_Atoms(s, r3, c);
    halvane::mathgen::Init_Eps();
    EXPECT_EQ(a.Atoms.Atoms[17].X, b.Atoms.Atoms[17].X);
    EXPECT_NE(a.Atoms.Atoms[17].X, c.Atoms.Atoms[17].X);
}

}  // namespace
