// Quenmap's input dialog: the command-file model edited tab by tab. Each tab has one handler of
// five actions, of which the first letter counts in either case: "init", "write" (model into
// controls), "read" (controls into model), "modify" (a control of the tab changed) and "button".
#pragma once

#include <optional>
#include <string_view>

#include "kit/kit.h"

namespace bremtok::quenmap {

// tab absent: new mode (every tab initialised); -1: edit mode on no chosen tab; a page's id:
// edit mode on that tab. OK reads the tabs in order and stays open at the first that fails,
// keeping what the earlier ones stored; Cancel sets Cancel_Flag. Confirmed in edit mode, it sets
// Data_Changed.
void Input_Data_Dialog(std::optional<int> tab);

// Its parts, for a caller with its own loop: the load with the first actions, one message
// (false when the dialog closed) and the unload.
void Load_Input_Dialog(std::optional<int> tab);
bool Serve_Input_Dialog(int kind, const kit::Message& message);
void Unload_Input_Dialog();

// The handler of a page (its id) for one action; changed is the control a "modify" is for.
// A failed "read" shows its message and sets Error_Flag.
void Tab_Action(int page, std::string_view action, int changed = 0);

}  // namespace bremtok::quenmap
