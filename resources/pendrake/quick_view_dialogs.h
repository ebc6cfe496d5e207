// Pendrake's Quick View window: its menu entry, the commands of its tool bar (30105) and the
// progress dialog (120) of a directory scan.
#pragma once

#include "kit/kit.h"
#include "resources/pendrake/quick_view_pictures.h"
#include "resources/pendrake/window_commands.h"

namespace bremtok::resources::pendrake {

inline constexpr int Toolbar_Quick_View = 30105;
inline constexpr int Cmd_QV_Directory = 40127, Cmd_QV_Previous = 40103, Cmd_QV_Next = 40131;
inline constexpr int Cmd_QV_To_Main = 40126, Cmd_QV_Close = 40114;
inline constexpr int QV_Commands[] = {Cmd_QV_Directory, Cmd_QV_Previous, Cmd_QV_Next, Cmd_QV_To_Main, Cmd_QV_Close};

// The tool bar's buttons in order, with their tool tips; no menu holds their commands, so each
// gives its status-bar hint.
inline constexpr kit::Tool_Item_Template Toolbar_30105_Items[] = {
    {Cmd_QV_Directory, QV_Directory_Picture, "Select the directory to view", "Select the directory to view"},
    {Cmd_QV_Previous, QV_Previous_Picture, "Previous file", "Previous file"},
    {Cmd_QV_Next, QV_Next_Picture, "Next file", "Next file"},
    {Cmd_QV_To_Main, QV_To_Main_Picture, "Set PRF file to Main Window", "Set PRF file to Main Window"},
    {Cmd_QV_Close, QV_Close_Picture, "Close QuickView PRF window", "Close QuickView PRF window"},
};
// The status bar's fields: the file, its place in the list, the pointer's x and y.
inline constexpr int Quick_View_Status_Widths[] = {750, 80, 100, -1};

inline constexpr int Dialog_Progress = 120;
inline constexpr int Progress_Bar = 1221;

inline constexpr kit::Field_Template Dialog_120_Fields[] = {
    {-1, kit::Field_Kind::Label, "Reading files ..."},
    {Progress_Bar, kit::Field_Kind::Progress_Bar, ""},
};

inline constexpr kit::Dialog_Template Quick_View_Dialogs[] = {
    {Dialog_Progress, "Progress", Dialog_120_Fields},
};

}  // namespace bremtok::resources::pendrake
