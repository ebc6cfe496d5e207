// Pendrake's generic graphs mode: a child window with its own menu and loop, which opens a
// generic data file (.gdf) or a sequential summary (.seq), draws it by its plot kind, prints
// and exports it. The main window's dispatcher enters it (commands 40179 and 40155).
#pragma once

#include <optional>
#include <string>

#include "kit/kit.h"

namespace bremtok::pendrake {

// Registers the mode's menu and dialog with the kit (once is enough, again is harmless).
void Register_Generic_Resources();
// The mode's window and loop until the user leaves it. Absent: the start screen; true: the open
// selector at once; false: an empty window until the first repaint.
void Generic_Graphs_Main(std::optional<bool> open_now = std::nullopt);
// Its two halves: the window opened with its menu and tool bar (false: it could not open, and
// the box said so), and one message of its loop (false: the mode is left).
bool Enter_Generic_Mode(std::optional<bool> open_now = std::nullopt);
bool Generic_Mode_Message(int kind, const kit::Message& m);
// One command of the mode's menu or tool bar; status -1 ends the loop, 1 an Open or Reload
// that failed or was cancelled, else 0.
void Generic_Menu_Command(int command, int& status);
// The selector, then the reader of the name's extension; status 0 read, 1 cancelled or failed.
void Open_Generic_File(int& status);
// The reader of a name's extension ("gdf": read again; "seq": read, or with read_file false
// the curve dialog on the tables in memory); status as Open_Generic_File's.
void Read_Generic_By_Extension(const std::string& file, bool read_file, int& status);
void Draw_Generic_Welcome();
void Redraw_Generic_Graph();
void Print_Generic_Graph();
// Command 40206: the preferences dialog of the plotting program for this window.
void Generic_Preferences();

}  // namespace bremtok::pendrake
