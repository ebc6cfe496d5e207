// The calculation set-up: the layer-count digits, uncertainty-factor checks and shared values,
// the stacking check of an explicit sequence and the finite-width table.
#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "stacking/layer_geometry.h"
#include "stacking/setup.h"

namespace {

namespace st = bremtok::stacking;

// Two layers, each of one neutron atom, all pairs allowed, a 90-degree cell, infinitely many.
st::Stacking_Model& Two_Layers()
{
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    m.n_layers = m.n_unique_layers = 2;
    m.cell_a = m.cell_b = 1.0;
    m.cell_c = 1.0;
    m.cell_gamma = st::PI / 2.0;
    m.rad_type = st::NEUTRON;
    m.lambda1 = 1.5406;
    m.recursive_stacking = m.infinite_stacking = true;
    m.n_atom_types = 1;
    m.neutron_b(1) = 1.0;
    for (int i = 1; i <= 2; ++i) {
        m.fund_layer(i) = i;
        m.n_layer_atoms(i) = 1;
        m.atom_type(1, i) = 1;
        m.atom_occ(1, i) = 1.0;
        m.atom_dw(1, i) = 0.5;
        for (int j = 1; j <= 2; ++j) m.alpha_ij(j, i) = 0.5;
    }
    EXPECT_TRUE(st::SET_RECIP_CONSTANTS(m));
    return m;
}

struct Binpow_Case {
    float l_cnt;
    bool ok;
    int max_pow;
    std::string message;
};

TEST(StackingSetup, LayerCountDigits)
{
    const std::string limit = "  Maximum No. of layers allowed =     1022\n  Maximum supported by Stakrin is    2047\n";
    // OPTIMZ passes l_cnt + 1 to BINPOW, and max_pow is its number of binary digits: 1022 gives
    // 1023, ten ones; 5 gives 6, or 110; 0 gives 1. 1023 gives 1024, which needs an eleventh digit
    // and is refused.
    const std::vector<Binpow_Case> cases = {
        {1022.0f, true, 10, ""},
        {5.0f, true, 3, ""},
        {0.0f, true, 1, ""},
        {1023.0f, false, 0, "  ERROR in BINPOW: Invalid exponent     1024\n" + limit +
                                " => ERROR returned by BINPOW to OPTIMZ\n    The argument passed was l_cnt+1 =   1024\n"},
    };
    for (const auto& c : cases) {
        st::Stacking_Model& m = Two_Layers();
        m.infinite_stacking = false;
        m.l_cnt = c.l_cnt;
        bool ok = true;
        bremtok_test::Console_Capture console;
        st::OPTIMZ("job", ok, m);
        EXPECT_EQ(ok, c.ok) << c.l_cnt;
        EXPECT_EQ(m.max_pow, c.max_pow) << c.l_cnt;
        EXPECT_EQ(console.text(), c.message) << c.l_cnt;
    }
    st::Stacking_Model& m = Two_Layers();
    EXPECT_TRUE(st::BINPOW(1023.0f, m));
    for (int b = 1; b <= 10; ++b) EXPECT_EQ(m.pow_bits(b), 1);
    EXPECT_TRUE(st::BINPOW(6.0f, m));
    // Digits are stored from the lowest up: 6 is 110, so digit 1 is 0 and digits 2 and 3 are 1.
    EXPECT_EQ(m.pow_bits(1), 0);
    EXPECT_EQ(m.pow_bits(2), 1);
    EXPECT_EQ(m.pow_bits(3), 1);
    EXPECT_EQ(m.max_pow, 3);
    // A half counts as 0, which has no digits but is still accepted.
    EXPECT_TRUE(st::BINPOW(0.5f, m));
    EXPECT_EQ(m.max_pow, 0);
    bremtok_test::Console_Capture console;
    EXPECT_FALSE(st::BINPOW(-1.0f, m));
    // 3e9 is beyond a 32-bit int, so it has to be refused, not converted to one.
    EXPECT_FALSE(st::BINPOW(3e9f, m));
}

struct Factor_Case {
    const char* what;
    double c11, c22, c12;
    bool ok;
};

TEST(StackingSetup, UncertaintyFactorLimits)
{
    const std::vector<Factor_Case> cases = {
        {"C12 just too large", 1.0, 1.0, 1.0000001, false},
        {"C12 within", 1.0, 1.0, 0.9, true},
        {"C12 equal", 1.0, 1.0, 1.0, true},
    };
    for (const auto& c : cases) {
        st::Stacking_Model& m = Two_Layers();
        // Indices run destination first: (2, 1) is the step from layer 1 to 2, as the message
        // says.
        m.C11(2, 1) = c.c11;
        m.C22(2, 1) = c.c22;
        m.C12(2, 1) = c.c12;
        bool ok = true;
        bremtok_test::Console_Capture console;
        st::OPTIMZ("job", ok, m);
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(console.text(), c.ok ? std::string()
                                       : " ERROR: Non-physical interlayer uncertainty factor C12\n"
                                         "        for stacking from layer  1 to  2\n"
                                         "        It is too large relative to C11 and C22\n")
            << c.what;
    }
    // C23 and C13 report their own pairs.
    st::Stacking_Model& m = Two_Layers();
    m.C33(1, 2) = 1.0;
    m.C11(1, 2) = 1.0;
    // The size counts, not the sign: -2 is too large against C11 = C33 = 1.
    m.C13(1, 2) = -2.0;
    bool ok = true;
    bremtok_test::Console_Capture console;
    st::OPTIMZ("job", ok, m);
    EXPECT_FALSE(ok);
    EXPECT_EQ(console.text(), " ERROR: Non-physical interlayer uncertainty factor C13\n"
                              "        for stacking from layer  2 to  1\n"
                              "        It is too large relative to C11 and C33\n");
}

TEST(StackingSetup, PairsBelowThePossibleAreLeftOut)
{
    st::Stacking_Model& m = Two_Layers();
    // 5e-8 is small enough to count as impossible. The 1 to 1 probability takes up the rest, so
    // that the row still sums to 1.
    m.alpha_ij(2, 1) = 5e-8;
    m.alpha_ij(1, 1) = 1.0 - 5e-8;
    m.C12(2, 1) = 50.0;  // non-physical, but the pair cannot stack
    // Leaves three allowed pairs with C33 of 2, -2 and 0, the last from 2 to 2, which alone has no
    // uncertainty factors. The mean of the sizes is 4/3, and none of the three equals it.
    m.C33(1, 1) = 2.0;
    m.C33(1, 2) = -2.0;
    bool ok = true;
    bremtok_test::Console_Capture console;
    st::OPTIMZ("job", ok, m);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(m.can_stack(2, 1));
    EXPECT_TRUE(m.can_stack(1, 1));
    EXPECT_FALSE(m.zero_fault_factors);
    EXPECT_FALSE(m.no_fault_factors(1, 1));
    EXPECT_TRUE(m.no_fault_factors(2, 2));
    EXPECT_EQ(m.common_C11, 0.0);
    EXPECT_DOUBLE_EQ(m.common_C33, 4.0 / 3.0);  // |2| and |-2| over three allowed pairs
    EXPECT_FALSE(m.same_fault_factors);
    EXPECT_EQ(m.common_C12, 0.0);               // the chain stopped at C33
}

TEST(StackingSetup, OppositeFactorsAreNotTheSame)
{
    st::Stacking_Model& m = Two_Layers();
    // Both layers may be followed only by layer 1, so just the pairs (1, 1) and (1, 2) count.
    // Their C33 of 2 and -2 have a mean size of 2, which each matches in size; the sign is what
    // must tell them apart.
    m.alpha_ij(1, 1) = 1.0;
    m.alpha_ij(2, 1) = 0.0;
    m.alpha_ij(1, 2) = 1.0;
    m.alpha_ij(2, 2) = 0.0;
    m.C33(1, 1) = 2.0;
    m.C33(1, 2) = -2.0;
    bool ok = true;
    st::OPTIMZ("job", ok, m);
    EXPECT_DOUBLE_EQ(m.common_C33, 2.0);
    EXPECT_FALSE(m.same_fault_factors);
    m.C33(1, 2) = 2.0;
    // Runs again on the same model, so the flags must be worked out afresh, not kept from the
    // first call.
    st::OPTIMZ("job", ok, m);
    EXPECT_TRUE(m.same_fault_factors);
    EXPECT_TRUE(m.all_centrosymmetric == false);
}

TEST(StackingSetup, SharedDebyeWaller)
{
    st::Stacking_Model& m = Two_Layers();
    m.n_layer_atoms(1) = 2;
    m.atom_type(2, 1) = 1;
    m.atom_dw(1, 1) = 1.0;
    m.atom_dw(2, 1) = 1.0009;  // mean 1.00045, relative deviation 0.0009/2.0009
    m.n_layer_atoms(2) = 0;
    bool ok = true;
    st::OPTIMZ("job", ok, m);
    EXPECT_TRUE(m.uniform_dw(1));
    EXPECT_FALSE(m.uniform_dw(2));
    // The mean is now 1.0015 and the relative deviation 0.003 / 2.003, about 0.0015, so the
    // tolerance lies between that and the 0.00045 above.
    m.atom_dw(2, 1) = 1.003;
    st::OPTIMZ("job", ok, m);
    EXPECT_FALSE(m.uniform_dw(1));
}

// Thrown from the stop hook to leave OPTIMZ, so the test program goes on where the real one would
// end.
struct Stop_Request : std::runtime_error {
    Stop_Request() : std::runtime_error("stop") {}
};

TEST(StackingSetup, ExplicitSequenceConflictsStopTheProgram)
{
    st::Stacking_Model& m = Two_Layers();
    m.alpha_ij(2, 1) = 0.0;
    m.alpha_ij(1, 1) = 1.0;
    m.recursive_stacking = false;
    m.explicit_sequence = true;
    m.l_cnt = 5.0f;
    // 1 to 2 is forbidden and comes at once. It occurs again at places 3 and 4, but the throw
    // leaves at the first conflict, hence one stop and one message.
    const int seq[5] = {1, 2, 1, 2, 2};
    for (int k = 1; k <= 5; ++k) m.l_seq(k) = seq[k - 1];
    int stops = 0;
    st::Stop_With_Prompt_Hook = [&] {
        ++stops;
        throw Stop_Request();
    };
    bool ok = true;
    bremtok_test::Console_Capture console;
    EXPECT_THROW(st::OPTIMZ("job", ok, m), Stop_Request);
    // The hook is global and refers to locals of this test, so it is cleared before they go out of
    // scope.
    st::Stop_With_Prompt_Hook = nullptr;
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(console.text(), " => Checking for conflicts in layer stackings . . .\n ERROR: Layer  2 cannot stack after layer  1\n");

    // A sequence that can stack: checked, and flagged when it repeats one layer.
    m.alpha_ij(2, 1) = 0.5;
    m.alpha_ij(1, 1) = 0.5;
    for (int k = 1; k <= 5; ++k) m.l_seq(k) = 2;
    ok = true;
    bremtok_test::Console_Capture quiet;
    st::OPTIMZ("job", ok, m);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(m.same_layer_sequence);
}

TEST(StackingSetup, FiniteWidthTable)
{
    st::Stacking_Model& m = Two_Layers();
    m.finite_width = true;
    m.width_a = 200.0;
    m.width_b = 300.0;
    m.cell_gamma = 2.0 * st::PI / 3.0;
    bool ok = true;
    st::OPTIMZ("job", ok, m);
    // The table reaches x = 148/14 = 10.5714 in 100 steps, the point where the straight tail falls
    // to 0.
    EXPECT_DOUBLE_EQ(m.fw_step, 0.10571428571428572);
    EXPECT_EQ(m.fw_table(0), 1.0);
    EXPECT_DOUBLE_EQ(m.fw_table(1), 1.0 / (1.0 + m.fw_step * m.fw_step));
    EXPECT_DOUBLE_EQ(m.fw_table(66), 1.0 / (1.0 + std::pow(66 * m.fw_step, 2)));      // x = 6.98
    // Beyond x = 7 a line replaces 1/(1 + x^2). Both give 0.02 at 7, with the same slope of
    // -0.0056, so they join without a step or kink.
    EXPECT_NEAR(m.fw_table(67), 0.0004 * (148.0 - 14.0 * 67 * m.fw_step), 1e-15);  // x = 7.08
    EXPECT_NEAR(m.fw_table(100), 0.0, 1e-15);
    EXPECT_EQ(m.fw_table(-37), m.fw_table(37));
    // The a width is taken across the cell, times sin(gamma), and sin(120) = sin(60): 1/30000 +
    // 1/90000 = 4/90000, whose root is 2/300 = 0.00667.
    EXPECT_DOUBLE_EQ(m.fw_hk_const, std::sqrt(1.0 / std::pow(200.0 * std::sin(st::PI / 3.0), 2) + 1.0 / (300.0 * 300.0)));
}

}  // namespace
