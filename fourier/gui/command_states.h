// Enabled and greyed commands of Quenmap's main window. The kit's pop-ups have no identifier, so
// a pop-up's state is kept here and an item shows enabled only when it and its pop-up are; a
// command's menu item and tool-bar button follow it alike.
#pragma once

namespace bremtok::quenmap {

void Reset_Command_States();  // every command and pop-up enabled, as a new window has them
void Set_Command_State(int command, bool enabled);
bool Command_State(int command);  // as last set (a pop-up's own state, not its items')

// The states of 40011, 40022, 40027, 40028 and 40005, kept and put back around the plot window.
void Save_Menu_State();
void Restore_Menu_State();

}  // namespace bremtok::quenmap
