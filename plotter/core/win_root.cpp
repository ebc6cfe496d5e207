// The main window's dispatcher.
#include "plotter/core/win_root.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/buffer_file.h"
#include "plotter/core/numor_files.h"
#include "plotter/core/pattern_exports.h"
#include "plotter/core/pattern_opening.h"
#include "plotter/core/peak_lists.h"
#include "plotter/core/pending_entries.h"
#include "plotter/core/preferences_dialog.h"
#include "plotter/core/preferences_file.h"
#include "plotter/core/profiles.h"
#include "plotter/core/program_starts.h"
#include "plotter/core/start_config.h"
#include "plotter/core/xspace_conversion.h"
#include "plotter/detector/detector_pictures.h"
#include "plotter/detector/detector_toolbar.h"
#include "plotter/detector/detector_window.h"
#include "plotter/fitting/detection_commands.h"
#include "plotter/fitting/cw_fit.h"
#include "plotter/fitting/fit_commands.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/fitting/tof_fit.h"
#include "plotter/generic/generic_mode.h"
#include "plotter/model3d/model3d.h"
#include "plotter/plot/efficiency_correction.h"
#include "plotter/plot/mouse_operations.h"
#include "plotter/plot/multi_graphs.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/picking.h"
#include "plotter/plot/plot_mouse.h"
#include "plotter/plot/plot_state.h"
#include "plotter/plot/profile_smoothing.h"
#include "plotter/plot/profile_sums.h"
#include "plotter/plot/quick_view.h"
#include "plotter/tools/excluded_regions.h"
#include "plotter/tools/hkl_generator.h"
#include "plotter/tools/pdf_input.h"
#include "plotter/tools/profile_editing.h"
#include "plotter/tools/profile_views.h"
#include "plotter/tools/refinement_run.h"
#include "plotter/tools/sequential_run.h"
#include "resources/pendrake/menu_30001.h"
#include "resources/pendrake/window_commands.h"
#include "resources/pendrake/window_dialogs.h"

namespace bremtok::pendrake {

namespace res = bremtok::resources::pendrake;
namespace boxes = halvane::message_boxes;

// One state for the whole run, built on the first call; the commands, the fit tools and the numor
// set-up share it through this reference.
Win_Root_State& Win_Root()
{
    static Win_Root_State state;
    return state;
}

namespace {

// The mode text is trimmed first and then has to match one of the names exactly, letter case
// included.
bool In_Mode(std::initializer_list<std::string_view> modes)
{
    const std::string_view mode = Main_Plot().mode.trimmed();
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// The modes whose axis window Focus, Navigate and the mouse wheel may change.
bool Drawn_Mode() { return In_Mode({"single", "multi", "calculation"}); }

void Prompt(std::string_view text) { kit::WindowOutStatusBar(1, text); }

// Builds the second line of a fault box, for example "Refused: command 40 in mode graph3d".
std::string Refused_Command(int id)
{
    return "Refused: command " + std::to_string(id) + " in mode " + std::string(Main_Plot().mode.trimmed());
}

// ---- File.
void Open_Pattern(int) { Open_Data_Files({}), Plot_ReMake(); }

// The file is opened when the selector ended with OK; the plot is remade in either case, so a
// cancelled selection still repaints.
void Open_Prf(int)
{
    std::string name;
    kit::WSelectFile("Input PRF File (*.prf)|*.prf;*.pkl|", kit::Load_Dialog, name, "Select PRF files to open", 1024);
    if (kit::Exit_State() == kit::Common_OK) Open_Prf_File(text::Trimmed(name));
    Plot_ReMake();
}

void Open_Buffer(int) { Read_Buffer_File({}), Plot_ReMake(); }

void Open_Raw(int)
{
    std::string name;
    kit::WSelectFile("Input RawData File (*.9k5,*.h93,*.9k5p)|*.9k5;*.h93|", kit::Load_Dialog, name,
                     "Select RawData file to open");
    if (kit::Exit_State() == kit::Common_OK) Open_Raw_Data_File(text::Trimmed(name));
    Plot_ReMake();
}

void Numors(int id)
{
    // The header directory has to be set before any of the three commands runs. Viewing headers
    // loads no pattern and so returns without remaking the plot.
    Header_Directory_Setup();
    if (id == res::Cmd_View_Numor_Headers) return View_Numor_Headers();
    if (id == res::Cmd_Open_Numors) Open_Numor_Files();
    if (id == res::Cmd_Open_Instrument_Numors) Open_Instrument_Numors();
    Plot_ReMake();
}

void Save_Graphic(int) { Save_Graphic_To_File(); }
void Print(int) { Print_Plot(); }

// The profiles are cleared before the mode is dropped, and the welcome screen comes last so that
// it is what stays in the window.
void Reset(int)
{
    Clear_All_Profiles();
    Set_Mode_None();
    Draw_Welcome_Screen();
}

// The position of the id among the five recent-file commands is the slot: the third id opens
// Recent_Files[2]. The search result is not tested, so the id has to be one of those five, as it
// is for the entries in the command table.
void Recent(int id)
{
    const auto at = std::find(std::begin(res::Cmd_Recent_File), std::end(res::Cmd_Recent_File), id);
    Open_File_By_Extension(text::Trimmed(Start_Config().Recent_Files[static_cast<std::size_t>(at - std::begin(res::Cmd_Recent_File))]));
    Plot_ReMake();
}

void Exit(int) { Shut_Down(); }

// ---- Plot.
void Focus(int id)
{
    // Outside the drawn modes the command is refused with a box and the limits stay as they were.
    if (!Drawn_Mode()) return Internal_Fault("Fault: pdrk_win_root/ihand_win_root/017 focus no permited", Refused_Command(id));
    Focus_Plot_Limits();
    Plot_Redraw();
}

// The flag in the plot's state is the master and the menu's check mark follows it, so both have to
// be changed together.
void View_Target(int)
{
    Main_Plot_Type& p = Main_Plot();
    p.view_target = !p.view_target;
    kit::WMenuSetState(res::Cmd_View_Target, kit::Item_Checked, p.view_target ? 1 : 0);
    Plot_Redraw();
}

void Graph_2D(int)
{
    // The mode is set before the window limits are read, so the graph is drawn with the limits as
    // they stand after the change.
    Set_Mode_Multi();
    const Main_Plot_Type& p = Main_Plot();
    plot_graph2d(Loaded().nperfiles, p.xmin_win, p.xmax_win, p.ymin_win, p.ymax_win);
}

// ---- Profiles and Options.
void Select_Excluded(int)
{
    Start_Excluded_Band();
    // With the item disabled, the menu cannot start a second band while this one is being drawn.
    kit::WMenuSetState(res::Cmd_Select_Excluded, kit::Item_Enabled, 0);
}

// A dialog's failure in a box, unless the user cancelled; the plot redrawn after a change.
void After_Dialog(int status, const std::string& message)
{
    // Three endings: status 0 redraws, a status with a text shows it, and a status with a blank
    // text or "Cancelled" ends quietly without a redraw.
    const std::string_view why = text::Trimmed(message);
    if (status != 0 && !why.empty() && why != "Cancelled") Report_Failure(why);
    if (status == 0) Plot_Redraw();
}

void Add_Region(int)
{
    int status = 0;
    // The message starts as 500 blanks. After_Dialog trims it, so a dialog that leaves it
    // untouched counts as having nothing to say.
    std::string message(500, ' ');
    Add_Excluded_Region(0, 0, status, message);
    After_Dialog(status, message);
}

// The limits are the dialog's own work; this command passes its outcome to After_Dialog, which
// redraws on success.
void Limits(int)
{
    int status = 0;
    std::string message(500, ' ');
    Plot_Limits_Dialog(status, message);
    After_Dialog(status, message);
}

void Shift_Profiles(int)
{
    int status = 0;
    std::string message(500, ' ');
    Shift_Profiles_Dialog(status, message);
    After_Dialog(status, message);
}

void Normalize(int)
{
    int status = 0;
    std::string message(500, ' ');
    // The openers' flag for uniform profiles is handed to the dialog, so the opening of the files
    // has a say in how the monitors are normalised.
    Normalize_Monitor_Dialog(Openers().Uniform_Profiles, status, message);
    After_Dialog(status, message);
}

// Offsets and scalings: the values typed, or by the mouse when the dialog hands over to it.
void Selection(int id)
{
    // One handler for three dialogs. Each may set manual, which means that the user wants to give
    // the amount with the mouse.
    bool manual = false;
    int status = 0;
    std::string message(500, ' ');
    std::vector<int>& chosen = Profile_Selection();
    if (id == res::Cmd_Offset_Align) Offset_Align_Dialog(manual, chosen, status, message);
    if (id == res::Cmd_Scaling_X) Scaling_X_Dialog(manual, chosen, status, message);
    if (id == res::Cmd_Scaling_Y) Scaling_Y_Dialog(manual, chosen, status, message);
    // A hand-over to the mouse returns before After_Dialog: nothing has been applied yet, so there
    // is nothing to redraw or report. The second return can tell X from Y by one test because the
    // offset has already left.
    if (status == 0 && manual) {
        if (id == res::Cmd_Offset_Align) return Start_Offset_Align();
        return id == res::Cmd_Scaling_X ? Start_Scaling_X() : Start_Scaling_Y();
    }
    // The scaled profiles in view: the y range refitted over the x window.
    if (status == 0 && id == res::Cmd_Scaling_Y) Focus_Plot_Limits();
    After_Dialog(status, message);
}

// ---- X space.
void Convert(int id)
{
    // The refusal concerns 2theta and TOF, the variables that profiles are loaded in; d, Q and s
    // stay open to a mixed set. It comes before any conversion, so the profiles keep their present
    // variable.
    if ((id == res::Cmd_2Theta || id == res::Cmd_TOF) && Plot_State().Mixed_Scat_Var)
        return boxes::Error_Message("Profiles with diferent scat_var were loaded.\rUnable to converter xspace to scar_var of origin.");
    // An id that matches none of the four tests gives "s-space", so a new X space command needs
    // its own branch here.
    const char* target = id == res::Cmd_2Theta  ? "2theta"
                         : id == res::Cmd_TOF    ? "TOF"
                         : id == res::Cmd_D_Space ? "d-space"
                         : id == res::Cmd_Q_Space ? "q-space"
                                                  : "s-space";
    bool failed = false;
    std::string message(500, ' ');
    Convert_XSpace(target, failed, message);
    // A failed conversion is reported and the plot is still remade.
    if (failed) Report_Failure(message);
    Plot_ReMake();
}

void Wavelengths(int)
{
    bool failed = false;
    Edit_Wavelengths(failed);
}

void Dtt(int)
{
    bool failed = false;
    Edit_Dtt1_Dtt2(failed);
}

// ---- Calculations: the tools' switches, prompts and pick flags.
void Fit_Enable(int)
{
    Win_Root_State& w = Win_Root();
    // Fit_Clear sets fit_reset. The first enabling after that empties the fit's peaks and job and
    // takes the flag back; later ones keep the work done so far.
    if (w.fit_reset) Reset_Fit_Peaks(), Reset_Fit_Job(), w.fit_reset = false;
    // The number names the tool: 1 is the fit, 2 the peaks and 3 the background, while 0 switches
    // the tools off.
    Set_Mode_Calculation(1);
    Prompt("Select the range for fitting procedure on two Background points");
    Plot_Redraw();
}

// Touches the menu when the item is checked and otherwise leaves it alone; shared by the two
// commands that end an automatic fit detection.
void Uncheck_Fit_Auto()
{
    if (kit::WMenuGetState(res::Cmd_Fit_Auto, kit::Item_Checked) == 1) kit::WMenuSetState(res::Cmd_Fit_Auto, kit::Item_Checked, 0);
}

// Leaves the fit: the calculation mode is switched off before single mode is set, and the result
// flags are dropped. The fit's peaks and job are not reset here, which is Fit_Clear's work.
void Fit_Disabled(int)
{
    Uncheck_Fit_Auto();
    Set_Mode_Calculation(0);
    Set_Mode_Single(true);
    Win_Root().fit_result = false;
    Win_Root().Prf_In_Memory = false;
    boxes::Close_Info_Window();
    Prompt(" ");
    Plot_Redraw();
}

// Empties the fit but stays in the tool, ready for a new range.
void Fit_Clear(int)
{
    Win_Root_State& w = Win_Root();
    Uncheck_Fit_Auto();
    // Profiles after the first are dropped by lowering the count, so their slots may still hold
    // data; Copy_Profile frees a slot before it fills it. A count of 0 stays 0.
    if (Loaded().nperfiles > 1) Loaded().nperfiles = 1;
    w.Prf_In_Memory = false;
    w.peak_detection_done = false;
    Background().nbkg = 0;
    boxes::Close_Info_Window();
    Reset_Fit_Peaks();
    Reset_Fit_Job();
    Drop_Fit_Curve();
    Job().tof_first = false;
    // Makes the next Fit_Enable reset the peaks and the job once more before it starts.
    w.fit_reset = true;
    Prompt("Select the range for fitting procedure on two Background points");
    Plot_Redraw();
}

// The set-up of the pattern's kind, then its fit.
void Fit_Kind_Set_Up(Fit_Kind kind)
{
    // The two fit commands return at once, since they see to their own drawing. Any other kind,
    // such as a set-up that was not completed, just gets a redraw.
    if (kind == Fit_Kind::Constant_Wavelength) return Run_Peklor_Command();  // draws its result
    if (kind == Fit_Kind::Time_Of_Flight) return Run_Tomvik_Command();
    Plot_Redraw();
}

// Starting a fit and loading a saved set-up differ in where the kind comes from; from there on
// both take the same path.
void Fit_Start(int) { Fit_Kind_Set_Up(Start_Fit_Setup()); }
void Load_Pik(int) { Fit_Kind_Set_Up(Load_Pik_Setup()); }

// The automatic detections: the message unless cancelled, the plot redrawn.
void Detect(int id)
{
    // Four detections share one set of results. The fit peaks' command hands nothing back, so for
    // it failed stays false and the message blank.
    bool failed = false;
    std::string message(500, ' ');
    if (id == res::Cmd_Peak_Auto) Auto_Detect_Peaks_Command(failed, message);
    if (id == res::Cmd_Peak_Satellites) Auto_Detect_Satellites(failed, message);
    if (id == res::Cmd_Bkg_Auto) Auto_Detect_Background(failed, message);
    if (id == res::Cmd_Fit_Auto) Auto_Detect_Fit_Peaks_Command();
    const std::string_view why = text::Trimmed(message);
    if (failed && !why.empty() && why != "Cancelled") Report_Failure(why);
    // The count is shown after a peak detection that worked; background and fit detections leave
    // the status bar alone. The redraw below runs after a failure too.
    if (!failed && (id == res::Cmd_Peak_Auto || id == res::Cmd_Peak_Satellites)) Show_Peak_Count();
    Plot_Redraw();
}

// Serves both the peak and the background "Disabled" commands. The points found or picked are
// kept; the mode, the cursor and the prompt go back to normal.
void Tool_Off(int)
{
    Set_Mode_Calculation(0);
    Set_Mode_Single();
    kit::WCursorShape(kit::Cursor_Arrow);
    Prompt(" ");
    Plot_Redraw();
}

// The pick switch is moved to this command first, so a pending insert or delete does not carry
// over into the newly enabled tool.
void Peak_Enable(int)
{
    Set_Pick_Switch(res::Cmd_Peak_Enable);
    Set_Mode_Calculation(2);
    Show_Peak_Count();
    Plot_Redraw();
}

void Peak_Clear(int)
{
    // Clearing the peaks also takes back the job's tof_first and the flag that a detection was
    // done, as Fit_Clear does.
    Job().tof_first = false;
    // The list is emptied through its count; the entries themselves are not wiped.
    Peaks().npeaks = 0;
    Win_Root().peak_detection_done = false;
    Plot_Redraw();
}

// Four commands in one: the id is split into peak or background and insert or delete. The switch
// tells the mouse routine what a click means, and the cross cursor shows that a pick is awaited.
void Pick(int id)
{
    const bool peak = id == res::Cmd_Peak_Insert || id == res::Cmd_Peak_Delete;
    const bool insert = id == res::Cmd_Peak_Insert || id == res::Cmd_Bkg_Insert;
    Set_Pick_Switch(id);
    kit::WCursorShape(kit::Cursor_Cross);
    if (peak) return Show_Peak_Count();
    Prompt(insert ? "Background allocation: Insert point" : "Background allocation: Delete point");
}

// The background's counterpart of Peak_Enable, with tool number 3 and a fixed prompt in place of a
// count.
void Bkg_Enable(int)
{
    Set_Pick_Switch(res::Cmd_Bkg_Enable);
    Set_Mode_Calculation(3);
    Prompt("Background allocation: ");
    Plot_Redraw();
}

void Bkg_Clear(int)
{
    // As with the peaks, a count of 0 is what makes the background empty.
    Background().nbkg = 0;
    Plot_Redraw();
}

void Peaks_Free_Format(int)
{
    int status = 0;
    std::string message(500, ' '), file;
    // Asks for the plain format and makes no offer to run an indexing program. A cancelled save
    // comes back with a status too, and Report_Failure drops it.
    Write_Peak_List("FreeFormat", status, message, &file);
    if (status != 0) Report_Failure(message);
}

// ---- Calculations and runs of the other parts.
// A failure's message in a box, unless the user cancelled.
void Unless_Cancelled(bool failed, const std::string& message)
{
    // Quieter than Report_Failure, which shows a box even for a blank message: here a blank one is
    // dropped as well.
    const std::string_view why = text::Trimmed(message);
    if (failed && !why.empty() && why != "Cancelled") Report_Failure(why);
}

void Save_Background(int)
{
    int status = 0;
    std::string message(500, ' ');
    Write_Background_Points(status, message);
    if (status != 0) Report_Failure(message);
}

void Smoothed(int id)
{
    // The id chooses between the two smoothings. When more than one profile is loaded afterwards,
    // multi mode is set so that they are shown together.
    id == res::Cmd_Fourier ? Smooth_Fourier() : Smooth_Polynomial();
    if (Loaded().nperfiles > 1) Set_Mode_Multi();
    Plot_Redraw();
}

void Sums(int id)
{
    bool failed = false;
    std::string message(500, ' ');  // the entries fill a text of its length
    if (id == res::Cmd_Difference)
        Difference_Profiles(failed, message);
    else
        Sum_Average_Profiles(id == res::Cmd_Average ? 1 : 0, failed, message);
    Unless_Cancelled(failed, message);
    // A failed or cancelled sum changes nothing on the screen.
    if (!failed) Plot_ReMake();
}

void Multiply_Shift(int)
{
    bool failed = false;
    std::string message(500, ' ');
    Multiply_Shift_Profiles(failed, message);  // redraws as it applies
    Unless_Cancelled(failed, message);
}

void Efficiency(int)
{
    bool failed = false;
    std::string message(500, ' ');
    Apply_Efficiency_Correction(failed, message);
    Unless_Cancelled(failed, message);
    // Unlike the sums, the plot is remade after a failure as well.
    Plot_ReMake();
}

// After a run that loads its profile file: the plot shows it, or stays as it was.
void After_Run(int status)
{
    // Status 0 means that the run succeeded, and its profile is then shown in single mode. Any
    // other status leaves the mode alone, and the plot is remade in both cases.
    if (status == 0) Set_Mode_Single();
    Plot_ReMake();
}

void Run_Bremtok(int)
{
    // The mode is dropped before the program runs; After_Run sets single mode again if the run
    // succeeds.
    Set_Mode_None();
    int status = 0;
    Run_Refinement_Program(status);
    After_Run(status);
}

void Run_Sequential(int)
{
    std::vector<std::string> words;
    int status = 0;
    std::string message(500, ' ');
    Sequential_Refinement_Dialog(words, status, message);
    // The words collected by the dialog are the run's arguments. They are used on status 0 alone,
    // and any other status goes to the message check.
    if (status == 0) return Run_Sequential_Refinement(words);
    Unless_Cancelled(true, message);
}

void Prepare_Kvf(int)
{
    std::string name;
    int status = 0;
    Prepare_PDF_Input_File(name, status);
    // The dialog's status -1 is the request to run the file just prepared, so here it is no
    // failure. The same variable then carries the run's status to After_Run.
    if (status != -1) return;  // saved or cancelled: no run
    Set_Mode_None();
    Run_PDF_Program(name, status);
    After_Run(status);
}

// The 3D model over the grid of every loaded pattern in the window's range.
void Model_3D(int)
{
    const Main_Plot_Type& p = Main_Plot();
    bool failed = false;
    std::string message(500, ' ');
    // Profiles are numbered from 1 in this call, so 1 to nperfiles covers all of them. The x range
    // is the one in view, so zooming in first gives a model of that part.
    Build_Multi_Pattern_Grid(p.xmin_win, p.xmax_win, 1, Loaded().nperfiles, failed, message);
    // The model is not started on a grid that failed to build.
    if (failed) return boxes::Error_Message("ERROR: " + std::string(text::Trimmed(message)));
    Model3D_Main();
}

void Generic_Graphs(int)
{
    Generic_Graphs_Main();
    // Window 0 is selected again before the redraw, since the generic graphs work in a window of
    // their own and drawing has to go back to the main one.
    kit::WindowSelect(0);
    Plot_Redraw();
}

// ---- Ext. Applications and Help.
void Run_Radimo(int)
{
    std::string name;
    kit::WSelectFile("Select a KVF file (*.kvf)|*.kvf|", kit::Load_Dialog, name, "Run Radimo program");
    // A cancelled selector returns before the mode is touched, so the present plot stays.
    if (kit::Exit_State() != kit::Common_OK) return;
    Set_Mode_None();
    int status = 0;
    name = std::string(text::Trimmed(name));
    Run_PDF_Program(name, status);
    After_Run(status);
}

void About(int)
{
    // Load, show and unload have to come in this order. The dialog is modal, so the unload waits
    // until the user has closed it.
    Load_About_Dialog();
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    kit::WDialogUnload(res::Dialog_About);
}

// ---- Tools: the spectral lines.
void Lines_Enable(int)
{
    // Both flags are set in one statement because two parts of the program each read their own;
    // Lines_Disabled clears the same pair.
    Win_Root().spectral_lines = Spectral().lines_enabled = true;
    // Wavelengths not set yet are asked for first.
    if (Spectral().Lambda1 < 0.1f || Spectral().Lambda2 < 0.1f) Spectral_Lines_Settings();
    kit::WMenuSetState(res::Cmd_Lines_Enable, kit::Item_Enabled, 0);
    kit::WMenuSetState(res::Cmd_Lines_Disabled, kit::Item_Enabled, 1);
    // Runs through the ids by counting, so the line commands from K_Alpha1 to L_Alpha1 have to
    // stay consecutive in the menu's header.
    for (int c = res::Cmd_Line_K_Alpha1; c <= res::Cmd_Line_L_Alpha1; ++c) kit::WMenuSetState(c, kit::Item_Enabled, 1);
}

void Lines_Disabled(int)
{
    Win_Root_State& w = Win_Root();
    w.spectral_lines = Spectral().lines_enabled = false;
    kit::WMenuSetState(res::Cmd_Lines_Enable, kit::Item_Enabled, 1);
    kit::WMenuSetState(res::Cmd_Lines_Disabled, kit::Item_Enabled, 0);
    for (int c = res::Cmd_Line_K_Alpha1; c <= res::Cmd_Line_L_Alpha1; ++c) {
        // The check marks and the shown flags are cleared together, so enabling the lines again
        // starts with none of them shown.
        kit::WMenuSetState(c, kit::Item_Checked, 0);
        kit::WMenuSetState(c, kit::Item_Enabled, 0);
        // The lookup gives a null pointer for an id without a flag, hence the test before the
        // write.
        if (int* shown = Spectral_Line_Shown(c)) *shown = 0;
    }
}

void Line_Toggle(int id)
{
    // The menu's check mark is the state that is read, and the flag is set to match: checked goes
    // to 0, unchecked to 1.
    const bool on = kit::WMenuGetState(id, kit::Item_Checked) != 1;
    kit::WMenuSetState(id, kit::Item_Checked, on ? 1 : 0);
    if (int* shown = Spectral_Line_Shown(id)) *shown = on ? 1 : 0;
}

// ---- The tool-bar panning switch.
void Shift_Graphically(int)
{
    // The start and end items are enabled in turn, so that just one of them can be chosen at any
    // time; Shift_End undoes each step made here.
    kit::WCursorShape(kit::Cursor_Cross);
    kit::WMenuSetState(res::Cmd_Shift_End, kit::Item_Enabled, 1);
    kit::WMenuSetState(res::Cmd_Shift_Graphically, kit::Item_Enabled, 0);
    Start_Pan();
}

void Shift_End(int)
{
    kit::WCursorShape(kit::Cursor_Arrow);
    kit::WMenuSetState(res::Cmd_Shift_End, kit::Item_Enabled, 0);
    kit::WMenuSetState(res::Cmd_Shift_Graphically, kit::Item_Enabled, 1);
    End_Pan();
}

// One entry for each command, in no order that matters. The handler is given the id, which is how
// Convert, Detect, Pick and others serve several commands; those that have no use for it ignore
// it.
constexpr Command_Entry Commands[] = {
    {res::Cmd_Bkg_Save, Save_Background},
    {res::Cmd_Exit, Exit},
    {res::Cmd_Save_Buffer, [](int) { Write_Buffer_File(); }},
    {res::Cmd_Save_Peaks_Free, Peaks_Free_Format},
    {res::Cmd_Open_Pattern, Open_Pattern},
    {res::Cmd_Open_Buffer, Open_Buffer},
    {res::Cmd_Open_Prf, Open_Prf},
    {res::Cmd_D_Space, Convert},
    {res::Cmd_About, About},
    {res::Cmd_Reset, Reset},
    {res::Cmd_Fourier, Smoothed},
    {res::Cmd_Focus, Focus},
    {res::Cmd_OpenGL_Model, Model_3D},
    {res::Cmd_Show, [](int) { ShowProfile_Config(); }},
    {res::Cmd_Sorting, [](int) { Sort_Profiles_Dialog(); }},
    {res::Cmd_Normalize, Normalize},
    {res::Cmd_Graph_2D, Graph_2D},
    {res::Cmd_Graph_3D, [](int) { Graph_3D_Command(); }},
    {res::Cmd_Quick_View, [](int) { Quick_View_Command(); }},
    {res::Cmd_Graph_Contour, [](int) { Graph_2D_Contour_Command(); }},
    {res::Cmd_Preferences, [](int) { Preferences_Dialog(); }},
    {res::Cmd_Admin_Excluded, [](int) { Admin_Excluded_Regions(), Plot_Redraw(); }},
    {res::Cmd_Focus_Profile, Limits},
    {res::Cmd_Delete, [](int) { if (Delete_Profiles()) Plot_ReMake(); }},
    {res::Cmd_Recent_File[0], Recent},
    {res::Cmd_2Theta, Convert},
    {res::Cmd_TOF, Convert},
    {res::Cmd_Save_Graphic, Save_Graphic},
    {res::Cmd_Recent_File[1], Recent},
    {res::Cmd_Recent_File[2], Recent},
    {res::Cmd_Recent_File[3], Recent},
    {res::Cmd_Recent_File[4], Recent},
    {res::Cmd_News, Open_Document},
    {res::Cmd_Download_Suite, Open_Web_Page},
    {res::Cmd_Download_Pendrake, Open_Web_Page},
    {res::Cmd_S_Space, Convert},
    {res::Cmd_Guide_Ascii, Open_Document},
    {res::Cmd_Manual_Html, Open_Document},
    {res::Cmd_Manual_Pdf, Open_Document},
    {res::Cmd_Vistrom_Guide, Open_Document},
    {res::Cmd_Change_Wavelength, Wavelengths},
    {res::Cmd_Change_Dtt, Dtt},
    {res::Cmd_Q_Space, Convert},
    {res::Cmd_Polynomial, Smoothed},
    {res::Cmd_Peak_Auto, Detect},
    {res::Cmd_Peak_Insert, Pick},
    {res::Cmd_Peak_Delete, Pick},
    {res::Cmd_Fit_Enable, Fit_Enable},
    {res::Cmd_Peak_Enable, Peak_Enable},
    {res::Cmd_Peak_Disabled, Tool_Off},
    {res::Cmd_Save_Peaks_Dicvol, Save_Peaks_For_Program},
    {res::Cmd_Fit_Disabled, Fit_Disabled},
    {res::Cmd_Summation, Sums},
    {res::Cmd_Difference, Sums},
    {res::Cmd_Copy_Profile, Copy_Profile},
    {res::Cmd_Edit_Pcr, Text_Editor_Command},
    {res::Cmd_Shift_Graphically, Shift_Graphically},
    {res::Cmd_Left, Navigate},
    {res::Cmd_Text_Editor, Text_Editor_Command},
    {res::Cmd_Run_Vistrom, Start_On_Control_File},
    {res::Cmd_Right, Navigate},
    {res::Cmd_Select_Excluded, Select_Excluded},
    {res::Cmd_View_Target, View_Target},
    {res::Cmd_Shift_End, Shift_End},
    {res::Cmd_Scaling_Y, Selection},
    {res::Cmd_All_Right, Navigate},
    {res::Cmd_Run_Lodsen, Start_On_Control_File},
    {res::Cmd_Go_Up, Navigate},
    {res::Cmd_Go_Down, Navigate},
    {res::Cmd_Brk_News_Text, Open_Document},
    {res::Cmd_Print, Print},
    {res::Cmd_Average, Sums},
    {res::Cmd_Scaling_X, Selection},
    {res::Cmd_Graph_Surface, [](int) { Graph_3D_Surface_Command(); }},
    {res::Cmd_Cmd_Window, Start_Without_File},
    {res::Cmd_Run_GLinkval, Start_On_Control_File},
    {res::Cmd_Web_Site, Open_Web_Page},
    {res::Cmd_Explorer, Start_Without_File},
    {res::Cmd_All_Left, Navigate},
    {res::Cmd_Run_Quenmap, Start_On_Control_File},
    {res::Cmd_Run_Bremtok, Run_Bremtok},
    {res::Cmd_Contract, Navigate},
    {res::Cmd_Expand, Navigate},
    {res::Cmd_Bkg_Enable, Bkg_Enable},
    {res::Cmd_Bkg_Disabled, Tool_Off},
    {res::Cmd_Shift, Shift_Profiles},
    {res::Cmd_Run_Modegen, Start_Without_File},
    {res::Cmd_Bkg_Insert, Pick},
    {res::Cmd_Bkg_Delete, Pick},
    {res::Cmd_Fit_Clear, Fit_Clear},
    {res::Cmd_Peak_Clear, Peak_Clear},
    {res::Cmd_Bkg_Clear, Bkg_Clear},
    {res::Cmd_Offset_Align, Selection},
    {res::Cmd_Fit_Start, Fit_Start},
    {res::Cmd_Insert_Excluded, Add_Region},
    {res::Cmd_HKL_Gen, [](int) { HKLGen_Open(); }},
    {res::Cmd_Sequential_Results, [](int) { Generic_Graphs_Main(true); }},
    {res::Cmd_Brk_News_Html, Open_Document},
    {res::Cmd_Open_Raw, Open_Raw},
    {res::Cmd_Playing, [](int) { Play_Profiles(); }},
    {res::Cmd_Bkg_Auto, Detect},
    {res::Cmd_Save_Peaks_Ito, Save_Peaks_For_Program},
    {res::Cmd_Run_Sequential, Run_Sequential},
    {res::Cmd_Multiply_Shift, Multiply_Shift},
    {res::Cmd_Efficiency, Efficiency},
    {res::Cmd_Pendrake_2D, [](int) {
         // The pictures and the tool bar are installed before the detector's main routine, which
         // works with both.
         Install_Detector_Pictures();
         Install_Toolbar_2D();
         Detector2D_Main();
     }},
    {res::Cmd_Save_Peaks_Propfind, Save_Peaks_For_Program},
    {res::Cmd_Run_Propfind, Run_After_Selector},
    {res::Cmd_Generic_Graphs, Generic_Graphs},
    {res::Cmd_Peak_Satellites, Detect},
    {res::Cmd_Run_Dicvol, Run_After_Selector},
    {res::Cmd_Save_Peaks_Treor, Save_Peaks_For_Program},
    {res::Cmd_Run_Ito, Run_After_Selector},
    {res::Cmd_Run_Treor, Run_After_Selector},
    {res::Cmd_Fit_Auto, Detect},
    {res::Cmd_Run_Pullscan, Run_After_Selector},
    {res::Cmd_Run_Radimo, Run_Radimo},
    {res::Cmd_Export_Dat, [](int) { Export_Dat_File(); }},
    {res::Cmd_Export_Xys, [](int) { Export_Xys_File(); }},
    {res::Cmd_View_Numor_Headers, Numors},
    {res::Cmd_Open_Instrument_Numors, Numors},
    {res::Cmd_Open_Numors, Numors},
    {res::Cmd_Prepare_Kvf, Prepare_Kvf},
    {res::Cmd_Line_K_Alpha1, Line_Toggle},
    {res::Cmd_Line_K_Alpha2, Line_Toggle},
    {res::Cmd_Line_K_Beta, Line_Toggle},
    {res::Cmd_Line_L_Alpha1, Line_Toggle},
    {res::Cmd_Lines_Enable, Lines_Enable},
    {res::Cmd_Lines_Disabled, Lines_Disabled},
    {res::Cmd_Lines_Settings, [](int) { Spectral_Lines_Settings(); }},
    {res::Cmd_Fit_Load_Pik, Load_Pik},
    {res::Cmd_Fit_Edit_Pik, Text_Editor_Command},
};

// Compares each pair once, at compile time. Dispatch_Command stops at the first match, so a second
// entry with the same id would be silently out of reach.
constexpr bool Unique_Ids()
{
    for (std::size_t i = 0; i < std::size(Commands); ++i)
        for (std::size_t j = i + 1; j < std::size(Commands); ++j)
            if (Commands[i].id == Commands[j].id) return false;
    return true;
}
static_assert(Unique_Ids(), "each command id stands once in the table");

// The mouse operations of modes single and multi by MoveMode.
constexpr std::string_view Move_Operations[] = {"MouseMovement_Plot",       "MouseMovement_DragPlot",
                                                "MouseMovement_SelExclReg", "MouseMovement_OffsetAlign",
                                                "MouseMovement_ScalingY",   "MouseMovement_ScalingX"};

// A mouse operation not built yet says so once on the error stream, not on every move.
void Refuse_Mouse_Once(std::string_view name)
{
    // Kept for the whole run, so each name is reported once however many mouse messages arrive.
    static std::vector<std::string> told;
    if (std::find(told.begin(), told.end(), name) != told.end()) return;
    told.emplace_back(name);
    // The length is passed along with the text because a string_view need not end in a null
    // character.
    std::fprintf(stderr, "Pendrake: %.*s is not available in this Pendrake yet\n", static_cast<int>(name.size()), name.data());
}

}  // namespace

// A view of the constant table, valid for the whole run; nothing is copied.
std::span<const Command_Entry> Command_Table() { return Commands; }

// Loads and fills the dialog without showing it. The caller shows it and has to unload it, as
// About does.
void Load_About_Dialog()
{
    const Start_Config_Type& c = Start_Config();
    kit::WDialogLoad(res::Dialog_About);
    kit::WDialogPutString(res::About_Name, c.Program_Name.trimmed());
    kit::WDialogPutString(res::About_Version, std::string(c.Version_Text.trimmed()) + " " + std::string(c.Date_Text.trimmed()));
}

// Returns false for an id that is not in the table and says nothing to the user. True means that
// the handler was called, not that its work succeeded.
bool Dispatch_Command(int id)
{
    const auto at = std::find_if(std::begin(Commands), std::end(Commands), [id](const Command_Entry& e) { return e.id == id; });
    if (at == std::end(Commands)) return false;
    at->action(id);
    return true;
}

// Sends a mouse message to the routine of the present mode and returns the name of the operation,
// which is empty when the message was dropped. In calculation mode that is the plot's own routine,
// which also serves the picks.
std::string_view Route_Mouse(int kind, const kit::Message& message)
{
    const Main_Plot_Type& p = Main_Plot();
    // A wheel notch presses no button: forwards it acts as "Expand graph", backwards as
    // "Contract graph", in the modes those commands serve and while no drag is under way.
    if (kind == kit::Mouse_Button_Down && (message.button == kit::Wheel_Forwards || message.button == kit::Wheel_Backwards)) {
        // A notch during a drag is dropped because it would move the window limits under the
        // drag's start point.
        if (!Drawn_Mode() || p.mouse_action != 0 || Mouse_State().drag_active != 0) return {};
        // The wheel uses the same routine as the menu commands, so limits, reflection marks and
        // redraw follow one path.
        Navigate(message.button == kit::Wheel_Forwards ? res::Cmd_Expand : res::Cmd_Contract);
        return "Navigate";
    }
    std::string_view operation;
    if (In_Mode({"single", "multi"})) {
        // The value indexes the six names of Move_Operations, so it has to be checked against 0 to
        // 5 first. A new operation needs both a name there and a wider range here.
        if (p.mouse_action < 0 || p.mouse_action > 5) {
            Internal_Fault("Fault: /pdrk_win_root/Ihand_WinRoot/17 Unknown MoveMode ",
                           "Refused: a mouse message with MoveMode " + std::to_string(p.mouse_action));
            return {};
        }
        operation = Move_Operations[p.mouse_action];
    } else if (In_Mode({"calculation"})) {
        operation = "MouseMovement_Plot";
    } else if (In_Mode({"graph2dcontour"})) {
        operation = "MouseMovement_graph2dcontour";
    } else if (In_Mode({"graph3d", "graph3dsurf"})) {
        operation = "MouseMovement_graph3d";
    }
    // The drags of MoveMode 1 to 5 are the plot's own, handed over from its mouse routine.
    if (std::find(std::begin(Move_Operations), std::end(Move_Operations), operation) != std::end(Move_Operations))
        MouseMovement_Plot(kind, message);
    else if (operation == "MouseMovement_graph2dcontour")
        MouseMovement_graph2dcontour(kind, message);
    else if (operation == "MouseMovement_graph3d")
        MouseMovement_graph3d(kind, message);
    else if (!operation.empty())
        Refuse_Mouse_Once(operation);
    return operation;
}

// The window's message handler: menu choices go to the command table, mouse messages to
// Route_Mouse. An exposed window gets its stored bitmap back, while a new size needs a full
// redraw.
void Ihand_WinRoot(int kind, const kit::Message& message)
{
    switch (kind) {
    case kit::Menu_Select: Dispatch_Command(message.value1); break;
    case kit::Mouse_Button_Down:
    case kit::Mouse_Button_Up:
    case kit::Mouse_Move: Route_Mouse(kind, message); break;
    case kit::Expose: Restore_Plot_Bitmap(); break;
    case kit::Resize: Plot_Redraw(); break;
    // Shut_Down ends the program, so control does not come back to this switch.
    case kit::Close_Request: Shut_Down();
    default: break;
    }
}

// Serves the menu, the tool bar and the wheel. The new limits are not held inside the data's
// range, so the window can be moved past the ends of the pattern.
void Navigate(int id)
{
    Main_Plot_Type& p = Main_Plot();
    if (!Drawn_Mode()) {
        const bool x = id == res::Cmd_All_Left || id == res::Cmd_Left || id == res::Cmd_Right || id == res::Cmd_All_Right;
        return Internal_Fault(x ? "/Fault: /pdrk_win_root/ihand_winroot/035 Op. not permitted"
                                : "/Fault: /pdrk_win_root/ihand_winroot/035 Op. not permited",
                              Refused_Command(id));
    }
    // Width and height are taken before either limit changes, so both limits move by amounts
    // worked out from the same window.
    const float w = p.xmax_win - p.xmin_win, h = p.ymax_win - p.ymin_win;
    switch (id) {
    // The width is kept: a window of 40 to 60 on data starting at 10 becomes 10 to 30. All_Right
    // does the same against the upper end of the data.
    case res::Cmd_All_Left: p.xmin_win = p.xmin_dat, p.xmax_win = p.xmin_dat + w; break;
    // A tenth of the width for each step: 40 to 60 becomes 38 to 58.
    case res::Cmd_Left: p.xmin_win -= 0.1f * w, p.xmax_win -= 0.1f * w; break;
    case res::Cmd_Right: p.xmin_win += 0.1f * w, p.xmax_win += 0.1f * w; break;
    case res::Cmd_All_Right: p.xmax_win = p.xmax_dat, p.xmin_win = p.xmax_dat - w; break;
    // Moving up lowers both y limits, which lifts the curve on the screen: 0 to 100 becomes -5 to
    // 95.
    case res::Cmd_Go_Up: p.ymin_win -= 0.05f * h, p.ymax_win -= 0.05f * h; break;
    case res::Cmd_Go_Down: p.ymin_win += 0.05f * h, p.ymax_win += 0.05f * h; break;
    // Each end moves by a twentieth of the width: 40 to 60 becomes 39 to 61. A following Expand
    // works from the new width of 22 and gives 40.1 to 59.9, not quite the first window.
    case res::Cmd_Contract: p.xmax_win += 0.05f * w, p.xmin_win -= 0.05f * w; break;
    case res::Cmd_Expand: p.xmax_win -= 0.05f * w, p.xmin_win += 0.05f * w; break;
    default: return;
    }
    // The reflection marks are brought to the new window before the redraw, so that both show the
    // same range.
    HKLGen_Follow_Window();
    Plot_Redraw();
}

// Copies the first profile, whichever others are loaded, behind the last one. A full table is
// refused with a message and an empty one is passed over quietly.
void Copy_Profile(int)
{
    Loaded_Profiles& l = Loaded();
    const int n = l.nperfiles;
    if (n >= Max_Profiles) return boxes::Info_Message("The maximum number of profiles has been attained!");
    if (n < 1) return;
    // Slots count from 0, so n is the index of the first free one: with three profiles loaded the
    // copy goes to index 3.
    Diffraction_Pattern_Type& pattern = l.Profiles[static_cast<std::size_t>(n)];
    Profile_Info& info = l.Profile_Infos[static_cast<std::size_t>(n)];
    // A slot beyond the count may still hold the data of a dropped profile, so it is freed before
    // it is filled.
    Free_Profile_Data(pattern);
    Free_Profile_Info(info);
    Copy_Profile_Data(l.Profiles[0], pattern);
    Copy_Profile_Info(l.Profile_Infos[0], info);
    // The title and the file name are set after the copying, which would otherwise overwrite them;
    // the name in the title is that of the original.
    pattern.Title = "Copy of " + std::string(l.Profile_Infos[0].File_Name.trimmed());
    info.File_Name = "<copy>";
    info.File_Kind = "COPY";
    // The count is raised last, when the new slot is complete.
    l.nperfiles = n + 1;
    Plot_ReMake();
}

// Takes the working directory on the first call and keeps it; later calls return at once, so a
// later change of directory is not followed.
void Header_Directory_Setup()
{
    Win_Root_State& w = Win_Root();
    if (w.header_directory_set) return;
    std::string here;
    kit::IOsDirName(here);
    // A separator is added unless there is one, so that a file name can be put straight behind:
    // "/data" becomes "/data/".
    if (here.empty() || here.back() != Start_Config().Separator) here += Start_Config().Separator;
    w.header_directory = here;
    w.header_directory_set = true;
}

void Internal_Fault(std::string_view fault, std::string_view refused)
{
    // The carriage return puts the fault and the refusal on separate lines of the same box.
    boxes::Error_Message(std::string(fault) + "\r" + std::string(refused));
}

void Report_Failure(std::string_view message)
{
    const std::string_view shown = text::Trimmed(message);
    // Callers may pass a cancelled outcome without testing it first, since that text is dropped
    // here.
    if (shown != "Cancelled") boxes::Error_Message(shown);
}

// Saves what the next start needs, then closes the window and stops the program. The order
// matters: nothing after the stop is run.
void Shut_Down()
{
    Start_Config_Type& c = Start_Config();
    std::string here;
    kit::IOsDirName(here);
    c.Last_Directory = here;
    // Without a settings directory there is nowhere to keep the last directory, so it is not
    // written and no message is shown.
    if (!c.Settings_Directory.blank()) {
        const std::string records[] = {std::string(text::Trimmed(c.Last_Directory))};
        const std::string file = std::string(c.Settings_Directory.trimmed()) + c.Separator + "pendrake.dir";
        // A failed write is reported, but the closing goes on, so a full or read-only disk cannot
        // keep the program open.
        if (halvane::io::Write_Whole_File(file, records) != 0)
            boxes::Error_Message("Unable to write the last directory\n" + halvane::io::Write_Failure_Message(file));
    }
    Write_Recent_Files();
    Write_Missing_Preferences();
    kit::WindowClose();
    halvane::program::Stop_Program(0);
}

}  // namespace bremtok::pendrake
