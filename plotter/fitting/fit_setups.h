// The set-ups of the two embedded peak fits: the picked background and fit peaks, with the fit
// job's settings, offered in dialog 170 (constant wavelength) or 178 (time of flight), seeded on
// request from a resolution file, and on "OK/Start Refinement" written back and laid out as the
// least-squares vector. Each returns cancel; the caller runs the fit only when it stays false.
// The dispatcher calls them for 40150 and 40224 by the x-space of the pattern ("2theta" or
// "distance", "tof"). Each runs in two halves so that a user's steps can come between.
#pragma once

namespace bremtok::pendrake {

// With no background point set, the two picked ends of the fitting range become the background
// line (two points), as the fitting tool's prompts ask the user for it.
void Background_From_Picked_Ends();

void Setup_Peklor_Fit(bool& cancel);
void Setup_Tomvik_Fit(bool& cancel);

// The entry checks, the background and the dialog filled and shown; false (cancel set) when
// there is nothing to fit.
bool Open_Peklor_Setup(bool& cancel);
bool Open_Tomvik_Setup(bool& cancel);
// The dialog's push buttons until OK (the job read back) or Cancel.
void Serve_Peklor_Setup(bool& cancel);
void Serve_Tomvik_Setup(bool& cancel);

}  // namespace bremtok::pendrake
