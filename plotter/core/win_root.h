// The main window's handler: one table of command id to action, the mouse routed by plot mode and
// MoveMode (the plot's mouse_action), repaint, resize and the close request, and the shut-down.
// Internal faults (a command its mode keeps out of reach) show their text and what was refused,
// and the command is ignored; only Shut_Down ends the program.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "kit/kit.h"

namespace bremtok::pendrake {

// What the handler keeps between messages beside the plot's state.
struct Win_Root_State {
    bool peak_detection_done = false, fit_peaks_prepared = false, fit_reset = false, fit_result = false;
    bool Prf_In_Memory = false;
    bool spectral_lines = false;
    std::vector<int> selection;
    float rotation = 0, elevation = 22;
    halvane::text::Fixed_Text<512> header_directory;
    bool header_directory_set = false;
    bool quick_view_open = false, mode_2d = false, hkl_open = false;
};
Win_Root_State& Win_Root();

struct Command_Entry {
    int id;
    void (*action)(int id);
};
// Every command the main window serves.
std::span<const Command_Entry> Command_Table();
// The command's action; false (nothing done) for an id the table does not hold.
bool Dispatch_Command(int id);

// The About dialog (103) loaded with the program's name, version and date; the command shows it
// modal.
void Load_About_Dialog();

// One message of window 0.
void Ihand_WinRoot(int kind, const kit::Message& message);
// The mouse operation a mouse message reaches in the present mode and MoveMode ("" none); the
// message goes to it.
std::string_view Route_Mouse(int kind, const kit::Message& message);

// The navigation commands on the plot limits, and the profile copy.
void Navigate(int id);
void Copy_Profile(int id = 0);
// The numor commands' directory: the working directory the first time.
void Header_Directory_Setup();

// The fault box: the fault text, a carriage return and what was refused; the program goes on.
void Internal_Fault(std::string_view fault, std::string_view refused);
// The operation's refusal as the status convention shows it: nothing for "Cancelled".
void Report_Failure(std::string_view message);

// Writes pendrake.dir (the working directory) and the recent files, closes the windows and ends
// the program with status 0.
[[noreturn]] void Shut_Down();

}  // namespace bremtok::pendrake
