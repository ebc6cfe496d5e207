// The kit's shared state: errors, exit state, resources and the message queue.
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"

#include "kit/model.h"
#include "kit/script.h"
#include "kit/vector_devices.h"

namespace kit::model {

// Never destroyed: the toolkit's own statics may go first at exit, and widgets the state holds
// must not be torn down after them.
State& S() {
    static State* state = new State;
    return *state;
}

// Mouse, field and tab messages come only to a program that asks for them.
static void Default_Enabling(State& s) {
    // Everything is switched on first and the five exceptions off after it; in the other order the
    // loop would undo them.
    for (bool& e : s.enabled) e = true;
    for (int k : {Mouse_Button_Down, Mouse_Button_Up, Mouse_Move, Field_Changed, Tab_Changed}) s.enabled[k] = false;
}
void Default_Enabling() { Default_Enabling(S()); }

// Tells the backend what goes away while the state still holds it, then replaces the whole state,
// carrying over only the initialised flag, the arguments, the registered templates and window 0.
void Reset() {
    State& s = S();
    // Dialogs' GL pictures first: their widgets are the dialogs' to delete.
    for (auto& [id, w] : s.windows)
        if (w.dialog) backend::Window_Closed(id);
    for (auto& [id, d] : s.dialogs) backend::Dialog_Unloaded(*d);
    for (auto& [id, w] : s.windows)
        if (id != 0) backend::Window_Closed(id);
    // The backend is handed only the id, so the zero must stand in the timer before the call and
    // the entries may be cleared only after the loop.
    for (auto& [id, t] : s.timers) {
        t.ms = 0;
        backend::Timer_Changed(id);
    }
    // Without this flag the next WInitialise would set up the backend and register the devices a
    // second time.
    const bool init = s.initialised;
    auto args = std::move(s.arguments);
    auto dialogs = std::move(s.dialog_templates);
    auto menus = std::move(s.menu_templates);
    // Counted first, because indexing alone would create a window 0 where there was none.
    auto main_window = s.windows.count(0) ? std::optional<Window>(s.windows[0]) : std::nullopt;
    s.timers.clear();
    s = State{};
    s.initialised = init;
    s.arguments = std::move(args);
    s.dialog_templates = std::move(dialogs);
    s.menu_templates = std::move(menus);
    if (main_window) {
        s.windows[0] = *main_window;
        s.windows[0].toolbars.clear();
        s.windows[0].status.clear();
        s.windows[0].status_widths.clear();
        s.windows[0].status_styles.clear();
        s.windows[0].hint.clear();
    }
    // The fresh state has lost the message switches too, so the defaults are set again.
    Default_Enabling(s);
}

void Set_Error(int code) { S().error = code; }

// On success bytes holds the file and file_problem is empty; on failure bytes is empty, the error
// is Err_File and file_problem keeps the reason for File_Problem().
bool Take_Text_File(std::string_view file, std::string& bytes) {
    State& s = S();
    const std::string name(halvane::text::Trimmed(file));
    bytes.clear();
    s.file_problem = halvane::io::File_Reading_Problem(name);
    if (s.file_problem.empty()) {
        std::ifstream in{name, std::ios::binary};
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Text told from bytes once, as it is read: the editor and the printer take no other.
        s.file_problem = in.bad() ? "The file " + name + " cannot be read" : halvane::reading::Not_Text_Refusal(name, bytes);
    }
    if (s.file_problem.empty()) return true;
    // A refused file may already have been read in part or whole; the caller gets none of it.
    bytes.clear();
    Set_Error(Err_File);
    return false;
}

void Post(int kind, const Message& message) {
    State& s = S();
    // Kinds count from 1. A message of a disabled kind is dropped, not held back: enabling the
    // kind later does not bring it back.
    if (kind < 1 || kind > Message_Kinds || !s.enabled[kind]) return;
    s.queue.emplace_back(kind, message);
}

// The dialog stays owned by the state; the pointer is good only while its entry is there, so not
// across a Reset.
Dialog* Current_Dialog() {
    State& s = S();
    auto it = s.dialogs.find(s.current_dialog);
    if (it == s.dialogs.end()) {
        Set_Error(Err_No_Dialog);
        return nullptr;
    }
    return it->second.get();
}

Field* Find_Field(Dialog& dialog, int field) {
    auto it = dialog.fields.find(field);
    if (it == dialog.fields.end()) {
        Set_Error(Err_No_Field);
        return nullptr;
    }
    return &it->second;
}

Field* Find_Field(int field) {
    Dialog* d = Current_Dialog();
    // With no current dialog the error stays Err_No_Dialog; Err_No_Field means the dialog was
    // found but not the field.
    return d ? Find_Field(*d, field) : nullptr;
}

void Record(std::string call) { S().calls.push_back(std::move(call)); }

// Cuts to at most length bytes without splitting a UTF-8 character; zero or less means no limit.
// With "aé" (61 C3 A9) and length 2, the byte at 2 is a continuation byte, so the cut moves back
// to 1 and "a" is left.
void Cut_To(std::string& text, int length) {
    if (length <= 0 || text.size() <= static_cast<std::size_t>(length)) return;
    std::size_t cut = static_cast<std::size_t>(length);
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
}

}  // namespace kit::model

namespace kit {

using namespace model;

int Info_Error() { return S().error; }
void Clear_Error() { S().error = Err_None; }
std::string File_Problem() { return S().file_problem; }

int Exit_State() { return S().exit; }

void Register_Dialogs(std::span<const Dialog_Template> dialogs) {
    // Only the address is kept, so the caller's templates must outlive their use, even past a
    // Reset. A later template with the same id takes the earlier one's place.
    for (const auto& d : dialogs) S().dialog_templates[d.id] = &d;
}

void Register_Menus(std::span<const Menu_Template> menus) {
    for (const auto& m : menus) S().menu_templates[m.id] = &m;
}

void WInitialise(int argc, char** argv) {
    State& s = S();
    // The setup runs once, while the arguments below are replaced at each call.
    if (!s.initialised) {
        s.initialised = true;
        Default_Enabling();
        backend::Init();
        devices::Register_Devices();
    }
    s.arguments.clear();
    for (int i = 0; i < argc; ++i) s.arguments.emplace_back(argv[i]);
}

void WMessageEnable(int kind, bool on) {
    if (kind < 1 || kind > Message_Kinds) return Set_Error(Err_Bad_Argument);
    S().enabled[kind] = on;
}

// Never waits: on an empty queue it returns false and leaves both outputs as they were. The exit
// state changes when a message is taken here, not when it is posted.
bool WMessagePeek(int& kind, Message& message) {
    State& s = S();
    if (s.queue.empty()) return false;
    kind = s.queue.front().first;
    message = s.queue.front().second;
    s.queue.pop_front();
    // The common OK and Cancel buttons end a dialog's loop: their press is the exit state.
    if (kind == Push_Button && (message.value1 == Common_OK || message.value1 == Common_Cancel))
        s.exit = message.value1;
    if (kind == Close_Request && s.dialogs.count(message.win)) s.exit = Exit_Cancelled;
    return true;
}

void WMessage(int& kind, Message& message) {
    while (!WMessagePeek(kind, message)) backend::Wait();
}

void WMessageTimer(int milliseconds, int id, bool repeat) {
    // An unknown id makes a new timer, a known one is changed in place.
    Timer& t = S().timers[id];
    t.ms = milliseconds;
    t.repeat = repeat;
    backend::Timer_Changed(id);
}

}  // namespace kit

namespace kit::script {
void Reset() { model::Reset(); }
void Answer(int exit, std::string_view text) { model::S().answers.push_back({exit, std::string(text)}); }

void Answer_Files(const std::vector<std::string>& paths) {
    std::string list;
    // Paths are joined by a single zero byte, so "a" and "b" give three bytes. The separator is
    // built by count, since a literal "\0" would be read as an empty string.
    for (const std::string& p : paths) list += (list.empty() ? "" : std::string(1, '\0')) + p;
    model::S().answers.push_back({Common_OK, list});
}
// A view of the live record: it grows with later calls and is emptied by Reset.
const std::vector<std::string>& Calls() { return model::S().calls; }
const std::vector<Box_Shown>& Boxes() { return model::S().boxes; }
int Repaints_Served() { return model::S().repaints_served; }
}  // namespace kit::script
