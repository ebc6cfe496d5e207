// The detection commands: the parameter dialog, the detection, then the table filled.
#include "plotter/fitting/detection_commands.h"

#include <algorithm>
#include <array>

#include "halvane/base/fixed_text.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/string_basics.h"
#include "halvane/fitting/message_boxes.h"
#include "halvane/patterns/peak_width.h"
#include "kit/kit.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/plot/detection_dialogs.h"
#include "plotter/plot/peak_detection.h"
#include "resources/pendrake/menu_30001.h"
#include "resources/pendrake/picking_dialogs.h"

namespace bremtok::pendrake {

namespace boxes = halvane::message_boxes;
namespace res = bremtok::resources::pendrake;

namespace {

// Searches profile 1 over the abscissa range visible in the main plot and copies what it finds
// into the pick tables. A search goes through dialog, optional wavelengths, detection, count check
// and copy, and failed is raised first and cleared last, so an early return leaves the searched
// table as it was. The fit-peak selection builds on this: it settles the fit range, runs the peak
// search if the peak list is empty, then measures a width for each peak. Wavelengths and flags go
// to the shared fit job, which the later set-up reads.
constexpr const char* Cancelled = "Cancelled";

struct Doublet {
    float lambda1, lambda2;
};
// The K-alpha doublets of peak types 2 (Cu), 3 (Mo) and 4 (Co).
constexpr std::array<Doublet, 3> Doublets = {{{1.540599f, 1.54439f}, {0.70926f, 0.71354f}, {1.78892f, 1.79285f}}};

const Diffraction_Pattern_Type& Profile_1() { return Loaded().Profiles[0]; }

// Types 2 to 4 index Doublets from 0, so type 3 takes entry 1 and sets 0.70926 and 0.71354. The
// ratio is derived last because Ratio_For compares the two wavelengths just stored.
void Set_Wavelengths()
{
    Fit_Job& j = Job();
    const int type = Detection().peak_type;
    if (type >= 2 && type <= 4) {
        j.lambda = {Doublets[static_cast<std::size_t>(type - 2)].lambda1, Doublets[static_cast<std::size_t>(type - 2)].lambda2};
    } else {
        // Both entries get the same value, so Ratio_For sees no doublet and returns 1.
        j.lambda = {Profile_1().Conversion_Constants[0], Profile_1().Conversion_Constants[0]};
    }
    j.ratio = Ratio_For(j.lambda);
}

// The dialog, then the detection in mode over the plot window; false with message on a cancel
// or an error.
bool Detect(int dialog, bool wavelengths, std::string_view mode, Detected_Peaks& found, std::string& message)
{
    Open_Detection_Dialog(dialog);
    if (!Take_Detection_Dialog(dialog)) {
        text::Assign(message, Cancelled);
        return false;
    }
    // Placed after the cancel test, so a cancelled dialog leaves the job's wavelengths as they
    // were.
    if (wavelengths) Set_Wavelengths();
    const Main_Plot_Type& p = Main_Plot();
    Detect_Peaks_Background(Profile_1(), p.xmin_win, p.xmax_win, mode, found);
    if (Detect_Error) {
        text::Assign(message, Detect_Error_Text.trimmed());
        return false;
    }
    return true;
}

// Peaks or satellites into the peak list.
void Detect_Into_Peak_List(bool wavelengths, std::string_view mode, bool& failed, std::string& message)
{
    failed = true;
    text::Assign(message, "");
    Detected_Peaks found;
    if (!Detect(res::Dialog_Peak_Detection, wavelengths, mode, found, message)) return;
    // Tested before npeaks changes, so a result too large for the table leaves the earlier list
    // whole.
    if (found.Num > Max_Picks) return text::Assign(message, "Maximum number of peaks reached!");
    Peak_List& l = Peaks();
    l.npeaks = found.Num;
    for (std::size_t i = 0; i < static_cast<std::size_t>(found.Num); ++i) {
        l.peak_x[i] = found.Position[i];
        l.peak_y[i] = found.Intensity[i];
        l.peak_bg[i] = found.Background[i];
    }
    failed = false;
}

// The ordinate of profile 1 at the point located for x.
float Profile_Y_At(float x)
{
    const Diffraction_Pattern_Type& d = Profile_1();
    // The located index counts from 1. The inner max keeps the clamp's bounds in order for an
    // empty profile, where j becomes 1 and the size test on the next line returns 0.
    const int j = std::clamp(halvane::mathgen::Locate_Interval_N(d.X, d.Num_Points, x), 1, std::max(1, d.Num_Points));
    return static_cast<std::size_t>(j - 1) < d.Y.size() ? d.Y[static_cast<std::size_t>(j - 1)] : 0.0f;
}

}  // namespace

void Auto_Detect_Peaks(bool& failed, std::string& message) { Detect_Into_Peak_List(true, " ", failed, message); }

void Auto_Detect_Satellites(bool& failed, std::string& message)
{
    Detect_Into_Peak_List(false, "satellites", failed, message);
}

void Auto_Detect_Background(bool& failed, std::string& message)
{
    failed = true;
    text::Assign(message, "");
    Detected_Peaks found;
    if (!Detect(res::Dialog_Background_Detection, false, "background", found, message)) return;
    if (found.Num > Max_Picks) return text::Assign(message, "Max num. points for background");
    Background_Points& b = Background();
    b.nbkg = found.Num;
    for (std::size_t i = 0; i < static_cast<std::size_t>(found.Num); ++i) {
        b.bkg_x[i] = found.Position[i];
        b.bkg_y[i] = found.Intensity[i];
    }
    failed = false;
}

void Auto_Detect_Fit_Peaks()
{
    Background_Points& b = Background();
    Fit_Peak_Table& t = Fit_Peaks();
    Fit_Region& g = t.region;
    if (b.nbkg != 0) {
        // The first and last points serve as left and right ends, so the table has to be in
        // ascending abscissa. The clamp keeps the index inside the table if the count is out of
        // range.
        const std::size_t last = static_cast<std::size_t>(std::clamp(b.nbkg, 1, Max_Picks) - 1);
        g.xl_fit = b.bkg_x[0];
        g.yl_fit = b.bkg_y[0];
        g.xr_fit = b.bkg_x[last];
        g.yr_fit = b.bkg_y[last];
    } else {
        g.xl_fit = Main_Plot().xmin_win;
        g.xr_fit = Main_Plot().xmax_win;
        g.yl_fit = Profile_Y_At(g.xl_fit);
        g.yr_fit = Profile_Y_At(g.xr_fit);
        // The window's ends are stored as background points, so a later call finds nbkg at 2 and
        // takes the range from the table, even if the plot has been zoomed since.
        b.nbkg = 2;
        b.bkg_x[0] = g.xl_fit;
        b.bkg_y[0] = g.yl_fit;
        b.bkg_x[1] = g.xr_fit;
        b.bkg_y[1] = g.yr_fit;
    }
    g.left_set = g.right_set = true;

    Peak_List& l = Peaks();
    if (l.npeaks <= 0) {
        bool failed = true;
        std::string message(80, ' ');
        Auto_Detect_Peaks(failed, message);
        if (failed) {
            message.resize(80);
            // A cancel is the user's own choice and passes without a box. In either case the range
            // set above stays, and the fit-peak table keeps its earlier peaks.
            if (text::Trimmed(message) != Cancelled) boxes::Error_Message(text::Trimmed(message));
            return;
        }
    }
    if (l.npeaks > Max_Picks) {
        boxes::Info_Message("The maximum number of peaks to fit was reached!");
        l.npeaks = Max_Picks;
    }
    if (l.npeaks > 0) {
        const Diffraction_Pattern_Type& d = Profile_1();
        // Ten steps of the pattern, so a step of 0.02 gives 0.2. Without a positive step the
        // spacing of the first two points stands in, or 0 when there are fewer than two.
        const float window = 10.0f * (d.Step > 0 ? d.Step : (d.X.size() >= 2 ? d.X[1] - d.X[0] : 0.0f));
        const std::string kind = halvane::strings::L_Case(d.Scattering_Variable.trimmed());
        for (std::size_t i = 0; i < static_cast<std::size_t>(l.npeaks); ++i) {
            Fit_Peak& f = t.peaks[i];
            f.x = l.peak_x[i];
            f.height = l.peak_y[i];
            f.in_use = true;
            f.area = false;
            // Other abscissae get a position and height but no measurement; their fwhm keeps the
            // value already in the table.
            if (kind != "2theta" && kind != "tof") continue;
            f.fwhm = halvane::patterns::Get_Peak_FWHM(d, l.peak_x[i], l.peak_y[i], l.peak_bg[i], window);
            f.has_width = true;
            // For 2theta this is the half-height point on the left flank: a peak at 30 with width
            // 0.2, height 1100 and background 100 gives 29.9 and 600. For tof both fields are
            // zeroed, because Set_Fit_Vector_TOF uses them as the starting alpha and beta shifts.
            f.x_half = kind == "tof" ? 0.0f : f.x - f.fwhm / 2;
            f.y_half = kind == "tof" ? 0.0f : (l.peak_y[i] - l.peak_bg[i]) / 2 + l.peak_bg[i];
        }
        t.npeaks_fit = l.npeaks;
    }
    // Widths that could not be measured take the mean of those that could.
    const std::size_t n = static_cast<std::size_t>(std::clamp(t.npeaks_fit, 0, Max_Picks));
    float sum = 0;
    int measured = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (t.peaks[i].fwhm > 0) {
            sum += t.peaks[i].fwhm;
            ++measured;
        }
    // Widths 0.1, 0 and 0.3 give a mean of 0.2, which replaces the 0. With nothing measured the
    // divisor is held at 1 and the mean is 0.
    const float mean = sum / static_cast<float>(std::max(1, measured));
    for (std::size_t i = 0; i < n; ++i)
        if (t.peaks[i].fwhm <= 0) t.peaks[i].fwhm = mean;
}

void Auto_Detect_Peaks_Command(bool& failed, std::string& message)
{
    Auto_Detect_Peaks(failed, message);
    Job().tof_first = true;
}

void Auto_Detect_Fit_Peaks_Command()
{
    kit::WMenuSetState(res::Cmd_Fit_Auto, kit::Item_Checked, 1);
    kit::WindowOutStatusBar(1, "Insert or delete peaks can be done before fitting procedure");
    Auto_Detect_Fit_Peaks();
    // Makes Start_Fit_Setup skip its own detection, so peaks inserted or deleted by hand before
    // the fit are not overwritten.
    Job().job_ready = true;
    Job().tof_first = true;
}

}  // namespace bremtok::pendrake
