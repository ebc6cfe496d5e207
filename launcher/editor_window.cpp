// The launcher's own editor window.
#include "launcher/editor_window.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/line_ends.h"
#include "halvane/base/run_lock.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "resources/tvk/menu_30001.h"

namespace bremtok::launcher {

namespace text = halvane::text;
namespace io = halvane::io;
namespace res = resources::tvk;

namespace {

// Keeps one child editor window on a text file, with what it must remember held in Launcher_State:
// window number, file name, last saved text and line end style. Opening reads the file once as the
// baseline, then lets the kit show it; whether there are edits is decided later by comparing the
// window's text with that baseline, both with plain line ends. Menu commands and the close box
// come in through Serve_Editor_Message, and closing goes through the save question, which can
// leave the window open.
constexpr std::string_view Title = "Bremtok Suite Editor";
constexpr std::string_view Question_Title = "Save Edits";

// The editor may hand its lines back with CR LF ends: edits are compared and saved with the
// file's own ends.
std::string Plain_Lines(std::string_view text) { return text::Lf_Ends(text); }

// Two checks: -1 marks no window, and a positive number may belong to a window that is gone, so
// the kit is asked as well.
bool Is_Open(const Launcher_State& state) { return state.Edit_Window > 0 && kit::Window_Is_Open(state.Edit_Window); }

bool Edited(const Launcher_State& state)
{
    return Is_Open(state) && Plain_Lines(kit::Edit_Text(state.Edit_Window)) != state.Edit_Saved_Text;
}

// The text into its file, written whole; a window of no file asks for a name first.
bool Save_Editor(Launcher_State& state)
{
    std::string name = state.Edit_File_Name;
    if (name.empty()) {
        kit::WSelectFile("All files|*.*|", kit::Save_Dialog, name, "Save the text as");
        if (kit::Exit_State() != kit::Common_OK || text::Is_Blank(name)) return false;
        // Made absolute because the current directory can change between this save and the next.
        name = std::filesystem::absolute(std::string(text::Trimmed(name))).string();
    }
    const std::string plain = Plain_Lines(kit::Edit_Text(state.Edit_Window));
    std::string bytes;
    // Each LF becomes CR LF when the file came with such ends: two one-letter lines with a break
    // between them go out as 4 bytes instead of 3.
    for (char c : plain) bytes += c == '\n' && state.Edit_Crlf ? std::string("\r\n") : std::string(1, c);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (io::Write_Whole_Bytes(name, {data, bytes.size()}, io::Whole_Kind::Users_File) != 0) {
        halvane::message_boxes::Error_Message(io::Write_Failure_Message(name));
        return false;
    }
    // Name and baseline change after the write has succeeded; on a failure the text still counts
    // as edited.
    state.Edit_File_Name = name;
    state.Edit_Saved_Text = plain;
    if (const std::string note = io::Save_During_Run_Note(name); !note.empty())
        halvane::message_boxes::Warning_Message(note);
    return true;
}

void Forget_Window(Launcher_State& state)
{
    if (Is_Open(state)) kit::WindowCloseChild(state.Edit_Window);
    state.Edit_Window = -1;
    kit::WindowSelect(0);
}

}  // namespace

void Open_Editor_Window(Launcher_State& state, std::string_view file)
{
    if (Is_Open(state)) return;
    const std::string name(text::Trimmed(file));
    state.Edit_File_Name = name.empty() ? std::string() : std::filesystem::absolute(name).string();
    std::ifstream in(name, std::ios::binary);
    const std::string bytes = in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
    // One CR LF anywhere makes the whole file save with CR LF.
    state.Edit_Crlf = bytes.find("\r\n") != std::string::npos;
    state.Edit_Saved_Text = Plain_Lines(bytes);
    kit::Window_Options o;
    o.title = Title;
    o.menu = res::Menu_Editor;
    state.Edit_Window = kit::WindowOpenChild(o, kit::Child_Editor);
    kit::WEditFile(name, kit::Edit_In_Window | kit::Edit_No_Tool_Bar, kit::Edit_Fixed_Font);
    kit::WindowSelect(0);
}

bool Close_Editor_Window(Launcher_State& state)
{
    if (!Is_Open(state)) {
        state.Edit_Window = -1;
        return true;
    }
    if (Edited(state)) {
        const std::string what = state.Edit_File_Name.empty() ? std::string("The text") : "The file " + state.Edit_File_Name;
        kit::WMessageBox(kit::Box_Yes_No_Cancel, kit::Icon_Question, 1, what + " has been changed. Save it?", Question_Title);
        const int answer = kit::Exit_State();
        // An answer other than Yes or No counts as keeping the window, and so does a Yes whose
        // save fails.
        if (answer == kit::Common_Yes ? !Save_Editor(state) : answer != kit::Common_No) return false;
    }
    Forget_Window(state);
    return true;
}

bool Serve_Editor_Message(Launcher_State& state, int kind, const kit::Message& m)
{
    if (kind == kit::Menu_Select) {
        if (m.value1 == res::Cmd_Editor_Save) {
            // Save counts as handled even without a window, so it does not go on to the launcher's
            // own commands.
            if (Is_Open(state)) Save_Editor(state);
            return true;
        }
        if (m.value1 != res::Cmd_Editor_Close) return false;
        Close_Editor_Window(state);
        return true;
    }
    if (kind != kit::Close_Request || !Is_Open(state) || m.win != state.Edit_Window) return false;
    Close_Editor_Window(state);
    return true;
}

}  // namespace bremtok::launcher
