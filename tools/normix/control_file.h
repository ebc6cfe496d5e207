// Normix's control file (.red): the positional lines, the keywords and the TWIN block.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/reading.h"
#include "tools/normix/normix_job.h"

namespace bremtok::normix {

// Lines 2 and 3 (input file and output code, read whole from column 7) and every keyword line
// after them into the settings; line 1, the title, is the caller's. A keyword is a line's first
// word, its values the words after it, each a whole number within its field's range. A file
// under three lines, a value left out or no value of its field (NaN, Inf, 1e308, a wavelength
// of 0, a layout past 9), a bad cell, a TWIN block that cannot be used, or a UB matrix without
// a wavelength give false with the program's own message and the layer's refusal after it,
// which names the file (when named), the line, the item and the word as written.
// The ranges of the keywords' values, which gnormix holds its fields to as well: what a
// transformation, a propagation vector or a scale may hold is far beyond any job's; from an
// epsilon of 0.5 every real would count as an integer.
inline constexpr halvane::reading::Range Element_Range{-100, 100, "-100 to 100"};
inline constexpr halvane::reading::Range Scale_Range{-1.0e6, 1.0e6, "-1e6 to 1e6"};
inline constexpr halvane::reading::Range Epsilon_Range{0x1p-126, 0.49, "above 0, at most 0.49"};
inline constexpr halvane::reading::Range Cell_Length_Range{0x1p-126, 1.0e4, "above 0, at most 10000 A"};
inline constexpr halvane::reading::Range Cell_Angle_Range{0x1p-126, 179.999, "above 0 and below 180 degrees"};
inline constexpr halvane::reading::Range Layout_Range{0, 9, "0 to 9"};
inline constexpr halvane::reading::Range Warning_Range{0, 1.0e6, "0 to 1e6"};

// A keyword line's first word is the keyword: a five-letter one also in a longer form
// ("TRANSF" is TRANS), a four-letter one only whole ("KVECTOR" is none), case ignored.
bool Is_Control_Keyword(std::string_view word, std::string_view keyword);

bool Read_Control_Lines(std::span<const std::string> lines, Normix_Settings& settings, std::string& message,
                        std::string_view file_name = {});

// The message of a control file with a TWIN_ubm matrix and no WAVE line: a job to complete (a
// front end shows it, and says it at its run), not a value refused.
inline constexpr std::string_view Ub_Needs_Wavelength = " => TWIN_ubm needs a positive wavelength: give WAVE in the control file";

}  // namespace bremtok::normix
