// Conversion of the loaded profiles between 2theta, time of flight, d-spacing, Q and s: the
// command over every profile, and the per-profile members, each through d-spacing, which
// convert the points, the reflection positions and the excluded regions.
#pragma once

#include <string>
#include <string_view>

#include "plotter/core/profiles.h"

namespace bremtok::pendrake {

// Every refusal, check and failed test comes before any profile changes; Error false only when
// every loaded profile was converted and Target recorded as the present x-space.
void Convert_XSpace(std::string_view Target, bool& Error, std::string& Message);

// One profile each, in place: points converted, reversed where the order turns, extremes
// recomputed, reflection positions and excluded regions converted (regions with a bound <= 0
// deleted, with a box, when leaving 2theta or TOF).
void Convert_2Theta_To_D(Diffraction_Pattern_Type& Pattern, Profile_Info& Info);
void Convert_D_To_2Theta(Diffraction_Pattern_Type& Pattern, Profile_Info& Info);
void Convert_TOF_To_D(Diffraction_Pattern_Type& Pattern, Profile_Info& Info);
void Convert_D_To_TOF(Diffraction_Pattern_Type& Pattern, Profile_Info& Info);
void Convert_D_To_Q(Diffraction_Pattern_Type& Pattern, Profile_Info& Info);
void Convert_Q_To_D(Diffraction_Pattern_Type& Pattern, Profile_Info& Info);
void Convert_D_To_S(Diffraction_Pattern_Type& Pattern, Profile_Info& Info);
void Convert_S_To_D(Diffraction_Pattern_Type& Pattern, Profile_Info& Info);
void Convert_S_To_Q(Diffraction_Pattern_Type& Pattern, Profile_Info& Info);
void Convert_Q_To_S(Diffraction_Pattern_Type& Pattern, Profile_Info& Info);

// X, Y and (when given) Ycalc in reverse order; Sigma, Background, Status, Contributions stay.
void Reverse_Pattern_Points(Diffraction_Pattern_Type& Pattern);

// The d-spacing of a time of flight: the root of dtt1 d + dtt2 d^2 = t, the smaller root
// recomputed from the product of the roots so that it keeps its digits.
float TOF_To_D(float t, float dtt1, float dtt2);
// The tests that keep a conversion from reading past the points or producing NaN: at least one
// positive 2theta; a real root for every time of flight (points, reflections, regions). Status
// 0, or -1 with the reason naming the file, cut or padded to the message's length.
void Check_Positive_Angle(const Diffraction_Pattern_Type& Pattern, const Profile_Info& Info, int& status,
                          std::string& message);
void Check_TOF_Roots(const Diffraction_Pattern_Type& Pattern, const Profile_Info& Info, int& status,
                     std::string& message);

}  // namespace bremtok::pendrake
