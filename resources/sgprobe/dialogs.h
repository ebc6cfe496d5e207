// Sgprobe's one dialog (102): the job, the reflection file and the test settings in their group
// boxes, with the entries its two drop-down lists start with.
#pragma once

#include <array>
#include <string_view>

#include "kit/kit.h"

namespace bremtok::resources::sgprobe {

// Constant data for a single-dialog program: control ids, the field table, and the texts and codes
// that go with its two lists. The field table goes into Dialogs under the dialog's id, while the
// list entries stand apart, since the Menu rows do not carry them. A chosen entry is turned into a
// code by its position, so the order of the entries must not change alone. The ids belong to this
// namespace only: 102 is also a dialog of Quenmap.
inline constexpr int Dialog_Sgprobe = 102;
inline constexpr int Group_General = 1007;
inline constexpr int Field_Code = 1008;
inline constexpr int Field_Title = 1018;
inline constexpr int Field_Cell = 1020;
inline constexpr int Field_Lambda = 1022;
inline constexpr int List_System = 1005;
inline constexpr int Box_Centred = 1006;
inline constexpr int Group_File = 1001;
inline constexpr int Field_File = 1002;
inline constexpr int Button_Browse = 1003;
inline constexpr int List_Format = 1024;
inline constexpr int Group_Setting = 1014;
inline constexpr int Field_Threshold = 1012;
inline constexpr int Label_Sigma = 1026;
inline constexpr int Field_Sigma = 1027;
inline constexpr int Label_Angle = 1009;
inline constexpr int Field_Angle = 1010;
inline constexpr int Label_Fwhm = 1011;
inline constexpr int Field_Fwhm = 1015;
inline constexpr int Button_Run = 1028;
inline constexpr int Button_Exit = 1029;
// The help request comes as this push button.
inline constexpr int Button_Help = 9;

// The framed value is the number of rows after a group box that lie inside it, labels included: 6
// up to Box_Centred, 3 up to List_Format, 7 up to Field_Fwhm. Run and Exit are left outside. A row
// added to or taken from a group means changing its count, or the frame takes in the wrong
// controls. Button_Help has no row here.
inline constexpr kit::Field_Template Dialog_102_Fields[] = {
    {.id = Group_General, .kind = kit::Field_Kind::Group_Box, .caption = "General Information", .framed = 6},
    {Field_Code, kit::Field_Kind::String, "CodeFile:"},
    {Field_Title, kit::Field_Kind::String, "Title:"},
    {Field_Cell, kit::Field_Kind::String, "Cell Parameters:"},
    {Field_Lambda, kit::Field_Kind::Real, "Lambda:"},
    {List_System, kit::Field_Kind::Menu, "Crystallographic System:"},
    {Box_Centred, kit::Field_Kind::Check_Box, "Check centred lattices"},
    {.id = Group_File, .kind = kit::Field_Kind::Group_Box, .caption = "Reflection File", .framed = 3},
    {Field_File, kit::Field_Kind::String, "File:"},
    {Button_Browse, kit::Field_Kind::Push_Button, "Browse..."},
    {List_Format, kit::Field_Kind::Menu, "Format:"},
    {.id = Group_Setting, .kind = kit::Field_Kind::Group_Box, .caption = "Setting Parameters", .framed = 7},
    {Field_Threshold, kit::Field_Kind::Real, "Intensity observed Def. (% Max. Intensity):"},
    {Label_Sigma, kit::Field_Kind::Label, "Intensities > n * Sigma (Intensities) :"},
    {Field_Sigma, kit::Field_Kind::Spinner, ""},
    {Label_Angle, kit::Field_Kind::Label, "Max. Scattering Variable:"},
    {Field_Angle, kit::Field_Kind::Real, ""},
    {Label_Fwhm, kit::Field_Kind::Label, "Min. FWHM distance between 2 adjacent reflections:"},
    {Field_Fwhm, kit::Field_Kind::Real, ""},
    {Button_Run, kit::Field_Kind::Push_Button, "Run"},
    {Button_Exit, kit::Field_Kind::Push_Button, "Exit"},
};

inline constexpr kit::Dialog_Template Dialogs[] = {
    {Dialog_Sgprobe, "Sgprobe Program", Dialog_102_Fields},
};

// List 1005: entry n is the n-th letter of System_Letters; the seventh is blank.
inline constexpr std::array<std::string_view, 7> System_Entries = {
    "Monoclinic", "Orthorhombic", "Tetragonal", "Trigonal/Rombohedral", "Hexagonal", "Cubic", " "};
// Entries count from 1, so the letter is at n - 1: entry 4, Trigonal/Rombohedral, gives R at index
// 3. The blank entry 7 would give index 6, past the end of the six letters, and must be caught
// before the lookup.
inline constexpr std::string_view System_Letters = "MOTRHC";
// This too counts from 1: it means the last entry, which is Format_Entries[3] in C++.
inline constexpr int Powder_Entry = 4;
inline constexpr std::array<std::string_view, 4> Format_Entries = {
    "Single Crystal (Shelx Format)", "Single Crystal (Free Format)", "Single Crystal (CIF format)",
    "Integrated Intensities (Powder data)"};

// In Fortran's notation, eight characters with two decimals: 12.5 becomes 12.50 with three blanks
// before it.
inline constexpr std::string_view Format_Threshold = "(f8.2)";
// Fields 1012 and 1027 take only what lies from 0 up to this.
inline constexpr double Largest_Setting = 0.34028e39;
// Four characters with two decimals, so 3 becomes 3.00.
inline constexpr std::string_view Format_Sigma = "(f4.2)";
// Bars separate the description from its patterns and a semicolon separates one pattern from the
// next, so another file type goes in before the last bar.
inline constexpr std::string_view Reflection_Filter = "Reflections File|*.hkl;*.cif|";

}  // namespace bremtok::resources::sgprobe
