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
// (its first word, in any case) selects what its values set, read through the reading layer
// (all of a line's values, or none: a keyword whose values do not read keeps the values before
// it); later lines win. refusal (when given) gets the first line's refusal, named with
// file_name and its line.
Pcr_Instrument Instrument_From_Lines(std::span<const std::string> lines, std::string* refusal = nullptr,
                                     std::string_view file_name = {});

// The values of the named file, or the defaults when there is none. "" when read (warning, when
// given, then says a last line without its line end was read as written), else the refusal: the
// file is no text, cannot be read, or a value of a line does not read.
std::string Read_Instrument_File(std::string_view file_name, Pcr_Instrument& values, std::string* warning = nullptr);

// Writes the whole template on unit (open for writing; it is not closed here) from the file
// code (the magnetic CIF name without its ".mcif"), the cell, the magnetic group and the atoms,
// with the instrument values given. Counts beyond the lists the records hold are cut to them.
void Write_Mag_Pcr_Template(std::string_view file_code, int unit, const halvane::cells::Cell_Type& cell,
                            const halvane::magnetic::Magnetic_Space_Group_Type& g,
                            const halvane::atoms::Magnetic_Atom_List_Type& atom_list, const Pcr_Instrument& values);

}  // namespace bremtok::castplate
