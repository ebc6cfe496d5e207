// Inside the fitting area: the steps the three Levenberg-Marquardt drivers share.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/matrix_ref.h"
#include "halvane/fitting/lsq/lsq_records.h"
#include "halvane/fitting/lsq/minpack_bridge.h"

namespace halvane::lsq::detail {

// The drivers differ in the head of their convergence texts and in a few blanks and words.
enum class Driver { Der, Der_Regularized, Dif };

// Info_Text becomes the record, blank-padded to its length (longer only for a longer record).
void Put_Text(std::string& Info_Text, std::string_view record);
void Blank_Text(std::string& Info_Text);

// What every driver does first: Reached false, Chi2 1e35, Info_Text blank, then the input check
// (and with vs, the codes check). False when the fit is refused.
bool Open_Fit(int m, LSQ_Conditions_Type& c, const LSQ_State_Vector_Type* vs, float& Chi2, std::string& Info_Text);

// n < 1, m < n or tol < 0: writes the improper-input line and gives true.
bool Refuse_Improper_Input(int n, int m, float tol, std::string& Info_Text);
// Codes that do not tie exactly n free parameters (or n, Num_Par beyond the capacity): writes the
// refused-codes line and gives true.
bool Refuse_Improper_Codes(const LSQ_State_Vector_Type& vs, int n, std::string& Info_Text);
void Write_Refused_Codes(int n, int np, std::string& Info_Text);

// |fvec|^2 / max(1, m - n), or the unsquared norm from 1e15 on.
float Chi2_Of(int m, int n, std::span<const float> fvec);

// The free parameters packed from a state vector (Free_Names set); x0 and start serve the
// numbered write-back.
struct Free_Parameters {
    std::vector<float> x;
    std::vector<float> x0;
    std::vector<float> start;
};
Free_Parameters Pack_Free_Parameters(const LSQ_State_Vector_Type& vs, int n);
void Write_Back(LSQ_State_Vector_Type& vs, const Free_Parameters& p, std::span<const float> x,
                std::span<const float> s);

// The leading n x n block of a workspace matrix.
mathgen::Matrix_Ref<float> Leading_Block(mathgen::Matrix<float>& a, int n);
void Zero_Blocks(int n);
// fjac of the MINPACK arrays in single precision (m x n).
mathgen::Matrix<float> Float_Jacobian(const Minpack_Arrays& a);
// P (R^T R) P^T of the factorised Jacobian into Curvature_Matrix.
void Curvature_From_Factorisation(const mathgen::Matrix<float>& fjac, std::span<const int> ipvt, int n);
// Correlation_Matrix = Curvature_Matrix over sqrt(d(i) d(j)), its diagonal then set to diagonal;
// d(i) is the curvature diagonal where positive, else 1.
std::vector<float> Scale_Curvature(int n, float diagonal);

// LM_Der's line for the first parameter whose diagonal the failed inversion left not positive.
std::string Singular_Parameter_Text(int i);

// The status line of a driver for MINPACK's info (empty for 0 and for a stop); head is the
// initial chi2 or lambda, budget the evaluation limit.
std::string LM_Status_Text(Driver driver, int info, float head, float tol, int budget);
void Report_Status(Driver driver, int info, float head, float tol, int budget, std::string& Info_Text,
                   bool& Reached);

void Copy_Residuals(int m, std::span<const float> fvec, std::optional<std::span<float>> Residuals);

// MINPACK's arrays from the start point and the start residuals (none: MINPACK evaluates them).
Minpack_Arrays Start_Arrays(int m, std::span<const float> x, std::span<const float> fvec);

// The end of a MINPACK run in single precision: x, fvec and Chi2 of the final point.
struct Final_Point {
    std::vector<float> x;
    std::vector<float> fvec;
    float chi2 = 0.0f;
};
Final_Point Take_Final_Point(const Minpack_Arrays& a);

template <class T>
std::vector<float> To_Floats(const std::vector<T>& v)
{
    return std::vector<float>(v.begin(), v.end());
}

}  // namespace halvane::lsq::detail
