// Fuzz target: the control-file phase reader over outside text, phases 1 to 3. Input: the
// lines of a control file.
//
// Damage table: the phase block of a control file read as a structure (Phasemill's list)
//   run: Phasemill mill.buf
//   fixture: pcr_phase
//   damage: phase.pcr
//   outputs: mill.pcr
//   texts: 1 3 5 9 10 13 15
#include <string>
#include <vector>

#include "fuzz/structure_fuzz.h"
#include "halvane/structure/pcr_phase.h"

namespace sf = halvane::structure_files;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> lines = bremtok_fuzz::Structure_Lines(bremtok_fuzz::As_Text(data, size));
    for (int phase = 1; phase <= 3; ++phase) {
        halvane::cells::Cell_Type cell;
        halvane::symmetry::Space_Group_Type spg;
        halvane::atoms::Atom_List_Type atoms;
        sf::Get_Pcr_Phase_Structure(lines, static_cast<int>(lines.size()), cell, spg, atoms, std::nullopt, phase);
        bremtok_fuzz::Check_Atoms(atoms);
        bremtok_fuzz::Check_Message();
        bremtok_fuzz::Check(static_cast<std::size_t>(atoms.Num_Atoms) == atoms.Atoms.size(),
                            "a control-file phase holds another number of records than its count");
    }
    return 0;
}
