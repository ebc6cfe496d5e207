// The .gdf reader. Keywords stand anywhere in a line, their value after the word that holds
// them; the points of a set are the lines right after its N_POINTS line, read as they stand.
#include "plotter/generic/gdf_reader.h"

#include <algorithm>
#include <array>

#include "halvane/base/keywords.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/fitting/message_boxes.h"

namespace bremtok::pendrake {

namespace strings = halvane::strings;

namespace {

struct Block {
    int start = 0, end = 0;
};

// A word of a pie's data line taken off as a real.
bool Next_Real(std::string& rest, float& value)
{
    std::string word(64, ' ');
    strings::Cut_String(rest, nullptr, &word);
    std::array<float, 1> v{};
    std::array<int, 1> iv{};
    int count = 0;
    strings::GETNUM(word, v, iv, count);
    value = v[0];
    return count == 1 && !strings::String_Error;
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

// The label of a pie's slice: the next word of its data line, or the whole of a quoted one.
std::string Next_Label(const std::string& rest)
{
    const std::string left = text::Adjust_Left(rest);
    const std::size_t close = left.empty() || left[0] != '"' ? std::string::npos : left.find('"', 1);
    if (close != std::string::npos) return left.substr(1, close - 1);
    std::string words = rest, label(40, ' ');
    strings::Cut_String(words, nullptr, &label);
    return label;
}

// The word of a style line: its first seven characters after the leading blanks, lower case.
std::string Style_Word(const std::string& line)
{
    const std::string word = strings::L_Case(text::Adjust_Left(line).substr(0, 7));
    return std::string(text::Trimmed(word));
}

}  // namespace

bool Read_Generic_Lines_Into(const std::vector<std::string>& lines, Generic_Graph_State& g, std::string& message)
{
    auto Fail = [&](const char* m) {
        message = m;
        return false;
    };
    if (!Keep_File_Lines(lines, g, message)) return false;
    const int n = g.LineCount;
    std::string rest(Generic_Line_Length, ' ');
    int at = 1;
    strings::Find_Key_Text(lines, at, n, "TITLE", rest);
    g.GraphTitle = rest;
    int curves = 0;
    if (!One_Key_Number(lines, 1, n, "N_PLOTS", curves, at)) return Fail("Error reading the number of Plots!");
    g.CurveCount = curves;
    if (curves < 1) return Fail("Number of plots to draw is zero!");
    at = 1;
    strings::Find_Key_Text(lines, at, n, "LEGEND_X", rest);
    g.LegendXText = rest;
    at = 1;
    strings::Find_Key_Text(lines, at, n, "LEGEND_Y", rest);
    g.LegendYText = rest;
    at = 1;
    strings::Find_Key_Text(lines, at, n, "PLOT_TYPE", rest);
    if (!text::Is_Blank(rest)) g.PlotKind = strings::L_Case(text::Adjust_Left(rest).substr(0, 7)).substr(0, 5);

    // Blocks: "{/" opens the next, "/}" closes the last opened.
    std::array<Block, Generic_Capacity> blocks{};
    int opened = 0;
    for (int i = 1; i <= n; ++i) {
        const std::string head = text::Adjust_Left(lines[static_cast<std::size_t>(i - 1)]).substr(0, 2);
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

    int largest = 0;
    for (int k = 0; k < curves; ++k) {
        const Block& b = blocks[static_cast<std::size_t>(k)];
        int points = 0, line = 0;
        if (!One_Key_Number(lines, b.start + 1, b.end - 1, "N_POINTS", points, line)) continue;
        // Checked before the arrays are sized, so no count the file cannot hold sizes them.
        if (points > 0 && static_cast<long long>(line) + points > n)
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
    for (int k = 0; k < curves; ++k) {
        const Block& b = blocks[static_cast<std::size_t>(k)];
        const int set = k + 1;
        at = b.start;
        strings::Find_Key_Text(lines, at, b.end - 1, "{/", rest);
        g.CurveNames[static_cast<std::size_t>(k)] = Unquoted(rest);
        int points = 0, line = 0;
        if (!One_Key_Number(lines, b.start + 1, b.end - 1, "N_POINTS", points, line))
            return Fail("Error in the number of points for this data set");
        g.PointCounts[static_cast<std::size_t>(k)] = points;
        for (int i = 1; i <= points; ++i) {
            const std::string& data = lines[static_cast<std::size_t>(line + i - 1)];
            if (!pie) {
                std::array<float, 3> v{};
                std::array<int, 3> iv{};
                int count = 0;
                strings::GETNUM(data, v, iv, count);
                if (count < 1) return Fail("Error reading data!");
                g.XValues(i, set) = v[0];
                if (count >= 2) g.YValues(i, set) = v[1];
                if (count >= 3) g.ErrValues(i, set) = v[2];
            } else {
                std::string words = data;
                float x = 0, y = 0;
                if (!Next_Real(words, x) || !Next_Real(words, y)) return Fail("Error reading data!");
                g.XValues(i, set) = x;
                g.YValues(i, set) = y;
                g.CurveNames[static_cast<std::size_t>(i - 1)] = Next_Label(words);
            }
        }
        for (int i = b.start + 1; i <= b.end - 1; ++i) {
            const std::string word = Style_Word(lines[static_cast<std::size_t>(i - 1)]);
            const auto s = static_cast<std::size_t>(k);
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
    std::vector<std::string> lines;
    std::string message;
    Generic_Graph_State fresh = Generic();
    if (!Read_Generic_Lines(file, lines, message) || !Read_Generic_Lines_Into(lines, fresh, message)) {
        halvane::message_boxes::Error_Message(message);
        return;
    }
    Generic() = std::move(fresh);
    failure = 0;
}

}  // namespace bremtok::pendrake
