// The little group of k and its irreducible representations against group theory.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "halvane/base/units.h"
#include "irreps/little_group.h"
#include "irreps/modegen_state.h"

namespace {

using namespace bremtok::irreps;

void Build(const std::string& symbol, Vec3_SP k)
{
    Reset_Modegen();
    Modegen().k = k;
    Build_Little_Group_Irreps(Listing_Unit, k, " X   ", symbol, false);
}

TEST(LittleGroupIrreps, SumOfSquaredDimensionsIsTheOrder)
{
    Build("P n m a", {0.5f, 0.0f, 0.0f});
    const auto& gk = Modegen().gk_irreps;
    int sum = 0;
    for (int j = 1; j <= gk.nirreps; ++j) sum += gk.irrep_dim[j] * gk.irrep_dim[j];
    EXPECT_EQ(gk.nops, 8);
    EXPECT_EQ(sum, gk.nops);
}

}  // namespace
