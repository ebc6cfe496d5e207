// Readers of observed-pattern files, one per format: each takes a unit open at the file's first
// record, clears the pattern module's error pair, allocates and fills the pattern with
// variances in Sigma, reports a failure through the pair and leaves the unit open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "halvane/patterns/diffraction_pattern.h"

namespace halvane::patterns {

// The library's free format: comment header, range record (or BANK record), free intensities.
void Read_Pattern_Free(int unit, Diffraction_Pattern_Type& pattern);

// Columns of x, intensity, standard deviation (and calculated intensity): XYDATA, free-header
// and, with gr set, G(r) files. header (its size() its declared length) gets the header records,
// each trimmed and followed by a NUL.
void Read_Pattern_XYSigma(int unit, Diffraction_Pattern_Type& pattern, bool gr = false,
                          std::string* header = nullptr);

// Instrument layouts: W4K (H6W, 9K5, H95), its older form, R7M (M73), H97, DMC (HRPT).
void Read_Pattern_W4K(int unit, Diffraction_Pattern_Type& pattern);
void Read_Pattern_W4K_Old(int unit, Diffraction_Pattern_Type& pattern);
void Read_Pattern_R7M(int unit, Diffraction_Pattern_Type& pattern);
void Read_Pattern_H97(int unit, Diffraction_Pattern_Type& pattern);
void Read_Pattern_DMC(int unit, Diffraction_Pattern_Type& pattern);

// NLS files: a record of ten intensities, then one of their ten standard deviations.
void Read_Pattern_NLS(int unit, Diffraction_Pattern_Type& pattern);

// One bank of a GSAS file: constant wavelength (mode absent, bank 1) or time of flight (mode
// present; its characters from the fourth on give the bank, 1 when absent or unreadable).
void Read_Pattern_GSAS(int unit, Diffraction_Pattern_Type& pattern,
                       std::optional<std::string_view> mode = std::nullopt);

}  // namespace halvane::patterns
