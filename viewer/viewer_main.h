// The viewer program: the file of its command line, the main window with its menu and two tool
// bars, the splash picture, the view panel that holds the GL picture, and the one message loop that turns drags into
// rotation, zoom or panning, runs the commands and, in the READ CONTINUOUS mode, follows a file
// another program rewrites.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "halvane/base/math3d.h"
#include "kit/kit.h"

namespace bremtok::vistrom {

struct Viewer_State {
    std::string Structure_File;
    std::string Os_Tag;
    char Path_Sep = '/';
    std::string Suite_Dir;
    int Mouse_Mode = 1;  // 1 rotate, 2 zoom, 3 pan
    bool Read_Continuous = false;
    bool Dragging = false;
    int Last_X = 0, Last_Y = 0;
    halvane::math3d::Vec3_SP Last_Point{};
    bool Editor_Open = false;
    int Child_Window = 0;    // the editor or the moment listing
    int Picture_Window = 0;  // the view panel's GL picture, as a GL window
    // The file as last read in the READ CONTINUOUS mode: size and modification time; as last
    // seen, and for how many turns since it has stood so.
    std::int64_t Read_Size = -1;
    std::int64_t Read_Time = 0;
    std::int64_t Seen_Size = -1;
    std::int64_t Seen_Time = 0;
    int Stable_Turns = 0;
    std::string Own_Dir;  // private, for the splash picture and the listing, removed at the end
    bool Running = true;
    bool Painted = false;  // the picture's context exists
    bool Stale = false;    // lists were compiled without the picture's context
    bool Panel_Shown = false;  // the view panel, which its close box hides
};
Viewer_State& Viewer();

// The command line's name: quotes and leading blanks dropped, ".vsr" appended unless the
// upper-case name holds ".VSR" or ".KVF".
std::string Structure_Name(std::string_view argument);
void Viewer_Main(int argc, char** argv);
// Everything before the loop: the kit, the windows, the dialogs and the file of the command line.
void Start_Viewer(int argc, char** argv);
// One message of the loop (after it the scene is drawn again).
void Viewer_Message(int kind, const kit::Message& message);
void Viewer_Command(int command);
// An idle turn of the READ CONTINUOUS mode (a timer's, every 50 ms): the file is read again
// when its size or time changed and it is whole (unchanged for a turn and ending with a line
// end, or unchanged for Unended_Turns turns without one); true when it was read. A whole file
// that is refused, or read with a warning, says so in a box.
inline constexpr int Unended_Turns = 20;
bool Continuous_Turn();
void Redraw();
// The picture's context made current for the model's list compilations (Stale when it cannot be).
void Select_Picture();
// Help: Vistrom's page of the suite's documents in the kit's help window, or a box naming it missing.
void Open_Help_File();
// Ends the program's own things: the listing's private folder.
void End_Viewer();

}  // namespace bremtok::vistrom
