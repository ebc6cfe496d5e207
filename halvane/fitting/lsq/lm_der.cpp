// LM_Der: Levenberg-Marquardt on MINPACK's lmder for the free parameters of a state vector.
#include <cmath>

#include "halvane/base/lu.h"
#include "halvane/fitting/lsq/levenberg_marquardt.h"
#include "halvane/fitting/lsq/lm_steps.h"

namespace halvane::lsq {

void LM_Der(const LM_Der_Model& Model_Function, int m, LSQ_Conditions_Type& c, LSQ_State_Vector_Type& vs,
            float& Chi2, bool /*flag*/, std::string& Info_Text, std::optional<std::span<float>> Residuals)
{
    using namespace detail;
    const int n = c.Num_Free;
    if (!Open_Fit(m, c, &vs, Chi2, Info_Text)) return;

    Free_Parameters p = Pack_Free_Parameters(vs, n);
    std::vector<float> fvec(static_cast<std::size_t>(m));
    mathgen::Matrix<float> start_jacobian(static_cast<std::size_t>(m), static_cast<std::size_t>(n));
    int iflag = 1;  // a stop asked for here is not looked at
    Model_Function(m, n, p.x, fvec, start_jacobian, iflag);
    const float q0 = Chi2_Of(m, n, fvec);

    Minpack_Arrays a = Start_Arrays(m, p.x, fvec);
    int info = Run_Lmder(Model_Function, a, c.Tol, c.Maxfun, c.Nprint);
    const Final_Point last = Take_Final_Point(a);
    Chi2 = last.chi2;

    std::vector<float> s(static_cast<std::size_t>(n), 0.0f);
    // Without a factorised Jacobian (no budget, or a stop at MINPACK's first evaluation) there is
    // no curvature to invert.
    const bool factored = a.Factored();
    if (factored) {
        Curvature_From_Factorisation(Float_Jacobian(a), a.ipvt, n);
        const std::vector<float> d = Scale_Curvature(n, 1.00001f);
        const auto block = Leading_Block(Correlation_Matrix(), n);
        bool singular = false;
        mathgen::Invert_Matrix_LU(block, block, singular);
        if (singular) {
            for (int i = 0; i < n; ++i) {
                if (block(i, i) > 0.0f) continue;
                info = 0;
                Put_Text(Info_Text, Singular_Parameter_Text(i + 1));
                break;
            }
            Set_Error(LSQ_Error, LSQ_Error_Message,
                      " Singular Matrix at the end of LM_Der for calculating std deviations ...");
        } else {
            for (int i = 0; i < n; ++i) s[i] = std::sqrt(std::fabs(block(i, i) / d[i]));
        }
    } else {
        Zero_Blocks(n);
    }

    Write_Back(vs, p, last.x, s);
    if (factored) Report_Status(Driver::Der, info, q0, c.Tol, c.Maxfun, Info_Text, c.Reached);
    Copy_Residuals(m, last.fvec, Residuals);
}

}  // namespace halvane::lsq
