// Pendrake's 2D-detector mode: its numor panel (165) beside the graphics, the progress of a read
// of numors (166) and the UB-matrix dialog (181).
// Static texts have no id of their own in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::pendrake {

// Describes the controls for choosing an instrument, finding and reading a range of numors, and
// stepping through their frames, along with a progress dialog and a dialog for entering a matrix.
// The panel runs in the order of use: instrument and data directory first, then the range to read,
// then the shown numor and frame with their header data, and last the viewing axis. It has no OK
// or Cancel button, since it stays beside the graphics, and the read and the matrix entry have
// dialogs of their own. Detector_Dialogs lists all three with their titles.
inline constexpr int Dialog_Numor_Panel = 165;
inline constexpr int Panel_Instrument = 1577, Panel_Use_File = 1656, Panel_Instrument_File = 1657,
                     Panel_Choose_File = 1658;
inline constexpr int Panel_Numor = 1620, Panel_Year = 1626, Panel_Cycle = 1627, Panel_Search = 1628;
inline constexpr int Panel_Directory = 1579, Panel_Choose_Directory = 1578;
// The panel has two ranges of numors, initial to final here and from/to below. They are separate
// controls, and the Read button belongs to the second pair.
inline constexpr int Panel_Numor_Initial = 1580, Panel_Numor_Final = 1581;
inline constexpr int Panel_Read_From = 1582, Panel_Read_To = 1583, Panel_Read = 1584, Panel_Read_Mark = 1592;
// The ids do not follow the order of the buttons: previous is 2017, next 2019, last 2021 and first
// 2023. A handler cannot derive the direction from a rising id and has to compare with the names.
inline constexpr int Panel_Shown_Numor = 1585, Panel_First_Numor = 2023, Panel_Previous_Numor = 2017,
                     Panel_Next_Numor = 2019, Panel_Last_Numor = 2021;
// Each of the four frame buttons has the id of its numor counterpart less one, as 2016 for
// previous against 2017. The captions are the same in both rows, so only the id tells a step of
// frame from a step of numor; the fifth button, 2024, has no counterpart.
inline constexpr int Panel_Shown_Frame = 1586, Panel_First_Frame = 2022, Panel_Previous_Frame = 2016,
                     Panel_Next_Frame = 2018, Panel_Last_Frame = 2020, Panel_Maximum_Frame = 2024;
inline constexpr int Panel_Header = 1587, Panel_Title = 1588, Panel_Reflection = 1641, Panel_Angles = 1589;
inline constexpr int Panel_Frames = 1596, Panel_Scan_Type = 1590, Panel_Wavelength = 1591;
// The kit keys a radio group by dialog x 1000 + group: the group's id stays below 1000.
inline constexpr int Panel_View = 1648, Panel_View_Group = 900, Panel_H_View = 1649, Panel_K_View = 1650,
                     Panel_L_View = 1651, Panel_Accept_View = 1652;
inline constexpr int Panel_Projection = 1653, Panel_Read_UB = 1654, Panel_Preferences = 1597;

// The 19 static texts count down from -1 to -19 without a repeat, and a new one has to take the
// next free number. "Viewing axis" is the exception: its label has the id 900, which is also the
// group of the three view buttons. With the keying by dialog, that group becomes 165 x 1000 + 900
// = 165900, still below the 166000 where dialog 166 begins. Both uses go through Panel_View_Group
// and so change together.
inline constexpr kit::Field_Template Dialog_165_Fields[] = {
    {-1, kit::Field_Kind::Label, "Instrument Selection"},
    {Panel_Instrument, kit::Field_Kind::Menu, ""},
    {Panel_Use_File, kit::Field_Kind::Check_Box, "Load instrument settings"},
    {Panel_Instrument_File, kit::Field_Kind::String, ""},
    {Panel_Choose_File, kit::Field_Kind::Push_Button, "..."},
    {-2, kit::Field_Kind::Label, "Searching by Numor (NRF)"},
    {-3, kit::Field_Kind::Label, "Numor:"},
    {Panel_Numor, kit::Field_Kind::Integer, ""},
    {-4, kit::Field_Kind::Label, "Year:"},
    {Panel_Year, kit::Field_Kind::Menu, ""},
    {-5, kit::Field_Kind::Label, "Cycle:"},
    {Panel_Cycle, kit::Field_Kind::Menu, ""},
    {Panel_Search, kit::Field_Kind::Push_Button, "Search"},
    {-6, kit::Field_Kind::Label, "Data Directory"},
    {Panel_Directory, kit::Field_Kind::String, ""},
    {Panel_Choose_Directory, kit::Field_Kind::Push_Button, "..."},
    {-7, kit::Field_Kind::Label, "Numor initial:"},
    {Panel_Numor_Initial, kit::Field_Kind::Integer, ""},
    {-8, kit::Field_Kind::Label, "Numor final:"},
    {Panel_Numor_Final, kit::Field_Kind::Integer, ""},
    {-9, kit::Field_Kind::Label, "Read Numors from:"},
    {Panel_Read_From, kit::Field_Kind::Integer, ""},
    {-10, kit::Field_Kind::Label, "to:"},
    {Panel_Read_To, kit::Field_Kind::Integer, ""},
    {Panel_Read, kit::Field_Kind::Push_Button, "Read"},
    {Panel_Read_Mark, kit::Field_Kind::Label, " "},
    {-11, kit::Field_Kind::Label, "Display Numor"},
    {Panel_Shown_Numor, kit::Field_Kind::Integer, ""},
    {Panel_First_Numor, kit::Field_Kind::Push_Button, "<<"},
    {Panel_Previous_Numor, kit::Field_Kind::Push_Button, "<"},
    {Panel_Next_Numor, kit::Field_Kind::Push_Button, ">"},
    {Panel_Last_Numor, kit::Field_Kind::Push_Button, ">>"},
    {-12, kit::Field_Kind::Label, "Display Frames"},
    {Panel_Shown_Frame, kit::Field_Kind::Integer, ""},
    {Panel_First_Frame, kit::Field_Kind::Push_Button, "<<"},
    {Panel_Previous_Frame, kit::Field_Kind::Push_Button, "<"},
    {Panel_Next_Frame, kit::Field_Kind::Push_Button, ">"},
    {Panel_Last_Frame, kit::Field_Kind::Push_Button, ">>"},
    {Panel_Maximum_Frame, kit::Field_Kind::Push_Button, "^"},
    {-13, kit::Field_Kind::Label, "Header:"},
    {Panel_Header, kit::Field_Kind::String, ""},
    {-14, kit::Field_Kind::Label, "Title:"},
    {Panel_Title, kit::Field_Kind::String, ""},
    {-15, kit::Field_Kind::Label, "Reflection:"},
    {Panel_Reflection, kit::Field_Kind::String, ""},
    {-16, kit::Field_Kind::Label, "Angles:"},
    {Panel_Angles, kit::Field_Kind::String, ""},
    {-17, kit::Field_Kind::Label, "N. Frames:"},
    {Panel_Frames, kit::Field_Kind::Integer, ""},
    {-18, kit::Field_Kind::Label, "Scan Type:"},
    {Panel_Scan_Type, kit::Field_Kind::String, ""},
    {-19, kit::Field_Kind::Label, "Wavelength:"},
    {Panel_Wavelength, kit::Field_Kind::Real, ""},
    {Panel_View, kit::Field_Kind::Menu, ""},
    {Panel_View_Group, kit::Field_Kind::Label, "Viewing axis"},
    {Panel_H_View, kit::Field_Kind::Radio_Button, "H-View", {}, {}, Panel_View_Group},
    {Panel_K_View, kit::Field_Kind::Radio_Button, "K-View", {}, {}, Panel_View_Group},
    {Panel_L_View, kit::Field_Kind::Radio_Button, "L-View", {}, {}, Panel_View_Group},
    {Panel_Accept_View, kit::Field_Kind::Push_Button, "Accept View"},
    {Panel_Projection, kit::Field_Kind::Push_Button, "Projection"},
    {Panel_Read_UB, kit::Field_Kind::Push_Button, "Read UB-matrix"},
    {Panel_Preferences, kit::Field_Kind::Push_Button, "Preferences"},
};

inline constexpr int Dialog_Reading_Numors = 166;
inline constexpr int Reading_Progress = 1595;

// The percentages are fixed marks of the scale, not a running figure, so progress shows in the bar
// alone. The template has no button, which leaves the user no control here to stop a read.
inline constexpr kit::Field_Template Dialog_166_Fields[] = {
    {Reading_Progress, kit::Field_Kind::Progress_Bar, ""},
    {-1, kit::Field_Kind::Label, "0%"},
    {-2, kit::Field_Kind::Label, "50%"},
    {-3, kit::Field_Kind::Label, "100%"},
};

inline constexpr int Dialog_UB_Matrix = 181;
inline constexpr int UB_Text = 1655;

// The second label fixes how the text is to be read: columns are a*, b* and c*, rows the Cartesian
// axes. The number in row 2, column 1 is the second component of a*; in a transposed matrix the
// same place would hold the first component of b*. A pasted matrix of the other convention still
// has nine numbers, so a count alone does not reveal the mix-up.
inline constexpr kit::Field_Template Dialog_181_Fields[] = {
    {-1, kit::Field_Kind::Label, "Busing-Levy UB-matrix (you may paste the matrix from an editor)"},
    {UB_Text, kit::Field_Kind::Text, ""},
    {-2, kit::Field_Kind::Label,
     "The components of a*, b* and c* with respect to Cartesian axes are the columns of the matrix"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// The progress and matrix dialogs are entries of their own rather than pages of a tab, so no field
// of the panel refers to their ids; they have to be opened by number.
inline constexpr kit::Dialog_Template Detector_Dialogs[] = {
    {Dialog_Numor_Panel, "Graphics in 2D", Dialog_165_Fields},
    {Dialog_Reading_Numors, "Reading Numors...", Dialog_166_Fields},
    {Dialog_UB_Matrix, "Reading UB-Matrix", Dialog_181_Fields},
};

}  // namespace bremtok::resources::pendrake
