// Pendrake's preferences dialog: every preference edited on eight tab pages in a working copy,
// applied to the plot, saved globally or locally and loaded from the local file.
#pragma once

#include <string>
#include <string_view>

#include "plotter/plot/plot_preferences.h"

namespace bremtok::pendrake {

// Menu entry 40033 "Preferences...": the dialog, until Exit or its close.
void Preferences_Dialog();
// The same in two halves, so that a user's steps can come between: loaded, filled and shown on
// the page of the plot mode; then served until Exit or a close, and unloaded.
void Open_Preferences_Dialog();
void Serve_Preferences_Dialog();
// The working copy the open dialog edits.
const Plot_Preferences& Working_Preferences();

}  // namespace bremtok::pendrake
