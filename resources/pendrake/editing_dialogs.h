// Pendrake's dialogs that edit and view the loaded profiles: the excluded regions (121, 110), the
// delete, sort, offset, scaling, shift and normalisation dialogs (138, 142, 105, 154, 152, 143,
// 146), the focus, show, player and spectral-line dialogs (193, 119, 147, 191).
// Static texts have no id of their own in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"
#include "resources/pendrake/player_pictures.h"

namespace bremtok::resources::pendrake {

// The select buttons these dialogs share with the sum and multiply grids.
inline constexpr int Editing_Select_All = 1332, Editing_Deselect_All = 1333;

inline constexpr int Dialog_Add_Excluded = 121;
// The start of the region has the higher id, 1225 against 1224, so a loop over rising ids would
// read the end before the start.
inline constexpr int Add_Excluded_Grid = 1228, Add_Excluded_From = 1225, Add_Excluded_To = 1224;

// Used by the grids of 121, 105, 154 and 152, so a change to a column reaches four dialogs at
// once. The check box is column 2 counted from 0, and code that reads the selection by position
// depends on its staying there.
inline constexpr kit::Column_Template Name_Kind_Select_Columns[] = {
    {kit::Column_Kind::String, "File name"},
    {kit::Column_Kind::String, "Kind"},
    {kit::Column_Kind::Check_Box, "Select"},
};

inline constexpr kit::Field_Template Dialog_121_Fields[] = {
    {Add_Excluded_Grid, kit::Field_Kind::Grid, "", Name_Kind_Select_Columns},
    {-1, kit::Field_Kind::Label, "New excluded region:  from"},
    {Add_Excluded_From, kit::Field_Kind::Real, ""},
    {-2, kit::Field_Kind::Label, "to"},
    {Add_Excluded_To, kit::Field_Kind::Real, ""},
    {Editing_Select_All, kit::Field_Kind::Push_Button, "Selec all"},
    {Editing_Deselect_All, kit::Field_Kind::Push_Button, "Deselect all"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Admin_Excluded = 110;
inline constexpr int Admin_Excluded_Tree = 1319, Admin_Delete = 1322, Admin_Delete_All = 1323, Admin_Insert = 1324;

// Button 1 is captioned Return and there is no button 2, so code shared with other dialogs cannot
// count on a Cancel field here.
inline constexpr kit::Field_Template Dialog_110_Fields[] = {
    {Admin_Excluded_Tree, kit::Field_Kind::Tree, ""},
    {Admin_Delete, kit::Field_Kind::Push_Button, "Delete"},
    {Admin_Delete_All, kit::Field_Kind::Push_Button, "Delete all"},
    {Admin_Insert, kit::Field_Kind::Push_Button, "Insert"},
    {1, kit::Field_Kind::Push_Button, "Return"},
};

inline constexpr int Dialog_Delete_Profiles = 138;
// Deleting has its own pair of select buttons, 1409 and 1410, not the shared 1332 and 1333. A
// handler that knows just the shared pair would not respond to these.
inline constexpr int Delete_Grid = 1220, Delete_Select_All = 1409, Delete_Deselect_All = 1410;

// The check box is column 1 here, not column 2 as in Name_Kind_Select_Columns. Code that reads the
// ticks by position needs this grid's own index, as column 2 holds the text of Kind.
inline constexpr kit::Column_Template Delete_Columns[] = {
    {kit::Column_Kind::String, "File name"},
    {kit::Column_Kind::Check_Box, "Delete"},
    {kit::Column_Kind::String, "Kind"},
    {kit::Column_Kind::String, "Scattering variable"},
    {kit::Column_Kind::String, "Title"},
};

inline constexpr kit::Field_Template Dialog_138_Fields[] = {
    {-1, kit::Field_Kind::Label, "Select profiles to delete"},
    {Delete_Grid, kit::Field_Kind::Grid, "", Delete_Columns},
    {Delete_Select_All, kit::Field_Kind::Push_Button, "Select all"},
    {Delete_Deselect_All, kit::Field_Kind::Push_Button, "Deselect all"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Sort_Profiles = 142;
inline constexpr int Sort_Grid = 1290, Sort_Apply = 1320;
// The group numbers -1 here and -2 below are also the ids of the two heading labels. The four sort
// keys run from 1020 to 1023 in the order of the grid's columns, so Temperature, 1022, less 1020
// gives column 2; inserting a column or a key breaks that match.
inline constexpr int Sort_By_Group = -1, Sort_By_Filename = 1020, Sort_By_Title = 1021;
inline constexpr int Sort_By_Temperature = 1022, Sort_By_Custom = 1023;
inline constexpr int Sort_Order_Group = -2, Sort_Ascending = 1229, Sort_Descending = 1291;

// Two keys are strings and two are Real, so the comparison depends on the key chosen: compared as
// text, a temperature of 100 would come before 20.
inline constexpr kit::Column_Template Sort_Columns[] = {
    {kit::Column_Kind::String, "File name"},
    {kit::Column_Kind::String, "Title"},
    {kit::Column_Kind::Real, "Temperature"},
    {kit::Column_Kind::Real, "Custom field"},
};

// Two sets of radio buttons share this list and are kept apart by their group number alone. If
// Ascending carried Sort_By_Group, it would compete with the four keys for a single choice. Apply
// has its own id, 1320, apart from button 1, which is Return here.
inline constexpr kit::Field_Template Dialog_142_Fields[] = {
    {Sort_Grid, kit::Field_Kind::Grid, "", Sort_Columns},
    {Sort_By_Group, kit::Field_Kind::Label, "Sorting by"},
    {Sort_By_Filename, kit::Field_Kind::Radio_Button, "Filename", {}, {}, Sort_By_Group},
    {Sort_By_Title, kit::Field_Kind::Radio_Button, "Title", {}, {}, Sort_By_Group},
    {Sort_By_Temperature, kit::Field_Kind::Radio_Button, "Temperature", {}, {}, Sort_By_Group},
    {Sort_By_Custom, kit::Field_Kind::Radio_Button, "Custom field", {}, {}, Sort_By_Group},
    {Sort_Order_Group, kit::Field_Kind::Label, "Order"},
    {Sort_Ascending, kit::Field_Kind::Radio_Button, "Ascending", {}, {}, Sort_Order_Group},
    {Sort_Descending, kit::Field_Kind::Radio_Button, "Descending", {}, {}, Sort_Order_Group},
    {Sort_Apply, kit::Field_Kind::Push_Button, "Apply"},
    {1, kit::Field_Kind::Push_Button, "Return"},
};

// Offset/align (105), scaling X (154) and scaling Y (152) share one layout.
inline constexpr int Dialog_Offset_Align = 105;
// The select buttons and the columns are common to the three dialogs but the grid id is not (1340,
// 1416 and 1412), so a handler that serves them all must be told which grid to use.
inline constexpr int Offset_Grid = 1340, Offset_X = 1341, Offset_Y = 1342, Offset_Manual = 1343;

inline constexpr kit::Field_Template Dialog_105_Fields[] = {
    {-1, kit::Field_Kind::Label, "Select profiles to offset/align"},
    {Offset_Grid, kit::Field_Kind::Grid, "", Name_Kind_Select_Columns},
    {-2, kit::Field_Kind::Label, "Offset X"},
    {Offset_X, kit::Field_Kind::Real, ""},
    {-3, kit::Field_Kind::Label, "Offset Y"},
    {Offset_Y, kit::Field_Kind::Real, ""},
    {Offset_Manual, kit::Field_Kind::Check_Box, "Align manually from graphic"},
    {Editing_Select_All, kit::Field_Kind::Push_Button, "Select all"},
    {Editing_Deselect_All, kit::Field_Kind::Push_Button, "Deselect all"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Scaling_X = 154;
inline constexpr int Scaling_X_Grid = 1416, Scaling_X_Manual = 1417;
inline constexpr int Scaling_X_Reference = 1418, Scaling_X_Present = 1419, Scaling_X_New = 1420;

// The note on PRF profiles is a plain label and does not lock a row, so the code that fills or
// reads the grid has to keep to that rule.
inline constexpr kit::Field_Template Dialog_154_Fields[] = {
    {-1, kit::Field_Kind::Label, "Select profiles to scaling X axe"},
    {Scaling_X_Grid, kit::Field_Kind::Grid, "", Name_Kind_Select_Columns},
    {-2, kit::Field_Kind::Label, "PRF type profiles can't be selected"},
    {-3, kit::Field_Kind::Label, "X reference (fixe) :"},
    {Scaling_X_Reference, kit::Field_Kind::Real, ""},
    {-4, kit::Field_Kind::Label, "Present X value :"},
    {Scaling_X_Present, kit::Field_Kind::Real, ""},
    {-5, kit::Field_Kind::Label, "New X value :"},
    {Scaling_X_New, kit::Field_Kind::Real, ""},
    {Scaling_X_Manual, kit::Field_Kind::Check_Box, "Scaling X manually from graphic"},
    {Editing_Select_All, kit::Field_Kind::Push_Button, "Select all"},
    {Editing_Deselect_All, kit::Field_Kind::Push_Button, "Deselect all"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Scaling_Y = 152;
// These ids are not those of dialog 154 moved by a constant: the grid is 4 lower (1412 for 1416),
// the three values are 5 lower (1413 for 1418) and the check box is 6 lower (1411 for 1417). Code
// for both axes needs the names, not arithmetic.
inline constexpr int Scaling_Y_Grid = 1412, Scaling_Y_Manual = 1411;
inline constexpr int Scaling_Y_Reference = 1413, Scaling_Y_Present = 1414, Scaling_Y_New = 1415;

inline constexpr kit::Field_Template Dialog_152_Fields[] = {
    {-1, kit::Field_Kind::Label, "Select profiles to scaling Y axe"},
    {Scaling_Y_Grid, kit::Field_Kind::Grid, "", Name_Kind_Select_Columns},
    {-2, kit::Field_Kind::Label, "PRF type profiles can't be selected"},
    {-3, kit::Field_Kind::Label, "Y reference (fixe) :"},
    {Scaling_Y_Reference, kit::Field_Kind::Real, ""},
    {-4, kit::Field_Kind::Label, "Present Y value :"},
    {Scaling_Y_Present, kit::Field_Kind::Real, ""},
    {-5, kit::Field_Kind::Label, "New Y value :"},
    {Scaling_Y_New, kit::Field_Kind::Real, ""},
    {Scaling_Y_Manual, kit::Field_Kind::Check_Box, "Scaling Y manually from graphic"},
    {Editing_Select_All, kit::Field_Kind::Push_Button, "Select all"},
    {Editing_Deselect_All, kit::Field_Kind::Push_Button, "Deselect all"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Shift_Profiles = 143;
// The ids take both new values first and then both last ones, while the rows on the dialog go
// through X and then Y. Shift_New_X + 1 is therefore the new Y, not the last X.
inline constexpr int Shift_New_X = 1334, Shift_New_Y = 1335, Shift_Last_X = 1336, Shift_Last_Y = 1337;

inline constexpr kit::Field_Template Dialog_143_Fields[] = {
    {-1, kit::Field_Kind::Label, "Shift X :"},
    {-2, kit::Field_Kind::Label, "New value"},
    {Shift_New_X, kit::Field_Kind::Real, ""},
    {-3, kit::Field_Kind::Label, "Last value"},
    {Shift_Last_X, kit::Field_Kind::Real, ""},
    {-4, kit::Field_Kind::Label, "Shift Y :"},
    {-5, kit::Field_Kind::Label, "New value"},
    {Shift_New_Y, kit::Field_Kind::Real, ""},
    {-6, kit::Field_Kind::Label, "Last value"},
    {Shift_Last_Y, kit::Field_Kind::Real, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Normalize_Monitor = 146;
inline constexpr int Normalize_Average = 1345, Normalize_Target = 1346;

inline constexpr kit::Field_Template Dialog_146_Fields[] = {
    {-1, kit::Field_Kind::Label, "Average Monitor:"},
    {Normalize_Average, kit::Field_Kind::Real, ""},
    {-2, kit::Field_Kind::Label, "Normalization Monitor:"},
    {Normalize_Target, kit::Field_Kind::Real, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Focus = 193;
// The ids begin with Y and the rows with X, so reading the four fields by rising id yields Ymin,
// Ymax, Xmin, Xmax.
inline constexpr int Focus_Xmin = 1716, Focus_Xmax = 1717, Focus_Ymin = 1714, Focus_Ymax = 1715;

inline constexpr kit::Field_Template Dialog_193_Fields[] = {
    {-1, kit::Field_Kind::Label, "Focus 2D-plot between exact values of (x,y)"},
    {-2, kit::Field_Kind::Label, "Xmin ="},
    {Focus_Xmin, kit::Field_Kind::Real, ""},
    {-3, kit::Field_Kind::Label, "Xmax ="},
    {Focus_Xmax, kit::Field_Kind::Real, ""},
    {-4, kit::Field_Kind::Label, "Ymin"},
    {Focus_Ymin, kit::Field_Kind::Real, ""},
    {-5, kit::Field_Kind::Label, "Ymax"},
    {Focus_Ymax, kit::Field_Kind::Real, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Show_Profiles = 119;
inline constexpr int Show_Prf_Group = 1032, Show_Grid = 1033;
// The Select all button, 1043, lies among the check boxes 1040, 1042 and 1044, and Background is
// far off at 1739. A range test from 1040 to 1044 would take the button for a check box and miss
// the background.
inline constexpr int Show_Calc = 1040, Show_Diff = 1042, Show_Ticks = 1044, Show_Background = 1739;
inline constexpr int Show_Select_All = 1043, Show_Deselect_All = 1408;

inline constexpr kit::Column_Template Show_Columns[] = {
    {kit::Column_Kind::String, "File name"},
    {kit::Column_Kind::String, "Kind"},
    {kit::Column_Kind::Check_Box, "Show"},
    {kit::Column_Kind::String, "Title"},
};

// The heading of the PRF boxes has a positive id, so its text can be replaced by id; "none" is the
// text it starts with. Buttons 1 and 2 mean Apply and Return here, so 1 should not be read as the
// usual OK without looking at the dialog.
inline constexpr kit::Field_Template Dialog_119_Fields[] = {
    {Show_Prf_Group, kit::Field_Kind::Label, "File PRF loaded : <<< none >>> "},
    {Show_Calc, kit::Field_Kind::Check_Box, "Y calc."},
    {Show_Diff, kit::Field_Kind::Check_Box, "Y obs. - Y calc."},
    {Show_Ticks, kit::Field_Kind::Check_Box, "Reflexions"},
    {Show_Background, kit::Field_Kind::Check_Box, "Background"},
    {-1, kit::Field_Kind::Label, "Files Loaded"},
    {Show_Grid, kit::Field_Kind::Grid, "", Show_Columns},
    {Show_Select_All, kit::Field_Kind::Push_Button, "Select all"},
    {Show_Deselect_All, kit::Field_Kind::Push_Button, "Deselect all"},
    {1, kit::Field_Kind::Push_Button, "Apply"},
    {2, kit::Field_Kind::Push_Button, "Return"},
};

inline constexpr int Dialog_Player = 147;
inline constexpr int Player_Speed = 1347, Player_Play = 1348, Player_Stop = 1349, Player_First = 1350;
// The dialog has no button 1 or 2. Code that waits for OK or Cancel gets neither from the player's
// buttons and must watch for 1351.
inline constexpr int Player_Close = 1351, Player_Step = 1354;
inline constexpr int Player_Repeat = 1353, Player_Reverse = 1355, Player_Keep = 1734;
// 1315 is also Load_File_Name in dialogs 124 and 134, but a String field there and a Label here.
inline constexpr int Player_File = 1315, Player_Title = 1352, Player_Temperature = 1735, Player_Progress = 1221;

inline constexpr kit::Field_Template Dialog_147_Fields[] = {
    {-1, kit::Field_Kind::Label, "Profile :"},
    {Player_File, kit::Field_Kind::Label, ""},
    {-2, kit::Field_Kind::Label, "Title :"},
    {Player_Title, kit::Field_Kind::Label, ""},
    {-3, kit::Field_Kind::Label, "Temperature :"},
    {Player_Temperature, kit::Field_Kind::Label, ""},
    {Player_Progress, kit::Field_Kind::Progress_Bar, ""},
    {-4, kit::Field_Kind::Label, "Speed"},
    {-5, kit::Field_Kind::Label, "0.2 files/s"},
    {Player_Speed, kit::Field_Kind::Trackbar, ""},
    {-6, kit::Field_Kind::Label, "10 files/s"},
    {Player_Repeat, kit::Field_Kind::Check_Box, "Auto repeat"},
    {Player_Reverse, kit::Field_Kind::Check_Box, "Reverse"},
    {Player_Keep, kit::Field_Kind::Check_Box, "Keep"},
    // The image buttons, each with its image of the resources (its words are its tip).
    {.id = Player_Play, .kind = kit::Field_Kind::Push_Button, .caption = "Play", .picture = Picture_2002},
    {.id = Player_Stop, .kind = kit::Field_Kind::Push_Button, .caption = "Stop", .picture = Picture_2004},
    {.id = Player_First, .kind = kit::Field_Kind::Push_Button, .caption = "First", .picture = Picture_2003},
    {.id = Player_Step, .kind = kit::Field_Kind::Push_Button, .caption = "Step", .picture = Picture_2006},
    {.id = Player_Close, .kind = kit::Field_Kind::Push_Button, .caption = "Close", .picture = Picture_2005},
};

inline constexpr int Dialog_Spectral_Settings = 191;
inline constexpr int Spectral_Anode = 1712, Spectral_Grid = 1713;

inline constexpr kit::Column_Template Spectral_Columns[] = {
    {kit::Column_Kind::Real, "K-alpha1"},
    {kit::Column_Kind::Real, "K-alpha2"},
    {kit::Column_Kind::Real, "K-beta"},
    {kit::Column_Kind::Real, "L-alpha1 (W)"},
};

// The anode menu is declared without entries, so they have to be supplied before a choice can be
// made.
inline constexpr kit::Field_Template Dialog_191_Fields[] = {
    {-1, kit::Field_Kind::Label, "Wavelength:"},
    {Spectral_Anode, kit::Field_Kind::Menu, ""},
    {Spectral_Grid, kit::Field_Kind::Grid, "", Spectral_Columns},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// The rows follow the order of the sections above and not the dialog number (121, 110, 138 and so
// on), so a lookup has to scan the table; a binary search by number would miss entries.
inline constexpr kit::Dialog_Template Editing_Dialogs[] = {
    {Dialog_Add_Excluded, "Add exclude region", Dialog_121_Fields},
    {Dialog_Admin_Excluded, "Admin. Excluded Regions", Dialog_110_Fields},
    {Dialog_Delete_Profiles, "Delete profiles", Dialog_138_Fields},
    {Dialog_Sort_Profiles, "Sorting profiles", Dialog_142_Fields},
    {Dialog_Offset_Align, "Offset/Align profiles", Dialog_105_Fields},
    {Dialog_Scaling_X, "Scaling X profiles", Dialog_154_Fields},
    {Dialog_Scaling_Y, "Scaling Y profiles", Dialog_152_Fields},
    {Dialog_Shift_Profiles, "Shift profiles", Dialog_143_Fields},
    {Dialog_Normalize_Monitor, "Normalize Profiles (Same Monitor)", Dialog_146_Fields},
    {Dialog_Focus, "Focus", Dialog_193_Fields},
    {Dialog_Show_Profiles, "GRAPH SHOW", Dialog_119_Fields},
    {Dialog_Player, "Playing control", Dialog_147_Fields},
    {Dialog_Spectral_Settings, "Wavelengths for Spectral Lines", Dialog_191_Fields},
};

}  // namespace bremtok::resources::pendrake
