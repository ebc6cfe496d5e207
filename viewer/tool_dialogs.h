// The viewer's tool dialogs: loaded once, filled from the model after a file is read, and the
// field changes and push buttons that edit the model and the scene at once.
#pragma once

namespace bremtok::vistrom {

void Load_Viewer_Dialogs();
void Refresh_Viewer_Dialogs();
void Show_Selected_Atom();
void Show_Selected_Bond_Rule();
void List_Propagation_Vectors();
// The symmetry dialog's grid and texts from the group on show.
void Fill_Symmetry_Dialog();
void Viewer_Field_Changed(int dialog, int field, bool& read_continuous);
void Viewer_Push_Button(int button, int dialog);
// The six spinners of the box dialog as the box.
void Apply_Box_Dialog();

}  // namespace bremtok::vistrom
