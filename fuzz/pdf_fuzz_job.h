// The job lines of the pair-distribution fuzz targets: the input's lines padded as the reader
// keeps them, with restraint files (they name other files) and SUPCEL multipliers above 2 (one
// input could ask for millions of atoms) blanked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/structure/file_lines.h"
#include "pairdist/pdf_job.h"

namespace bremtok_fuzz {

inline bool PDF_Line_Left_Out(const std::string& line)
{
    const std::string key = halvane::strings::U_Case(halvane::text::Adjust_Left(line));
    if (key.rfind("RESTR_FILE", 0) == 0) return true;
    if (key.rfind("SUPCEL", 0) != 0) return false;
    for (std::size_t i = 6; i < key.size(); ++i)
        if (key[i] >= '0' && key[i] <= '9' && (key[i] > '2' || (i + 1 < key.size() && key[i + 1] >= '0' && key[i + 1] <= '9')))
            return true;
    return false;
}

// A fresh job whose Input_Lines are the input's lines.
inline void New_PDF_Fuzz_Job(const std::uint8_t* data, std::size_t size)
{
    namespace sf = halvane::structure_files;
    bremtok::pairdist::New_PDF_Job();
    sf::File_Lines_Type& lines = bremtok::pairdist::Job().Input_Lines;
    for (const std::string_view l : Lines(As_Text(data, size))) {
        std::string line = sf::Whole_Line(l);
        if (PDF_Line_Left_Out(line)) line = std::string(sf::File_Line_Length, ' ');
        lines.Lines.push_back(std::move(line));
    }
    lines.Num_Lines = static_cast<std::int32_t>(lines.Lines.size());
}

}  // namespace bremtok_fuzz
