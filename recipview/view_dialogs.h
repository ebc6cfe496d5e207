// Latview's view settings dialogs: the zone axis of a chosen plane view (105), the resolution
// circles of the plane view with their colours (103, its own message loop), the resolution limit,
// d_max and wavelength (110) and the box of the 3D view (116); with the commands that open them.
#pragma once

namespace bremtok::latview {

// -1 cancelled, blank or fewer than three numbers; 0 a zone plane found (View_Direction 4);
// 1 no plane for the axis.
int Ask_Zone_Axis();
void Edit_Resolution_Circles();
// -1 cancelled (or a d_min of 0 or less refused), 0 accepted.
int Edit_Resolution();
int Edit_View_Box();

// Each dialog's two halves about its show: loaded and filled, then read back (as its button
// left it) and unloaded; the circles' own loop runs in its second half.
void Fill_Zone_Axis_Dialog();
int Take_Zone_Axis_Dialog();
void Fill_Circles_Dialog();
void Serve_Circles_Dialog();
void Fill_Resolution_Dialog();
int Take_Resolution_Dialog();
void Fill_View_Box_Dialog();
int Take_View_Box_Dialog();

// The commands: "Resolution circles", "Change d_min", "Setting Limits in XYZ", "View on User choice".
void Command_Resolution_Circles();
void Command_Change_D_Min();
void Command_XYZ_Limits();
void Command_User_Plane();

}  // namespace bremtok::latview
