// The diffraction symmetry: the generator against a Python transcription, the search on a
// hexagonal and a rectangular crystal, the check of a given symmetry with its messages, the
// sampling bounds, the bounded redraws and the integration wedge of every code.
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "halvane/base/fixed_text.h"
#include "stacking/diffraction_symmetry.h"
#include "stacking/layer_geometry.h"
#include "stacking/stacking_models.h"

namespace {

namespace st = bremtok::stacking;
namespace sm = bremtok_test::stacking_models;

// Keeps the text only up to its last non-blank character, so that a fixed-length field compares
// equal to a plain literal.
std::string Trimmed(const std::string& s) { return s.substr(0, halvane::text::Len_Trim(s)); }

// Two layers of one atom in an a x b cell (gamma in degrees), each repeated with 0.7 and followed
// by the other, shifted by (1/2, 1/2), with 0.3; neutrons.
st::Stacking_Model& Centred(double a, double b, double gamma, int code = 1, const char* symbol = "-1")
{
    // The builders of this file fill and return the one model behind st::Model(), so a new call
    // overwrites the model of the call before. The reset clears what an earlier test left there.
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    m.n_layers = 2;
    m.n_unique_layers = 1;
    m.cell_a = a;
    m.cell_b = b;
    m.cell_c = 3.0;
    m.cell_gamma = gamma * st::DEG2RAD;
    m.rad_type = st::NEUTRON;
    m.lambda1 = 1.5406;
    m.n_atom_types = 1;
    m.neutron_b(1) = 1.0;
    // Both layer types point at fundamental layer 1, so one set of atom data serves them and
    // n_unique_layers stays 1.
    m.fund_layer(1) = m.fund_layer(2) = 1;
    m.n_layer_atoms(1) = 1;
    m.atom_type(1, 1) = 1;
    m.atom_occ(1, 1) = 1.0;
    m.recursive_stacking = m.infinite_stacking = true;
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
            // Index order is (next layer, present layer). The probabilities of leaving a layer
            // must add up to 1, here 0.7 + 0.3.
            m.alpha_ij(j, i) = i == j ? 0.7 : 0.3;
            m.stack_vec(1, j, i) = m.stack_vec(2, j, i) = i == j ? 0.0 : 0.5;
            m.stack_vec(3, j, i) = 1.0;
        }
    // The re-evaluation messages further down quote this value as one part in 100, from 1 / 0.01.
    m.tolerance = 0.01;
    m.sym_group_no = code;
    halvane::text::Assign(m.point_group, symbol);
    std::string console;
    // EXPECT and not ASSERT: the fatal form returns without a value, which a function returning a
    // reference does not allow. A failed set-up is therefore reported, but the test goes on.
    EXPECT_TRUE(sm::Prepare(m, console)) << console;
    return m;
}

st::Stacking_Model& Hcp(int code = 10, const char* symbol = "6/MMM")
{
    static const double ni[9] = {12.8376, 3.8785, 7.292, 0.2565, 4.4438, 12.1763, 2.38, 66.3421, 1.0341};
    std::string console;
    EXPECT_TRUE(sm::Build_Hcp_Model(ni, code, symbol, 20.0, 100.0, 0.5, console)) << console;
    // The builder has worked on the shared model, so the reference is fetched here and not handed
    // back by the call above.
    return st::Model();
}

TEST(StackingSymmetry, GeneratorFollowsItsTranscription)
{
    const auto lines = bremtok_test::Fixture_Lines("ran_uniform.txt", 6);
    // The fixture comes in pairs of lines, a head with seed and count and then the draws; the
    // bound c + 1 keeps a last line without a partner from being read.
    for (std::size_t c = 0; c + 1 < lines.size(); c += 2) {
        std::istringstream head(lines[c]), values(lines[c + 1]);
        int seed0 = 0, n = 0;
        head >> seed0 >> n;
        int seed = seed0;
        for (int i = 0; i < n; ++i) {
            double want = 0;
            values >> want;
            // The fixture holds the draws before scaling, so a stored 2000000 stands for 0.5. The
            // comparison is exact, with no allowance for rounding.
            ASSERT_EQ(st::RAN_UNIFORM(seed), want * 2.5e-7) << seed0 << " draw " << i;
            // The generator rewrites the seed to 1, so only the first draw of a row sees seed0 and
            // the later ones continue the sequence.
            ASSERT_EQ(seed, 1);
        }
    }
    // A negative seed starts the same sequence again; a positive one goes on.
    int seed = -1;
    const double first = st::RAN_UNIFORM(seed);
    const double second = st::RAN_UNIFORM(seed);
    seed = -1;
    EXPECT_EQ(st::RAN_UNIFORM(seed), first);
    // 7 in place of the 1 left by the last call: the second value still comes out, so the size of
    // a positive seed does not matter here.
    seed = 7;
    EXPECT_EQ(st::RAN_UNIFORM(seed), second);
}

TEST(StackingSymmetry, SearchFindsHexagonalAndRectangularSymmetry)
{
    // Holds a function that builds the model and not a reference to one: the cases share a single
    // model, so each must be built just before it is searched.
    struct Case {
        const char* what;
        std::function<st::Stacking_Model&()> model;
        int code;
        const char* symbol;
    };
    const std::vector<Case> cases = {
        {"hcp", []() -> st::Stacking_Model& { return Hcp(); }, 10, "6/MMM"},
        {"rectangular", []() -> st::Stacking_Model& { return Centred(3.0, 4.0, 90.0); }, 4, "MMM"},
        {"square", []() -> st::Stacking_Model& { return Centred(3.0, 3.0, 90.0); }, 8, "4/MMM"},
        {"oblique", []() -> st::Stacking_Model& { return Centred(3.0, 4.0, 100.0); }, 2, "2/M(1)"},
    };
    for (const Case& c : cases) {
        st::Stacking_Model& m = c.model();
        // The count is checked before the search because a search without trials gives up with
        // code 1, as the end of this test shows.
        EXPECT_EQ(m.n_sym_trials, 25) << c.what;
        bool ok = true;
        // Opened after the model is built, so the text checked below comes from the search alone.
        bremtok_test::Console_Capture console;
        EXPECT_EQ(st::GET_SYM(ok, m), c.code) << c.what;
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(Trimmed(m.point_group), c.symbol) << c.what;
        // The symmetry of these crystals is exact, so what variation remains is rounding, far
        // below the tolerance of 0.01 that Centred sets.
        EXPECT_LT(m.largest_variation, 1e-6) << c.what;
        EXPECT_EQ(console.text(), "") << c.what;
    }
    // No trials (before the first set-up) find nothing.
    st::Stacking_Model& m = Hcp();
    m.n_sym_trials = 0;
    bool ok = true;
    EXPECT_EQ(st::GET_SYM(ok, m), 1);
    EXPECT_EQ(Trimmed(m.point_group), "-1");
    // A mirror test on an oblique cell is no test.
    st::Stacking_Model& oblique = Centred(3.0, 4.0, 100.0);
    int seed = -1;
    // Both tests answer false while ok stays true: a symmetry that is absent is a result, and ok
    // is kept for failures.
    EXPECT_FALSE(st::TST_MIR(1, seed, ok, oblique));
    EXPECT_FALSE(st::TST_ROT(6, seed, ok, oblique));
    EXPECT_TRUE(ok);
}

TEST(StackingSymmetry, CheckReportsTheFitOrReEvaluates)
{
    {
        st::Stacking_Model& m = Hcp();
        bool ok = true;
        bremtok_test::Console_Capture console;
        // The claimed group is the true one, so the variation stays below one in a million and the
        // message uses its fixed wording instead of a number.
        st::CHK_SYM(ok, m);
        EXPECT_TRUE(ok);
        EXPECT_EQ(console.text(), " => The diffraction data fits the point group symmetry '6/MMM'\n"
                                  "    with a tolerance better than one part in a million.\n");
    }
    {
        // A 2-fold claimed where there is none: the variation shows in the tolerance line.
        st::Stacking_Model& m = Centred(3.0, 4.0, 100.0, 2, "2/M(1)");
        // 3 - i picks the other layer, so both cross steps become (0.2, 0.5). The old (0.5, 0.5)
        // equals its own negative up to whole cells, which gives the 2-fold; -0.2 is 0.8 and not
        // 0.2, so the axis is lost. The change comes after the set-up, which leaves the claimed
        // code 2 in place.
        for (int i = 1; i <= 2; ++i) m.stack_vec(1, 3 - i, i) = 0.2;
        bool ok = true;
        bremtok_test::Console_Capture console;
        st::CHK_SYM(ok, m);
        EXPECT_TRUE(ok);
        const std::string text = console.text();
        // rfind with position 0 can match only at the start, so this tests a prefix. The number
        // that ends the tolerance line is left open because it follows from the measured
        // variation.
        EXPECT_EQ(text.rfind(" => The diffraction data fits the point group symmetry '2/M(1)'\n", 0), 0u) << text;
        EXPECT_GT(m.largest_variation, 1e-6);
        EXPECT_NE(text.find("    with a tolerance of one part in "), std::string::npos) << text;
    }
    {
        // 4/M needs equal a and b. The angle of 90 degrees is still right, so the search that
        // follows settles on MMM.
        st::Stacking_Model& m = Centred(5.0, 5.1, 90.0, 7, "4/M");
        bool ok = true;
        bremtok_test::Console_Capture console;
        st::CHK_SYM(ok, m);
        EXPECT_TRUE(ok);
        EXPECT_EQ(m.sym_group_no, 4);
        // Once the claim is dropped, the model carries the code that was found and no longer
        // counts its symmetry as given.
        EXPECT_FALSE(m.symmetry_given);
        EXPECT_EQ(console.text(), " The cell a and b dimensions,   5.000 Angstroms by   5.100 Angstroms,\n"
                                  "    are inconsistent with point group symmetry '4/M'\n"
                                  " Re-evaluating diffraction symmetry\n"
                                  " Diffraction point symmetry is found to be 'MMM'\n"
                                  "   with a tolerance of one part in    100\n");
    }
    {
        // Equal a and b pass the length check, so only the angle is complained about. The text is
        // compared whole, including the missing blank between "of" and 100.000.
        st::Stacking_Model& m = Centred(3.0, 3.0, 100.0, 8, "4/MMM");
        bool ok = true;
        bremtok_test::Console_Capture console;
        st::CHK_SYM(ok, m);
        EXPECT_EQ(console.text(), " The cell angle of100.000 degrees,\n"
                                  "  is inconsistent with point group symmetry '4/MMM'\n"
                                  " Re-evaluating diffraction symmetry\n"
                                  " Diffraction point symmetry is found to be '2/M(1)'\n"
                                  "   with a tolerance of one part in    100\n");
    }
}

TEST(StackingSymmetry, BoundsHalveTheWavelengthAndPutItBack)
{
    st::Stacking_Model& m = Centred(3.0, 3.0, 90.0);
    EXPECT_EQ(m.h_bound, 2);
    EXPECT_EQ(m.k_bound, 2);
    // Exact equality: the set-up has to restore the stored wavelength itself, since later
    // intensities depend on it.
    EXPECT_EQ(m.lambda1, 1.5406);
    EXPECT_DOUBLE_EQ(m.max_angle, st::PI / 4);
    EXPECT_GT(m.tiny_intensity, 0.0);
    // THRESH alone leaves the halved wavelength in the model.
    bool ok = true;
    // A caller of THRESH must save the wavelength first and put it back afterwards, or each
    // further call works on a smaller one.
    st::THRESH(ok, m);
    EXPECT_EQ(m.lambda1, 1.5406 / 2);
}

TEST(StackingSymmetry, RedrawsAreBounded)
{
    // Layers 1 A apart: no l of the random points lies above 0.01.
    st::Stacking_Model& m = Centred(3.0, 3.0, 90.0);
    m.cell_c = 1.0;
    // cell_c was changed after Centred had done its set-up, so the reciprocal constants are
    // renewed first and the sampling bounds, which build on them, second.
    ASSERT_TRUE(st::SET_RECIP_CONSTANTS(m));
    bool ok = true;
    st::Set_Up_Symmetry(ok, m);
    ASSERT_TRUE(ok);
    EXPECT_EQ(m.l_bound, 0.0);
    int seed = -1;
    bremtok_test::Console_Capture console;
    // With l_bound at 0 no draw can be accepted. The loop ends after 10000 draws, the answer is
    // false and ok stays true, so a caller sees no symmetry and not an error.
    EXPECT_FALSE(st::TST_ROT(2, seed, ok, m));
    EXPECT_FALSE(st::TST_MIR(1, seed, ok, m));
    EXPECT_TRUE(ok);
    EXPECT_EQ(console.text(), " => TST_ROT: no random point inside the sampling bounds in 10000 draws\n"
                              " => TST_MIR: no random point inside the sampling bounds in 10000 draws\n");
}

TEST(StackingSymmetry, WedgeOfEveryCode)
{
    // On the hexagonal cell a wedge times its multiplicity fills the circle for codes such as 5
    // (120 x 3) and 10 (30 x 12). Codes 4, 7 and 8 belong to other cells, so theirs do not: 60 x 4
    // is 240. An edge factor of 1 goes with a skipped end edge, 0.5 with both edges kept, so that
    // an edge shared by neighbouring wedges counts once.
    struct Row {
        int code;
        bool h_mirror, k_mirror;
        double start_h, start_k, end_h, end_k, multiplicity, edge;
        bool skip;
        double start_deg, end_deg;
    };
    // Hexagonal azimuths: a* at 0, a* + b* at 30, b* at 60 degrees.
    const std::vector<Row> rows = {
        {1, false, false, 1, 0, 1, 0, 1, 1, true, -180, 180},
        {11, false, false, 1, 0, 1, 0, 1, 1, true, -180, 180},
        {2, false, false, 1, 0, -1, 0, 2, 1, true, 0, 180},
        {3, true, false, 1, 0, -1, 0, 2, 0.5, false, 0, 180},
        {3, false, true, 0, 1, 0, -1, 2, 0.5, false, 60, -120},
        {4, false, false, 1, 0, 0, 1, 4, 0.5, false, 0, 60},
        {5, false, false, 1, 0, -1, 1, 3, 1, true, 0, 120},
        {6, false, false, 1, 0, 0, 1, 6, 0.5, false, 0, 60},
        {7, false, false, 1, 0, 0, 1, 4, 1, true, 0, 60},
        {8, false, false, 1, 0, 1, 1, 8, 0.5, false, 0, 30},
        {9, false, false, 1, 0, 0, 1, 6, 1, true, 0, 60},
        {10, false, false, 1, 0, 1, 1, 12, 0.5, false, 0, 30},
    };
    for (const Row& r : rows) {
        st::Stacking_Model& m = Hcp(r.code, "X");
        m.sym_group_no = r.code;  // the builder's own set-up took code 3 without mirrors as -1
        // The mirrors decide between the two rows of code 3, so they must be set before the second
        // set-up: the h mirror starts the wedge at a*, the k mirror at b*.
        m.h_mirror = r.h_mirror;
        m.k_mirror = r.k_mirror;
        bool ok = true;
        bremtok_test::Console_Capture console;
        st::Set_Up_Symmetry(ok, m);
        ASSERT_TRUE(ok);
        EXPECT_EQ(m.sym_group_no, r.code);
        EXPECT_EQ(m.wedge_start_vec[0], r.start_h) << r.code;
        EXPECT_EQ(m.wedge_start_vec[1], r.start_k) << r.code;
        EXPECT_EQ(m.wedge_end_vec[0], r.end_h) << r.code;
        EXPECT_EQ(m.wedge_end_vec[1], r.end_k) << r.code;
        EXPECT_EQ(m.wedge_multiplicity, r.multiplicity) << r.code;
        EXPECT_EQ(m.wedge_edge_factor, r.edge) << r.code;
        EXPECT_EQ(m.skip_end_edge, r.skip) << r.code;
        EXPECT_NEAR(m.wedge_start * st::RAD2DEG, r.start_deg, 1e-9) << r.code;
        EXPECT_NEAR(m.wedge_end * st::RAD2DEG, r.end_deg, 1e-9) << r.code;
        // Codes 1, 3, 5, 6 and 11 have no mirror across l; the other codes of the table have one.
        const bool mirror_l = !(r.code == 1 || r.code == 3 || r.code == 5 || r.code == 6 || r.code == 11);
        EXPECT_EQ(m.l_mirror, mirror_l) << r.code;
        EXPECT_EQ(console.text(), r.code == 11 ? " => Axial integration only selected.\n" : "") << r.code;
    }
    // 2/M(2) with both mirrors or neither is taken as -1.
    for (bool both : {true, false}) {
        st::Stacking_Model& m = Hcp(3, "2/M(2)");
        m.sym_group_no = 3;
        // Exactly one mirror fixes the direction of the 2-fold axis. Two are more than 2/M(2) has
        // and none leaves the direction open, so both cases fall back to code 1.
        m.h_mirror = m.k_mirror = both;
        bremtok_test::Console_Capture console;
        EXPECT_EQ(st::SET_SYM_WEDGE(m), 1);
        EXPECT_EQ(Trimmed(m.point_group), "-1");
        EXPECT_TRUE(m.skip_end_edge);
        EXPECT_EQ(console.text(), " => Stakrin is confused about vertical mirrors.\n"
                                  " => To be safe, symmetry is being set to -1\n");
    }
}

}  // namespace
