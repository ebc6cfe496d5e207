/*
 * Serves the two background pages of a pattern and reads the files that can fill the first of
 * them. The points page keeps the typed rows in its grid and their codewords in a shared state;
 * the show step fills both from the job, an import replaces both, and OK copies them into the job
 * only after all rows have been read. The coefficients page needs no such state: a table of kinds
 * says which grid column stands for which parameter slot, and OK reads the cells through the same
 * table. A show step has to come before its serve step, because it loads the dialog that the loop
 * then answers for.
 */
#include "editor/dialogs/background_pages.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "editor/code_cells.h"
#include "editor/dialogs/page_loop.h"
#include "editor/dialogs/refinement_pages.h"
#include "editor/settings.h"
#include "halvane/base/reading.h"
#include "halvane/fitting/message_boxes.h"
#include "refinement/engine/job/job_model.h"
#include "resources/lodsen/refinement_dialogs.h"

namespace bremtok::editor {

namespace res = resources::lodsen;
using engine::Job;

// Works in one pass over the lines, and a refusal at any of them empties the lists, so a caller
// gets either all points or none. The flag opened says only that the text could be read; it stays
// true when a line is refused afterwards.
Background_File Read_Background_File(const std::string& file)
{
    namespace rd = halvane::reading;
    Background_File b;
    // An empty or blank name gives an empty result with no error and opened still false.
    if (file.find_first_not_of(' ') == std::string::npos) return b;
    rd::Text_File f;
    if (const std::string why = rd::Read_Text_File(file, f); !why.empty()) {
        // A file that is not there imports nothing; one that cannot be read, or of no text, is said.
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) b.error = why;
        return b;
    }
    b.opened = true;
    // Drops the points gathered so far along with setting the error, so a half-read background
    // cannot be taken for a whole one. It gives back a copy of b, which lets a caller refuse and
    // return in one statement.
    const auto refuse = [&](const std::string& why) {
        const std::string note = rd::Cut_Note(f);
        b.error = "Error reading the background file " + f.name + "\r" + why + (note.empty() ? "" : "\r" + note);
        b.positions.clear(), b.heights.clear(), b.codes.clear(), b.any_codes = false;
        return b;
    };
    std::vector<rd::Word> words;
    std::size_t first = 0, count = 0;  // the first point's line (from 1) and its count of values
    for (std::size_t k = 0; k < f.lines.size(); ++k) {
        const std::string& line = f.lines[k];
        // The test looks at the raw first character, so indenting matters: a line "  10.0 250.0"
        // is passed over as a comment, although it holds two good numbers.
        if (line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == '!') continue;
        rd::Split(line, {}, words);
        // A line of words is a remark, unless its words after the first are numbers: a point
        // whose position is damaged.
        const auto number = [](const rd::Word& w) {
            // The range is this wide so that the answer depends on whether the word is a number,
            // hardly on its size.
            double v = 0;
            return rd::Number_Problem(w.text, v, {-1e300, 1e300}).empty();
        };
        // When the first word is not meant as a number, "Peak at 250" is skipped because "at" is
        // no number, and so is a single word. "abc 250.0" goes on to Read_Items, so that a damaged
        // point is reported and not silently lost.
        if (!rd::Meant_As_Number(words[0].text) &&
            (words.size() < 2 || !std::all_of(words.begin() + 1, words.end(), number)))
            continue;
        const rd::Record r = rd::Line_Of(f, k);
        // Set to zero afresh for each line, so a point without a codeword cannot inherit the one
        // of the line before.
        float x = 0, y = 0, code = 0;
        if (const std::string why = rd::Read_Items(r, {{x, "position"}, {y, "height"}, {code, "codeword", {}, true}}, {}, true);
            !why.empty())
            return refuse(why);
        // Every point holds as many values as the first: a value left out is never taken from
        // the next column.
        if (first == 0) first = k + 1, count = words.size();
        else if (words.size() != count)
            return refuse(rd::Where(f.name, r.line) + ": \"" + line + "\" holds " +
                          std::to_string(words.size()) + " values where line " + std::to_string(first) +
                          ", the first point, holds " + std::to_string(count));
        // Tested before the point is stored: a file with exactly IBACP points passes, and one more
        // refuses the whole file.
        if (b.positions.size() == static_cast<std::size_t>(engine::IBACP)) {
            b.error = "More than 277 background points in the file: Maximum Number of backg. points/pattern: 277";
            b.positions.clear(), b.heights.clear(), b.codes.clear(), b.any_codes = false;
            return b;
        }
        b.positions.push_back(x);
        b.heights.push_back(y);
        b.codes.push_back(code);
        // As all points hold the same count of values, this ends up true either for all of them or
        // for none.
        b.any_codes = b.any_codes || words.size() == 3;
    }
    if (f.unended && !f.lines.back().empty()) b.warning = rd::Unended_Line_Warning(f.name, static_cast<int>(f.lines.size()));
    return b;
}

// ---- Background points

namespace {

constexpr std::string_view Point_Format = "(f12.3)";

// What the page must remember between messages. The row functions take the method from cubic and
// not from the radio button, so the two have to change together, which Set_Method sees to.
struct Points_State {
    bool cubic = false;
    // The codewords the grid's boxes stand for: the stored ones, or an import's.
    std::vector<Real> codes;
};
// The state is built on first use and outlives the page, so a show step has to set both fields or
// the page would start with those of the pattern shown before.
Points_State& Points()
{
    static Points_State s;
    return s;
}

int Point_Count()
{
    int n = 0;
    kit::WDialogGetInteger(res::Points_Count, n);
    return n;
}

// Brings grid rows, labels and codewords to the new count. The codeword list only grows here:
// going from 10 rows to 6 and back to 10 finds the last four codewords again, and Store_Points
// reads no further than the count.
void Set_Point_Rows(int n)
{
    kit::WGridRows(res::Points_Grid, n);
    for (int i = 1; i <= n; ++i) {
        std::string label = std::to_string(i);
        // Pads to three places, so 7 becomes two blanks and a 7 and the labels line up with those
        // above 99.
        if (label.size() < 3) label.insert(0, 3 - label.size(), ' ');
        kit::WGridLabelRow(res::Points_Grid, i, label);
        kit::WGridStateCell(res::Points_Grid, 3, i, Points().cubic ? kit::Field_Read_Only : kit::Field_Enabled);
    }
    if (n > static_cast<int>(Points().codes.size())) Points().codes.resize(static_cast<std::size_t>(n), 0.0f);
}

// Keeps everything that depends on the method in step: the flag, the radio button, the two buttons
// for all codes and the codeword column. Under splines that column is locked, and Store_Points
// then takes the codewords from the state instead of the cells.
void Set_Method(bool cubic)
{
    Points().cubic = cubic;
    kit::WDialogPutRadioButton(cubic ? res::Points_Cubic : res::Points_Linear);
    const int state = cubic ? kit::Field_Disabled : kit::Field_Enabled;
    kit::WDialogFieldState(res::Refine_All, state);
    kit::WDialogFieldState(res::Fix_All, state);
    for (int i = 1; i <= kit::Grid_Rows(res::Points_Grid); ++i)
        kit::WGridStateCell(res::Points_Grid, 3, i, cubic ? kit::Field_Read_Only : kit::Field_Enabled);
}

// The rows from positions, heights and codewords; linear rows as coloured pairs.
void Fill_Points(const std::vector<float>& x, const std::vector<float>& y, const std::vector<Real>& codes)
{
    // Counted once for all rows, since the status of a codeword depends on how often its number
    // occurs in the whole job.
    const Code_Counts counts = Count_Code_Numbers();
    // The positions set the number of rows; heights and codewords are indexed up to it and must be
    // at least as long.
    const int n = static_cast<int>(x.size());
    kit::WDialogPutInteger(res::Points_Count, n);
    // Replaced before the rows are set, because Set_Point_Rows may lengthen this list to the new
    // count.
    Points().codes = codes;
    Set_Point_Rows(n);
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        kit::WGridPutCellReal(res::Points_Grid, 1, i, x[k], Point_Format);
        if (Points().cubic) kit::WGridPutCellReal(res::Points_Grid, 2, i, y[k], Point_Format);
        else Put_Code_Cell(res::Points_Grid, 2, i, y[k], Code_Status(codes[k], counts), Point_Format);
    }
}

void Import_Points()
{
    // An import changes the page alone, and the job follows on OK. Cancelling the file choice or
    // meeting a refused file leaves the rows as they were.
    std::string name = Settings().last_directory + Settings().separator + "*.bgr";
    kit::WSelectFile("Background Input File|*.bgr|", kit::Load_Dialog, name, "Importing Background File");
    if (kit::Exit_State() != kit::Common_OK) return;
    // The field calls name no dialog and act on the current one, so the page is made current again
    // after the file choice and after each message box.
    kit::WDialogSelect(res::Dialog_Background_Points);
    const Background_File b = Read_Background_File(name);
    if (!b.error.empty()) {
        halvane::message_boxes::Error_Message(b.error);
        kit::WDialogSelect(res::Dialog_Background_Points);
        return;
    }
    if (!b.warning.empty()) {
        halvane::message_boxes::Warning_Message(b.warning);
        kit::WDialogSelect(res::Dialog_Background_Points);
    }
    // The method goes first: Fill_Points decides by it how the height cells are drawn and whether
    // the codeword column is open.
    Set_Method(b.any_codes || !b.opened);
    Fill_Points(b.positions, b.heights, b.codes);
}

// OK: every row read first; the job changes only when all of them read and the count fits.
bool Store_Points(int p)
{
    engine::Job_Model& job = Job();
    const int n = Point_Count();
    bool cubic = false;
    {
        int selected = 0;
        // Any selected button other than the linear one counts as splines.
        kit::WDialogGetRadioButton(res::Points_Linear, selected);
        cubic = selected != res::Points_Linear;
    }
    // The same minimum is asked when the user picks the method, but the count can be lowered after
    // that, so it is tested again here.
    if (cubic && n < 5) {
        halvane::message_boxes::Error_Message("You need 5 points as minimum");
        return false;
    }
    if (!cubic && n < 2) {
        halvane::message_boxes::Error_Message("You need 2 points as minimum");
        return false;
    }
    if (n > engine::IBACP) {
        halvane::message_boxes::Error_Message(" Maximum Number of backg. points/pattern: 277");
        return false;
    }
    std::vector<Real> x(static_cast<std::size_t>(n)), y(x.size()), codes(x.size());
    kit::Clear_Error();
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        x[k] = job.Patterns.Bkg_Pos(i, p);
        // The height of point i lies in slot 13 + i of the pattern's parameters: point 1 in slot
        // 14, point 10 in slot 23. The codeword uses the same slot number in its own array, and
        // the show step reads both back that way.
        y[k] = job.Globals.Pattern_Par(13 + i, p);
        // A row beyond the known codewords starts with 0.
        codes[k] = i <= static_cast<int>(Points().codes.size()) ? Points().codes[k] : 0.0f;
        Get_Value_Cell(res::Points_Grid, 1, i, x[k], Point_Format);
        Get_Value_Cell(res::Points_Grid, 2, i, y[k], Point_Format);
        if (!cubic) Get_Code_Cell(res::Points_Grid, 3, i, codes[k]);
    }
    // Leaving here keeps the page open with the job untouched, since the rows so far are only in
    // the local lists.
    if (!Fields_Read()) return false;
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        job.Patterns.Bkg_Pos(i, p) = x[k];
        job.Globals.Pattern_Par(13 + i, p) = y[k];
        job.Globals.Pattern_Par_Code(13 + i, p) = codes[k];
    }
    // One number carries both count and method: 12 spline points are stored as -12, 12 linear ones
    // as 12.
    job.Patterns.Nba(p) = cubic ? -n : n;
    return true;
}

}  // namespace

// Opens the page from the stored count, whose sign gives the method: -8 shows eight spline points,
// 8 shows eight linear ones. With a count of 0 there is nothing to list, and the grid and the two
// buttons for all codes are disabled.
void Show_Background_Points_Page(int p)
{
    engine::Job_Model& job = Job();
    Load_Refinement_Page(res::Dialog_Background_Points,
                         Pattern_Title(job.Patterns.Nba(p) < 1
                                           ? "Interpolation by Cubic splines between a set of Background Points: "
                                           : "Linear interpolation between a set of Background Points: ",
                                       p));
    kit::WDialogColour(res::Points_Count, -1, 0xFFFF00);
    // Counts above what a pattern holds are refused at the spin.
    kit::WDialogRangeInteger(res::Points_Count, 2, engine::IBACP);
    const int nba = job.Patterns.Nba(p);
    // Held to IBACP, so a larger stored count cannot lead the loop past the points a pattern has.
    const int n = std::min(std::abs(nba), engine::IBACP);
    if (n == 0) {
        Points().cubic = true;
        // Drops the codewords left by the page shown before.
        Points().codes.clear();
        kit::WDialogFieldState(res::Points_Grid, kit::Field_Disabled);
        kit::WDialogFieldState(res::Refine_All, kit::Field_Disabled);
        kit::WDialogFieldState(res::Fix_All, kit::Field_Disabled);
    } else {
        Set_Method(nba < 0);
        std::vector<float> x, y;
        std::vector<Real> codes;
        for (int i = 1; i <= n; ++i) {
            x.push_back(job.Patterns.Bkg_Pos(i, p));
            y.push_back(job.Globals.Pattern_Par(13 + i, p));
            codes.push_back(job.Globals.Pattern_Par_Code(13 + i, p));
        }
        Fill_Points(x, y, codes);
    }
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

// The handler closes the page only for button 1, and only when Store_Points has taken the rows; a
// failed check leaves the page open with what was typed.
void Serve_Background_Points_Page(int p)
{
    Serve_Page(res::Dialog_Background_Points, [&](int kind, const kit::Message& m) {
        if (m.win != res::Dialog_Background_Points) return false;
        if (Same_Cell(kind, m) && m.value2 == res::Points_Grid) {
            On_Code_Cell_Clicked(m, 3, Point_Format);
            return false;
        }
        if (kind == kit::Field_Changed && m.value1 == res::Points_Count) {
            Set_Point_Rows(Point_Count());
            return false;
        }
        if (kind == kit::Field_Changed && m.value1 == res::Points_Cubic) {
            if (Point_Count() >= 5) Set_Method(true);
            else halvane::message_boxes::Error_Message("You need 5 points as minimum");
            return false;
        }
        if (kind == kit::Field_Changed && m.value1 == res::Points_Linear) {
            const int n = Point_Count();
            if (n < 2) {
                halvane::message_boxes::Error_Message("You need 2 points as minimum");
                return false;
            }
            Set_Method(false);
            // Coming from splines the height cells are plain, so each one is drawn again as a
            // coloured pair from its own value and the codeword in column 3.
            const Code_Counts counts = Count_Code_Numbers();
            Scratch_State& s = Scratch();
            for (int i = 1; i <= n; ++i) {
                Get_Code_Cell(res::Points_Grid, 3, i, s.codeword);
                // Cleared for each row, so that the test below speaks of this height alone; a
                // height that cannot be read is left as typed.
                kit::Clear_Error();
                kit::WGridGetCellReal(res::Points_Grid, 2, i, s.value);
                if (kit::Info_Error() == kit::Err_None)
                    Put_Code_Cell(res::Points_Grid, 2, i, s.value, Code_Status(s.codeword, counts), Point_Format);
            }
            // An unreadable height met above must not count as an error in a later check of the
            // fields.
            kit::Clear_Error();
            return false;
        }
        if (kind != kit::Push_Button) return false;
        switch (m.value1) {
            case res::Refine_All:
            case res::Fix_All:
                Redraw_Code_Cells(res::Points_Grid, {2}, 1, kit::Grid_Rows(res::Points_Grid),
                                  m.value1 == res::Refine_All ? Status_Refined : Status_Fixed, Point_Format);
                return false;
            case res::Points_Import: Import_Points(); return false;
            case res::Help_Button: Open_Manual("dialog_refpatbackground.htm"); return false;
            case 1: return Store_Points(p);
            default: return false;
        }
    });
}

void Background_Points_Page(int pattern)
{
    Show_Background_Points_Page(pattern);
    Serve_Background_Points_Page(pattern);
}

// ---- Background coefficients

namespace {

constexpr std::string_view Coefficient_Format = "(g12.5)";

// Finds the table entry whose nba equals the pattern's stored value. Null means that the pattern
// has no analytical background of a known kind, and both steps of the page have to allow for that.
const res::Coefficient_Kind* Kind_Of(int p)
{
    for (const res::Coefficient_Kind& k : res::Coefficient_Kinds)
        if (k.nba == Job().Patterns.Nba(p)) return &k;
    return nullptr;
}

// Each shown pair: its grid, value column and slot.
template <typename Visit>
void Walk_Pairs(const res::Coefficient_Kind& k, Visit&& visit)
{
    // Pairs lie side by side in one row, value then codeword: pair 0 takes columns 1 and 2, pair 2
    // takes columns 5 and 6. With a first slot of 20, pair 2 belongs to slot 22. A first slot of 0
    // means that the kind does not use the grid.
    for (int i = 0; i < k.polynomial_pairs && k.polynomial_slot > 0; ++i)
        visit(res::Polynomial_Grid, 2 * i + 1, k.polynomial_slot + i);
    for (const auto& [grid, slot] : {std::pair{res::Debye_Grid_1, k.debye_1_slot}, std::pair{res::Debye_Grid_2, k.debye_2_slot}})
        for (int i = 0; i < 6 && slot > 0; ++i) visit(grid, 2 * i + 1, slot + i);
}

}  // namespace

// Without a known kind the page still opens, with the template's title and no values.
void Show_Background_Coefficients_Page(int p)
{
    engine::Job_Model& job = Job();
    const res::Coefficient_Kind* kind = Kind_Of(p);
    Load_Refinement_Page(res::Dialog_Background_Coefficients,
                         kind ? Pattern_Title(kind->title, p) : res::Coefficients_Template.title);
    for (int grid : {res::Polynomial_Grid, res::Debye_Grid_1, res::Debye_Grid_2}) kit::WGridRows(grid, 1);
    if (const res::Coefficient_Kind* k = kind) {
        if (k->polynomial_slot == 0) kit::WDialogFieldState(res::Polynomial_Grid, kit::Field_Disabled);
        if (k->debye_1_slot == 0) kit::WDialogFieldState(res::Debye_Grid_1, kit::Field_Disabled);
        if (k->debye_2_slot == 0) kit::WDialogFieldState(res::Debye_Grid_2, kit::Field_Disabled);
        // Locks the columns after the last pair in use: with 4 pairs these are columns 9 to 12.
        for (int c = 2 * k->polynomial_pairs + 1; k->polynomial_slot > 0 && c <= 12; ++c)
            kit::WGridStateCell(res::Polynomial_Grid, c, 1, kit::Field_Read_Only);
        if (!k->polynomial_caption.empty()) kit::WDialogPutString(res::Polynomial_Group, k->polynomial_caption);
        if (!k->debye_caption.empty()) kit::WDialogPutString(res::Debye_Group, k->debye_caption);
        const Code_Counts counts = Count_Code_Numbers();
        Walk_Pairs(*k, [&](int grid, int column, int slot) {
            Put_Code_Cell(grid, column, 1, job.Globals.Pattern_Par(slot, p), Code_Status(job.Globals.Pattern_Par_Code(slot, p), counts),
                          Coefficient_Format);
        });
    }
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
}

// Looks the kind up once and uses it for the whole loop, so reading follows the same pairs as the
// show step drew.
void Serve_Background_Coefficients_Page(int p)
{
    engine::Job_Model& job = Job();
    const res::Coefficient_Kind* k = Kind_Of(p);
    Serve_Page(res::Dialog_Background_Coefficients, [&](int kind, const kit::Message& m) {
        if (m.win != res::Dialog_Background_Coefficients) return false;
        if (Same_Cell(kind, m)) {
            On_Code_Cell_Clicked(m, 2, Coefficient_Format);
            return false;
        }
        if (kind != kit::Push_Button) return false;
        if (m.value1 == res::Help_Button) Open_Manual("dialog_refpatbackground.htm");
        if ((m.value1 == res::Refine_All || m.value1 == res::Fix_All) && k) {
            const std::string_view status = m.value1 == res::Refine_All ? Status_Refined : Status_Fixed;
            Walk_Pairs(*k, [&](int grid, int column, int slot) {
                Put_Code_Cell(grid, column, 1, job.Globals.Pattern_Par(slot, p), status, Coefficient_Format);
            });
        }
        if (m.value1 != 1) return false;
        // With no kind there are no pairs to read, so OK simply closes the page.
        if (!k) return true;
        kit::Clear_Error();
        Walk_Pairs(*k, [&](int grid, int column, int slot) {
            Get_Value_Cell(grid, column, 1, job.Globals.Pattern_Par(slot, p), Coefficient_Format);
            // The codeword stands in the column to the right of its value, as Walk_Pairs gives
            // only the value's column.
            Get_Code_Cell(grid, column + 1, 1, job.Globals.Pattern_Par_Code(slot, p));
        });
        if (!Fields_Read()) return false;
        return true;
    });
}

void Background_Coefficients_Page(int pattern)
{
    Show_Background_Coefficients_Page(pattern);
    Serve_Background_Coefficients_Page(pattern);
}

}  // namespace bremtok::editor
