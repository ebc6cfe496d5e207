// Degree trigonometry and the azimuth.
#include "halvane/base/trig.h"

#include <cmath>

namespace halvane::mathgen {

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Half_Pi = Pi / 2.0;
// The fixed threshold of the azimuth, a single-precision constant widened to double.
constexpr double Azimuth_Small = static_cast<double>(1.0e-5f);

inline float Scale_To_Degrees(float radians) { return static_cast<float>(static_cast<double>(radians) * Rad_To_Deg); }

}  // namespace

double Sind_DP(double x) { return std::sin(x * Deg_To_Rad); }
double Cosd_DP(double x) { return std::cos(x * Deg_To_Rad); }
double Tand_DP(double x) { return std::tan(x * Deg_To_Rad); }
float Sind_SP(float x) { return static_cast<float>(std::sin(static_cast<double>(x) * Deg_To_Rad)); }
float Cosd_SP(float x) { return static_cast<float>(std::cos(static_cast<double>(x) * Deg_To_Rad)); }
float Tand_SP(float x) { return static_cast<float>(std::tan(static_cast<double>(x) * Deg_To_Rad)); }

double Asind_DP(double x)
{
    if (std::abs(x) > 1.0) return x > 0.0 ? 90.0 : -90.0;
    return std::asin(x) * Rad_To_Deg;
}

float Asind_SP(float x)
{
    if (std::abs(x) > 1.0f) return x > 0.0f ? 90.0f : -90.0f;
    return Scale_To_Degrees(std::asin(x));
}

double Acosd_DP(double x)
{
    if (std::abs(x) > 1.0) return x > 0.0 ? 0.0 : 180.0;
    return std::acos(x) * Rad_To_Deg;
}

float Acosd_SP(float x)
{
    if (std::abs(x) > 1.0f) return x > 0.0f ? 0.0f : 180.0f;
    return Scale_To_Degrees(std::acos(x));
}

double Atand_DP(double x) { return std::atan(x) * Rad_To_Deg; }
float Atand_SP(float x) { return Scale_To_Degrees(std::atan(x)); }

double Atan2d_DP(double y, double x) { return std::atan2(y, x) * Rad_To_Deg; }
float Atan2d_SP(float y, float x) { return Scale_To_Degrees(std::atan2(y, x)); }

void Get_Azimuth_DP(double a, double b, double& angle, std::optional<std::string_view> deg)
{
    double t;
    if (std::abs(b) < Azimuth_Small) {
        if (std::abs(a) < Azimuth_Small) {
            angle = 0.0;
            return;
        }
        t = Half_Pi;
    } else {
        if (std::abs(b) > std::abs(a))
            t = std::atan(std::abs(a) / std::abs(b));
        else
            t = Half_Pi - std::atan(std::abs(b) / std::abs(a));
        if (b < 0.0) t = Pi - t;
    }
    if (a < 0.0) t = -t;
    if (deg) t *= Rad_To_Deg;
    angle = t;
}

void Get_Azimuth_SP(float a, float b, float& angle, std::optional<std::string_view> deg)
{
    const double ad = a;
    const double bd = b;
    float t;
    if (std::abs(bd) < Azimuth_Small) {
        if (std::abs(ad) < Azimuth_Small) {
            angle = 0.0f;
            return;
        }
        t = static_cast<float>(Half_Pi);
    } else {
        // Each step is rounded to single before the next, as a single-precision result would be.
        if (std::abs(bd) > std::abs(ad)) {
            t = static_cast<float>(std::atan(std::abs(ad) / std::abs(bd)));
        } else {
            const float u = static_cast<float>(std::atan(std::abs(bd) / std::abs(ad)));
            t = static_cast<float>(Half_Pi - static_cast<double>(u));
        }
        if (bd < 0.0) t = static_cast<float>(Pi - static_cast<double>(t));
    }
    if (a < 0.0f) t = -t;
    if (deg) t = Scale_To_Degrees(t);
    angle = t;
}

}  // namespace halvane::mathgen
