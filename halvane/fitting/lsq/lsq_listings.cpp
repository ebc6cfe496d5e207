// The result listings of the least-squares fits and their two small helpers.
#include "halvane/fitting/lsq/lsq_listings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"

namespace halvane::lsq {

namespace {

// The workspace holds at most Max_Free_Par; a count from outside never reaches past it.
int Clamped_Free(int n) { return std::clamp(n, 0, Max_Free_Par); }

// Indexes Free_Names directly, so n must already be clamped to the capacity. Copying the strings
// gives Write_Correlations the same kind of name list that the regularized listing gets from its
// caller.
std::vector<std::string> Free_Name_Texts(int n)
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) names.push_back(Free_Names[static_cast<std::size_t>(i)].value);
    return names;
}

void Write_Final_Title(int unit)
{
    io::Write_Formatted(unit, "(/,/,A,/,A,/)",
                        {"      FINAL LIST OF REFINED PARAMETERS AND STANDARD DEVIATIONS",
                         "      --------------------------------------------------------"});
}

void Write_Final_Chi2(int unit, float chi2) { io::Write_Formatted(unit, "(/,A,G13.5)", {" => Final value of Chi2: ", chi2}); }

void Write_Point_File(int nobs, std::span<const float> x, std::span<const float> y, std::span<const float> yc,
                      std::span<const float> w)
{
    // Starts negative so that a search that sets no unit is treated as a failed open, and nothing
    // is written or closed.
    int u = -1;
    strings::Get_Free_Unit(u);
    int status = u < 0 ? io::Iostat_Open_Failed : io::Open_Whole_File(u, "LM_fit.xy");
    if (status == 0) {
        status = io::Write_Formatted(u, "(A)", {"!        X             Y-obs          Y-calc           Sigma"});
        // The first failed write ends the loop, and its status then decides how the file is
        // closed.
        for (int i = 0; i < nobs && status == 0; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // The last column is the sigma that belongs to the weight: w = 4 gives sqrt(1/4) =
            // 0.5.
            status = io::Write_Formatted(u, "(4F16.4)", {x[k], y[k], yc[k], std::sqrt(1.0f / w[k])});
        }
        // A failed write drops the temporary file, so the old LM_fit.xy stays whole.
        const int closed = io::Close_Unit(u, status != 0);
        // An earlier write error keeps its status; otherwise a failure on closing counts as well,
        // since the new file takes its place only then.
        if (status == 0) status = closed;
    }
    if (status != 0) Set_Error(LSQ_Error, LSQ_Error_Message, " => Write_Fit_Results: LM_fit.xy could not be written");
}

}  // namespace

namespace detail {

// Expects positive diagonals in both matrices. The division by the curvature diagonals cancels in
// the second pass, where each element is divided by the roots of its own diagonals. With diagonals
// 4 and 9 and an element of 3, the result is 100 * 3 / (2 * 3) = 50. A second call finds diagonals
// of 100 and gives 100 * 50 / (10 * 10) = 50 again.
void Percent_Correlations(int n)
{
    auto& a = Curvature_Matrix();
    auto& c = Correlation_Matrix();
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) {
            c(i, j) = c(i, j) / std::sqrt(a(i, i) * a(j, j));
            c(j, i) = c(i, j);
        }
    // The later diagonals are still unscaled when row i is done, so each element is a true correlation.
    for (int i = 0; i < n; ++i) {
        // Has to be read before the inner loop, whose first step, j = i, turns this diagonal into
        // 100.
        const float s = std::sqrt(c(i, i));
        for (int j = i; j < n; ++j) {
            c(i, j) = 100.0f * c(i, j) / (s * std::sqrt(c(j, j)));
            c(j, i) = c(i, j);
        }
    }
}

// Compares in percent, so the matrix must have been converted before the call. The names must hold
// at least n entries in the order of the matrix rows.
void Write_Correlations(int unit, int n, int t, std::span<const std::string> names)
{
    const auto& c = Correlation_Matrix();
    const float threshold = static_cast<float>(t);
    int count = 0;
    // Walks only above the diagonal, so a pair is listed once and no parameter is paired with
    // itself.
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const float r = c(i, j);
            // Phrased as a negation so that a NaN element is skipped along with the small ones.
            if (!(r > threshold)) continue;
            // Rounding can leave a value slightly above 100, so it is capped before it is shown as
            // a whole percent. The test above used the unrounded value: 80.2 passes a threshold of
            // 80 and is shown as 80.
            const int shown = static_cast<int>(std::lround(std::min(r, 100.0f)));
            const std::string first = text::Adjust_Right(names[static_cast<std::size_t>(i)]);
            io::Write_Formatted(unit, "(A,I4,A,I2,4A)",
                                {"    Correlation:", shown, " > ", t, "% for parameters:   ", first, " & ",
                                 names[static_cast<std::size_t>(j)]});
            ++count;
        }
    if (count > 0)
        io::Write_Formatted(unit, "(/,A,I3,A,I2,A)",
                            {" => There are ", count, " values of Correlation > ", t, "%"});
    else
        io::Write_Formatted(unit, "(/,A,I2,A)", {" => There is no correlations greater than ", t, "% "});
}

// Rows carry two numbers: a running count of the free parameters and the one-based position in the
// state vector. Codes 0, 1, 0, 2 give rows numbered 1 and 2 for positions 2 and 4.
void Write_Final_List(int unit, const LSQ_State_Vector_Type& vs)
{
    Write_Final_Title(unit);
    io::Write_Formatted(unit, "(/,A,/)",
                        {"    #   Parameter name                       No.(Model)         Final-Value   Standard Deviation"});
    // Clamped because the count comes from the caller and indexes fixed-capacity arrays.
    const int np = std::clamp(vs.Num_Par, 0, Max_Free_Par);
    int k = 0;
    for (int l = 0; l < np; ++l) {
        const auto s = static_cast<std::size_t>(l);
        if (vs.Code[s] == 0) continue;
        ++k;
        io::Write_Formatted(unit, "(I5,A,I6,2F20.5)",
                            {k, "    " + vs.Param_Name[s].value, l + 1, vs.Value[s], vs.Std_Dev[s]});
    }
}

}  // namespace detail

void Write_Fit_Results(float chi2, float lambda, int nobs, std::span<const float> x, std::span<const float> y,
                       std::span<const float> yc, std::span<const float> w, int lun, const LSQ_Conditions_Type& cond,
                       const LSQ_State_Vector_Type& vs, std::optional<bool> point_file)
{
    // Limits the points to the shortest array, so neither the sums here nor the point file read
    // past an end.
    const int n_points = std::clamp(nobs, 0, static_cast<int>(std::min({x.size(), y.size(), yc.size(), w.size()})));
    // Summed in double, because many single-precision counts would lose digits in a float total.
    double sy = 0.0, sa = 0.0, sw = 0.0;
    for (int i = 0; i < n_points; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // For y = 10, 20, yc = 9, 22 and w = 0.1, 0.05 the sums are sy = 30, sa = 3 and sw = 0.1 +
        // 0.2 = 0.3, so Rfact is 100 * 3 / 30 = 10 and Rwfact is 100 * sqrt(0.3 / 30) = 10.
        const double r = static_cast<double>(y[k]) - static_cast<double>(yc[k]);
        sy += y[k];
        sa += std::abs(r);
        sw += static_cast<double>(w[k]) * r * r;
    }
    const int n = Clamped_Free(cond.Num_Free);
    io::Write_Formatted(lun, "(/,3(A,F8.3))",
                        {"  Rfact= ", 100.0 * sa / sy, "   Rwfact= ", 100.0 * std::sqrt(sw / sy), "   Rex= ",
                         100.0 * std::sqrt(static_cast<double>(nobs - cond.Num_Free) / sy)});
    io::Write_Formatted(lun, "(/,A,F16.3)", {"  Final value of Marquardt F-Lambda = ", lambda});
    io::Write_Formatted(lun, "(/,A,/)", {" => Correlation Matrix: "});
    // Must come before Write_Correlations, because Corrmax is a percentage and the matrix still
    // holds the inverse left by the fit.
    detail::Percent_Correlations(n);
    detail::Write_Correlations(lun, n, cond.Corrmax, Free_Name_Texts(n));
    detail::Write_Final_List(lun, vs);
    Write_Final_Chi2(lun, chi2);
    if (point_file) Write_Point_File(n_points, x, y, yc, w);
}

// Relies on the shared matrices and Free_Names still belonging to this fit; another fit in between
// would put its correlations and names beside the values of vs.
void Write_LM_Results(float chi2, int unit, const LSQ_Conditions_Type& c, const LSQ_State_Vector_Type& vs)
{
    const int n = Clamped_Free(c.Num_Free);
    io::Write_Formatted(unit, "(/,A,/)", {" => Correlation Matrix: "});
    detail::Percent_Correlations(n);
    detail::Write_Correlations(unit, n, c.Corrmax, Free_Name_Texts(n));
    detail::Write_Final_List(unit, vs);
    Write_Final_Chi2(unit, chi2);
}

void Write_LM_Regularized_Results(float chi2, int unit, const LSQ_Conditions_Type& c, std::span<const float> v,
                                  std::span<const float> sv, std::span<const std::string> names)
{
    // The shortest of the three spans also limits the list, so a short span drops trailing
    // parameters instead of being read past its end.
    const int n = std::min({Clamped_Free(c.Num_Free), static_cast<int>(v.size()), static_cast<int>(sv.size()),
                            static_cast<int>(names.size())});
    io::Write_Formatted(unit, "(/,A,/)", {" => Correlation Matrix: "});
    auto& cm = Correlation_Matrix();
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) {
            // The matrix is taken to hold correlations as fractions, so it is only multiplied and
            // not normalised: 0.85 becomes 85. Starting at j = i scales the diagonal once, and the
            // second assignment keeps both halves equal.
            cm(i, j) = 100.0f * cm(i, j);
            cm(j, i) = cm(i, j);
        }
    detail::Write_Correlations(unit, n, c.Corrmax, names.first(static_cast<std::size_t>(n)));
    Write_Final_Title(unit);
    io::Write_Formatted(unit, "(/,A,/)",
                        {"    Parameter name     No.(LSQ)         Final-Value   Standard Deviation"});
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        io::Write_Formatted(unit, "(A,I6,2F20.5)", {"    " + names[k], i + 1, v[k], sv[k]});
    }
    Write_Final_Chi2(unit, chi2);
    io::Write_Formatted(unit, "(A)",
                        {" => Well-behaved LSQ-problems give Tikhonov regularization equal to zero (convergence status above)"});
    io::Write_Formatted(unit, "(A)",
                        {" => In ill-behaved LSQ-problems Tikhonov regularization is selected equal to 10^-6*Maximum(Singular Value) in SVDecomposition"});
    if (chi2 > 1.0f)
        io::Write_Formatted(unit, "(A)", {" => The LSQ-standard deviations have been mutiplied by SQRT(Chi2)"});
}

float Get_Chi2(int ndf, int n, std::span<const float> a, std::span<const float> w, std::span<const float> b)
{
    // Shorter arrays reduce the number of terms, but ndf is used as passed, so the caller must
    // give a nonzero value that fits the points summed. Weights 1 and 4 with differences 2 and 1
    // sum to 8, and ndf = 2 gives 4.
    const int m = std::min({n, static_cast<int>(a.size()), static_cast<int>(w.size()), static_cast<int>(b.size())});
    if (m <= 0) return 0.0f;
    float sum = 0.0f;
    for (int i = 0; i < m; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float d = a[k] - b[k];
        sum += w[k] * d * d;
    }
    return sum / static_cast<float>(ndf);
}

void Restore_Diverging_Parameters(std::span<float> x, std::span<float> sx, int& info, const LSQ_Conditions_Type& c,
                                  const LSQ_State_Vector_Type& vs)
{
    // Percent becomes a fraction of the old value. With Percent = 50 and an old value of 2, x =
    // 3.2 has moved by 0.6 and is put back, while x = 3 sits exactly on the limit and stays.
    const float limit = 0.01f * c.Percent;
    info = 0;
    const int np = std::clamp(vs.Num_Par, 0, Max_Free_Par);
    std::size_t k = 0;
    for (int l = 0; l < np; ++l) {
        const auto i = static_cast<std::size_t>(l);
        if (vs.Code[i] == 0) continue;
        // The free index advances before the tests that may skip a parameter; otherwise the
        // following entries of x and sx would be matched to the wrong parameter.
        const std::size_t j = k++;
        if (j >= x.size() || j >= sx.size()) break;
        const float v = vs.Value[i];
        // The change is measured relative to v, so a start value at or near zero gives no usable
        // ratio and its parameter is left as fitted.
        if (!(std::abs(v) > 1.0e-7f)) continue;
        if (!(std::abs(x[j] - v) / std::abs(v) > limit)) continue;
        info = -1;
        x[j] = v;
        sx[j] = 0.0f;
        // Trimmed first so that the mark follows the name directly and not its trailing blanks.
        // Free_Names goes by the free index j, while New_Values and Shifts go by the state index
        // i.
        Free_Names[j] = std::string(Free_Names[j].trimmed()) + "-*";
        New_Values[i] = v;
        Shifts[i] = 0.0f;
    }
}

}  // namespace halvane::lsq
