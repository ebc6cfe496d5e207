// Equally spaced points on a segment of the plane.
#include "halvane/base/segment.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace halvane::mathgen;

TEST(Segment, HorizontalVerticalAndGeneral)
{
    // pts holds the n expected points with both ends included, so the step is (p2 - p1) / (n - 1):
    // from (-1, 2) to (5, -1) with n = 5 it is (1.5, -0.75).
    struct Case { std::array<float, 2> p1, p2; int n; std::vector<std::array<float, 2>> pts; };
    const Case cases[] = {
        {{0, 0}, {3, 0}, 4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {{3, 0}, {0, 0}, 4, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {{1, 5}, {1, 1}, 3, {{1, 5}, {1, 3}, {1, 1}}},
        {{0, 0}, {3, 4}, 3, {{0, 0}, {1.5f, 2}, {3, 4}}},
        {{3, 4}, {0, 0}, 4, {{3, 4}, {2, 8.0f / 3}, {1, 4.0f / 3}, {0, 0}}},
        {{-1, 2}, {5, -1}, 5, {{-1, 2}, {0.5f, 1.25f}, {2, 0.5f}, {3.5f, -0.25f}, {5, -1}}},
    };
    for (const Case& c : cases) {
        // One column more than n, filled with 9, shows that the call also sets the column past the
        // last point to zero.
        Matrix<float> pts(2, c.n + 1, 9.0f);
        Get_Points_On_Segment_2D(c.p1, c.p2, c.n, pts);
        for (int k = 0; k < c.n; ++k) {
            EXPECT_NEAR(pts(0, k), c.pts[k][0], 2e-5f) << k;
            EXPECT_NEAR(pts(1, k), c.pts[k][1], 2e-5f) << k;
        }
        EXPECT_EQ(pts(0, c.n), 0.0f);
        EXPECT_EQ(pts(1, c.n), 0.0f);
    }
}

TEST(Segment, DegenerateGivesZeros)
{
    Matrix<float> pts(2, 3, 9.0f);
    // Ends only 0.00005 apart count as one point: the 9s become zeros, not copies of p1.
    Get_Points_On_Segment_2D({1, 1}, {1.00005f, 1}, 3, pts);
    for (float x : pts.data) EXPECT_EQ(x, 0.0f);
    Matrix<float> one(2, 2, 9.0f);
    // With n = 1 the divisor n - 1 would be zero.
    Get_Points_On_Segment_2D({0, 0}, {5, 5}, 1, one);
    for (float x : one.data) EXPECT_EQ(x, 0.0f);
}
