// What Pendrake's calculations share: the kinds that no calculation may change, the variance of
// a point whichever way the record keeps it, the limits recomputed after a change, and a copy
// of a profile appended to the store.
#pragma once

#include <string>
#include <string_view>

#include "plotter/core/profiles.h"

namespace bremtok::pendrake {

// "PRF" and "MONO": a refinement-program profile, whose calculated curve must keep matching Y.
bool Is_Prf_Kind(const Profile_Info& info);

// "Profile " + trimmed file name + carriage return + what follows (the two lines of a box).
std::string Profile_Message(const Profile_Info& info, std::string_view second_line);

// The variance of point i (from 0): Sigma itself, or its square when Sigma holds deviations;
// 0 where the record holds none.
float Variance_At(const Diffraction_Pattern_Type& p, std::size_t i);
void Set_Variance_At(Diffraction_Pattern_Type& p, std::size_t i, float variance);

// X_Min, X_Max, Y_Min, Y_Max over points 1..Num_Points.
void Set_Profile_Limits(Diffraction_Pattern_Type& p);

// Appends a full copy of profile source (from 1) as profile nperfiles + 1 and gives its number;
// with the store full, 0 and the reason in refusal (cut to its length).
int Append_Profile_Copy(int source, std::string& refusal);

}  // namespace bremtok::pendrake
