// The least-squares records every fit works on, and the module workspace a fit leaves for its listing.
#pragma once

#include <array>
#include <cstdint>

#include "halvane/base/arrays.h"
#include "halvane/base/error_pair.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/tolerance.h"

namespace halvane::lsq {

// Capacity of a state vector and of the workspace matrices.
inline constexpr int Max_Free_Par = 3000;

using Name_Text = text::Fixed_Text<40>;

struct LSQ_Conditions_Type {
    bool Constr = false;
    bool Reached = false;
    int Corrmax = 50;     // percent
    int Fun_Calls = 0;    // counted by the caller's model routine
    int Jac_Calls = 0;
    int Maxfun = 0;
    int Num_Free = 0;
    int Weight = 0;
    int Nprint = 0;
    float Tol = 0.0f;
    float Percent = 0.0f;
};

// Index j of the arrays is model parameter j + 1; Code(j) = k ties it to free parameter k.
struct LSQ_State_Vector_Type {
    int Num_Par = 0;
    bool Numbered_Codes = false;
    std::array<float, Max_Free_Par> Multiplier{};
    std::array<float, Max_Free_Par> Value{};
    std::array<float, Max_Free_Par> Std_Dev{};
    std::array<float, Max_Free_Par> Derivative{};
    std::array<std::int16_t, Max_Free_Par> Code{};
    std::array<Name_Text, Max_Free_Par> Param_Name;
};

// The caller allocates the arrays with Num_Obs elements, from any lower bound.
struct LSQ_Data_Type {
    int Num_Obs = 0;
    arrays::Array<float, 1> X;
    arrays::Array<float, 1> Y_Obs;
    arrays::Array<float, 1> Obs_Weight;
    arrays::Array<float, 1> Y_Calc;
};

// Max_Free_Par x Max_Free_Par, column-major; a fit uses the leading n x n block. Made on first use.
mathgen::Matrix<float>& Curvature_Matrix();
mathgen::Matrix<float>& Correlation_Matrix();

inline std::array<Name_Text, Max_Free_Par> Free_Names;

// Of the Marquardt cycle, by model parameter: the value after the cycle and its shift.
inline std::array<float, Max_Free_Par> New_Values{};
inline std::array<float, Max_Free_Par> Shifts{};

// Set by a fit whose matrix turns out singular; only the caller clears it.
inline bool LSQ_Error = false;
inline Error_Message LSQ_Error_Message;

}  // namespace halvane::lsq
