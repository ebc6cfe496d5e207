// The launcher's dialogs: the About box (102) and Run a Script (103).
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::tvk {

inline constexpr int Dialog_About = 102;
inline constexpr int About_Version = 1013;
inline constexpr int About_Title = 1021;
inline constexpr int About_Date = 1023;

inline constexpr int Dialog_Script = 103;
inline constexpr int Script_Label = 1007;
inline constexpr int Script_Name = 1046;
inline constexpr int Script_Browse = 1047;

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
    {Dialog_About, "About...", Dialog_102_Fields},
    {Dialog_Script, "Running a Script File or a Program", Dialog_103_Fields},
};

}  // namespace bremtok::resources::tvk
