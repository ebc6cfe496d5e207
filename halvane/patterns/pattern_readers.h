// Readers of observed-pattern files, one per format: each takes a unit open at the file's first
// record, clears the pattern module's error pair, allocates and fills the pattern with
// variances in Sigma, reports a failure through the pair and leaves the unit open.
#pragma once

#include <optional>
#include <span>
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

namespace halvane::patterns {

// Socabim UXD: keyword header, then the first range of counts or count rates (with or without
// an angle column, separated by a tab, ";", "," or blanks). X runs from _START by _STEPSIZE.
void Read_UXD_Pattern(int unit, Diffraction_Pattern_Type& pattern);

// A title, three skipped records, start, step and end, then pairs of counting time and counts
// (5(f6.0,f10.0)) normalised to the mean time.
void Read_Time_Variable_Pattern(int unit, Diffraction_Pattern_Type& pattern);

// PANalytical exports: CSV, UDF, JCP and XRDML (the XRDML reader rewinds the unit once).
void Read_CSV_Pattern(int unit, Diffraction_Pattern_Type& pattern);
void Read_UDF_Pattern(int unit, Diffraction_Pattern_Type& pattern);
void Read_JCP_Pattern(int unit, Diffraction_Pattern_Type& pattern);
void Read_XRDML_Pattern(int unit, Diffraction_Pattern_Type& pattern);

// Background by linear interpolation between n points (point_x ascending); may append a point
// at X_Max, so both arrays need room for n + 1 values.
void Set_Background_From_Points(Diffraction_Pattern_Type& pattern, std::span<float> point_y,
                                std::span<float> point_x, int& n);

}  // namespace halvane::patterns
