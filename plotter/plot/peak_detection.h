// Peaks, satellites and background points of a pattern found without clicks, on the smoothed
// first derivative of the pattern resampled twice as fine, in single precision; nothing is
// written (the peak lists' savers write files when asked).
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/patterns/diffraction_pattern.h"

namespace bremtok::pendrake {

// The parameters the detection dialogs edit; they keep their values until the program ends.
struct Detection_Parameters {
    // The smallest prominence of a peak, as a fraction of the background under it.
    float peak_threshold = 1.0f;
    float shoulder_threshold = 2.0f;
    float bkg_threshold = 0.05f;
    int iterations = 3;
    int peak_type = 1;  // 1 single peaks; 2, 3, 4 copper, molybdenum, cobalt K-alpha doublets
};
Detection_Parameters& Detection();

// The last run's outcome: the callers test the flag right after the call and show the text.
inline bool Detect_Error = false;
inline halvane::text::Fixed_Text<120> Detect_Error_Text;

// Owned by the caller; a run that fails or keeps no peak leaves it as it was.
struct Detected_Peaks {
    int Num = 0;
    std::vector<float> Position, Intensity, Background;
};

// mode "satellites" (observed - calculated + background), "background", any other text peaks.
void Detect_Peaks_Background(const halvane::patterns::Diffraction_Pattern_Type& pattern, float x_min,
                             float x_max, std::string_view mode, Detected_Peaks& result);

// The window's n points resampled through their spline on 2n - 1 points (n >= 2), the last
// fine point the last window point: the first step of a run.
void Resample_Fine(std::span<const float> xw, std::span<const float> yw, std::vector<float>& xf,
                   std::vector<float>& yf);

// Exchange sort of positions(1..n) ascending, every exchange applied to values and extra; equal
// positions are never exchanged.
void Sort_Peaks(std::span<float> positions, std::span<float> values, int n,
                std::optional<std::span<float>> extra = std::nullopt);
void Sort_Peaks(std::span<float> positions, std::span<float> values, int n, std::span<int> extra);

}  // namespace bremtok::pendrake
