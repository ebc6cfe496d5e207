// The FFT of one to seven dimensions: numpy.fft references, the defined edge cases and refusals.
#include "halvane/base/fft.h"
#include "halvane/base/fft_stockham.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "fft_reference.h"

using namespace halvane::fft;
using bremtok_test::Lcg_Input;
using bremtok_test::Read_Reference;
using bremtok_test::Reference_Case;
using bremtok_test::Relative_Error;

namespace {

constexpr double Eps = 5.9604645e-8;  // 2^-24, the unit roundoff of a float

// Single-precision error bound of a mixed-radix transform of N points relative to the rms
// size: a few roundoffs per stage, plus the drift of the rotation factors, which the algorithm
// advances by a recurrence along each span.
double Tolerance(std::size_t N)
{
    const double n = static_cast<double>(N);
    return 16.0 * Eps * (1.0 + std::log2(n)) + 3.0 * Eps * std::sqrt(n);
}

std::vector<Complex> Run_Array(const Reference_Case& c, const std::vector<Complex>& x)
{
    std::span<const int> sel(c.sel);
    const bool inv = c.flag != 0;
    auto form = [&](auto tag) {
        constexpr std::size_t R = decltype(tag)::value;
        Complex_Array<R> a;
        for (std::size_t k = 0; k < R; ++k) a.shape[k] = c.shape[k];
        a.data = x;
        return [&]() -> Complex_Array<R> {
            if constexpr (R == 2) return FFT_Array2(View(a), sel, inv);
            if constexpr (R == 3) return FFT_Array3(View(a), sel, inv);
            if constexpr (R == 4) return FFT_Array4(View(a), sel, inv);
            if constexpr (R == 5) return FFT_Array5(View(a), sel, inv);
            if constexpr (R == 6) return FFT_Array6(View(a), sel, inv);
            if constexpr (R == 7) return FFT_Array7(View(a), sel, inv);
        }().data;
    };
    switch (c.shape.size()) {
    case 1: return FFT_1D(x, sel, inv);
    case 2: return form(std::integral_constant<std::size_t, 2>{});
    case 3: return form(std::integral_constant<std::size_t, 3>{});
    case 4: return form(std::integral_constant<std::size_t, 4>{});
    case 5: return form(std::integral_constant<std::size_t, 5>{});
    case 6: return form(std::integral_constant<std::size_t, 6>{});
    default: return form(std::integral_constant<std::size_t, 7>{});
    }
}

double Max_Diff(const std::vector<Complex>& a, const std::vector<Complex>& b)
{
    double d = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) d = std::max(d, static_cast<double>(std::abs(a[i] - b[i])));
    return d;
}

}  // namespace

TEST(MixedRadix, AgreesWithNumpy)
{
    const auto cases = Read_Reference("fft_mixed.txt", 138);
    ASSERT_GT(cases.size(), 80u);
    for (const Reference_Case& c : cases) {
        const std::vector<Complex> x = Lcg_Input(c.seed, c.total());
        FFT_Status = -7;
        const std::vector<Complex> y = Run_Array(c, x);
        EXPECT_EQ(FFT_Status, 0) << bremtok_test::Describe(c);
        EXPECT_LT(Relative_Error(c, y), Tolerance(c.total())) << bremtok_test::Describe(c);

        // The in-place form on the flat vector gives the same values as the function forms.
        std::vector<Complex> z = x;
        int status = -7;
        FFT_ND(z, c.shape, std::span<const int>(c.sel), c.flag != 0, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Max_Diff(y, z), 0.0) << bremtok_test::Describe(c);
    }
}

TEST(MixedRadix, ErrorWithinTwiceFFTW)
{
    // The rms error against numpy's double-precision transform, at prime, mixed prime and
    // 2^a 3^b 5^c lengths, within twice that of FFTW's single-precision transform of the same
    // data (its rms error over all values against FFTW's double precision, the larger of the
    // two directions, measured with libfftw3 3.3.10 in FFTW_MEASURE plans).
    struct Bound { int n; double fftw; };
    const Bound bounds[] = {{1009, 2.43e-7}, {3801, 2.08e-7}, {9981, 2.45e-7}, {10007, 2.63e-7},
                            {20001, 2.85e-7}, {65537, 2.68e-7}, {12288, 1.43e-7}, {20000, 1.39e-7}};
    const auto cases = Read_Reference("fft_accuracy.txt", 16);
    for (const Reference_Case& c : cases) {
        const Bound* b = std::find_if(std::begin(bounds), std::end(bounds), [&](const Bound& v) { return v.n == c.shape[0]; });
        ASSERT_NE(b, std::end(bounds)) << bremtok_test::Describe(c);
        const std::vector<Complex> y = FFT_1D(Lcg_Input(c.seed, c.total()), std::nullopt, c.flag != 0);
        EXPECT_LT(bremtok_test::Rms_Relative_Error(c, y), 2.0 * b->fftw) << bremtok_test::Describe(c);
    }
}

TEST(MixedRadix, RoundTripRestores)
{
    for (int n : {2, 3, 30, 97, 101, 210, 1009, 3 * 4096, 30030, 65537}) {
        const std::vector<Complex> x = Lcg_Input(77 + n, n);
        const std::vector<Complex> y = FFT_1D(FFT_1D(x), std::nullopt, true);
        EXPECT_LT(Max_Diff(x, y), Tolerance(n)) << n;
    }
}

TEST(MixedRadix, ConstantVector)
{
    for (int n : {1, 5, 12, 64, 1000}) {
        const Complex c(0.75f, -0.25f);
        const std::vector<Complex> x(n, c);
        const std::vector<Complex> y = FFT_1D(x);
        const float root = std::sqrt(static_cast<float>(n));
        EXPECT_NEAR(y[0].real(), root * c.real(), 1e-5 * root) << n;
        EXPECT_NEAR(y[0].imag(), root * c.imag(), 1e-5 * root) << n;
        for (int k = 1; k < n; ++k) EXPECT_LT(std::abs(y[k]), 1e-5 * root) << n << " " << k;
        const std::vector<Complex> z = FFT_1D(y, std::nullopt, true);
        EXPECT_LT(Max_Diff(x, z), 1e-5) << n;
    }
}

TEST(MixedRadix, UnitDimensionAndEmptySelection)
{
    // A dimension of length 1 is left as it is, with scale 1.
    const std::vector<Complex> x = Lcg_Input(3, 6);
    Complex_Array<2> a{{1, 6}, x};
    const int dim1[] = {1};
    const Complex_Array<2> y = FFT_Array2(View(a), std::span<const int>(dim1));
    EXPECT_EQ(Max_Diff(x, y.data), 0.0);

    // An empty selection transforms nothing and leaves FFT_Status as it was.
    FFT_Status = 12345;
    const Complex_Array<2> z = FFT_Array2(View(a), std::span<const int>());
    EXPECT_EQ(Max_Diff(x, z.data), 0.0);
    EXPECT_EQ(FFT_Status, 12345);
    FFT_Status = 0;
}

TEST(MixedRadix, SelectionBeyondTheRankIsIgnored)
{
    // Only the first r entries of the selection count: (2, 1, 9, 0) on a 2-D array is (2, 1).
    const std::vector<Complex> x = Lcg_Input(13, 4 * 6);
    const int shape[] = {4, 6};
    const int longer[] = {2, 1, 9, 0};
    const int two[] = {2, 1};
    std::vector<Complex> a = x, b = x;
    int sa = -1, sb = -1;
    FFT_ND(a, shape, std::span<const int>(longer), std::nullopt, &sa);
    FFT_ND(b, shape, std::span<const int>(two), std::nullopt, &sb);
    EXPECT_EQ(sa, 0);
    EXPECT_EQ(sb, 0);
    EXPECT_EQ(Max_Diff(a, b), 0.0);
    EXPECT_GT(Max_Diff(a, x), 0.1);
}

TEST(MixedRadix, StaleStatusDoesNotStopLaterPasses)
{
    // Shape (1, 8): the pass over the unit dimension does not run; the second one must still
    // run although FFT_Status holds an earlier failure code.
    const std::vector<Complex> x = Lcg_Input(11, 8);
    Complex_Array<2> a{{1, 8}, x};
    FFT_Status = Status_No_Memory;
    const Complex_Array<2> y = FFT_Array2(View(a));
    EXPECT_EQ(FFT_Status, 0);
    EXPECT_LT(Max_Diff(y.data, FFT_1D(x)), 1e-6);
}

TEST(MixedRadix, SlicesMatchContiguousCopies)
{
    // Every second element of a longer vector, forwards and backwards.
    for (int n : {12, 101, 1024}) {
        std::vector<Complex> longer = Lcg_Input(99, 2 * n);
        std::vector<Complex> every_second(n);
        for (int i = 0; i < n; ++i) every_second[i] = longer[2 * i];
        const std::vector<Complex> ref = FFT_1D(every_second);
        EXPECT_EQ(Max_Diff(FFT_1D(Const_Vector_View(longer.data(), n, 2)), ref), 0.0);

        std::vector<Complex> reversed(n);
        for (int i = 0; i < n; ++i) reversed[i] = longer[2 * (n - 1 - i)];
        EXPECT_EQ(Max_Diff(FFT_1D(Const_Vector_View(longer.data() + 2 * (n - 1), n, -2)), FFT_1D(reversed)), 0.0);

        // In place through the slice: the other elements are untouched.
        std::vector<Complex> copy = longer;
        const int shape[] = {n};
        int status = -1;
        FFT_ND(Vector_View(copy.data(), n, 2), shape, std::nullopt, std::nullopt, &status);
        EXPECT_EQ(status, 0);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(copy[2 * i], ref[i]);
            EXPECT_EQ(copy[2 * i + 1], longer[2 * i + 1]);
        }
    }
    // A strided view of a 2-D array.
    std::vector<Complex> big = Lcg_Input(5, 10 * 7);
    Array_View<2> v{big.data() + 1, {4, 3}, {2, 20}};
    Complex_Array<2> packed{{4, 3}, {}};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) packed.data.push_back(big[1 + 2 * i + 20 * j]);
    EXPECT_EQ(Max_Diff(FFT_Array2(v).data, FFT_Array2(View(packed)).data), 0.0);
}

TEST(MixedRadix, KeptPlansChangeNoValue)
{
    // The whole-vector form (kept plan, gathered reordering) against the in-place passes of a
    // selected dimension, at lengths of every factor kind (and one too long to keep), before and
    // after more lengths than are kept have evicted the plans, and from two threads at once.
    const std::vector<int> lengths = {1000, 1024, 4096, 3 * 4096, 7, 401, 2 * 401, 12, 96, 625, 343, 70000};
    const int one[] = {1};
    auto reference = [&](int n, bool inv) {
        std::vector<Complex> x = Lcg_Input(n, n);
        return FFT_1D(x, std::span<const int>(one), inv);
    };
    std::vector<std::vector<Complex>> ref;
    for (int n : lengths)
        for (bool inv : {false, true}) ref.push_back(reference(n, inv));
    auto run_all = [&](std::vector<double>& diffs) {
        std::size_t k = 0;
        for (int round = 0; round < 2; ++round)
            for (int n : lengths)
                for (bool inv : {false, true}) {
                    const std::vector<Complex> x = Lcg_Input(n, n);
                    diffs.push_back(Max_Diff(FFT_1D(x, std::nullopt, inv), ref[k++ % ref.size()]));
                }
    };
    std::vector<double> here, there;
    std::thread other([&] { run_all(there); });
    run_all(here);
    other.join();
    for (const std::vector<double>* d : {&here, &there})
        for (double v : *d) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(FFT_Status, Status_Done);
}

TEST(MixedRadix, SelfSortingPathAgreesWithTheDefinition)
{
    // Lengths with no prime factor above 13 take the self-sorting transform on a whole vector
    // (every radix first, odd and even stage counts, ragged vector tails; 7, 11 and 13 alone,
    // squared and beside the others, and 27027 = 3^3 7 11 13). Against the sum of
    // the definition in double precision it errs by a few roundoffs; against the recurrence
    // passes (a vector whose elements lie two apart still takes them) by no more than those
    // passes' own error, which is the drift of their recurrence-generated rotations.
    for (int n : {2, 3, 4, 5, 6, 8, 10, 12, 15, 18, 20, 25, 30, 36, 50, 60, 64, 72, 96, 100, 250, 360, 750, 1000,
                  1024, 1536, 3000, 4096, 4800, 12288, 15625, 65536, 7, 11, 13, 14, 22, 26, 49, 77, 91, 121, 143,
                  169, 7 * 64, 3 * 7 * 11 * 13, 1001 * 4, 27027}) {
        for (bool inv : {false, true}) {
            const std::vector<Complex> x = Lcg_Input(31 + n, n);
            const std::vector<Complex> y = FFT_1D(x, std::nullopt, inv);
            double largest = 0.0;
            for (const Complex& v : y) largest = std::max(largest, static_cast<double>(std::abs(v)));
            const std::string where = std::to_string(n) + (inv ? " inverse" : " forward");
            EXPECT_NE(halvane::fft::stockham::Plan_For(n, inv), nullptr) << where;

            if (n <= 1536) {
                std::vector<std::complex<double>> w(n);
                for (int k = 0; k < n; ++k) {
                    const double a = (inv ? 2.0 : -2.0) * std::numbers::pi * k / n;
                    w[k] = {std::cos(a), std::sin(a)};
                }
                double err = 0.0;
                for (int k = 0; k < n; ++k) {
                    std::complex<double> sum = 0.0;
                    for (int j = 0; j < n; ++j)
                        sum += std::complex<double>(x[j]) * w[static_cast<std::size_t>(j) * k % n];
                    sum /= std::sqrt(static_cast<double>(n));
                    err = std::max(err, std::abs(std::complex<double>(y[k]) - sum));
                }
                EXPECT_LE(err, 4e-7 * largest) << where;
            }

            std::vector<Complex> pairs(2 * static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) pairs[2 * i] = x[i];
            const int shape[] = {2, n};
            const int second[] = {2};
            FFT_ND(Vector_View(pairs), shape, std::span<const int>(second), inv);
            double diff = 0.0;
            for (int i = 0; i < n; ++i) diff = std::max(diff, static_cast<double>(std::abs(y[i] - pairs[2 * i])));
            EXPECT_LE(diff, Tolerance(n) * largest) << where;
        }
    }
}

TEST(MixedRadix, LengthsWithAPrimeFactorAbove13LeaveTheSelfSortingPath)
{
    for (int n : {17, 34, 19 * 13, 23 * 64, 1}) EXPECT_EQ(halvane::fft::stockham::Plan_For(n, false), nullptr) << n;
}

TEST(MixedRadix, RefusedArguments)
{
    const std::vector<Complex> x = Lcg_Input(21, 24);
    struct Case {
        std::vector<int> shape;
        std::vector<int> dims;
        bool with_dims;
        std::size_t size;
    };
    const Case cases[] = {
        {{}, {}, false, 24},                        // no dimension
        {{4, 0, 6}, {}, false, 24},                 // an empty extent
        {{4, -6}, {}, false, 24},                   // a negative extent
        {{4, 6}, {0}, true, 24},                    // dimension number 0
        {{4, 6}, {1, 3}, true, 24},                 // beyond the rank
        {{4, 6}, {}, false, 23},                    // data shorter than the shape
        {{2, 2, 2, 3}, {}, false, 0},               // empty data
        {{1, 1, 1, 1, 1, 1, 1, 24}, {}, false, 24}, // eight dimensions
    };
    for (const Case& c : cases) {
        std::vector<Complex> y(x.begin(), x.begin() + c.size);
        int status = -3;
        if (c.with_dims)
            FFT_ND(y, c.shape, std::span<const int>(c.dims), std::nullopt, &status);
        else
            FFT_ND(y, c.shape, std::nullopt, std::nullopt, &status);
        EXPECT_EQ(status, Status_Refused) << c.shape.size();
        EXPECT_EQ(Max_Diff(y, std::vector<Complex>(x.begin(), x.begin() + c.size)), 0.0)
            << c.shape.size() << " " << c.size;
        // Without a status the call is refused just the same.
        if (c.with_dims)
            FFT_ND(y, c.shape, std::span<const int>(c.dims));
        else
            FFT_ND(y, c.shape);
        EXPECT_EQ(Max_Diff(y, std::vector<Complex>(x.begin(), x.begin() + c.size)), 0.0);
    }
    // The single pass checks its sizes.
    std::vector<Complex> y = x;
    int status = -3;
    FFT_Radix_Pass(y, 25, 5, 5, false, &status);  // more than the data
    EXPECT_EQ(status, Status_Refused);
    FFT_Radix_Pass(y, 24, 5, 5, false, &status);  // 5 divides neither
    EXPECT_EQ(status, Status_Refused);
    FFT_Radix_Pass(y, 24, 4, 6, false, &status);  // 4 does not divide 6
    EXPECT_EQ(status, Status_Refused);
    EXPECT_EQ(Max_Diff(x, y), 0.0);
    FFT_Radix_Pass(y, 24, 1, 6, false, &status);  // n < 2: nothing runs, status untouched
    EXPECT_EQ(status, Status_Refused);
    // Empty data through the function form.
    FFT_Status = 0;
    EXPECT_TRUE(FFT_1D(std::vector<Complex>{}).empty());
    EXPECT_EQ(FFT_Status, Status_Refused);
    FFT_Status = 0;
}

