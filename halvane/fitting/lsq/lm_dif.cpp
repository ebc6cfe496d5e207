// LM_Dif: Levenberg-Marquardt on MINPACK's lmdif (forward-difference Jacobian) for the free
// parameters of a state vector, with the optional listing of its matrices.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "halvane/base/format.h"
#include "halvane/base/lu.h"
#include "halvane/fitting/lsq/levenberg_marquardt.h"
#include "halvane/fitting/lsq/lm_steps.h"

namespace halvane::lsq {
namespace {

// Matrix lines of the listing: up to 100 values a line.
constexpr std::string_view Matrix_Layout = "(100g10.3)";

// Widens the floats into the formatter's item type, so the call makes one temporary list per
// matrix line.
void Write_Values(int unit, const std::vector<float>& values)
{
    const std::vector<io::Out_Item> items(values.begin(), values.end());
    io::Write_Formatted(unit, Matrix_Layout, items);
}

// Calls f with the zero-based indices 0 to n-1 in rising order and collects the results in a
// vector of its own, so a printed row or diagonal does not depend on the workspace layout.
template <class F>
std::vector<float> Per_Parameter(int n, F f)
{
    std::vector<float> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[i] = f(i);
    return v;
}

// Has to run between Scale_Curvature and the inversion, because Correlation_Matrix then still
// holds the scaled curvature. It needs n >= 1 for the element (0, 0) that seeds the extremes,
// which Open_Fit has already enforced.
void List_Before_Inversion(int unit, int n, const mathgen::Matrix<float>& fjac)
{
    io::Write_Formatted(unit, "(A,I5,A,/)", {"  Output pseudo-Jacobian for ", n, " free parameters"});
    // Prints n of the m rows. After lmdif their upper triangle is the pivoted factor R, so a
    // printed column j belongs to parameter ipvt[j], not to parameter j.
    for (int i = 0; i < n; ++i) Write_Values(unit, Per_Parameter(n, [&](int j) { return fjac(i, j); }));
    const auto curvature = detail::Leading_Block(Curvature_Matrix(), n);
    io::Write_Formatted(unit, "(/,A,I5,A,/)",
                        {"  Diagonal of the calculated Curvature matrix for ", n, " free parameters"});
    Write_Values(unit, Per_Parameter(n, [&](int i) { return curvature(i, i); }));
    const auto correlation = detail::Leading_Block(Correlation_Matrix(), n);
    float high = correlation(0, 0), low = correlation(0, 0);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            high = std::max(high, correlation(i, j));
            low = std::min(low, correlation(i, j));
        }
    }
    io::Write_Formatted(unit, "(A,G14.4)", {"  Maxvalue of Correl before inversion: ", high});
    io::Write_Formatted(unit, "(A,G14.4)", {"  Minvalue of Correl before inversion: ", low});
}

// Reads Correlation_Matrix after the in-place inversion, so the same storage that held the scaled
// curvature now holds its inverse. It is called before the singular flag is looked at, so the
// listing appears in both cases.
void List_After_Inversion(int unit, int n)
{
    const auto curvature = detail::Leading_Block(Curvature_Matrix(), n);
    const auto inverse = detail::Leading_Block(Correlation_Matrix(), n);
    io::Write_Formatted(unit, "(/,A,I5,A,/)",
                        {"  Diagonal of the Inverse Correlation matrix for ", n, " free parameters"});
    Write_Values(unit, Per_Parameter(n, [&](int i) { return inverse(i, i); }));
    io::Write_Formatted(unit, "(/,A,I5,A,/)", {"  Variances for ", n, " free parameters"});
    Write_Values(unit, Per_Parameter(n, [&](int i) { return inverse(i, i) / curvature(i, i); }));
}

}  // namespace

void LM_Dif(const LM_Dif_Model& Model_Function, int m, LSQ_Conditions_Type& c, LSQ_State_Vector_Type& vs,
            float& Chi2, std::string& Info_Text, std::optional<std::span<float>> Residuals, std::optional<int> unit)
{
    using namespace detail;
    const int n = c.Num_Free;
    // A refusal leaves vs and Residuals untouched. Passing means 1 <= n <= m, which the
    // allocations and the workspace blocks below rely on.
    if (!Open_Fit(m, c, &vs, Chi2, Info_Text)) return;

    Free_Parameters p = Pack_Free_Parameters(vs, n);
    std::vector<float> fvec(static_cast<std::size_t>(m));
    int iflag = 1;  // a stop asked for here is not looked at
    Model_Function(m, n, p.x, fvec, iflag);
    // Has to be taken from the start residuals, before the run, since the status line reports it
    // as the initial chi2.
    const float q0 = Chi2_Of(m, n, fvec);

    // A limit too small for a few Jacobians is replaced, and the caller sees the new value in c.
    // With n = 3, a Maxfun of 10 becomes 800, while 15 is kept.
    if (c.Maxfun < 5 * n) c.Maxfun = 200 * (n + 1);
    const int budget = c.Maxfun;
    Minpack_Arrays a = Start_Arrays(m, p.x, fvec);
    const int info = Run_Lmdif(Model_Function, a, c.Tol, budget, c.Nprint);
    const Final_Point last = Take_Final_Point(a);
    Chi2 = last.chi2;

    std::vector<float> s(static_cast<std::size_t>(n), 0.0f);
    // Without a factorisation the sigmas stay zero, and Report_Status is skipped, so Info_Text
    // stays blank and Reached false as Open_Fit set them.
    const bool factored = a.Factored();
    if (factored) {
        const mathgen::Matrix<float> fjac = Float_Jacobian(a);
        Curvature_From_Factorisation(fjac, a.ipvt, n);
        // The diagonal slightly above 1 keeps fully correlated parameters invertible: two rows of
        // ones have determinant 0, but with 1.0001 on the diagonal it is about 0.0002.
        const std::vector<float> d = Scale_Curvature(n, 1.0001f);
        if (unit) List_Before_Inversion(*unit, n, fjac);
        const auto block = Leading_Block(Correlation_Matrix(), n);
        bool singular = false;
        mathgen::Invert_Matrix_LU(block, block, singular);
        if (unit) List_After_Inversion(*unit, n);
        if (singular) {
            const auto curvature = Leading_Block(Curvature_Matrix(), n);
            for (int k = 0; k < n; ++k)
                s[k] = curvature(k, k) > 0.0f ? std::sqrt(std::fabs(block(k, k) / curvature(k, k))) : 99999.9f;
            Set_Error(LSQ_Error, LSQ_Error_Message,
                      " => Singular Matrix at the end of LM_Der for calculating std deviations ... provided sigmas "
                      "are dubious!");
        } else {
            // Dividing by d[k] undoes the scaling of the curvature: an inverse diagonal of 1 with
            // curvature 4 gives sqrt(1/4) = 0.5. Chi2 does not enter these sigmas.
            for (int k = 0; k < n; ++k) s[k] = std::sqrt(std::fabs(block(k, k) / d[k]));
        }
    } else {
        // Clears what an earlier fit left in the shared matrices, so a later listing cannot show
        // it as this fit's result.
        Zero_Blocks(n);
    }

    Write_Back(vs, p, last.x, s);
    if (factored) Report_Status(Driver::Dif, info, q0, c.Tol, budget, Info_Text, c.Reached);
    Copy_Residuals(m, last.fvec, Residuals);
}

}  // namespace halvane::lsq
