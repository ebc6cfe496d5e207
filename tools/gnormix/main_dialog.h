// gnormix's main dialog (102): the .red record shown in it, taken back with the checks of a
// save, and its reactions to the user's edits. A failed check marks its field in red.
#pragma once

#include <string>

namespace bremtok::gnormix {

// The background of a field whose check failed (RGB).
inline constexpr int Failed_Field_Background = 0xFF8080;

// Loads the dialog with its list entries, ranges and starting state (the resource's).
void Load_Main_Dialog();

void Fill_Main_Dialog();

// False after the first failed check, its box shown and its field marked; the fields taken
// before it stay in the data.
bool Check_Main_Dialog();

// The wavelength Normix stops without in the job's layout, said missing in a box on its field
// before a run; true when it is given or not needed.
bool Has_Run_Requirements();

// What the fields hold, as one text: the same text means no edit since it was taken.
std::string Main_Dialog_Contents();

// A field-change message: the field left and the field entered.
void Handle_Field_Change(int first, int second);

}  // namespace bremtok::gnormix
