// Interpolation of the cylinder transmission table and the low-absorption series.
#include "refinement/engine/reflections/cylinder_transmission.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "refinement/engine/reflections/cylinder_transmission_table.h"

namespace bremtok::engine {

namespace {

using namespace cylinder_data;

constexpr double Mu_Max = Mu_Step * (N_Mu - 1);

// Node i of the angle grid, i = -1 .. N_Theta: A is even about 0 and about 90 degrees, so the
// grid continues by its mirror images and the interpolation needs no one-sided stencil there.
double Theta_Node(int i)
{
    if (i < 0) return -static_cast<double>(Theta_Nodes[1]);
    if (i >= N_Theta) return 180.0 - static_cast<double>(Theta_Nodes[N_Theta - 2]);
    return Theta_Nodes[static_cast<std::size_t>(i)];
}

const std::array<float, N_Mu>& Row(int i)
{
    if (i < 0) i = 1;
    if (i >= N_Theta) i = N_Theta - 2;
    return Log_Transmission[static_cast<std::size_t>(i)];
}

// Weights of the 4-point Lagrange interpolation through x[0..3] at t, and of its derivative.
void Lagrange(const std::array<double, 4>& x, double t, std::array<double, 4>& w, std::array<double, 4>& dw)
{
    for (int i = 0; i < 4; ++i) {
        double num = 1.0, den = 1.0, dnum = 0.0;
        for (int j = 0; j < 4; ++j) {
            if (j == i) continue;
            den *= x[i] - x[j];
            dnum = dnum * (t - x[j]) + num;
            num *= t - x[j];
        }
        w[i] = num / den;
        dw[i] = dnum / den;
    }
}

// ln A and its mu-derivative along one angle row, inside 0 <= mu <= Mu_Max.
void Along_Mu(const std::array<float, N_Mu>& row, double mu, double& value, double& slope)
{
    int s = static_cast<int>(std::floor(mu / Mu_Step)) - 1;
    s = std::clamp(s, 0, N_Mu - 4);
    std::array<double, 4> x, w, dw;
    for (int i = 0; i < 4; ++i) x[i] = Mu_Step * (s + i);
    Lagrange(x, mu, w, dw);
    value = slope = 0.0;
    for (int i = 0; i < 4; ++i) {
        value += w[i] * row[static_cast<std::size_t>(s + i)];
        slope += dw[i] * row[static_cast<std::size_t>(s + i)];
    }
}

void Table_Value(double mu, double theta, double& value, double& slope)
{
    int j = 0;
    while (j < N_Theta - 2 && theta >= Theta_Node(j + 1)) ++j;
    std::array<double, 4> x, w, dw;
    for (int i = 0; i < 4; ++i) x[i] = Theta_Node(j - 1 + i);
    Lagrange(x, theta, w, dw);
    value = slope = 0.0;
    for (int i = 0; i < 4; ++i) {
        double v, s;
        Along_Mu(Row(j - 1 + i), mu, v, s);
        value += w[i] * v;
        slope += w[i] * s;
    }
}

}  // namespace

float Cylinder_Transmission(float mur, float sin_theta, float* dlna_dmur)
{
    if (dlna_dmur) *dlna_dmur = 0.0f;
    if (!std::isfinite(mur) || !std::isfinite(sin_theta)) return 1.0f;
    const double s = std::min(1.0, std::fabs(static_cast<double>(sin_theta)));
    const double theta = std::asin(s) * 180.0 / 3.14159265358979323846;
    const double mu = mur;
    double value, slope;
    if (mu < 0.0) {
        double v0;
        Table_Value(0.0, theta, v0, slope);
        value = slope * mu;
    } else if (mu > Mu_Max) {
        double v_end, s_end;
        Table_Value(Mu_Max, theta, v_end, s_end);
        const double power = s_end * Mu_Max;  // d(ln A)/d(ln mu) at the end of the table
        value = v_end + power * std::log(mu / Mu_Max);
        slope = power / mu;
    } else {
        Table_Value(mu, theta, value, slope);
    }
    if (dlna_dmur) *dlna_dmur = static_cast<float>(slope);
    return static_cast<float>(std::exp(value));
}

float Low_Absorption_Cylinder_Transmission(float mur, float sin2_theta, float* dlna_dmur)
{
    const float a = 1.7133f - 0.0368f * sin2_theta;
    const float b = 0.0927f + 0.375f * sin2_theta;
    if (dlna_dmur) *dlna_dmur = -a + 2.0f * b * mur;
    return std::exp(mur * (-a + b * mur));
}

}  // namespace bremtok::engine
