// The steps the Levenberg-Marquardt drivers share: checks, packing, chi2, curvature, status texts.
#include "halvane/fitting/lsq/lm_steps.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"

namespace halvane::lsq::detail {

void Put_Text(std::string& Info_Text, std::string_view record)
{
    // A record of 8 characters turns a 5-character text into 8, while a record of 3 keeps the
    // length at 5 and gets two trailing blanks.
    if (record.size() >= Info_Text.size())
        Info_Text.assign(record);
    else
        Info_Text = text::Pad(record, Info_Text.size());
}

// Keeps the length, because Put_Text later takes the current size as the width to pad to.
void Blank_Text(std::string& Info_Text) { Info_Text.assign(Info_Text.size(), text::Blank); }

bool Open_Fit(int m, LSQ_Conditions_Type& c, const LSQ_State_Vector_Type* vs, float& Chi2, std::string& Info_Text)
{
    c.Reached = false;
    Chi2 = 1.0e35f;
    Blank_Text(Info_Text);
    // The size check comes first because the codes check builds a vector of n + 1 flags and needs
    // n to be positive. A null vs skips the codes check.
    if (Refuse_Improper_Input(c.Num_Free, m, c.Tol, Info_Text)) return false;
    return vs == nullptr || !Refuse_Improper_Codes(*vs, c.Num_Free, Info_Text);
}

bool Refuse_Improper_Input(int n, int m, float tol, std::string& Info_Text)
{
    // Written as the condition for good input, so a NaN tolerance fails the comparison and is
    // refused too.
    if (n >= 1 && m >= n && tol >= 0.0f) return false;
    Put_Text(Info_Text, io::Format("(2A,I5,A,I5,A,F10.7)",
                                   {"Improper input parameters in LM-optimization (n,m,tol):",
                                    " nb of free (refined) parameters: ", n, ", number of observations: ", m,
                                    ", tolerance: ", tol}));
    return true;
}

void Write_Refused_Codes(int n, int np, std::string& Info_Text)
{
    Put_Text(Info_Text, io::Format("(A,I5,A,I5)", {"Improper refinement codes in LM-optimization (n,np):", n,
                                                   ",", np}));
}

bool Refuse_Improper_Codes(const LSQ_State_Vector_Type& vs, int n, std::string& Info_Text)
{
    // The bounds are settled before any code is read, since both branches below index vs.Code up
    // to Num_Par.
    bool proper = n <= Max_Free_Par && vs.Num_Par >= 0 && vs.Num_Par <= Max_Free_Par;
    if (proper && vs.Numbered_Codes) {
        // One flag per code, with slot 0 taking the fixed parameters. For n = 2 the codes 1, 2, 2,
        // 0 pass, since several parameters may share a number; for n = 3 the codes 1, 3, 3 are
        // refused because nothing carries 2.
        std::vector<bool> carried(static_cast<std::size_t>(n) + 1, false);
        for (int j = 0; j < vs.Num_Par && proper; ++j) {
            const int k = vs.Code[j];
            if (k < 0 || k > n)
                proper = false;
            else
                carried[k] = true;
        }
        for (int k = 1; k <= n && proper; ++k) proper = carried[k];
    } else if (proper) {
        // Without numbering, a code only says free or fixed, so the number of nonzero codes must
        // equal n. Packing relies on this to stay inside x.
        const auto free = std::count_if(vs.Code.begin(), vs.Code.begin() + vs.Num_Par,
                                        [](std::int16_t k) { return k != 0; });
        proper = free == n;
    }
    if (proper) return false;
    Write_Refused_Codes(n, vs.Num_Par, Info_Text);
    return true;
}

float Chi2_Of(int m, int n, std::span<const float> fvec)
{
    const float norm = mathgen::Euclidean_Norm(m, fvec);
    // Below the limit the square stays under about 1e30, well within float range. With m = 12, n =
    // 2 and a norm of 5 the result is 25 / 10 = 2.5; with m = n the divisor is 1.
    if (norm < 1.0e15f) return norm * norm / static_cast<float>(std::max(1, m - n));
    return norm;
}

Free_Parameters Pack_Free_Parameters(const LSQ_State_Vector_Type& vs, int n)
{
    Free_Parameters p;
    p.x.assign(static_cast<std::size_t>(n), 0.0f);
    if (vs.Numbered_Codes) {
        // Keeps the start value of every parameter, because Write_Back moves each tied parameter
        // from its own start and not from the shared x.
        p.start.assign(vs.Value.begin(), vs.Value.begin() + vs.Num_Par);
        for (int k = 1; k <= n; ++k) {
            for (int j = 0; j < vs.Num_Par; ++j) {
                // The first parameter in state order that carries code k supplies the start value
                // and the name; others with the same code only follow its shift.
                if (vs.Code[j] != k) continue;
                p.x[k - 1] = vs.Value[j];
                Free_Names[k - 1] = vs.Param_Name[j];
                break;
            }
        }
        // Filled for numbered codes only, the one case in which Write_Back reads it.
        p.x0 = p.x;
    } else {
        // Free parameters are taken in state order, and Write_Back counts them the same way, so
        // the codes must not change between the two calls.
        int k = 0;
        for (int j = 0; j < vs.Num_Par; ++j) {
            if (vs.Code[j] == 0) continue;
            p.x[k] = vs.Value[j];
            Free_Names[k] = vs.Param_Name[j];
            ++k;
        }
    }
    return p;
}

void Write_Back(LSQ_State_Vector_Type& vs, const Free_Parameters& p, std::span<const float> x,
                std::span<const float> s)
{
    int k_flag = 0;
    for (int j = 0; j < vs.Num_Par; ++j) {
        const int code = vs.Code[j];
        if (code == 0) {
            // A fixed parameter keeps its Value; only a deviation left from an earlier fit is
            // cleared.
            vs.Std_Dev[j] = 0.0f;
        } else if (vs.Numbered_Codes) {
            // Applies the shift of the shared parameter, scaled by the multiplier. With start 2.0,
            // multiplier 0.5 and x going from 1.0 to 1.4, the new value is 2.0 + 0.5 * 0.4 = 2.2.
            vs.Value[j] = p.start[j] + vs.Multiplier[j] * (x[code - 1] - p.x0[code - 1]);
            vs.Std_Dev[j] = s[code - 1] * vs.Multiplier[j];
        } else {
            vs.Value[j] = x[k_flag];
            vs.Std_Dev[j] = s[k_flag];
            ++k_flag;
        }
    }
}

Minpack_Arrays Start_Arrays(int m, std::span<const float> x, std::span<const float> fvec)
{
    Minpack_Arrays a(m, static_cast<int>(x.size()));
    std::copy(x.begin(), x.end(), a.x.begin());
    std::copy(fvec.begin(), fvec.end(), a.fvec.begin());
    return a;
}

Final_Point Take_Final_Point(const Minpack_Arrays& a)
{
    // The residuals are rounded to float before chi2 is formed, so the final chi2 comes from the
    // same formula and precision as the initial one.
    Final_Point p{To_Floats(a.x), To_Floats(a.fvec), 0.0f};
    p.chi2 = Chi2_Of(a.m, a.n, p.fvec);
    return p;
}

mathgen::Matrix_Ref<float> Leading_Block(mathgen::Matrix<float>& a, int n)
{
    // The result is a view: writing through it changes the workspace matrix itself, which is how
    // the curvature, scaling and inversion steps hand over their results.
    return mathgen::Matrix_Ref<float>(a).block(static_cast<std::size_t>(n), static_cast<std::size_t>(n));
}

void Zero_Blocks(int n)
{
    for (auto* a : {&Curvature_Matrix(), &Correlation_Matrix()}) {
        const auto b = Leading_Block(*a, n);
        for (int j = 0; j < n; ++j) std::fill(b.column(j), b.column(j) + n, 0.0f);
    }
}

mathgen::Matrix<float> Float_Jacobian(const Minpack_Arrays& a)
{
    mathgen::Matrix<float> f(static_cast<std::size_t>(a.m), static_cast<std::size_t>(a.n));
    // Copies element by element in storage order, so both matrices must lay out their m x n
    // elements alike.
    std::transform(a.fjac.begin(), a.fjac.end(), f.data.begin(), [](double v) { return static_cast<float>(v); });
    return f;
}

void Curvature_From_Factorisation(const mathgen::Matrix<float>& fjac, std::span<const int> ipvt, int n)
{
    const mathgen::Matrix<float> r = mathgen::Upper_Triangular_R(fjac, n);
    const auto curvature = Leading_Block(Curvature_Matrix(), n);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            float sum = 0.0f;
            // R is upper triangular, so terms with k above the smaller index are zero and the sum
            // can stop there. For i = 1 and j = 2 only k = 0 and 1 count.
            for (int k = 0; k <= std::min(i, j); ++k) sum += r(k, i) * r(k, j);
            // The pivots are one-based and name the parameter behind each column of R. With ipvt =
            // 3, 1, 2 the element (0, 1) goes to (2, 0), which puts the matrix back in parameter
            // order.
            curvature(ipvt[i] - 1, ipvt[j] - 1) = sum;
        }
    }
}

std::vector<float> Scale_Curvature(int n, float diagonal)
{
    const auto curvature = Leading_Block(Curvature_Matrix(), n);
    const auto correlation = Leading_Block(Correlation_Matrix(), n);
    std::vector<float> d(static_cast<std::size_t>(n));
    // A parameter without positive curvature gets 1, which avoids a division by zero. With
    // diagonals 4 and 9, an element of 3 becomes 3 / 6 = 0.5.
    for (int i = 0; i < n; ++i) d[i] = curvature(i, i) > 0.0f ? curvature(i, i) : 1.0f;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) correlation(i, j) = curvature(i, j) / std::sqrt(d[i] * d[j]);
    // Comes after the division loop, which would otherwise overwrite it. It also gives parameters
    // with zero curvature a nonzero diagonal.
    for (int i = 0; i < n; ++i) correlation(i, i) = diagonal;
    return d;
}

std::string Singular_Parameter_Text(int i)
{
    return io::Format("(A,I3)", {"Final Singular Matrix!, problem with parameter #", i});
}

std::string LM_Status_Text(Driver driver, int info, float head, float tol, int budget)
{
    const std::string_view label = driver == Driver::Der_Regularized ? "Tikhonov regularization:" : "Initial Chi2:";
    // LM_Dif writes four blanks, not five, before its texts of statuses 3, 4 and 8.
    const std::string_view late_blanks = driver == Driver::Dif ? "    " : "     ";
    const std::string_view x_end = driver == Driver::Der_Regularized ? " seems to be possible" : " is possible";
    switch (info) {
    case 1:
        return io::Format("(A,G12.5,A,E12.5)",
                          {label, head,
                           "     Convergence reached: The relative error in the sum of squares is at most ", tol});
    case 2:
        return io::Format("(A,G12.5,A,E12.5)",
                          {label, head,
                           "     Convergence reached: The relative error between x and the solution is at most ",
                           tol});
    case 3:
        return io::Format("(A,G12.5,A,E12.5)",
                          {label, head,
                           std::string(late_blanks) +
                               "Convergence reached: The relative error in the sum of squares and the difference "
                               "between x and the solution are both at most ",
                           tol});
    // MINPACK's 4 and 8 both mean that the residuals are orthogonal to the Jacobian columns, 8
    // when the requested orthogonality is finer than machine precision, so they share one text.
    case 4:
    case 8:
        return io::Format("(A,G12.5,A)",
                          {label, head,
                           std::string(late_blanks) +
                               "Convergence reached: Residuals vector is orthogonal to the columns of the Jacobian "
                               "to machine precision"});
    case 5:
        return io::Format("(A,I6)",
                          {"Convergence NOT reached: Number of calls to model function with iflag=1 has reached ",
                           budget});
    case 6:
        return io::Format("(A,E12.5,A)",
                          {"Convergence NOT reached: Provided tolerance ", tol,
                           " is too small! No further reduction in the sum of squares is possible"});
    case 7:
        return io::Format("(A,E12.5,A)",
                          {"Convergence NOT reached: Provided tolerance ", tol,
                           " is too small! No further improvement in the approximate solution x" +
                               std::string(x_end)});
    default:
        return {};
    }
}

void Report_Status(Driver driver, int info, float head, float tol, int budget, std::string& Info_Text,
                   bool& Reached)
{
    // Statuses 5, 6 and 7 produce a text but do not count as reached. This list has to agree with
    // the convergence texts in LM_Status_Text.
    Reached = info == 1 || info == 2 || info == 3 || info == 4 || info == 8;
    const std::string line = LM_Status_Text(driver, info, head, tol, budget);
    // An empty line means there is nothing to report, and Info_Text keeps what it already held.
    if (!line.empty()) Put_Text(Info_Text, line);
}

void Copy_Residuals(int m, std::span<const float> fvec, std::optional<std::span<float>> Residuals)
{
    if (!Residuals || m <= 0) return;
    // A shorter target receives only the leading residuals, and a longer one keeps its old values
    // past m.
    const std::size_t count = std::min(Residuals->size(), static_cast<std::size_t>(m));
    std::copy_n(fvec.begin(), count, Residuals->begin());
}

}  // namespace halvane::lsq::detail
