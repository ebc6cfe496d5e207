// Sequential series from the window: parameters from the command line or dialog 101, the log
// on unit 34, one summary line per job in the output pane. The parsing, the padded names, the
// job loop and the copies are the engine's sequential mode.
#include "refinement/gui/series.h"

#include <algorithm>
#include <optional>

#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "kit/kit.h"
#include "refinement/engine/job/build_constants.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/shell/sequential_mode.h"
#include "refinement/gui/job_files.h"
#include "refinement/gui/start_up.h"
#include "resources/wbrk2k/dialog_101.h"

namespace bremtok::gui {

namespace io = halvane::io;
namespace text = halvane::text;
namespace res = resources::wbrk2k;
using engine::Job;
using engine::Write_Message;

namespace {

constexpr int Log_Unit = 34;
// The largest eight-digit number, used as the upper limit of both number fields in the dialog.
constexpr int Largest_Number = 99999999;

// The window's messages and the engine's own listing lines follow one unit.
void Use_Unit(GUI_State& state, int unit)
{
    // The two fields change as a pair. Run_Series switches them many times, and with only one
    // changed the window's messages and the engine's would go to different places.
    state.message_unit = unit;
    Job().Flags.Message_Unit = unit;
}

// Writes straight to unit 34, whatever unit the messages follow at that moment, so it belongs
// after Open_Sequential_Log.
void Log(std::string_view line) { io::Write_Record(Log_Unit, line); }

std::string Program_Line()
{
    return "** PROGRAM Bremtok.2k (Version " + std::string(Window_Version) + " - " +
           std::string(engine::Program_Release) + ") **";
}

void Write_Log_Banner()
{
    // Five blanks here and three in each line put the stars after 8 blanks, the same margin as in
    // the pane's banner.
    const std::string indent(5, ' ');
    const std::string stars = "   " + std::string(58, '*');
    Log("");
    Log("");
    for (const std::string& l : {stars, "   " + Program_Line(), stars,
                                 std::string("      Rietveld, Profile Matching & Integrated Intensity"),
                                 std::string("           Refinement of X-ray and/or Neutron Data"),
                                 std::string("        (Multi_Pattern: wbrk2k window program - Sequential mode)")})
        Log(indent + l);
    Log("");
    Log("                     L O G   F I L E");
    Log("");
    Log("");
}

void Write_Pane_Banner()
{
    const std::string stars = "        " + std::string(58, '*');
    for (const std::string& l : {std::string(), stars, "        " + Program_Line(), stars,
                                 std::string("                       M U L T I -- P A T T E R N                "),
                                 std::string("            Rietveld, Profile Matching & Integrated Intensity"),
                                 std::string("                 Refinement of X-ray and/or Neutron Data"),
                                 std::string("                           Sequential Mode  "), std::string()})
        Write_Message(l);
}

void Write_Running_Lines(const std::string& copy)
{
    const std::string dashes = "    " + std::string(76, '-');
    Write_Message("");
    Write_Message(dashes);
    Write_Message("    -- Running Bremtok (Version " + std::string(Window_Version) + " - " +
                  std::string(engine::Program_Release) + ") in sequential mode ... ");
    Write_Message(dashes);
    Write_Message("");
    if (!text::Is_Blank(copy)) {
        Write_Message("  Command line: " + copy);
        Write_Message("");
    }
}

// Steps 5 to 11 of a series whose parameters are known; copy is the command line as entered.
void Run_Series(GUI_State& state, engine::Sequential_Series s, bool multi, const std::string& copy)
{
    // Both callers set Seq_Count to 0 beforehand; this function only reads it, so a new caller has
    // to reset it too.
    engine::Job_Model& job = Job();
    engine::Job_Flags& f = job.Flags;
    // A blank code leaves before any flag, unit or log is touched, and says nothing.
    if (text::Is_Blank(s.code)) return;
    // Stays 1 for the whole series. Both exits below put it back to 0, and any return added
    // between them has to do the same.
    f.Seq_Mode = 1;
    f.Seq_Multi_Pattern = multi;

    Use_Unit(state, Log_Unit);
    // The log is opened before the banner, because Log writes to its unit directly.
    engine::Open_Sequential_Log(s.code);
    Write_Log_Banner();
    engine::Write_Series_Log_Lines(s);
    Use_Unit(state, Pane_Unit);
    Write_Pane_Banner();

    // An extension without its dot gets one and is then cut to 6 characters, dot included: "dat"
    // becomes ".dat" and "abcdefgh" becomes ".abcde". One that already starts with a dot keeps its
    // length. This comes before Padded_Width, which takes s with the final extension.
    if (s.ext.empty() || s.ext[0] != '.') s.ext = ("." + s.ext).substr(0, 6);
    std::string last_tried;
    // No value means that no number width was found for the data files' names; last_tried then
    // goes into the error message.
    const std::optional<int> width = engine::Padded_Width(s, multi, &last_tried);
    if (!width) {
        Write_Message("  Command line: " + copy);
        // The range may be given downwards, so the lower end is named here: 12 to 3 shows the name
        // for 3.
        Write_Message("  Initial file name: " + engine::Series_Data_Name(s, std::min(s.first, s.last), 0) + s.ext);
        Show_Error_Message("Abnormal end... Illegal format of data files' names!: " + last_tried);
        // The log already holds its banner and series lines, so they are put on disk on this exit
        // as well.
        io::Flush_Unit(Log_Unit);
        f.Seq_Mode = 0;
        return;
    }
    Write_Running_Lines(copy);

    // While the jobs run, their messages go to the log. The callback turns to the pane for its one
    // summary line and back again; without the switch back, the next job's messages would land in
    // the pane.
    Use_Unit(state, Log_Unit);
    engine::Run_Sequential_Jobs(s, *width, multi, [&](const std::string& data_file) {
        Use_Unit(state, Pane_Unit);
        Write_Message(engine::Sequential_Summary_Line(data_file, multi, f.Seq_Count, job.Statistics.Chi2_All(1)));
        Use_Unit(state, Log_Unit);
    });

    Use_Unit(state, Pane_Unit);
    if (f.Seq_Count >= 1) {
        engine::Write_Message_Value(" Number of processed files: ", f.Seq_Count, 0.0f, 1);
        Write_Message(" => Normal end...Details in " + s.code + ".log file");
    } else {
        Write_Message(" WARNING!: No file processed! Check the input code for data files! ");
    }
    // The log stays open for the next series to reopen; what it holds is on disk now.
    io::Flush_Unit(Log_Unit);
    f.Seq_Mode = 0;
}

bool Box_Ticked(int field)
{
    // Starts as false, so a box whose state is not delivered counts as not ticked.
    bool on = false;
    kit::WDialogGetCheckBox(field, on);
    return on;
}

std::string Field_Text(int field)
{
    std::string t;
    kit::WDialogGetString(field, t);
    return std::string(text::Trimmed(text::Adjust_Left(t)));
}

// The folder the series runs in, where bare names are looked for.
void Show_Folder()
{
    std::string folder;
    kit::IOsDirName(folder);
    kit::WDialogSelect(res::Dialog_Sequential);
    kit::WDialogPutString(res::Sequential_Folder, "Folder: " + std::string(text::Trimmed(folder)));
}

// A control file chosen in another folder: the series moves there, so the data files' code
// names files beside it; the code is then the bare name. Where the move fails, the whole path.
std::string Move_To_Chosen(const std::string& chosen)
{
    // A dot starts an extension only when it comes after the last separator. With "/" as
    // separator, "/data/run1.pcr" has its dot at 10 and its cut at 5, giving folder "/data" and
    // code "run1"; in "/a.b/run" the dot belongs to the folder and the code stays "run".
    const std::size_t dot = chosen.rfind('.');
    const std::size_t cut = chosen.rfind(kit::Path_Separator());
    const bool has_ext = dot != std::string::npos && (cut == std::string::npos || dot > cut);
    const std::string code = has_ext ? chosen.substr(0, dot) : chosen;
    if (cut == std::string::npos) return code;
    // A file directly under the root keeps the separator as its folder, since an empty name would
    // not mean the root.
    const std::string folder = cut == 0 ? chosen.substr(0, 1) : chosen.substr(0, cut);
    // Cleared first, so that an error left by an earlier call is not taken for a failure of this
    // move.
    kit::Clear_Error();
    if (!kit::IOsDirChange(folder) || kit::Info_Error() != kit::Err_None) {
        kit::Clear_Error();
        return code;
    }
    // Changed only once the move has succeeded, so it keeps agreeing with the real folder.
    GUI().working_directory = With_Separator(folder, kit::Path_Separator());
    return code.substr(cut + 1);
}

}  // namespace

void Show_Sequential_Options()
{
    kit::Register_Dialogs(res::Dialog_101);
    kit::WDialogLoad(res::Dialog_Sequential);
    // Also selects the dialog, so the field calls that follow act on it.
    Show_Folder();
    for (int field : {res::Sequential_Code, res::Sequential_Data_Code, res::Sequential_Extension})
        kit::WDialogPutString(field, "");
    for (int field : {res::Sequential_First, res::Sequential_Last}) {
        // A spin field cannot go below 0: a negative number names no data file.
        kit::WDialogRangeInteger(field, 0, Largest_Number);
        kit::WDialogPutInteger(field, 0);
    }
    // The dialog is only put up here; its buttons are answered by the message loop in
    // Serve_Sequential_Options.
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

void Serve_Sequential_Options(Sequential_Choice& choice)
{
    // Clears what an earlier use left, so a cancelled choice carries no old fields.
    choice = Sequential_Choice{};
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        // A close request with window 0 cancels too, not only one from the dialog itself.
        if (kind == kit::Close_Request && (m.win == res::Dialog_Sequential || m.win == 0)) {
            choice.cancelled = true;
            break;
        }
        if (kind != kit::Push_Button || m.win != res::Dialog_Sequential) continue;
        if (m.value1 == 1) {
            choice.code = Field_Text(res::Sequential_Code);
            choice.data_code = Field_Text(res::Sequential_Data_Code);
            choice.extension = Field_Text(res::Sequential_Extension);
            kit::WDialogGetInteger(res::Sequential_First, choice.first);
            kit::WDialogGetInteger(res::Sequential_Last, choice.last);
            // The order matters: Run_Dialog_Series copies entries 0 to 3 into Seq_Save_Flags and
            // entry 4 into Seq_Calc_Pattern.
            const int boxes[5] = {res::Sequential_Prf, res::Sequential_Hkl, res::Sequential_Mic, res::Sequential_Dis,
                                  res::Sequential_Calc};
            for (std::size_t k = 0; k < 5; ++k) choice.save[k] = Box_Ticked(boxes[k]);
            break;
        }
        if (m.value1 == 2) {
            choice.cancelled = true;
            break;
        }
        if (m.value1 == res::Sequential_Browse) {
            std::string name;
            kit::WSelectFile("Starting PCR File (*.pcr)|*.pcr|", kit::Load_Dialog, name, "Select PCR file");
            if (kit::Exit_State() == kit::Common_OK && !text::Is_Blank(name)) {
                const std::string code = Move_To_Chosen(std::string(text::Trimmed(name)));
                // The move may have changed the folder, so the line that shows it is written
                // again.
                Show_Folder();
                kit::WDialogPutString(res::Sequential_Code, code);
            }
        }
    }
    // The ways out of the loop all break to this point. The fields are read before it, while the
    // dialog is still loaded.
    kit::WDialogUnload(res::Dialog_Sequential);
}

void Sequential_Options_Dialog(Sequential_Choice& choice)
{
    Show_Sequential_Options();
    Serve_Sequential_Options(choice);
}

void Run_Dialog_Series(GUI_State& state, const Sequential_Choice& choice)
{
    if (choice.cancelled) {
        Write_Message("  Sequential run of Bremtok cancelled! ");
        return;
    }
    engine::Job_Flags& f = Job().Flags;
    // The dialog gives no starting number: its series counts its own files from none.
    f.Seq_Count = 0;
    engine::Sequential_Series s;
    s.code = choice.code;
    s.base = choice.data_code;
    s.ext = text::Is_Blank(choice.extension) ? ".dat" : choice.extension;
    s.first = choice.first;
    s.last = choice.last;
    for (std::size_t k = 0; k < 4; ++k) f.Seq_Save_Flags[k] = choice.save[k];
    f.Seq_Calc_Pattern = choice.save[4];
    // The dialog's series is multi-pattern when its data code contains "multi_pattern", in lower
    // case; the command line's takes the window's setting instead. The empty copy leaves out the
    // "Command line:" line.
    Run_Series(state, s, choice.data_code.find("multi_pattern") != std::string::npos, "");
}

void GUI_Run_Driver(GUI_State& state, const std::string& command_text)
{
    engine::Job_Model& job = Job();
    engine::Job_Flags& f = job.Flags;
    // These resets come before both the dialog and the parsing, so neither starts from an earlier
    // series' names, count or temperature file.
    job.Patterns.Data_File_Name(0) = "";
    job.Patterns.Data_File_Ext(1) = "";
    f.Seq_Count = 0;
    // A temperature option belongs to the series that names it.
    f.Temp_File_Given = false;
    f.Temp_File_Name = "";
    Use_Unit(state, Pane_Unit);
    const std::string copy(text::Trimmed(text::Adjust_Left(command_text)));
    // With no command text the parameters come from the dialog, and the parser is not called.
    if (text::Is_Blank(command_text)) {
        Sequential_Choice choice;
        Sequential_Options_Dialog(choice);
        Run_Dialog_Series(state, choice);
        return;
    }
    engine::Sequential_Series s;
    std::string rest;
    // On failure rest supplies the text shown to the user, and the driver returns before
    // Run_Series, so no log is opened and Seq_Mode is not set.
    if (!engine::Parse_Sequential_Command(command_text, {engine::Number_Place::Last_Dot, false}, s, rest)) {
        const std::string why = "Error in command line! cmd_line=" + std::string(text::Trimmed(text::Adjust_Left(rest)));
        Write_Message("  ==> " + why);
        // The box says why, not only the pane behind it.
        engine::Error_Stop("Bremtok stopped!\n\n" + why, true);
        return;
    }
    Run_Series(state, s, state.multi_pattern, copy);
}

}  // namespace bremtok::gui
