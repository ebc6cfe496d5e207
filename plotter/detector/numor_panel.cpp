/*
 * Carries out the numor panel's buttons: finding a data directory, reading a range of numors into
 * Numors2D, and stepping through numors, frames or reciprocal-space planes. Numor_Panel_Handler
 * picks the action, which changes the shared Detector2D_State, updates the panel and redraws where
 * the picture is affected. A read takes its files from the catalog and empties it at the end, so
 * the catalog must be filled again before the next one. NumorIndex and FrameShown count from 1,
 * and NumorIndex 0 means the numor is not loaded. Field calls act on the selected dialog, hence
 * the repeated Select_Panel after boxes and other dialogs.
 */
#include "plotter/detector/numor_panel.h"

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "halvane/fitting/message_boxes.h"
#include "halvane/patterns/numor_directories.h"
#include "halvane/patterns/numor_instrument.h"
#include "halvane/patterns/numor_paths.h"
#include "halvane/patterns/numor_sxtal.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/numor_info.h"
#include "plotter/detector/panel_fields.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/detector_dialogs.h"

namespace bremtok::pendrake {

namespace {

namespace res = bremtok::resources::pendrake;
namespace patterns = halvane::patterns;
namespace boxes = halvane::message_boxes;

// The year list has "----" as entry 1 and this year as entry 2; Fill_Year_List builds it and
// Search_Numor turns an entry back into a year.
constexpr int First_Year = 1973;
// The position of "---" in the cycle list, so it must change together with the list in
// Fill_Panel_Lists.
constexpr int No_Cycle = 8;
// Consecutive look-ups of a numor step before it gives up.
constexpr int Step_Look_Ups = 11;

void Set_States(std::initializer_list<int> fields, int state)
{
    for (int f : fields) kit::WDialogFieldState(f, state);
}

void Select_Panel() { kit::WDialogSelect(res::Dialog_Numor_Panel); }

// Takes an index from 1. An index of 0 wraps in the cast and makes at() throw instead of returning
// a wrong record.
patterns::SXTAL_Numor_Type& Record(int index)
{
    return Detector2D().Numors2D.at(static_cast<std::size_t>(index - 1));
}

void Show_Module_Error(bool error_box)
{
    // The text is copied out before the error is cleared, and clearing keeps the next test of
    // Numor_Error from seeing this error again.
    const std::string message(patterns::Numor_Error_Message.trimmed());
    if (error_box)
        boxes::Error_Message(message);
    else
        boxes::Info_Message(message);
    patterns::Clear_Numor_Error();
}

// Finds the cell of the reciprocal volume with the largest value, for the maximum-frame button.
// The strict comparison keeps the first of equal cells, with h running fastest, and the any flag
// lets the first cell in even when its value is negative. Without a volume the answer stays (1, 1,
// 1).
void Find_Largest_Cell()
{
    Detector2D_State& s = Detector2D();
    s.MaxCellH = s.MaxCellK = s.MaxCellL = 1;
    const auto& v = s.RecVolume;
    if (!v.allocated()) return;
    float largest = 0.0f;
    bool any = false;
    for (int l = v.lower(3); l <= v.upper(3); ++l)
        for (int k = v.lower(2); k <= v.upper(2); ++k)
            for (int h = v.lower(1); h <= v.upper(1); ++h)
                if (!any || v(h, k, l) > largest) {
                    largest = v(h, k, l);
                    s.MaxCellH = h, s.MaxCellK = k, s.MaxCellL = l;
                    any = true;
                }
}

// L is tested first, then K, and H is what remains, so the view flags must be up to date before
// this is called.
int Planes_Along_View()
{
    const Detector2D_State& s = Detector2D();
    return s.ViewL ? s.SectionsL : s.ViewK ? s.SectionsK : s.SectionsH;
}

void Read_View_Buttons()
{
    Detector2D_State& s = Detector2D();
    int selected = 0;
    kit::WDialogGetRadioButton(res::Panel_H_View, selected);
    s.ViewH = selected == res::Panel_H_View;
    s.ViewK = selected == res::Panel_K_View;
    // An answer that is neither H nor K counts as L, so one view is set whatever the button call
    // returns.
    s.ViewL = !s.ViewH && !s.ViewK;
}

// Closes the cross-section and surface windows if they are open. The steps call it when another
// frame or numor is shown, so no window stays behind with the previous data, and -1 marks both as
// closed for the message handling.
void Close_Child_Windows()
{
    Detector2D_State& s = Detector2D();
    if (s.CrossSectionWindow >= 1) {
        kit::WindowCloseChild(s.CrossSectionWindow);
        s.CrossSectionWindow = -1;
    }
    if (s.Surface3DWindow >= 1) {
        kit::WindowCloseChild(s.Surface3DWindow);
        s.Surface3DWindow = -1;
    }
}

void Redraw() { Call_2D(Drawing2D().Redraw_2D); }

void Choose_Instrument_File()
{
    Detector2D_State& s = Detector2D();
    std::string name(s.InstrumentFile2D.trimmed());
    kit::WSelectFile("all files|*.*|", kit::Load_Dialog, name, "Open instrument file");
    // A cancelled selection leaves the stored file name and the current instrument as they were.
    if (kit::Exit_State() != kit::Common_OK) return;
    s.InstrumentFile2D = name;
    patterns::Clear_Numor_Error();
    patterns::Read_Current_Instrm(s.InstrumentFile2D.trimmed());
    Select_Panel();
    // The field gets the name only after the file has been read without an error.
    if (patterns::Numor_Error) return Show_Module_Error(true);
    kit::WDialogPutString(res::Panel_Instrument_File, s.InstrumentFile2D.trimmed());
}

// Looks up the path of one numor, makes its directory the data directory and scans it. The year
// and cycle narrow the search when both are chosen; with neither, the search runs on the numor and
// instrument alone.
void Search_Numor()
{
    Detector2D_State& s = Detector2D();
    Select_Panel();
    int numor = 0, year_entry = 1, cycle = No_Cycle;
    kit::WDialogGetInteger(res::Panel_Numor, numor);
    kit::WDialogGetMenu(res::Panel_Year, year_entry);
    kit::WDialogGetMenu(res::Panel_Cycle, cycle);
    const bool year_chosen = year_entry > 1, cycle_chosen = cycle >= 1 && cycle < No_Cycle;
    // Two digits are passed on: entry 2 gives 1973 + 2 - 2 = 1973 and so 73. For entry 1 the
    // result is not used, because year_chosen is false.
    const int year = (First_Year + year_entry - 2) % 100;
    // Year and cycle count as a pair: a year without a cycle, or a cycle without a year, ends here
    // with the message.
    if (year_chosen ? year <= 0 || !cycle_chosen : cycle_chosen) {
        boxes::Info_Message("Please, Select a Year and the Reactor cycle on the respective list!!");
        return;
    }
    patterns::Initialize_Data_Directory();
    kit::WCursorShape(kit::Cursor_Wait);
    std::string path;
    if (year_chosen)
        patterns::Get_Numor_Path(numor, s.Instrument2D.trimmed(), path, year, cycle);
    else
        patterns::Get_Numor_Path(numor, s.Instrument2D.trimmed(), path);
    kit::WCursorShape(kit::Cursor_Arrow);
    s.NumorPath2D = path;
    // Whether the numor was found is judged by the path alone, so an error left by the search is
    // dropped before the directory is set and tested.
    patterns::Clear_Numor_Error();
    Select_Panel();
    if (s.NumorPath2D.len_trim() == 0) {
        boxes::Error_Message("Given Numor not found! Please check it!");
        Select_Panel();
        // A failed search puts the numor field back to 1 and both lists back to their entries for
        // no choice.
        kit::WDialogPutInteger(res::Panel_Numor, 1);
        kit::WDialogPutOption(res::Panel_Year, 1);
        kit::WDialogPutOption(res::Panel_Cycle, No_Cycle);
        return;
    }
    const std::string full(s.NumorPath2D.trimmed());
    // Keeps everything up to and including the last slash: "/data/run/012345" gives "/data/run/".
    // Without a slash, npos + 1 is 0 and the directory text is empty.
    patterns::Set_Instrm_Directory(full.substr(0, full.find_last_of("/\\") + 1), std::nullopt, std::nullopt,
                                   std::nullopt);
    if (patterns::Numor_Error) Show_Module_Error(true);
    Select_Panel();
    kit::WDialogPutString(res::Panel_Directory, patterns::Instrument_Dir.trimmed());
    kit::WCursorShape(kit::Cursor_Wait);
    Scan_Data_Directory(true);
    kit::WCursorShape(kit::Cursor_Arrow);
    Select_Panel();
    // Both ends of the reading range become the numor found, so pressing the read button next
    // loads that one unless the range is widened.
    kit::WDialogPutInteger(res::Panel_Read_From, numor);
    kit::WDialogPutInteger(res::Panel_Read_To, numor);
}

void Choose_Directory()
{
    Select_Panel();
    std::string dir;
    kit::WDialogGetString(res::Panel_Directory, dir);
    kit::WSelectDir(0, dir, "Select Data Directory");
    patterns::Set_Instrm_Directory(text::Trimmed(dir), std::nullopt, std::nullopt, std::nullopt);
    if (patterns::Numor_Error) Show_Module_Error(true);
    // The directory dialog or an error box may have come in between, so the panel is selected
    // again before its field is written.
    Select_Panel();
    kit::WDialogPutString(res::Panel_Directory, patterns::Instrument_Dir.trimmed());
    Scan_Data_Directory(false);
}

// The shown numor's first largest count becomes the frame shown.
void Show_Largest_Frame()
{
    Detector2D_State& s = Detector2D();
    Find_Largest_Count();
    s.FrameShown = s.MaxFrame;
}

// Reads the chosen range and shows the first record read. If the read fails or nothing in the
// range was found, it returns before the picture is touched.
void Read_Numors()
{
    Detector2D_State& s = Detector2D();
    Allocate_Read_Numors();
    // Allocate_Read_Numors reports its own errors, so there is nothing to tell the user here.
    if (!s.ReadOK) return;
    Select_Panel();
    kit::WDialogColour(res::Panel_Read_Mark, -1, 0x00FF00);
    Enable_Numor_Fields(true);
    Find_Loaded_Numor(s.NumorShown, s.NumorIndex);
    if (s.NumorIndex == 0) return;
    // Find_Loaded_Numor has just set FrameShown to 1, so the frame with the largest count must be
    // chosen after it.
    Show_Largest_Frame();
    Select_Panel();
    kit::WDialogPutInteger(res::Panel_Shown_Numor, s.NumorShown);
    kit::WDialogPutInteger(res::Panel_Shown_Frame, s.FrameShown);
    Set_States({res::Panel_First_Numor, res::Panel_Previous_Numor, res::Panel_First_Frame, res::Panel_Previous_Frame},
               kit::Field_Disabled);
    Set_States({res::Panel_View, res::Panel_Projection, res::Panel_Read_UB}, kit::Field_Enabled);
    Call_2D(Drawing2D().Reset_Toolbar_2D);
    // Comes before the redraw, which then finds the new numor's orientation in place when
    // HasGeometry2D is set.
    Show_Numor_Info();
    Redraw();
}

// Steps by delta (-1 or +1) until a loaded numor, within the look-ups allowed.
void Step_Numor(int delta)
{
    Detector2D_State& s = Detector2D();
    // The range may have gaps, so the step goes on number by number. With 100 and 103 loaded, a
    // step up from 100 looks up 101, 102 and 103 and stops there; if the next loaded numor were
    // 112, the eleven look-ups would end at 111 without finding it.
    for (int i = 0; i < Step_Look_Ups; ++i) {
        // The number is held within the range read, so at an end the same number is looked up
        // again and the display stays there.
        s.NumorShown = delta < 0 ? std::max(s.NumorShown - 1, s.NumorFirst) : std::min(s.NumorShown + 1, s.NumorLast);
        Find_Loaded_Numor(s.NumorShown, s.NumorIndex);
        if (s.NumorIndex > 0) break;
    }
    Select_Panel();
    if (s.NumorIndex == 0) {
        boxes::Error_Message("Searched Numor is not loaded in the list, change the range and re-start reading!");
        // After an unsuccessful search the display falls back to the start of the range, which may
        // itself not be loaded; NumorIndex then stays 0 and Numor_Step stops before drawing.
        s.NumorShown = s.NumorFirst;
        Find_Loaded_Numor(s.NumorShown, s.NumorIndex);
        Select_Panel();
    }
    const std::initializer_list<int> back = {res::Panel_First_Numor, res::Panel_Previous_Numor};
    const std::initializer_list<int> on = {res::Panel_Next_Numor, res::Panel_Last_Numor};
    const std::initializer_list<int> all = {res::Panel_First_Numor, res::Panel_Previous_Numor, res::Panel_Next_Numor,
                                            res::Panel_Last_Numor};
    // At an end of the range the buttons leading out of it are disabled. The start is tested
    // first, so in a range of a single numor the backward pair is the one disabled.
    if (s.NumorShown == s.NumorFirst) {
        Set_States(back, kit::Field_Disabled);
        Set_States(on, kit::Field_Enabled);
    } else if (s.NumorShown == s.NumorLast) {
        Set_States(on, kit::Field_Disabled);
        Set_States(back, kit::Field_Enabled);
    } else if (s.NumorShown == (delta < 0 ? s.NumorLast - 1 : s.NumorFirst + 1)) {
        Set_States(all, kit::Field_Enabled);
    }
}

void Numor_Step(int field)
{
    Detector2D_State& s = Detector2D();
    Select_Panel();
    // The first and last buttons jump straight to the ends of the range and do not search on when
    // that numor is not loaded.
    if (field == res::Panel_First_Numor || field == res::Panel_Last_Numor) {
        const bool first = field == res::Panel_First_Numor;
        s.NumorShown = first ? s.NumorFirst : s.NumorLast;
        Set_States({res::Panel_First_Numor, res::Panel_Previous_Numor}, first ? kit::Field_Disabled : kit::Field_Enabled);
        Set_States({res::Panel_Next_Numor, res::Panel_Last_Numor}, first ? kit::Field_Enabled : kit::Field_Disabled);
        Find_Loaded_Numor(s.NumorShown, s.NumorIndex);
    } else {
        Step_Numor(field == res::Panel_Previous_Numor ? -1 : 1);
    }
    Select_Panel();
    kit::WDialogPutInteger(res::Panel_Shown_Numor, s.NumorShown);
    // The number is already on the panel, but without a record there are no frames, angles or
    // picture to show.
    if (s.NumorIndex == 0) return;
    // This sets FrameShown, which the two calls after it read for the frame buttons and the
    // angles, so it has to come first.
    Show_Largest_Frame();
    Show_Frame_Angles();
    Show_Numor_Info();
    Close_Child_Windows();
    Redraw();
}

void Frame_Step(int field)
{
    Detector2D_State& s = Detector2D();
    // With no numor loaded there is no record for the angles or the largest count.
    if (s.NumorIndex == 0) return;
    switch (field) {
    case res::Panel_First_Frame: s.FrameShown = 1; break;
    case res::Panel_Previous_Frame: s.FrameShown = std::max(s.FrameShown - 1, 1); break;
    case res::Panel_Next_Frame: s.FrameShown = std::min(s.FrameShown + 1, s.FrameCount); break;
    case res::Panel_Last_Frame: s.FrameShown = s.FrameCount; break;
    default:
        // The maximum-frame button ends here. In reciprocal space the plane is the index of the
        // largest cell along the viewed axis: a cell at (12, 7, 3) gives plane 3 in the L view, 7
        // in the K view and 12 in the H view. In detector space it is the frame with the largest
        // count.
        if (s.ReciprocalView) {
            Find_Largest_Cell();
            s.FrameShown = s.ViewL ? s.MaxCellL : s.ViewK ? s.MaxCellK : s.MaxCellH;
        } else {
            Show_Largest_Frame();
        }
    }
    Show_Frame_Angles();
    Close_Child_Windows();
    Redraw();
}

void Put_Frames()
{
    const Detector2D_State& s = Detector2D();
    Select_Panel();
    kit::WDialogPutInteger(res::Panel_Shown_Frame, s.FrameShown);
    kit::WDialogPutInteger(res::Panel_Frames, s.FrameCount);
}

// Takes over the reciprocal view chosen with the radio buttons.
void Accept_View()
{
    Detector2D_State& s = Detector2D();
    Select_Panel();
    Read_View_Buttons();
    // Counts planes by the flags just read, so the order of these two steps matters.
    s.FrameCount = Planes_Along_View();
    // A plane number along the former axis has no meaning along the new one, and may exceed its
    // count, so the view starts at plane 1.
    s.FrameShown = 1;
    Put_Frames();
    if (s.ProjectionOn) {
        Set_States({res::Panel_First_Frame, res::Panel_Previous_Frame, res::Panel_Next_Frame, res::Panel_Last_Frame,
                    res::Panel_Maximum_Frame},
                   kit::Field_Disabled);
    } else {
        kit::WDialogFieldState(res::Panel_Previous_Frame, kit::Field_Disabled);
        Set_States({res::Panel_First_Frame, res::Panel_Next_Frame, res::Panel_Last_Frame, res::Panel_Maximum_Frame},
                   kit::Field_Enabled);
    }
    Redraw();
}

void Toggle_Projection()
{
    Detector2D_State& s = Detector2D();
    Select_Panel();
    s.ProjectionOn = !s.ProjectionOn;
    // Planes_Along_View needs these flags when the projection is switched off again; in detector
    // space the frames are counted from the record instead.
    if (s.ReciprocalView) Read_View_Buttons();
    s.FrameShown = 1;
    if (s.ProjectionOn) {
        // A projection counts as a single frame, so the panel shows frame 1 of 1 and the stepping
        // buttons are disabled.
        s.FrameCount = 1;
        Put_Frames();
        Set_States({res::Panel_First_Frame, res::Panel_Previous_Frame, res::Panel_Next_Frame, res::Panel_Last_Frame},
                   kit::Field_Disabled);
    } else {
        // Brings back the count that the projection replaced: the planes of the view in reciprocal
        // space, the record's frames in detector space, or 0 when no numor is loaded.
        s.FrameCount = s.ReciprocalView ? Planes_Along_View() : s.NumorIndex > 0 ? Record(s.NumorIndex).N_Frames : 0;
        Put_Frames();
        kit::WDialogFieldState(res::Panel_Previous_Frame, kit::Field_Disabled);
        Set_States({res::Panel_First_Frame, res::Panel_Next_Frame, res::Panel_Last_Frame, res::Panel_Maximum_Frame},
                   kit::Field_Enabled);
    }
    Redraw();
}

}  // namespace

// Finds the pixel and frame of the shown numor's largest count. Counts is indexed by pixel, then
// frame, and the strict comparison keeps the first of equals: counts of 4, 9 and 9 in one frame
// give the second pixel. NumorIndex must be at least 1; without counts both results are 1.
void Find_Largest_Count()
{
    Detector2D_State& s = Detector2D();
    const patterns::SXTAL_Numor_Type& n = Record(s.NumorIndex);
    s.MaxPixel = s.MaxFrame = 1;
    if (!n.Counts.allocated()) return;
    float largest = 0.0f;
    bool any = false;
    for (int k = n.Counts.lower(2); k <= n.Counts.upper(2); ++k)
        for (int p = n.Counts.lower(1); p <= n.Counts.upper(1); ++p)
            if (!any || n.Counts(p, k) > largest) {
                largest = n.Counts(p, k);
                s.MaxPixel = p;
                s.MaxFrame = k;
                any = true;
            }
}

// Reads the catalogued numors that lie in the panel's range, in catalog order, into consecutive
// records from 1. ReadOK tells the caller how it went.
void Allocate_Read_Numors()
{
    Detector2D_State& s = Detector2D();
    Select_Panel();
    kit::WCursorShape(kit::Cursor_Wait);
    // Cleared first, so the early return and a failed read both leave it false.
    s.ReadOK = false;
    kit::WDialogGetInteger(res::Panel_Read_From, s.NumorFirst);
    kit::WDialogGetInteger(res::Panel_Read_To, s.NumorLast);
    // At first this is the size of the range, which sizes the list; at the end it becomes the
    // number of files taken up. From 1200 to 1204 makes 5 records, and if the catalog holds just
    // 1200, 1202 and 1204 the final value is 3.
    s.NumorCount = s.NumorLast - s.NumorFirst + 1;
    if (s.NumorCount <= 0 || s.PixelsPerFrame < 1) {
        boxes::Info_Message(s.NumorCount <= 0 ? "No Numors for allocating are present!!!" : "Pixels by Frame is zero!!!");
        kit::WCursorShape(kit::Cursor_Arrow);
        return;
    }
    // Every instrument's numors are read into the single-crystal list, so that list is sized; a
    // reader that refuses the instrument ends the read as any unreadable numor does.
    patterns::Allocate_SXTAL_Numors(s.NumorCount, std::nullopt, std::nullopt, std::nullopt, s.Numors2D);
    kit::WDialogLoad(res::Dialog_Reading_Numors);
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
    kit::WDialogRangeProgressBar(res::Reading_Progress, 1, s.NumorCount);
    const std::string dir(patterns::Instrument_Dir.trimmed());
    const std::string instrument(s.Instrument2D.trimmed());
    // The bar moves at most about 30 times a second, however fast the numors come.
    using Clock = std::chrono::steady_clock;
    // Starting one second in the past lets the first numor move the bar at once.
    Clock::time_point shown = Clock::now() - std::chrono::seconds(1);
    int count = 0;
    bool failed = false;
    patterns::Clear_Numor_Error();
    for (int i = 0; i < s.CatalogCount && !failed; ++i) {
        const int numor = s.CatalogNumors[static_cast<std::size_t>(i)];
        // The test on count keeps a number catalogued twice from pushing the reading past the
        // records allocated for the range.
        if (numor <= 0 || numor < s.NumorFirst || numor > s.NumorLast || count >= s.NumorCount) continue;
        ++count;
        patterns::Read_SXTAL_Numor(dir + std::string(s.CatalogFiles[static_cast<std::size_t>(i)].trimmed()), instrument,
                                   Record(count));
        if (patterns::Numor_Error) {
            // A numor that cannot be read is reported and ends the loop; NumorsLoaded is then left
            // as it was.
            Show_Module_Error(false);
            failed = true;
        }
        if (Clock::now() - shown >= std::chrono::milliseconds(33)) {
            kit::WDialogSelect(res::Dialog_Reading_Numors);
            kit::WDialogPutProgressBar(res::Reading_Progress, count);
            shown = Clock::now();
        }
        // This loop does not fetch messages, so without this call the windows would not be
        // repainted during a long read.
        kit::Serve_Repaints_After_Step();
    }
    if (!failed) s.NumorsLoaded = true;
    kit::WDialogUnload(res::Dialog_Reading_Numors);
    Select_Panel();
    s.NumorCount = count;
    // This is the first record in catalog order, which need not be NumorFirst. If no file matched,
    // NumorCount is 0 and Find_Loaded_Numor finds nothing, whatever number stands here.
    s.NumorShown = s.Numors2D.empty() ? 0 : s.Numors2D.front().Numor;
    kit::WDialogRangeInteger(res::Panel_Shown_Numor, s.NumorFirst, s.NumorLast);
    if (!failed) s.ReadOK = true;
    // The catalog is used up even when the read failed, so it has to be filled again before
    // another read; the early return above leaves it alone.
    s.CatalogFiles.clear();
    s.CatalogNumors.clear();
    s.CatalogCount = 0;
    kit::WCursorShape(kit::Cursor_Arrow);
}

// Looks a numor up by its number and, when it is found, also sets the frame range, FrameCount and
// FrameShown = 1. When it is not found, index is 0 and the frame values stay as they were.
void Find_Loaded_Numor(int numor, int& index)
{
    Detector2D_State& s = Detector2D();
    index = 0;
    // The list can be longer than the records filled, because it was sized for the whole range;
    // NumorCount keeps the unfilled ones out of the search.
    for (int i = 1; i <= s.NumorCount && i <= static_cast<int>(s.Numors2D.size()); ++i)
        if (Record(i).Numor == numor) {
            index = i;
            break;
        }
    if (index == 0) return;
    const int frames = Record(index).N_Frames;
    Select_Panel();
    kit::WDialogRangeInteger(res::Panel_Shown_Frame, 1, frames);
    s.FrameShown = 1;
    s.FrameCount = frames;
}

// Fill_Year_List switches these fields off when the mode starts, and Read_Numors switches them on
// after a successful read.
void Enable_Numor_Fields(bool on)
{
    static constexpr int fields[] = {
        res::Panel_First_Numor, res::Panel_Previous_Numor, res::Panel_Next_Numor, res::Panel_Last_Numor,
        res::Panel_Shown_Numor, res::Panel_First_Frame, res::Panel_Previous_Frame, res::Panel_Next_Frame,
        res::Panel_Last_Frame, res::Panel_Maximum_Frame, res::Panel_Shown_Frame, res::Panel_Header,
        res::Panel_Title, res::Panel_Reflection, res::Panel_Angles, res::Panel_Frames,
        res::Panel_Wavelength, res::Panel_Scan_Type};
    for (int f : fields) kit::WDialogFieldState(f, on ? kit::Field_Enabled : kit::Field_Disabled);
}

void Fill_Year_List()
{
    Select_Panel();
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    // The last year follows UTC, so around New Year it can differ from the local one. tm_year
    // counts from 1900, so a value of 100 stands for 2000.
    gmtime_r(&now, &t);
    std::vector<std::string> years = {"----"};
    // Entry n of the list is First_Year + n - 2; another first line or start year would shift the
    // years that Search_Numor derives.
    for (int y = First_Year; y <= t.tm_year + 1900; ++y) years.push_back(std::to_string(y));
    kit::WDialogPutMenu(res::Panel_Year, years, 1);
    Set_States({res::Panel_Numor, res::Panel_Year, res::Panel_Cycle, res::Panel_Search, res::Panel_Directory,
                res::Panel_Choose_Directory, res::Panel_Read_From, res::Panel_Read_To, res::Panel_Read, res::Panel_View,
                res::Panel_H_View, res::Panel_K_View, res::Panel_L_View, res::Panel_Accept_View, res::Panel_Projection,
                res::Panel_Read_UB},
               kit::Field_Disabled);
    Enable_Numor_Fields(false);
}

void Numor_Panel_Handler(const kit::Message& m)
{
    Detector2D_State& s = Detector2D();
    switch (m.value1) {
    case res::Panel_Choose_File: Choose_Instrument_File(); break;
    case res::Panel_Search: Search_Numor(); break;
    case res::Panel_Choose_Directory: Choose_Directory(); break;
    case res::Panel_Read: Read_Numors(); break;
    case res::Panel_First_Numor:
    case res::Panel_Previous_Numor:
    case res::Panel_Next_Numor:
    case res::Panel_Last_Numor: Numor_Step(m.value1); break;
    case res::Panel_First_Frame:
    case res::Panel_Previous_Frame:
    case res::Panel_Next_Frame:
    case res::Panel_Last_Frame:
    case res::Panel_Maximum_Frame: Frame_Step(m.value1); break;
    case res::Panel_Preferences:
        // This overwrites the main plot's mode. On leaving, the saved plot replaces it when
        // patterns are loaded, and otherwise the mode is cleared.
        Main_Plot().mode = "graph_2dcontour";
        Call_2D(Drawing2D().Preferences_Dialog);
        // Before the first plot the window still shows the welcome drawing, which new preferences
        // should not replace.
        if (s.PlotDone2D) Redraw();
        break;
    case res::Panel_Accept_View: Accept_View(); break;
    case res::Panel_Projection: Toggle_Projection(); break;
    case res::Panel_Read_UB: Read_UB_Matrix_Dialog(); break;
    default: break;
    }
}

}  // namespace bremtok::pendrake
