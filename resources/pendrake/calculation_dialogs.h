// Pendrake's dialogs of the calculations: the difference of two profiles (139), the smoothing
// filters (140), the sum or average of chosen profiles (141) and the multiply/shift grid (159).
// Static texts have no id of their own in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::pendrake {

// Describes four dialogs that work on loaded profiles, each as a field array beside the ids it
// uses, and gathers them in Calculation_Dialogs. The first three end with OK and Cancel under ids
// 1 and 2, while the multiply/shift dialog has its own Apply, Save and Close buttons. The sum and
// multiply dialogs share the ids of their select buttons, so a handler for these has to know which
// dialog it serves.
inline constexpr int Dialog_Difference = 139;
inline constexpr int Difference_A = 1226, Difference_B = 1227;

// Both menus come without entries, as the profiles to choose from are not fixed at compile time.
// Nothing in the template keeps A and B from being the same profile.
inline constexpr kit::Field_Template Dialog_139_Fields[] = {
    {-1, kit::Field_Kind::Label, "Profile A"},
    {Difference_A, kit::Field_Kind::Menu, ""},
    {-2, kit::Field_Kind::Label, "Profile B"},
    {Difference_B, kit::Field_Kind::Menu, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Smoothing = 140;
inline constexpr int Smoothing_Prompt = 1329, Smoothing_Value = 1282, Smoothing_Group = 1001;
inline constexpr int Smoothing_First = 1020, Smoothing_All = 1021;
inline constexpr int Smoothing_New_Profile = 1330, Smoothing_Efficiency = 1647;

// Two of the labels have ids of their own instead of negative ones, so code can address them; the
// prompt's text here is thus a starting text that can be replaced. The two check boxes are
// independent of each other and of the radio buttons.
inline constexpr kit::Field_Template Dialog_140_Fields[] = {
    {Smoothing_Prompt, kit::Field_Kind::Label, "Select order polynomial"},
    {Smoothing_Value, kit::Field_Kind::Spinner, ""},
    {Smoothing_Group, kit::Field_Kind::Label, "Apply over"},
    {Smoothing_First, kit::Field_Kind::Radio_Button, "First profile", {}, {}, Smoothing_Group},
    {Smoothing_All, kit::Field_Kind::Radio_Button, "All profiles", {}, {}, Smoothing_Group},
    {Smoothing_New_Profile, kit::Field_Kind::Check_Box, "Create a new smoothed profile"},
    {Smoothing_Efficiency, kit::Field_Kind::Check_Box, "Efficiency file: Raw/Smoothed"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Sum = 141;
inline constexpr int Sum_Heading = 1338, Sum_Grid = 1331;
// The select buttons of the sum and multiply grids.
inline constexpr int Select_All = 1332, Deselect_All = 1333;

// The tick is in column 3, while Multiply_Columns has it in column 1. The shared Select_All and
// Deselect_All buttons therefore have to act on a different column in each dialog.
inline constexpr kit::Column_Template Sum_Columns[] = {
    {kit::Column_Kind::String, "File name"},
    {kit::Column_Kind::String, "Kind"},
    {kit::Column_Kind::Integer, "Points"},
    {kit::Column_Kind::Check_Box, "Select"},
};

inline constexpr kit::Field_Template Dialog_141_Fields[] = {
    {Sum_Heading, kit::Field_Kind::Label, "Sum of profiles"},
    {Sum_Grid, kit::Field_Kind::Grid, "", Sum_Columns},
    {Select_All, kit::Field_Kind::Push_Button, "Selec. All"},
    {Deselect_All, kit::Field_Kind::Push_Button, "Deselec. All"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Multiply = 159;
inline constexpr int Multiply_Grid = 1527;
inline constexpr int Multiply_Shift_Value = 1530, Multiply_Set_Shift = 1528;
inline constexpr int Multiply_Factor_Value = 1531, Multiply_Set_Factor = 1529;
inline constexpr int Multiply_Maximum_Value = 1666, Multiply_Set_Maximum = 1665;
// None of these is 1 or 2, so code that waits for the usual OK or Cancel id gets neither from this
// dialog; Multiply_Close is its closing button.
inline constexpr int Multiply_Apply = 1532, Multiply_Save = 1534, Multiply_Close = 1533;

// The shift and the multiplier are kept per row, so each file can have its own pair. A neutral row
// has shift 0 and multiplier 1; a multiplier left at 0 would flatten the pattern.
inline constexpr kit::Column_Template Multiply_Columns[] = {
    {kit::Column_Kind::String, "File name"},
    {kit::Column_Kind::Check_Box, "Select"},
    {kit::Column_Kind::Real, "X-Shift"},
    {kit::Column_Kind::Real, "Y-Multiplier"},
};

// Each of the three value fields stands directly ahead of the button that uses it. The first two
// set one column each, and the third also aims at the multipliers, so "Set Y-Multiplier" and the
// normalizing button write to the same column and the later one wins.
inline constexpr kit::Field_Template Dialog_159_Fields[] = {
    {-1, kit::Field_Kind::Label, "Multiply-Y / Shift-X patterns by user given values"},
    {Multiply_Grid, kit::Field_Kind::Grid, "", Multiply_Columns},
    {Select_All, kit::Field_Kind::Push_Button, "Selec. All"},
    {Deselect_All, kit::Field_Kind::Push_Button, "Deselec. All"},
    {Multiply_Shift_Value, kit::Field_Kind::Real, ""},
    {Multiply_Set_Shift, kit::Field_Kind::Push_Button, "Set X-Shift"},
    {Multiply_Factor_Value, kit::Field_Kind::Real, ""},
    {Multiply_Set_Factor, kit::Field_Kind::Push_Button, "Set Y-Multiplier"},
    {Multiply_Maximum_Value, kit::Field_Kind::Real, ""},
    {Multiply_Set_Maximum, kit::Field_Kind::Push_Button, "Set Y-Multipliers to normalize maxima to the given value"},
    {Multiply_Apply, kit::Field_Kind::Push_Button, "Apply"},
    {Multiply_Save, kit::Field_Kind::Push_Button, "Save Shifts/Mult"},
    {Multiply_Close, kit::Field_Kind::Push_Button, "Close"},
};

// Field array names carry the dialog number, so each row can be checked by matching it with the id
// constant: Dialog_Sum is 141 and takes Dialog_141_Fields.
inline constexpr kit::Dialog_Template Calculation_Dialogs[] = {
    {Dialog_Difference, "Difference of profiles", Dialog_139_Fields},
    {Dialog_Smoothing, "Smoothing / filtering", Dialog_140_Fields},
    {Dialog_Sum, "Summation/Average of profiles", Dialog_141_Fields},
    {Dialog_Multiply, "Multiply Y / Shift X", Dialog_159_Fields},
};

}  // namespace bremtok::resources::pendrake
