// What the 2D-detector grid's tests and benchmark share: an omega scan of a flat square detector
// (488 mm, 1 mm pixels) of a cubic crystal (a = 5 angstrom, UB = 0.2 I, lambda 1) at gamma 35,
// the Bragg angle of |h| = 3, made the mode's shown numor with its orientation and geometry.
#pragma once

#include <functional>

#include "halvane/fitting/diffractometer/detector_pixels.h"
#include "halvane/patterns/numor_instrument.h"
#include "plotter/detector/detector_state.h"

namespace detector_test {

// Frames at omega0 + step (k - 1); the count of pixel (column, row) of frame k is counts(column,
// row, k), asked once the frame's angles are in place.
inline void Shown_Omega_Scan(int side, int frames, float omega0, float step,
                             const std::function<float(int, int, int)>& counts)
{
    namespace pt = halvane::patterns;
    pt::Set_Current_UB_Matrix(1.0f, {{{0.2f, 0.0f, 0.0f}, {0.0f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.2f}}});
    halvane::sxtal::Set_Detector_Geometry(488.0f, 1.0f, 1.0f, side, side, 2);
    bremtok::pendrake::Detector2D_State& s = bremtok::pendrake::Detector2D();
    s.Numors2D.assign(1, pt::SXTAL_Numor_Type{});
    pt::SXTAL_Numor_Type& n = s.Numors2D[0];
    pt::Init_SXTAL_Numor(n, 4, side * side, frames);
    n.Numor = 1;
    n.N_Frames = frames;
    n.Scan_Type = "omega";
    n.Angles = {0.0f, 0.0f, 0.0f, 35.0f, 0.0f};
    s.NumorIndex = 1;
    for (int k = 1; k <= frames; ++k) n.Frame_Values(4, k) = omega0 + step * static_cast<float>(k - 1);
    for (int k = 1; k <= frames; ++k)
        for (int y = 1; y <= side; ++y)
            for (int x = 1; x <= side; ++x) n.Counts((y - 1) * side + x, k) = counts(x, y, k);
}

}  // namespace detector_test
