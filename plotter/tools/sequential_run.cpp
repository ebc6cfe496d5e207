// The sequential refinement batch from the plot.
#include "plotter/tools/sequential_run.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/tools/tool_programs.h"
#include "resources/pendrake/run_dialogs.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace res = bremtok::resources::pendrake;
namespace boxes = halvane::message_boxes;

namespace {

// Open mode, make the chosen file's folder current, append the extension.
constexpr int Selector_Flags = 40;

// Every character a POSIX shell reads as itself in a bare word (an empty word stays empty, as
// in the arguments' line).
bool Plain_Word(std::string_view w)
{
    // A blank, a quote, a backslash or a byte outside ASCII is not in the list, so one such
    // character is enough to have the word quoted.
    for (char c : w) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("_-./:+,=@%").find(c) != std::string_view::npos;
        if (!plain) return false;
    }
    return true;
}

std::string Quoted(std::string_view word, bool windows)
{
    // The numbers' leading blanks only separate words, as in the arguments' line.
    const std::size_t at = word.find_first_not_of(' ');
    // The leading blanks stay outside the quotes. For "     1" they are five blanks and the rest
    // is "1", which is plain, so the word comes back unchanged. A word of blanks only has an empty
    // rest and also comes back as it is.
    const std::string_view lead = word.substr(0, at == std::string_view::npos ? word.size() : at);
    const std::string_view w = word.substr(lead.size());
    if (Plain_Word(w)) return std::string(word);
    std::string q(lead);
    if (windows) return q + "\"" + std::string(w) + "\"";
    q += '\'';
    // Nothing can be escaped inside single quotes, so a quote in the word closes the text, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : w) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + '\'';
}

std::string Field_Text(int field)
{
    std::string t;
    // The field is looked up in the dialog selected at that moment, so the right dialog must be
    // selected before this is called.
    kit::WDialogGetString(field, t);
    return std::string(text::Trimmed(t));
}

bool Box(int field)
{
    bool on = false;
    kit::WDialogGetCheckBox(field, on);
    return on;
}

// What the selector's flag 8 asks: the chosen file's folder becomes the current one.
void Enter_Folder_Of(const std::string& name)
{
    // A name without a separator has no folder to enter. For "/runs/lab6.pcr" the folder entered
    // is "/runs".
    const std::size_t sep = name.rfind(Start_Config().Separator);
    if (sep != std::string::npos && sep > 0) kit::IOsDirChange(name.substr(0, sep));
    // A folder that cannot be entered is passed over, and the error is cleared so that a later
    // check does not take it for its own.
    kit::Clear_Error();
}

}  // namespace

std::vector<std::string> Sequential_Words(const Sequential_Settings& s)
{
    // The program reads these words by position, so their order must stay. The number 1 becomes "
    // 1"; the largest the dialog allows, 999999, just fills the six places.
    std::vector<std::string> w = {"seq", s.control, s.data_code, io::Format("(i6)", {s.first}),
                                  io::Format("(i6)", {s.last})};
    // The Y and N words carry no names, so this order alone says which box each one stands for.
    for (bool on : {s.save_prf, s.save_hkl, s.save_mic, s.save_dis, s.calc}) w.emplace_back(on ? "Y" : "N");
    if (!text::Is_Blank(s.temperatures)) {
        w.emplace_back("-temp");
        w.emplace_back(text::Trimmed(s.temperatures));
    }
    return w;
}

std::string Sequential_Text(const std::vector<std::string>& words)
{
    std::string t;
    for (const std::string& w : words) t += (t.empty() ? "" : " ") + w;
    return t;
}

std::string Script_Line(const std::vector<std::string>& words, std::string_view os_tag)
{
    std::string line = "brk2k";
    // With the control code "/runs/my lab" on a system other than "WIND", the line begins: brk2k
    // seq '/runs/my lab'. The padding of the numbers is kept here, while the direct start strips
    // it.
    for (const std::string& w : words) line += " " + Quoted(w, os_tag == "WIND");
    return line;
}

std::string Script_Name(std::string_view control, std::string_view os_tag)
{
    // The control code keeps its folder, so "/runs/lab6" gives "/runs/lab6_BRKseq.sh" whatever
    // folder is current.
    return std::string(text::Trimmed(control)) + (os_tag == "WIND" ? "_BRKseq.bat" : "_BRKseq.sh");
}

void Open_Sequential_Dialog()
{
    kit::WDialogLoad(res::Dialog_Sequential);
    // The upper limit keeps both numbers within the six places that their words have.
    for (int f : {res::Seq_First, res::Seq_Last}) kit::WDialogRangeInteger(f, 0, 999999);
    kit::WDialogPutInteger(res::Seq_First, 1);
    kit::WDialogPutInteger(res::Seq_Last, 2);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

void Serve_Sequential_Dialog(std::vector<std::string>& words, int& status, std::string& message)
{
    const std::string_view os = Start_Config().OS_Tag.trimmed();
    for (;;) {
        const int button = Next_Dialog_Button(res::Dialog_Sequential);
        // The field calls below name a field but no dialog, so this dialog is selected again after
        // each wait, before its fields are read or written.
        kit::WDialogSelect(res::Dialog_Sequential);
        std::string name;
        if (button == res::Seq_Select_Control) {
            kit::WSelectFile("Input PCR File (*.pcr)|*.pcr|", Selector_Flags, name, "Select PCR file");
            name = std::string(text::Trimmed(name));
            // A cancelled selector changes no field; the loop goes back to waiting and the dialog
            // stays open.
            if (kit::Exit_State() != kit::Common_OK || name.empty()) continue;
            Enter_Folder_Of(name);
            const std::size_t dot = name.rfind('.');
            // The field gets the name without its extension but with its folder: "/runs/lab6.pcr"
            // is shown as "/runs/lab6".
            kit::WDialogPutString(res::Seq_Control, name.substr(0, dot));
        } else if (button == res::Seq_Select_Temperatures) {
            kit::WSelectFile("Input temp File |*.*|", Selector_Flags, name, "Select Temperature file");
            name = std::string(text::Trimmed(name));
            if (kit::Exit_State() != kit::Common_OK || name.empty()) continue;
            Enter_Folder_Of(name);
            kit::WDialogPutString(res::Seq_Temperatures, name.substr(name.rfind('\\') + 1));
        } else if (button == kit::Common_Cancel) {
            // Cancel leaves the caller's words untouched, so the status has to be looked at before
            // they are used.
            status = -1;
            message = "Cancelled";
            kit::WDialogUnload(res::Dialog_Sequential);
            return;
        } else if (button == kit::Common_OK) {
            // All fields are read while the dialog is still loaded; the unload comes last on this
            // path.
            Sequential_Settings s;
            s.control = Field_Text(res::Seq_Control);
            s.data_code = Field_Text(res::Seq_Data_Code);
            kit::WDialogGetInteger(res::Seq_First, s.first);
            kit::WDialogGetInteger(res::Seq_Last, s.last);
            s.save_prf = Box(res::Seq_Save_Prf);
            s.save_hkl = Box(res::Seq_Save_Hkl);
            s.save_mic = Box(res::Seq_Save_Mic);
            s.save_dis = Box(res::Seq_Save_Dis);
            s.calc = Box(res::Seq_Calc);
            s.temperatures = Field_Text(res::Seq_Temperatures);
            words = Sequential_Words(s);
            if (Box(res::Seq_Script)) {
                const std::string script = Script_Name(s.control, os);
                const std::string line = Script_Line(words, os);
                // The line is passed as a span of one record. A script that cannot be written
                // shows a box, but the OK still stands with status 0, since the start itself does
                // not use the script.
                if (io::Write_Whole_File(script, std::span(&line, 1)) != 0)
                    boxes::Error_Message("The script file " + script + " could not be written\r" +
                                         io::Write_Failure_Message(script));
            }
            status = 0;
            message = " ";
            kit::WDialogUnload(res::Dialog_Sequential);
            return;
        }
    }
}

void Sequential_Refinement_Dialog(std::vector<std::string>& words, int& status, std::string& message)
{
    Open_Sequential_Dialog();
    Serve_Sequential_Dialog(words, status, message);
}

void Run_Sequential_Refinement(const std::vector<std::string>& words)
{
    const Plot_Preferences& p = Preferences();
    std::vector<std::string> argv = {Tool_Program(p.Suite_Path, p.Refinement_Exe)};
    // Blanks at the ends are cut, so "     1" is passed as "1". Blanks inside a word stay, and the
    // word is still one argument.
    for (const std::string& w : words) argv.emplace_back(text::Trimmed(text::Adjust_Left(w)));
    // The result is not needed here, because a failed start has already shown its box.
    Start_Waiting(argv);
}

}  // namespace bremtok::pendrake
