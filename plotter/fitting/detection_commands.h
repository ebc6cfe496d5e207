// The Calculations menu's detections into the pick tables, on profile 1 over the plot window:
// peaks (40092), satellites (40180), background points (40159) and the fit peaks with their
// range and widths (40194, and 40150 before its first set-up). The peak commands set the fit
// job's wavelengths from the chosen peak type, even when the detection then fails.
#pragma once

#include <string>

namespace bremtok::pendrake {

// failed true with message "Cancelled" or the error text, else false; the table concerned is
// replaced only on success.
void Auto_Detect_Peaks(bool& failed, std::string& message);
void Auto_Detect_Satellites(bool& failed, std::string& message);
void Auto_Detect_Background(bool& failed, std::string& message);
// The fit range from the background (or the window's ends, made the two background points),
// the peak list (detected first when empty) as fit peaks with measured widths, zero widths
// given the mean of the others. Shows its own errors.
void Auto_Detect_Fit_Peaks();

// What the dispatcher does around them. 40092: the peak detection, then tof_first whatever its
// outcome. 40194: the menu item checked, the status hint, the fit-peak detection, then job_ready
// and tof_first. The caller shows a message that is not "Cancelled" and redraws.
void Auto_Detect_Peaks_Command(bool& failed, std::string& message);
void Auto_Detect_Fit_Peaks_Command();

}  // namespace bremtok::pendrake
