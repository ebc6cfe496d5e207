// The launcher's dialogs: the dimensions (101), the About box (102) and Run a Script (103).
// Static texts have no id of their own in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::tvk {

inline constexpr int Dialog_Dimensions = 101;
inline constexpr int Dim_Points = 1048;
inline constexpr int Dim_Reflections = 1049;
inline constexpr int Dim_Parameters = 1050;
inline constexpr int Dim_Overlaps = 1051;
inline constexpr int Dim_Shorten = 1052;

inline constexpr int Dialog_About = 102;
inline constexpr int About_Version = 1013;
inline constexpr int About_Title = 1021;
inline constexpr int About_Date = 1023;

inline constexpr int Dialog_Script = 103;
inline constexpr int Script_Label = 1007;
inline constexpr int Script_Name = 1046;
inline constexpr int Script_Browse = 1047;

inline constexpr kit::Field_Template Dialog_101_Fields[] = {
    {-1, kit::Field_Kind::Label, "Maximum number of data points per pattern"},
    {Dim_Points, kit::Field_Kind::Spinner, ""},
    {-2, kit::Field_Kind::Label, "Maximum number of reflections"},
    {Dim_Reflections, kit::Field_Kind::Spinner, ""},
    {-3, kit::Field_Kind::Label, "Maximum number of free parameters"},
    {Dim_Parameters, kit::Field_Kind::Spinner, ""},
    {-4, kit::Field_Kind::Label, "Maximum number of reflections contributing to a point"},
    {Dim_Overlaps, kit::Field_Kind::Spinner, ""},
    {-5, kit::Field_Kind::Label, "Fractional size of the windows reserved for wbrk2k"},
    {Dim_Shorten, kit::Field_Kind::Real, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr kit::Field_Template Dialog_102_Fields[] = {
    {About_Version, kit::Field_Kind::Label, "Version"},
    {About_Title, kit::Field_Kind::Label, ""},
    {About_Date, kit::Field_Kind::Label, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
};

inline constexpr kit::Field_Template Dialog_103_Fields[] = {
    {Script_Label, kit::Field_Kind::Label, "Name of the Program/Script:"},
    {Script_Name, kit::Field_Kind::String, ""},
    {Script_Browse, kit::Field_Kind::Push_Button, "Browse"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr kit::Dialog_Template Dialogs[] = {
    {Dialog_Dimensions, "Setting the dimensions of Bremtok Arrays", Dialog_101_Fields},
    {Dialog_About, "About...", Dialog_102_Fields},
    {Dialog_Script, "Running a Script File or a Program", Dialog_103_Fields},
};

}  // namespace bremtok::resources::tvk
