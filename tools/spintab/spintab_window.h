// Spintab, the magnetic symmetry calculator: its window, message loop and output file
// Shubdex.txt. Only kit calls; the loop runs on whichever back end the program links.
#pragma once

#include <string>

#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/magnetic_space_group_type.h"
#include "kit/kit.h"
#include "tools/spintab/output_text.h"

namespace bremtok::spintab {

inline constexpr std::string_view Output_File_Name = "Shubdex.txt";

struct Spintab_State {
    Output_Text out;
    bool write = false;          // the output file is open
    bool first_opening = true;   // not yet created in this run
    int unit = 0;                // of the output file while open
    halvane::magnetic::Magnetic_Space_Group_Type working, current;
    halvane::cells::Cell_Type cell;
    std::string system_tag;      // "WIND" or "UNIX"
};

// Opens the window and reads the database; false (the window closed again) when the database
// cannot be read, after its error box.
bool Open_Spintab(Spintab_State& s);
// One message: the output file follows its check box, then a push button runs its action;
// false, the output file closed, for a close request or "Exit".
bool Serve_Spintab_Message(Spintab_State& s, int kind, const kit::Message& m);
// The message loop until a close request or "Exit".
void Run_Spintab(Spintab_State& s);
// Both, then the window closed: the program.
void Spintab_Main();

}  // namespace bremtok::spintab
