// The .seq reader and its curve dialog. Block 1 gives the layout: the phase lines counted from
// its GLOBAL_CHI_2 line, four words each, then one line a refined parameter.
#include "plotter/generic/seq_reader.h"

#include <algorithm>
#include <array>

#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "resources/pendrake/generic_dialogs.h"

namespace bremtok::pendrake {

namespace strings = halvane::strings;
namespace boxes = halvane::message_boxes;
namespace res = bremtok::resources::pendrake;

namespace {

// Turns a sequential summary into curves in two stages that work on one Generic_Graph_State.
// Reading cuts the lines into blocks, takes the layout and the names from block 1 and checks the
// other blocks against it. After the curve dialog, Fill_Sequential_Curves looks the values up
// again in the stored lines, one point a block. Read_Sequential_Summary runs this on a copy of the
// shared state, so a file that is refused changes nothing shown. Quantities count from 1, and
// these five (temperature, global chi-square, three of the first phase) come before the
// parameters.
constexpr int Fixed_Quantities = 5;

// The words of a line (quoted ones whole); lines outside the file have none.
std::vector<std::string> Words_Of(const std::vector<std::string>& lines, long long line)
{
    // Line numbers are computed from the block layout, so one past the file can arrive here; it
    // gives an empty list instead of a bad index.
    if (line < 1 || line > static_cast<long long>(lines.size())) return {};
    std::array<std::string, 8> dire;
    dire.fill(std::string(Generic_Line_Length, ' '));
    int count = 0;
    strings::Split_Words(lines[static_cast<std::size_t>(line - 1)], dire, count);
    std::vector<std::string> words;
    for (int k = 0; k < std::min(count, static_cast<int>(dire.size())); ++k)
        words.emplace_back(text::Trimmed(dire[static_cast<std::size_t>(k)]));
    // Only 8 words are kept, but the list is filled up with empty ones to the full count, so that
    // the callers' size checks still notice a line that is too long.
    if (count > static_cast<int>(dire.size())) words.resize(static_cast<std::size_t>(count));
    // The refinement program writes a parameter's number (I6) right against its name: the
    // digits that open the first word are a word of their own.
    if (words.size() == 3) {
        // "12Scale 1.5 0.02" splits into three words; digits is 2, so the list becomes 12, Scale,
        // 1.5, 0.02. A first word of digits alone (npos) or with no leading digit (0) stays whole.
        const std::string& first = words[0];
        const std::size_t digits = first.find_first_not_of("0123456789");
        if (digits > 0 && digits != std::string::npos) {
            const std::string name = first.substr(digits);
            words[0] = first.substr(0, digits);
            words.insert(words.begin() + 1, name);
        }
    }
    return words;
}

// The line of quantity k (1-based) in a block, counted from its first line.
long long Quantity_Line(const Generic_Graph_State& g, int block, int k)
{
    // With 2 phases, k = 2 falls on first + 5, k = 5 on first + 8 and k = 6 on first + 12, which
    // skips the three lines of the second phase. PhaseCount must therefore be set before any
    // lookup.
    const long long first = g.BlockTable[static_cast<std::size_t>(block - 1)][0];
    return first + (k <= Fixed_Quantities ? k + 3 : 3LL * g.PhaseCount + k);
}

// A value the reading checked, or 0 where no word stands.
float Word_Value(const std::vector<std::string>& words, std::size_t word)
{
    float v = 0;
    if (words.size() >= word) halvane::reading::Number_Problem(words[word - 1], v);
    return v;
}

// For k = 1 the third word is the temperature of the first pattern; those of further patterns do
// not reach the curves. The GLOBAL_CHI_2 line has its value one word earlier.
float Quantity_Value(const Generic_Graph_State& g, int block, int k)
{
    return Word_Value(Words_Of(g.FileLines, Quantity_Line(g, block, k)), k == 2 ? 2 : 3);
}

// The lines of the temperature and of the global chi-square carry no deviation, so both get 0.
float Quantity_Error(const Generic_Graph_State& g, int block, int k)
{
    return k < 3 ? 0.0f : Word_Value(Words_Of(g.FileLines, Quantity_Line(g, block, k)), 4);
}

}  // namespace

namespace {

namespace rd = halvane::reading;

// The one integer after the first line of first..last (1-based) whose first word is the
// keyword (lines beginning with "!" are remarks); 0 when none is, else its line, with why set
// when its value does not read.
int Key_Count(const rd::Text_File& f, int first, int last, std::string_view keyword, int& value, std::string& why)
{
    std::string_view rest;
    for (int i = first; i <= last && i <= static_cast<int>(f.lines.size()); ++i)
        if (rd::Is_Keyword(f.lines[static_cast<std::size_t>(i - 1)], keyword, &rest)) {
            why = rd::Read_Items({f.name, i, rest}, {{value, keyword, rd::Non_Negative_Range}}, {}, true);
            return i;
        }
    return 0;
}

// Every value of the quantity lines of a block whole, where the curves will take them: "" or
// the refusal naming the file, the line and the word.
std::string Block_Values(const rd::Text_File& f, const Generic_Graph_State& g, int block, int patterns)
{
    const int last = g.BlockTable[static_cast<std::size_t>(block - 1)][1];
    for (int k = 1; k <= g.QuantityCount; ++k) {
        const long long line = Quantity_Line(g, block, k);
        // Without this test a short block would be read on into the next one, whose lines exist
        // and could pass for its own.
        if (line > last) return rd::Where(f.name, last) + ": the block ends before the line of " +
                                std::string(g.QuantityNames[static_cast<std::size_t>(k - 1)].trimmed());
        // f and g.FileLines hold the same lines under the same index: the unpadded text of f
        // serves the messages, the padded one the splitting.
        const rd::Record r = rd::Line_Of(f, static_cast<std::size_t>(line - 1));
        const std::vector<std::string> words = Words_Of(g.FileLines, line);
        // PARVAL, the file's number, then a temperature and a numor each pattern; GLOBAL_CHI_2
        // and its value; else a number, a name, a value and its deviation.
        const std::size_t count = k == 1 ? 2 + 2 * static_cast<std::size_t>(patterns) : k == 2 ? 2 : 4;
        // Starts at the second word: the first is the keyword for k = 1 and 2, and for the other
        // quantities it is checked as a whole number further down.
        for (std::size_t w = 1; w < count; ++w) {
            if (w >= words.size()) return rd::Missing_Item_Refusal(r, static_cast<int>(w) + 1, "");
            if (k > 2 && w == 1) continue;  // the name
            float v = 0;
            if (std::string why = rd::Number_Problem(words[w], v); !why.empty())
                return rd::Refusal(r, static_cast<int>(w) + 1, "", words[w], why);
        }
        // Surplus words are refused as well: with 2 patterns the first quantity's line holds
        // exactly 6, so a seventh contradicts N_PATT.
        if (words.size() > count)
            return rd::Refusal(r, static_cast<int>(count) + 1, "", words[count],
                               "stands past the " + std::to_string(count) + " words the line holds");
        if (k > 2) {
            int number = 0;
            if (std::string why = rd::Number_Problem(words[0], number); !why.empty()) return rd::Refusal(r, 1, "", words[0], why);
        }
    }
    return {};
}

}  // namespace

// Fills g step by step and leaves it partly filled on a refusal, so the caller should pass a copy.
// The order is fixed: block limits, counts, names, and Block_Values last, because it relies on
// BlockTable, PhaseCount, QuantityCount and QuantityNames.
bool Read_Sequential_Lines_Into(const rd::Text_File& f, Generic_Graph_State& g, std::string& message)
{
    // The system's message, the layer's refusal under it and the cut a last line may show.
    auto Fail = [&](std::string_view m, const std::string& why = {}) {
        const std::string note = rd::Cut_Note(f);
        message = std::string(m) + (why.empty() ? "" : "\r" + why) + (note.empty() ? "" : "\r" + note);
        return false;
    };
    std::vector<std::string> lines = f.lines;
    for (std::string& l : lines) l.resize(Generic_Line_Length, ' ');
    if (!Keep_File_Lines(lines, g, message)) return false;
    const int n = g.LineCount;
    g.BlockTable.clear();
    // A block begins where the first seven characters after leading blanks match in either case.
    // Lines before the first such line belong to no block.
    for (int i = 1; i <= n; ++i)
        if (strings::L_Case(text::Adjust_Left(lines[static_cast<std::size_t>(i - 1)]).substr(0, 7)) == "new_ref")
            g.BlockTable.push_back({i, n});
    g.BlockCount = static_cast<int>(g.BlockTable.size());
    if (g.BlockCount == 0) return Fail("No Sequential Blocks was found!");
    for (std::size_t b = 0; b + 1 < g.BlockTable.size(); ++b) g.BlockTable[b][1] = g.BlockTable[b + 1][0] - 1;
    const int first = g.BlockTable[0][0], last = g.BlockTable[0][1];
    // A title already in g is kept, so the file's own title fills only a blank one.
    if (g.GraphTitle.trimmed().empty()) {
        std::string_view rest;
        if (rd::Is_Keyword(f.lines[static_cast<std::size_t>(first - 1)], "NEW_REFINEMENT", &rest)) g.GraphTitle = rest;
    }
    // The counts of every block, each as block 1 gives them: a block of another layout would
    // give its values from other lines.
    int parameters = 0, patterns = 0, phases = 0;
    struct Count {
        std::string_view key, message;
        int* value;
    } const counts[] = {{"NUMPAR", "Error reading the number of Parameters!", &parameters},
                        {"N_PATT", "Error reading the number of Patterns!", &patterns},
                        {"NPHASE", "Error reading the number of Phases!", &phases}};
    for (int b = 1; b <= g.BlockCount; ++b)
        for (const Count& c : counts) {
            const auto& [from, to] = g.BlockTable[static_cast<std::size_t>(b - 1)];
            int value = 0;
            std::string why;
            const int at = Key_Count(f, from, to, c.key, value, why);
            if (at == 0) return Fail(c.message, rd::Where(f.name, from) + ": the block begun here has no " + std::string(c.key) + " line");
            if (!why.empty()) return Fail(c.message, why);
            if (b == 1) *c.value = value;
            else if (value != *c.value)
                return Fail(c.message, rd::Where(f.name, at) + ": " + std::string(c.key) + " " + std::to_string(value) +
                                           " where the first block gives " + std::to_string(*c.value));
        }
    g.PhaseCount = phases;
    // A count the file cannot hold would size the names past it: its lines are missing.
    if (parameters > n) return Fail("Error reading the Plot Parameters!");
    // Room for exactly the names stored below: two fixed ones, three of the first phase and one a
    // parameter.
    g.QuantityNames.assign(static_cast<std::size_t>(parameters + Fixed_Quantities), {});
    g.QuantityNames[0] = "Temperature";
    g.QuantityNames[1] = "Global Chi**2";
    int names = 2;
    // The search stays inside block 1 and stops at last + 1 when no line matches, which the next
    // test catches.
    int chi = first;
    while (chi <= last && !rd::Is_Keyword(f.lines[static_cast<std::size_t>(chi - 1)], "GLOBAL_CHI_2")) ++chi;
    if (chi > last) return Fail("Error reading the Phase Parameters!", rd::Where(f.name, first) + ": the block begun here has no GLOBAL_CHI_2 line");
    // Each quantity's line: its number, name, value and deviation.
    const auto four_words = [&](long long line, std::vector<std::string>& words) {
        words = Words_Of(lines, line);
        if (words.size() == 4) return std::string();
        // Words_Of gives no words for a line outside the file, so such a line also gets this far
        // and must be turned away before f.lines is indexed with it.
        if (line < 1 || line > n) return "The file " + f.name + " ends before its line " + std::to_string(line);
        return rd::Where(f.name, static_cast<int>(line)) + ": \"" + std::string(text::Trimmed(f.lines[static_cast<std::size_t>(line - 1)])) +
               "\" holds " + std::to_string(words.size()) + " words where a quantity's line holds 4 (number, name, value, deviation)";
    };
    std::vector<std::string> words;
    // Only the first phase gives quantities. Names are counted from the GLOBAL_CHI_2 line, values
    // from the block's first line; the two agree when GLOBAL_CHI_2 stands five lines below the
    // first.
    for (int p = 1; p <= 3; ++p) {
        if (const std::string why = four_words(static_cast<long long>(chi) + p, words); !why.empty())
            return Fail("Error reading the Phase Parameters!", why);
        // The name ends before a colon; without one, find gives npos and the whole word is kept.
        g.QuantityNames[static_cast<std::size_t>(names++)] = words[1].substr(0, words[1].find(':'));
    }
    for (int p = 1; p <= parameters; ++p) {
        // With 2 phases the first parameter stands 7 lines below GLOBAL_CHI_2, the same line that
        // Quantity_Line gives for k = 6.
        if (const std::string why = four_words(static_cast<long long>(chi) + 3LL * phases + p, words); !why.empty())
            return Fail("Error reading the Plot Parameters!", why);
        g.QuantityNames[static_cast<std::size_t>(names++)] = words[1];
    }
    g.QuantityCount = names;
    // All blocks are checked now because the later lookup cannot report anything: Word_Value gives
    // a plain 0 for a missing word.
    for (int b = 1; b <= g.BlockCount; ++b)
        if (const std::string why = Block_Values(f, g, b, patterns); !why.empty()) return Fail("Error reading the Plot Parameters!", why);
    // Former ticks are dropped with each reading, since their positions refer to the quantities of
    // the tables just replaced.
    for (auto* v : {&g.XSelect, &g.YSelect, &g.ErrSelect, &g.MarkerSelect, &g.LegendSelect})
        v->assign(static_cast<std::size_t>(names), 0);
    // The temperature is the abscissa until another quantity is ticked.
    g.XSelect[0] = 1;
    return true;
}

// Expects at most 40 ticks in YSelect, as the name and flag arrays have 40 places;
// Serve_Curve_Dialog keeps to that limit. Curves follow the order of the quantities: ticks on 3
// and 6 give curves 1 and 2.
void Fill_Sequential_Curves(Generic_Graph_State& g)
{
    const auto Checked = [](const std::vector<int>& v, int k) { return v[static_cast<std::size_t>(k - 1)] != 0; };
    int abscissa = 0, curves = 0;
    for (int k = 1; k <= g.QuantityCount; ++k) {
        if (abscissa == 0 && Checked(g.XSelect, k)) abscissa = k;
        if (Checked(g.YSelect, k)) ++curves;
    }
    g.CurveCount = curves;
    g.PointCounts.fill(g.BlockCount);
    Allocate_Generic_Arrays(g, g.BlockCount, curves);
    for (int i = 1; i <= g.BlockCount; ++i) {
        // With no X quantity ticked the block number is the abscissa: 1, 2, 3 and so on. Each
        // curve gets the same x values.
        const float x = abscissa == 0 ? static_cast<float>(i) : Quantity_Value(g, i, abscissa);
        for (int j = 1; j <= curves; ++j) g.XValues(i, j) = x;
    }
    g.LegendFlags.fill(false);
    g.ErrorBarFlags.fill(false);
    g.MarkerFlags.fill(false);
    g.NoLineFlags.fill(false);
    int j = 0;
    for (int k = 1; k <= g.QuantityCount && j < curves; ++k) {
        if (!Checked(g.YSelect, k)) continue;
        // c counts from 0 for the flags and names, while the value arrays count from 1, hence the
        // c + 1 below.
        const auto c = static_cast<std::size_t>(j++);
        g.LegendFlags[c] = Checked(g.LegendSelect, k);
        g.MarkerFlags[c] = Checked(g.MarkerSelect, k);
        g.ErrorBarFlags[c] = Checked(g.ErrSelect, k);
        g.CurveNames[c] = g.QuantityNames[static_cast<std::size_t>(k - 1)].trimmed();
        for (int i = 1; i <= g.BlockCount; ++i) {
            g.YValues(i, static_cast<int>(c) + 1) = Quantity_Value(g, i, k);
            // Deviations are stored whether or not error bars were ticked; the choice itself is in
            // ErrorBarFlags.
            g.ErrValues(i, static_cast<int>(c) + 1) = Quantity_Error(g, i, k);
        }
    }
}

namespace {

void Put_Column(int grid, int column, const std::vector<int>& marks)
{
    for (std::size_t r = 0; r < marks.size(); ++r)
        kit::WGridPutCellCheckBox(grid, column, static_cast<int>(r) + 1, marks[r] != 0);
}

// The size of marks decides how many rows are read, so the list must be sized beforehand; an empty
// one reads nothing.
void Get_Column(int grid, int column, std::vector<int>& marks)
{
    for (std::size_t r = 0; r < marks.size(); ++r) {
        bool on = false;
        kit::WGridGetCellCheckBox(grid, column, static_cast<int>(r) + 1, on);
        marks[r] = on ? 1 : 0;
    }
}

void Column_State(int grid, int column, int rows, int state)
{
    for (int r = 1; r <= rows; ++r) kit::WGridStateCell(grid, column, r, state);
}

// Undoes what Open_Curve_Dialog set up. Whatever is wanted from the fields has to be fetched
// before this call.
void Close_Dialog()
{
    kit::WMessageEnable(kit::Field_Changed, false);
    kit::WDialogUnload(res::Dialog_Generic_Plots);
}

}  // namespace

// Column 1 of both grids is the tick and column 2 the name; the Y grid adds error bars (3),
// markers (4) and legend (5). Serve_Curve_Dialog relies on the same numbers.
void Open_Curve_Dialog(const Generic_Graph_State& g)
{
    kit::WDialogLoad(res::Dialog_Generic_Plots);
    kit::WDialogPutRadioButton(res::Generic_PolyLine);
    kit::WDialogPutString(res::Generic_Title, g.GraphTitle.trimmed());
    if (!g.LegendXText.trimmed().empty()) kit::WDialogPutString(res::Generic_X_Axis, g.LegendXText.trimmed());
    if (!g.LegendYText.trimmed().empty()) kit::WDialogPutString(res::Generic_Y_Axis, g.LegendYText.trimmed());
    const int rows = std::max(g.QuantityCount, 4);
    for (int grid : {res::Generic_X_Grid, res::Generic_Y_Grid}) {
        kit::WGridRows(grid, rows);
        for (int k = 1; k <= g.QuantityCount; ++k)
            kit::WGridPutCellString(grid, 2, k, g.QuantityNames[static_cast<std::size_t>(k - 1)].trimmed());
        const int columns = grid == res::Generic_X_Grid ? 2 : 5;
        // Rows that only fill the grid up to 4 have no quantity behind them, so they are disabled.
        for (int r = g.QuantityCount + 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) kit::WGridStateCell(grid, c, r, kit::Field_Disabled);
    }
    const bool polyline = g.PlotKind == "polyl";
    if (!polyline)
        for (int c : {3, 4}) Column_State(res::Generic_Y_Grid, c, g.QuantityCount, kit::Field_Disabled);
    Put_Column(res::Generic_X_Grid, 1, g.XSelect);
    Put_Column(res::Generic_Y_Grid, 1, g.YSelect);
    Put_Column(res::Generic_Y_Grid, 5, g.LegendSelect);
    if (polyline) {
        Put_Column(res::Generic_Y_Grid, 4, g.MarkerSelect);
        Put_Column(res::Generic_Y_Grid, 3, g.ErrSelect);
    }
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    // Enabled last, when the grids are filled; the live handling of ticks and plot kind in
    // Serve_Curve_Dialog depends on these messages.
    kit::WMessageEnable(kit::Field_Changed, true);
}

// Runs its own message loop until button 1 accepts, or button 2 or a close request cancels. X and
// Y ticks go into g as they are made, the rest only on acceptance, so after a cancel g has the new
// ticks but its former texts and kind.
bool Serve_Curve_Dialog(Generic_Graph_State& g)
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        // Messages of other windows are taken from the queue and dropped while the dialog is open.
        if (m.win != res::Dialog_Generic_Plots) continue;
        if (kind == kit::Close_Request || (kind == kit::Push_Button && m.value1 == 2)) {
            Close_Dialog();
            return false;
        }
        if (kind == kit::Push_Button && m.value1 == 1) {
            std::vector<int> y(g.YSelect.size(), 0);
            Get_Column(res::Generic_Y_Grid, 1, y);
            if (std::count(y.begin(), y.end(), 1) == 0) {
                // No curve to draw: the dialog stays for a choice.
                boxes::Info_Message("Check at least one quantity for the Y axis!");
                continue;
            }
            break;
        }
        if (kind != kit::Field_Changed) continue;
        if (m.value1 == res::Generic_X_Grid && m.row >= 1 && m.row <= g.QuantityCount) {
            bool on = false;
            kit::WGridGetCellCheckBox(res::Generic_X_Grid, 1, m.row, on);
            // Makes the X ticks exclusive: all marks are cleared, the changed row gets its state
            // and the grid is rewritten. Unticking the row leaves none, and the block number then
            // serves as abscissa.
            std::fill(g.XSelect.begin(), g.XSelect.end(), 0);
            g.XSelect[static_cast<std::size_t>(m.row - 1)] = on ? 1 : 0;
            Put_Column(res::Generic_X_Grid, 1, g.XSelect);
        } else if (m.value1 == res::Generic_Y_Grid && m.column == 1 && m.row >= 1 && m.row <= g.QuantityCount) {
            Get_Column(res::Generic_Y_Grid, 1, g.YSelect);
            // On the 41st tick the row just changed is taken back in the list, and the write below
            // takes it back in the grid.
            if (std::count(g.YSelect.begin(), g.YSelect.end(), 1) > Generic_Capacity) {
                boxes::Info_Message("Maximum number of curves attained!");
                g.YSelect[static_cast<std::size_t>(m.row - 1)] = 0;
            }
            Put_Column(res::Generic_Y_Grid, 1, g.YSelect);
        } else if (m.value1 == res::Generic_PolyLine || m.value1 == res::Generic_Histogram || m.value1 == res::Generic_Polar) {
            // Error bars and markers (columns 3 and 4) can be ticked for a polyline only.
            const int state = m.value1 == res::Generic_PolyLine ? kit::Field_Enabled : kit::Field_Disabled;
            for (int c : {3, 4}) Column_State(res::Generic_Y_Grid, c, g.QuantityCount, state);
        }
    }
    int kind = res::Generic_PolyLine;
    kit::WDialogGetRadioButton(res::Generic_PolyLine, kind);
    // An answer other than histogram or polar counts as polyline.
    g.PlotKind = kind == res::Generic_Histogram ? "histo" : kind == res::Generic_Polar ? "polar" : "polyl";
    std::string t;
    kit::WDialogGetString(res::Generic_Title, t);
    g.GraphTitle = t;
    kit::WDialogGetString(res::Generic_X_Axis, t);
    g.LegendXText = t;
    kit::WDialogGetString(res::Generic_Y_Axis, t);
    g.LegendYText = t;
    // The grids are read once more while the dialog is still loaded; legend, marker and error bar
    // ticks are fetched nowhere else.
    Get_Column(res::Generic_X_Grid, 1, g.XSelect);
    Get_Column(res::Generic_Y_Grid, 5, g.LegendSelect);
    // For the other kinds these two lists keep the marks they had.
    if (g.PlotKind == "polyl") {
        Get_Column(res::Generic_Y_Grid, 4, g.MarkerSelect);
        Get_Column(res::Generic_Y_Grid, 3, g.ErrSelect);
    }
    Get_Column(res::Generic_Y_Grid, 1, g.YSelect);
    Close_Dialog();
    Fill_Sequential_Curves(g);
    return true;
}

bool Read_Sequential_File(const std::string& file, Generic_Graph_State& g)
{
    rd::Text_File f;
    std::string message;
    // The blocks are looked for only once the text has been read; whichever step refuses has set
    // the message shown.
    if (!Read_Generic_Text(file, f, message) || !Read_Sequential_Lines_Into(f, g, message)) {
        boxes::Error_Message(message);
        return false;
    }
    // Given only after a successful reading: a last line without its line end may have been cut
    // although its values still read as numbers.
    if (f.unended && !text::Is_Blank(f.lines.back()))
        boxes::Warning_Message(rd::Unended_Line_Warning(f.name, static_cast<int>(f.lines.size())));
    return true;
}

void Read_Sequential_Summary(const std::string& file, bool read_file, int& failure)
{
    // Set first so that the early returns and a cancel report 1; only an accepted dialog brings it
    // to 0.
    failure = 1;
    Generic_Graph_State fresh = Generic();
    if (read_file) {
        if (!Read_Sequential_File(file, fresh)) return;
    } else if (fresh.QuantityCount < 1 || fresh.BlockCount < 1) {
        return boxes::Error_Message("No Sequential Blocks was found!");
    }
    Open_Curve_Dialog(fresh);
    const bool accepted = Serve_Curve_Dialog(fresh);
    // The tables read and the choices made stay for a Reload, also after Cancel, which keeps
    // the curves shown.
    Generic_Graph_State& g = Generic();
    // After a cancel, the fields that make up the curves shown are taken back from g into fresh,
    // so that replacing g changes only the tables, ticks and texts.
    if (!accepted) {
        fresh.PlotKind = g.PlotKind;
        fresh.CurveCount = g.CurveCount;
        fresh.PointCounts = g.PointCounts;
        fresh.CurveNames = g.CurveNames;
        fresh.LegendFlags = g.LegendFlags, fresh.ErrorBarFlags = g.ErrorBarFlags;
        fresh.MarkerFlags = g.MarkerFlags, fresh.NoLineFlags = g.NoLineFlags;
        // The arrays can be moved out of g because the next statement overwrites it.
        fresh.XValues = std::move(g.XValues), fresh.YValues = std::move(g.YValues), fresh.ErrValues = std::move(g.ErrValues);
        g = std::move(fresh);
        return;
    }
    g = std::move(fresh);
    failure = 0;
}

}  // namespace bremtok::pendrake
