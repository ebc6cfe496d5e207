// Sgprobe's reflection files: a powder list of integrated intensities, a single-crystal list in
// fixed columns, in free format or as a CIF reflection loop; and the two CIF look-ups of Browse.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sgprobe/settings.h"

namespace bremtok::sgprobe {

// The reflections read, in file order; Good is set by the test.
struct Reflection_Data {
    std::vector<std::array<int, 3>> Hkl;
    std::vector<float> Intensity, Sigma, Two_Theta, Fwhm;
    std::vector<std::int16_t> Good;
    int N_Refl = 0;
    float I_Max = 0.0f;
};

// Room for the reflections of a file of n lines.
inline std::size_t Reflection_Capacity(std::size_t n) { return std::max<std::size_t>(n, 99) + 1; }

// The name Run opens: ".hkl" appended when a non-CIF name has no ".".
std::string Reflection_File_Name(const Sgprobe_Settings& s);

// Reads the lines in the layout the settings choose (a powder list also replaces Title), one
// reflection a line, every field read whole by the reading layer; the error box's text when the
// reading ends the test (naming the file, the line, the field and the word), else empty. file is
// the name the messages give; unended: the last line has no line end.
std::string Read_Reflections(std::span<const std::string> lines, std::string_view file, Sgprobe_Settings& s,
                             Reflection_Data& data, bool unended = false);

// The value of "_diffrn_radiation_wavelength" (key "wave") or "_symmetry_cell_setting" (key
// "symmetry"), any case, 64 characters: blank when absent, "?" or empty, its apostrophes off;
// a wavelength written as a loop whose identifier item follows it gives its first row's value.
// Other keys leave value untouched.
void Read_CIF_Item(std::span<const std::string> lines, std::string_view key, std::string& value);

}  // namespace bremtok::sgprobe
