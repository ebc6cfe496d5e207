// Quenmap's dialogs of the main window: the running notice (107), the About box (113) and the
// input dialog with its pages (input_dialog.h).
// Static texts have no id of their own in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"
#include "resources/quenmap/input_dialog.h"

namespace bremtok::resources::quenmap {

inline constexpr int Dialog_Running = 107;
inline constexpr int Running_Text = -1;

inline constexpr int Dialog_About = 113;
inline constexpr int About_Version = 1033;
inline constexpr int About_Name = 1057;
inline constexpr int About_Date = 1058;

inline constexpr kit::Field_Template Dialog_113_Fields[] = {
    {About_Name, kit::Field_Kind::Label, "Quenmap Program"},
    {-1, kit::Field_Kind::Label, "Version"},
    {About_Version, kit::Field_Kind::String, ""},
    {-2, kit::Field_Kind::Label, "Date"},
    {About_Date, kit::Field_Kind::String, ""},
    {-3, kit::Field_Kind::Label, "Authors"},
    {-4, kit::Field_Kind::Label, "The Bremtok developers"},
    {1, kit::Field_Kind::Push_Button, "OK"},
};

inline constexpr kit::Field_Template Dialog_107_Fields[] = {
    {Running_Text, kit::Field_Kind::Label, "Fourier Program is running..."},
};

inline constexpr kit::Dialog_Template Dialogs[] = {
    {Dialog_Running, "", Dialog_107_Fields},
    {Dialog_About, "Quenmap Program", Dialog_113_Fields},
    Input_Dialogs[0], Input_Dialogs[1], Input_Dialogs[2], Input_Dialogs[3], Input_Dialogs[4],
    Input_Dialogs[5], Input_Dialogs[6], Input_Dialogs[7], Input_Dialogs[8],
};

}  // namespace bremtok::resources::quenmap
