// The test models of stacked crystals (stacking_model_builders.h), their set-up checked.
#pragma once

#include <string>
#include <vector>

#include "common/capture.h"
#include "stacking/setup.h"

#include <gtest/gtest.h>

#include "stacking/stacking_model_builders.h"

namespace bremtok_test::stacking_models {

inline st::Stacking_Model& Random_Stacking(const std::vector<double>& g, float l_cnt)
{
    std::string console;
    EXPECT_TRUE(Build_Random_Stacking(g, l_cnt, console)) << console;
    return st::Model();
}

inline st::Stacking_Model& Seq_Model(int rad)
{
    std::string console;
    EXPECT_TRUE(Build_Seq_Model(rad, console)) << console;
    return st::Model();
}

inline st::Stacking_Model& Rod_Model(int n, int N)
{
    std::string console;
    EXPECT_TRUE(Build_Rod_Model(n, N, console)) << console;
    return st::Model();
}

// Models for the intensities of a rod in lanes, by name, each set up in the one model: served
// when INTENS_POINTS takes it (an infinite crystal of one or two layer types).
struct Lane_Model {
    const char* name;
    bool served;
};
inline const std::vector<Lane_Model> LANE_MODELS = {
    {"two types", true},      {"common factors", true}, {"pair factors", true},  {"one type", true},
    {"alternating", true},    {"two heights", true},    {"centrosymmetric", true}, {"three types", false},
    {"finite", false},
};

inline st::Stacking_Model& Lane_Model_Of(const std::string& name)
{
    const auto optimised = [](st::Stacking_Model& m) -> st::Stacking_Model& {
        bool ok = true;
        bremtok_test::Console_Capture console;
        st::OPTIMZ("job", ok, m);
        EXPECT_TRUE(ok) << console.text();
        return m;
    };
    if (name == "one type") return Random_Stacking({1.0}, 0.0f);
    if (name == "finite") return Random_Stacking({0.7, 0.3}, 7.0f);
    if (name == "common factors" || name == "pair factors") {
        st::Stacking_Model& m = Random_Stacking({0.7, 0.3}, 0.0f);
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) {
                m.C11(j, i) = 0.03, m.C22(j, i) = 0.02, m.C33(j, i) = 0.05 + 0.01 * i;
                m.C12(j, i) = 0.015, m.C13(j, i) = 0.01 * j, m.C23(j, i) = 0.02;
            }
        optimised(m);
        // Unequal factors make the pairs take their own; equal ones the common factor.
        if (name == "common factors")
            for (int i = 1; i <= 2; ++i)
                for (int j = 1; j <= 2; ++j) m.C33(j, i) = 0.05, m.C13(j, i) = 0.01;
        optimised(m);
        EXPECT_EQ(m.same_fault_factors, name == "common factors");
        EXPECT_FALSE(m.zero_fault_factors);
        return m;
    }
    if (name == "alternating") {
        // hcp: each layer followed only by the other, both of one fundamental layer (X-rays).
        static const double ni[9] = {12.8376, 3.8785, 7.292, 0.2565, 4.4438, 12.1763, 2.38, 66.3421, 1.0341};
        std::string console;
        EXPECT_TRUE(Build_Hcp_Model(ni, 10, "6/MMM", 10.0, 120.0, 0.01, console)) << console;
        st::Stacking_Model& m = st::Model();
        m.alpha_ij(1, 1) = m.alpha_ij(2, 2) = 0.0;
        m.alpha_ij(2, 1) = m.alpha_ij(1, 2) = 1.0;
        m.can_stack(1, 1) = m.can_stack(2, 2) = false;
        return m;
    }
    if (name == "two heights" || name == "three types") {
        st::Stacking_Model& m = Rod_Model(name[1] == 'w' ? 2 : 3, 5);
        m.infinite_stacking = true;
        return m;
    }
    if (name == "centrosymmetric") {
        st::Stacking_Model& m = Seq_Model(st::NEUTRON);
        m.n_layers = m.n_unique_layers = 1;
        m.fund_layer(1) = 1;
        m.layer_symmetry(1) = st::CENTROSYMMETRIC;
        m.recursive_stacking = true;
        m.explicit_sequence = false;
        m.infinite_stacking = true;
        m.l_cnt = 0.0f;
        optimised(m);
        EXPECT_TRUE(m.all_centrosymmetric);
        return m;
    }
    return Random_Stacking({0.7, 0.3}, 0.0f);
}

}  // namespace bremtok_test::stacking_models
