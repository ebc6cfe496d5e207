// Pendrake's plot modes: the menu items each mode enables or disables, the items the calculation
// mode's tools enable, and the tool bars of the modes.
#pragma once

#include <string_view>

#include "kit/kit.h"
#include "resources/pendrake/menu_30001.h"

namespace bremtok::resources::pendrake {

// Columns of a mode row, in this order.
inline constexpr int Column_None = 0, Column_Single = 1, Column_Multi = 2, Column_Graph3DSurf = 3, Column_Graph3D = 4,
                     Column_Graph2DContour = 5, Column_Calculation = 6;

// 'E' enabled, '-' disabled, ' ' left as it was.
struct Mode_Row {
    // The menu command this row governs. Each command has one row in the table, so its states in
    // all modes can be read and changed in one place.
    int command;
    // One character for each Column_ constant, which is the index into the text: in "--E----" only
    // index 2, Column_Multi, is enabled. A row needs all seven characters, trailing blanks
    // included, because a shorter one has nothing to read at the later columns.
    std::string_view states;
};

// A blank makes the result depend on the mode before: Cmd_Export_Dat stays enabled going from
// multi to a graph mode, but stays disabled going there from none. Each of the four graph items
// from Cmd_Graph_2D to Cmd_Graph_Surface is off in the mode it leads to, with multi counting as
// the 2D one. Cmd_Shift_End is '-' in all seven columns, so no mode turns it on.
// Cmd_Shift_Graphically is '-' for the calculation mode and absent from Tool_Items, so
// Tool_0_Items can enable it only if applied after this row.
inline constexpr Mode_Row Mode_Rows[] = {
    {Cmd_Open_Pattern, "EEE----"}, {Cmd_Open_Prf, "EEE----"}, {Cmd_Open_Buffer, "EEE----"},
    {Cmd_Open_Raw, "EEE----"}, {Cmd_Open_Numors, "EEE----"}, {Cmd_Open_Instrument_Numors, "EEE----"},
    {Cmd_Export_Dat, "-EE    "}, {Cmd_Export_Xys, "-EE    "}, {Cmd_Save_Buffer, "-EEEEEE"}, {Cmd_Print, "-EEEEEE"},
    {Cmd_Save_Graphic, "-EEEEEE"}, {Cmd_Focus, "-EE---E"}, {Cmd_Shift, "--E----"},
    {Cmd_Offset_Align, "-EE----"}, {Cmd_Scaling_X, "-EE----"}, {Cmd_Scaling_Y, "-EE----"},
    {Cmd_Shift_Graphically, "-EE----"}, {Cmd_Shift_End, "-------"}, {Cmd_Normalize, "--E----"},
    {Cmd_Copy_Profile, "-EE----"}, {Cmd_Graph_2D, "---EEE-"}, {Cmd_Graph_3D, "--EE-E-"},
    {Cmd_Graph_Contour, "--EEE--"}, {Cmd_Graph_Surface, "--E-EE-"}, {Cmd_OpenGL_Model, "--EEEE-"},
    {Cmd_Show, "-EE---E"}, {Cmd_Sorting, "-EE----"}, {Cmd_Delete, "-EE----"},
    {Cmd_Select_Excluded, "-EE----"}, {Cmd_Insert_Excluded, "-EE----"}, {Cmd_Admin_Excluded, "-EE----"},
    {Cmd_Playing, "--E----"}, {Cmd_Summation, "--E----"}, {Cmd_Difference, "--E----"},
    {Cmd_Multiply_Shift, "-EE----"}, {Cmd_Average, "--E----"}, {Cmd_Efficiency, "-EE----"},
    {Cmd_Fourier, "-EE----"}, {Cmd_HKL_Gen, "-EE----"},
    {Cmd_2Theta, "-      "}, {Cmd_TOF, "-      "}, {Cmd_D_Space, "-      "}, {Cmd_Q_Space, "-      "},
    {Cmd_S_Space, "-      "}, {Cmd_Change_Wavelength, "-      "}, {Cmd_Change_Dtt, "-      "},
    {Cmd_Fit_Enable, "E ---- "}, {Cmd_Peak_Enable, "E      "}, {Cmd_Bkg_Enable, "E      "},
    {Cmd_Fit_Disabled, "- ---- "}, {Cmd_Fit_Start, "- ---- "},
    {Cmd_Fit_Edit_Pik, "-  --  "}, {Cmd_Fit_Load_Pik, "-  --  "},
    {Cmd_Peak_Disabled, "-      "}, {Cmd_Peak_Auto, "-      "}, {Cmd_Peak_Satellites, "-      "},
    {Cmd_Peak_Clear, "-      "}, {Cmd_Peak_Insert, "-      "}, {Cmd_Peak_Delete, "-      "},
    {Cmd_Bkg_Disabled, "-      "}, {Cmd_Bkg_Auto, "-      "}, {Cmd_Bkg_Clear, "-      "},
    {Cmd_Bkg_Insert, "-      "}, {Cmd_Bkg_Delete, "-      "}, {Cmd_Bkg_Save, "-      "},
    {Cmd_Fit_Auto, "-      "}, {Cmd_Fit_Clear, "-      "},
};

// The calculation mode first disables every tool item.
inline constexpr int Tool_Items[] = {
    Cmd_Fit_Enable, Cmd_Fit_Disabled, Cmd_Fit_Auto, Cmd_Fit_Clear, Cmd_Fit_Start, Cmd_Fit_Edit_Pik, Cmd_Fit_Load_Pik,
    Cmd_Peak_Enable, Cmd_Peak_Disabled, Cmd_Peak_Auto, Cmd_Peak_Satellites, Cmd_Peak_Clear, Cmd_Peak_Insert,
    Cmd_Peak_Delete, Cmd_Bkg_Enable, Cmd_Bkg_Disabled, Cmd_Bkg_Auto, Cmd_Bkg_Clear, Cmd_Bkg_Insert, Cmd_Bkg_Delete,
    Cmd_Bkg_Save, Cmd_HKL_Gen};
// Then what each tool enables; the satellites need a PRF profile and the background's automatic
// detection a mode before it other than multi.
inline constexpr int Tool_0_Items[] = {Cmd_Fit_Enable, Cmd_Peak_Enable, Cmd_Bkg_Enable, Cmd_Shift_Graphically, Cmd_HKL_Gen};
// Each command here is also in Tool_Items. A new one has to be added there too, or it would stay
// enabled after a change to another tool. Cmd_Fit_Enable is left out on purpose of the pair: tool
// 0 offers Enable, this tool offers Disabled.
inline constexpr int Tool_1_Items[] = {Cmd_Fit_Disabled, Cmd_Fit_Auto, Cmd_Fit_Edit_Pik, Cmd_Fit_Load_Pik, Cmd_Fit_Clear,
                                       Cmd_Fit_Start};
// Cmd_Peak_Satellites is not listed because it depends on the profile. After Tool_Items has
// disabled it, it stays off unless that condition is tested separately.
inline constexpr int Tool_2_Items[] = {Cmd_Peak_Disabled, Cmd_Peak_Auto, Cmd_Peak_Clear, Cmd_Peak_Insert, Cmd_Peak_Delete};
// Cmd_Bkg_Auto is missing for the same kind of reason: adding it here would enable it whatever the
// earlier mode was.
inline constexpr int Tool_3_Items[] = {Cmd_Bkg_Disabled, Cmd_Bkg_Clear, Cmd_Bkg_Insert, Cmd_Bkg_Delete, Cmd_Bkg_Save};

// Tool bars: 30101 of mode none, 30102 of single mode, 30103 of the multi and graph modes, and
// 30104 the side bar of single and multi modes. Buttons show their commands' texts.
inline constexpr int Toolbar_None = 30101, Toolbar_Single = 30102, Toolbar_Multi = 30103, Toolbar_Side = 30104;
// Rows with command 0 have no picture and no text and only part the groups of buttons. The ten
// commands of this bar occur in 30102 and 30103 as well, so a changed tool tip has to be changed
// in all three.
inline constexpr kit::Tool_Item_Template Toolbar_30101[] = {
    {Cmd_Open_Pattern, {}, "Open Pattern file"}, {Cmd_Open_Prf, {}, "Open Rietveld/Profile file"},
    {Cmd_Open_Buffer, {}, "Open Buffer file"}, {Cmd_Open_Raw, {}, "Open Raw Data file"}, {0, {}, {}},
    {Cmd_Save_Graphic, {}, "Save Graphic into file"}, {Cmd_Print, {}, "Print"}, {0, {}, {}},
    {Cmd_Reset, {}, "Reset"}, {0, {}, {}}, {Cmd_Edit_Pcr, {}, "Edit a PCR file"},
    {Cmd_Run_Sequential, {}, "Run Bremtok sequential refinement"},
    {Cmd_Sequential_Results, {}, "View result of sequential refinements"}};
// The Enable and Disabled buttons of fitting, peaks and background stand in pairs. Tool_0_Items
// enables the three Enable commands, and tools 1 to 3 each enable one Disabled command, the way
// back.
inline constexpr kit::Tool_Item_Template Toolbar_30102[] = {
    {Cmd_Open_Pattern, {}, "Open Pattern file"}, {Cmd_Open_Prf, {}, "Open Rietveld/Profile file"},
    {Cmd_Open_Buffer, {}, "Open Buffer file"}, {Cmd_Open_Raw, {}, "Open Raw Data file"}, {0, {}, {}},
    {Cmd_Save_Graphic, {}, "Save Graphic into file"}, {Cmd_Print, {}, "Print"}, {0, {}, {}},
    {Cmd_Fit_Enable, {}, "Profile fitting: Enable"}, {Cmd_Fit_Disabled, {}, "Profile fitting: Disabled"},
    {Cmd_Peak_Enable, {}, "Peak detection: Enable"}, {Cmd_Peak_Disabled, {}, "Peak detection: Disabled"},
    {Cmd_Bkg_Enable, {}, "Background: Enable"}, {Cmd_Bkg_Disabled, {}, "Background: Disabled"},
    {Cmd_Select_Excluded, {}, "Select excluded regions"}, {0, {}, {}}, {Cmd_Reset, {}, "Reset"}, {0, {}, {}},
    {Cmd_Edit_Pcr, {}, "Edit a PCR file"}, {Cmd_Run_Sequential, {}, "Run Bremtok sequential refinement"},
    {Cmd_Sequential_Results, {}, "View result of sequential refinements"}};
// One bar serves multi and the three graph modes, so Mode_Rows decides which buttons work. In
// Column_Graph3D, for example, Cmd_Graph_3D and the four openers are '-', while the other graph
// buttons and Cmd_OpenGL_Model are 'E'.
inline constexpr kit::Tool_Item_Template Toolbar_30103[] = {
    {Cmd_Open_Pattern, {}, "Open Pattern file"}, {Cmd_Open_Prf, {}, "Open Rietveld/Profile file"},
    {Cmd_Open_Buffer, {}, "Open Buffer file"}, {Cmd_Open_Raw, {}, "Open Raw Data file"}, {0, {}, {}},
    {Cmd_Save_Graphic, {}, "Save Graphic into file"}, {Cmd_Print, {}, "Print"}, {0, {}, {}},
    {Cmd_Graph_2D, {}, "Graph 2D"}, {Cmd_Graph_3D, {}, "Graph 3D"}, {Cmd_Graph_Contour, {}, "Graph 2D Contour"},
    {Cmd_Graph_Surface, {}, "Graph 3D Surface"}, {Cmd_OpenGL_Model, {}, "OpenGL 3D model"}, {0, {}, {}},
    {Cmd_Reset, {}, "Reset"}, {0, {}, {}}, {Cmd_Edit_Pcr, {}, "Edit a PCR file"},
    {Cmd_Run_Sequential, {}, "Run Bremtok sequential refinement"},
    {Cmd_Sequential_Results, {}, "View result of sequential refinements"}};
// The eight plain numbers are the values of Cmd_All_Left to Cmd_Expand in window_commands.h, in
// the same order. A change of one of those constants has to be repeated here, or the button would
// send the old command.
inline constexpr kit::Tool_Item_Template Toolbar_30104[] = {
    {40133, {}, "All left"}, {40106, {}, "Left"}, {40109, {}, "Right"}, {40116, {}, "All right"},
    {40118, {}, "Go Up"}, {40119, {}, "Go Down"}, {40136, {}, "Contract graph"}, {40137, {}, "Expand graph"},
    {Cmd_Shift_End, {}, "End the shift"}, {Cmd_Shift_Graphically, {}, "Shift all profiles graphically"},
    {Cmd_Focus, {}, "Focus"}};

}  // namespace bremtok::resources::pendrake
