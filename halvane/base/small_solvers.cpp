// Jacobi 3x3 eigenproblem, 3x3 inverse and the exact small integer solvers of the 3D module.
#include "halvane/base/small_solvers.h"

#include <cmath>
#include <cstdlib>

#include "halvane/base/math3d_state.h"
#include "halvane/base/vector3d.h"

namespace halvane::math3d {

namespace {

// Solves small eigenvalue, inverse and integer-coefficient linear problems, the linear ones with
// their whole family of solutions. Component j of a solution is x[j] + slope[j] times parameter
// param[j], where 0 means no parameter and k means the value of component k - 1 itself. Start
// presets x = 0 and slope = 1, so a free component needs only its number, and the branches
// overwrite the rest. Larger systems drop zero or repeated rows and zero columns and pass what is
// left to a smaller solver. The error state is shared and cleared on entry, so it must be read
// before the next call.
template <std::size_t N>
void Start(std::array<float, N>& x, std::array<float, N>& slope, std::array<std::int32_t, N>& param)
{
    x.fill(0.0f);
    slope.fill(1.0f);
    param.fill(0);
    Clear_3D_Error();
}

bool Row_Zero(const Vec3_I& r) { return r[0] == 0 && r[1] == 0 && r[2] == 0; }

// a b - c d in 32-bit integers; an overflow wraps as the hardware does instead of being undefined.
std::int32_t Det2(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    const std::uint32_t ab = static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b);
    const std::uint32_t cd = static_cast<std::uint32_t>(c) * static_cast<std::uint32_t>(d);
    return static_cast<std::int32_t>(ab - cd);
}

}  // namespace

// Jacobi's method: each step zeroes one off-diagonal element by an orthogonal transformation, and
// sweeps over the three pairs repeat until the diagonal stops growing. Column k of vectors belongs
// to values[k]; the values are not sorted. Without convergence both outputs still hold the last
// sweep's result and the error is set.
void Diagonalize_Symmetric_3x3(const Mat3_SP& A, Vec3_SP& values, Mat3_SP& vectors)
{
    constexpr float Small = 1.0e-7f;
    constexpr float Half_Root = 0.70710677f;
    constexpr int Max_Sweeps = 50;
    Clear_3D_Error();
    Mat3_SP w{};
    // Only the upper triangle of A is read, so whatever stands below the diagonal has no effect.
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) w[i][j] = A[i][j];
    vectors = Mat3_SP{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // Each transformation moves the weight of the zeroed element into the squares of the diagonal
    // while the sum over the whole matrix stays the same. This sum therefore measures progress,
    // and a relative gain of at most 1e-7 in a sweep ends the loop.
    float s0 = w[0][0] * w[0][0] + w[1][1] * w[1][1] + w[2][2] * w[2][2];
    static constexpr int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    bool converged = false;
    for (int sweep = 0; sweep < Max_Sweeps && !converged; ++sweep) {
        for (const auto& pq : pairs) {
            const int p = pq[0];
            const int q = pq[1];
            const float d = w[p][p] - w[q][q];
            // Equal diagonal elements call for a 45 degree angle, c = s = 1/sqrt(2). It is preset
            // because the general formula below divides by d.
            float c = Half_Root;
            float s = Half_Root;
            if (!(std::fabs(d) <= Small)) {
                if (std::fabs(w[p][q]) <= Small) {
                    w[p][q] = 0.0f;
                    continue;
                }
                // Half-angle formulas give c and s from cos 2a = |d| / r, without calling
                // trigonometric functions. With diagonal elements 5 and 2 and 2 off the diagonal,
                // d = 3, wt = 4 and r = 5, so c = 0.894 and s = 0.447, and the diagonal becomes 6
                // and 1.
                const float wt = 2.0f * w[p][q] * std::fabs(d) / d;
                const float r = std::sqrt(d * d + wt * wt);
                c = std::sqrt((std::fabs(d) / r + 1.0f) * 0.5f);
                s = wt / (2.0f * c * r);
            }
            // W := P W P on the symmetric matrix that the upper triangle stands for.
            Mat3_SP m{};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) m[i][j] = i <= j ? w[i][j] : w[j][i];
            // P is a reflection, symmetric and its own inverse, so P W P keeps the eigenvalues
            // without a separate transpose. The sign of -c must agree with the update of vectors
            // below.
            Mat3_SP pm{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
            pm[p][p] = c;
            pm[p][q] = s;
            pm[q][p] = s;
            pm[q][q] = -c;
            Mat3_SP t{};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    float sum = 0.0f;
                    for (int k = 0; k < 3; ++k) sum += pm[i][k] * m[k][j];
                    t[i][j] = sum;
                }
            for (int i = 0; i < 3; ++i)
                for (int j = i; j < 3; ++j) {
                    float sum = 0.0f;
                    for (int k = 0; k < 3; ++k) sum += t[i][k] * pm[k][j];
                    w[i][j] = sum;
                }
            // Multiplies vectors by the same P from the right, which touches columns p and q only.
            // Both old values are saved first since each new one needs the two of them.
            for (int i = 0; i < 3; ++i) {
                const float vp = vectors[i][p];
                const float vq = vectors[i][q];
                vectors[i][p] = c * vp + s * vq;
                vectors[i][q] = s * vp - c * vq;
            }
            // Removes the rounding residue of the element just eliminated. Later pairs can make it
            // non-zero again, which is why one sweep is not enough.
            w[p][q] = 0.0f;
        }
        const float s1 = w[0][0] * w[0][0] + w[1][1] * w[1][1] + w[2][2] * w[2][2];
        if (1.0f - s0 / s1 <= Small)
            converged = true;
        else
            s0 = s1;
    }
    for (int k = 0; k < 3; ++k) values[k] = w[k][k];
    if (!converged) Set_3D_Error(" Convergence not reached in diagonalization ");
}

// Divides the adjugate by the determinant, which is expanded along the first row of A. The
// singularity limit is absolute, not scaled to the size of the elements. A singular matrix sets
// fail_flag to 1 and leaves the undivided adjugate in Ainv, so the flag must be checked before
// Ainv is used as an inverse.
void Invert_Matrix_3x3(const Mat3_SP& A, Mat3_SP& Ainv, int& fail_flag)
{
    Clear_3D_Error();
    fail_flag = 0;
    const Mat3_SP b = Adjugate_3x3_SP(A);
    const float det = A[0][0] * b[0][0] + A[0][1] * b[1][0] + A[0][2] * b[2][0];
    if (std::fabs(det) < 1.0e-20f) {
        Ainv = b;
        fail_flag = 1;
        Set_3D_Error("Singular Matrix: inversion imposible");
        return;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) Ainv[i][j] = b[i][j] / det;
}

// Solves a[0] x + a[1] y = b. With both coefficients non-zero the first component is free and the
// second follows it: 2x + 4y = 8 gives x = p and y = 2 - 0.5 p, that is x = {0, 2}, slope = {1,
// -0.5}, param = {1, 1}. A zero coefficient leaves its component free and fixes the other. With
// both zero, b must vanish within Eps_3D.
void Solve_Linear_System_1x2(const Vec2_I& a, float b, Vec2_SP& x, Vec2_SP& slope, Vec2_I& param)
{
    Start(x, slope, param);
    if (a[0] != 0 && a[1] != 0) {
        param = {1, 1};
        x[1] = b / static_cast<float>(a[1]);
        slope[1] = -static_cast<float>(a[0]) / static_cast<float>(a[1]);
    } else if (a[1] != 0) {
        param[0] = 1;
        x[1] = b / static_cast<float>(a[1]);
        slope[1] = 0.0f;
    } else if (a[0] != 0) {
        x[0] = b / static_cast<float>(a[0]);
        slope[0] = 0.0f;
        param[1] = 2;
    } else if (std::fabs(b) < Eps_3D) {
        param = {1, 2};
    } else {
        Set_3D_Error("Inconsistent solution (1x2)");
    }
}

// Chooses the form of the solution by the number of zero coefficients; each zero one leaves its
// component free under its own number.
void Solve_Linear_System_1x3(const Vec3_I& a, float b, Vec3_SP& x, Vec3_SP& slope, Vec3_I& param)
{
    Start(x, slope, param);
    int zeros = 0;
    for (int v : a) zeros += v == 0;
    switch (zeros) {
    case 3:
        if (std::fabs(b) < Eps_3D)
            param = {1, 2, 3};
        else
            Set_3D_Error("Inconsistent solution (1 x 3)");
        break;
    case 2:
        for (int j = 0; j < 3; ++j) {
            if (a[j] != 0) {
                x[j] = b / static_cast<float>(a[j]);
                slope[j] = 0.0f;
            } else {
                param[j] = j + 1;
            }
        }
        break;
    case 1: {
        // i is the component with the zero coefficient, p and q the other two in ascending order.
        // For 2x + 4z = 8, i = 1, p = 0 and q = 2: x and y are free and z = 2 - 0.5 x, so param
        // becomes {1, 2, 1}.
        const int i = a[0] == 0 ? 0 : (a[1] == 0 ? 1 : 2);
        const int p = i == 0 ? 1 : 0;
        const int q = i == 2 ? 1 : 2;
        param[i] = i + 1;
        param[p] = p + 1;
        x[q] = b / static_cast<float>(a[q]);
        slope[q] = -static_cast<float>(a[p]) / static_cast<float>(a[q]);
        param[q] = p + 1;
        break;
    }
    default:
        // With three non-zero coefficients one component would depend on two parameters, but a
        // component has room for one slope and one number only.
        Set_3D_Error("Inconsistent case ax+by+cz=t (1x3)");
        break;
    }
}

// Uses Cramer's rule when the determinant is not zero. Otherwise zero rows and then zero columns
// are sorted out, and what remains goes to the 1x2 solver.
void Solve_Linear_System_2x2(const Mat2_I& A, const Vec2_SP& b, Vec2_SP& x, Vec2_SP& slope, Vec2_I& param)
{
    Start(x, slope, param);
    const std::int32_t det = Det2(A[0][0], A[1][1], A[0][1], A[1][0]);
    if (det != 0) {
        const float fdet = static_cast<float>(det);
        x[0] = (static_cast<float>(A[1][1]) * b[0] - static_cast<float>(A[0][1]) * b[1]) / fdet;
        x[1] = (static_cast<float>(A[0][0]) * b[1] - static_cast<float>(A[1][0]) * b[0]) / fdet;
        slope = {0.0f, 0.0f};
        param = {0, 0};
        return;
    }
    const bool zero0 = A[0][0] == 0 && A[0][1] == 0;
    const bool zero1 = A[1][0] == 0 && A[1][1] == 0;
    if (zero0 && zero1) {
        if (std::fabs(b[0]) <= Eps_3D && std::fabs(b[1]) <= Eps_3D)
            param = {1, 2};
        else
            Set_3D_Error("Inconsistent solution (2x2)");
        return;
    }
    if (zero0 || zero1) {
        const int r = zero0 ? 1 : 0;
        Solve_Linear_System_1x2(A[r], b[r], x, slope, param);
        return;
    }
    const bool col0 = A[0][0] == 0 && A[1][0] == 0;
    const bool col1 = A[0][1] == 0 && A[1][1] == 0;
    // Both rows are non-zero here, so the two columns cannot both be zero, and the test means
    // exactly one zero column. Its component is free and the other one is fixed.
    if (col0 != col1) {
        const int i = col0 ? 1 : 0;
        const int other = 1 - i;
        x[i] = A[0][i] != 0 ? b[0] / static_cast<float>(A[0][i]) : b[1] / static_cast<float>(A[1][i]);
        slope[i] = 0.0f;
        param[other] = other + 1;
        return;
    }
    Solve_Linear_System_1x2(A[0], b[0], x, slope, param);
}

// Zero columns are handled first, since their components are free whatever the equations say. The
// later branches rely on every column having a non-zero coefficient.
void Solve_Linear_System_2x3(const Mat23_I& A, const Vec2_SP& b, Vec3_SP& x, Vec3_SP& slope, Vec3_I& param)
{
    Start(x, slope, param);
    bool zero_col[3];
    int zero_cols = 0;
    for (int j = 0; j < 3; ++j) {
        zero_col[j] = A[0][j] == 0 && A[1][j] == 0;
        zero_cols += zero_col[j];
    }
    if (zero_cols == 3) {
        if (std::fabs(b[0]) <= Eps_3D && std::fabs(b[1]) <= Eps_3D)
            param = {1, 2, 3};
        else
            Set_3D_Error("Inconsistent solution in (2x3)");
        return;
    }
    if (zero_cols == 2) {
        for (int j = 0; j < 3; ++j) {
            if (!zero_col[j]) {
                x[j] = A[0][j] != 0 ? b[0] / static_cast<float>(A[0][j]) : b[1] / static_cast<float>(A[1][j]);
                slope[j] = 0.0f;
            } else {
                param[j] = j + 1;
            }
        }
        return;
    }
    if (zero_cols == 1) {
        const int i = zero_col[0] ? 0 : (zero_col[1] ? 1 : 2);
        const int u = i == 0 ? 1 : 0;
        const int v = i == 2 ? 1 : 2;
        const Mat2_I sub = {{{A[0][u], A[0][v]}, {A[1][u], A[1][v]}}};
        Vec2_SP sx, ss;
        Vec2_I sp;
        Solve_Linear_System_2x2(sub, b, sx, ss, sp);
        // The 2x2 solver numbers its parameters 1 and 2 by position in the reduced system. With
        // column 1 zero, u = 0 and v = 2, so its parameter 2 becomes 3 here; entry 0 keeps a fixed
        // component fixed.
        const int number[3] = {0, u + 1, v + 1};  // parameter numbers of the 2x2 system translated
        x[u] = sx[0];
        x[v] = sx[1];
        slope[u] = ss[0];
        slope[v] = ss[1];
        param[u] = number[sp[0]];
        param[v] = number[sp[1]];
        param[i] = i + 1;
        return;
    }
    // No zero column.
    const bool row_zero[2] = {A[0][0] == 0 && A[0][1] == 0 && A[0][2] == 0, A[1][0] == 0 && A[1][1] == 0 && A[1][2] == 0};
    int row_zeros[2] = {0, 0};
    for (int r = 0; r < 2; ++r)
        for (int j = 0; j < 3; ++j) row_zeros[r] += A[r][j] == 0;
    if (row_zero[0] || row_zero[1] || (row_zeros[0] == 0 && row_zeros[1] == 0)) {
        const int r = row_zero[0] ? 1 : 0;
        Solve_Linear_System_1x3(A[r], b[r], x, slope, param);
        return;
    }
    // A row with a single non-zero coefficient fixes component k, which is then put into the other
    // row. Columns p and q are zero in this row, so the other row is non-zero in both and the
    // division by A[o][q] is defined. Rows (0, 2, 0) = 4 and (1, 1, 2) = 6 give y = 2 and z = 2 -
    // 0.5 x.
    for (int r = 0; r < 2; ++r) {
        if (row_zeros[r] != 2) continue;
        const int o = 1 - r;
        const int k = A[r][0] != 0 ? 0 : (A[r][1] != 0 ? 1 : 2);
        const int p = k == 0 ? 1 : 0;
        const int q = k == 2 ? 1 : 2;
        x[k] = b[r] / static_cast<float>(A[r][k]);
        slope[k] = 0.0f;
        param[k] = 0;
        param[p] = p + 1;
        x[q] = (b[o] - static_cast<float>(A[o][k]) * x[k]) / static_cast<float>(A[o][q]);
        slope[q] = -static_cast<float>(A[o][p]) / static_cast<float>(A[o][q]);
        param[q] = p + 1;
        return;
    }
    // Two independent equations, at least one with a zero coefficient: the lowest component whose
    // complementary 2x2 minor is regular is the free parameter; the others follow by Cramer's rule.
    for (int k = 0; k < 3; ++k) {
        // Proportional rows would have their zeros in the same columns, and zero columns were
        // dealt with above, so the rows reaching this loop are independent.
        const int u = k == 0 ? 1 : 0;
        const int v = k == 2 ? 1 : 2;
        const std::int32_t det = Det2(A[0][u], A[1][v], A[0][v], A[1][u]);
        if (det == 0) continue;
        const float fdet = static_cast<float>(det);
        x[k] = 0.0f;
        slope[k] = 1.0f;
        param[k] = k + 1;
        x[u] = (b[0] * static_cast<float>(A[1][v]) - b[1] * static_cast<float>(A[0][v])) / fdet;
        slope[u] = static_cast<float>(Det2(A[1][k], A[0][v], A[0][k], A[1][v])) / fdet;
        param[u] = k + 1;
        x[v] = (static_cast<float>(A[0][u]) * b[1] - static_cast<float>(A[1][u]) * b[0]) / fdet;
        slope[v] = static_cast<float>(Det2(A[1][u], A[0][k], A[0][u], A[1][k])) / fdet;
        param[v] = k + 1;
        return;
    }
}

// A non-zero determinant gives one fixed point by Cramer's rule. Otherwise zero rows are dropped,
// multiples are merged and the remaining rows go to the 1x3 or 2x3 solver.
void Solve_Linear_System_3x3(const Mat3_I& A, const Vec3_SP& b, Vec3_SP& x, Vec3_SP& slope, Vec3_I& param)
{
    Start(x, slope, param);
    const std::int32_t det = Determinant_3x3_I(A);
    if (det != 0) {
        Mat3_SP a{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) a[i][j] = static_cast<float>(A[i][j]);
        const float fdet = static_cast<float>(det);
        for (int j = 0; j < 3; ++j) {
            Mat3_SP c = a;
            // Cramer's rule replaces column j by b, so c must start from a fresh copy of a for
            // each component.
            for (int i = 0; i < 3; ++i) c[i][j] = b[i];
            x[j] = Determinant_3x3_R(c) / fdet;
        }
        slope.fill(0.0f);
        param.fill(0);
        return;
    }
    int zero_rows = 0;
    for (const auto& r : A) zero_rows += Row_Zero(r);
    if (zero_rows == 3) {
        if (std::fabs(b[0]) < Eps_3D && std::fabs(b[1]) < Eps_3D && std::fabs(b[2]) < Eps_3D)
            param = {1, 2, 3};
        else
            Set_3D_Error("Inconsistent system (3 x 3)");
        return;
    }
    if (zero_rows == 2) {
        const int r = !Row_Zero(A[0]) ? 0 : (!Row_Zero(A[1]) ? 1 : 2);
        Solve_Linear_System_1x3(A[r], b[r], x, slope, param);
        return;
    }
    if (zero_rows == 1) {
        const int z = Row_Zero(A[0]) ? 0 : (Row_Zero(A[1]) ? 1 : 2);
        const int r1 = z == 0 ? 1 : 0;
        const int r2 = z == 2 ? 1 : 2;
        Solve_Linear_System_2x3({A[r1], A[r2]}, {b[r1], b[r2]}, x, slope, param);
        return;
    }
    // Proportional rows are made equal in a working copy (the smaller multiple replaces the larger).
    Mat3_I w = A;
    Vec3_SP bw = b;
    static constexpr int pass_rows[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    // The quotient k comes from a truncating integer division, so it is only a candidate until all
    // three elements agree: 7 / 2 gives 3, and 3 * 2 is not 7. The 64-bit product keeps the
    // comparison exact.
    auto multiple = [&w](int big, int small, std::int32_t k) {
        for (int j = 0; j < 3; ++j)
            if (static_cast<std::int64_t>(w[big][j]) != static_cast<std::int64_t>(k) * w[small][j]) return false;
        return true;
    };
    for (const auto& rs : pass_rows) {
        const int r = rs[0];
        const int s = rs[1];
        for (int i = 0; i < 3; ++i) {
            // The element of smaller magnitude is the divisor, so k can be non-zero. For (2, 4, 6)
            // and (1, 2, 3), k = 2 and the first row becomes (1, 2, 3), taking over the right-hand
            // side of the second.
            if (std::abs(w[s][i]) < std::abs(w[r][i])) {
                if (w[s][i] != 0) {
                    const std::int32_t k = w[r][i] / w[s][i];
                    if (k != 0 && multiple(r, s, k)) {
                        w[r] = w[s];
                        bw[r] = bw[s];
                        break;
                    }
                }
            } else if (w[r][i] != 0) {
                const std::int32_t k = w[s][i] / w[r][i];
                if (k != 0 && multiple(s, r, k)) {
                    w[s] = w[r];
                    bw[s] = bw[r];
                    break;
                }
            }
        }
    }
    // Relies on the merging above, as rows are compared element by element. If rows 0 and 1 are
    // equal, rows 1 and 2 are used; if row 2 repeats one of them, rows 0 and 1 are enough.
    if (w[0] == w[1] && w[1] == w[2]) {
        Solve_Linear_System_1x3(w[0], bw[0], x, slope, param);
    } else if (w[0] == w[1]) {
        Solve_Linear_System_2x3({w[1], w[2]}, {bw[1], bw[2]}, x, slope, param);
    } else {
        Solve_Linear_System_2x3({w[0], w[1]}, {bw[0], bw[1]}, x, slope, param);
    }
}

}  // namespace halvane::math3d
