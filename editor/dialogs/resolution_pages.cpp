// The resolution-file dialog: the dialog read into one store and written line by line, a file
// read back into the store and shown; a save writes the whole file or nothing.
#include "editor/dialogs/resolution_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "editor/dialogs/page_loop.h"
#include "editor/job_files.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/resolution_geometry.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/core/irf_fit_reader.h"
#include "resources/lodsen/resolution_dialogs.h"

namespace bremtok::editor {

namespace io = halvane::io;
namespace text = halvane::text;
namespace boxes = halvane::message_boxes;
namespace res = resources::lodsen;
namespace geometry = halvane::resolution;
namespace rd = halvane::reading;

namespace {

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

std::string Upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u) c = text::To_Upper(c);
    return u;
}

// Takes at most n characters; a shorter text comes back whole.
std::string Cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }

// The kinds fall into three groups, each with its own tab page: -1 and 1 to 3 here, 4 for the
// table, and 5 and 6 for time of flight. 0 belongs to none, and callers use that to do nothing or
// refuse.
bool Angle_Kind(int ireso) { return ireso == -1 || (ireso >= 1 && ireso <= 3); }
bool Tof_Kind(int ireso) { return ireso == 5 || ireso == 6; }

// A word's position plus one is its job code and its menu entry, so the order must not change: XR
// is 1, TOF is 5 and TOFC is 6.
constexpr std::string_view Job_Words[] = {"XR", "XRC", "NEUT", "NEUC", "TOF", "TOFC"};

// The fewest decimals (up to 8) whose fixed form reads back as the same value.
int Decimals_Of(float v)
{
    // Tries ever longer forms until one reads back equal: 3 stops at 0 decimals, 1.5 at 1 because
    // "2" is not the value. The trial uses the same number reader that reads resolution files.
    for (int d = 0; d < 8; ++d) {
        char t[64];
        std::snprintf(t, sizeof t, "%.*f", d, static_cast<double>(v));
        float back = 0.0f;
        // The limits are the whole range of a float, so no value is turned away for its size.
        if (halvane::reading::Number_Problem(t, back, {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()})
                .empty() &&
            back == v)
            return d;
    }
    // Reached when no shorter form matches. A value such as 1e-10 ends here too, since its first
    // eight decimals are all zero.
    return 8;
}

// The values in fw.d fields, each widened by the decimals it needs beyond d: a value that fits
// gives the format's bytes, one with more digits (1.54439 in f12.4) keeps them.
template <std::size_t N>
std::string Fixed(const std::array<float, N>& v, int w, int d, std::size_t count = N)
{
    // count limits how many values are written, for keywords that use only part of their array.
    std::string out;
    for (std::size_t k = 0; k < count && k < N; ++k) {
        // Width and decimals grow by the same amount, which leaves the room for the integer part
        // unchanged: 1.54439 in f12.4 needs one decimal more and is written in f13.5.
        const int more = std::max(0, Decimals_Of(v[k]) - d);
        out += io::Format("(f" + std::to_string(w + more) + "." + std::to_string(d + more) + ")", {v[k]});
    }
    return out;
}
std::string Fixed(float v, int w, int d) { return Fixed(std::array<float, 1>{v}, w, d); }

// geom counts from 1, as in the menu. 0, meaning no geometry, and numbers past the list give false
// instead of indexing the table.
bool Geometry_With_Value(int geom)
{
    return geom >= 1 && geom <= static_cast<int>(geometry::Geometry_Words.size()) &&
           geometry::Geometry_Words[static_cast<std::size_t>(geom - 1)].value;
}

// How a field or cell shows a value: four decimals, more when the value has them.
std::string Shown_Format(float v)
{
    // The width leaves six places beyond the decimals: 1.5 is shown in f10.4 and 1.54439 in f11.5.
    const int d = std::max(4, Decimals_Of(v));
    return "(f" + std::to_string(std::max(10, d + 6)) + "." + std::to_string(d) + ")";
}

// A keyword line's values through the reading layer, as the fitting's reader takes them: "" when
// they read, else the refusal naming the file, the line and the word.
std::string Read_Keyword_Line(const rd::Record& r, int ireso, Irf_Store& s)
{
    const std::string key = plotter::Irf_Keyword(r.text);
    const std::vector<rd::Word> words = rd::Words(r.text, {.comment = "!"});
    // Word k after the keyword, blank when the line ends before it.
    const auto word = [&](std::size_t k) { return k < words.size() ? words[k].text : std::string_view(); };
    std::string why;
    const auto reals = [&](std::span<float> out, bool& on, std::size_t required) {
        // Reads the values and sets the flag when they all read. A refused line does not clear a
        // flag that an earlier line has set.
        why = plotter::Irf_Reals(r, out, required);
        on = on || why.empty();
    };
    if (key == "JOBT") {
        if (word(1).empty()) return rd::Missing_Item_Refusal(r, 1, "job");
        // Only the first four letters count, in either case, so "neutron" is taken as NEUT, code
        // 3.
        const std::string w = Trim(Upper(Cut(word(1), 4)));
        for (std::size_t k = 0; k < std::size(Job_Words); ++k)
            if (w == Job_Words[k]) s.jobt = static_cast<int>(k) + 1;
        // As brk2k reads it: any word of X-rays but XRC (XRAY, XRD) is X-rays.
        if (w.starts_with("XR") && w != "XRC") s.jobt = 1;
        // The flag is set for a word outside the list too; the job code then stays as it was.
        s.jobt_on = true;
    } else if (key == "PROF") {
        // The code is read ahead of the shapes because it decides how many of them must be there:
        // none for code 7, three for the others.
        int code = 0;
        std::array<float, 3> v{};
        if (word(1).empty()) return rd::Missing_Item_Refusal(r, 1, "profile");
        if (std::string e = rd::Number_Problem(word(1), code); !e.empty()) return rd::Refusal(r, 1, "profile", word(1), e);
        // The profile of code 7 takes no shape values.
        if (why = plotter::Irf_Reals(r, v, code == 7 ? 0 : 3, 1); !why.empty()) return why;
        // Stored only after both the code and the shapes have read, so a refused PROF line leaves
        // the earlier profile in place.
        s.prof = code;
        s.shapes = v;
        s.prof_on = true;
    } else if (key == "THRG") {
        // THRG and TOFRG fill the same range array; only their flags tell which line it came from.
        reals(s.range, s.thrg_on, 3);
    } else if (key == "WAVE") {
        reals(s.wave, s.wave_on, 3);
    } else if (key == "GEOM") {
        if (word(1).empty()) return rd::Missing_Item_Refusal(r, 1, "geometry");
        // An unknown geometry word keeps the geometry already stored, and the check that follows
        // then goes by that one.
        if (const int g = geometry::Geometry_Of(Trim(Upper(Cut(word(1), 4)))); g != 0) s.geom = g;
        if (Geometry_With_Value(s.geom)) {
            if (word(2).empty()) return rd::Missing_Item_Refusal(r, 2, "value");
            if (std::string e = rd::Number_Problem(word(2), s.geom_value); !e.empty()) return rd::Refusal(r, 2, "value", word(2), e);
        }
        s.geom_on = true;
    } else if (key == "CTHM") {
        // A single float is passed as a span of one, so one-value keywords go through the same
        // reader as the longer ones.
        reals(std::span(&s.cthm, 1), s.cthm_on, 1);
    } else if (key == "RKK") {
        reals(std::span(&s.rkk, 1), s.rkk_on, 1);
    } else if (key == "ASYM") {
        reals(s.asym, s.asym_on, 2);
    } else if (key == "D2TOF") {
        // Kind 5 needs two coefficients; otherwise one is enough.
        reals(s.d2tof, s.d2tof_on, ireso == 5 ? 2 : 1);
    } else if (key == "TWOTH") {
        reals(std::span(&s.twoth, 1), s.twoth_on, 1);
    } else if (key == "TOFRG") {
        reals(s.range, s.tofrg_on, 3);
    } else if (key == "D2TOT") {
        reals(s.d2tot, s.d2tot_on, 4);
    } else if (key == "SIGMA") {
        reals(s.sigma, s.sigma_on, 3);
    } else if (key == "GAMMA") {
        reals(s.gamma, s.gamma_on, 3);
    } else if (key == "ALFBE") {
        reals(s.alfbe, s.alfbe_on, 4);
    } else if (key == "ALFBT") {
        reals(s.alfbt, s.alfbt_on, 4);
    } else if (key.empty()) {
        // A line without a keyword is told by how many values it has: one is the number of points,
        // three a table row, six a row of U, V, W and the rest. Other counts are read and then
        // ignored.
        plotter::Irf_Line_Numbers numbers;
        if (why = plotter::Irf_Values(r, numbers); !why.empty()) return why;
        const int n = numbers.count;
        const auto& v = numbers.values;
        if (n == 1) s.points = numbers.integers[0];
        // Rows past the store's room are dropped.
        if (n == 3 && s.stored < Irf_Max_Table) s.table[static_cast<std::size_t>(s.stored++)] = {v[0], v[1], v[2]};
        // Rows past the store's room are dropped here as well. One stored row is enough to set the
        // flag.
        if (n == 6 && s.uvw_rows < Irf_Max_Rows) {
            std::copy(v.begin(), v.begin() + 6, s.uvw[static_cast<std::size_t>(s.uvw_rows++)].begin());
            s.uvw_on = true;
        }
    }
    return why;
}

// ---- The dialog

// A grid cell or real field that does not read is 0.
float Cell(int grid, int column, int row, bool* read = nullptr)
{
    // Errors are cleared before the read so that an old one does not spoil this cell, and again
    // after it so that a failure here does not reach the next read.
    float v = 0.0f;
    kit::Clear_Error();
    kit::WGridGetCellReal(grid, column, row, v);
    const bool ok = kit::Info_Error() == kit::Err_None;
    kit::Clear_Error();
    // Lets the caller tell a cell that did not read from one that holds a true 0, since both
    // return 0.
    if (read) *read = ok;
    return ok ? v : 0.0f;
}

// Reads row 1 from column 1 on. The array's size sets how many columns are read, so it must suit
// the grid.
template <std::size_t N>
void Row_Cells(int grid, std::array<float, N>& out)
{
    for (std::size_t c = 0; c < N; ++c) out[c] = Cell(grid, static_cast<int>(c) + 1, 1);
}

// The same clearing before and after as in Cell, for a field of the selected page.
float Real_Field(int field)
{
    float v = 0.0f;
    kit::Clear_Error();
    kit::WDialogGetReal(field, v);
    const bool ok = kit::Info_Error() == kit::Err_None;
    kit::Clear_Error();
    return ok ? v : 0.0f;
}

void Put_Cell(int grid, int column, int row, float v) { kit::WGridPutCellReal(grid, column, row, v, Shown_Format(v)); }
void Put_Field(int field, float v) { kit::WDialogPutReal(field, v, Shown_Format(v)); }

template <std::size_t N>
void Put_Row(int grid, const std::array<float, N>& v)
{
    for (std::size_t c = 0; c < N; ++c) Put_Cell(grid, static_cast<int>(c) + 1, 1, v[c]);
}

std::vector<std::string> Texts(std::span<const std::string_view> items)
{
    return {items.begin(), items.end()};
}

// Turns a menu entry, counted from 1, into its profile code. No selection, entry 0, gives 0.
int Profile_Code(int entry)
{
    return entry >= 1 && entry <= static_cast<int>(std::size(res::Profile_Entries))
               ? res::Profile_Entries[static_cast<std::size_t>(entry - 1)].npr
               : 0;
}

// The reverse of Profile_Code. 0 means the list does not offer that code, and Show_Store then
// chooses no entry.
int Profile_Entry_Of(int code)
{
    for (std::size_t k = 0; k < std::size(res::Profile_Entries); ++k)
        if (res::Profile_Entries[k].npr == code) return static_cast<int>(k) + 1;
    return 0;
}

// Puts the menus with nothing chosen, so it must run before an option is set. It also leaves the
// page selected for the calls that follow.
void Fill_Lists(int page)
{
    kit::WDialogSelect(page);
    kit::WDialogPutMenu(res::Irf_Jobt, Texts(res::Irf_Job_Items), 0);
    // The time-of-flight page has the job list only.
    if (page != res::Page_Irf_Angle) return;
    std::vector<std::string> profiles;
    for (const res::Shape_Item& e : res::Profile_Entries) profiles.emplace_back(e.text);
    kit::WDialogPutMenu(res::Irf_Prof, profiles, 0);
    kit::WDialogPutMenu(res::Irf_Geom, Texts(res::Irf_Geometry_Items), 0);
}

// The value fields of the wavelength page: cleared before a loaded file is shown, and greyed when
// the dialog opens until their boxes are ticked.
constexpr int Angle_Values[] = {res::Irf_Jobt, res::Irf_Prof, res::Irf_Shapes, res::Irf_Wave, res::Irf_Geom,
                                res::Irf_Geom_Value, res::Irf_Thrg, res::Irf_Cthm, res::Irf_Rkk, res::Irf_Asym,
                                res::Irf_Uvw};
// Each box of the time-of-flight page and its one value field.
constexpr std::pair<int, int> Tof_Boxes[] = {
    {res::Irf_Jobt_Box, res::Irf_Jobt},   {res::Irf_Twoth_Box, res::Irf_Twoth}, {res::Irf_Tofrg_Box, res::Irf_Tofrg},
    {res::Irf_D2tof_Box, res::Irf_D2tof}, {res::Irf_Sigma_Box, res::Irf_Sigma}, {res::Irf_Gamma_Box, res::Irf_Gamma},
    {res::Irf_D2tot_Box, res::Irf_D2tot}, {res::Irf_Alfbe_Box, res::Irf_Alfbe}, {res::Irf_Alfbt_Box, res::Irf_Alfbt}};
// The same on the wavelength page, PROF and GEOM apart.
constexpr std::pair<int, int> Angle_Boxes[] = {
    {res::Irf_Wave_Box, res::Irf_Wave}, {res::Irf_Asym_Box, res::Irf_Asym}, {res::Irf_Uvw_Box, res::Irf_Uvw},
    {res::Irf_Cthm_Box, res::Irf_Cthm}, {res::Irf_Rkk_Box, res::Irf_Rkk},   {res::Irf_Thrg_Box, res::Irf_Thrg},
    {res::Irf_Jobt_Box, res::Irf_Jobt}};


// A kind's page: the tab of any other kind cannot be chosen.
void Enable_Page(int page, bool on) { Enable_Tab_If(res::Dialog_Resolution, res::Irf_Tabs, page, on); }

// Opens as many table cells as n points need. A grid row holds two points, the first in columns 1
// to 4 and the second in 5 to 8, each as a number and three values.
void Show_Table_Rows(int n)
{
    kit::WDialogSelect(res::Page_Irf_Table);
    if (n < 1) {
        Enable_If(res::Irf_Table, false);
        return;
    }
    Enable_If(res::Irf_Table, true);
    // Rounds up, so an odd last point has a row of its own: 5 points use 3 rows, and in row 3
    // columns 5 to 8 stay locked.
    const int used = (std::min(n, Irf_Max_Table) + 1) / 2;
    for (int r = 1; r <= res::Irf_Table_Rows; ++r)
        for (int c = 1; c <= 8; ++c) {
            const bool locked = r > used || (r == used && n % 2 == 1 && c >= 5);
            // Locked cells are emptied as well, so values from a longer table do not linger after
            // the count is lowered.
            if (locked) kit::WGridClearCell(res::Irf_Table, c, r);
            kit::WGridStateCell(res::Irf_Table, c, r, locked ? kit::Field_Read_Only : kit::Field_Enabled);
        }
}

// Brings up the tab page of a kind and bars the others. Kind 0 has no page and leaves the tabs as
// they are.
void Set_Kind_Pages(int ireso)
{
    int page = 0;
    if (Angle_Kind(ireso)) page = res::Page_Irf_Angle;
    else if (ireso == 4) page = res::Page_Irf_Table;
    else if (Tof_Kind(ireso)) page = res::Page_Irf_Tof;
    if (page == 0) return;
    for (int p : res::Irf_Pages) Enable_Page(p, p == page);
    kit::WDialogSelect(res::Dialog_Resolution);
    kit::WDialogSetTab(res::Irf_Tabs, page);
}

// Keeps the fields of the wavelength page in step with their boxes. PROF and GEOM are treated
// apart because each governs two fields, and the menu choice can close the second.
void Angle_Field_Change(int field)
{
    kit::WDialogSelect(res::Page_Irf_Angle);
    for (const auto& [box, value] : Angle_Boxes)
        if (field == box) Enable_If(value, Checked(box));
    if (field == res::Irf_Prof_Box) {
        Enable_If(res::Irf_Prof, Checked(res::Irf_Prof_Box));
        Enable_If(res::Irf_Shapes, Checked(res::Irf_Prof_Box));
    }
    // Choosing the profile without shapes greys the shape cells, and choosing another opens them
    // again.
    if (field == res::Irf_Prof) Enable_If(res::Irf_Shapes, Profile_Code(Menu_Item(res::Irf_Prof)) != res::Profile_Without_Shapes);
    if (field == res::Irf_Geom_Box) {
        const bool on = Checked(res::Irf_Geom_Box);
        Enable_If(res::Irf_Geom, on);
        // The value cell needs both: a ticked box and a geometry that takes a value.
        Enable_If(res::Irf_Geom_Value, on && Geometry_With_Value(Menu_Item(res::Irf_Geom)));
    }
    if (field == res::Irf_Geom) Enable_If(res::Irf_Geom_Value, Geometry_With_Value(Menu_Item(res::Irf_Geom)));
}

// The shapes of a loaded file's Thompson-Cox-Hastings PROF line, which the dialog does not show:
// a save writes them back; a profile chosen in the dialog has none.
std::array<float, 3>& Loaded_Tch_Shapes()
{
    // Kept between calls: Show_Store sets it for each file shown, opening the dialog clears it,
    // and Gather reads it.
    static std::array<float, 3> shapes{};
    return shapes;
}

// The dialog's values for the kind; a reason when nothing is to be written.
std::string Gather(Irf_Store& s, int& ireso)
{
    // Starts from a fresh store, so nothing from an earlier save can slip into this one. The flags
    // come from the check boxes; most values are read even when their box is off, and the writer
    // leaves those lines out.
    s = Irf_Store{};
    kit::WDialogSelect(res::Dialog_Resolution);
    kit::WDialogGetString(res::Irf_Title, s.title, static_cast<int>(Irf_Line_Length));
    ireso = Spin_Value(res::Irf_Kind);
    if (Angle_Kind(ireso)) {
        kit::WDialogSelect(res::Page_Irf_Angle);
        s.jobt_on = Checked(res::Irf_Jobt_Box);
        s.prof_on = Checked(res::Irf_Prof_Box);
        s.wave_on = Checked(res::Irf_Wave_Box);
        s.geom_on = Checked(res::Irf_Geom_Box);
        s.cthm_on = Checked(res::Irf_Cthm_Box);
        s.rkk_on = Checked(res::Irf_Rkk_Box);
        s.thrg_on = Checked(res::Irf_Thrg_Box);
        s.asym_on = Checked(res::Irf_Asym_Box);
        s.uvw_on = Checked(res::Irf_Uvw_Box);
        s.jobt = Menu_Item(res::Irf_Jobt);
        // Codes 5 and 6 are the time-of-flight jobs, which do not belong to this page. They are
        // refused only while the JOBT box is ticked.
        if (s.jobt_on && (s.jobt == 5 || s.jobt == 6)) return "JOBT and IRESO are incompatibles!";
        // Six job words exist, so a later menu entry counts as no job.
        if (s.jobt > 6) s.jobt = 0;
        s.prof = Profile_Code(Menu_Item(res::Irf_Prof));
        // Without shape cells to read, the shapes remembered from the loaded file stand in.
        if (s.prof != res::Profile_Without_Shapes) Row_Cells(res::Irf_Shapes, s.shapes);
        else s.shapes = Loaded_Tch_Shapes();
        Row_Cells(res::Irf_Thrg, s.range);
        Row_Cells(res::Irf_Wave, s.wave);
        s.geom = Menu_Item(res::Irf_Geom);
        if (Geometry_With_Value(s.geom)) s.geom_value = Real_Field(res::Irf_Geom_Value);
        s.cthm = Real_Field(res::Irf_Cthm);
        s.rkk = Real_Field(res::Irf_Rkk);
        Row_Cells(res::Irf_Asym, s.asym);
        for (int c = 1; c <= 6; ++c) s.uvw[0][static_cast<std::size_t>(c - 1)] = Cell(res::Irf_Uvw, c, 1);
        // The first row always counts, and its unread cells are 0; whether it is written depends
        // on the U, V, W box.
        s.uvw_rows = 1;
        // The second row holds what reads up to its first empty cell.
        bool read = true;
        // With 1.2, 0.3, an empty cell and then 5, the row keeps 1.2 and 0.3, the loop stops, and
        // the 5 is not taken. An empty first cell leaves the count at one row.
        for (int c = 1; c <= 6 && read; ++c) {
            const float v = Cell(res::Irf_Uvw, c, 2, &read);
            if (read) s.uvw[1][static_cast<std::size_t>(c - 1)] = v;
            if (c == 1 && read) s.uvw_rows = 2;
        }
    } else if (ireso == 4) {
        kit::WDialogSelect(res::Page_Irf_Table);
        // Held to the table's size, since the count is the loop's limit and the store has room for
        // Irf_Max_Table rows.
        s.points = std::clamp(Spin_Value(res::Irf_Points), 0, Irf_Max_Table);
        for (int k = 1; k <= s.points; ++k) {
            // Point 1 is read from row 1, columns 2 to 4; point 2 from row 1, columns 6 to 8;
            // point 3 starts row 2. Columns 1 and 5 hold the point numbers and are not read.
            const int row = (k + 1) / 2, first = k % 2 == 1 ? 2 : 6;
            for (int c = 0; c < 3; ++c)
                s.table[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(c)] = Cell(res::Irf_Table, first + c, row);
        }
        s.stored = s.points;
    } else if (Tof_Kind(ireso)) {
        kit::WDialogSelect(res::Page_Irf_Tof);
        // These flags stand in the order of Tof_Boxes and are matched by index, so a change to one
        // list must be made in the other.
        bool* flags[] = {&s.jobt_on, &s.twoth_on, &s.tofrg_on, &s.d2tof_on, &s.sigma_on,
                         &s.gamma_on, &s.d2tot_on, &s.alfbe_on, &s.alfbt_on};
        for (std::size_t k = 0; k < std::size(Tof_Boxes); ++k) *flags[k] = Checked(Tof_Boxes[k].first);
        s.jobt = Menu_Item(res::Irf_Jobt);
        // Codes 1 to 4 are the X-ray and neutron jobs without time of flight, the reverse of the
        // check on the wavelength page.
        if (s.jobt_on && s.jobt >= 1 && s.jobt <= 4) return "JOBT and IRESO are incompatibles!";
        if (s.jobt > 6) s.jobt = 0;
        s.twoth = Real_Field(res::Irf_Twoth);
        Row_Cells(res::Irf_Tofrg, s.range);
        s.d2tof[0] = Cell(res::Irf_D2tof, 1, 1);
        // The second coefficient belongs to kind 5 only; for kind 6 it keeps the fresh store's
        // value.
        if (ireso == 5) s.d2tof[1] = Cell(res::Irf_D2tof, 2, 1);
        Row_Cells(res::Irf_Sigma, s.sigma);
        Row_Cells(res::Irf_Gamma, s.gamma);
        Row_Cells(res::Irf_D2tot, s.d2tot);
        Row_Cells(res::Irf_Alfbe, s.alfbe);
        Row_Cells(res::Irf_Alfbt, s.alfbt);
    }
    return {};
}

// Ticks or clears a box and opens or greys its fields to match. Callers may grey a field again
// afterwards where the chosen entry does not use it.
void Show_Box(int box, bool on, std::initializer_list<int> fields)
{
    kit::WDialogPutCheckBox(box, on);
    for (int f : fields) Enable_If(f, on);
}

// Puts a store on the page of its kind, the reverse of Gather. For kind 0 only the title and the
// kind are put.
void Show_Store(const Irf_Store& s, int ireso)
{
    // Remembered before anything is shown. A file with another profile, or with no PROF line,
    // resets them to zero, so one file's shapes do not pass to the next.
    Loaded_Tch_Shapes() = s.prof_on && s.prof == res::Profile_Without_Shapes ? s.shapes : std::array<float, 3>{};
    kit::WDialogSelect(res::Dialog_Resolution);
    kit::WDialogClearField(res::Irf_Title);
    kit::WDialogPutString(res::Irf_Title, Trim(s.title));
    kit::WDialogPutInteger(res::Irf_Kind, ireso);
    if (Angle_Kind(ireso)) {
        kit::WDialogSetTab(res::Irf_Tabs, res::Page_Irf_Angle);
        kit::WDialogSelect(res::Page_Irf_Angle);
        // Clears what an earlier file or the user left, because a keyword missing from this file
        // puts no value of its own.
        for (int f : Angle_Values) kit::WDialogClearField(f);
        // Resets the menus, so it comes before the options are chosen below.
        Fill_Lists(res::Page_Irf_Angle);
        Show_Box(res::Irf_Jobt_Box, s.jobt_on, {res::Irf_Jobt});
        if (s.jobt_on) kit::WDialogPutOption(res::Irf_Jobt, s.jobt);
        Show_Box(res::Irf_Prof_Box, s.prof_on, {res::Irf_Prof, res::Irf_Shapes});
        if (s.prof_on) {
            if (const int entry = Profile_Entry_Of(s.prof); entry > 0) kit::WDialogPutOption(res::Irf_Prof, entry);
            // Show_Box has just opened the shape cells; for this profile they are closed again.
            if (s.prof == res::Profile_Without_Shapes) Enable_If(res::Irf_Shapes, false);
            else Put_Row(res::Irf_Shapes, s.shapes);
        }
        Show_Box(res::Irf_Wave_Box, s.wave_on, {res::Irf_Wave});
        if (s.wave_on) Put_Row(res::Irf_Wave, s.wave);
        Show_Box(res::Irf_Thrg_Box, s.thrg_on, {res::Irf_Thrg});
        if (s.thrg_on) Put_Row(res::Irf_Thrg, s.range);
        Show_Box(res::Irf_Geom_Box, s.geom_on, {res::Irf_Geom, res::Irf_Geom_Value});
        if (s.geom_on) {
            if (s.geom > 0) kit::WDialogPutOption(res::Irf_Geom, s.geom);
            // Corrects the state Show_Box gave the value cell, which stays open only for a
            // geometry that takes a value.
            Enable_If(res::Irf_Geom_Value, Geometry_With_Value(s.geom));
            if (Geometry_With_Value(s.geom)) Put_Field(res::Irf_Geom_Value, s.geom_value);
        }
        Show_Box(res::Irf_Cthm_Box, s.cthm_on, {res::Irf_Cthm});
        if (s.cthm_on) Put_Field(res::Irf_Cthm, s.cthm);
        Show_Box(res::Irf_Rkk_Box, s.rkk_on, {res::Irf_Rkk});
        if (s.rkk_on) Put_Field(res::Irf_Rkk, s.rkk);
        Show_Box(res::Irf_Asym_Box, s.asym_on, {res::Irf_Asym});
        if (s.asym_on) Put_Row(res::Irf_Asym, s.asym);
        Show_Box(res::Irf_Uvw_Box, s.uvw_on, {res::Irf_Uvw});
        // Puts as many rows as the file gave, none when it had no such line.
        for (int r = 1; r <= s.uvw_rows; ++r)
            for (int c = 1; c <= 6; ++c)
                Put_Cell(res::Irf_Uvw, c, r, s.uvw[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
    } else if (ireso == 4) {
        kit::WDialogSetTab(res::Irf_Tabs, res::Page_Irf_Table);
        kit::WDialogSelect(res::Page_Irf_Table);
        kit::WDialogPutInteger(res::Irf_Points, s.points);
        // Locks and empties the cells first; the points are then written into those left open.
        Show_Table_Rows(s.points);
        for (int k = 1; k <= s.points; ++k) {
            // The point's number goes to column 1 or 5 and its three values to the columns after
            // it: point 4 fills row 2 from column 5.
            const int row = (k + 1) / 2, first = k % 2 == 1 ? 1 : 5;
            kit::WGridPutCellInteger(res::Irf_Table, first, row, k, "(i2)");
            for (int c = 0; c < 3; ++c)
                Put_Cell(res::Irf_Table, first + 1 + c, row, s.table[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(c)]);
        }
    } else if (Tof_Kind(ireso)) {
        kit::WDialogSetTab(res::Irf_Tabs, res::Page_Irf_Tof);
        kit::WDialogSelect(res::Page_Irf_Tof);
        for (const auto& [box, field] : Tof_Boxes) kit::WDialogClearField(field);
        Fill_Lists(res::Page_Irf_Tof);
        Show_Box(res::Irf_Jobt_Box, s.jobt_on, {res::Irf_Jobt});
        if (s.jobt_on) kit::WDialogPutOption(res::Irf_Jobt, s.jobt);
        Show_Box(res::Irf_Twoth_Box, s.twoth_on, {res::Irf_Twoth});
        if (s.twoth_on) Put_Field(res::Irf_Twoth, s.twoth);
        Show_Box(res::Irf_Tofrg_Box, s.tofrg_on, {res::Irf_Tofrg});
        if (s.tofrg_on) Put_Row(res::Irf_Tofrg, s.range);
        Show_Box(res::Irf_D2tof_Box, s.d2tof_on, {res::Irf_D2tof});
        if (s.d2tof_on) {
            Put_Cell(res::Irf_D2tof, 1, 1, s.d2tof[0]);
            // Kind 6 has one coefficient, so its second cell stays empty.
            if (ireso == 5) Put_Cell(res::Irf_D2tof, 2, 1, s.d2tof[1]);
        }
        Show_Box(res::Irf_Sigma_Box, s.sigma_on, {res::Irf_Sigma});
        if (s.sigma_on) Put_Row(res::Irf_Sigma, s.sigma);
        Show_Box(res::Irf_Gamma_Box, s.gamma_on, {res::Irf_Gamma});
        if (s.gamma_on) Put_Row(res::Irf_Gamma, s.gamma);
        Show_Box(res::Irf_D2tot_Box, s.d2tot_on, {res::Irf_D2tot});
        if (s.d2tot_on) Put_Row(res::Irf_D2tot, s.d2tot);
        Show_Box(res::Irf_Alfbe_Box, s.alfbe_on, {res::Irf_Alfbe});
        if (s.alfbe_on) Put_Row(res::Irf_Alfbe, s.alfbe);
        Show_Box(res::Irf_Alfbt_Box, s.alfbt_on, {res::Irf_Alfbt});
        if (s.alfbt_on) Put_Row(res::Irf_Alfbt, s.alfbt);
    }
}

// Reads the file line by line, each cut to Irf_Line_Length. opened tells a file that could not be
// opened from one that has no lines, since both give an empty list.
std::vector<std::string> File_Lines(const std::string& file, bool& opened)
{
    std::vector<std::string> lines;
    int unit = 0;
    halvane::strings::Get_Free_Unit(unit);
    opened = unit > 0 && io::Open_Unit(unit, file, {io::Open_Status::Old, io::Open_Action::Read}) == 0;
    if (!opened) return lines;
    std::string record;
    while (io::Read_Record(unit, record) == 0) lines.push_back(Cut(record, Irf_Line_Length));
    io::Close_Unit(unit);
    return lines;
}

// "lab.IRF" becomes "lab", so the ending added on save or load does not appear twice. A name that
// is only ".irf" is kept, as nothing would be left of it.
std::string Name_Field()
{
    std::string name;
    kit::WDialogSelect(res::Dialog_Resolution);
    kit::WDialogGetString(res::Irf_Name, name, 255);
    name = Trim(name);
    // The name is the file's without ".irf": a name typed with it means the same file.
    if (name.size() > 4 && Upper(name.substr(name.size() - 4)) == ".IRF") name.resize(name.size() - 4);
    return name;
}

}  // namespace

int Resolution_Kind_Of(std::string_view first_line) { return plotter::Irf_Kind_Of_Title(first_line); }

// The kind is told from the first line alone. A file that does not open, or has no lines, gives 0.
int Get_Resolution_Kind(const std::string& file)
{
    bool opened = false;
    const std::vector<std::string> lines = File_Lines(file, opened);
    return lines.empty() ? 0 : Resolution_Kind_Of(lines[0]);
}

// Builds the file's text in memory without touching the disk, so it can be written in one go. Each
// keyword line follows a comment line that names its columns, and only the lines for the given
// kind are made.
std::vector<std::string> Resolution_Lines(const Irf_Store& s, int ireso)
{
    std::vector<std::string> out;
    const std::string title = Trim(Cut(s.title, Irf_Line_Length));
    // A title without the word gets the kind appended, because the kind is read back from the
    // first line: "LaB6" with kind 5 becomes "LaB6 ireso    5". A title that already has the word
    // is written as it stands.
    out.push_back(title.find("ireso") != std::string::npos ? title : io::Format("(a,a,i4)", {title, " ireso ", ireso}));
    // The table kind has no JOBT line, whatever the flag says.
    if (s.jobt_on && ireso != 4) {
        out.emplace_back("!       JOBT");
        if (s.jobt >= 1 && s.jobt <= 6) out.push_back("JOBT " + std::string(Job_Words[static_cast<std::size_t>(s.jobt - 1)]));
    }
    // Adds the comment and its line together or neither. The line is formatted before the flag is
    // tested, so the values must be printable even when it is off.
    auto block = [&](bool on, std::string_view comment, std::string line) {
        if (!on) return;
        out.emplace_back(comment);
        out.push_back(std::move(line));
    };
    const auto& r = s.range;
    if (Angle_Kind(ireso)) {
        block(s.prof_on, "!      Profile      Shape_1     Shape_2     Shape_3",
              io::Format("(a,i6,a)", {"PROF ", s.prof, "   "}) + Fixed(s.shapes, 12, 4));
        block(s.wave_on, "!         Lambda_1    Lambda_2    Ratio", "WAVE " + Fixed(s.wave, 12, 4));
        if (s.geom_on) {
            out.emplace_back("!   Geometry Type");
            if (s.geom >= 1 && s.geom <= 6) {
                std::string g = "GEOM " + std::string(geometry::Geometry_Words[static_cast<std::size_t>(s.geom - 1)].upper);
                if (Geometry_With_Value(s.geom)) g += " " + Fixed(s.geom_value, 12, 4);
                out.push_back(g);
            }
        }
        block(s.thrg_on, "!         Th_min       Step        Th_max", "THRG " + Fixed(r, 12, 4));
        block(s.cthm_on, "!       Cos(TwoThetaMonochromator)^2", "CTHM " + Fixed(s.cthm, 12, 4));
        block(s.rkk_on, "!     Polarization factor", "RKK " + Fixed(s.rkk, 12, 4));
        block(s.asym_on, "!         S_L         S_D", "ASYM " + Fixed(s.asym, 12, 4));
        if (s.uvw_on) {
            // Only the heading differs for kind -1; its rows are written with six values like the
            // others.
            out.emplace_back(ireso == -1 ? "!    U-inst      V-inst      W-inst      Eta-inst   X-inst"
                                         : "!    U-inst      V-inst      W-inst      X-inst     Y-inst     Z-inst");
            for (int k = 0; k < std::min(s.uvw_rows, Irf_Max_Rows); ++k) {
                const auto& u = s.uvw[static_cast<std::size_t>(k)];
                out.push_back(Fixed(u, 12, 5));
            }
        }
    } else if (ireso == 4) {
        // The same limited count is written as the number of points and used for the rows, so the
        // two agree in the file.
        const int n = std::clamp(s.points, 0, Irf_Max_Table);
        out.emplace_back("!   Points");
        out.push_back(io::Format("(i4)", {n}));
        out.emplace_back("!     2-Theta     Gaussian-HW   Lorentzian-HW");
        for (int k = 0; k < n; ++k) {
            const auto& t = s.table[static_cast<std::size_t>(k)];
            // The angle is written with four decimals and the two widths with six, each with more
            // where the value needs them.
            out.push_back(Fixed(std::array<float, 1>{t[0]}, 15, 4) + Fixed(std::array<float, 2>{t[1], t[2]}, 15, 6));
        }
    } else if (Tof_Kind(ireso)) {
        block(s.twoth_on, "!     TwoThetaBank", "TWOTH " + Fixed(s.twoth, 14, 5));
        block(s.tofrg_on, "!         Tof_min       Step        Tof_max", "TOFRG " + Fixed(r, 12, 4));
        // Kind 5 writes both coefficients and kind 6 only the first, as the reader requires of
        // each.
        if (ireso == 5) block(s.d2tof_on, "!      Dtt1_i         Dtt2_i", "D2TOF " + Fixed(s.d2tof, 14, 5));
        else block(s.d2tof_on, "!      Dtt1_i", "D2TOF " + Fixed(s.d2tof, 14, 5, 1));
        block(s.sigma_on, "!      Sig2_i        Sig1_i        Sig0_i", "SIGMA " + Fixed(s.sigma, 14, 5));
        block(s.gamma_on, "!      Gamma2_i      Gamma1_i      Gamma0_i", "GAMMA " + Fixed(s.gamma, 14, 5));
        block(s.d2tot_on, "!      Dtt1t_i       Dtt2t_i       Xcross_i      Wcross_i", "D2TOT " + Fixed(s.d2tot, 14, 5));
        block(s.alfbe_on, "!      Alpha0_i      Beta0_i       Alfa1_i       Beta1_i", "ALFBE " + Fixed(s.alfbe, 14, 5));
        block(s.alfbt_on, "!      Alpha0t_i     Beta0t_i      Alfa1t_i      Beta1t_i", "ALFBT " + Fixed(s.alfbt, 14, 5));
    }
    return out;
}

// Fills a fresh store from a file's lines and returns the first refusal, or "" when all is read. A
// refusal can leave the store partly filled, so callers should show it only on success.
std::string Read_Resolution_Lines(const rd::Text_File& f, int ireso, Irf_Store& s)
{
    s = Irf_Store{};
    if (f.lines.empty()) return f.name + ": the file is empty";
    // All line lengths are checked before any line is interpreted, so an overlong line near the
    // end refuses the file before its values are taken.
    for (std::size_t k = 0; k < f.lines.size(); ++k)
        if (std::string why = rd::Name_Problem(rd::Line_Of(f, k), "line", f.lines[k], plotter::Irf_Line_Room); !why.empty())
            return why;
    s.title = Trim(f.lines[0]);
    // Starts at the second line, since the first is the title. Blank lines and those whose first
    // word begins with ! or # are passed over.
    for (std::size_t i = 1; i < f.lines.size(); ++i) {
        const std::string_view first = rd::First_Word(f.lines[i]);
        if (first.empty() || first[0] == '!' || first[0] == '#') continue;
        if (std::string why = Read_Keyword_Line(rd::Line_Of(f, i), ireso, s); !why.empty()) {
            s.points = std::clamp(s.points, 0, s.stored);
            return why;
        }
    }
    // The stated count cannot exceed the rows actually read: 20 stated with 12 rows gives 12,
    // while 5 stated with 8 rows stays 5. A negative count becomes 0.
    s.points = std::clamp(s.points, 0, s.stored);
    return {};
}

// Collects the dialog and checks it before the file is touched, so a refusal leaves an existing
// file as it was. Each failure is shown to the user and returns false.
bool Save_Resolution_File(const std::string& name)
{
    Irf_Store s;
    int ireso = 0;
    const std::string refusal = Gather(s, ireso);
    const std::string file = Trim(name) + ".irf";
    if (!refusal.empty()) {
        boxes::Error_Message(refusal);
        return false;
    }
    // Gather accepts kind 0 without reading any page, so it is stopped here.
    if (ireso == 0) {
        boxes::Error_Message("IRESO 0 names no kind of resolution: " + file + " is not written");
        return false;
    }
    if (io::Write_Whole_File(file, Resolution_Lines(s, ireso), io::Whole_Kind::Users_File) != 0) {
        boxes::Error_Message("The file " + file + " cannot be written");
        return false;
    }
    return true;
}

// Reads into a local store and changes the form only after the whole file has been accepted.
bool Load_Resolution_File(const std::string& name)
{
    const std::string file = Trim(name) + ".irf";
    // A file of no text, or missing, is said, the form left as it was.
    rd::Text_File f;
    if (const std::string why = rd::Read_Text_File(file, f); !why.empty()) {
        boxes::Error_Message("Error reading IRF File!\r" + why);
        return false;
    }
    // The kind must be known before the lines are read, because the number of values D2TOF needs
    // depends on it.
    const int ireso = f.lines.empty() ? 0 : Resolution_Kind_Of(f.lines[0]);
    Irf_Store s;
    if (const std::string why = Read_Resolution_Lines(f, ireso, s); !why.empty()) {
        const std::string note = rd::Cut_Note(f);
        boxes::Error_Message("Error reading IRF File!\r" + why + (note.empty() ? "" : "\r" + note));
        return false;
    }
    if (ireso != 0) {
        // The kind's tab is enabled before Show_Store turns to it. A title that names no kind
        // leaves the tabs alone.
        kit::WDialogSelect(res::Dialog_Resolution);
        kit::WDialogPutInteger(res::Irf_Kind, ireso);
        Set_Kind_Pages(ireso);
    }
    Show_Store(s, ireso);
    // Comes after the values are shown: a last line with text but no line end is a warning, and
    // the file still counts as loaded.
    if (f.unended && !text::Is_Blank(f.lines.back()))
        boxes::Warning_Message(rd::Unended_Line_Warning(file, static_cast<int>(f.lines.size())));
    return true;
}

// Loads and prepares the dialog with everything unticked. Menus, ranges and grid rows are set page
// by page, each after its page is selected.
void Show_Resolution_Dialog()
{
    kit::Register_Dialogs(res::Resolution_Dialogs);
    kit::WDialogLoad(res::Dialog_Resolution);
    Loaded_Tch_Shapes() = {};
    // The range has to pass through 0 to reach -1, so 0 can be entered; the message handler
    // reports it and a save refuses it.
    kit::WDialogRangeInteger(res::Irf_Kind, -1, 6);
    Fill_Lists(res::Page_Irf_Angle);
    Fill_Lists(res::Page_Irf_Tof);
    kit::WDialogSelect(res::Page_Irf_Table);
    kit::WDialogRangeInteger(res::Irf_Points, 0, Irf_Max_Table);
    kit::WGridRows(res::Irf_Table, res::Irf_Table_Rows);
    kit::WDialogSelect(res::Page_Irf_Angle);
    kit::WGridRows(res::Irf_Uvw, 2);
    kit::WGridLabelRow(res::Irf_Uvw, 1, "Lambda1");
    kit::WGridLabelRow(res::Irf_Uvw, 2, "Lambda2");
    for (int f : {res::Irf_Shapes, res::Irf_Wave, res::Irf_Thrg, res::Irf_Asym}) kit::WGridRows(f, 1);
    for (int f : Angle_Values) Enable_If(f, false);
    kit::WDialogSelect(res::Page_Irf_Tof);
    // JOBT and TWOTH are single fields, not grids, so they are left out of the row setting.
    for (const auto& [box, field] : Tof_Boxes)
        if (field != res::Irf_Jobt && field != res::Irf_Twoth) kit::WGridRows(field, 1);
    // The dialog opens with the wavelength page as the only tab that can be chosen.
    Enable_Page(res::Page_Irf_Tof, false);
    Enable_Page(res::Page_Irf_Table, false);
    kit::WDialogSelect(res::Dialog_Resolution);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    kit::WMessageEnable(kit::Field_Changed, true);
}

// Answers one message and returns true only for Exit, which ends the loop. Saving or loading keeps
// the dialog open, whether it worked or not.
bool Answer_Resolution_Dialog(int kind, const kit::Message& m)
{
    {
        if (kind == kit::Field_Changed) {
            if (m.win == res::Dialog_Resolution && m.value1 == res::Irf_Kind) {
                const int ireso = Spin_Value(res::Irf_Kind);
                // The pages stay those of the last valid kind until another is chosen.
                if (ireso == 0) boxes::Error_Message("Zero value is not permitted");
                else Set_Kind_Pages(ireso);
            }
            if (m.win == res::Page_Irf_Angle) Angle_Field_Change(m.value1);
            if (m.win == res::Page_Irf_Tof)
                for (const auto& [box, field] : Tof_Boxes)
                    if (m.value1 == box) Enable_If(field, Checked(box));
            if (m.win == res::Page_Irf_Table && m.value1 == res::Irf_Points) Show_Table_Rows(Spin_Value(res::Irf_Points));
            kit::WDialogSelect(res::Dialog_Resolution);
            return false;
        }
        if (kind != kit::Push_Button || m.win != res::Dialog_Resolution) return false;
        if (m.value1 == res::Irf_Exit) return true;
        if (m.value1 == res::Irf_Browse) {
            std::string name = Blank_Proposal();
            kit::WSelectFile("Name of Instrumental Resolution File|*.irf|", kit::Load_Dialog, name,
                             "Template Files for Bremtok");
            std::string chosen;
            if (kit::Exit_State() == kit::Common_OK && !text::Is_Blank(name)) {
                chosen = Trim(name);
                // Drops the extension, since Save and Load add ".irf" themselves: "lab.v2.irf"
                // leaves "lab.v2".
                if (const std::size_t dot = chosen.rfind('.'); dot != std::string::npos) chosen.resize(dot);
            }
            kit::WDialogSelect(res::Dialog_Resolution);
            kit::WDialogPutString(res::Irf_Name, chosen);
        }
        if (m.value1 == res::Irf_Save || m.value1 == res::Irf_Load) {
            // The name is read from the field at each push, so one typed by hand works like one
            // picked by browsing. The results of Save and Load are not needed here because both
            // show their own messages.
            const std::string name = Name_Field();
            if (name.empty()) boxes::Error_Message("You need introduce the name of the IRF file");
            else if (m.value1 == res::Irf_Save) Save_Resolution_File(name);
            else Load_Resolution_File(name);
        }
        kit::WDialogSelect(res::Dialog_Resolution);
        return false;
    }
}

void Serve_Resolution_Dialog() { Serve_Page(res::Dialog_Resolution, Answer_Resolution_Dialog); }

void Resolution_File_Dialog()
{
    Show_Resolution_Dialog();
    Serve_Resolution_Dialog();
}

}  // namespace bremtok::editor
