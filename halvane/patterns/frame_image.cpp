/*
 * Copies one frame's column of counts into a two-dimensional detector image, turned or mirrored by
 * orientation, then scales it by the efficiencies on request. The detector size and efficiency
 * table come from the shared Current_Instrument, which must describe the numor's instrument before
 * the call. All sizes are checked before the first write.
 */
#include "halvane/patterns/frame_image.h"

#include <string>

#include "halvane/patterns/numor_instrument.h"

namespace halvane::patterns {

void Get_Frame_Image(int frame, int orientation, const SXTAL_Numor_Type& numor, arrays::Array<float, 2>& image,
                     std::optional<bool> efficiency)
{
    const int h_cells = Current_Instrument.horiz_pxel, v_cells = Current_Instrument.vert_pxel;
    const bool correct = efficiency.value_or(false);
    const auto& alphas = Current_Instrument.det_alphas;
    const bool fits = h_cells >= 0 && v_cells >= 0 && image.allocated() && image.extent(1) >= h_cells &&
                      image.extent(2) >= v_cells && numor.Counts.allocated() && frame >= 1 &&
                      frame <= numor.Counts.extent(2) &&
                      numor.Counts.extent(1) >= static_cast<long long>(h_cells) * v_cells;
    // Compared with the image, not the detector, because the correction below runs over the
    // image's whole extent, which may be larger.
    const bool alphas_fit = !correct || (alphas.allocated() && alphas.extent(1) >= image.extent(1) &&
                                         alphas.extent(2) >= image.extent(2));
    if (!fits || !alphas_fit) {
        Set_Numor_Error(" Frame " + std::to_string(frame) + " does not fit the detector of the current instrument");
        return;
    }
    auto c = [&](long long k) { return numor.Counts(static_cast<int>(k), frame); };
    for (int v = 1; v <= v_cells; ++v)
        for (int h = 1; h <= h_cells; ++h) {
            // Counts run along h first: with 4 by 3 cells, h = 2, v = 3 reads count 10.
            const long long by_rows = static_cast<long long>(v - 1) * h_cells + h;
            switch (orientation) {
            case 1:
            case 2: image(h, v) = c(by_rows); break;
            // Here counts run along v first and h is mirrored: with 4 by 3 cells, h = 2, v = 3
            // puts count 6 into image(3, 3).
            case 3: image(h_cells + 1 - h, v) = c(static_cast<long long>(h - 1) * v_cells + v); break;
            case 4: image(h_cells + 1 - h, v_cells + 1 - v) = c(by_rows); break;
            default: break;
            }
        }
    if (correct)
        for (int v = 1; v <= image.extent(2); ++v)
            for (int h = 1; h <= image.extent(1); ++h) image(h, v) *= alphas(h, v);
}

}  // namespace halvane::patterns
