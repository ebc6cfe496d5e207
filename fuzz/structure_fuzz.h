// Helpers of the structure-file fuzz targets: the input as the dispatcher's 132-character
// lines, and the checks every reader's records must pass.
#pragma once

#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/fixed_text.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/structure/structure_file_state.h"

namespace bremtok_fuzz {

inline std::vector<std::string> Structure_Lines(std::string_view input)
{
    std::vector<std::string> lines;
    for (std::string_view l : Lines(input)) {
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.push_back(halvane::text::Pad(l, 132));
    }
    return lines;
}

// An atom list as the readers leave it: the count within the records, every text its length.
inline void Check_Atoms(const halvane::atoms::Atom_List_Type& list)
{
    Check(list.Num_Atoms >= 0 && static_cast<std::size_t>(list.Num_Atoms) <= list.Atoms.size(),
          "an atom list counts more atoms than it holds");
    for (const auto& a : list.Atoms) {
        Check(a.Label.str().size() == 20 && a.Chem_Symbol.str().size() == 2 && a.Sfac_Symbol.str().size() == 4,
              "an atom text lost its declared length");
        Check(a.U_Kind.str().size() == 4 && a.Thermal_Kind.str().size() == 5 && a.Info.str().size() == 40,
              "an atom text lost its declared length");
    }
}

inline void Check_Message()
{
    using namespace halvane::structure_files;
    Check(Structure_File_Message.str().size() == Structure_File_Message.value.size(), "the structure-file message lost its length");
}

}  // namespace bremtok_fuzz
