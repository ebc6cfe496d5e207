// A profile-file pattern for the reflection-label tests and demonstration: the line
// y = ycalc = 100 + 10 x over n + 1 points from lo to hi, with one phase of reflections at the
// given positions, reflection j labelled " (  j  0  0)".
#pragma once

#include <string>
#include <vector>

#include "plotter/core/profiles.h"

namespace pendrake_test {

inline void Labelled_Prf(bremtok::pendrake::Diffraction_Pattern_Type& p, bremtok::pendrake::Profile_Info& info,
                         float lo, float hi, int n, const std::vector<float>& positions)
{
    p.Scattering_Variable = "2theta";
    p.X.clear(), p.Y.clear(), p.Ycalc.clear();
    for (int i = 0; i <= n; ++i) {
        const float x = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(n);
        p.X.push_back(x);
        p.Y.push_back(100.0f + 10.0f * x);
        p.Ycalc.push_back(100.0f + 10.0f * x);
    }
    p.Num_Points = static_cast<int>(p.X.size());
    p.X_Min = lo, p.X_Max = hi;
    p.X_Allocated = p.Y_Allocated = p.Y_Given = p.Ycalc_Allocated = true;
    halvane::patterns::Set_Intensity_Range(p);
    info.File_Name = "labels.prf";
    info.File_Kind = "PRF";
    info.Num_Phases = 1;
    info.Num_Refl = static_cast<int>(positions.size());
    info.Refl_Phase.deallocate(), info.Refl_Phase.allocate(info.Num_Refl);
    info.Refl_Pos.deallocate(), info.Refl_Pos.allocate(info.Num_Refl);
    info.Refl_Label.deallocate(), info.Refl_Label.allocate(info.Num_Refl);
    for (int j = 1; j <= info.Num_Refl; ++j) {
        info.Refl_Pos(j) = positions[static_cast<std::size_t>(j - 1)];
        info.Refl_Phase(j) = 1;
        info.Refl_Label(j) = " (  " + std::to_string(j) + "  0  0)";
    }
}

}  // namespace pendrake_test
