// Clicks of the calculation mode that edit the pick tables: the fitting range and the fit peaks
// (tool 1), the detected peaks (tool 2) and the background points (tool 3), with the four
// switches of the Insert and Delete commands.
#pragma once

namespace bremtok::pendrake {

struct Pick_Switches {
    bool peak_insert = false, peak_delete = false;
    bool bkg_insert = false, bkg_delete = false;
};
Pick_Switches& Picking();

// Commands 40093, 40094, 40096 (peaks) and 40144, 40145, 40138 (background) set the switches;
// false for any other command.
bool Set_Pick_Switch(int command);

// Data units of the click; time_of_flight when profile 1 is in "tof", else "2theta".
void Pick_Fit_Peak(float x, float y, bool time_of_flight);
void Insert_Delete_Peak(float x, float y);
// The status bar's "Peaks allocation" line: the picking mode and the count of peaks.
void Show_Peak_Count();
void Insert_Delete_Background_Point(float x, float y);

}  // namespace bremtok::pendrake
