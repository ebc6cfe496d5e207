// The banner and the input echo: a listing of a 60-layer sequence with finite widths and an
// equivalent layer against its golden file, the average composition weighting every layer
// equivalent to a fundamental one, and the blocks that depend on the calculation.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"
#include "stacking/echo.h"
#include "stacking/probabilities.h"
#include "stacking/stacking_model.h"

namespace {

namespace st = bremtok::stacking;

// Two fundamental layers (the second centrosymmetric), three layer types (the third equivalent
// to the first), X-ray atoms of two types, coordinates in fractions.
st::Stacking_Model& Layers()
{
    static const double xray[2][9] = {{2.31, 20.84, 1.02, 10.21, 1.59, 0.57, 0.87, 51.65, 0.22},
                                      {3.05, 13.28, 2.29, 5.70, 1.55, 0.32, 0.87, 32.91, 0.25}};
    // The model is shared between tests, so it is reset before the fields are filled; the atom
    // counts below rely on starting at zero.
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    halvane::text::Assign(m.title, "Graphite-like stack with an oxide layer");
    m.n_layers = 3;
    m.n_unique_layers = 2;
    m.n_atom_types = 2;
    halvane::text::Assign(m.type_name(1), "C");
    halvane::text::Assign(m.type_name(2), "O");
    // Turns the rows of the table, one per atom type and counted from 0, into the model's order of
    // coefficient first and type second, counted from 1.
    for (int t = 1; t <= 2; ++t)
        for (int c = 1; c <= 9; ++c) m.xray_coef(c, t) = xray[t - 1][c - 1];
    m.cell_a = m.cell_b = 2.46;
    m.cell_c = 3.35;
    m.cell_gamma = 120.0 * st::DEG2RAD;
    m.rad_type = st::X_RAY;
    m.lambda1 = 1.5406;
    halvane::text::Assign(m.point_group, "-1");
    m.sym_group_no = 1;
    struct A {
        int f, type;
        const char* name;
        double x, y, z, B, occ;
    };
    const A atoms[] = {{1, 1, "C1", 0.0, 0.0, 0.0, 0.6, 1.0}, {1, 1, "C2", 1.0 / 3, 2.0 / 3, 0.0, 0.6, 1.0},
                       {2, 2, "O1", 0.1, 0.3, 0.2, 0.8, 0.5}, {2, 1, "C3", 0.4, 0.1, -0.05, 0.8, 0.7}};
    for (const A& a : atoms) {
        // The count of the layer doubles as the index of the new atom, from 1 up in each layer: O1
        // becomes atom 1 of layer 2 and C3 atom 2.
        const int k = ++m.n_layer_atoms(a.f);
        halvane::text::Assign(m.atom_name(k, a.f), a.name);
        m.atom_number(k, a.f) = k;
        m.atom_type(k, a.f) = a.type;
        m.atom_pos(1, k, a.f) = a.x, m.atom_pos(2, k, a.f) = a.y, m.atom_pos(3, k, a.f) = a.z;
        m.atom_dw(k, a.f) = a.B;
        m.atom_occ(k, a.f) = a.occ;
    }
    // Only half of the atoms of this layer are listed, so its composition counts them twice: O 2 x
    // 0.5 = 1.0 and C 2 x 0.7 = 1.4.
    m.layer_symmetry(2) = st::CENTROSYMMETRIC;
    m.fund_layer(1) = 1, m.fund_layer(2) = 2, m.fund_layer(3) = 1;
    // Row i holds the chances of what follows layer i and adds up to 1. The model wants the next
    // layer as first index, hence the swap in the loop.
    const double alpha[3][3] = {{0.5, 0.3, 0.2}, {0.6, 0.0, 0.4}, {0.1, 0.7, 0.2}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            m.alpha_ij(j, i) = alpha[i - 1][j - 1];
            // The second component depends on the next layer and the third on the present one, so
            // a mix-up of the two indices would show in the listing.
            m.stack_vec(1, j, i) = (i + j) / 9.0, m.stack_vec(2, j, i) = j / 3.0, m.stack_vec(3, j, i) = 1.0 + 0.01 * i;
            m.C11(j, i) = 0.01 * i, m.C22(j, i) = 0.01 * j, m.C33(j, i) = 0.002, m.C12(j, i) = -0.001 * j;
        }
    // Works out how often each layer type occurs, which the composition test reads from
    // exist_prob, so it must follow the filling of the transitions.
    EXPECT_TRUE(st::GET_G(m));
    return m;
}

TEST(StackingEcho, SixtyLayerSequenceAgainstItsGoldenListing)
{
    st::Stacking_Model& m = Layers();
    m.finite_width = true;
    m.width_a = 550.0;
    m.width_b = 320.5;
    m.explicit_sequence = true;
    m.semirandom_sequence = true;
    m.l_cnt = 60.0f;
    // 7 leaves 1 when divided by 3, so the sequence runs 2, 3, 1, 2, 3, 1 and so on, with each
    // layer type 20 times in the 60.
    for (int q = 1; q <= 60; ++q) m.l_seq(q) = 1 + (q * 7) % 3;
    m.broadening = st::BROADEN_PSEUDO_VOIGT;
    m.pv_u = 0.02, m.pv_v = -0.01, m.pv_w = 0.005;
    m.pv_x = 0.03f, m.pv_dg = 900.0f, m.pv_dl = 700.0f;
    m.trim_origin = true;
    m.calc_mode = 0;
    m.sim_type = 3;
    // The model keeps angles in radians, so the degrees are converted on the way in.
    m.th2_min = 5.0 * st::DEG2RAD, m.th2_max = 90.0 * st::DEG2RAD, m.d_theta = 0.01 * st::DEG2RAD;
    m.Scale_Factor = 1.5e-3f;
    m.Bckg_Level = 12.25f;
    // The capture of unit 20 must be open before the banner is written, because the golden file
    // holds the banner and the echo in one piece.
    bremtok_test::Unit_Capture listing(20);
    bremtok_test::Console_Capture console;
    st::WRITE_BANNER(20);
    st::ECHO_INPUT("graphite.lfit   ", 20, false, m);
    EXPECT_EQ(console.text(), "");
    const std::string golden = bremtok_test::Read_File(bremtok_test::Fixture_Path("echo_sequence.out"));
    // An empty golden text fails by itself, so it can never pass by matching an empty listing.
    EXPECT_FALSE(golden.empty());
    EXPECT_EQ(listing.text(), golden);
}

TEST(StackingEcho, AverageCompositionCountsEveryEquivalentLayer)
{
    st::Stacking_Model& m = Layers();
    m.recursive_stacking = true;
    m.infinite_stacking = true;
    bremtok_test::Unit_Capture listing(20);
    bremtok_test::Console_Capture console;
    st::ECHO_INPUT("g", 20, false, m);
    // Layers sets no widths, and the echo says on the screen that it takes them as infinite. The
    // finite widths of the golden test leave the screen empty.
    EXPECT_EQ(console.text(), " => Layers are to be treated as having infinite lateral width.\n");
    const std::string text = listing.text();
    // Layer 1 (C 2) stands for layer types 1 and 3; layer 2 (C 1.4, O 1.0) for type 2.
    const double g1 = m.exist_prob(1) + m.exist_prob(3), g2 = m.exist_prob(2);
    // The transitions give the layer types the shares 26/61, 19/61 and 16/61, so g1 is 42/61 and
    // g2 is 19/61. C comes to 110.6/61 and O to 19/61, printed as 0.8534 and 0.1466 after division
    // by their sum.
    const double C = 2.0 * g1 + 1.4 * g2, O = 1.0 * g2;
    char expected[200];
    // Each empty string printed with %23s yields the 23 blanks in front of an element name.
    std::snprintf(expected, sizeof expected, " Average crystal composition is:\n%23sC   :%7.4f\n%23sO   :%7.4f\n", "", C / (C + O), "",
                  O / (C + O));
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    EXPECT_NE(text.find(" Stacking is to be treated RECURSIVELY by Layerfit.\n"
                        " Number of layers along the fault direction is INFINITE\n"),
              std::string::npos);
    // The layer of one C atom lists only C; the centrosymmetric one doubles its occupancies.
    EXPECT_NE(text.find(" LAYER composition is:\n                       C   :   2.00\n  \n"), std::string::npos);
    EXPECT_NE(text.find(" LAYER composition is:\n                       C   :   1.40\n                       O   :   1.00\n"),
              std::string::npos);
}

TEST(StackingEcho, CalculationBlocks)
{
    st::Stacking_Model& m = Layers();
    m.finite_width = true;
    m.width_a = 20000.0;
    m.width_b = 50.0;
    m.calc_mode = 4;
    m.lsq_boxp_on = true;
    m.lsq_boxp = 0.25f;
    m.lsq_corrmax = 50, m.lsq_maxfun = 200, m.lsq_tol = 0.1f, m.lsq_nprint = 1;
    halvane::text::Assign(m.obs_file, "graphite.dat");
    halvane::text::Assign(m.obs_format, "XYSIGMA");
    m.n_excluded = 2;
    // The two lists run in parallel, and n_excluded must agree with their length: the regions are
    // 5 to 8 and 60.5 to 61.25.
    m.excluded_low = {5.0f, 60.5f};
    m.excluded_high = {8.0f, 61.25f};
    bremtok_test::Unit_Capture listing(20);
    bremtok_test::Console_Capture console;
    st::ECHO_INPUT("g", 20, false, m);
    const std::string text = listing.text();
    // With a width of 20000 the width line stays out of the listing, although finite_width is set
    // and the other width is only 50.
    EXPECT_EQ(text.find("width along"), std::string::npos);
    EXPECT_EQ(text.find("SIMULATION"), std::string::npos);
    const std::string tail = "  \n  \n CALCULATION  \n LMA\n BOXP     0.25\n CORRMAX      50\n MAXFUN      200\n TOL         0.1000\n"
                             " Nprint      1\n  \n  \n  \n EXPERIMENTAL\n FILE  graphite.dat        \n EXCLUDED_REGIONS   2\n"
                             "    5.0000    8.0000\n   60.5000   61.2500\n FFORMAT  XYSIGMA             \n";
    // Fatal on purpose: with a shorter text the unsigned difference below would wrap round and
    // substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The echo has no calculation block for this mode and reports that on the screen. New captures
    // keep its output apart from the listing checked above.
    m.calc_mode = 7;
    bremtok_test::Unit_Capture again(20);
    bremtok_test::Console_Capture screen;
    st::ECHO_INPUT("g", 20, false, m);
    EXPECT_EQ(screen.text(), " ERROR writing *.dmp file: Problem with calculation section\n");
}

TEST(StackingEcho, BannerOnTheScreen)
{
    bremtok_test::Console_Capture console;
    st::WRITE_BANNER();
    const auto lines = bremtok_test::Lines_Of(console.text());
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[2], "             _______ Layerfit 2016 _______             ");
    EXPECT_EQ(lines[10], "                   [version: July. 2016]                ");
    // The rules are one blank and 54 underscores, 55 characters wide like the title lines.
    for (int i : {0, 3, 4, 11}) EXPECT_EQ(lines[i], " " + std::string(54, '_'));
    EXPECT_EQ(lines[12], "");
    EXPECT_EQ(lines[13], "");
}

}  // namespace
