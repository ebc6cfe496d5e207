/*
 * Carries out what a changed field of the numor panel asks for, with Panel_Field_Changed as the
 * entry point. Results are kept in the shared Detector2D state, which the drawing routines and the
 * reader fields work from. Choosing an instrument sets the detector size, then the picture, then
 * the data directory, and last the catalogue, since each step uses the one before. The field calls
 * carry no dialog of their own, so the panel is selected before them and again after calls that
 * may have selected another.
 */
#include "plotter/detector/panel_fields.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "halvane/base/reading.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/patterns/numor_directories.h"
#include "halvane/patterns/numor_instrument.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/numor_panel.h"
#include "resources/pendrake/detector_dialogs.h"

namespace bremtok::pendrake {

namespace {

namespace res = bremtok::resources::pendrake;
namespace patterns = halvane::patterns;

// Gives one state to a whole group of fields in the currently selected dialog, so callers select
// the numor panel first.
void Set_States(std::initializer_list<int> fields, int state)
{
    for (int f : fields) kit::WDialogFieldState(f, state);
}

// The numor a file name gives: the whole trimmed name read as an integer, else -1.
int Numor_Of(std::string_view name)
{
    // The digit test turns away signs, points and extensions, so -1 can only mean "not a numor":
    // "012345" gives 12345, "012345.nxs" gives -1. Ten digits can still exceed an int, as
    // 9999999999 does, and the range check below catches those.
    const std::string n(text::Trimmed(name));
    if (n.empty() || n.size() > 10 || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    int v = -1;
    return halvane::reading::Number_Problem(n, v, {0, INT_MAX}).empty() ? v : -1;
}

// A folder typed into the data directory's field: each key sends a change, so only the name of
// a folder that exists, other than the one taken, is taken, as "..." takes it (no box for a
// name still being typed).
void Take_Typed_Directory()
{
    std::string typed;
    kit::WDialogGetString(res::Panel_Directory, typed);
    std::string dir(text::Trimmed(typed));
    std::error_code ec;
    // The error code form of is_directory returns false on a path that cannot be examined, where
    // the plain form would throw in the middle of typing.
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return;
    // Trailing slashes are cut from both names, so "/data/" and "/data" count as the same folder
    // and typing the slash starts no new scan. The size test keeps the root "/" from becoming
    // empty.
    std::string taken(patterns::Instrument_Dir.trimmed());
    while (taken.size() > 1 && taken.back() == '/') taken.pop_back();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (dir == taken) return;
    patterns::Set_Instrm_Directory(dir, std::nullopt, std::nullopt, std::nullopt);
    // A refused folder is dropped quietly: the error is cleared so that a later call does not find
    // it, and the catalogue stays as it was.
    if (patterns::Numor_Error) return patterns::Clear_Numor_Error();
    // The old read range belongs to another folder, so the scan proposes a new one.
    Scan_Data_Directory(false);
}

// Draws the main picture first, by the display mode, and then the child view that is open beside
// it, so that both follow a change of view.
void Redraw_After_View()
{
    Detector2D_State& s = Detector2D();
    Detector2D_Drawing& d = Drawing2D();
    if (s.DisplayMode2D == 0) {
        Call_2D(d.Contour_Plot_2D);
    } else if (s.DisplayMode2D == 1) {
        Call_2D(d.Profile_2D);
        s.PlotDone2D = true;
    }
    // The profile is drawn into the cross-section window only while that is open. Afterwards the
    // 2D window is made the target again, and its area and units are put back from view state 1;
    // otherwise later drawing and coordinates would follow the profile's scales.
    if (s.ChildView2D == 1) {
        if (s.CrossSectionWindow > 0 && kit::Window_Is_Open(s.CrossSectionWindow)) {
            kit::IGrSelect(kit::Target_Window, s.CrossSectionWindow);
            Call_2D(d.Profile_2D);
            s.PlotDone2D = true;
        }
        kit::IGrSelect(kit::Target_Window, s.Window2D);
        const View_State_Words w = Get_View_State(1);
        kit::IGrArea((*w.graph_area)[0], (*w.graph_area)[1], (*w.graph_area)[2], (*w.graph_area)[3]);
        kit::IGrUnits((*w.graph_units)[0], (*w.graph_units)[1], (*w.graph_units)[2], (*w.graph_units)[3]);
    } else if (s.ChildView2D == 2 && s.Surface3DWindow > 0) {
        Call_2D(d.Plot_Surface_3D);
    }
}

void Choose_Instrument()
{
    Detector2D_State& s = Detector2D();
    int entry = 1;
    kit::WDialogGetMenu(res::Panel_Instrument, entry);
    // An entry outside the list falls back to 1, the placeholder with no pixels and no geometry.
    if (entry < 1 || entry > static_cast<int>(std::size(Instrument_Entries))) entry = 1;
    const Instrument_Entry& e = Instrument_Entries[entry - 1];
    s.InstrumentEntry2D = entry;
    s.Instrument2D = e.name;
    s.PixelsX = e.pixels_x;
    s.PixelsY = e.pixels_y;
    s.HasGeometry2D = e.geometry;
    // Must follow the assignments above: with an instrument file in use it replaces the size, name
    // and geometry flag just taken from the list. The test below therefore sees the file's
    // geometry, even for an entry such as 2D_MATRIX that has none.
    Allocate_Detector_Image();
    if (!s.HasGeometry2D) return;
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    Set_States({res::Panel_Numor, res::Panel_Year, res::Panel_Cycle, res::Panel_Search, res::Panel_Directory,
                res::Panel_Choose_Directory},
               kit::Field_Enabled);
    // The directory is looked up by the entry's name, not its list text, so "J7alt" asks for "J7".
    patterns::Set_Instrm_Directory(std::nullopt, s.Instrument2D.trimmed(), std::nullopt, std::nullopt);
    // A failure is reported but does not end the choice: the directory field and the catalogue are
    // still refreshed from the directory now held.
    if (patterns::Numor_Error) {
        halvane::message_boxes::Error_Message(std::string(patterns::Numor_Error_Message.trimmed()) +
                                              " An instrument file should be given!");
        patterns::Clear_Numor_Error();
    }
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    kit::WDialogPutString(res::Panel_Directory, patterns::Instrument_Dir.trimmed());
    // The range in the read fields is kept; only its limits and the catalogue are renewed.
    Scan_Data_Directory(true);
}

// Entry 1 shows the detector frames and entry 2 the sections of the reciprocal grid. Another entry
// only leaves the reciprocal view, without a redraw.
void Choose_View()
{
    Detector2D_State& s = Detector2D();
    int entry = 0;
    kit::WDialogGetMenu(res::Panel_View, entry);
    if (entry == 1) {
        s.ImageLimits = {1.0f, static_cast<float>(s.PixelsX), 1.0f, static_cast<float>(s.PixelsY)};
        s.PixelsPerFrame = s.PixelsX * s.PixelsY;
        s.ReciprocalView = s.ProjectionOn = s.RecGridReady = false;
        // Starts the detector view from a zeroed picture with its axes and limits at full size.
        Allocate_Detector_Image();
        kit::WDialogSelect(res::Dialog_Numor_Panel);
        Set_States({res::Panel_First_Numor, res::Panel_Previous_Numor, res::Panel_Next_Numor, res::Panel_Last_Numor,
                    res::Panel_Maximum_Frame, res::Panel_First_Frame, res::Panel_Next_Frame, res::Panel_Last_Frame,
                    res::Panel_Projection},
                   kit::Field_Enabled);
        Set_States({res::Panel_H_View, res::Panel_K_View, res::Panel_L_View, res::Panel_Accept_View}, kit::Field_Disabled);
    } else if (entry == 2) {
        s.ReciprocalView = true;
        s.ProjectionOn = false;
        if (s.NumorsLoaded) {
            // Sets the section counts that the frame count below is taken from, so it has to run
            // first.
            Call_2D(Drawing2D().Build_Reciprocal_Grid);
            s.FrameShown = 1;
            s.RecGridReady = true;
            // In this view a "frame" is one section of the grid. L is tested before K, and H is
            // what remains when neither is set: with ViewK alone and 40 sections along k, the
            // panel shows 40 frames.
            s.FrameCount = s.ViewL ? s.SectionsL : s.ViewK ? s.SectionsK : s.SectionsH;
            kit::WDialogSelect(res::Dialog_Numor_Panel);
            kit::WDialogPutInteger(res::Panel_Frames, s.FrameCount);
        }
        kit::WDialogSelect(res::Dialog_Numor_Panel);
        Set_States({res::Panel_H_View, res::Panel_K_View, res::Panel_L_View, res::Panel_Accept_View, res::Panel_Projection},
                   kit::Field_Enabled);
        // The grid is built from one numor, so the steps between numors are off here; entry 1
        // turns them on again.
        Set_States({res::Panel_First_Numor, res::Panel_Previous_Numor, res::Panel_Next_Numor, res::Panel_Last_Numor},
                   kit::Field_Disabled);
        Set_States({res::Panel_Directory, res::Panel_Choose_Directory}, kit::Field_Enabled);
        kit::WDialogPutInteger(res::Panel_Shown_Frame, s.FrameShown);
    } else {
        s.ReciprocalView = false;
        return;
    }
    Redraw_After_View();
}

}  // namespace

std::string_view Instrument_Entry_Name(int entry)
{
    if (entry < 1 || entry > static_cast<int>(std::size(Instrument_Entries))) return {};
    return Instrument_Entries[entry - 1].list_text;
}

void Panel_Field_Changed(const kit::Message& m)
{
    // Only a message that names the same field in both values is handled as a change of that
    // field.
    if (m.value1 != m.value2) return;
    Detector2D_State& s = Detector2D();
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    switch (m.value1) {
    case res::Panel_Use_File: {
        bool on = false;
        kit::WDialogGetCheckBox(res::Panel_Use_File, on);
        // The switch resizes nothing by itself; Allocate_Detector_Image reads it the next time it
        // runs.
        s.UseInstrumentFile = on;
        Set_States({res::Panel_Instrument_File, res::Panel_Choose_File}, on ? kit::Field_Enabled : kit::Field_Disabled);
        break;
    }
    case res::Panel_Instrument:
        Choose_Instrument();
        break;
    case res::Panel_Read_From:
    case res::Panel_Read_To:
        kit::WDialogColour(res::Panel_Read_Mark, -1, 0xFF0000);
        kit::WDialogFieldState(res::Panel_Read, kit::Field_Enabled);
        // Keeping the range matters here: a scan that proposed its own would overwrite the number
        // the user has just entered.
        Scan_Data_Directory(true);
        kit::WDialogSelect(res::Dialog_Numor_Panel);
        Enable_Numor_Fields(false);
        break;
    case res::Panel_View:
        Choose_View();
        break;
    case res::Panel_Directory:
        Take_Typed_Directory();
        break;
    default:
        break;
    }
}

void Scan_Data_Directory(bool keep_range)
{
    Detector2D_State& s = Detector2D();
    const std::string dir(patterns::Instrument_Dir.trimmed());
    if (dir.empty()) return;
    kit::IOsDirChange(dir);
    std::vector<std::string> names;
    kit::IOsDirInfo(dir, "*", names);
    s.CatalogCount = static_cast<int>(names.size());
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    // Returning here also guarantees at least one name for the proposed range at the end.
    if (s.CatalogCount == 0) {
        kit::WDialogPutInteger(res::Panel_Numor_Initial, 0);
        kit::WDialogPutInteger(res::Panel_Numor_Final, 0);
        return;
    }
    // The two lists run in parallel: position i holds a file's name and its numor, or -1 when the
    // name is not a number.
    s.CatalogFiles.assign(names.begin(), names.end());
    s.CatalogNumors.clear();
    for (const std::string& n : names) s.CatalogNumors.push_back(Numor_Of(n));
    // The smallest is taken over positive numors only, so that a stray file does not pull it to
    // -1: "1001", "1003" and "notes" give 1001 and 1003.
    int nmin = INT_MAX, nmax = INT_MIN;
    bool positive = false;
    for (int n : s.CatalogNumors) {
        if (n > 0) nmin = std::min(nmin, n), positive = true;
        nmax = std::max(nmax, n);
    }
    kit::WDialogPutInteger(res::Panel_Numor_Initial, nmin);
    kit::WDialogPutInteger(res::Panel_Numor_Final, nmax);
    // Without a positive numor there is no valid lower limit, so the read fields get neither
    // limits nor enabling.
    if (positive) {
        Set_States({res::Panel_Read_From, res::Panel_Read_To, res::Panel_Read}, kit::Field_Enabled);
        kit::WDialogRangeInteger(res::Panel_Read_From, nmin, nmax);
        kit::WDialogRangeInteger(res::Panel_Read_To, nmin, nmax);
    }
    if (!keep_range) {
        // Proposes reading from the smallest numor to the one in the middle of the catalogue,
        // counted from 1: seven files give position 3, and a single file gives 1 instead of 0.
        const int middle = std::max(s.CatalogCount / 2, 1);
        kit::WDialogPutInteger(res::Panel_Read_From, nmin);
        kit::WDialogPutInteger(res::Panel_Read_To, s.CatalogNumors[static_cast<std::size_t>(middle - 1)]);
    }
}

void Allocate_Detector_Image()
{
    Detector2D_State& s = Detector2D();
    // The instrument file takes precedence over the list entry, and its geometry counts as known.
    if (s.UseInstrumentFile) {
        s.PixelsX = patterns::Current_Instrument.horiz_pxel;
        s.PixelsY = patterns::Current_Instrument.vert_pxel;
        s.Instrument2D = patterns::Current_Instrument.name.value;
        s.HasGeometry2D = true;
    }
    s.PixelsPerFrame = s.PixelsX * s.PixelsY;
    s.ImageLimits = {1.0f, static_cast<float>(s.PixelsX), 1.0f, static_cast<float>(s.PixelsY)};
    // With no pixels, as for the placeholder entry, the axes and the picture keep their previous
    // contents.
    if (s.PixelsPerFrame < 1) return;
    s.ImageAxisX.resize(static_cast<std::size_t>(s.PixelsX));
    s.ImageAxisY.resize(static_cast<std::size_t>(s.PixelsY));
    // The axes hold pixel numbers from 1, matching the limits above, so pixel 1 lies at 1.0 and
    // the last at PixelsX.
    for (int i = 0; i < s.PixelsX; ++i) s.ImageAxisX[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    for (int j = 0; j < s.PixelsY; ++j) s.ImageAxisY[static_cast<std::size_t>(j)] = static_cast<float>(j + 1);
    s.Image2D = arrays::Array<float, 2>(s.PixelsX, s.PixelsY);
    s.Image2D.fill(0.0f);
}

}  // namespace bremtok::pendrake
