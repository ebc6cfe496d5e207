// What Pendrake's file routines share with the user: its file dialogs shown modally (with the
// steps a test takes inside them), the save selector with its overwrite question, and the
// error box of the openers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace bremtok::pendrake {

// Loads a dialog of resources/pendrake/file_dialogs.h; the caller fills it before the show.
void Load_File_Dialog(int dialog);
// Shows the current dialog modally: true for OK, false for Cancel or a closed dialog (the
// dialog stays loaded). Steps set by a test run first, as a user's inside the shown dialog.
bool Show_File_Dialog(int dialog);
void Set_File_Dialog_Steps(std::function<void(int dialog)> steps);
// A test's look at the dialog once its modal show returned, before it is read and unloaded.
void Set_File_Dialog_Check(std::function<void(int dialog)> check);

// The save selector proposing name (the choice replaces it), then, for an existing file, the
// question "The file exist," CR "Do you want overwrite it?" under its title. A name without any
// point gets extension when one is given. False when cancelled or answered No.
bool Choose_Output_File(std::string_view filter, std::string_view title, std::string& name,
                        std::string_view overwrite_title, std::string_view extension = {});

bool File_Exists(std::string_view name);

}  // namespace bremtok::pendrake
