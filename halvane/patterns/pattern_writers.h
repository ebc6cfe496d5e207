// Writers of observed-pattern files (INSTR=0, INSTR=5, XYDATA) over an abscissa window with
// excluded points, and a background from polynomial coefficients.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "halvane/patterns/diffraction_pattern.h"

namespace halvane::patterns {

// Shared arguments: exclusion (entry i true excludes point i, entries past its end keep the
// point), x_min and x_max bound the window (limits outside the data are ignored). The INSTR0
// and INSTR5 writers store the mean of the kept neighbours into Y of each excluded interior
// point. A pattern without points, or a window with x min above x max, sets the error and
// writes no file. The file replaces any old one only once it is complete.
void Write_Pattern_INSTR0(std::string_view file_name, Diffraction_Pattern_Type& pattern,
                          const std::vector<bool>* exclusion = nullptr, std::optional<float> x_min = std::nullopt,
                          std::optional<float> x_max = std::nullopt);

// With variances present the block of standard deviations follows the intensities.
void Write_Pattern_INSTR5(std::string_view file_name, Diffraction_Pattern_Type& pattern,
                          const std::vector<bool>* exclusion = nullptr, std::optional<float> x_min = std::nullopt,
                          std::optional<float> x_max = std::nullopt, std::optional<bool> variances = std::nullopt);

// One line per kept point; the excluded point numbers are listed in a comment.
void Write_Pattern_XYSigma(std::string_view file_name, Diffraction_Pattern_Type& pattern,
                           const std::vector<bool>* exclusion = nullptr, std::optional<float> x_min = std::nullopt,
                           std::optional<float> x_max = std::nullopt);

// Background(i) = sum of c(j) (X(i)/x0 - 1)^(j-1), j = 1..n; the presence flags stay as they are.
void Set_Background_From_Polynomial(Diffraction_Pattern_Type& pattern, float x0, std::span<const float> c, int n);

}  // namespace halvane::patterns
