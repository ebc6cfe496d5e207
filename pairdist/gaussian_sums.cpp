// Gaussian sums and Fourier transforms of the calculation module.
#include "pairdist/gaussian_sums.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "halvane/base/integer_arith.h"
#include "halvane/base/units.h"
#include "pairdist/pdf_job.h"
#include "pairdist/phase_pdf.h"

namespace bremtok::pairdist {

namespace io = halvane::io;
namespace m3 = halvane::math3d;
using halvane::arrays::Array;

namespace {

// Computes pair-distribution curves on the r grid of one shared calculation state. Update_PDF
// rebuilds G_Model from the job's packed pair histograms: it sums Gaussians, normalises, subtracts
// the density line, then scales, damps and, if asked, terminates the curve at Qmax.
// Add_All_Gaussians adds peaks to whatever G_Model already holds, and the Fourier routines fill
// G_Data from measured columns. R_Grid and Num_Points must be set before any of these, and a
// Fourier call can also set the Qmax that a later Update_PDF uses.
constexpr float C1 = 0.93943727f;
constexpr float C2 = 2.7725887f;
constexpr double Pi = 3.141592653589793;

// Processor time of the process, not elapsed time; only differences of two calls are used.
float Cpu_Seconds() { return static_cast<float>(std::clock()) / static_cast<float>(CLOCKS_PER_SEC); }

// The window 3 (sin y - y cos y) / y^3 of the r-dependent resolution, 1 at y = 0.
float Window(float y)
{
    // Near zero the two terms of the numerator almost cancel and single precision loses the
    // result, so the first terms of the series are used instead.
    if (std::fabs(y) < 1.0e-3f) return 1.0f - y * y / 10.0f;
    return 3.0f * (std::sin(y) - y * std::cos(y)) / (y * y * y);
}

// q and f run in parallel, one element per data row; qn is the Q of the last row.
struct Transform_Terms {
    std::vector<float> q, f;
    float qn = 0.0f;
};

Transform_Terms Prepare(const Array<float, 2>& data, PDF_Calc_State& s)
{
    io::Write_Record(io::Console_Out, " => Fourier transforming the data... please be patient!");
    Transform_Terms t;
    const auto n = static_cast<int>(data.allocated() ? data.extent(1) : 0);
    // Too little data returns empty terms, and the transform then comes out as zero. An
    // unallocated array stops at n < 1, before its second extent is asked for.
    if (n < 1 || data.extent(2) < 2) return t;
    // The step comes from the first two rows and serves all of them, so Q must be evenly spaced. A
    // single row has step 0 and contributes nothing.
    const float dq = n > 1 ? data(2, 1) - data(1, 1) : 0.0f;
    t.qn = data(n, 1);
    // Writes to the shared state: a Qmax below 0.1 counts as not given and becomes the last Q of
    // the data.
    if (s.Qmax_Termination && s.Qmax < 0.1f) s.Qmax = t.qn;
    for (int i = 1; i <= n; ++i) {
        t.q.push_back(data(i, 1));
        // With Q = 0.5, a step of 0.02 and a value of 3 the term is 0.03.
        t.f.push_back(data(i, 1) * dq * data(i, 2));
    }
    return t;
}

float Window_At(const PDF_Calc_State& s, float qi, float rk, float qn)
{
    if (!s.Use_Modif) return 1.0f;
    const float dr = rk - s.Modif[2];
    // Far from Modif[2] the exponential vanishes and dk is 2 pi / qn, about 0.251 for qn = 25; at
    // Modif[2] itself it is smaller by the factor 1 - Modif[0].
    const float dk = static_cast<float>(2.0 * Pi / qn) * (1.0f - s.Modif[0] * std::exp(-C2 * dr * dr / s.Modif[1]));
    return Window(qi * dk);
}

}  // namespace

// One instance for the whole program, created at the first call; every routine here reads and
// changes the same one.
PDF_Calc_State& Calc_State()
{
    static PDF_Calc_State state;
    return state;
}

std::vector<float> Gaussian_Profile(std::span<const float> x, float fwhm)
{
    std::vector<float> g;
    Fill_Gaussian_Profile(x, fwhm, g);
    return g;
}

// A Gaussian of unit area with full width fwhm at half maximum: at x = fwhm / 2 the exponent is
// -C2 / 4, which gives one half. g is resized, so a caller can reuse its buffer. fwhm must not be
// zero.
void Fill_Gaussian_Profile(std::span<const float> x, float fwhm, std::vector<float>& g)
{
    const float a = C1 / fwhm, b = C2 / (fwhm * fwhm);
    g.resize(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) g[i] = a * std::exp(-b * x[i] * x[i]);
}

void Add_All_Gaussians(const Array<float, 2>& centres, const Array<float, 2>& widths, std::span<const float> weights,
                       const Array<int, 2>& mults, std::span<const int> counts)
{
    PDF_Calc_State& s = Calc_State();
    const float t0 = Cpu_Seconds();
    // The smallest of the three lengths, so that neither the grid nor the model is passed at its
    // end.
    const int n = std::min(s.Num_Points, static_cast<int>(std::min(s.R_Grid.size(), s.G_Model.size())));
    const int groups = centres.allocated() ? static_cast<int>(centres.extent(2)) : 0;
    for (int m = 1; m <= groups; ++m) {
        const auto mi = static_cast<std::size_t>(m - 1);
        if (mi >= counts.size() || mi >= weights.size()) break;
        const int count = std::min<int>(counts[mi], static_cast<int>(centres.extent(1)));
        for (int t = 1; t <= count; ++t) {
            const float a = static_cast<float>(mults(t, m)) * weights[mi];
            const float c = centres(t, m), h = widths(t, m);
            // Only grid points within five widths are touched: centre 2.5 and width 0.1 cover 2.0
            // to 3.0. Indices count from 1 and are clipped to the grid.
            const int i1 = std::max(1, halvane::mathgen::Locate_Interval_N(s.R_Grid, n, c - 5.0f * h));
            const int i2 = std::min(n, halvane::mathgen::Locate_Interval_N(s.R_Grid, n, c + 5.0f * h));
            Add_Gaussian_Window(std::span<const float>(s.R_Grid.data(), static_cast<std::size_t>(n)), i1, i2, c, h, a,
                                s.G_Model);
        }
    }
    if (s.Report_Time) Report_CPU_Time(" => CPU-time used to calculate all gaussians: ", Cpu_Seconds() - t0);
}

void Update_PDF()
{
    PDF_Calc_State& s = Calc_State();
    const PDF_Job& job = Job();
    const float t0 = Cpu_Seconds();
    const auto n = static_cast<std::size_t>(std::max(s.Num_Points, 0));
    s.G_Model.assign(n, 0.0f);
    const long last = static_cast<long>(std::min(n, s.R_Grid.size()));
    const int kinds = std::min<int>(s.Kind_Count, static_cast<int>(job.Pairs_PDF.Kinds.size()));
    for (int g = 1; g <= kinds; ++g) {
        const auto gi = static_cast<std::size_t>(g - 1);
        if (gi >= s.Kind_Weight.size() || gi >= s.Kind_Tensor.size()) break;
        const Kind_Histogram_Type& hist = job.Pairs_PDF.Kinds[gi];
        const auto& tt = s.Kind_Tensor[gi];
        const std::size_t nd = std::min<std::size_t>(static_cast<std::size_t>(std::max(hist.Num_Distances, 0)), hist.Code.size());
        for (std::size_t q = 0; q < nd; ++q) {
            // One integer packs a pair: 10 bits each for atoms i and j, 20 for the translation,
            // then 14 for the multiplicity. 4398048613379 unpacks to i = 3, j = 5, translation 2,
            // multiplicity 4. Indices count from 1, so 0 names nothing. Whoever builds the codes
            // must keep to these field widths.
            const std::int64_t code = hist.Code[q];
            const auto i = static_cast<std::size_t>(code & 1023), j = static_cast<std::size_t>((code >> 10) & 1023);
            const auto t = static_cast<std::size_t>((code >> 20) & 0xFFFFF);
            const auto mu = static_cast<float>((code >> 40) & 16383);
            // Codes that name no atom or translation of the state are passed over.
            if (i < 1 || i > s.Atoms_A.Atoms.size() || j < 1 || j > s.Atoms_B.Atoms.size() || t < 1 ||
                t > job.Translations.size())
                continue;
            const m3::Vec3_SP& xi = s.Atoms_A.Atoms[i - 1].X;
            const m3::Vec3_SP& xj = s.Atoms_B.Atoms[j - 1].X;
            const m3::Vec3_SP& tr = job.Translations[t - 1];
            const m3::Vec3_SP d{xi[0] - xj[0] + tr[0], xi[1] - xj[1] + tr[1], xi[2] - xj[2] + tr[2]};
            const float r = m3::Norm_SP(m3::Matrix_Times_Vector_SP(s.Cart_Matrix, d));
            // Written as a negation so that a distance that is not a number is skipped along with
            // zero, which would divide by zero below.
            if (!(r > 0.0f)) continue;
            // r is the Cartesian length, but e keeps the axes of d, so the tensor must refer to
            // those same axes.
            const m3::Vec3_SP e{d[0] / r, d[1] / r, d[2] / r};
            // The tensor is symmetric and stored as 11, 22, 33, 12, 13, 23; each off-diagonal
            // element therefore counts twice.
            const float s2 = tt[0] * e[0] * e[0] + tt[1] * e[1] * e[1] + tt[2] * e[2] * e[2] +
                             2.0f * (tt[3] * e[0] * e[1] + tt[4] * e[0] * e[2] + tt[5] * e[1] * e[2]);
            // The Delta terms narrow the peak at short distances and Qbroad widens it at long
            // ones. With s2 = 0.01, r = 2, Delta2 = 2 and the others 0, w is 0.005.
            const float w = s2 * (1.0f - s.Delta1 / r - s.Delta2 / (r * r) + s.Qbroad * s.Qbroad * r * r);
            // Strong sharpening terms at small r leave no width: no peak.
            if (!(w > 0.0f)) continue;
            // Turns the standard deviation into a full width at half maximum, the width that the
            // Gaussian routines expect.
            float h = 2.35482f * std::sqrt(w);
            if (!(r > s.Rcut)) h *= s.Sratio;
            // The index is computed rather than searched, so R_Grid must run evenly from Rmin in
            // steps of Rstep. With Rmin 0, Rstep 0.01, r = 2 and h = 0.1 the window is points 180
            // to 222. For a peak well outside the grid i1 ends above i2.
            const long i1 = std::max(1L, std::lround((r - 2.12f * h - s.Rmin) / s.Rstep + 1.0f));
            const long i2 = std::min(last, std::lround((r + 2.12f * h - s.Rmin) / s.Rstep + 1.0f));
            Add_Gaussian_Window(std::span<const float>(s.R_Grid.data(), static_cast<std::size_t>(last)), i1, i2, r, h,
                                mu * s.Kind_Weight[gi], s.G_Model);
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        const float rk = k < s.R_Grid.size() ? s.R_Grid[k] : 0.0f;
        // r = 0 (and no atoms to normalise by) gives 0.
        float v = 0.0f;
        if (rk != 0.0f && s.Norm_Atoms != 0)
            v = static_cast<float>(static_cast<double>(s.G_Model[k] / static_cast<float>(s.Norm_Atoms) / rk) -
                                   12.566370614359172 * s.Number_Density * rk);
        s.G_Model[k] = v * s.Scale;
        if (s.Qdamp > 0.0f) {
            const float q = s.Qdamp * rk;
            // Damps the finished value, density line included: Qdamp 0.05 at r = 20 gives the
            // factor exp(-0.5), about 0.61.
            s.G_Model[k] *= std::exp(-0.5f * q * q);
        }
    }
    if (s.Qmax_Termination && n > 0) {
        const double l = static_cast<double>(2 * n - 1);
        // Converts Qmax to an index among the frequencies of a sequence of 2n - 1 points: Qmax 25,
        // Rstep 0.01 and n = 2000 give 159. It comes last because it works on the whole curve at
        // once.
        Terminate_Transform(s.G_Model, Termination_Cut(std::round(static_cast<double>(s.Qmax) * s.Rstep * l / (2.0 * Pi)),
                                                       static_cast<std::int64_t>(2 * n - 1)));
    }
    Report_CPU_Time(" => CPU-time used to update PDF: ", Cpu_Seconds() - t0);
}

namespace {

// Both forms: the arguments Q_i r_k taken as products one by one, or from their outer product.
void Transform(const Array<float, 2>& data, bool matrix)
{
    PDF_Calc_State& s = Calc_State();
    const float t0 = Cpu_Seconds();
    const Transform_Terms t = Prepare(data, s);
    const auto p = static_cast<std::size_t>(std::max(s.Num_Points, 0));
    // Cleared over the full length, so points beyond the end of R_Grid stay 0.
    s.G_Data.assign(p, 0.0f);
    const std::size_t pr = std::min(p, s.R_Grid.size());
    Array<float, 2> qr;
    // The matrix form holds one float for each pair of Q and r, 6 million for 2000 by 3000; the
    // other form needs no such array.
    if (matrix) qr = Outer_Product(t.q, std::span<const float>(s.R_Grid.data(), pr));
    for (std::size_t k = 0; k < pr; ++k) {
        const float rk = s.R_Grid[k];
        float g = 0.0f;
        for (std::size_t i = 0; i < t.q.size(); ++i) {
            const float a = matrix ? qr(static_cast<int>(i + 1), static_cast<int>(k + 1)) : t.q[i] * rk;
            g += t.f[i] * std::sin(a) * Window_At(s, t.q[i], rk, t.qn);
        }
        // The prefactor of the sine transform; the Q step is already in the terms from Prepare.
        s.G_Data[k] = static_cast<float>(2.0 / Pi) * g;
    }
    Report_CPU_Time(" => CPU-time used to calculate FT: ", Cpu_Seconds() - t0);
}

}  // namespace

void Fourier_Transform_Data(const Array<float, 2>& data) { Transform(data, false); }

void Fourier_Transform_Data_Matrix(const Array<float, 2>& data) { Transform(data, true); }

// Element (i, j), counted from 1, is a[i - 1] * b[j - 1]: rows follow the first argument, columns
// the second.
Array<float, 2> Outer_Product(std::span<const float> a, std::span<const float> b)
{
    Array<float, 2> m;
    m.allocate(static_cast<int>(a.size()), static_cast<int>(b.size()));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) m(static_cast<int>(i + 1), static_cast<int>(j + 1)) = a[i] * b[j];
    return m;
}

}  // namespace bremtok::pairdist
