// Castplate's run: the names of one converted file, the .buf list, the conversion of each
// magnetic CIF file into its control-file template and the console report of the run.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/magnetic_space_group_type.h"

namespace bremtok::castplate {

inline constexpr std::size_t Max_List_Names = 600;

// The magnetic CIF file, its file code and the control file of one name (each whole, trailing
// blanks removed from the first and the last).
struct Mcif_Names {
    std::string mcif, code, pcr;
};

// t holding ".mcif" (lower case) is the file itself and its code what stands before; any
// other t is the code, and the file is t with ".mcif" added. The control file is code.pcr.
Mcif_Names Names_From(std::string_view t);

// The names of a list's lines: each line one name, whole (leading blanks and blank lines
// kept), at most the first 600.
std::vector<std::string> List_From_Lines(std::span<const std::string> lines);

// The list of the named file, read through the reading layer: "" when read (a last line without
// its line end taken and said), else why not (it cannot be opened, or is no text).
std::string Read_Mcif_List(std::string_view file_name, std::vector<std::string>& names);

struct Castplate_State {
    halvane::cells::Cell_Type cell;
    halvane::magnetic::Magnetic_Space_Group_Type group;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    std::vector<std::string> bad_files;  // trimmed magnetic CIF names whose reading failed
    int unwritten = 0;                   // templates, lists and instrument files that failed
};

// Reads one magnetic CIF file into the state's records and, when it read, writes its template
// over the control file (written beside it and renamed). A failed reading writes no template
// and leaves an existing control file as it was.
void Treat_Mcif_File(const Mcif_Names& names, Castplate_State& s);

// The whole run before the final prompt, on the console units: args are the command-line
// words after the program name. The exit status: 0 when every file was converted, else 1.
int Run_Castplate(std::span<const std::string> args);

}  // namespace bremtok::castplate
