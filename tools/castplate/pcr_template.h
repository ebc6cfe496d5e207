// The magnetic control-file template Castplate writes for one magnetic CIF file: the
// instrument values of inst_pcr.inf and the writer of the template lines.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/magnetic_space_group_type.h"

namespace bremtok::castplate {

inline constexpr std::string_view Instrument_File_Name = "inst_pcr.inf";

struct Pcr_Instrument {
    float lambda = 1.56f;
    float thmin = 2.0f, step = 0.02f, thmax = 130.0f;
    float u = 0.176002f, v = -0.197806f, w = 0.091452f, x = 0.0f, y = 0.030076f;
    int instrm = 0;  // read and kept; no line of the template depends on it
};

// The values from the lines of an instrument file, starting from the defaults: a line's keyword
// (its text before the first blank, after leading blanks, in any case) selects what its values
// set; a keyword whose values do not read is set back to its defaults; later lines win.
Pcr_Instrument Instrument_From_Lines(std::span<const std::string> lines);

// The values of the named file, or the defaults when there is none. False when the file exists
// but cannot be opened (the defaults then stand) or a line cannot be read (which ends the
// reading: the lines before it stand).
bool Read_Instrument_File(std::string_view file_name, Pcr_Instrument& values);

// Writes the whole template on unit (open for writing; it is not closed here) from the file
// code (the magnetic CIF name without its ".mcif"), the cell, the magnetic group and the atoms,
// with the instrument values given. Counts beyond the lists the records hold are cut to them.
void Write_Mag_Pcr_Template(std::string_view file_code, int unit, const halvane::cells::Cell_Type& cell,
                            const halvane::magnetic::Magnetic_Space_Group_Type& g,
                            const halvane::atoms::Magnetic_Atom_List_Type& atom_list, const Pcr_Instrument& values);

// The same with the values of inst_pcr.inf in the working directory, read again at every call;
// false when that file exists but cannot be read whole (see Read_Instrument_File).
bool Write_Mag_Pcr_Template(std::string_view file_code, int unit, const halvane::cells::Cell_Type& cell,
                            const halvane::magnetic::Magnetic_Space_Group_Type& g,
                            const halvane::atoms::Magnetic_Atom_List_Type& atom_list);

}  // namespace bremtok::castplate
