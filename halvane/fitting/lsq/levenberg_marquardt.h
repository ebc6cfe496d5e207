// Levenberg-Marquardt fits on MINPACK: LM_Der (analytical Jacobian, state vector), LM_Der_Regularized
// (analytical Jacobian, plain arrays, Tikhonov regularisation of a singular curvature matrix),
// LM_Dif (difference Jacobian, state vector), and MINPACK's easy drivers lmder1 and lmdif1.
//
// The model routines compute in single precision; MINPACK iterates in double. Every driver
// leaves J^T J in Curvature_Matrix and its inverse (scaled as each driver says) in
// Correlation_Matrix for the result listings, and sets LSQ_Error only when a matrix it inverts is
// singular. Info_Text keeps the caller's length (blank-padded) and grows only for a longer message.
// MINPACK runs in double, so its statuses 6 to 8 test the double-precision epsilon.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "halvane/base/matrix_ref.h"
#include "halvane/fitting/lsq/lsq_records.h"

namespace halvane::lsq {

// iflag 1: residuals into fvec; 2: dfvec(i)/dx(j) into fjac(i, j) (m x n); 0: progress call.
// Setting iflag negative stops the fit.
using LM_Der_Model = std::function<void(int m, int n, std::span<const float> x, std::span<float> fvec,
                                        mathgen::Matrix_Ref<float> fjac, int& iflag)>;
// Residuals into fvec for iflag 1 and 2 (2: a shifted point of a difference quotient).
using LM_Dif_Model =
    std::function<void(int m, int n, std::span<const float> x, std::span<float> fvec, int& iflag)>;

// Refines the free parameters of vs to m residuals; Chi2 = |fvec|^2 / max(1, m - n). Maxfun is
// the budget as given. flag has no effect.
void LM_Der(const LM_Der_Model& Model_Function, int m, LSQ_Conditions_Type& c, LSQ_State_Vector_Type& vs,
            float& Chi2, bool flag, std::string& Info_Text,
            std::optional<std::span<float>> Residuals = std::nullopt);

// x(1..n) refined in place, sx its standard deviations (every element of sx set). A Maxfun below
// 5n becomes 100(n + 1) in c.
void LM_Der_Regularized(const LM_Der_Model& Model_Function, int m, LSQ_Conditions_Type& c,
                        std::span<float> x, std::span<float> sx, float& Chi2, bool flag,
                        std::string& Info_Text, std::optional<std::span<float>> Residuals = std::nullopt);

// A Maxfun below 5n becomes 200(n + 1) in c. With unit, the matrices are listed on it.
void LM_Dif(const LM_Dif_Model& Model_Function, int m, LSQ_Conditions_Type& c, LSQ_State_Vector_Type& vs,
            float& Chi2, std::string& Info_Text, std::optional<std::span<float>> Residuals = std::nullopt,
            std::optional<int> unit = std::nullopt);

// MINPACK's lmder1 and lmdif1 with a progress interval: ftol = xtol = tol, gtol 0, at most
// 100(n + 1) (lmder1) or 200(n + 1) (lmdif1) evaluations, scaling mode 1, step bound 100. info is
// MINPACK's (8 reported as 4; 0 for improper input, arrays too small included). lmder1 leaves R
// and the factorisation in fjac and the 1-based pivot order in ipvt.
void lmder1(const LM_Der_Model& fcn, int m, int n, std::span<float> x, std::span<float> fvec,
            mathgen::Matrix_Ref<float> fjac, float tol, int nprint, int& info, std::span<int> ipvt);
void lmdif1(const LM_Dif_Model& fcn, int m, int n, std::span<float> x, std::span<float> fvec, float tol,
            int nprint, int& info);

}  // namespace halvane::lsq
