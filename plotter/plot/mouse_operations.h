// The main plot's mouse operations selected by mouse_action in the modes "single" and "multi":
// 1 the pan (tool-bar button 40105, ended by 40113 or a right click), 2 one excluded region
// (menu 40110), 3 the offset of the selected profiles, 5 their x and 4 their y scaling (after the
// dialogs of 40149, 40124 and 40115 chose "manual"). Each ends with mouse_action 0.
#pragma once

#include <vector>

#include "kit/kit.h"

namespace bremtok::pendrake {

// The profiles the offset and scaling dialogs chose (1 selected), one entry per profile.
std::vector<int>& Profile_Selection();

// Button 40105: the pan starts. Button 40113 ends it as a right click does.
void Start_Pan();
void End_Pan();
// Menu 40110: the band starts.
void Start_Excluded_Band();
// After a dialog's manual choice: mouse_action 3, 5 or 4 and, for a scaling, its prompt.
void Start_Offset_Align();
void Start_Scaling_X();
void Start_Scaling_Y();

// kind is Mouse_Button_Down, Mouse_Button_Up or Mouse_Move.
void MouseMovement_DragPlot(int kind, const kit::Message& message);
void MouseMovement_SelExclReg(int kind, const kit::Message& message);
void MouseMovement_OffsetAlign(int kind, const kit::Message& message, const std::vector<int>& selection);
void MouseMovement_ScalingX(int kind, const kit::Message& message, const std::vector<int>& selection);
void MouseMovement_ScalingY(int kind, const kit::Message& message, const std::vector<int>& selection);

// The routine of the present mouse_action with Profile_Selection; false when none is pending.
bool Mouse_Operation(int kind, const kit::Message& message);

}  // namespace bremtok::pendrake
