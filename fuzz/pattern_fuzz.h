// Helpers of the pattern-module fuzz targets: the input as a file read by format name, and the
// promises every read keeps (points within the arrays, the error pair set or a usable pattern).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "halvane/patterns/pattern_file.h"

namespace bremtok_fuzz {

inline void Check_Pattern(const halvane::patterns::Diffraction_Pattern_Type& p)
{
    if (halvane::patterns::Patterns_Error) return;
    const auto n = static_cast<std::size_t>(p.Num_Points);
    Check(p.Num_Points >= 0, "a negative point count without an error");
    Check(n <= p.X.size() && n <= p.Y.size() && n <= p.Sigma.size(), "points beyond the arrays");
}

// Reads the input as a file with the extension through Read_Pattern_File by mode.
inline int Fuzz_Pattern_File(const std::uint8_t* data, std::size_t size, std::optional<std::string_view> mode,
                             const std::string& ext = ".dat")
{
    const std::string name = Input_File(data, size, ext) + ext;
    halvane::patterns::Diffraction_Pattern_Type p;
    std::string header(256, ' ');
    halvane::patterns::Read_Pattern_File(name, p, mode, &header);
    Check_Pattern(p);
    Check(header.size() == 256, "the header text changed its length");
    return 0;
}

}  // namespace bremtok_fuzz
