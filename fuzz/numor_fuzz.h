// Helpers of the numor fuzz targets: the input as a numor file read by instrument name, and the
// promises every read keeps (arrays of the sizes the record gives, the error pair set otherwise).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "halvane/patterns/numor_blocks.h"
#include "halvane/patterns/numor_sxtal.h"
#include "halvane/patterns/powder_numors.h"

namespace bremtok_fuzz {

inline void Check_Powder_Numor(const halvane::patterns::Powder_Numor_Type& n)
{
    Check(n.Header.str().size() == 32 && n.Title.str().size() == 32, "a record text changed its length");
    Check(!halvane::patterns::Header_Only, "the header-only flag left set");
    if (n.Counts.allocated())
        Check(n.Counts.extent(1) == n.N_Pixels || n.Counts.size() == 0, "counts of another size than N_Pixels");
}

inline void Check_SXTAL_Numor(const halvane::patterns::SXTAL_Numor_Type& n)
{
    Check(n.Header.str().size() == 32 && n.Scan_Type.str().size() == 8, "a record text changed its length");
    Check(!halvane::patterns::Header_Only, "the header-only flag left set");
    if (n.Counts.allocated() && n.Counts.size() > 0)
        Check(n.Counts.extent(1) == n.N_Pixels, "counts of another size than N_Pixels");
    if (!n.Selected_Frames.empty() && n.Counts.allocated())
        Check(n.Counts.extent(2) == static_cast<int>(n.Selected_Frames.size()),
              "frame columns beside the selection");
}

inline int Fuzz_Powder_Numor(const std::uint8_t* data, std::size_t size, std::string_view instrument)
{
    const std::string name = Input_File(data, size, ".num") + ".num";
    for (const bool header_only : {false, true}) {
        halvane::patterns::Powder_Numor_Type n;
        halvane::patterns::Read_Powder_Numor(name, instrument, n, header_only);
        Check_Powder_Numor(n);
    }
    return 0;
}

}  // namespace bremtok_fuzz
