// The stacking model: its reset, the one capacity check every routine makes, and the stop.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "halvane/base/program.h"
#include "stacking/probabilities.h"
#include "stacking/setup.h"
#include "stacking/stacking_model.h"

namespace {

namespace st = bremtok::stacking;

// One shared model object serves these tests, so each starts from a reset or sets what it reads.
// The first test dirties fields of several kinds and looks for their cleared values. The capacity
// test applies one change per row to a small valid model, compares the verdict and the exact
// console text, then hands refused models to OPTIMZ and GET_G, which have to refuse them too. The
// last test runs the prompted stop inside Run_Program and reads the status it returns.
TEST(StackingModel, ResetClearsEveryField)
{
    st::Stacking_Model& m = st::Model();
    m.n_layers = 3;
    m.alpha_ij(2, 1) = 0.4;
    m.atom_name(5, 2) = "Fe  ";
    m.fw_table(-100) = 3.0;
    m.uniform_draw = [] { return 0.5; };
    st::Reset_Stacking_Model(m);
    EXPECT_EQ(m.n_layers, 0);
    EXPECT_EQ(m.alpha_ij(2, 1), 0.0);
    // Text fields come back as blanks at their fixed width, four here, not as empty strings.
    EXPECT_EQ(m.atom_name(5, 2), "    ");
    EXPECT_EQ(m.type_name(20), "    ");
    EXPECT_EQ(m.fw_table(-100), 0.0);
    EXPECT_EQ(m.title.size(), 132u);
    EXPECT_EQ(m.point_group.size(), 12u);
    // The reset has to leave a callable generator behind; its draw is expected strictly between 0
    // and 1.
    const double u = m.uniform_draw();
    EXPECT_TRUE(u > 0.0 && u < 1.0);
}

// `message` holds only the part after the common error prefix; `change` is a plain function
// pointer, so its lambdas cannot capture.
struct Capacity_Case {
    const char* what;
    void (*change)(st::Stacking_Model&);
    std::string message;  // empty: accepted
};

TEST(StackingModel, OneCheckRefusesModelsBeyondTheTables)
{
    const std::vector<Capacity_Case> cases = {
        {"twenty layer types", [](st::Stacking_Model& m) {
             m.n_layers = m.n_unique_layers = 20;
             // The base model fills entries 1 and 2 only, and each type in use needs a fundamental
             // layer in range.
             for (int i = 1; i <= 20; ++i) m.fund_layer(i) = i;
         }, ""},
        {"21 layer types", [](st::Stacking_Model& m) { m.n_layers = 21; }, "number of layer types = 21, at most 20"},
        {"a fundamental layer outside", [](st::Stacking_Model& m) { m.fund_layer(2) = 3; },
         "fundamental layer of a layer type = 3, at most 2"},
        {"200 atoms", [](st::Stacking_Model& m) { m.n_layer_atoms(2) = 200; }, ""},
        {"201 atoms", [](st::Stacking_Model& m) { m.n_layer_atoms(2) = 201; }, "number of atoms in a layer = 201, at most 200"},
        {"5000 sequence entries", [](st::Stacking_Model& m) {
             m.explicit_sequence = true;
             // The float count is rounded to the nearest whole number: 5000.4 is taken as 5000 and
             // fits, 5000.5 becomes 5001 and is refused.
             m.l_cnt = 5000.4f;
             m.l_seq.fill(1);
         }, ""},
        {"5001 sequence entries", [](st::Stacking_Model& m) {
             m.explicit_sequence = true;
             m.l_cnt = 5000.5f;
         }, "number of layers in the sequence = 5001, at most 5000"},
        {"a layer outside the sequence's types", [](st::Stacking_Model& m) {
             m.explicit_sequence = true;
             m.l_cnt = 2.0f;
             m.l_seq(1) = 1;
             m.l_seq(2) = 3;
         }, "layer type in the sequence = 3, at most 2"},
        // The powder spectrum coarsens its step and bounds its points itself.
        {"a million spectrum points", [](st::Stacking_Model& m) { m.n_spec_points = 1000000; }, ""},
    };
    for (const auto& c : cases) {
        st::Stacking_Model& m = st::Model();
        // Rebuilt for each row, since the previous row's change would otherwise remain in the
        // shared model.
        st::Reset_Stacking_Model(m);
        m.n_layers = m.n_unique_layers = 2;
        m.fund_layer(1) = 1;
        m.fund_layer(2) = 2;
        c.change(m);
        bremtok_test::Console_Capture console;
        EXPECT_EQ(st::Check_Stacking_Capacities(m), c.message.empty()) << c.what;
        EXPECT_EQ(console.text(), c.message.empty() ? "" : " => ERROR: The stacking model exceeds its tables: " + c.message + "\n")
            << c.what;
        // Every caller meets the same check before it calculates.
        if (!c.message.empty()) {
            bool ok = true;
            st::OPTIMZ("job", ok, m);
            EXPECT_FALSE(ok) << c.what;
            EXPECT_FALSE(st::GET_G(m)) << c.what;
        }
    }
}

TEST(StackingModel, StopWithPromptEndsTheProgramNonZero)
{
    st::Stop_With_Prompt_Hook = nullptr;
    // The captured input supplies the Enter that the prompt waits for.
    bremtok_test::Console_Capture console("\n");
    const int status = halvane::program::Run_Program([] { st::Stop_With_Prompt(); });
    EXPECT_NE(status, 0);
    EXPECT_EQ(console.text(), " => Press <Enter> to finish ...\n");
}

}  // namespace
