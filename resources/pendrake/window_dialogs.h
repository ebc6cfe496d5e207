// Pendrake's main-window dialogs: About (103), the numor range and the numor-retrieval command
// file (182), the instrument of chosen numors (180).
// Static texts have no id of their own in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::pendrake {

// Three dialogs are laid out as constant tables of fields, and Window_Dialogs gives each its
// number and title. Much of what they show is not in the tables: the menus have no entries, and
// the icon, name and version of the About box are empty. Code that opens a dialog supplies these
// through the id constants.
inline constexpr int Dialog_About = 103;
// The rows of these three ids have empty captions, so the box shows no name, version or picture
// until they are set.
inline constexpr int About_Name = 1230, About_Version = 1231, About_Icon = 1288;

inline constexpr kit::Field_Template Dialog_103_Fields[] = {
    {About_Icon, kit::Field_Kind::Image, ""},
    {About_Name, kit::Field_Kind::Label, ""},
    {About_Version, kit::Field_Kind::Label, ""},
    {-1, kit::Field_Kind::Label, "a Powder Diffraction graphic tool of the Bremtok suite"},
    {1, kit::Field_Kind::Push_Button, "OK"},
};

inline constexpr int Dialog_Numors = 182;
inline constexpr int Numors_Instrument = 1664, Numors_Directory = 1659, Numors_Browse = 1660;
// Numors_Plain and Numors_Compressed form one radio pair although their ids lie far apart, so the
// choice cannot be worked out from the difference of ids. The value 1021 is also Detect_Cu in
// picking_dialogs.h, which does no harm as long as an id is looked up within its own dialog.
inline constexpr int Numors_First = 1661, Numors_Last = 1662, Numors_Plain = 1663, Numors_Compressed = 1021;
inline constexpr int Numors_Only_Command_File = 1680, Numors_Save_Command_File = 1667, Numors_Command_File = 1670;
inline constexpr int Numors_Store_Directory = 1679, Numors_Store_Browse = 1678, Numors_Monitor = 1668;
inline constexpr int Numors_XY_Sigma = 1669, Numors_Inst5 = 1023, Numors_Code_On = 1675, Numors_Code = 1676;
// Despite its name this is a check box, not a caption: it holds the choice to append the
// temperature, in units of 0.01 K, to the file names. At 0.01 K a unit, 1.5 K is 150.
inline constexpr int Numors_Temperature_Label = 1677;
inline constexpr int Numors_Add_Each = 1673, Numors_Add_Blocks = 1682, Numors_Add_All = 1683, Numors_Add_dT = 1684;
// Each belongs to one choice of the adding group: the block size, a whole number, to
// Numors_Add_Blocks, and the temperature interval, a real number in kelvin, to Numors_Add_dT.
inline constexpr int Numors_Block = 1671, Numors_Interval = 1672;

// The groups 1, 2 and 3 are plain keys for compression, data format and way of adding. They are
// not field ids as in dialog 148: 1 and 2 are also the ids of OK and Cancel here. Giving two sets
// the same number would let a choice in one clear the other. The rows name their members, so those
// left out, such as the caption of an entry field, take their defaults.
inline constexpr kit::Field_Template Dialog_182_Fields[] = {
    {.id = -1, .kind = kit::Field_Kind::Label, .caption = "Instrument Name:"},
    {.id = Numors_Instrument, .kind = kit::Field_Kind::Menu},
    {.id = -2, .kind = kit::Field_Kind::Label, .caption = "Data Directory"},
    {.id = Numors_Directory, .kind = kit::Field_Kind::String},
    {.id = Numors_Browse, .kind = kit::Field_Kind::Push_Button, .caption = ".Browse..."},
    {.id = -3, .kind = kit::Field_Kind::Label, .caption = "Initial Numor"},
    {.id = Numors_First, .kind = kit::Field_Kind::Integer},
    {.id = -4, .kind = kit::Field_Kind::Label, .caption = "Final Numor"},
    {.id = Numors_Last, .kind = kit::Field_Kind::Integer},
    {.id = Numors_Plain, .kind = kit::Field_Kind::Radio_Button, .caption = "Un-Compressed", .group = 1},
    {.id = Numors_Compressed, .kind = kit::Field_Kind::Radio_Button, .caption = "Compressed", .group = 1},
    {.id = Numors_Only_Command_File, .kind = kit::Field_Kind::Check_Box, .caption = "Save only the Pullscan file"},
    {.id = -5, .kind = kit::Field_Kind::Label, .caption = "Items for running Pullscan for powder instruments"},
    {.id = Numors_Save_Command_File, .kind = kit::Field_Kind::Check_Box,
     .caption = "Save file to run Pullscan       File Name:"},
    {.id = Numors_Command_File, .kind = kit::Field_Kind::String},
    {.id = -6, .kind = kit::Field_Kind::Label, .caption = "Directory for saving input file for Pullscan and data files"},
    {.id = Numors_Store_Directory, .kind = kit::Field_Kind::String},
    {.id = Numors_Store_Browse, .kind = kit::Field_Kind::Push_Button, .caption = ".Browse.."},
    {.id = -7, .kind = kit::Field_Kind::Label, .caption = "Monitor for normalization in Pullscan"},
    {.id = Numors_Monitor, .kind = kit::Field_Kind::Real},
    {.id = -8, .kind = kit::Field_Kind::Label, .caption = "Format of the data files"},
    {.id = Numors_XY_Sigma, .kind = kit::Field_Kind::Radio_Button, .caption = "X,Y, Sigma", .group = 2},
    {.id = Numors_Inst5, .kind = kit::Field_Kind::Radio_Button, .caption = "Inst=5 Format", .group = 2},
    {.id = Numors_Code_On, .kind = kit::Field_Kind::Check_Box, .caption = "Prepend a CodeFile to names     Codefile:"},
    {.id = Numors_Code, .kind = kit::Field_Kind::String},
    {.id = Numors_Temperature_Label, .kind = kit::Field_Kind::Check_Box,
     .caption = "Append the Temperature (in 0.01K) to the name of the files"},
    {.id = Numors_Add_Each, .kind = kit::Field_Kind::Radio_Button, .caption = "Save each Numor independently", .group = 3},
    {.id = Numors_Add_Blocks, .kind = kit::Field_Kind::Radio_Button, .caption = "Add blocks of N Numors", .group = 3},
    {.id = Numors_Add_All, .kind = kit::Field_Kind::Radio_Button, .caption = "Add Numors into a single file", .group = 3},
    {.id = Numors_Add_dT, .kind = kit::Field_Kind::Radio_Button,
     .caption = "Adds Numors with temperatures within a range of +/- dT", .group = 3},
    {.id = -9, .kind = kit::Field_Kind::Label, .caption = "Number of numors in each block to be added:"},
    {.id = Numors_Block, .kind = kit::Field_Kind::Integer},
    {.id = -10, .kind = kit::Field_Kind::Label, .caption = "Temperature interval to add numors (in K)"},
    {.id = Numors_Interval, .kind = kit::Field_Kind::Real},
    {.id = 1, .kind = kit::Field_Kind::Push_Button, .caption = "OK"},
    {.id = 2, .kind = kit::Field_Kind::Push_Button, .caption = "Cancel"},
};

inline constexpr int Dialog_Instrument = 180;
inline constexpr int Instrument_Group = 1642, Instrument_Type = 1643, Instrument_Name = 1644;

// All three fields are menus without entries, so they must be filled before a choice can be made.
// Their ids run from 1642 to 1644 in the order shown, from the group down to the single
// instrument.
inline constexpr kit::Field_Template Dialog_180_Fields[] = {
    {.id = -1, .kind = kit::Field_Kind::Label, .caption = "Group"},
    {.id = Instrument_Group, .kind = kit::Field_Kind::Menu},
    {.id = -2, .kind = kit::Field_Kind::Label, .caption = "Type"},
    {.id = Instrument_Type, .kind = kit::Field_Kind::Menu},
    {.id = -3, .kind = kit::Field_Kind::Label, .caption = "Instrument"},
    {.id = Instrument_Name, .kind = kit::Field_Kind::Menu},
    {.id = 1, .kind = kit::Field_Kind::Push_Button, .caption = "OK"},
    {.id = 2, .kind = kit::Field_Kind::Push_Button, .caption = "Cancel"},
};

// Add a new dialog of the main window here as well as writing its field table, since the table
// alone has neither number nor title.
inline constexpr kit::Dialog_Template Window_Dialogs[] = {
    {Dialog_About, "About Pendrake-2006", Dialog_103_Fields},
    {Dialog_Numors, "NRF 2-axes Diffractometer and Numors", Dialog_182_Fields},
    {Dialog_Instrument, "Numor Instrument", Dialog_180_Fields},
};

}  // namespace bremtok::resources::pendrake
