// Integer arithmetic and array utilities: edge cases, and norms and medians against numpy.
#include "halvane/base/integer_arith.h"

#include <gtest/gtest.h>
#include "common/fixture_lines.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace halvane::mathgen;

namespace {

constexpr int Int_Max = std::numeric_limits<int>::max();
constexpr int Int_Min = std::numeric_limits<int>::min();

// Fixture rows "reference n x(1..n)".
struct Sample {
    double ref = 0;
    std::vector<float> x;
};

// The numbers are read as text and converted with strtod and strtof, so each x is rounded straight
// to float. A row with fewer values than its n fails the count check, but its sample is still
// returned.
std::vector<Sample> Read_Samples(const std::string& name, std::size_t expected)
{
    std::vector<Sample> out;
    for (const std::string& line : bremtok_test::Fixture_Lines(name, expected)) {
        std::istringstream s(line);
        std::string ref, v;
        int n = 0;
        s >> ref >> n;
        Sample smp;
        smp.ref = std::strtod(ref.c_str(), nullptr);
        for (int i = 0; i < n && (s >> v); ++i) smp.x.push_back(std::strtof(v.c_str(), nullptr));
        EXPECT_EQ(static_cast<int>(smp.x.size()), n);
        out.push_back(smp);
    }
    return out;
}

}  // namespace

TEST(IntegerArith, PrimesTable)
{
    EXPECT_EQ(Primes_Table.front(), 2);
    EXPECT_EQ(Primes_Table[3], 7);
    EXPECT_EQ(Primes_Table[998], 7907);
    EXPECT_EQ(Primes_Table.back(), 7919);
    // Strict order also rules out duplicates between the entries checked by position.
    for (std::size_t i = 1; i < Primes_Table.size(); ++i) EXPECT_LT(Primes_Table[i - 1], Primes_Table[i]);
}

TEST(IntegerArith, Factorial)
{
    struct Case { int n, f; };
    // The sign is ignored, so -5 gives 120. 13! = 6227020800 does not fit an int and saturates to
    // Int_Max, as does Int_Min, whose magnitude has no int value.
    const Case cases[] = {{0, 1},         {1, 1},   {-1, 1},     {5, 120},          {-5, 120},
                          {12, 479001600}, {-12, 479001600},      {13, Int_Max},     {Int_Min, Int_Max}};
    for (const Case& c : cases) EXPECT_EQ(Factorial(c.n), c.f) << c.n;
}

TEST(IntegerArith, GcdAndLcm)
{
    struct Case { int a, b, gcd, lcm; };
    // The gcd works on magnitudes, and gcd(a, 0) is |a|. For Int_Min and 0 that would be
    // 2147483648, so it is capped at Int_Max. The product 46341 * 46342 = 2147534622 also exceeds
    // the int range, and the lcm saturates.
    const Case cases[] = {
        {12, 8, 4, 24},  {7, 3, 1, 21},   {8, 12, 4, 24},  {4, 6, 2, 12},   {2, 3, 1, 6},
        {1, 7, 1, 7},    {0, 7, 7, 7},    {7, 7, 7, 7},    {-3, 5, 1, 5},   {1, 5, 1, 5},
        {0, 0, 0, 0},    {-12, 0, 12, 0}, {-6, -4, 2, -4}, {46341, 46342, 1, Int_Max},
        {Int_Min, 0, Int_Max, 0},         {Int_Min, 6, 2, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get_GCD(c.a, c.b), c.gcd) << c.a << " " << c.b;
        EXPECT_EQ(Get_LCM(c.a, c.b), c.lcm) << c.a << " " << c.b;
    }
}

TEST(IntegerArith, Coprime)
{
    using V = std::vector<int>;
    struct Case { V v; std::optional<int> nmax; bool coprime; };
    // nmax bounds the divisors that are tried: {3, 9} passes with 2 and fails with 3. The test is
    // joint, so {6, 10, 15} is coprime although each pair shares a factor. An empty list and one
    // of zeros count as not coprime.
    const Case cases[] = {
        {{4, 6}, {}, false},   {{4, 9}, {}, true},  {{0, 0}, {}, false}, {{1, 0}, {}, true},
        {{}, {}, false},       {{3, 9}, 2, true},   {{3, 9}, 3, false},  {{2, 4, -6}, 2, false},
        {{0, -7}, {}, false},  {{7919 * 2, 7919 * 4}, {}, false},        {{7919, 2 * 7919}, 7920, false},
        {{6, 10, 15}, {}, true}, {{Int_Min, 2}, {}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Is_Coprime(c.v, c.nmax), c.coprime);
}

TEST(IntegerArith, ReduceCommonFactors)
{
    using V = std::vector<int>;
    struct Case { V v, w; int f; };
    // Signs stay with their elements, and repeated primes are divided out in full: {36, -48, 12}
    // loses 12 = 2 * 2 * 3. A vector of zeros is returned as it is with factor 1, so the factor is
    // never 0 here.
    const Case cases[] = {
        {{4, 6, 8}, {2, 3, 4}, 2}, {{0, 4}, {0, 1}, 4},     {{1, 1}, {1, 1}, 1},
        {{-6, 9}, {-2, 3}, 3},     {{0, 0}, {0, 0}, 1},     {{36, -48, 12}, {3, -4, 1}, 12},
        {{7919, 0}, {7919, 0}, 1}, {{7907 * 1, 0}, {1, 0}, 7907},
    };
    for (const Case& c : cases) {
        int f = -1;
        EXPECT_EQ(Reduce_Common_Factors(c.v, &f), c.w);
        EXPECT_EQ(f, c.f);
    }
    EXPECT_EQ(Reduce_Common_Factors(std::array<int, 3>{2, -4, 6}), (std::array<int, 3>{1, -2, 3}));
}

TEST(IntegerArith, IndexOfExtremes)
{
    // Positions count from 1 and a tie goes to the first occurrence. An empty vector also gives 1,
    // so the caller must check for emptiness before using the result as an index.
    EXPECT_EQ(Index_Of_Max_R(std::vector<float>{1, 3, 3}), 2);
    EXPECT_EQ(Index_Of_Max_R(std::vector<float>{}), 1);
    EXPECT_EQ(Index_Of_Min_I(std::vector<int>{5, 2, 2}), 2);
    EXPECT_EQ(Index_Of_Max_I(std::vector<int>{Int_Min, Int_Min}), 1);
    EXPECT_EQ(Index_Of_Min_I(std::vector<int>{4, Int_Min, -9}), 2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN entries are skipped even at the front, and a vector with nothing else falls back to 1.
    EXPECT_EQ(Index_Of_Max_R(std::vector<float>{nan, -1, 4, nan}), 3);
    EXPECT_EQ(Index_Of_Min_R(std::vector<float>{nan, nan}), 1);
    EXPECT_EQ(Index_Of_Min_R(std::vector<float>{0, -0.5f, 7}), 2);
}

TEST(IntegerArith, LocateInterval)
{
    const std::vector<float> xx{1, 2, 3, 4};
    struct Case { float x; int j; };
    // The result counts from 1. A value equal to an inner node belongs to the interval below it,
    // so 2 gives 1 and 3 gives 2. Values up to the first node give 1, and values from the last
    // node on give the table length.
    const Case cases[] = {{0.5f, 1}, {1, 1}, {1.5f, 1}, {2, 1}, {2.5f, 2}, {3, 2}, {3.5f, 3}, {4, 4}, {9, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(Locate_Interval_N(xx, 4, c.x), c.j) << c.x;
        EXPECT_EQ(Locate_Interval(xx, c.x), c.j) << c.x;
    }
    EXPECT_EQ(Locate_Interval_N(xx, 3, 3.5f), 3);  // only the first 3 are the table
    const std::vector<float> down{4, 3, 2, 1};
    // On a descending table the end checks decide: 2.5 and 0 do not exceed the first entry and
    // give 1, while 5 exceeds it and gives the length.
    EXPECT_EQ(Locate_Interval(down, 2.5f), 1);
    EXPECT_EQ(Locate_Interval(down, 0.0f), 1);
    EXPECT_EQ(Locate_Interval(down, 5.0f), 4);
    EXPECT_EQ(Locate_Interval(std::vector<float>{}, 1.0f), 0);
    // A count beyond the vector is limited to its size, so 99 acts like 4.
    EXPECT_EQ(Locate_Interval_N(xx, 99, 3.5f), 3);
    EXPECT_EQ(Locate_Interval(xx, std::numeric_limits<float>::quiet_NaN()), 1);
    const std::vector<int> xi{-5, 0, 5, 10, 20};
    EXPECT_EQ(Locate_Interval_I(xi, -7), 1);
    EXPECT_EQ(Locate_Interval_I(xi, 5), 2);
    EXPECT_EQ(Locate_Interval_I(xi, 6), 3);
    // With a count of 3 the table ends at 5, so 6 lies past its end and gives 3.
    EXPECT_EQ(Locate_Interval_N_I(xi, 3, 6), 3);
    EXPECT_EQ(Locate_Interval_I(xi, 25), 5);
}

TEST(IntegerArith, MedianEdgeCases)
{
    struct Case { std::vector<float> x; int n; float median; };
    // For an even count the two middle values are averaged, as in (2 + 3) / 2 = 2.5. A count of 0
    // yields 0, and the count 5 for three values is cut to 3.
    const Case cases[] = {
        {{3, 1, 2}, 3, 2},        {{4, 1, 3, 2}, 4, 2.5f}, {{4, 1, 3, 2}, 2, 2.5f}, {{4, 1}, 0, 0},
        {{7}, 1, 7},              {{}, 0, 0},              {{5, 5, 5, 5}, 4, 5},     {{9, 1, 2}, 5, 2},
    };
    for (const Case& c : cases) {
        // Get_Median reorders its argument, so it is given a copy.
        std::vector<float> x = c.x;
        float m = -1;
        Get_Median(x, c.n, m);
        EXPECT_EQ(m, c.median);
    }
    // Values that do not compare: no hang, no reading outside.
    std::vector<float> x{1, std::nanf(""), 3, std::nanf(""), 2, 8, std::nanf("")};
    float m;
    Get_Median(x, 7, m);
    SUCCEED();
}

TEST(IntegerArith, MedianAgainstNumpy)
{
    const std::vector<Sample> samples = Read_Samples("median.txt", 129);
    ASSERT_GT(samples.size(), 100u);
    for (const Sample& s : samples) {
        std::vector<float> x = s.x;
        float m = 0;
        Get_Median(x, static_cast<int>(x.size()), m);
        // The mean of the two middle values is taken in single precision.
        EXPECT_NEAR(m, s.ref, 1.2e-7 * std::abs(s.ref)) << "n=" << s.x.size();
        // Sorting both sides compares the contents regardless of order.
        std::vector<float> a = s.x, b = x;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);  // reordered, nothing lost
    }
}

TEST(IntegerArith, EuclideanNorm)
{
    EXPECT_EQ(Euclidean_Norm(0, std::vector<float>{3, 4}), 0.0f);
    EXPECT_EQ(Euclidean_Norm(-1, std::vector<float>{3, 4}), 0.0f);
    // In float, 3e-25 squared would underflow to 0 and 3e20 squared would overflow to infinity, so
    // plain float squares would fail these two checks.
    EXPECT_FLOAT_EQ(Euclidean_Norm(2, std::vector<float>{3e-25f, 4e-25f}), 5e-25f);
    EXPECT_FLOAT_EQ(Euclidean_Norm(2, std::vector<float>{3e20f, 4e20f}), 5e20f);
    // Only the first n entries count.
    EXPECT_FLOAT_EQ(Euclidean_Norm(1, std::vector<float>{3, 4}), 3.0f);
    EXPECT_FLOAT_EQ(Euclidean_Norm(5, std::vector<float>{3, 4}), 5.0f);  // n beyond the vector
    EXPECT_EQ(Euclidean_Norm(2, std::vector<float>{0, 0}), 0.0f);
    const std::vector<Sample> samples = Read_Samples("norm.txt", 92);
    ASSERT_GT(samples.size(), 50u);
    for (const Sample& s : samples) {
        const float r = Euclidean_Norm(static_cast<int>(s.x.size()), s.x);
        EXPECT_NEAR(r, s.ref, 1e-6 * s.ref) << "n=" << s.x.size() << " first=" << s.x[0];
    }
}

TEST(IntegerArith, ReduceIntoUnitCell)
{
    EXPECT_EQ(Reduce_Into_Unit_Cell(std::array<float, 3>{1.25f, -0.25f, -3.0f}),
              (std::array<float, 3>{0.25f, 0.75f, 0.0f}));
    struct Case { float x, r; };
    // Near 10 the float spacing is about 1e-6, so -10.00000095 is the first float below -10 and
    // wraps to just under 1. At 1e30 floats have no fractional part, so the result is 0. NaN and
    // infinity also map to 0.
    const Case cases[] = {
        {-10.5f, 0.5f},  {-10.0f, 0.0f},  {-11.0f, 0.0f},   {-123.75f, 0.25f}, {0.999f, 0.999f},
        {5.0f, 0.0f},    {-1e30f, 0.0f},  {1e30f, 0.0f},    {-10.00000095f, 0.99999905f}, {std::nanf(""), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const Case& c : cases) {
        const std::vector<float> r = Reduce_Into_Unit_Cell(std::vector<float>{c.x});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_NEAR(r[0], c.r, 1e-6f) << c.x;
    }
    // Every finite input lands in [0, 1).
    for (float x = -1000.0f; x < 1000.0f; x += 0.37f) {
        const float r = Reduce_Into_Unit_Cell(std::array<float, 3>{x, -x, x * 1e-7f})[0];
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 1.0f);
    }
    // These inputs round to whole floats, since the spacing near 1e7 is 1. The result must not
    // come out as 1 itself, which lies outside the cell.
    for (float x : {-10.0000001f, -20.00000001f, -1e-9f - 10.0f, -1e7f - 0.5f}) {
        const float r = Reduce_Into_Unit_Cell(std::vector<float>{x})[0];
        EXPECT_GE(r, 0.0f) << x;
        EXPECT_LT(r, 1.0f) << x;
    }
}

TEST(IntegerArith, Triangles)
{
    const Matrix<float> a = Matrix<float>::From_Rows({{1, 2}, {3, 4}});
    // An order larger than the matrix is padded with zeros, here to a third row and column.
    const Matrix<float> u = Upper_Triangular_R(a, 3);
    EXPECT_EQ(u.rows, 3u);
    EXPECT_EQ(u.data, (Matrix<float>::From_Rows({{1, 2, 0}, {0, 4, 0}, {0, 0, 0}}).data));
    const Matrix<float> l = Lower_Triangular_R(a, 2);
    EXPECT_EQ(l.data, (Matrix<float>::From_Rows({{1, 0}, {3, 4}}).data));
    const std::array<std::array<int, 3>, 3> m{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    // An order smaller than the matrix takes its leading block.
    EXPECT_EQ(Lower_Triangular_I(m, 2).data, (Matrix<int>::From_Rows({{1, 0}, {4, 5}}).data));
    EXPECT_EQ(Upper_Triangular_I(m, 3).data, (Matrix<int>::From_Rows({{1, 2, 3}, {0, 5, 6}, {0, 0, 9}}).data));
    EXPECT_EQ(Upper_Triangular_I(m, 0).data.size(), 0u);
}
