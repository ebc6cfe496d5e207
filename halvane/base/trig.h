// Trigonometry in degrees, safe inverse sine and cosine, and the azimuth of a point.
#pragma once

#include <optional>
#include <string_view>

namespace halvane::mathgen {

inline constexpr double Deg_To_Rad = 0.017453292519943295;
inline constexpr double Rad_To_Deg = 57.29577951308232;

// Single-precision variants widen to double, work in double and round the result to single.
double Sind_DP(double x);
double Cosd_DP(double x);
double Tand_DP(double x);
float Sind_SP(float x);
float Cosd_SP(float x);
float Tand_SP(float x);

// Arguments just outside [-1, 1] (abs(x) = 1 is inside) give the limits +-90 and 0 / 180. The
// single variants take the inverse function in single and scale it in double.
double Asind_DP(double x);
float Asind_SP(float x);
double Acosd_DP(double x);
float Acosd_SP(float x);
double Atand_DP(double x);
float Atand_SP(float x);

// atan2 in degrees: y the ordinate, x the abscissa.
double Atan2d_DP(double y, double x);
float Atan2d_SP(float y, float x);

// Angle whose sine has the sign of a and cosine the sign of b, in radians, or in degrees
// when deg is present (its value is not looked at). Both below 1e-5 give 0.
void Get_Azimuth_DP(double a, double b, double& angle, std::optional<std::string_view> deg = std::nullopt);
void Get_Azimuth_SP(float a, float b, float& angle, std::optional<std::string_view> deg = std::nullopt);

}  // namespace halvane::mathgen
