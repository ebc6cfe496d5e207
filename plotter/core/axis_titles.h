// The present x-space of the loaded profiles with the main plot's axis titles and the x-space
// menu marks, and the instrument constants (wavelengths, dtt1/dtt2) of every loaded profile:
// their tests, their checks before a conversion and their dialogs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "halvane/base/fixed_text.h"
#include "plotter/core/profiles.h"

namespace bremtok::pendrake {

// What the plot drawing reads of the plot state and these routines write.
struct Plot_State_Type {
    text::Fixed_Text<20> XSpace = "----";
    text::Fixed_Text<40> Plot_X_Title;
    text::Fixed_Text<40> Plot_Y_Title;
    bool Mixed_Scat_Var = false;  // the loaded profiles do not all share one Scattering_Variable
};
Plot_State_Type& Plot_State();

// Records New_XSpace, chooses the axis titles of its row (X_Label replaces the x title in every
// row, Y_Label the y title of the general abscissas; only the presence of Kind counts) and sets
// the x-space entries of the main menu. The micro sign and the Angstrom sign are UTF-8, as the
// kit draws texts.
void Set_Axis_Titles(std::string_view New_XSpace, std::optional<std::string_view> Kind = std::nullopt,
                     std::optional<std::string_view> X_Label = std::nullopt,
                     std::optional<std::string_view> Y_Label = std::nullopt);
// A profile file just read, shown as its opening shows it: purged, the plot in its x-space with
// the axis titles of its variable and labels (Kind "PRF").
void Show_Prf_Profile(Diffraction_Pattern_Type& p);

// Status 0 when Lambda1 > 0 (the message untouched), else -1 with the reason naming the file;
// messages are cut or padded to the caller's text's length.
void Check_Lambda(const Diffraction_Pattern_Type& pattern, std::string_view name, int& status, std::string& message);
void Check_Dtt1(const Diffraction_Pattern_Type& pattern, std::string_view name, int& status, std::string& message);

// Before a conversion leaves 2theta or TOF: nothing when every profile passes, else the
// constants dialog; Error true when cancelled or a value is still not positive.
void Check_Wavelengths(bool& Error, std::string& Message);
void Check_Dtt1_Dtt2(bool& Error, std::string& Message);
// The menu's edits of every profile's constants; Error true when cancelled.
void Edit_Wavelengths(bool& Error);
void Edit_Dtt1_Dtt2(bool& Error);

// The constants dialog (129 or 135) in two halves, so that a user's steps can come between:
// loaded, filled from the loaded profiles and shown; then served until OK (the grid written back
// into the profiles, true) or Cancel (false), and unloaded. Other messages are ignored.
void Open_Constants_Dialog(int dialog);
bool Serve_Constants_Dialog(int dialog);

}  // namespace bremtok::pendrake
