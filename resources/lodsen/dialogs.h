// The dialogs of Lodsen's main window: the main dialog 181 (the job's picture and the buttons
// of the job's dialogs, each with what it edits) and the About box 102.
#pragma once

#include "kit/kit.h"
#include "resources/lodsen/pictures.h"

namespace bremtok::resources::lodsen {

// Describes the main dialog and the About box as constant tables: ids first, then the field lists
// that use them, then Dialogs, which joins an id, a title and a field list. Main_Buttons names the
// job buttons apart from the fields, so they can be handled as a group. In the main dialog each of
// those buttons is followed by a label that says what it edits.
inline constexpr int Dialog_Main = 181;
inline constexpr int Main_Picture = 1287;
inline constexpr int Main_Help = 9;
inline constexpr int Button_General = 1002;
inline constexpr int Button_Patterns = 1004;
inline constexpr int Button_Phases = 1005;
inline constexpr int Button_Refinement = 1030;
inline constexpr int Button_Constraints = 1457;
inline constexpr int Button_Restraints = 1006;
inline constexpr int Button_Output = 1008;

// Same order as the buttons in Dialog_181_Fields. Help is left out because it opens no dialog of
// the job; a new job button has to go into both lists.
inline constexpr int Main_Buttons[] = {Button_General, Button_Patterns, Button_Phases, Button_Refinement,
                                       Button_Constraints, Button_Restraints, Button_Output};

// Static texts have no id of their own in the resources; negative ids keep them apart.
inline constexpr kit::Field_Template Dialog_181_Fields[] = {
    {.id = Main_Picture, .kind = kit::Field_Kind::Image, .caption = "", .picture = Picture_1287},
    {Button_General, kit::Field_Kind::Push_Button, "General"},
    {-1, kit::Field_Kind::Label, "Title, kind of job and general options"},
    {Button_Patterns, kit::Field_Kind::Push_Button, "Patterns"},
    {-2, kit::Field_Kind::Label, "Data files, excluded regions and background"},
    {Button_Phases, kit::Field_Kind::Push_Button, "Phases"},
    {-3, kit::Field_Kind::Label, "Phases, their symmetry and contributions"},
    {Button_Refinement, kit::Field_Kind::Push_Button, "Refinement"},
    {-4, kit::Field_Kind::Label, "Cycles, atoms, profiles and refinement codes"},
    {Button_Constraints, kit::Field_Kind::Push_Button, "Constraints"},
    {-5, kit::Field_Kind::Label, "Parameters that share a refinement code"},
    {Button_Restraints, kit::Field_Kind::Push_Button, "Box/Restraints"},
    {-6, kit::Field_Kind::Label, "Limits, linear and soft restraints"},
    {Button_Output, kit::Field_Kind::Push_Button, "Output"},
    {-7, kit::Field_Kind::Label, "Output files of the run"},
    {Main_Help, kit::Field_Kind::Push_Button, "Help"},
};

inline constexpr int Dialog_About = 102;
inline constexpr int About_Version = 1351;
inline constexpr int About_Date = 1312;
inline constexpr int About_Picture = 1289;

// The image entry names its members because picture lies beyond ones it skips, and C++ doesn't let
// named and positional values mix in one list. The version and date labels start empty and have
// positive ids by which their text can be set.
inline constexpr kit::Field_Template Dialog_102_Fields[] = {
    {.id = About_Picture, .kind = kit::Field_Kind::Image, .caption = "", .picture = Picture_1289},
    {About_Version, kit::Field_Kind::Label, ""},
    {About_Date, kit::Field_Kind::Label, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
};

inline constexpr kit::Dialog_Template Dialogs[] = {
    {Dialog_Main, "PCR File Dialogs", Dialog_181_Fields},
    {Dialog_About, "About...", Dialog_102_Fields},
};

}  // namespace bremtok::resources::lodsen
