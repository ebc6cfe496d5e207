// Pendrake's main-window dialogs: About (103).
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::pendrake {

inline constexpr int Dialog_About = 103;
inline constexpr int About_Name = 1230, About_Version = 1231, About_Icon = 1288;

inline constexpr kit::Field_Template Dialog_103_Fields[] = {
    {About_Icon, kit::Field_Kind::Image, ""},
    {About_Name, kit::Field_Kind::Label, ""},
    {About_Version, kit::Field_Kind::Label, ""},
    {-1, kit::Field_Kind::Label, "a Powder Diffraction graphic tool of the Bremtok suite"},
    {1, kit::Field_Kind::Push_Button, "OK"},
};

inline constexpr kit::Dialog_Template Window_Dialogs[] = {
    {Dialog_About, "About Pendrake-2006", Dialog_103_Fields},
};

}  // namespace bremtok::resources::pendrake
