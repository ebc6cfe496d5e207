// The generic graphs mode's state and its resets.
#include "plotter/generic/generic_state.h"

#include <array>

#include "halvane/base/keywords.h"

namespace bremtok::pendrake {

namespace strings = halvane::strings;

// Holds the mode's one state object and gives the readers their common steps. The object is built
// on the first call of Generic(), and later calls hand out the same one by reference, so a change
// made through it is seen by the next caller. Read_Generic_Text does the reading and the refusals,
// and Read_Generic_Lines adds the padding; both fill only what the caller passes in.
Generic_Graph_State& Generic()
{
    static Generic_Graph_State state;
    return state;
}

// The value arrays and the file tables keep their contents; CurveCount 0 says that no data set is
// in use.
void Reset_Generic_State()
{
    Generic_Graph_State& g = Generic();
    g.PlotKind = "polyl";
    g.LegendFlags.fill(false);
    g.ErrorBarFlags.fill(false);
    g.MarkerFlags.fill(false);
    g.NoLineFlags.fill(false);
    g.CurveNames.fill({});
    g.CurveCount = 0;
    g.PointCounts.fill(0);
    g.GraphTitle = "";
    g.LegendXText = "";
    g.LegendYText = "";
    g.CurrentFile = "";
}

void Free_Generic_Tables()
{
    Generic_Graph_State& g = Generic();
    g.QuantityNames.clear();
    g.QuantityCount = 0;
    g.BlockTable.clear();
    g.BlockCount = 0;
    g.FileLines.clear();
    g.LineCount = 0;
    for (auto* v : {&g.XSelect, &g.YSelect, &g.ErrSelect, &g.MarkerSelect, &g.LegendSelect}) v->clear();
}

void Allocate_Generic_Arrays(Generic_Graph_State& g, int points, int sets)
{
    for (auto* a : {&g.XValues, &g.YValues, &g.ErrValues}) {
        // An array of an earlier file may have another shape, so it is released before it is sized
        // anew.
        a->deallocate();
        a->allocate(points, sets);
        a->fill(0.0f);
    }
}

bool Read_Generic_Text(const std::string& file, halvane::reading::Text_File& f, std::string& message)
{
    namespace rd = halvane::reading;
    const std::string_view none = "No lines could be read";
    if (const std::string why = rd::Read_Text_File(file, f); !why.empty()) {
        message = std::string(none) + "\r" + why;
        return false;
    }
    if (f.lines.empty()) {
        message = std::string(none) + "\rThe file " + f.name + " is empty";
        return false;
    }
    for (std::size_t k = 0; k < f.lines.size(); ++k)
        if (const std::string why = rd::Name_Problem(rd::Line_Of(f, k), "line", f.lines[k], Generic_Line_Length);
            !why.empty()) {
            message = why;
            return false;
        }
    return true;
}

bool Read_Generic_Lines(const std::string& file, std::vector<std::string>& lines, std::string& message)
{
    halvane::reading::Text_File f;
    if (!Read_Generic_Text(file, f, message)) return false;
    lines = std::move(f.lines);
    // This only lengthens: a line over 132 characters has been refused above, so an 80-character
    // line gains 52 blanks and nothing is cut.
    for (std::string& l : lines) l.resize(Generic_Line_Length, ' ');
    return true;
}

bool Keep_File_Lines(const std::vector<std::string>& lines, Generic_Graph_State& g, std::string& message)
{
    if (lines.empty()) {
        message = "No lines could be read";
        return false;
    }
    g.FileLines = lines;
    g.LineCount = static_cast<int>(lines.size());
    return true;
}

bool One_Key_Number(const std::vector<std::string>& lines, int first, int last, std::string_view keyword, int& value,
                    int& line)
{
    std::array<float, 10> values{};
    std::array<int, 10> ivalues{};
    int count = 0;
    line = first;
    strings::Find_Key_Values(lines, line, last, keyword, values, ivalues, count);
    // Set whatever the count is, so value may be used only when the result is true.
    value = ivalues[0];
    return count == 1;
}

}  // namespace bremtok::pendrake
