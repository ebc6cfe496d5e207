// LM_Der_Regularized: lmder on plain arrays, with a singular curvature matrix regularised through
// its singular values (Tikhonov) before the standard deviations.
#include <algorithm>
#include <climits>
#include <cmath>

#include "halvane/base/lu.h"
#include "halvane/base/svd.h"
#include "halvane/fitting/lsq/levenberg_marquardt.h"
#include "halvane/fitting/lsq/lm_steps.h"

namespace halvane::lsq {
namespace {

// Each step adds about 1e-6 of the largest singular value, so four steps raise the small ones by
// about 4e-6 of it in total.
constexpr int Max_Regularizations = 4;

// One Tikhonov step on the curvature block: every singular value raised by 1e-6 of the largest.
float Regularize_Curvature(int n)
{
    const auto curvature = detail::Leading_Block(Curvature_Matrix(), n);
    const std::size_t un = static_cast<std::size_t>(n);
    // u enters the decomposition as a copy of the curvature block and comes back as its left
    // singular vectors.
    mathgen::Matrix<float> u(un, un), v(un, un);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) u(i, j) = curvature(i, j);
    std::vector<float> w(un);
    mathgen::SVDcmp_sp(u, w, v);
    // Scaling by the largest value makes the shift independent of the units of the problem.
    // Singular values 1000 and 0 give lambda 0.001, and the zero becomes 0.001, which can be
    // inverted.
    const float lambda = 1.0e-6f * *std::max_element(w.begin(), w.end());
    for (float& wi : w) wi += lambda;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            float sum = 0.0f;
            // Rebuilds U diag(w) V^T in place, so a further step starts from the block already
            // raised.
            for (int k = 0; k < n; ++k) sum += u(i, k) * w[k] * v(j, k);
            curvature(i, j) = sum;
        }
    }
    return lambda;
}

// The inverse goes to Correlation_Matrix, which leaves the curvature block available to
// Regularize_Curvature if the inversion fails.
bool Invert_Curvature(int n)
{
    bool singular = false;
    mathgen::Invert_Matrix_LU(detail::Leading_Block(Curvature_Matrix(), n),
                              detail::Leading_Block(Correlation_Matrix(), n), singular);
    return !singular;
}

}  // namespace

void LM_Der_Regularized(const LM_Der_Model& Model_Function, int m, LSQ_Conditions_Type& c,
                        std::span<float> x, std::span<float> sx, float& Chi2, bool /*flag*/,
                        std::string& Info_Text, std::optional<std::span<float>> Residuals)
{
    using namespace detail;
    const int n = c.Num_Free;
    if (!Open_Fit(m, c, nullptr, Chi2, Info_Text)) return;
    // Both spans are used over n elements, so the shorter one decides. The test must come before
    // x.first(n), which requires n elements.
    const std::size_t held = std::min(x.size(), sx.size());
    if (n > Max_Free_Par || held < static_cast<std::size_t>(n)) {
        Write_Refused_Codes(n, static_cast<int>(std::min<std::size_t>(held, INT_MAX)), Info_Text);
        return;
    }

    std::vector<float> fvec(static_cast<std::size_t>(m));
    mathgen::Matrix<float> start_jacobian(static_cast<std::size_t>(m), static_cast<std::size_t>(n));
    int iflag = 1;  // MINPACK evaluates the start again; nothing of this call is used
    Model_Function(m, n, x.first(n), fvec, start_jacobian, iflag);

    // With n = 3 a budget of 12 becomes 400, while 15 is kept.
    if (c.Maxfun < 5 * n) c.Maxfun = 100 * (n + 1);
    const int budget = c.Maxfun;
    Minpack_Arrays a = Start_Arrays(m, x.first(n), {});
    const int info = Run_Lmder(Model_Function, a, c.Tol, budget, c.Nprint);
    const Final_Point last = Take_Final_Point(a);
    std::copy(last.x.begin(), last.x.end(), x.begin());
    Chi2 = last.chi2;

    // Clears the whole span, so elements beyond n, and all of them when there is no factorisation,
    // read 0.
    std::fill(sx.begin(), sx.end(), 0.0f);
    float lambda = 0.0f;
    const bool factored = a.Factored();
    if (factored) {
        Curvature_From_Factorisation(Float_Jacobian(a), a.ipvt, n);
        bool inverted = Invert_Curvature(n);
        if (!inverted) {
            // The failure is recorded first; a successful regularisation replaces only the
            // message, so the error state stays set.
            Set_Error(LSQ_Error, LSQ_Error_Message,
                      "Regularization (SVD,Tikhonov) of the final Curvature Matrix unsuccessfull (no standard "
                      "deviations) ...");
            for (int attempt = 0; attempt < Max_Regularizations && !inverted; ++attempt) {
                // lambda keeps the shift of the last step only, and that value goes to
                // Report_Status.
                lambda = Regularize_Curvature(n);
                inverted = Invert_Curvature(n);
            }
            if (inverted)
                LSQ_Error_Message = "Regularization (SVD,Tikhonov) of the final Curvature Matrix OK! ... bigger "
                                    "Standard Deviations";
        }
        const auto cm = Leading_Block(Correlation_Matrix(), n);
        if (!inverted) {
            std::fill(sx.begin(), sx.begin() + n, 99999.9f);
            std::vector<float> d(static_cast<std::size_t>(n));
            // A diagonal element that is not positive is replaced by 1 to keep the square root and
            // the division defined. The diagonal is copied because cm is scaled in place.
            for (int i = 0; i < n; ++i) d[i] = cm(i, i) > 0.0f ? cm(i, i) : 1.0f;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) cm(i, j) /= std::sqrt(d[i] * d[j]);
        } else {
            // Must precede the normalisation, which turns the diagonal into ones. Chi2 widens the
            // deviations but never shrinks them: a diagonal of 0.04 gives 0.3 at Chi2 2.25 and 0.2
            // at Chi2 0.5.
            for (int i = 0; i < n; ++i) sx[i] = std::sqrt(std::fabs(cm(i, i)) * std::max(Chi2, 1.0f));
            // A separate matrix, since scaling in place would change diagonal elements that later
            // columns still divide by.
            mathgen::Matrix<float> r(static_cast<std::size_t>(n), static_cast<std::size_t>(n));
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) r(i, j) = cm(i, j) / std::sqrt(cm(i, i) * cm(j, j));
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) cm(i, j) = r(i, j);
        }
    } else {
        Zero_Blocks(n);
    }

    if (factored) Report_Status(Driver::Der_Regularized, info, lambda, c.Tol, budget, Info_Text, c.Reached);
    Copy_Residuals(m, last.fvec, Residuals);
}

}  // namespace halvane::lsq
