// Pendrake's dialogs of the detection parameters: peaks and satellites (148) and background
// points (149). Static texts have no id of their own in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::pendrake {

// Two constant tables lay out the detection dialogs field by field, and Detection_Dialogs joins
// each table to its dialog number and title. The dialogs share the ids of the background threshold
// and the smoothing iterations, so an id names a field only together with its dialog. Nothing here
// holds a starting value: the entry fields have empty captions and no radio button is marked as
// chosen.
inline constexpr int Dialog_Peak_Detection = 148;
inline constexpr int Dialog_Background_Detection = 149;
inline constexpr int Detect_Peak_Threshold = 1356;
inline constexpr int Detect_Shoulder_Threshold = 1357;
inline constexpr int Detect_Bkg_Threshold = 1358;
inline constexpr int Detect_Iterations = 1359;
inline constexpr int Detect_Type_Group = 1001;
inline constexpr int Detect_Single = 1020, Detect_Cu = 1021, Detect_Mo = 1022, Detect_Co = 1023;

// The last value of a radio button's row is its group, here the id of the "Peak type" label. The
// two empty braces before it only fill the members between caption and group. A button with
// another group value would no longer exclude the other three.
inline constexpr kit::Field_Template Dialog_148_Fields[] = {
    {-1, kit::Field_Kind::Label, "Peak threshold (of the local background):"},
    {Detect_Peak_Threshold, kit::Field_Kind::Real, ""},
    {-2, kit::Field_Kind::Label, "Shoulder threshold:"},
    {Detect_Shoulder_Threshold, kit::Field_Kind::Real, ""},
    {-3, kit::Field_Kind::Label, "Background threshold:"},
    {Detect_Bkg_Threshold, kit::Field_Kind::Real, ""},
    {-4, kit::Field_Kind::Label, "Smoothing iterations:"},
    {Detect_Iterations, kit::Field_Kind::Spinner, ""},
    {Detect_Type_Group, kit::Field_Kind::Label, "Peak type"},
    {Detect_Single, kit::Field_Kind::Radio_Button, "Single peaks", {}, {}, Detect_Type_Group},
    {Detect_Cu, kit::Field_Kind::Radio_Button, "doublets: (Cu-Ka)", {}, {}, Detect_Type_Group},
    {Detect_Mo, kit::Field_Kind::Radio_Button, "doublets: (Mo-Ka)", {}, {}, Detect_Type_Group},
    {Detect_Co, kit::Field_Kind::Radio_Button, "doublets: (Co-Ka)", {}, {}, Detect_Type_Group},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// Labels -3 and -4 keep the numbers they have in dialog 148, so the same caption has the same id
// in both.
inline constexpr kit::Field_Template Dialog_149_Fields[] = {
    {-3, kit::Field_Kind::Label, "Background threshold:"},
    {Detect_Bkg_Threshold, kit::Field_Kind::Real, ""},
    {-4, kit::Field_Kind::Label, "Smoothing iterations:"},
    {Detect_Iterations, kit::Field_Kind::Spinner, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr kit::Dialog_Template Detection_Dialogs[] = {
    {Dialog_Peak_Detection, "Peaks detection condition", Dialog_148_Fields},
    {Dialog_Background_Detection, "Background detect condition", Dialog_149_Fields},
};

}  // namespace bremtok::resources::pendrake
