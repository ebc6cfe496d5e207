// The .seq reader and its curve dialog. Block 1 gives the layout: the phase lines counted from
// its GLOBAL_CHI_2 line, four words each, then one line a refined parameter.
#include "plotter/generic/seq_reader.h"

#include <algorithm>
#include <array>

#include "halvane/base/keywords.h"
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

constexpr int Fixed_Quantities = 5;

// The words of a line (quoted ones whole); lines outside the file have none.
std::vector<std::string> Words_Of(const std::vector<std::string>& lines, long long line)
{
    if (line < 1 || line > static_cast<long long>(lines.size())) return {};
    std::array<std::string, 8> dire;
    dire.fill(std::string(Generic_Line_Length, ' '));
    int count = 0;
    strings::Split_Words(lines[static_cast<std::size_t>(line - 1)], dire, count);
    std::vector<std::string> words;
    for (int k = 0; k < std::min(count, static_cast<int>(dire.size())); ++k)
        words.emplace_back(text::Trimmed(dire[static_cast<std::size_t>(k)]));
    if (count > static_cast<int>(dire.size())) words.resize(static_cast<std::size_t>(count));
    // The refinement program writes a parameter's number (I6) right against its name: the
    // digits that open the first word are a word of their own.
    if (words.size() == 3) {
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
    const long long first = g.BlockTable[static_cast<std::size_t>(block - 1)][0];
    return first + (k <= Fixed_Quantities ? k + 3 : 3LL * g.PhaseCount + k);
}

float Word_Value(const std::vector<std::string>& words, std::size_t word)
{
    if (words.size() < word) return 0;
    float v = 0;
    kit::IStringToReal(words[word - 1], v);
    kit::Clear_Error();  // an unreadable word reads as the kit gives it, without a message
    return v;
}

float Quantity_Value(const Generic_Graph_State& g, int block, int k)
{
    return Word_Value(Words_Of(g.FileLines, Quantity_Line(g, block, k)), k == 2 ? 2 : 3);
}

float Quantity_Error(const Generic_Graph_State& g, int block, int k)
{
    return k < 3 ? 0.0f : Word_Value(Words_Of(g.FileLines, Quantity_Line(g, block, k)), 4);
}

}  // namespace

bool Read_Sequential_Lines_Into(const std::vector<std::string>& lines, Generic_Graph_State& g, std::string& message)
{
    auto Fail = [&](const char* m) {
        message = m;
        return false;
    };
    if (!Keep_File_Lines(lines, g, message)) return false;
    const int n = g.LineCount;
    g.BlockTable.clear();
    for (int i = 1; i <= n; ++i)
        if (strings::L_Case(text::Adjust_Left(lines[static_cast<std::size_t>(i - 1)]).substr(0, 7)) == "new_ref")
            g.BlockTable.push_back({i, n});
    g.BlockCount = static_cast<int>(g.BlockTable.size());
    if (g.BlockCount == 0) return Fail("No Sequential Blocks was found!");
    for (std::size_t b = 0; b + 1 < g.BlockTable.size(); ++b) g.BlockTable[b][1] = g.BlockTable[b + 1][0] - 1;
    const int first = g.BlockTable[0][0], last = g.BlockTable[0][1];
    if (g.GraphTitle.trimmed().empty()) {
        std::string rest(Generic_Line_Length, ' ');
        int at = first;
        strings::Find_Key_Text(lines, at, last, "NEW_REFINEMENT", rest);
        g.GraphTitle = rest;
    }
    int parameters = 0, patterns = 0, phases = 0, at = 0;
    if (!One_Key_Number(lines, first, last, "NUMPAR", parameters, at)) return Fail("Error reading the number of Parameters!");
    if (!One_Key_Number(lines, first, last, "N_PATT", patterns, at)) return Fail("Error reading the number of Patterns!");
    if (!One_Key_Number(lines, first, last, "NPHASE", phases, at)) return Fail("Error reading the number of Phases!");
    g.PhaseCount = phases;
    // A count the file cannot hold would size the names past it: its lines are missing.
    if (parameters < 0 || parameters > n) return Fail("Error reading the Plot Parameters!");
    g.QuantityNames.assign(static_cast<std::size_t>(parameters + Fixed_Quantities), {});
    g.QuantityNames[0] = "Temperature";
    g.QuantityNames[1] = "Global Chi**2";
    int names = 2;
    std::array<float, 10> values{};
    std::array<int, 10> ivalues{};
    int count = 0, chi = first;
    strings::Find_Key_Values(lines, chi, last, "GLOBAL_CHI_2", values, ivalues, count);
    for (int p = 1; p <= 3; ++p) {
        const auto words = Words_Of(lines, static_cast<long long>(chi) + p);
        if (words.size() != 4) return Fail("Error reading the Phase Parameters!");
        g.QuantityNames[static_cast<std::size_t>(names++)] = words[1].substr(0, words[1].find(':'));
    }
    for (int p = 1; p <= parameters; ++p) {
        const auto words = Words_Of(lines, static_cast<long long>(chi) + 3LL * phases + p);
        if (words.size() != 4) return Fail("Error reading the Plot Parameters!");
        g.QuantityNames[static_cast<std::size_t>(names++)] = words[1];
    }
    g.QuantityCount = names;
    for (auto* v : {&g.XSelect, &g.YSelect, &g.ErrSelect, &g.MarkerSelect, &g.LegendSelect})
        v->assign(static_cast<std::size_t>(names), 0);
    g.XSelect[0] = 1;
    return true;
}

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
        const auto c = static_cast<std::size_t>(j++);
        g.LegendFlags[c] = Checked(g.LegendSelect, k);
        g.MarkerFlags[c] = Checked(g.MarkerSelect, k);
        g.ErrorBarFlags[c] = Checked(g.ErrSelect, k);
        g.CurveNames[c] = g.QuantityNames[static_cast<std::size_t>(k - 1)].trimmed();
        for (int i = 1; i <= g.BlockCount; ++i) {
            g.YValues(i, static_cast<int>(c) + 1) = Quantity_Value(g, i, k);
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

void Close_Dialog()
{
    kit::WMessageEnable(kit::Field_Changed, false);
    kit::WDialogUnload(res::Dialog_Generic_Plots);
}

}  // namespace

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
    kit::WMessageEnable(kit::Field_Changed, true);
}

bool Serve_Curve_Dialog(Generic_Graph_State& g)
{
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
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
            std::fill(g.XSelect.begin(), g.XSelect.end(), 0);
            g.XSelect[static_cast<std::size_t>(m.row - 1)] = on ? 1 : 0;
            Put_Column(res::Generic_X_Grid, 1, g.XSelect);
        } else if (m.value1 == res::Generic_Y_Grid && m.column == 1 && m.row >= 1 && m.row <= g.QuantityCount) {
            Get_Column(res::Generic_Y_Grid, 1, g.YSelect);
            if (std::count(g.YSelect.begin(), g.YSelect.end(), 1) > Generic_Capacity) {
                boxes::Info_Message("Maximum number of curves attained!");
                g.YSelect[static_cast<std::size_t>(m.row - 1)] = 0;
            }
            Put_Column(res::Generic_Y_Grid, 1, g.YSelect);
        } else if (m.value1 == res::Generic_PolyLine || m.value1 == res::Generic_Histogram || m.value1 == res::Generic_Polar) {
            const int state = m.value1 == res::Generic_PolyLine ? kit::Field_Enabled : kit::Field_Disabled;
            for (int c : {3, 4}) Column_State(res::Generic_Y_Grid, c, g.QuantityCount, state);
        }
    }
    int kind = res::Generic_PolyLine;
    kit::WDialogGetRadioButton(res::Generic_PolyLine, kind);
    g.PlotKind = kind == res::Generic_Histogram ? "histo" : kind == res::Generic_Polar ? "polar" : "polyl";
    std::string t;
    kit::WDialogGetString(res::Generic_Title, t);
    g.GraphTitle = t;
    kit::WDialogGetString(res::Generic_X_Axis, t);
    g.LegendXText = t;
    kit::WDialogGetString(res::Generic_Y_Axis, t);
    g.LegendYText = t;
    Get_Column(res::Generic_X_Grid, 1, g.XSelect);
    Get_Column(res::Generic_Y_Grid, 5, g.LegendSelect);
    if (g.PlotKind == "polyl") {
        Get_Column(res::Generic_Y_Grid, 4, g.MarkerSelect);
        Get_Column(res::Generic_Y_Grid, 3, g.ErrSelect);
    }
    Get_Column(res::Generic_Y_Grid, 1, g.YSelect);
    Close_Dialog();
    Fill_Sequential_Curves(g);
    return true;
}

void Read_Sequential_Summary(const std::string& file, bool read_file, int& failure)
{
    failure = 1;
    Generic_Graph_State fresh = Generic();
    if (read_file) {
        std::vector<std::string> lines;
        std::string message;
        if (!Read_Generic_Lines(file, lines, message) || !Read_Sequential_Lines_Into(lines, fresh, message)) {
            boxes::Error_Message(message);
            return;
        }
    } else if (fresh.QuantityCount < 1 || fresh.BlockCount < 1) {
        return boxes::Error_Message("No Sequential Blocks was found!");
    }
    Open_Curve_Dialog(fresh);
    const bool accepted = Serve_Curve_Dialog(fresh);
    // The tables read and the choices made stay for a Reload, also after Cancel, which keeps
    // the curves shown.
    Generic_Graph_State& g = Generic();
    if (!accepted) {
        fresh.PlotKind = g.PlotKind;
        fresh.CurveCount = g.CurveCount;
        fresh.PointCounts = g.PointCounts;
        fresh.CurveNames = g.CurveNames;
        fresh.LegendFlags = g.LegendFlags, fresh.ErrorBarFlags = g.ErrorBarFlags;
        fresh.MarkerFlags = g.MarkerFlags, fresh.NoLineFlags = g.NoLineFlags;
        fresh.XValues = std::move(g.XValues), fresh.YValues = std::move(g.YValues), fresh.ErrValues = std::move(g.ErrValues);
        g = std::move(fresh);
        return;
    }
    g = std::move(fresh);
    failure = 0;
}

}  // namespace bremtok::pendrake
