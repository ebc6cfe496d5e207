// The current file: its choice over the suite's input kinds or one kind, its clearing, and the
// File-menu kinds greyed by what the working directory holds.
#pragma once

#include <string>
#include <string_view>

#include "launcher/launcher_state.h"

namespace bremtok::launcher {

struct File_Kind_Item {
    std::string_view pattern;
    int item;
};
// The 37 kinds Update_File_Menus keeps current, with their File-menu items.
extern const File_Kind_Item File_Kind_Items[37];

// The selector's filter of "Search Input Files": seven kinds.
inline constexpr std::string_view Code_File_Filter =
    "Input Control Files (*.pcr)|*.pcr|Layerfit Input Files (*.lfit)|*.lfit|General Input Files (*.kvf)|*.kvf|"
    "Cristallographic Information Files (*.cif)|*.cif|Input Modegen Files (*.smb)|*.smb|Fourier Input Files (*.inp)|*.inp|"
    "General Output Information (*.out)|*.out|";

// The working directory as status field 2 shows it: whole up to 75 characters, else its first
// 5, "..." and its last 67.
std::string Directory_Display(std::string_view directory);

// Status fields 2, 4 and 6 from the state, and the items of a code lit or greyed with it.
void Show_Current_File(const Launcher_State& state);
// Remove and Edit Results, which act on the code, lit only with one.
void Show_Code_Items(const Launcher_State& state);

// Items of kinds the current directory holds enabled, the others greyed.
void Update_File_Menus();

// A selector's full name into the working directory (made current), the file, the code before
// its last dot and the type after it (upper case, cut to 5). False, nothing changed, without a
// separator.
bool Take_Selected_File(Launcher_State& state, std::string_view name);

// The selectors; a cancelled one changes nothing.
void Select_Code_File(Launcher_State& state);
void Select_File_Of_Kind(Launcher_State& state, std::string_view filter);

// Blank code and type (fields 4 and 6); the working directory and the file stay.
void Clear_Code_File(Launcher_State& state);

}  // namespace bremtok::launcher
