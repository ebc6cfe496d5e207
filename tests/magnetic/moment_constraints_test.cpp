// Moment constraints: the cases of the site-symmetry analysis with their codes and listing, and
// every Wyckoff site of the database, whose tabulated moment matrix says which moments the site
// allows (the constrained moment must lie in its column space, with as many free parameters as
// its rank).
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "magnetic/magnetic_support.h"
#include "halvane/magnetic/group_from_database.h"
#include "halvane/magnetic/moment_constraints.h"

using namespace halvane;
using namespace halvane::magnetic;
using math3d::Mat3_I;
using math3d::Vec3_SP;

namespace {

Mat3_I Product(const Mat3_I& a, const Mat3_I& b)
{
    Mat3_I r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

// The cyclic group of an operator that leaves the origin in place: the identity, then the
// operator and its powers up to the identity.
Magnetic_Space_Group_Type Two_Operators(const Mat3_I& rotation, const Mat3_I& moment, const char* symbol,
                                        const char* moment_symbol)
{
    const Mat3_I one{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    Magnetic_Space_Group_Type g;
    Mat3_I r = one, m = one;
    do {
        g.Ops.push_back({r, {}});
        g.MOps.push_back({m, 1.0f});
        g.Op_Symbols.emplace_back(g.Ops.size() == 1 ? "x,y,z" : symbol);
        g.MOp_Symbols.emplace_back(g.Ops.size() == 1 ? "u,v,w" : moment_symbol);
        r = Product(rotation, r);
        m = Product(moment, m);
    } while (r != one || m != one);
    g.Multiplicity = static_cast<std::int32_t>(g.Ops.size());
    return g;
}

std::string Listing(const std::function<void(int)>& run) { return bremtok_test::Unit_Output(run); }

TEST(MomentConstraints, IdentityAlone)
{
    const auto g = Two_Operators(Mat3_I{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, Mat3_I{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
                                 "x,y,z", "u,v,w");
    Magnetic_Space_Group_Type one = g;
    Vec3_SP moment{1.0f, 2.0f, 3.0f}, codes{-25.5f, 0.0f, 1.0f};
    int count = 7;
    const std::string listing = Listing([&](int u) {
        Get_Moment_Constraints({0.1f, 0.2f, 0.3f}, moment, one, count, codes, std::nullopt, std::nullopt, std::nullopt, u);
    });
    EXPECT_EQ(count, 8);
    EXPECT_EQ(codes, (Vec3_SP{21.0f, 0.0f, 81.0f}));
    EXPECT_EQ(moment, (Vec3_SP{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(listing,
              " => Magnetic stabilizer without identity, order:  1\n"
              "     Codes on Moments     :    21.0000    0.0000   81.0000\n"
              "     Codes and multipliers: a    b    c      1.000  1.000  1.000\n"
              "     Moment_TOT vector    :      17.0000      7.0000      5.0000\n");
    // Given stabiliser arguments of order 1 give the same.
    moment = {1.0f, 2.0f, 3.0f};
    codes = {-25.5f, 0.0f, 1.0f};
    count = 7;
    const std::vector<int> ops{1};
    const std::vector<Vec3_SP> tr{{0.0f, 0.0f, 0.0f}};
    Get_Moment_Constraints({0.1f, 0.2f, 0.3f}, moment, g, count, codes, 1, ops, tr);
    EXPECT_EQ(codes, (Vec3_SP{21.0f, 0.0f, 81.0f}));
}

TEST(MomentConstraints, ZeroCodesChangeNothing)
{
    const auto g = Two_Operators(Mat3_I{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}, Mat3_I{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}},
                                 "-x,-y,z", "-u,-v,w");
    Vec3_SP moment{1.0f, 2.0f, 3.0f}, codes{0.0f, 0.004f, -0.004f};
    int count = 3;
    const std::string listing = Listing([&](int u) {
        Get_Moment_Constraints({0, 0, 0}, moment, g, count, codes, std::nullopt, std::nullopt, std::nullopt, u);
    });
    EXPECT_EQ(moment, (Vec3_SP{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(codes, (Vec3_SP{0.0f, 0.004f, -0.004f}));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(listing, "");
}

TEST(MomentConstraints, SiteSymmetries)
{
    struct Case {
        const char* what;
        Mat3_I rotation, moment;
        Vec3_SP codes_in, codes_out, moment_out;
        const char* letters;  // as listed
    };
    const Case cases[] = {
        // A two-fold axis along c: the first two components vanish.
        {"2z", {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}, {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}, {21, 31, 41}, {0, 0, 41},
         {0, 0, 3}, "0    0    c      0.000  0.000  1.000"},
        // A three-fold axis along [111] permutes the components: all three equal the first.
        {"3xyz", {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}, {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}, {21, 31, 41}, {21, 21, 21},
         {1, 1, 1}, "a    a    a      1.000  1.000  1.000"},
        // A two-fold axis along [1-10]: the first component opposite to the second, the third 0.
        {"2[1-10]", {{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}}, {{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}}, {21, 31, 41},
         {-31, 31, 0}, {-2, 2, 0}, "-1b  b    c     -1.000  1.000  0.000"},
        // A hexagonal two-fold axis along [210]: the first component twice the second.
        {"2[210]", {{{1, 0, 0}, {1, -1, 0}, {0, 0, -1}}}, {{{1, 0, 0}, {1, -1, 0}, {0, 0, -1}}}, {21, 31, 41},
         {32, 31, 0}, {4, 2, 0}, " 2b  b    c      2.000  1.000  0.000"},
        // A primed two-fold axis along [1-10]: the moment may be (a,-a,c). The sum of (17,7,5)
        // shows (10,-10,10) and a false tie of the third component to the first; (31,11,3)
        // gives the two free parameters.
        {"2'[1-10]", {{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}}, {{{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}}}, {21, 31, 41},
         {-31, 31, 41}, {-2, 2, 3}, "-1b  b    c     -1.000  1.000  1.000"},
    };
    for (const Case& c : cases) {
        const auto g = Two_Operators(c.rotation, c.moment, c.what, "m");
        Vec3_SP moment{1.0f, 2.0f, 3.0f}, codes = c.codes_in;
        int count = 10;
        const std::string listing = Listing([&](int u) {
            Get_Moment_Constraints({0, 0, 0}, moment, g, count, codes, std::nullopt, std::nullopt, std::nullopt, u);
        });
        EXPECT_EQ(codes, c.codes_out) << c.what;
        EXPECT_EQ(moment, c.moment_out) << c.what;
        EXPECT_NE(listing.find(std::string("     Codes and multipliers: ") + c.letters + "\n"), std::string::npos)
            << c.what << "\n" << listing;
        EXPECT_EQ(count, 10) << c.what;
    }
    // The listing of one stabiliser operator: texts from columns 20 and 55, then R v.
    const auto g = Two_Operators(Mat3_I{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}, Mat3_I{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}},
                                 "-x,-y,z", "-u,-v,w");
    Vec3_SP moment{1.0f, 2.0f, 3.0f}, codes{1.0f, 1.0f, 1.0f};
    int count = 0;
    const std::string listing = Listing([&](int u) {
        Get_Moment_Constraints({0, 0, 0.7f}, moment, g, count, codes, std::nullopt, std::nullopt, std::nullopt, u);
    });
    EXPECT_EQ(count, 3);  // each component got a parameter number
    EXPECT_EQ(codes, (Vec3_SP{0.0f, 0.0f, 31.0f}));
    EXPECT_NE(listing.find(" => Magnetic stabilizer without identity, order:  2\n"
                           "     Operator  2:  -x,-y,z                            -u,-v,w   -17.0    -7.0     5.0\n"),
              std::string::npos)
        << listing;
}

// Rank of the rows of a small matrix, by elimination.
int Rank(std::vector<std::array<double, 4>> rows, int cols)
{
    int rank = 0;
    for (int c = 0; c < cols && rank < static_cast<int>(rows.size()); ++c) {
        int pivot = -1;
        for (int r = rank; r < static_cast<int>(rows.size()); ++r)
            if (std::fabs(rows[r][c]) > 1e-6 && (pivot < 0 || std::fabs(rows[r][c]) > std::fabs(rows[pivot][c]))) pivot = r;
        if (pivot < 0) continue;
        std::swap(rows[pivot], rows[rank]);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            if (r != rank) {
                const double f = rows[r][c] / rows[rank][c];
                for (int k = 0; k < cols; ++k) rows[r][k] -= f * rows[rank][k];
            }
        ++rank;
    }
    return rank;
}

TEST(MomentConstraints, EveryWyckoffSiteOfTheDatabase)
{
    bremtok_test::Load_Magnetic_Database();
    int sites = 0;
    Magnetic_Space_Group_Type g;
    for (int n = 1; n <= Num_Magnetic_Groups; ++n) {
        Set_Magnetic_Group_BNS(std::to_string(n), "", g);
        ASSERT_FALSE(Mag_Error);
        const Db_Group& d = Db_Group_Of(n);
        for (std::size_t s = 0; s < d.Wyckoff.size(); ++s) {
            const Db_Position& p = d.Wyckoff[s].BNS_Pos.at(0);
            const Vec3_SP free{0.1234f, 0.2345f, 0.3456f};
            Vec3_SP x{};
            for (int i = 0; i < 3; ++i)
                x[i] = static_cast<float>(p.Xyz[i][0]) * free[0] + static_cast<float>(p.Xyz[i][1]) * free[1] +
                       static_cast<float>(p.Xyz[i][2]) * free[2] + static_cast<float>(p.Shift[i]) / static_cast<float>(p.Denom);
            Vec3_SP moment{0.37f, 0.61f, 0.83f}, codes{21.0f, 31.0f, 41.0f};
            int count = 0;
            // The same site one cell away gives the same result.
            Vec3_SP moment2 = moment, codes2 = codes;
            Get_Moment_Constraints(x, moment, g, count, codes);
            Get_Moment_Constraints({x[0] + 1.0f, x[1] - 1.0f, x[2] + 2.0f}, moment2, g, count, codes2);
            EXPECT_EQ(codes, codes2);
            std::vector<std::array<double, 4>> W(3), Wm(3);
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) W[j][i] = Wm[j][i] = p.Moment[i][j];  // columns of the moment matrix
                W[i][3] = 0.0;
            }
            Wm.push_back({moment[0], moment[1], moment[2], 0.0});
            const int rank = Rank(W, 3);
            std::set<int> parameters;
            for (float c : codes)
                if (c != 0.0f) parameters.insert(static_cast<int>(std::fabs(c) / 10.0f));
            const std::string what = "group " + std::to_string(n) + " " + std::string(d.BNS_Symbol.trimmed()) + " site " +
                                     std::to_string(s + 1) + std::string(d.Wyckoff[s].Letter.trimmed());
            EXPECT_EQ(static_cast<int>(parameters.size()), rank) << what;
            EXPECT_EQ(Rank(Wm, 3), rank) << what << ": the moment is not one the site allows";
            ++sites;
            if (testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(sites, 14000);
}

}  // namespace
