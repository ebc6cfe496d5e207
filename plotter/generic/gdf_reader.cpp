// The .gdf reader. A keyword is a line's first word, its value what follows; the points of a set
// are the lines right after its N_POINTS line, read as they stand, each value whole.
#include "plotter/generic/gdf_reader.h"

#include <algorithm>
#include <array>

#include "halvane/base/string_basics.h"
#include "halvane/fitting/message_boxes.h"

namespace bremtok::pendrake {

namespace strings = halvane::strings;

namespace {

namespace rd = halvane::reading;

struct Block {
    int start = 0, end = 0;
};

// The first of lines first..last (1-based) whose first word is the keyword, with what follows
// that word; 0 when none is.
int Keyword_Line(const rd::Text_File& f, int first, int last, std::string_view keyword, std::string_view& rest)
{
    for (int i = std::max(first, 1); i <= std::min(last, static_cast<int>(f.lines.size())); ++i)
        if (rd::Is_Keyword(f.lines[static_cast<std::size_t>(i - 1)], keyword, &rest)) return i;
    return 0;
}

// The text after a keyword of the whole file: blank when no line has it.
std::string Key_Text(const rd::Text_File& f, std::string_view keyword)
{
    std::string_view rest;
    return Keyword_Line(f, 1, static_cast<int>(f.lines.size()), keyword, rest) == 0 ? std::string() : std::string(rest);
}

// The one integer after the keyword on its line; "" when it reads, else the refusal.
std::string Key_Number(const rd::Text_File& f, int line, std::string_view rest, std::string_view keyword, int& value,
                       const rd::Range& range = {})
{
    return rd::Read_Items({f.name, line, rest}, {{value, keyword, range}}, {}, true);
}

// A name written in double quotes is the text between them, blanks and all, as a quoted word
// is read everywhere; a name without them stands as written.
std::string Unquoted(std::string_view name)
{
    const std::string_view t = text::Trimmed(name);
    if (t.size() >= 2 && t.front() == '"' && t.find('"', 1) == t.size() - 1)
        return std::string(t.substr(1, t.size() - 2));
    return std::string(t);
}

// The word of a style line: its first seven characters after the leading blanks, lower case.
std::string Style_Word(const std::string& line)
{
    const std::string word = strings::L_Case(text::Adjust_Left(line).substr(0, 7));
    return std::string(text::Trimmed(word));
}

}  // namespace

bool Read_Generic_Lines_Into(const rd::Text_File& f, Generic_Graph_State& g, std::string& message)
{
    // The system's message, then the layer's refusal under it and the cut a last line may show.
    auto Fail = [&](std::string_view m, const std::string& why = {}) {
        const std::string note = rd::Cut_Note(f);
        message = std::string(m) + (why.empty() ? "" : "\r" + why) + (note.empty() ? "" : "\r" + note);
        return false;
    };
    std::vector<std::string> padded = f.lines;
    for (std::string& l : padded) l.resize(Generic_Line_Length, ' ');
    if (!Keep_File_Lines(padded, g, message)) return false;
    const int n = g.LineCount;
    g.GraphTitle = Key_Text(f, "TITLE");
    int curves = 0;
    std::string_view rest;
    const int plots_line = Keyword_Line(f, 1, n, "N_PLOTS", rest);
    if (plots_line == 0)
        return Fail("Error reading the number of Plots!", "The file " + f.name + " has no N_PLOTS line");
    if (const std::string why = Key_Number(f, plots_line, rest, "N_PLOTS", curves); !why.empty())
        return Fail("Error reading the number of Plots!", why);
    g.CurveCount = curves;
    if (curves < 1) return Fail("Number of plots to draw is zero!");
    g.LegendXText = Key_Text(f, "LEGEND_X");
    g.LegendYText = Key_Text(f, "LEGEND_Y");
    if (const std::string kind = Key_Text(f, "PLOT_TYPE"); !text::Is_Blank(kind))
        g.PlotKind = strings::L_Case(text::Adjust_Left(kind).substr(0, 7)).substr(0, 5);

    // Blocks: "{/" opens the next, "/}" closes the last opened.
    std::array<Block, Generic_Capacity> blocks{};
    int opened = 0;
    for (int i = 1; i <= n; ++i) {
        const std::string head = text::Adjust_Left(f.lines[static_cast<std::size_t>(i - 1)]).substr(0, 2);
        if (head == "{/") {
            if (opened == Generic_Capacity) return Fail("More than 40 data sets in the file!");
            blocks[static_cast<std::size_t>(opened++)].start = i;
        } else if (head == "/}") {
            if (opened == 0) return Fail("A data set is closed by \"/}\" before any \"{/\" opens one!");
            blocks[static_cast<std::size_t>(opened - 1)].end = i;
        }
    }
    int complete = 0;
    for (const Block& b : blocks) {
        if (b.start == 0 && b.end == 0) break;
        if (b.start < b.end) ++complete;
    }
    if (complete != curves) return Fail("Plot information incompatible with the number of curves!");
    const bool pie = g.PlotKind == "piech";

    // Each set's count and the line that holds it, read once.
    std::array<int, Generic_Capacity> counts{}, count_lines{};
    int largest = 0;
    for (int k = 0; k < curves; ++k) {
        const Block& b = blocks[static_cast<std::size_t>(k)];
        const auto s = static_cast<std::size_t>(k);
        count_lines[s] = Keyword_Line(f, b.start + 1, b.end - 1, "N_POINTS", rest);
        if (count_lines[s] == 0) continue;
        if (const std::string why = Key_Number(f, count_lines[s], rest, "N_POINTS", counts[s], rd::Non_Negative_Range);
            !why.empty())
            return Fail("Error in the number of points for this data set", why);
        const int points = counts[s];
        // Checked before the arrays are sized, so no count the file cannot hold sizes them.
        if (points > 0 && static_cast<long long>(count_lines[s]) + points > n)
            return Fail("The data lines of a set run past the end of the file!");
        if (pie && points > Generic_Capacity) return Fail("A pie chart has at most 40 labelled slices!");
        largest = std::max(largest, points);
    }
    if (largest <= 0) return Fail("Error reading the maximum points for curves!");
    Allocate_Generic_Arrays(g, largest, curves);

    g.LegendFlags.fill(false);
    g.ErrorBarFlags.fill(false);
    g.MarkerFlags.fill(false);
    g.NoLineFlags.fill(false);
    constexpr std::size_t Name_Length = 40;
    for (int k = 0; k < curves; ++k) {
        const Block& b = blocks[static_cast<std::size_t>(k)];
        const auto s = static_cast<std::size_t>(k);
        const int set = k + 1;
        const rd::Record start = rd::Line_Of(f, static_cast<std::size_t>(b.start - 1));
        // The name: what follows the marker's word.
        const std::string_view marker = rd::First_Word(start.text);
        const std::string name =
            Unquoted(text::Adjust_Left(start.text.substr(static_cast<std::size_t>(marker.data() - start.text.data()) + marker.size())));
        if (const std::string why = rd::Name_Problem(start, "name", name, Name_Length); !why.empty())
            return Fail("Error reading data!", why);
        g.CurveNames[s] = name;
        if (count_lines[s] == 0)
            return Fail("Error in the number of points for this data set",
                        rd::Where(f.name, b.start) + ": the data set begun here has no N_POINTS line");
        const int line = count_lines[s], points = counts[s];
        g.PointCounts[s] = points;
        std::size_t values = 0;  // of the set's first point: every point holds as many
        for (int i = 1; i <= points; ++i) {
            const rd::Record r = rd::Line_Of(f, static_cast<std::size_t>(line + i - 1));
            std::string why;
            if (!pie) {
                // X, then Y and E when given: a missing Y or E stays 0.
                std::size_t taken = 0;
                why = rd::Read_Items(r, {{g.XValues(i, set), "X"}, {g.YValues(i, set), "Y", {}, true},
                                         {g.ErrValues(i, set), "E", {}, true}},
                                     {}, true, &taken);
                if (why.empty() && i == 1) values = taken;
                if (why.empty() && taken != values)
                    why = rd::Where(f.name, r.line) + ": \"" + std::string(r.text) + "\" holds " + std::to_string(taken) +
                          " values where line " + std::to_string(line + 1) + ", the set's first point, holds " +
                          std::to_string(values);
            } else {
                std::string label;
                why = rd::Read_Items(r, {{g.XValues(i, set), "X"}, {g.YValues(i, set), "Y"}, {label, "label", {}, true}},
                                     {.quotes = true});
                if (why.empty()) why = rd::Name_Problem(r, "label", label, Name_Length);
                if (why.empty()) g.CurveNames[static_cast<std::size_t>(i - 1)] = label;
            }
            if (!why.empty()) return Fail("Error reading data!", why);
        }
        for (int i = b.start + 1; i <= b.end - 1; ++i) {
            const std::string word = Style_Word(f.lines[static_cast<std::size_t>(i - 1)]);
            if (word == "marker") g.MarkerFlags[s] = true;
            if (word == "scatter") g.MarkerFlags[s] = g.NoLineFlags[s] = true;
            if (word == "errbar") g.ErrorBarFlags[s] = true;
            if (word == "legend") g.LegendFlags[s] = true;
        }
    }
    return true;
}

void Read_Generic_Data_File(const std::string& file, int& failure)
{
    failure = 1;
    halvane::reading::Text_File f;
    std::string message;
    Generic_Graph_State fresh = Generic();
    if (!Read_Generic_Text(file, f, message) || !Read_Generic_Lines_Into(f, fresh, message)) {
        halvane::message_boxes::Error_Message(message);
        return;
    }
    Generic() = std::move(fresh);
    failure = 0;
    if (f.unended && !text::Is_Blank(f.lines.back()))
        halvane::message_boxes::Warning_Message(
            halvane::reading::Unended_Line_Warning(f.name, static_cast<int>(f.lines.size())));
}

}  // namespace bremtok::pendrake
