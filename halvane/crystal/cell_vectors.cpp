// Cell-frame vectors, displacement-parameter conversions and axis rotations.
#include "halvane/crystal/cell_vectors.h"

#include <cmath>
#include <limits>

#include "halvane/base/fixed_text.h"
#include "halvane/base/trig.h"

namespace halvane::cells {

namespace {

float Norm(const Vec3_SP& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Reciprocal-length products of the off-diagonal pairs 12, 13, 23.
std::array<float, 3> Off_Diagonal_Products(const Cell_Type& cell)
{
    const Vec3_SP& r = cell.Recip_Lengths;
    return {r[0] * r[1], r[0] * r[2], r[1] * r[2]};
}

}  // namespace

Vec3_SP Get_Cartesian_Vector(std::string_view code, const Vec3_SP& v, const Cell_Type& cell)
{
    const std::string_view c = text::Trimmed(code);
    if (c == "d" || c == "D") return math3d::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, v);
    if (c == "r" || c == "R") return math3d::Matrix_Times_Vector_SP(cell.Cr_Orth_cel, math3d::Matrix_Times_Vector_SP(cell.GR, v));
    if (c == "bl" || c == "BL") return math3d::Matrix_Times_Vector_SP(cell.BL_M, v);
    if (c == "bld" || c == "BLD") return math3d::Matrix_Times_Vector_SP(cell.BL_M, math3d::Matrix_Times_Vector_SP(cell.GD, v));
    return {};
}

Vec3_SP Get_Cartesian_Unit_Vector(std::string_view code, const Vec3_SP& v, const Cell_Type& cell)
{
    Vec3_SP r = Get_Cartesian_Vector(code, v, cell);
    const float n = Norm(r);
    if (n > 0.0f)
        for (float& x : r) x /= n;
    return r;
}

Tensor6_SP Convert_B_To_Beta(const Tensor6_SP& b, const Cell_Type& cell)
{
    const auto p = Off_Diagonal_Products(cell);
    Tensor6_SP beta{};
    for (int i = 0; i < 3; ++i) beta[i] = b[i] * cell.GR[i][i] / 4.0f;
    for (int i = 0; i < 3; ++i) beta[3 + i] = b[3 + i] * p[i] / 4.0f;
    return beta;
}

Tensor6_SP Convert_Beta_To_B(const Tensor6_SP& beta, const Cell_Type& cell)
{
    const auto p = Off_Diagonal_Products(cell);
    Tensor6_SP b{};
    for (int i = 0; i < 3; ++i) b[i] = 4.0f * beta[i] / cell.GR[i][i];
    for (int i = 0; i < 3; ++i) b[3 + i] = 4.0f * beta[3 + i] / p[i];
    return b;
}

Tensor6_SP Convert_U_To_Beta(const Tensor6_SP& u, const Cell_Type& cell)
{
    const auto p = Off_Diagonal_Products(cell);
    Tensor6_SP beta{};
    for (int i = 0; i < 3; ++i) beta[i] = Two_Pi2 * u[i] * cell.GR[i][i];
    for (int i = 0; i < 3; ++i) beta[3 + i] = Two_Pi2 * u[3 + i] * p[i];
    return beta;
}

Tensor6_SP Convert_Beta_To_U(const Tensor6_SP& beta, const Cell_Type& cell)
{
    const auto p = Off_Diagonal_Products(cell);
    Tensor6_SP u{};
    for (int i = 0; i < 3; ++i) u[i] = beta[i] / (Two_Pi2 * cell.GR[i][i]);
    for (int i = 0; i < 3; ++i) u[3 + i] = beta[3 + i] / (Two_Pi2 * p[i]);
    return u;
}

Tensor6_SP Convert_B_To_U(const Tensor6_SP& b)
{
    Tensor6_SP u{};
    for (int i = 0; i < 6; ++i) u[i] = b[i] / Eight_Pi2;
    return u;
}

Tensor6_SP Convert_U_To_B(const Tensor6_SP& u)
{
    Tensor6_SP b{};
    for (int i = 0; i < 6; ++i) b[i] = u[i] * Eight_Pi2;
    return b;
}

Tensor6_SP Get_Betas_From_Biso(float biso, const Cell_Type& cell)
{
    const Mat3_SP& o = cell.Orth_Cr_cel;
    const float q = biso / 4.0f;
    auto dot = [&](int i, int j) { return o[i][0] * o[j][0] + o[i][1] * o[j][1] + o[i][2] * o[j][2]; };
    return {q * dot(0, 0), q * dot(1, 1), q * dot(2, 2), q * dot(0, 1), q * dot(0, 2), q * dot(1, 2)};
}

float Get_U_Equivalent(const Cell_Type& cell, const Tensor6_SP& u)
{
    const float a = cell.Cell_Lengths[0], b = cell.Cell_Lengths[1], c = cell.Cell_Lengths[2];
    const float as = cell.Recip_Lengths[0], bs = cell.Recip_Lengths[1], cs = cell.Recip_Lengths[2];
    const float ca = mathgen::Cosd_SP(cell.Cell_Angles[0]);
    const float cb = mathgen::Cosd_SP(cell.Cell_Angles[1]);
    const float cg = mathgen::Cosd_SP(cell.Cell_Angles[2]);
    const float sum = u[0] * a * a * as * as + u[1] * b * b * bs * bs + u[2] * c * c * cs * cs +
                      2.0f * u[3] * a * b * as * bs * cg + 2.0f * u[4] * a * c * as * cs * cb +
                      2.0f * u[5] * b * c * bs * cs * ca;
    return sum / 3.0f;
}

Mat3_SP Get_Axis_Rotation_Matrix(const Vec3_SP& axis, float angle, const Cell_Type* cell)
{
    Vec3_SP u = cell ? math3d::Matrix_Times_Vector_SP(cell->Cr_Orth_cel, axis) : axis;
    const float n = Norm(u);
    if (n < std::numeric_limits<float>::min())
        u = {0.0f, 0.0f, 1.0f};
    else
        for (float& x : u) x /= n;
    const float c = mathgen::Cosd_SP(angle);
    const float s = mathgen::Sind_SP(angle);
    const float t = 1.0f - c;
    const float x = u[0], y = u[1], z = u[2];
    Mat3_SP r{};
    r[0] = {x * x * t + c, x * y * t - z * s, x * z * t + y * s};
    r[1] = {x * y * t + z * s, y * y * t + c, y * z * t - x * s};
    r[2] = {x * z * t - y * s, y * z * t + x * s, z * z * t + c};
    return r;
}

}  // namespace halvane::cells
