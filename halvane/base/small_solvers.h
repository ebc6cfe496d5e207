// Small solvers of the 3D module: the symmetric 3x3 eigenproblem, the 3x3 inverse with a failure
// flag, and exact solvers of small integer systems A x = b that return the whole solution set.
//
// Solution representation for n = 2 or 3 variables: component j is x(j) + slope(j) t_k with
// k = param(j) when param(j) is not 0, and x(j) when it is 0; t_k stands for component k itself.
// Every solver starts from x = 0, slope = 1, param = 0, clears the 3D error pair and reports
// failures through it (Error_3D, Error_3D_Message). Matrices are indexed [row][col] (math3d.h).
#pragma once

#include <array>
#include <cstdint>

#include "halvane/base/vector3d.h"

namespace halvane::math3d {

using Vec2_I = std::array<std::int32_t, 2>;
using Vec2_SP = std::array<float, 2>;
using Mat2_I = std::array<std::array<std::int32_t, 2>, 2>;
using Mat23_I = std::array<std::array<std::int32_t, 3>, 2>;  // 2 rows, 3 columns

// Cyclic Jacobi rotations on the upper triangle of A (the lower one is not read): values(k) with
// the unit eigenvector in column k of vectors, unsorted. At most 50 sweeps; then the results are
// returned and the error " Convergence not reached in diagonalization " is set.
void Diagonalize_Symmetric_3x3(const Mat3_SP& A, Vec3_SP& values, Mat3_SP& vectors);

// Ainv = adjugate / det; for |det| < 1e-20 Ainv = the adjugate itself, fail_flag = 1 and the error
// "Singular Matrix: inversion imposible".
void Invert_Matrix_3x3(const Mat3_SP& A, Mat3_SP& Ainv, int& fail_flag);

void Solve_Linear_System_1x2(const Vec2_I& a, float b, Vec2_SP& x, Vec2_SP& slope, Vec2_I& param);
void Solve_Linear_System_1x3(const Vec3_I& a, float b, Vec3_SP& x, Vec3_SP& slope, Vec3_I& param);
void Solve_Linear_System_2x2(const Mat2_I& A, const Vec2_SP& b, Vec2_SP& x, Vec2_SP& slope, Vec2_I& param);
void Solve_Linear_System_2x3(const Mat23_I& A, const Vec2_SP& b, Vec3_SP& x, Vec3_SP& slope, Vec3_I& param);
void Solve_Linear_System_3x3(const Mat3_I& A, const Vec3_SP& b, Vec3_SP& x, Vec3_SP& slope, Vec3_I& param);

}  // namespace halvane::math3d
