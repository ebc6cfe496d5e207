// The unit-area Gaussian, the Gaussian sums over the calculation state and the Fourier
// transform of data against closed forms: a Gaussian pair peak, the density line of an empty
// sum, and the sine transform of a damped sine.
#include "pairdist/gaussian_sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/capture.h"
#include "halvane/crystal/cell_type.h"
#include "pairdist/pdf_job.h"
#include "pairdist/phase_pdf.h"

using namespace bremtok::pairdist;
using halvane::arrays::Array;

namespace {

void Grid(PDF_Calc_State& s, float rmin, float step, int n)
{
    s = PDF_Calc_State{};
    s.Num_Points = n;
    s.Rmin = rmin;
    s.Rstep = step;
    s.R_Grid.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) s.R_Grid[static_cast<std::size_t>(k)] = rmin + static_cast<float>(k) * step;
    s.G_Model.assign(static_cast<std::size_t>(n), 0.0f);
}

double Unit_Gaussian(double x, double h) { return 0.93943727 / h * std::exp(-2.7725887 * x * x / (h * h)); }

TEST(PairdistGaussians, ProfileHeightAndHalfWidth)
{
    const std::vector<float> x{0.0f, 0.5f, -0.5f, 3.0f};
    const auto g = Gaussian_Profile(x, 1.0f);
    EXPECT_FLOAT_EQ(g[0], 0.93943727f);
    EXPECT_NEAR(g[1], 0.93943727f / 2, 1e-6);
    EXPECT_NEAR(g[2], 0.93943727f / 2, 1e-6);
    std::vector<float> f(9, 7.0f);
    Fill_Gaussian_Profile(x, 2.0f, f);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_FLOAT_EQ(f[0], 0.93943727f / 2);
    // The area is 1 for any width.
    std::vector<float> xs;
    for (int k = -400; k <= 400; ++k) xs.push_back(0.01f * static_cast<float>(k));
    double area = 0.0;
    for (float v : Gaussian_Profile(xs, 0.37f)) area += 0.01 * v;
    EXPECT_NEAR(area, 1.0, 1e-5);
}

TEST(PairdistGaussians, AddAllGaussiansAddsEachEntryOverFiveWidths)
{
    PDF_Calc_State& s = Calc_State();
    Grid(s, 0.0f, 0.01f, 501);
    s.G_Model.assign(501, 1.0f);  // not cleared first
    Array<float, 2> centres(2, 2), widths(2, 2);
    Array<int, 2> mults(2, 2);
    centres(1, 1) = 1.0f; widths(1, 1) = 0.1f; mults(1, 1) = 2;
    centres(2, 1) = 4.0f; widths(2, 1) = 0.2f; mults(2, 1) = 1;  // past counts(1): not added
    centres(1, 2) = 3.0f; widths(1, 2) = 0.05f; mults(1, 2) = 3;
    const std::vector<float> weights{0.5f, 2.0f};
    const std::vector<int> counts{1, 1};
    Add_All_Gaussians(centres, widths, weights, mults, counts);
    for (const int k : {60, 100, 140, 290, 300, 400}) {
        const double r = s.R_Grid[static_cast<std::size_t>(k)];
        double want = 1.0;
        if (std::fabs(r - 1.0) <= 0.5) want += 1.0 * Unit_Gaussian(r - 1.0, 0.1);
        if (std::fabs(r - 3.0) <= 0.25) want += 6.0 * Unit_Gaussian(r - 3.0, 0.05);
        EXPECT_NEAR(s.G_Model[static_cast<std::size_t>(k)], want, 1e-4 * want) << r;
    }
}

// One kind, two atoms 2 A apart along a of a 10 A cube, one code of factor mu.
void Pair_State(PDF_Calc_State& s, int mu)
{
    Grid(s, 0.5f, 0.01f, 301);
    halvane::cells::Cell_Type cell;
    halvane::cells::Set_Crystal_Cell({10, 10, 10}, {90, 90, 90}, cell);
    s.Cart_Matrix = cell.Cr_Orth_cel;
    halvane::atoms::Atom_Type a, b;
    a.X = {0.3f, 0.1f, 0.1f};
    b.X = {0.1f, 0.1f, 0.1f};
    s.Atoms_A.Num_Atoms = 1;
    s.Atoms_A.Atoms = {a};
    s.Atoms_B.Num_Atoms = 1;
    s.Atoms_B.Atoms = {b};
    s.Kind_Count = 1;
    s.Kind_Weight = {0.5f};
    // 0.01 A^2 along the pair: components over fractional directions scaled by a^2.
    s.Kind_Tensor = {{1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}};
    s.Norm_Atoms = 2;
    s.Number_Density = 0.002f;
    PDF_Job& job = Job();
    job.Translations = {{0, 0, 0}};
    job.Pairs_PDF.Kinds.assign(1, {});
    Kind_Histogram_Type& h = job.Pairs_PDF.Kinds[0];
    h.Num_Distances = 1;
    h.Kind = 1;
    std::vector<std::int64_t> code(1);
    Pack_Pair_Codes(code, std::vector<int>{1}, std::vector<int>{1}, std::vector<int>{1}, std::vector<int>{mu});
    h.Code = code;
}

TEST(PairdistGaussians, UpdatePdfOfOnePairAndOfNoPair)
{
    New_PDF_Job();
    PDF_Calc_State& s = Calc_State();
    bremtok_test::Console_Capture console;
    Pair_State(s, 3);
    s.Scale = 2.0f;
    Update_PDF();
    const double h = 2.35482 * 0.1;
    for (const int k : {0, 120, 150, 170, 300}) {
        const double r = s.R_Grid[static_cast<std::size_t>(k)];
        const double peak = std::fabs(r - 2.0) <= 2.12 * h + 0.01 ? 1.5 * Unit_Gaussian(r - 2.0, h) : 0.0;
        const double want = (peak / 2 / r - 4 * M_PI * 0.002 * r) * 2.0;
        EXPECT_NEAR(s.G_Model[static_cast<std::size_t>(k)], want, 2e-5 + 1e-4 * std::fabs(want)) << r;
    }
    EXPECT_NE(console.text().find(" => CPU-time used to update PDF: "), std::string::npos);

    // With the sharpening terms the width shrinks: 1 - 0.5/2 - 0.4/4 = 0.65 of the variance;
    // below Rcut by Sratio as well.
    Pair_State(s, 1);
    s.Delta1 = 0.5f;
    s.Delta2 = 0.4f;
    s.Rcut = 2.5f;
    s.Sratio = 0.5f;
    Update_PDF();
    const double hs = 2.35482 * 0.1 * std::sqrt(0.65) * 0.5;
    EXPECT_NEAR(s.G_Model[150], 0.5 * Unit_Gaussian(0.0, hs) / 2 / 2.0 - 4 * M_PI * 0.002 * 2.0, 1e-3);

    // No kinds: the density line alone, damped.
    Pair_State(s, 1);
    s.Kind_Count = 0;
    s.Qdamp = 0.1f;
    Update_PDF();
    for (const int k : {0, 300}) {
        const double r = s.R_Grid[static_cast<std::size_t>(k)];
        EXPECT_NEAR(s.G_Model[static_cast<std::size_t>(k)], -4 * M_PI * 0.002 * r * std::exp(-0.5 * 0.01 * r * r), 1e-6);
    }
    // A cut above the grid filters nothing.
    Pair_State(s, 1);
    s.Kind_Count = 0;
    s.Qmax_Termination = true;
    s.Qmax = 1000.0f;
    Update_PDF();
    EXPECT_NEAR(s.G_Model[300], -4 * M_PI * 0.002 * 3.5, 1e-5);
}

TEST(PairdistGaussians, FourierTransformOfADampedSineInBothForms)
{
    // Q F(Q) = exp(-Q^2 s^2 / 2) sin(Q r0) transforms into
    // (1/pi) sqrt(pi/2)/s (exp(-(r - r0)^2 / 2s^2) - exp(-(r + r0)^2 / 2s^2)).
    const double sg = 0.1, r0 = 2.0;
    const int n = 800;
    Array<float, 2> data(n, 2), zero(n, 2);
    for (int i = 1; i <= n; ++i) {
        const double q = 0.05 * i;
        data(i, 1) = static_cast<float>(q);
        data(i, 2) = static_cast<float>(std::exp(-q * q * sg * sg / 2) * std::sin(q * r0) / q);
        zero(i, 1) = static_cast<float>(q);
        zero(i, 2) = 0.0f;
    }
    PDF_Calc_State& s = Calc_State();
    bremtok_test::Console_Capture console;
    for (const bool matrix : {false, true}) {
        SCOPED_TRACE(matrix);
        Grid(s, 1.0f, 0.05f, 41);
        if (matrix) {
            Fourier_Transform_Data_Matrix(data);
        } else {
            Fourier_Transform_Data(data);
        }
        ASSERT_EQ(s.G_Data.size(), 41u);
        for (int k = 0; k < 41; ++k) {
            const double r = s.R_Grid[static_cast<std::size_t>(k)];
            const double want = std::sqrt(M_PI / 2) / sg / M_PI *
                                (std::exp(-(r - r0) * (r - r0) / (2 * sg * sg)) - std::exp(-(r + r0) * (r + r0) / (2 * sg * sg)));
            EXPECT_NEAR(s.G_Data[static_cast<std::size_t>(k)], want, 2e-3) << r;
        }
        if (matrix) {
            Fourier_Transform_Data_Matrix(zero);
        } else {
            Fourier_Transform_Data(zero);
        }
        for (float g : s.G_Data) EXPECT_EQ(g, 0.0f);
    }
    // The window of the r-dependent resolution stays finite at Q = 0, and a cut of 0 takes
    // the last Q of the data.
    Grid(s, 1.0f, 0.05f, 41);
    s.Use_Modif = true;
    s.Qmax_Termination = true;
    data(1, 1) = 0.0f;
    Fourier_Transform_Data(data);
    for (float g : s.G_Data) EXPECT_TRUE(std::isfinite(g));
    EXPECT_FLOAT_EQ(s.Qmax, 40.0f);
    EXPECT_NE(console.text().find(" => Fourier transforming the data... please be patient!"), std::string::npos);
}

TEST(PairdistGaussians, OuterProduct)
{
    const std::vector<float> a{1, 2, 3}, b{4, 5};
    const Array<float, 2> m = Outer_Product(a, b);
    ASSERT_EQ(m.extent(1), 3);
    ASSERT_EQ(m.extent(2), 2);
    EXPECT_EQ(m(3, 2), 15.0f);
    EXPECT_EQ(m(1, 1), 4.0f);
}

}  // namespace
