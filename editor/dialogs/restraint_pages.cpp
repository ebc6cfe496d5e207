/*
 * Fills a tabbed dialog from the job's range limits, linear restraints and, for one phase at a
 * time, distance, angle and moment restraints, then writes the edited grids back into the job. The
 * refined parameter names are gathered first, because the Variable columns are built from them. A
 * store reads its whole grid into local rows and writes to the job after the last check has
 * passed, so a refused page leaves its own data as it was. The name list and the number of the
 * phase shown sit in one static state that the fills, the count handler and the message handler
 * share. Field calls work on the page selected last, so fills and stores begin by selecting
 * theirs.
 */
#include "editor/dialogs/restraint_pages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/code_cells.h"
#include "editor/dialogs/constraint_pages.h"
#include "editor/dialogs/page_loop.h"
#include "halvane/base/format.h"
#include "halvane/base/words.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/restraint_dialogs.h"

namespace bremtok::editor {

namespace res = resources::lodsen;
namespace en = engine;
using en::Job;

namespace {

// Default upper end of a count field, and the cap on the number of range limits filled or stored.
// The phase pages clamp to NCONST and the linear page to N_LINC, which are the sizes of their
// arrays.
constexpr int Count_Max = 100;
constexpr int Yellow = 0xFFFF00;
constexpr int Blue = 0x0000FF;
constexpr std::string_view Undefined = "There are some fields undefined";
constexpr std::string_view No_Parameter = "A used row needs a refined parameter as its Variable";

// The clamp keeps a phase number taken from this count within 1..NPHT, so it can index the
// per-phase arrays; 0 means there is no phase to show.
int Phases() { return std::clamp<int>(Job().Flags.Nph, 0, en::NPHT); }

// Strips blanks at both ends and no other character. Names and cell texts pass through here before
// a comparison, so padding to a fixed width does not matter.
std::string Trimmed(std::string_view s)
{
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    // The last non-blank exists once the first was found, so the length cannot wrap. For "  ab " b
    // is 2 and the last is 3, which gives a length of 2.
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// Kept between messages: Show_Restraints_Dialog sets both members and Serve_Restraints_Dialog
// empties the names afterwards. A phase of 0 means no phase is shown, and Store_Phase then has
// nothing to store.
struct Dialog_State {
    std::vector<std::string> names;  // the blank entry, then the refined names of the four kinds
    int phase = 0;                   // the phase the three phase pages show
};
Dialog_State& D()
{
    static Dialog_State s;
    return s;
}

// The entry that names parameter n: the whole name matches (a name inside a longer one does not);
// none leaves the blank entry, the first.
int Entry_Of_Parameter(int n)
{
    const auto& nampar = Job().Refined.NAMPAR;
    // A parameter number outside 1..extent has no name to look up, so a row whose stored number is
    // 0 comes out on the blank entry.
    if (n < 1 || n > nampar.extent(1)) return 1;
    const std::string name = Trimmed(nampar(n).value);
    if (name.empty()) return 1;
    // names[0] is the blank entry, so the search starts at 1. The index counts from 0 and the
    // grid's options from 1: a match at names[3] is option 4.
    for (std::size_t i = 1; i < D().names.size(); ++i)
        if (Trimmed(D().names[i]) == name) return static_cast<int>(i) + 1;
    return 1;
}

// The refined names as the entries of a grid's "Variable" column, every row on the blank one.
void Load_Names(int grid, int column) { kit::WGridColumnOptions(grid, column, D().names); }

// The rotations as the entries of a "Rotation Part" column.
void Load_Rotations(int grid, int column)
{
    static const std::vector<std::string> rotations(res::Rotation_Options.begin(), res::Rotation_Options.end());
    kit::WGridColumnOptions(grid, column, rotations);
}

// The parameter number a Variable cell's text names; 0 when it names none.
int Parameter_Of_Entry(const std::string& text)
{
    // Goes from the displayed name to the codeword held under it, then takes the parameter number
    // out of that codeword. The multiplier m that Split_Codeword also gives is not needed here.
    const std::string name = Trimmed(text);
    if (name.empty()) return 0;
    const en::Real* c = Codeword_Of_Name(name);
    if (c == nullptr) return 0;
    en::Integer n = 0;
    en::Real m = 0.0f;
    Split_Codeword(*c, n, m);
    // The upper bound is the extent of VLIM1, because Store_Limits uses the result directly as an
    // index into the limit arrays.
    return n >= 1 && n <= Job().Refined.VLIM1.extent(1) ? n : 0;
}

// A length of 0 calls the reader without a limit; a positive one passes on the width of the stored
// label, such as 4 for atoms or 8 for restraint names.
std::string Cell_Text(int grid, int column, int row, int length = 0)
{
    std::string text;
    if (length > 0) kit::WGridGetCellString(grid, column, row, text, length);
    else kit::WGridGetCellString(grid, column, row, text);
    return text;
}

// The range is put on the field along with the value. Counts take the default 0..100, while the
// phase spinner passes 1 as its low end, since there is no phase 0 to pick.
void Count_Field(int field, int value, int low = 0, int high = Count_Max)
{
    kit::WDialogColour(field, -1, Yellow);
    kit::WDialogRangeInteger(field, low, high);
    kit::WDialogPutInteger(field, value);
}

// A grid of c rows, greyed when c is 0.
void Size_Grid(int grid, int c)
{
    // With c at 0 the grid is greyed and its row count left alone, so old rows may remain in it;
    // the stores go by the count field, not by the grid's rows.
    kit::WDialogFieldState(grid, c == 0 ? kit::Field_Disabled : kit::Field_Enabled);
    if (c > 0) kit::WGridRows(grid, c);
}

void Label_Relations(int grid, int c)
{
    // The i2 format pads to two characters, so that row 7 reads "Relation # 7" and row 12
    // "Relation #12", with the digits aligned.
    for (int i = 1; i <= c; ++i) kit::WGridLabelRow(grid, i, "Relation #" + halvane::io::Format("(i2)", {i}));
}

// The format fixes how many decimals Read_Translation gets back from the cell later: four for
// distances, five for angles.
std::string Translation_Text(const float* t, std::string_view format) { return halvane::io::Format(format, {t[0], t[1], t[2]}); }

// Three reals of a translation text (blank: 0, 0, 0).
bool Read_Translation(const std::string& text, std::array<float, 3>& t)
{
    t = {0.0f, 0.0f, 0.0f};
    if (Trimmed(text).empty()) return true;
    // There is room for a fourth number, so that a text with one too many can be counted and
    // refused. "0.5 0 0" gives n = 3 and is taken; "0.5 0" gives n = 2 and is refused, with t left
    // at zeros.
    std::array<float, 4> values{};
    std::array<int, 4> ints{};
    int n = 0;
    halvane::strings::GETNUM(text, values, ints, n);
    if (halvane::strings::String_Error || n != 3) return false;
    std::copy_n(values.begin(), 3, t.begin());
    return true;
}

// The operator code of a "Rotation Part" cell and its "C" box; 0 for no valid option.
int Operator_Code(int grid, int column, int row)
{
    int option = 0;
    kit::WGridGetCellOption(grid, column, row, option);
    // Option 5 is code 3, and with the box in the next column ticked the result is -3. An option
    // without an operator gives 0, and negating 0 keeps it 0, so callers can test for 0 whatever
    // the box says.
    const int code = Rotation_Code(option);
    bool centre = false;
    kit::WGridGetCellCheckBox(grid, column + 1, row, centre);
    return centre ? -code : code;
}

// The reverse of Operator_Code: the size of the code picks the option and its sign the box. A code
// of 0 lands on option 1, which reads back as 0 and is refused when the row is stored.
void Put_Operator(int grid, int column, int row, int code)
{
    kit::WGridPutCellOption(grid, column, row, Rotation_Option(code));
    kit::WGridPutCellCheckBox(grid, column + 1, row, code < 0);
}

void Tab_Of(int page, bool on) { Enable_Tab_If(res::Dialog_Restraints, res::Restraint_Tabs, page, on); }

// The sign of Jbt is ignored, so -1 counts like 1. The answer decides whether Fill_Phase shows the
// angle page or the moment page; the two are never enabled together.
bool Is_Magnetic(int ph)
{
    const int j = std::abs(Job().Phases.Jbt(ph));
    return j == 1 || j == 5;
}

void Fill_Phase_Header(int page, int ph)
{
    // The three phase pages carry the same field identifiers for the phase number and name, so the
    // page has to be selected before either is set.
    kit::WDialogSelect(page);
    Count_Field(res::Restraint_Phase, ph, 1, std::max(Phases(), 1));
    kit::WDialogPutString(res::Restraint_Phase_Name, Trimmed(Job().Phases.Phase_Name(ph).value));
    kit::WDialogColour(res::Restraint_Phase_Name, Blue, -1);
}

void Fill_Distances(int ph)
{
    const en::Phase_Setup& p = Job().Phases;
    Fill_Phase_Header(res::Distance_Page, ph);
    // The clamp to NCONST guards the array indexes below; the count field is further capped at its
    // own range of 100.
    const int c = std::clamp<int>(p.Dis(ph), 0, en::NCONST);
    Count_Field(res::Distance_Count, std::min(c, Count_Max));
    kit::WDialogFieldState(res::Distance_Count, kit::Field_Enabled);
    Size_Grid(res::Distance_Grid, c);
    const int g = res::Distance_Grid;
    Load_Rotations(g, 3);
    for (int i = 1; i <= c; ++i) {
        kit::WGridPutCellString(g, 1, i, Trimmed(p.Dis_Labels(1, ph, i).value));
        kit::WGridPutCellString(g, 2, i, Trimmed(p.Dis_Labels(2, ph, i).value));
        // Writes columns 3 and 4, the option and its box, which is why the translation comes next
        // in column 5. Read_Soft_Rows computes the same columns, so a change of layout has to be
        // made in both.
        Put_Operator(g, 3, i, p.Dis_Rot(ph, i));
        const float t[3] = {p.Dis_Trans(1, ph, i), p.Dis_Trans(2, ph, i), p.Dis_Trans(3, ph, i)};
        kit::WGridPutCellString(g, 5, i, Translation_Text(t, "(3f9.4)"));
        kit::WGridPutCellReal(g, 6, i, p.Dis_Value(ph, i), "(f8.4)");
        kit::WGridPutCellReal(g, 7, i, p.Dis_Sigma(ph, i), "(f8.4)");
    }
}

void Fill_Angles(int ph, bool shown)
{
    const en::Phase_Setup& p = Job().Phases;
    Fill_Phase_Header(res::Angle_Page, ph);
    // A page that is not shown gets a count of 0. Store_Phase still visits it, so storing the
    // phase then writes 0 as its number of angle restraints.
    const int c = shown ? std::clamp<int>(p.Ang(ph), 0, en::NCONST) : 0;
    Count_Field(res::Angle_Count, std::min(c, Count_Max));
    Size_Grid(res::Angle_Grid, c);
    const int g = res::Angle_Grid;
    // Each operator takes two columns, its option and its box: 4 and 5 for the first, 6 and 7 for
    // the second. The two translations follow in 8 and 9, then value and sigma in 10 and 11.
    for (int column : {4, 6}) Load_Rotations(g, column);
    for (int i = 1; i <= c; ++i) {
        for (int a = 1; a <= 3; ++a) kit::WGridPutCellString(g, a, i, Trimmed(p.Ang_Labels(a, ph, i).value));
        Put_Operator(g, 4, i, p.Ang_Rot(1, ph, i));
        Put_Operator(g, 6, i, p.Ang_Rot(2, ph, i));
        for (int a = 1; a <= 2; ++a) {
            const float t[3] = {p.Ang_Trans(1, a, ph, i), p.Ang_Trans(2, a, ph, i), p.Ang_Trans(3, a, ph, i)};
            kit::WGridPutCellString(g, 7 + a, i, Translation_Text(t, "(3f11.5)"));
        }
        kit::WGridPutCellReal(g, 10, i, p.Ang_Value(ph, i), "(f8.4)");
        kit::WGridPutCellReal(g, 11, i, p.Ang_Sigma(ph, i), "(f8.4)");
    }
    Tab_Of(res::Angle_Page, shown);
}

void Fill_Moments(int ph, bool shown)
{
    const en::Phase_Setup& p = Job().Phases;
    Fill_Phase_Header(res::Moment_Page, ph);
    // As on the angle page, a phase whose moments are not shown has a count of 0 here, and that is
    // the count stored for it.
    const int c = shown ? std::clamp<int>(p.Mom(ph), 0, en::NCONST) : 0;
    Count_Field(res::Moment_Count, std::min(c, Count_Max));
    Size_Grid(res::Moment_Grid, c);
    for (int i = 1; i <= c; ++i) {
        // Two characters are shown because Store_Moments reads two back.
        kit::WGridPutCellString(res::Moment_Grid, 1, i, Trimmed(std::string(p.Mom_Label(ph, i).value).substr(0, 2)));
        kit::WGridPutCellReal(res::Moment_Grid, 2, i, p.Mom_Value(ph, i), "(f8.5)");
        kit::WGridPutCellReal(res::Moment_Grid, 3, i, p.Mom_Sigma(ph, i), "(f8.5)");
    }
    Tab_Of(res::Moment_Page, shown);
}

void Fill_Phase(int ph)
{
    // Recorded here so that the next phase change or the exit knows under which phase the grids'
    // rows belong.
    D().phase = ph;
    Fill_Distances(ph);
    Fill_Angles(ph, !Is_Magnetic(ph));
    Fill_Moments(ph, Is_Magnetic(ph));
}

void Fill_Limits()
{
    const en::Job_Model& job = Job();
    kit::WDialogSelect(res::Limits_Page);
    const int c = std::clamp<int>(job.Flags.Nre, 0, Count_Max);
    Count_Field(res::Limits_Count, c);
    Size_Grid(res::Limits_Grid, c);
    Label_Relations(res::Limits_Grid, c);
    // Loading the entries puts the rows on the blank one, so this has to come before the stored
    // parameters are selected below.
    Load_Names(res::Limits_Grid, 1);
    const auto& rp = job.Refined;
    for (int i = 1; i <= c && i <= rp.ILI.extent(1); ++i) {
        // The limits belong to the parameter, the step and the check box to the row: if row 2
        // limits parameter 7, it shows VLIM1(7) and VLIM2(7) but DVX(2) and JPOUT(2). Store_Limits
        // writes them back by the same indexes.
        const int n = rp.ILI(i);
        kit::WGridPutCellOption(res::Limits_Grid, 1, i, Entry_Of_Parameter(n));
        if (n >= 1 && n <= rp.VLIM1.extent(1)) {
            kit::WGridPutCellReal(res::Limits_Grid, 2, i, rp.VLIM1(n), "(f10.5)");
            kit::WGridPutCellReal(res::Limits_Grid, 3, i, rp.VLIM2(n), "(f10.5)");
        }
        kit::WGridPutCellReal(res::Limits_Grid, 4, i, rp.DVX(i), "(f10.5)");
        kit::WGridPutCellCheckBox(res::Limits_Grid, 5, i, rp.JPOUT(i) != 0);
    }
}

void Fill_Linear()
{
    const en::Job_Flags& f = Job().Flags;
    kit::WDialogSelect(res::Linear_Page);
    const int c = std::clamp<int>(f.NLI, 0, en::N_LINC);
    Count_Field(res::Linear_Count, c);
    Size_Grid(res::Linear_Grid, c);
    Label_Relations(res::Linear_Grid, c);
    const int g = res::Linear_Grid;
    // Term k has its coefficient in column 3 + 2k and its parameter in column 4 + 2k, so term 1
    // uses columns 5 and 6 and term 10 uses 23 and 24.
    for (int k = 1; k <= 10; ++k) Load_Names(g, 4 + 2 * k);
    for (int i = 1; i <= c; ++i) {
        const int m = std::clamp<int>(f.Lres_Count(i), 0, 10);
        kit::WGridPutCellString(g, 1, i, Trimmed(f.Lres_Name(i).value));
        kit::WGridPutCellInteger(g, 2, i, f.Lres_Count(i));
        kit::WGridPutCellReal(g, 3, i, f.Lres_Value(i), "(f10.5)");
        kit::WGridPutCellReal(g, 4, i, f.Lres_Sigma(i), "(f10.5)");
        for (int k = 1; k <= 10; ++k) {
            // Terms past the row's own count are made read-only, coefficient and name alike, and
            // their stored contents are not shown.
            if (k > m) {
                kit::WGridStateCell(g, 3 + 2 * k, i, kit::Field_Read_Only);
                kit::WGridStateCell(g, 4 + 2 * k, i, kit::Field_Read_Only);
                continue;
            }
            kit::WGridPutCellReal(g, 3 + 2 * k, i, f.Lres_Coef(k, i), "(f10.5)");
            kit::WGridPutCellOption(g, 4 + 2 * k, i, Entry_Of_Parameter(f.Lres_Par(k, i)));
        }
    }
}

// A page's store: false after its box (or, where the page gives none, silently).
bool Refuse(std::string_view text)
{
    // The error state is cleared so that a failed read does not spoil the next check. The result
    // is false in every case, which lets a store refuse and return in one statement.
    kit::Clear_Error();
    if (!text.empty()) halvane::message_boxes::Info_Message(text);
    return false;
}

// The stores clear the error state before reading a grid and ask here afterwards, so one question
// can cover many cells.
bool Read_OK() { return kit::Info_Error() == kit::Err_None; }

bool Store_Limits()
{
    en::Job_Model& job = Job();
    auto& rp = job.Refined;
    kit::WDialogSelect(res::Limits_Page);
    int c = 0;
    kit::WDialogGetInteger(res::Limits_Count, c);
    c = std::clamp(c, 0, Count_Max);
    // ILI, DVX and JPOUT are indexed by row when the rows are written, so a count beyond ILI's
    // extent has to be refused before anything is read.
    if (c > rp.ILI.extent(1)) return Refuse("More range limiting relations than the job's parameters");
    struct Row {
        int n = 0;
        float low = 0, high = 0, step = 0;
        bool bp = false;
    };
    std::vector<Row> rows(static_cast<std::size_t>(c));
    kit::Clear_Error();
    for (int i = 1; i <= c; ++i) {
        Row& r = rows[static_cast<std::size_t>(i - 1)];
        // The cell is read as text and looked up by name, so the result does not depend on the
        // order of the entries. A row left on the blank entry gives 0 and refuses the page.
        r.n = Parameter_Of_Entry(Cell_Text(res::Limits_Grid, 1, i));
        if (r.n == 0) return Refuse(No_Parameter);
        // The stored values serve as starting values, and Get_Value_Cell gets the same format that
        // wrote the cell. The parameter check above must come first, since r.n is the index here.
        r.low = rp.VLIM1(r.n);
        r.high = rp.VLIM2(r.n);
        r.step = rp.DVX(i);
        Get_Value_Cell(res::Limits_Grid, 2, i, r.low, "(f10.5)");
        Get_Value_Cell(res::Limits_Grid, 3, i, r.high, "(f10.5)");
        Get_Value_Cell(res::Limits_Grid, 4, i, r.step, "(f10.5)");
        kit::WGridGetCellCheckBox(res::Limits_Grid, 5, i, r.bp);
    }
    if (!Read_OK()) return Refuse(Undefined);
    job.Flags.Nre = c;
    for (int i = 1; i <= c; ++i) {
        const Row& r = rows[static_cast<std::size_t>(i - 1)];
        rp.ILI(i) = r.n;
        // Limits go in by parameter number, so when two rows name the same parameter the later
        // row's limits stand.
        rp.VLIM1(r.n) = r.low;
        rp.VLIM2(r.n) = r.high;
        rp.DVX(i) = r.step;
        rp.JPOUT(i) = r.bp ? 1 : 0;
    }
    return true;
}

bool Store_Linear()
{
    en::Job_Flags& f = Job().Flags;
    kit::WDialogSelect(res::Linear_Page);
    int c = 0;
    kit::WDialogGetInteger(res::Linear_Count, c);
    c = std::max(c, 0);
    // The 30 in the message is written out and does not follow N_LINC; change them together.
    if (c > en::N_LINC) return Refuse("At most 30 linear restraints can be given");
    struct Row {
        std::string name;
        int m = 0;
        float value = 0, sigma = 0;
        std::array<float, 10> coef{};
        std::array<int, 10> par{};
    };
    std::vector<Row> rows(static_cast<std::size_t>(c));
    const int g = res::Linear_Grid;
    kit::Clear_Error();
    for (int i = 1; i <= c; ++i) {
        Row& r = rows[static_cast<std::size_t>(i - 1)];
        r.name = Cell_Text(g, 1, i, 8);
        kit::WGridGetCellInteger(g, 2, i, r.m);
        // Checked before the terms are read, because r.m bounds the loop over two arrays of ten; a
        // bad count must not get that far.
        if (!Read_OK() || r.m < 0 || r.m > 10) return Refuse(Undefined);
        r.value = f.Lres_Value(i);
        r.sigma = f.Lres_Sigma(i);
        Get_Value_Cell(g, 3, i, r.value, "(f10.5)");
        Get_Value_Cell(g, 4, i, r.sigma, "(f10.5)");
        for (int k = 1; k <= r.m; ++k) {
            float& coef = r.coef[static_cast<std::size_t>(k - 1)];
            coef = f.Lres_Coef(k, i);
            Get_Value_Cell(g, 3 + 2 * k, i, coef, "(f10.5)");
            r.par[static_cast<std::size_t>(k - 1)] = Parameter_Of_Entry(Cell_Text(g, 4 + 2 * k, i));
            if (r.par[static_cast<std::size_t>(k - 1)] == 0) return Refuse(No_Parameter);
        }
    }
    if (!Read_OK()) return Refuse(Undefined);
    f.NLI = c;
    for (int i = 1; i <= c; ++i) {
        const Row& r = rows[static_cast<std::size_t>(i - 1)];
        f.Lres_Name(i) = r.name;
        f.Lres_Count(i) = r.m;
        f.Lres_Value(i) = r.value;
        f.Lres_Sigma(i) = r.sigma;
        // Just the first r.m terms are written. Later slots keep their old contents, and
        // Lres_Count tells how many are valid.
        for (int k = 1; k <= r.m; ++k) {
            f.Lres_Coef(k, i) = r.coef[static_cast<std::size_t>(k - 1)];
            f.Lres_Par(k, i) = r.par[static_cast<std::size_t>(k - 1)];
        }
    }
    return true;
}

// Shared by two grids. A distance uses two labels, one operator and one translation; an angle uses
// three labels and two of each.
struct Soft_Row {
    std::array<std::string, 3> labels;
    std::array<int, 2> rot{};
    std::array<std::array<float, 3>, 2> trans{};
    float value = 0, sigma = 0;
};

// The rows of a distance (atoms 2) or angle (atoms 3) grid; false after its box, if any.
bool Read_Soft_Rows(int grid, int atoms, int c, std::vector<Soft_Row>& rows, const std::vector<Soft_Row>& stored)
{
    // The caller passes rows that hold the job's present value and sigma, so those two start from
    // the stored numbers; labels, operators and translations are taken wholly from the grid.
    rows = stored;
    rows.resize(static_cast<std::size_t>(c));
    // An n-atom row has n labels, then n - 1 pairs of option and box, then n - 1 translations,
    // then value and sigma. Two atoms give first_rot 3 and first_trans 5, with the value in column
    // 6; three atoms give 4 and 8, with the value in column 10.
    const int first_rot = atoms + 1, first_trans = atoms + 2 * (atoms - 1) + 1;
    kit::Clear_Error();
    for (int i = 1; i <= c; ++i) {
        Soft_Row& r = rows[static_cast<std::size_t>(i - 1)];
        for (int a = 0; a < atoms; ++a) r.labels[static_cast<std::size_t>(a)] = Cell_Text(grid, a + 1, i, 4);
        for (int o = 0; o < atoms - 1; ++o) {
            r.rot[static_cast<std::size_t>(o)] = Operator_Code(grid, first_rot + 2 * o, i);
            if (r.rot[static_cast<std::size_t>(o)] == 0) return Refuse("Option no valid");
        }
        for (int o = 0; o < atoms - 1; ++o)
            if (!Read_Translation(Cell_Text(grid, first_trans + o, i), r.trans[static_cast<std::size_t>(o)]))
                return Refuse("Three reals are expected");
        Get_Value_Cell(grid, first_trans + atoms - 1, i, r.value, "(f8.4)");
        Get_Value_Cell(grid, first_trans + atoms, i, r.sigma, "(f8.4)");
    }
    // A cell that could not be read refuses the page without a box, since the text passed is
    // empty.
    return Read_OK() || Refuse("");
}

bool Store_Distances(int ph)
{
    en::Phase_Setup& p = Job().Phases;
    kit::WDialogSelect(res::Distance_Page);
    int c = 0;
    kit::WDialogGetInteger(res::Distance_Count, c);
    c = std::clamp(c, 0, en::NCONST);
    // Sized by the count in the dialog, which may exceed the number of restraints the job has now;
    // the clamp to NCONST above keeps the reads inside the arrays.
    std::vector<Soft_Row> stored(static_cast<std::size_t>(c)), rows;
    for (int i = 1; i <= c; ++i) {
        stored[static_cast<std::size_t>(i - 1)].value = p.Dis_Value(ph, i);
        stored[static_cast<std::size_t>(i - 1)].sigma = p.Dis_Sigma(ph, i);
    }
    if (!Read_Soft_Rows(res::Distance_Grid, 2, c, rows, stored)) return false;
    // The count and the rows change together, after the grid was read in full.
    p.Dis(ph) = c;
    for (int i = 1; i <= c; ++i) {
        const Soft_Row& r = rows[static_cast<std::size_t>(i - 1)];
        for (int a = 1; a <= 2; ++a) p.Dis_Labels(a, ph, i) = r.labels[static_cast<std::size_t>(a - 1)];
        p.Dis_Rot(ph, i) = r.rot[0];
        for (int x = 1; x <= 3; ++x) p.Dis_Trans(x, ph, i) = r.trans[0][static_cast<std::size_t>(x - 1)];
        p.Dis_Value(ph, i) = r.value;
        p.Dis_Sigma(ph, i) = r.sigma;
    }
    return true;
}

bool Store_Angles(int ph)
{
    en::Phase_Setup& p = Job().Phases;
    kit::WDialogSelect(res::Angle_Page);
    int c = 0;
    kit::WDialogGetInteger(res::Angle_Count, c);
    c = std::clamp(c, 0, en::NCONST);
    std::vector<Soft_Row> stored(static_cast<std::size_t>(c)), rows;
    for (int i = 1; i <= c; ++i) {
        stored[static_cast<std::size_t>(i - 1)].value = p.Ang_Value(ph, i);
        stored[static_cast<std::size_t>(i - 1)].sigma = p.Ang_Sigma(ph, i);
    }
    if (!Read_Soft_Rows(res::Angle_Grid, 3, c, rows, stored)) return false;
    p.Ang(ph) = c;
    for (int i = 1; i <= c; ++i) {
        const Soft_Row& r = rows[static_cast<std::size_t>(i - 1)];
        for (int a = 1; a <= 3; ++a) p.Ang_Labels(a, ph, i) = r.labels[static_cast<std::size_t>(a - 1)];
        for (int o = 1; o <= 2; ++o) {
            // The job's arrays count from 1 and the row's from 0: the second atom pair's operator,
            // o = 2, comes from rot[1], and its translation from trans[1].
            p.Ang_Rot(o, ph, i) = r.rot[static_cast<std::size_t>(o - 1)];
            for (int x = 1; x <= 3; ++x)
                p.Ang_Trans(x, o, ph, i) = r.trans[static_cast<std::size_t>(o - 1)][static_cast<std::size_t>(x - 1)];
        }
        p.Ang_Value(ph, i) = r.value;
        p.Ang_Sigma(ph, i) = r.sigma;
    }
    return true;
}

bool Store_Moments(int ph)
{
    en::Phase_Setup& p = Job().Phases;
    kit::WDialogSelect(res::Moment_Page);
    int c = 0;
    kit::WDialogGetInteger(res::Moment_Count, c);
    c = std::clamp(c, 0, en::NCONST);
    struct Row {
        std::string atom;
        float value = 0, sigma = 0;
    };
    std::vector<Row> rows(static_cast<std::size_t>(c));
    kit::Clear_Error();
    for (int i = 1; i <= c; ++i) {
        Row& r = rows[static_cast<std::size_t>(i - 1)];
        r.atom = Cell_Text(res::Moment_Grid, 1, i, 2);
        r.value = p.Mom_Value(ph, i);
        r.sigma = p.Mom_Sigma(ph, i);
        Get_Value_Cell(res::Moment_Grid, 2, i, r.value, "(f8.5)");
        Get_Value_Cell(res::Moment_Grid, 3, i, r.sigma, "(f8.5)");
    }
    // One check after the loop covers the numeric cells of all rows; nothing has been written to
    // the job up to this point.
    if (!Read_OK()) return Refuse("Fields undefined");
    p.Mom(ph) = c;
    for (int i = 1; i <= c; ++i) {
        const Row& r = rows[static_cast<std::size_t>(i - 1)];
        p.Mom_Label(ph, i) = r.atom;
        p.Mom_Value(ph, i) = r.value;
        p.Mom_Sigma(ph, i) = r.sigma;
    }
    return true;
}

// A phase below 1 counts as stored, which lets a job without phases leave the dialog. The pages
// commit one after another, so when the angles are refused the distances of that phase are already
// in the job.
bool Store_Phase(int ph) { return ph < 1 || (Store_Distances(ph) && Store_Angles(ph) && Store_Moments(ph)); }

void On_Count_Changed(int field)
{
    int c = 0;
    kit::WDialogGetInteger(field, c);
    // A negative count is raised to 0, which greys the grid. Changing a count alters the grid and
    // not the job, which is written at a phase change or at the exit.
    c = std::max(c, 0);
    if (field == res::Limits_Count || field == res::Linear_Count) {
        const int grid = field == res::Limits_Count ? res::Limits_Grid : res::Linear_Grid;
        Size_Grid(grid, c);
        Label_Relations(grid, c);
        // Every row back on the blank entry.
        if (grid == res::Limits_Grid) Load_Names(grid, 1);
        else
            for (int k = 1; k <= 10; ++k) Load_Names(grid, 4 + 2 * k);
        return;
    }
    if (field == res::Distance_Count) Size_Grid(res::Distance_Grid, c);
    if (field == res::Angle_Count) Size_Grid(res::Angle_Grid, c);
    if (field == res::Moment_Count) Size_Grid(res::Moment_Grid, c);
}

// Another phase chosen: the one shown is stored, then the chosen one shown.
void On_Phase_Changed(int page)
{
    // The phase spinner exists on three pages under one identifier, so the page the message came
    // from is selected before its value is read.
    kit::WDialogSelect(page);
    int chosen = 0;
    kit::WDialogGetInteger(res::Restraint_Phase, chosen);
    const int shown = D().phase;
    // The phase already shown needs no work, and a number outside 1..Phases() must not reach the
    // job's arrays.
    if (chosen == shown || chosen < 1 || chosen > Phases()) return;
    if (!Store_Phase(shown)) {
        // After a refusal the grids still hold the old phase, so the spinners on the three pages
        // are set back to its number; otherwise they would disagree with the rows beneath them.
        for (int pg : {res::Distance_Page, res::Angle_Page, res::Moment_Page}) {
            kit::WDialogSelect(pg);
            kit::WDialogPutInteger(res::Restraint_Phase, shown);
        }
        return;
    }
    Fill_Phase(chosen);
}

}  // namespace

int Rotation_Option(int code)
{
    // The sign is dropped, as it lives in the separate box. Options 1, 2 and 27 stand for no
    // operator, so codes 1..24 move up by two and 25..36 by three: 24 is option 26 and 25 is
    // option 28. A code outside both ranges gives option 1.
    const int a = std::abs(code);
    if (a >= 1 && a <= 24) return a + 2;
    if (a >= 25 && a <= 36) return a + 3;
    return 1;
}

int Rotation_Code(int option)
{
    // Undoes the shift of Rotation_Option: 26 gives 24, 28 gives 25 and 39 gives 36. Options 1, 2
    // and 27 give 0, which the stores refuse.
    if (option >= 3 && option <= 26) return option - 2;
    if (option >= 28 && option <= 39) return option - 3;
    return 0;
}

void Show_Restraints_Dialog()
{
    Dialog_State& s = D();
    if (const en::Integer n = Refinable_Parameter_Count(); n >= 1) en::Parameter_Names(n);
    // The list starts afresh with a single entry of 20 blanks. It trims to an empty text, which
    // Parameter_Of_Entry reads as no parameter. The names must be complete before the pages are
    // filled, because Load_Names and Entry_Of_Parameter use them.
    s.names.assign(1, std::string(20, ' '));
    for (const char* key : {"glb", "xl", "par", "nvk"}) {
        List_Refined_Names(key);
        if (Refined_Name_Count(key) > 0)
            s.names.insert(s.names.end(), Refined_Names(key).begin(), Refined_Names(key).end());
    }
    kit::Register_Dialogs(res::Restraint_Dialogs);
    kit::WDialogLoad(res::Dialog_Restraints);
    Fill_Limits();
    Fill_Linear();
    // The state is static and may still hold a phase from an earlier showing. Without this reset a
    // job with no phases would have that phase stored at the exit.
    s.phase = 0;
    if (Phases() == 0) {
        for (int pg : {res::Distance_Page, res::Angle_Page, res::Moment_Page}) Tab_Of(pg, false);
    } else {
        Fill_Phase(1);
    }
    kit::WDialogSelect(res::Dialog_Restraints);
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    // The phase spinner and the count fields work through these messages; without them the grids
    // would not follow a changed number.
    kit::WMessageEnable(kit::Field_Changed, true);
}

bool Restraints_Message(int kind, const kit::Message& m)
{
    // A change is acted on when the message's two values name the same field; one with differing
    // values does nothing here.
    if (kind == kit::Field_Changed && m.value1 == m.value2) {
        if (m.value1 == res::Restraint_Phase) On_Phase_Changed(m.win);
        else On_Count_Changed(m.value1);
        return false;
    }
    if (kind != kit::Push_Button || m.win != res::Dialog_Restraints) return false;
    if (m.value1 == res::Restraints_Help) {
        Open_Manual("dialog_restraints.htm");
        return false;
    }
    if (m.value1 != 1) return false;
    // The stores run in this order and stop at the first refusal, which keeps the dialog open.
    // Pages stored before it stay stored, and the next press goes through them again.
    const bool stored = Store_Limits() && Store_Linear() && Store_Phase(D().phase);
    // The stores leave one of the pages selected, so the dialog itself is selected again whether
    // or not they succeeded.
    kit::WDialogSelect(res::Dialog_Restraints);
    return stored;
}

void Serve_Restraints_Dialog()
{
    Serve_Page(res::Dialog_Restraints, Restraints_Message);
    // Released after the loop, because On_Count_Changed reloads the Variable columns from this
    // list for as long as messages are answered.
    D().names.clear();
    Free_Refined_Names();
}

void Restraints_Dialog()
{
    Show_Restraints_Dialog();
    Serve_Restraints_Dialog();
}

}  // namespace bremtok::editor
