// Molecule blocks of the general input file.
#include "halvane/structure/kvf_molecules.h"

#include <algorithm>

#include "halvane/base/string_basics.h"
#include "halvane/structure/kvf_structure.h"

namespace halvane::structure_files {

void Read_KVF_Molecules(std::span<const std::string> lines, int n, Molecular_Crystal_Type& crystal,
                        std::optional<int> phase)
{
    lines = lines.first(static_cast<std::size_t>(std::clamp<long>(n, 0, static_cast<long>(lines.size()))));
    int first = 1, last = 0;
    if (!Get_KVF_Phase_Range(lines, static_cast<int>(lines.size()), phase.value_or(1), first, last)) return;
    if (last < first) return;
    bool molecule_lines = false;
    for (int i = first; i <= last && !molecule_lines; ++i) {
        const std::string line = strings::U_Case(text::Pad(text::Adjust_Left(lines[static_cast<std::size_t>(i - 1)]), 132));
        molecule_lines = !text::Is_Blank(line) && line[0] != '!' && text::Index(line, "MOLE") > 0;
    }
    if (!molecule_lines) return;
    crystal.Molecules.clear();
    crystal.N_Mol = 0;
    Set_Structure_File_Error(" => MOLE/MOLEX blocks cannot be read yet: this library has no molecule reader");
}

}  // namespace halvane::structure_files
