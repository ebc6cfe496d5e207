// Helpers of the refinement-code fuzz targets: fresh code tables, the input as instruction
// lines, and the check every coded record must pass after a line.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/words.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/structure/file_lines.h"

namespace bremtok_fuzz {

inline void Fresh_Code_Tables(int capacity)
{
    namespace hc = halvane::codes;
    hc::Param_Count = 0;
    hc::Constraint_Count = 0;
    hc::Allocate_Parameter_Vectors(capacity);
    hc::Clear_Codes_Error();
}

// The input's lines as a file's instruction lines, 256 characters each.
inline halvane::structure_files::File_Lines_Type Instruction_File(std::string_view input)
{
    halvane::structure_files::File_Lines_Type file;
    for (std::string_view l : Lines(input)) file.Lines.push_back(halvane::text::Pad(l, 256));
    file.Num_Lines = static_cast<int>(file.Lines.size());
    return file;
}

// A line without its first word, as an EQUAL reader is handed it.
inline std::string After_First_Word(const std::string& line)
{
    std::string text = halvane::text::Pad(line, 132);
    halvane::strings::Cut_String(text);
    return text;
}

// The codes of a record: each within 0..Param_Count, and each of 1..Param_Count present.
inline void Check_Dense(const std::vector<int>& codes)
{
    namespace hc = halvane::codes;
    Check(hc::Param_Count >= 0 && hc::Param_Count <= hc::Param_Capacity, "Param_Count beyond the vectors");
    std::vector<char> carried(static_cast<std::size_t>(std::max(hc::Param_Count, 0)) + 1, 0);
    for (int c : codes) {
        Check(c >= 0 && c <= hc::Param_Count, "a field carries a number beyond Param_Count");
        if (c >= 0 && c <= hc::Param_Count) carried[static_cast<std::size_t>(c)] = 1;
    }
    for (int k = 1; k <= hc::Param_Count; ++k) Check(carried[static_cast<std::size_t>(k)], "a parameter no field carries");
    for (int k = 1; k <= hc::Param_Capacity; ++k) Check(hc::Param_Name(k).str().size() == 20, "a name lost its length");
    Check(hc::Codes_Error_Message.str().size() == hc::Codes_Error_Message.length(), "the message lost its length");
}

}  // namespace bremtok_fuzz
