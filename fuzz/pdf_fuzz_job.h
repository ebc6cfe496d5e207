// The job lines of the pair-distribution fuzz targets: the input's lines whole as the reader
// keeps them, with restraint files (they name other files) and SUPCEL multipliers above 2 (one
// input could ask for millions of atoms) blanked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/program.h"
#include "halvane/base/string_basics.h"
#include "halvane/structure/file_lines.h"
#include "pairdist/kvf_reader.h"
#include "pairdist/pdf_job.h"
#include "pairdist/refinement_setup.h"

namespace bremtok_fuzz {

inline bool PDF_Line_Left_Out(const std::string& line, bool restraint_files)
{
    const std::string key = halvane::strings::U_Case(halvane::text::Adjust_Left(line));
    if (!restraint_files && key.rfind("RESTR_FILE", 0) == 0) return true;
    if (key.rfind("SUPCEL", 0) != 0) return false;
    for (std::size_t i = 6; i < key.size(); ++i)
        if (key[i] >= '0' && key[i] <= '9' && (key[i] > '2' || (i + 1 < key.size() && key[i + 1] >= '0' && key[i + 1] <= '9')))
            return true;
    return false;
}

// A fresh job whose Input_Lines are the lines of the text; restraint files are left out unless
// a target lays out the file it names.
inline void New_PDF_Fuzz_Job(std::string_view text, bool restraint_files = false)
{
    namespace sf = halvane::structure_files;
    bremtok::pairdist::New_PDF_Job();
    sf::File_Lines_Type& lines = bremtok::pairdist::Job().Input_Lines;
    for (const std::string_view l : Lines(text)) {
        std::string line = sf::Whole_Line(l);
        if (PDF_Line_Left_Out(line, restraint_files)) line = std::string(sf::File_Line_Length, ' ');
        lines.Lines.push_back(std::move(line));
    }
    lines.Num_Lines = static_cast<std::int32_t>(lines.Lines.size());
}

inline void New_PDF_Fuzz_Job(const std::uint8_t* data, std::size_t size) { New_PDF_Fuzz_Job(As_Text(data, size)); }

// The job read as Read_PDF_Kvf reads it and the fit set up from it; false when the reader
// refused the job or the program stopped (with a status that is not 0).
inline bool Set_Up_PDF_Fit()
{
    namespace pd = bremtok::pairdist;
    try {
        bool ok = false;
        pd::Read_PDF_Kvf_Lines("fuzz", "KVF", ok);
        if (!ok) return false;
        bool requested = false;
        pd::Set_Refinement_Parameters(requested);
    } catch (const halvane::program::Program_Stop& stop) {
        Check(stop.status != 0, "a fatal stop with status 0");
        return false;
    }
    return true;
}

}  // namespace bremtok_fuzz
