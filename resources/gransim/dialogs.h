// Gransim's dialog 102 (the form the main window shows), its menu 30001 and its tool bar 30101,
// with the choosers' filters and titles. Its four group boxes frame the fields their parts name.
#pragma once

#include <string_view>

#include "kit/kit.h"
#include "resources/gransim/tool_pictures.h"

namespace bremtok::resources::gransim {

// Describes one form, one menu and one tool bar as constant tables joined by ids. Field ids tie
// the rows of Dialog_102_Fields to the groups that are enabled together, and command ids tie menu
// items and tool buttons to the same action. When the form is opened for input, Field_Group has to
// be enabled before Held_Fields is disabled, because the held fields are members of both. The
// number formats are kept apart from the grid columns and match them by position.
inline constexpr int Dialog_Main = 102;
inline constexpr int Title_Field = 1002;
inline constexpr int Group_Field = 1013;
inline constexpr int Cell_Grid = 1004;
// One of two radio buttons for the radiation, so Xray_Button and Neutron_Button are alternatives;
// Field_Group lists both, so that they are switched together.
inline constexpr int Xray_Button = 1014;
inline constexpr int Neutron_Button = 1015;
inline constexpr int Lambda_Field = 1017;
inline constexpr int Fwhm_Grid = 1018;
inline constexpr int Range_Grid = 1019;
inline constexpr int Background_Field = 1023;
inline constexpr int Lorentzian_Field = 1038;
inline constexpr int Gaussian_Field = 1039;
// Opens Distortion_Field and Multiplier_Grid, which otherwise stay disabled through Held_Fields.
inline constexpr int Supercell_Box = 1037;
inline constexpr int Distortion_Field = 1031;
inline constexpr int Multiplier_Grid = 1028;
// Opens Atoms_Grid, the third held field; the grid is of no use until there are atoms to enter.
inline constexpr int Atom_Count_Field = 1033;
inline constexpr int Atoms_Grid = 1034;
inline constexpr int Atom_List_Box = 1036;
inline constexpr int Reflection_List_Box = 1046;
inline constexpr int Work_Dir_Field = 1042;
inline constexpr int Browse_Button = 1044;
inline constexpr int Output_File_Field = 1045;

// The spinner's row in Dialog_102_Fields carries no limits, so a bound set on the atom count must
// agree with this number, or the count could run past the rows.
inline constexpr int Atom_Rows = 100;

inline constexpr int Menu_Main = 30001;
inline constexpr int Tool_Bar_Main = 30101;
// Command numbers hold within this namespace only: 40002 is Open here but New in gnormix. They
// also do not follow the menu, where New (40004) comes first.
inline constexpr int Cmd_Open = 40002;
inline constexpr int Cmd_Save = 40003;
inline constexpr int Cmd_New = 40004;
inline constexpr int Cmd_Close = 40005;
inline constexpr int Cmd_Save_As = 40006;
inline constexpr int Cmd_Print = 40007;
inline constexpr int Cmd_Exit = 40008;
inline constexpr int Cmd_Calculation = 40009;
inline constexpr int Cmd_Manual = 40011;
inline constexpr int Cmd_About = 40012;
inline constexpr int Cmd_Results = 40013;
inline constexpr int Cmd_Template = 40014;

// The two groups switched together, in this order.
inline constexpr int Menu_Group[] = {Cmd_Close, Cmd_Save, Cmd_Save_As, Cmd_Print, Cmd_Calculation};
// Covers the dialog's fields that have a positive id; the group boxes and the occupancy label,
// with negative ids, are left out. A new input field must be added here too, or it will not be
// switched with the rest.
inline constexpr int Field_Group[] = {Title_Field,      Group_Field,      Cell_Grid,       Supercell_Box,  Distortion_Field,
                                      Multiplier_Grid,  Atom_Count_Field, Atoms_Grid,      Lambda_Field,   Xray_Button,
                                      Neutron_Button,   Fwhm_Grid,        Range_Grid,      Background_Field,
                                      Lorentzian_Field, Gaussian_Field,   Work_Dir_Field,  Browse_Button,  Output_File_Field,
                                      Atom_List_Box,    Reflection_List_Box};
// Disabled whenever the groups are enabled: the supercell check box and the atom count open them.
inline constexpr int Held_Fields[] = {Distortion_Field, Multiplier_Grid, Atoms_Grid};

// Fortran edit descriptors, total width then decimals. This one suits columns a, b and c of
// Cell_Columns, the next the three angles: 90 under (f8.3) becomes 90.000 after two blanks.
inline constexpr std::string_view Cell_Length_Format = "(f14.5)";
inline constexpr std::string_view Cell_Angle_Format = "(f8.3)";
// The capital F means the same as the small one in a Fortran format, so code that reads these
// strings must accept both.
inline constexpr std::string_view Lambda_Format = "(F12.5)";
inline constexpr std::string_view Fwhm_Format = "(f10.5)";
// Entry n belongs to column n of Range_Columns. The step has four decimals because two would spoil
// a fine one: 0.0125 would be cut to two decimals, while (f12.4) keeps it whole.
inline constexpr std::string_view Range_Formats[] = {"(f12.2)", "(f12.4)", "(f12.2)"};
inline constexpr std::string_view Size_Format = "(f12.3)";
inline constexpr std::string_view Distortion_Format = "(f10.2)";
// Four decimals round a position such as 1/3 to 0.3333, so a value read back from this text is no
// longer exactly one third.
inline constexpr std::string_view Position_Format = "(f10.4)";
inline constexpr std::string_view Biso_Format = "(f12.4)";

inline constexpr std::string_view Window_Title = "Powder Pattern Calculator";
inline constexpr std::string_view Chooser_Title = "Powder Pattern Calculation";
// A description and its patterns, divided by bars, with semicolons between patterns. A further
// file type is another such pair after the last bar.
inline constexpr std::string_view Job_Filter = "Powder Pattern Calculation File|*.kvf;*.cif|";
inline constexpr std::string_view Template_Name = "SrTiO3_Template.kvf";
inline constexpr std::string_view Template_Filter = "KVF file|*.kvf;*.cif|";
inline constexpr std::string_view Template_Title = "Saving Template for Powder Pattern Calculation";
inline constexpr std::string_view Directory_Title = "Selecting Work Directory for Gransim";
inline constexpr std::string_view Editor_Title = "Gransim Text Editor";
// What the Occ column holds: the structure factor sums every operator of the group.
inline constexpr std::string_view Occupancy_Note =
    "Occ = site multiplicity x occupancy (SrTiO3: Sr 1, Ti 1, O 3; CaF2: Ca 4, F 8),\n"
    "or that divided by the group's multiplicity, as read from a CIF";

// The order matters beyond the headings: columns 0 to 2 are lengths and 3 to 5 angles, and the two
// kinds have different formats.
inline constexpr kit::Column_Template Cell_Columns[] = {
    {kit::Column_Kind::Real, "a"},     {kit::Column_Kind::Real, "b"},    {kit::Column_Kind::Real, "c"},
    {kit::Column_Kind::Real, "Alpha"}, {kit::Column_Kind::Real, "Beta"}, {kit::Column_Kind::Real, "Gamma"},
};
inline constexpr kit::Column_Template Fwhm_Columns[] = {
    {kit::Column_Kind::Real, "U"}, {kit::Column_Kind::Real, "V"}, {kit::Column_Kind::Real, "W"}, {kit::Column_Kind::Real, "X"},
};
// The step stands between the limits. Moving a column without its entry in Range_Formats would
// show the step with two decimals.
inline constexpr kit::Column_Template Range_Columns[] = {
    {kit::Column_Kind::Real, "T_min"}, {kit::Column_Kind::Real, "Step"}, {kit::Column_Kind::Real, "T_max"},
};
// Integer columns, since a supercell repeats the cell a whole number of times along an axis.
inline constexpr kit::Column_Template Multiplier_Columns[] = {
    {kit::Column_Kind::Integer, "N1"}, {kit::Column_Kind::Integer, "N2"}, {kit::Column_Kind::Integer, "N3"},
};
// The last column takes either form in Occupancy_Note. For SrTiO3 in Pm-3m, with multiplicity 48,
// O is 3 or 3/48 = 0.0625 and Sr is 1 or 1/48 = 0.0208; the ratio of 3 to 1 is the same in both.
inline constexpr kit::Column_Template Atom_Columns[] = {
    {kit::Column_Kind::String, "Label"}, {kit::Column_Kind::String, "Chem"}, {kit::Column_Kind::Real, "x/a"},
    {kit::Column_Kind::Real, "y/b"},     {kit::Column_Kind::Real, "z/c"},    {kit::Column_Kind::Real, "Biso"},
    {kit::Column_Kind::Real, "Occ"},
};

// The framed number tells how many of the following rows a group box encloses: 1 for Title, ahead
// of Title_Field, and 2 for Size, ahead of Lorentzian_Field and Gaussian_Field. A row put between
// a box and its fields would therefore change what is framed. The box rows name their members
// because C++ does not let one brace list mix named and positional initialisers.
inline constexpr kit::Field_Template Dialog_102_Fields[] = {
    {.id = -1001, .kind = kit::Field_Kind::Group_Box, .caption = "Title", .framed = 1},
    {Title_Field, kit::Field_Kind::String, ""},
    {Group_Field, kit::Field_Kind::String, "Space Group:"},
    {.id = -1003, .kind = kit::Field_Kind::Group_Box, .caption = "Crystallographic parameters", .framed = 1},
    {Cell_Grid, kit::Field_Kind::Grid, "", Cell_Columns},
    {Xray_Button, kit::Field_Kind::Radio_Button, "X-Rays", {}, {}, 1},
    {Neutron_Button, kit::Field_Kind::Radio_Button, "Neutrons", {}, {}, 1},
    {Lambda_Field, kit::Field_Kind::Real, "Wavelength:"},
    {Fwhm_Grid, kit::Field_Kind::Grid, "FWHM:", Fwhm_Columns},
    {Range_Grid, kit::Field_Kind::Grid, "Range:", Range_Columns},
    {Background_Field, kit::Field_Kind::Real, "Background level:"},
    {.id = -1040, .kind = kit::Field_Kind::Group_Box, .caption = "Size", .framed = 2},
    {Lorentzian_Field, kit::Field_Kind::Real, "Lorentzian:"},
    {Gaussian_Field, kit::Field_Kind::Real, "Gaussian:"},
    {Supercell_Box, kit::Field_Kind::Check_Box, "Activate Ormsay calculations"},
    {Distortion_Field, kit::Field_Kind::Real, "Random distortion:"},
    {Multiplier_Grid, kit::Field_Kind::Grid, "Ormsay:", Multiplier_Columns},
    {Atom_Count_Field, kit::Field_Kind::Spinner, "Number of Atoms:"},
    {.id = -1035, .kind = kit::Field_Kind::Group_Box, .caption = "Atoms Information", .framed = 1},
    {Atoms_Grid, kit::Field_Kind::Grid, "", Atom_Columns},
    {-1047, kit::Field_Kind::Label, Occupancy_Note},
    {Atom_List_Box, kit::Field_Kind::Check_Box, "Save a list for all Atoms generated"},
    {Reflection_List_Box, kit::Field_Kind::Check_Box, "Save a list of Reflections generated"},
    {Work_Dir_Field, kit::Field_Kind::String, "Work Directory:"},
    {Browse_Button, kit::Field_Kind::Push_Button, "Browse..."},
    {Output_File_Field, kit::Field_Kind::String, "Output Data File:"},
};

inline constexpr kit::Dialog_Template Dialogs[] = {
    {Dialog_Main, "Powder Pattern Calculation", Dialog_102_Fields},
};

// The third value is the depth: 0 stands on the menu bar, 1 drops down from the title above it.
// Pattern Calculation and View Results have depth 0 and a command, with no items below, so they
// act straight from the bar. New, Template, Open, Exit, View Results, About and Manual are outside
// Menu_Group and do not follow its switching.
inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {0, "File", 0},
    {Cmd_New, "New", 1},
    {Cmd_Template, "Template", 1},
    {Cmd_Open, "Open", 1},
    {Cmd_Close, "Close", 1},
    {Cmd_Save, "Save", 1},
    {Cmd_Save_As, "Save as ...", 1},
    {Cmd_Print, "Print", 1},
    {Cmd_Exit, "Exit", 1},
    {Cmd_Calculation, "Pattern Calculation", 0},
    {Cmd_Results, "View Results", 0},
    {0, "Help", 0},
    {Cmd_About, "About", 1},
    {Cmd_Manual, "Manual", 1},
};

inline constexpr kit::Menu_Template Menus[] = {{Menu_Main, Menu_30001_Items}};

// The tool bar's buttons show their commands' texts; the tips are the menu-string texts.
inline constexpr kit::Tool_Item_Template Tool_Bar_30101[] = {
    {Cmd_New, New_Picture, "New File"},
    {Cmd_Open, Open_Picture, "Open File"},
    {Cmd_Close, Close_Picture, "Close File"},
    {Cmd_Save, Save_Picture, "Save file"},
    {Cmd_Print, Print_Picture, "Print file"},
    {0, {}, {}},
    {Cmd_Calculation, Calculation_Picture, "Pattern calculation"},
    {0, {}, {}},
    {Cmd_Manual, Manual_Picture, "Manual"},
    {0, {}, {}},
    {Cmd_Exit, Exit_Picture, "Exit"},
};

}  // namespace bremtok::resources::gransim
