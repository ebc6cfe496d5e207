// Test helper: a pattern read against its generated reference (the counts, ranges and variances expected).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "refinement/engine/job/job_model.h"

namespace bremtok_test {

// Compares pattern n with a reference file: "npts thmin step thmax cnorm tsamp", then one
// line a point "x y var iww". Reals to float precision; a negative tsamp is not compared.
inline void Expect_Reference_Pattern(const std::string& path, int n)
{
    using namespace bremtok::engine;
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    double npts = 0, thmin = 0, step = 0, thmax = 0, cnorm = 0, tsamp = 0;
    in >> npts >> thmin >> step >> thmax >> cnorm >> tsamp;
    const Pattern_Setup& p = Job().Patterns;
    const Pattern_Points& pt = Job().Points;
    auto near = [](double want) { return 2e-6 * std::max(1.0, std::fabs(want)); };
    ASSERT_EQ(p.NPTS(n), static_cast<Integer>(npts)) << path;
    EXPECT_NEAR(p.Thmin(n), thmin, near(thmin)) << path;
    EXPECT_NEAR(p.Step(n), step, near(step)) << path;
    EXPECT_NEAR(p.Thmax(n), thmax, near(thmax)) << path;
    EXPECT_NEAR(p.Data_Norm_Factor(n), cnorm, near(cnorm)) << path;
    if (tsamp >= 0.0) {
        EXPECT_NEAR(p.TSAMP(n), tsamp, near(tsamp)) << path;
    }
    double x = 0, y = 0, var = 0;
    int iww = 0;
    for (Integer i = 1; in >> x >> y >> var >> iww; ++i) {
        ASSERT_LE(i, p.NPTS(n)) << path;
        ASSERT_NEAR(pt.TXV(i, n), x, near(x)) << path << " point " << i;
        ASSERT_NEAR(pt.Y(i, n), y, near(y)) << path << " point " << i;
        ASSERT_NEAR(pt.VAR(i, n), var, near(var)) << path << " point " << i;
        ASSERT_EQ(pt.IWW(i, n), iww) << path << " point " << i;
    }
}

}  // namespace bremtok_test
