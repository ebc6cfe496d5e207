// The test models of stacked crystals (stacking_model_builders.h), their set-up checked.
#pragma once

#include <string>
#include <vector>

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

}  // namespace bremtok_test::stacking_models
