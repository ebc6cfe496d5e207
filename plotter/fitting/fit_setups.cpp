// The two fit set-ups share their entry checks, the background they rebuild, the background and
// peak grids with their vary/fix buttons, the row checks and the wait for buttons; each has its
// own globals, starting rules and resolution-file entries.
#include "plotter/fitting/fit_setups.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <span>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/core/irf_fit_reader.h"
#include "plotter/fitting/fit_job.h"
#include "plotter/fitting/tof_fit.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_mouse.h"
#include "refinement/engine/peak_shapes/axial_divergence.h"
#include "resources/pendrake/fitting_dialogs.h"

namespace bremtok::pendrake {

namespace boxes = halvane::message_boxes;
namespace io = halvane::io;
namespace res = bremtok::resources::pendrake;

namespace {

// A float's own shortest decimal text: the double it widens to shows digits it never held.
void Put_Real_Cell(int grid, int column, int row, float value)
{
    // The float 0.1 gives "0.1" here, where its double would show 0.10000000149. to_chars writes
    // no terminating zero, so the view is built from the end it returns; 32 characters hold any
    // float in this form.
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    kit::WGridPutCellString(grid, column, row, std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
}

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// One kind's dialog and grids.
struct Setup_Kind {
    // Column 1 of the peak grid is the use box, followed by pairs of a value and its code. Four
    // pairs make 9 columns for constant wavelength and six make 13 for time of flight, so odd
    // columns are check boxes and even ones numbers.
    int dialog, background, profile, peaks, irf_field, peak_columns;
};
constexpr Setup_Kind CW = {res::Dialog_Setup_CW, res::Setup_CW_Background, res::Setup_CW_Profile, res::Setup_CW_Peaks,
                           res::Setup_CW_Irf_File, 9};
constexpr Setup_Kind TOF = {res::Dialog_Setup_TOF, res::Setup_TOF_Background, res::Setup_TOF_Profile,
                            res::Setup_TOF_Peaks, res::Setup_TOF_Irf_File, 13};

// A button that sets columns of the background or peak rows to a code (or a real 0).
struct Column_Action {
    // One button may own several actions, such as one for the background and another for the
    // peaks; Apply_Button carries out each entry that bears its number.
    int button;
    bool background;
    // An initializer_list does not own its elements. Here they live as long as the static tables
    // that are written with them; an action built from a temporary list and kept would refer to
    // dead storage.
    std::initializer_list<int> columns;
    int code;
    bool real = false;
};

// Changes grid cells and nothing else. The job and the peak table take the new codes when OK reads
// the grids, so Cancel leaves them as they were.
void Apply(const Setup_Kind& k, const Column_Action& a, int nbac, int npeaks)
{
    const int grid = a.background ? k.background : k.peaks;
    const int rows = a.background ? nbac : npeaks;
    for (int c : a.columns)
        for (int row = 1; row <= rows; ++row) {
            if (a.real)
                kit::WGridPutCellReal(grid, c, row, 0.0);
            else
                kit::WGridPutCellCheckBox(grid, c, row, a.code != 0);
        }
}

// Returns whether the button belonged to a table. Nullify puts 0 into the even value columns and
// leaves the codes beside them alone, while the vary and fix entries touch just the odd check-box
// columns.
bool Apply_Button(const Setup_Kind& k, int button)
{
    static const Column_Action cw[] = {
        {res::Setup_Vary_Background, true, {3}, 1},        {res::Setup_Fix_Background, true, {3}, 0},
        {res::Setup_Vary_Positions, false, {3}, 1},        {res::Setup_Fix_Positions, false, {3}, 0},
        {res::Setup_Vary_Fwhm, false, {7}, 1},             {res::Setup_Fix_Fwhm, false, {7}, 0},
        {res::Setup_Vary_Eta, false, {9}, 1},              {res::Setup_Fix_Eta, false, {9}, 0},
        {res::Setup_CW_Fix_Shifts, false, {7, 9}, 0},      {res::Setup_Nullify_Shifts, false, {6, 8}, 0, true}};
    static const Column_Action tof[] = {
        {res::Setup_Vary_Background, true, {3}, 1},           {res::Setup_Fix_Background, true, {3}, 0},
        {res::Setup_Vary_Tof_Positions, false, {3}, 1},       {res::Setup_Fix_Tof_Positions, false, {3}, 0},
        {res::Setup_Vary_Sigma, false, {7}, 1},               {res::Setup_Fix_Sigma, false, {7}, 0},
        {res::Setup_TOF_Fix_Shifts, false, {7, 9, 11, 13}, 0}, {res::Setup_Fix_All, true, {3}, 0},
        {res::Setup_Fix_All, false, {3, 5, 7, 9, 11, 13}, 0},  {res::Setup_Nullify_Shifts, false, {6, 8, 10, 12}, 0, true}};
    bool acted = false;
    // The two tables differ in length and so in type; both arms are made spans to give the
    // conditional one type.
    for (const Column_Action& a : k.dialog == CW.dialog ? std::span<const Column_Action>(cw) : std::span<const Column_Action>(tof))
        if (a.button == button) {
            // There is no break after a match, because Setup_Fix_All has two entries, one for the
            // background codes and one for the peak codes.
            Apply(k, a, Job().nbac, Fit_Peaks().npeaks_fit);
            acted = true;
        }
    return acted;
}

// The kit's error state is cleared before the read, so that an older error is not blamed on this
// cell, and again after it, so that this one does not linger. On false the caller must not rely on
// value.
bool Read_Real(int grid, int column, int row, float& value)
{
    kit::Clear_Error();
    kit::WGridGetCellReal(grid, column, row, value);
    const bool good = kit::Info_Error() == kit::Err_None;
    kit::Clear_Error();
    return good;
}

// A tick carries no more than yes or no. A code shown as ticked because it was not 0 therefore
// comes back as 1, whatever its number was.
int Read_Code(int grid, int column, int row)
{
    bool on = false;
    kit::WGridGetCellCheckBox(grid, column, row, on);
    return on ? 1 : 0;
}

std::string Row_Text(int row)
{
    // The number is moved left and padded to four characters, so row 12 gives "12  !" and row 7
    // gives "7   !".
    std::string n = io::Format("(i4)", {row});
    n.erase(0, n.find_first_not_of(' '));
    n.resize(4, ' ');
    return n + "!";
}

// Entry checks and the background (both kinds): false with the message when nothing can be fitted.
bool Gather_Job(bool& cancel)
{
    // Runs before a set-up builds its dialog, so a refusal has nothing to unload.
    cancel = false;
    Background_Points& b = Background();
    Fit_Peak_Table& t = Fit_Peaks();
    const Peak_List& l = Peaks();
    // Must come before the count is tested, since it can supply two background points from the
    // picked ends of the range.
    Background_From_Picked_Ends();
    if (b.nbkg <= 0) {
        boxes::Error_Message("ERROR: The background line is not yet selected!");
        // Sets cancel and returns false in one expression.
        return !(cancel = true);
    }
    // A current pick list decides how many peaks there are. When it is empty the table keeps its
    // own count, which is how peaks already in the table can be fitted without new picks.
    if (l.npeaks != 0) t.npeaks_fit = std::clamp(l.npeaks, 0, Max_Picks);
    if (t.npeaks_fit <= 0) {
        boxes::Error_Message("ERROR: No peak has been selected!");
        return !(cancel = true);
    }
    return true;
}

// The background of the job: the range's two ends with the levels under every other detected
// peak between them, or the table as it stands (a job file's always) with the range following it.
void Rebuild_Background()
{
    Background_Points& b = Background();
    Fit_Region& g = Fit_Peaks().region;
    Fit_Job& j = Job();
    // With 5 detected peaks m is 2. The levels under the first and third peaks then stand between
    // the two ends, which gives 4 points. A table with more points, or one read from a job file,
    // goes to the other branch and is kept.
    if ((b.nbkg == 1 || b.nbkg == 2) && !j.background_read) {
        const Peak_List& l = Peaks();
        const int m = std::clamp(l.npeaks, 0, Max_Picks) / 2;
        b.bkg_x[0] = g.xl_fit;
        b.bkg_y[0] = g.yl_fit;
        for (int i = 1; i <= m; ++i) {
            b.bkg_x[Index(i)] = l.peak_x[Index(2 * (i - 1))];
            b.bkg_y[Index(i)] = l.peak_bg[Index(2 * (i - 1))];
        }
        b.bkg_x[Index(m + 1)] = g.xr_fit;
        b.bkg_y[Index(m + 1)] = g.yr_fit;
        // The job's count must follow the table's, because the grid, the parameter vector and the
        // reports all go by nbac.
        b.nbkg = j.nbac = m + 2;
    } else {
        b.nbkg = std::min(b.nbkg, Max_Picks);
        j.nbac = b.nbkg;
        // The first and last points of the table set the range, so the table has to be in order of
        // abscissa. It cannot be empty here: Gather_Job has already refused a count of 0.
        g.xl_fit = b.bkg_x[0];
        g.yl_fit = b.bkg_y[0];
        g.xr_fit = b.bkg_x[Index(b.nbkg - 1)];
        g.yr_fit = b.bkg_y[Index(b.nbkg - 1)];
    }
}

void Fill_Background(const Setup_Kind& k)
{
    const Fit_Job& j = Job();
    // Rebuild_Background must have run, as it sets nbac. The grid has at least two rows even when
    // there is just one point.
    kit::WGridRows(k.background, std::max(j.nbac, 2));
    for (int row = 1; row <= j.nbac; ++row) {
        Put_Real_Cell(k.background, 1, row, Background().bkg_x[Index(row - 1)]);
        Put_Real_Cell(k.background, 2, row, Background().bkg_y[Index(row - 1)]);
        kit::WGridPutCellCheckBox(k.background, 3, row, j.bg_code[Index(row - 1)] != 0);
    }
}

// Peak rows: the cells of each row in column order (a code where the column is a check box);
// rows past the peaks up to 5 locked.
template <typename Row>
void Fill_Peaks(const Setup_Kind& k, Row row_values)
{
    const int n = Fit_Peaks().npeaks_fit;
    kit::WGridRows(k.peaks, std::max(n, 5));
    for (int row = 1; row <= n; ++row) {
        // row_values gives a row's cells as floats in column order, codes included, and must
        // supply at least peak_columns of them.
        const auto cells = row_values(Fit_Peaks().peaks[Index(row - 1)]);
        for (int c = 1; c <= k.peak_columns; ++c) {
            const float v = cells[Index(c - 1)];
            // The parity of the column decides the kind of cell, and Read_Peaks relies on the same
            // rule when it reads the grid back.
            if (c % 2 == 1)
                kit::WGridPutCellCheckBox(k.peaks, c, row, v != 0);
            else
                Put_Real_Cell(k.peaks, c, row, v);
        }
    }
    // With 3 peaks, rows 4 and 5 are locked; from 5 peaks on this loop does nothing.
    for (int row = n + 1; row <= 5; ++row)
        for (int c = 1; c <= k.peak_columns; ++c) kit::WGridStateCell(k.peaks, c, row, 2);
}

// The globals row: values in the odd columns, codes in the even ones; false on a bad value.
bool Read_Globals(int grid, std::span<float> values, std::span<int> codes)
{
    // Value i is in column 2i + 1 and its code in 2i + 2, so the sixth pair takes columns 11 and
    // 12. The first bad value ends the read: the values before it are already stored, but no code
    // has been changed.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!Read_Real(grid, static_cast<int>(2 * i + 1), 1, values[i])) return false;
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = Read_Code(grid, static_cast<int>(2 * i + 2), 1);
    return true;
}

void Put_Globals(int grid, std::span<const float> values, std::span<const int> codes)
{
    // Uses the column rule of Read_Globals. The loop runs over the values, so codes must have at
    // least as many entries.
    kit::WGridRows(grid, 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        Put_Real_Cell(grid, static_cast<int>(2 * i + 1), 1, values[i]);
        kit::WGridPutCellCheckBox(grid, static_cast<int>(2 * i + 2), 1, codes[i] != 0);
    }
}

// A bad cell does not end the set-up. The user is told the line and the point's code is set to 0,
// while the other points are read as usual.
void Read_Background(const Setup_Kind& k)
{
    Fit_Job& j = Job();
    Background_Points& b = Background();
    for (int row = 1; row <= j.nbac; ++row) {
        const std::size_t i = Index(row - 1);
        if (!Read_Real(k.background, 1, row, b.bkg_x[i]) || !Read_Real(k.background, 2, row, b.bkg_y[i])) {
            boxes::Error_Message(" Error in the Background parameters on line: " + Row_Text(row));
            kit::WDialogSelect(k.dialog);
            j.bg_code[i] = 0;
        } else {
            j.bg_code[i] = Read_Code(k.background, 3, row);
        }
    }
}

// Peak rows: the values of the even columns into their fields, the codes of the odd ones; a
// row with a bad value drops its peak.
void Read_Peaks(const Setup_Kind& k, std::initializer_list<float Fit_Peak::*> values,
                std::initializer_list<int Fit_Peak::*> codes)
{
    // Both lists must follow the grid's column order: values take columns 2, 4, 6 and so on, codes
    // 3, 5, 7 and so on, and column 1 is the use box.
    Fit_Peak_Table& t = Fit_Peaks();
    for (int row = 1; row <= t.npeaks_fit; ++row) {
        Fit_Peak& p = t.peaks[Index(row - 1)];
        bool good = true;
        int c = 2;
        for (float Fit_Peak::*v : values) {
            // After the first bad cell the rest of the row is not read, though fields before it
            // may already hold new values. That is why the whole peak is dropped below and not
            // just the one field.
            good = good && Read_Real(k.peaks, c, row, p.*v);
            c += 2;
        }
        if (!good) {
            boxes::Error_Message(" Error in the Peak parameters on line: " + Row_Text(row));
            kit::WDialogSelect(k.dialog);
            // With use at 0 the peak is left out when the parameter vector is laid out. Its row
            // stays in the table, so the peaks after it keep their places.
            p.use = 0;
            for (int Fit_Peak::*code : codes) p.*code = 0;
            continue;
        }
        p.use = Read_Code(k.peaks, 1, row);
        // From here on the height field holds an area. Without this mark the next opening would
        // take it for a height and convert it a second time.
        p.area = true;  // the intensity column
        c = 3;
        for (int Fit_Peak::*code : codes) {
            p.*code = Read_Code(k.peaks, c, row);
            c += 2;
        }
    }
}

// The resolution file chosen for button 1050, read; nothing when cancelled or unreadable.
bool Choose_Resolution_File(const Setup_Kind& k, plotter::Irf_Fit_Parameters& irf)
{
    // The dialog is selected again after the file box and after any message, before more of its
    // fields are written. A cancelled choice also clears the file name shown; a file that fails to
    // read leaves irf unused, because false is returned.
    std::string name;
    kit::WSelectFile("Instrumental Resolution Files|*.irf|", kit::Load_Dialog, name, "Pendrake: TOF Fitting Procedure");
    kit::WDialogSelect(k.dialog);
    if (kit::Exit_State() != kit::Common_OK) {
        kit::WDialogPutString(k.irf_field, "");
        return false;
    }
    kit::WDialogPutString(k.irf_field, name);
    if (text::Trimmed(name).empty()) return false;
    std::string message, warning;
    const int error = plotter::Read_IRF_Fit_Parameters(text::Trimmed(name), irf, message, &warning);
    if (error != 0) boxes::Error_Message(message);
    else if (!warning.empty()) boxes::Warning_Message(warning);
    kit::WDialogSelect(k.dialog);
    return error == 0;
}

// Each part of the job is replaced just when the file's flag says it holds that part, and the
// grids are rewritten beside it. Codes stay the job's own, since the file supplies values alone.
void Load_CW_Resolution()
{
    plotter::Irf_Fit_Parameters irf;
    if (!Choose_Resolution_File(CW, irf)) return;
    Fit_Job& j = Job();
    if (irf.wave_flag != 0) {
        j.lambda = {irf.wave[0], irf.wave[1]};
        j.ratio = irf.wave[2];
        Put_Real_Cell(res::Fit_Setup_Wavelength, 1, 1, j.lambda[0]);
        Put_Real_Cell(res::Fit_Setup_Wavelength, 2, 1, j.lambda[1]);
        Put_Real_Cell(res::Fit_Setup_Wavelength, 3, 1, j.ratio);
    }
    if (irf.asym_flag != 0) {
        j.asym = irf.asym;
        Put_Globals(res::Setup_Asymmetry, j.asym, j.asym_code);
    }
    if (irf.six_flag != 0) {
        // The file's order U, V, W, X, Eta0, Z against the job's U, V, W, Z, Eta0, X.
        for (const auto& [job, file] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 5}, {4, 4}, {5, 3}})
            j.glob[Index(job)] = irf.six[Index(file)][0];
        Put_Globals(res::Setup_CW_Profile, j.glob, j.glob_code);
    }
}

// The time-of-flight counterpart, again part by part. The three sigma values go to entries 2 to 4
// of glob, and eta in entry 5 is left as it is.
void Load_TOF_Resolution()
{
    plotter::Irf_Fit_Parameters irf;
    if (!Choose_Resolution_File(TOF, irf)) return;
    Fit_Job& j = Job();
    if (irf.d2tof_flag != 0) {
        j.d2tof = irf.d2tof[0];
        kit::WDialogPutReal(res::Setup_D2tof, j.d2tof);
    }
    if (irf.sigma_flag != 0)
        for (std::size_t i = 0; i < 3; ++i) j.glob[2 + i] = irf.sigma[i];
    // Both flags feed the same two globals. When a file sets both, the second pair is applied last
    // and stays.
    for (const auto& [flag, values] : {std::pair{irf.alfbe_flag, irf.alfbe}, {irf.alfbt_flag, irf.alfbt}})
        if (flag != 0) {
            j.glob[0] = values[2];
            j.glob[1] = values[1];
        }
    Put_Globals(res::Setup_TOF_Profile, j.glob, j.glob_code);
}

// Waits for the dialog's push buttons: the table's buttons act, 1050 loads a resolution file,
// Cancel ends with cancel set; OK is handed to confirm, which ends the wait when it returns true.
template <typename Confirm>
void Serve(const Setup_Kind& k, bool& cancel, void (*load)(), Confirm confirm)
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (kind == kit::Expose) {
            // The plot behind the dialog is redrawn from inside this loop, because the loop takes
            // the messages while the dialog is open.
            Plot_Redraw();
            continue;
        }
        // Closing the dialog's window counts as Cancel. Messages from other windows, and those
        // that are not button presses, are dropped by the next test.
        const bool closed = kind == kit::Close_Request && m.win == k.dialog;
        if (!closed && (kind != kit::Push_Button || m.win != k.dialog)) continue;
        kit::WDialogSelect(k.dialog);
        if (closed || m.value1 == kit::Common_Cancel) {
            cancel = true;
            kit::WDialogUnload(k.dialog);
            return;
        }
        if (m.value1 == kit::Common_OK) {
            // A true result means the wait is over, not that the fit may start; cancel tells the
            // two apart. On false the dialog is still loaded and the user can correct it and press
            // OK again.
            if (confirm()) return;
            continue;
        }
        if (m.value1 == res::Setup_Load_Irf) {
            load();
            continue;
        }
        Apply_Button(k, m.value1);
    }
}

void Read_Options()
{
    bool on = false;
    kit::WDialogGetCheckBox(res::Setup_Plot_Peaks, on);
    Job().plot_peaks = on;
    kit::WDialogGetCheckBox(res::Setup_Save_Calc, on);
    Job().save_calc = on;
}

// A bad cell of the wavelength, profile or asymmetry rows: its message, the fit cancelled.
bool Refuse(bool& cancel, std::string_view message)
{
    // Returns true so that Serve ends the wait, with cancel telling the caller not to fit. It also
    // unloads the dialog, so Confirm_CW must return at once after calling it.
    boxes::Error_Message(message);
    cancel = true;
    kit::WDialogUnload(CW.dialog);
    return true;
}

// Reads the dialog back in steps and lays out the vector at the end. A refused wavelength or
// profile row leaves the steps before it in the job, such as the cycles and the background, but
// the fit is cancelled.
bool Confirm_CW(bool& cancel)
{
    Fit_Job& j = Job();
    kit::WDialogGetInteger(res::Setup_CW_Cycles, j.ncycles);
    Fit_Conditions().Maxfun = j.ncycles;
    int selected = 0;
    kit::WDialogGetRadioButton(res::Setup_None, selected);
    j.make_irf = selected == res::Setup_Make_Irf;
    j.make_ipc = selected == res::Setup_Make_Ipc;
    Read_Options();
    Read_Background(CW);
    const int w = res::Fit_Setup_Wavelength;
    if (!Read_Real(w, 1, 1, j.lambda[0]) || !Read_Real(w, 2, 1, j.lambda[1]) || !Read_Real(w, 3, 1, j.ratio))
        return Refuse(cancel, " Error in the wavelength fields!");
    j.ratio_code = Read_Code(w, 4, 1);
    // Wavelengths closer than 0.000001 count as one line, with jobt 0 and a ratio of 1. For
    // 1.54056 and 1.54439 jobt is 1 and lambda_ratio about 1.002486.
    const bool single = std::fabs(j.lambda[0] - j.lambda[1]) < 1e-6f;
    j.jobt = single ? 0 : 1;
    j.lambda_ratio = single ? 1.0f : j.lambda[1] / j.lambda[0];
    if (!Read_Globals(res::Setup_CW_Profile, j.glob, j.glob_code))
        return Refuse(cancel, " Errors in the Profiles parameters!");
    if (!Read_Globals(res::Setup_Asymmetry, j.asym, j.asym_code))
        return Refuse(cancel, " Errors in the Asymmetry parameters!");
    // The fields are given in the order of columns 2, 4, 6 and 8, their codes in the order of 3,
    // 5, 7 and 9. The height field receives the area shown in the intensity column.
    Read_Peaks(CW, {&Fit_Peak::x, &Fit_Peak::height, &Fit_Peak::fwhm, &Fit_Peak::eta},
               {&Fit_Peak::code_x, &Fit_Peak::code_int, &Fit_Peak::code_width, &Fit_Peak::code_4});
    // Must follow all the reads, because the vector is built from the codes, the use flags and
    // nbac as they stand now.
    Set_Fit_Vector_CW();
    kit::WDialogUnload(CW.dialog);
    cancel = false;
    return true;
}

bool Confirm_TOF(bool& cancel)
{
    Fit_Job& j = Job();
    kit::WDialogGetInteger(res::Setup_TOF_Cycles, j.ncycles);
    Fit_Conditions().Maxfun = j.ncycles;
    kit::WDialogGetReal(res::Setup_D2tof, j.d2tof);
    // Written as a negated test so that a value that is not a number is replaced too; a d2tof of 5
    // becomes 6000.
    if (!(j.d2tof >= 10.0f)) j.d2tof = 6000.0f;
    Read_Options();
    Read_Background(TOF);
    // Unlike the constant-wavelength set-up, a bad global keeps the dialog open. What was read
    // before it is read again at the next OK.
    if (!Read_Globals(res::Setup_TOF_Profile, j.glob, j.glob_code)) {
        boxes::Error_Message("Profiles values were undefined! Please check it!");
        kit::WDialogSelect(TOF.dialog);
        return false;
    }
    // Six values and six codes for columns 2 to 13. For this kind x_half and y_half serve as the
    // fourth and fifth refined values, paired with code_4 and code_5.
    Read_Peaks(TOF, {&Fit_Peak::x, &Fit_Peak::height, &Fit_Peak::fwhm, &Fit_Peak::x_half, &Fit_Peak::y_half, &Fit_Peak::eta},
               {&Fit_Peak::code_x, &Fit_Peak::code_int, &Fit_Peak::code_width, &Fit_Peak::code_4, &Fit_Peak::code_5,
                &Fit_Peak::code_6});
    Set_Fit_Vector_TOF();
    kit::WDialogUnload(TOF.dialog);
    cancel = false;
    return true;
}

// A job nothing has set yet starts from the pattern's wavelengths (else the spectral lines') at
// their ratio, and a pseudo-Voigt whose mixing is refined.
void Seed_CW_Start(Fit_Job& j)
{
    // A first wavelength above 0 means the job already has its own, and they are kept along with
    // its ratio.
    if (!(j.lambda[0] > 0)) {
        const auto& c = Loaded().Profiles[0].Conversion_Constants;
        // A pattern with no second wavelength gets the first one twice, which Confirm_CW later
        // recognises as a single line.
        if (c[0] > 0) j.lambda = {c[0], c[1] > 0 ? c[1] : c[0]};
        else j.lambda = {Spectral().Lambda1, Spectral().Lambda2};
        // A ratio given before the wavelengths (a single-peak detection's) belongs to no line pair.
        j.ratio = Ratio_For(j.lambda);
    }
    // Any value or code other than 0 counts as a profile already set, and it is then left
    // untouched. Otherwise Eta0, entry 4, starts at 0.5 with its code on.
    const bool profile_set = std::any_of(j.glob.begin(), j.glob.end(), [](float v) { return v != 0; }) ||
                             std::any_of(j.glob_code.begin(), j.glob_code.end(), [](int c) { return c != 0; });
    if (!profile_set) {
        j.glob[4] = 0.5f;
        j.glob_code[4] = 1;
    }
}

}  // namespace

void Background_From_Picked_Ends()
{
    Background_Points& b = Background();
    const Fit_Region& g = Fit_Peaks().region;
    // Acts when there is no background yet and both ends of the range have been picked, so an
    // existing table is not overwritten.
    if (b.nbkg > 0 || !g.left_set || !g.right_set) return;
    b.bkg_x[0] = g.xl_fit, b.bkg_y[0] = g.yl_fit;
    b.bkg_x[1] = g.xr_fit, b.bkg_y[1] = g.yr_fit;
    b.nbkg = 2;
    // These points come from picks and not from a job file, so Rebuild_Background may still add
    // the levels between them.
    Job().background_read = false;
}

// Loads and fills the dialog, then returns with it open; Serve_Peklor_Setup does the waiting.
// False means that cancel is set and no dialog was loaded.
bool Open_Peklor_Setup(bool& cancel)
{
    if (!Gather_Job(cancel)) return false;
    // The quadrature tables for the asymmetry are prepared once and skipped when they are ready.
    if (!engine::Quad_Ready) engine::Init_Asymmetry_Quadrature();
    Fit_Job& j = Job();
    kit::Register_Dialogs(res::Fitting_Dialogs);
    kit::WDialogLoad(CW.dialog);
    kit::WDialogPutInteger(res::Setup_CW_Cycles, j.ncycles);
    kit::WDialogPutRadioButton(res::Setup_None);
    j.make_irf = j.make_ipc = false;
    // Seeding and rebuilding come before the grids are filled, since the grids show the job's
    // wavelengths, globals and background count as these two leave them.
    Seed_CW_Start(j);
    Rebuild_Background();
    Fill_Background(CW);
    kit::WGridRows(res::Fit_Setup_Wavelength, 1);
    Put_Real_Cell(res::Fit_Setup_Wavelength, 1, 1, j.lambda[0]);
    Put_Real_Cell(res::Fit_Setup_Wavelength, 2, 1, j.lambda[1]);
    Put_Real_Cell(res::Fit_Setup_Wavelength, 3, 1, j.ratio);
    kit::WGridPutCellCheckBox(res::Fit_Setup_Wavelength, 4, 1, j.ratio_code != 0);
    Put_Globals(res::Setup_CW_Profile, j.glob, j.glob_code);
    Put_Globals(res::Setup_Asymmetry, j.asym, j.asym_code);
    // A picked peak's height and width stand for its area until a set-up, a fit or a job file gave
    // it one: peaks picked after an earlier fit start from areas too.
    Fill_Peaks(CW, [](const Fit_Peak& p) {
        // A picked height of 1000 with a width of 0.1 is offered as an area of about 160.6. A peak
        // whose area mark is set is shown as it is.
        const float intensity = p.area ? p.height : 1.6064467f * p.height * p.fwhm;
        return std::array<float, 9>{static_cast<float>(p.use), p.x, static_cast<float>(p.code_x), intensity,
                                    static_cast<float>(p.code_int), p.fwhm, static_cast<float>(p.code_width), p.eta,
                                    static_cast<float>(p.code_4)};
    });
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    return true;
}

void Serve_Peklor_Setup(bool& cancel)
{
    Serve(CW, cancel, Load_CW_Resolution, [&cancel] { return Confirm_CW(cancel); });
}

void Setup_Peklor_Fit(bool& cancel)
{
    if (Open_Peklor_Setup(cancel)) Serve_Peklor_Setup(cancel);
}

bool Open_Tomvik_Setup(bool& cancel)
{
    if (!Gather_Job(cancel)) return false;
    // Comes before the range is measured, because a kept background table can move both ends of
    // the region.
    Rebuild_Background();
    Fit_Job& j = Job();
    Fit_Peak_Table& t = Fit_Peaks();
    const float range = t.region.xr_fit - t.region.xl_fit;
    // The negated test refuses a range of 0, a reversed one and one that is not a number. It
    // stands before the division by range below and before the dialog is loaded, so nothing has to
    // be unloaded.
    if (!(range > 0)) {
        boxes::Error_Message("ERROR: The fitting range is empty!");
        cancel = true;
        return false;
    }
    kit::Register_Dialogs(res::Fitting_Dialogs);
    kit::WDialogLoad(TOF.dialog);
    kit::WDialogPutInteger(res::Setup_TOF_Cycles, j.ncycles);
    kit::WDialogPutReal(res::Setup_D2tof, j.d2tof);
    if (j.tof_first) {
        float widths = 0;
        for (int i = 0; i < t.npeaks_fit; ++i) widths += t.peaks[Index(i)].fwhm;
        const float scale = 10000.0f / range / 2.35482f;
        // The mean picked width, times the square of the scale, starts the Sig-1 global. With a
        // range of 10000 the scale is about 0.4247, its square 0.1803, and a mean width of 20
        // gives about 3.61. npeaks_fit is above 0 here, as Gather_Job has checked.
        j.glob[3] = scale * scale * widths / static_cast<float>(t.npeaks_fit);
        j.glob_code[3] = 1;
        for (Fit_Peak& p : t.peaks) {
            // The global now carries the width, so the peaks' own entries become shifts that start
            // at 0 and are held fixed.
            p.fwhm = 0;
            p.code_width = 0;
        }
        j.d2tof = 5000.0f;
        // Done once per first start. On a later opening the fwhm fields hold shifts, and averaging
        // them as widths would spoil the global.
        j.tof_first = false;
    }
    j.bg_code.fill(1);
    // Alpha and beta below 0.0001, negative ones included, are replaced by 0.7 and 0.3; larger
    // values from an earlier fit or a file are kept.
    if (j.glob[0] < 0.0001f) j.glob[0] = 0.7f;
    if (j.glob[1] < 0.0001f) j.glob[1] = 0.3f;
    Fill_Background(TOF);
    Put_Globals(res::Setup_TOF_Profile, j.glob, j.glob_code);
    // As in the constant-wavelength set-up, a picked peak is offered with an area.
    Fill_Peaks(TOF, [](const Fit_Peak& p) {
        const float intensity = p.area ? p.height : Tomvik_Start_Area(p);
        // The cells must keep the column order in which Confirm_TOF reads them back: the use box,
        // then six pairs of a value and its code.
        return std::array<float, 13>{static_cast<float>(p.use),    p.x,      static_cast<float>(p.code_x),
                                     intensity,                    static_cast<float>(p.code_int),
                                     p.fwhm,                       static_cast<float>(p.code_width),
                                     p.x_half,                     static_cast<float>(p.code_4),
                                     p.y_half,                     static_cast<float>(p.code_5),
                                     p.eta,                        static_cast<float>(p.code_6)};
    });
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    return true;
}

void Serve_Tomvik_Setup(bool& cancel)
{
    Serve(TOF, cancel, Load_TOF_Resolution, [&cancel] { return Confirm_TOF(cancel); });
}

void Setup_Tomvik_Fit(bool& cancel)
{
    // When opening fails the wait is skipped, and cancel has already been set by the check that
    // failed.
    if (Open_Tomvik_Setup(cancel)) Serve_Tomvik_Setup(cancel);
}

}  // namespace bremtok::pendrake
