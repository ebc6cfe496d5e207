// Phasemill's program state, its command line and the .buf list of structure files.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bremtok::phasemill {

inline constexpr int Max_Phases = 16;             // the job model's phase slots

struct Phasemill_State {
    std::array<std::string, Max_Phases + 1> File_List;  // 0: argument 1; 1..16: one file per phase
    int Phase_Count = 0;
    bool List_Mode = false;
    std::string Stem;                  // argument 1 before ".buf" (or ".cif"), directory included
    std::string Source_Name;           // shown in the title line
    int Resolution_Kind = 0;
    std::string Resolution_File_Name;
    bool Import_Error = false;
    std::string Import_Error_Text;
    // Per phase: the atoms whose file gives no Biso, which take the default (blank when none).
    std::array<std::string, Max_Phases + 1> Default_Biso_Note;
    // Per phase: the ions of the file the scattering tables lack, taken as their neutral atoms.
    std::array<std::string, Max_Phases + 1> Neutral_Atom_Note;
    // Per phase: the warning of a file read whole whose last line has no line end (blank when none).
    std::array<std::string, Max_Phases + 1> Line_End_Warning;
};

// Argument 1: a list when it holds ".buf" (looked for first, lower case, anywhere), a CIF file
// when it holds ".cif"; sets entry 0, the stem and the mode, and in single mode entry 1, the
// count 1 and the source name. False for neither (a usage error).
bool Take_First_Argument(std::string_view argument, Phasemill_State& s);

// Up to 16 names from the list, one a line as written (whole, trailing blanks dropped; a blank
// line is a name), each echoed on the console, then the total line; a last line without its
// line end is taken and said. "" when read, else the refusal: the list cannot be opened
// (io::Cannot_Open_Message, nothing echoed) or is no text.
std::string Read_File_List(const std::string& list_name, Phasemill_State& s);

// Arguments 2 and 3 (words[1], words[2]): the kind of resolution function, one whole integer,
// and the resolution file. "" when read, else why argument 2 is no integer ("argument 2 (irf):
// "1.5" is not a whole number").
std::string Take_Resolution_Arguments(const std::vector<std::string>& words, Phasemill_State& s);

}  // namespace bremtok::phasemill
