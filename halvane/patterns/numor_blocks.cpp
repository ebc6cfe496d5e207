#include "halvane/patterns/numor_blocks.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/patterns/numor_records.h"

namespace halvane::patterns {

namespace {

constexpr std::array<char, 7> Letters{'R', 'A', 'S', 'F', 'I', 'J', 'V'};

// Type of the marker line (1..7), 0 for any other line.
int Marker_Type(std::string_view line)
{
    if (line.size() < 10) return 0;
    for (int t = 0; t < 7; ++t)
        if (line.substr(0, 10) == std::string(10, Letters[static_cast<std::size_t>(t)])) return t + 1;
    return 0;
}

// Line i (from 1), blank past the array.
std::string_view Line_At(std::span<const std::string> lines, int i)
{
    if (i < 1 || static_cast<std::size_t>(i) > lines.size()) return {};
    return lines[static_cast<std::size_t>(i - 1)];
}

int Lines_In_Use(std::span<const std::string> lines, int nlines)
{
    return std::clamp(nlines, 0, static_cast<int>(std::min<std::size_t>(lines.size(), 1u << 30)));
}

void Reset_Block_State(bool ints, bool reals)
{
    Block_Text.clear();
    N_Block_Text = 0;
    if (ints) {
        Block_Ints.clear();
        N_Block_Ints = 0;
    }
    if (reals) {
        Block_Reals.clear();
        N_Block_Reals = 0;
    }
}

// The marker check of every block reader; false after setting the block's message.
bool Marker_Ok(std::span<const std::string> lines, int first, Numor_Block type)
{
    if (Marker_Type(Line_At(lines, first)) == type) return true;
    Set_Numor_Error(std::string(" A bad Block ") + Letters[type - 1] + "-Type has been found");
    return false;
}

// The refusal of a value of line i: the system's words, then the layer's refusal.
std::string Unreadable_Message(int i, std::string_view refusal)
{
    return " Unreadable numbers at line " + std::to_string(i + Numor_Line_Offset) + " of the numor\n => " + std::string(refusal);
}

// The values of a counts line, up to ten in its (10i8) fields, of which the first `required` are
// the block's (the others may be left out for 0). Such values never fill their eight columns:
// they are read by words, so that one written wider than its field is refused whole rather than
// read as two. False after setting the error, which the numor readers find in Cut_Block_Message
// too (the next block's reading clears the pair).
bool Read_Ten_Integers(std::span<const std::string> lines, int i, std::array<int, 10>& v, int required)
{
    v.fill(0);
    std::array<reading::Item, 10> items{
        reading::Item{v[0], ""}, reading::Item{v[1], ""}, reading::Item{v[2], ""}, reading::Item{v[3], ""},
        reading::Item{v[4], ""}, reading::Item{v[5], ""}, reading::Item{v[6], ""}, reading::Item{v[7], ""},
        reading::Item{v[8], ""}, reading::Item{v[9], ""}};
    for (int k = required; k < 10; ++k) items[static_cast<std::size_t>(k)].optional = true;
    const std::string refusal =
        reading::Read_Items({Numor_Text().name, i + Numor_Line_Offset, Line_At(lines, i)}, items, {.commas = false}, true);
    if (refusal.empty()) return true;
    Set_Numor_Error(Unreadable_Message(i, refusal));
    if (Cut_Block_Message.empty()) Cut_Block_Message = Unreadable_Message(i, refusal);
    return false;
}

// Copies n_t text lines after the counts line. checked: a line past the block end stops with
// the message; unchecked readers still stop at the end of the file.
bool Copy_Text(std::span<const std::string> lines, int first, int last, int n_t, bool checked,
               std::string_view past_message)
{
    if (n_t <= 0) return true;
    const int available = std::max(0, static_cast<int>(lines.size()) - (first + 1));
    const int room = checked ? std::clamp(last - first - 1, 0, available) : available;
    Block_Text.assign(static_cast<std::size_t>(std::min(n_t, room)), std::string(Numor_Line_Length, ' '));
    N_Block_Text = static_cast<int>(Block_Text.size());
    for (int i = 1; i <= n_t; ++i) {
        if (i > room) {
            if (checked) {
                const std::string message = std::string(past_message) + "\n => " +
                                            reading::Where(Numor_Text().name, first + 1 + Numor_Line_Offset) +
                                            ": the counts line gives " + std::to_string(n_t) + " text lines, the block holds " +
                                            std::to_string(room);
                Set_Numor_Error(message);
                if (Cut_Block_Message.empty()) Cut_Block_Message = message;
            }
            return !checked;
        }
        Block_Text[static_cast<std::size_t>(i - 1)] = text::Pad(Line_At(lines, first + 1 + i), Numor_Line_Length);
    }
    return true;
}

// The data lines of an F, I or J block: per_line values a line, the last line the remainder, in
// fields of equal width read through the layer (a field blank, cut, wider than its columns or
// holding two values is refused, a word past the line's values too), the reals with decimals
// implied digits after a point not written.
template <typename T>
void Read_Data_Lines(std::span<const std::string> lines, int first, int last, int n, int n_t, int per_line,
                     std::vector<T>& values, int decimals)
{
    if (n <= 0) return;
    values.assign(static_cast<std::size_t>(n), T{});
    const int end = std::min(last, static_cast<int>(lines.size()));
    const int width = static_cast<int>(Numor_Line_Length) / per_line;
    std::size_t next = 0;
    std::vector<reading::Column> columns;
    for (int i = first + n_t + 2; i <= end && next < values.size(); ++i) {
        const std::size_t needed = std::min(static_cast<std::size_t>(per_line), values.size() - next);
        columns.clear();
        for (std::size_t k = 0; k < needed; ++k)
            columns.push_back({values[next + k], width, std::is_floating_point_v<T> ? decimals : 0});
        const std::string refusal =
            reading::Read_Columns({Numor_Text().name, i + Numor_Line_Offset, Line_At(lines, i)}, columns, true);
        if (!refusal.empty()) {
            const std::string message = Unreadable_Message(i, refusal);
            Set_Numor_Error(message);
            if (Cut_Block_Message.empty()) Cut_Block_Message = message;
            return;
        }
        next += needed;
    }
    // A file cut within the block: the counts it lacks are no zeros. The next block's reading
    // clears the error pair, so the numor readers find it in Cut_Block_Message too.
    if (next < values.size()) {
        const std::string message = " The numor ends within a block of " + std::to_string(n) + " values: " +
                                    std::to_string(next) + " of them are in the file\n => " +
                                    reading::Where(Numor_Text().name, end + 1 + Numor_Line_Offset) +
                                    ": the block ends before this line, before its value " + std::to_string(next + 1);
        Set_Numor_Error(message);
        if (Cut_Block_Message.empty()) Cut_Block_Message = message;
    }
}

// The counts line's first two fields (values and text lines) with the value count checked.
bool Read_Value_Counts(std::span<const std::string> lines, int first, int& n, int& n_t)
{
    std::array<int, 10> c{};
    // A file cut within or after the marker: the block's values are missing, not none.
    if (first + 1 > static_cast<int>(lines.size()) || text::Is_Blank(Line_At(lines, first + 1))) {
        const std::string message = " The numor ends after the marker of the block at line " + std::to_string(first);
        Set_Numor_Error(message);
        if (Cut_Block_Message.empty()) Cut_Block_Message = message;
        return false;
    }
    if (!Read_Ten_Integers(lines, first + 1, c, 2)) return false;
    n = c[0];
    n_t = c[1];
    if (n > Max_Block_Values) {
        Set_Numor_Error(" Too many values in a block of the numor (more than 50000000)");
        return false;
    }
    return true;
}

}  // namespace

reading::Text_File& Numor_Text()
{
    static reading::Text_File file;
    return file;
}

void Count_Numor_Blocks(std::span<const std::string> lines, int nlines)
{
    Block_Counts.fill(0);
    const int n = Lines_In_Use(lines, nlines);
    for (int i = 1; i <= n; ++i)
        if (const int t = Marker_Type(Line_At(lines, i)); t > 0) ++Block_Counts[static_cast<std::size_t>(t - 1)];
}

void Locate_Numor_Blocks(std::span<const std::string> lines, int nlines)
{
    Cut_Block_Message.clear();
    Block_Lines.deallocate();
    const int m = *std::max_element(Block_Counts.begin(), Block_Counts.end());
    if (m <= 0) return;
    if (!Block_Lines.allocate(7, m, 2)) return;
    Block_Lines.fill(0);
    const int n = Lines_In_Use(lines, nlines);
    for (int t = 1; t <= 7; ++t) {
        const int count = Block_Counts[static_cast<std::size_t>(t - 1)];
        if (count <= 0 || n <= 0) continue;
        int k = 1;
        for (int i = 1; i <= n; ++i) {
            const int marker = Marker_Type(Line_At(lines, i));
            if (Block_Lines(t, k, 1) > 0) {
                if (marker > 0) {
                    Block_Lines(t, k, 2) = i - 1;
                    if (count < k + 1) break;
                    ++k;
                }
                if (marker == t) Block_Lines(t, k, 1) = i;
            } else if (marker == t) {
                Block_Lines(t, k, 1) = i;
            }
        }
        for (int j = 1; j <= m; ++j) {
            if (Block_Lines(t, j, 1) > 0 && Block_Lines(t, j, 2) == 0) {
                Block_Lines(t, j, 2) = n;
                break;
            }
        }
    }
}

void Check_Numor_Blocks(std::span<const std::string> lines)
{
    // Every block read once, whatever its reader takes of it: a value that does not read is
    // refused in any block, the first in Cut_Block_Message.
    for (int t = Block_R; t <= Block_V; ++t)
        for (int k = 1; Block_First_Line(static_cast<Numor_Block>(t), k) > 0; ++k)
            Read_Numor_Block(lines, static_cast<Numor_Block>(t), k);
    Reset_Block_State(true, true);
    Clear_Numor_Error();
}

int Block_First_Line(Numor_Block type, int k)
{
    if (!Block_Lines.allocated() || type < 1 || type > 7 || k < 1 || k > Block_Lines.extent(2)) return 0;
    return Block_Lines(static_cast<int>(type), k, 1);
}

int Block_Last_Line(Numor_Block type, int k)
{
    if (!Block_Lines.allocated() || type < 1 || type > 7 || k < 1 || k > Block_Lines.extent(2)) return 0;
    return Block_Lines(static_cast<int>(type), k, 2);
}

void Read_R_Type_Block(std::span<const std::string> lines, int first, int last, int& numor, int& third)
{
    Clear_Numor_Error();
    numor = third = 0;
    Reset_Block_State(false, false);
    if (!Marker_Ok(lines, first, Block_R)) return;
    std::array<int, 10> c{};
    if (!Read_Ten_Integers(lines, first + 1, c, 3)) return;
    numor = c[0];
    third = c[2];
    Copy_Text(lines, first, last, c[1], true, "  Impossible to read a line for this block!");
}

void Read_A_Type_Block(std::span<const std::string> lines, int first, int last, int& nchars, std::string& text)
{
    Clear_Numor_Error();
    nchars = 0;
    text.assign(text.size(), ' ');
    Reset_Block_State(false, false);
    if (!Marker_Ok(lines, first, Block_A)) return;
    std::array<int, 10> c{};
    if (!Read_Ten_Integers(lines, first + 1, c, 2)) return;
    nchars = c[0];
    const int n_t = std::max(c[1], 0);
    if (!Copy_Text(lines, first, last, n_t, true, " Impossible to read a line for this block!")) return;
    if (nchars < 1) return;
    const std::size_t length = text.size();
    const int char_lines = (nchars + 79) / 80;
    // A block shorter than its character count ends the text at its last line.
    for (int i = 1; i <= char_lines && first + n_t + 1 + i <= last; ++i) {
        std::string joined(text::Trimmed(text));
        joined += text::Pad(Line_At(lines, first + n_t + 1 + i), Numor_Line_Length);
        joined += '\n';
        text = text::Pad(joined, length);
    }
}

void Read_S_Type_Block(std::span<const std::string> lines, int first, int last, int& v1, int& v2, int& v3, int& v4,
                       int& v6)
{
    Clear_Numor_Error();
    v1 = v2 = v3 = v4 = v6 = 0;
    Reset_Block_State(false, false);
    if (!Marker_Ok(lines, first, Block_S)) return;
    std::array<int, 10> c{};
    if (!Read_Ten_Integers(lines, first + 1, c, 6)) return;
    v1 = c[0];
    v2 = c[1];
    v3 = c[2];
    v4 = c[3];
    v6 = c[5];
    Copy_Text(lines, first, last, c[4], true, " Impossible to read a line for this block!");
}

namespace {

// The F, I and J readers: marker, counts line, text lines, then per_line values a line (the
// reals with decimals implied digits after a point not written).
template <typename T>
void Read_Value_Block(std::span<const std::string> lines, int first, int last, Numor_Block type, int per_line, int decimals,
                      std::vector<T>& values, int& count)
{
    Clear_Numor_Error();
    Reset_Block_State(type != Block_F, type == Block_F);
    if (!Marker_Ok(lines, first, type)) return;
    int n = 0, n_t = 0;
    if (!Read_Value_Counts(lines, first, n, n_t)) return;
    Copy_Text(lines, first, last, n_t, false, {});
    count = std::max(n, 0);
    Read_Data_Lines(lines, first, last, n, std::max(n_t, 0), per_line, values, decimals);
}

}  // namespace

void Read_F_Type_Block(std::span<const std::string> lines, int first, int last)
{
    Read_Value_Block(lines, first, last, Block_F, 5, 8, Block_Reals, N_Block_Reals);
}

void Read_I_Type_Block(std::span<const std::string> lines, int first, int last)
{
    Read_Value_Block(lines, first, last, Block_I, 10, 0, Block_Ints, N_Block_Ints);
}

void Read_J_Type_Block(std::span<const std::string> lines, int first, int last)
{
    Read_Value_Block(lines, first, last, Block_J, 8, 0, Block_Ints, N_Block_Ints);
}

void Read_V_Type_Block(std::span<const std::string> lines, int first, int last)
{
    Clear_Numor_Error();
    Reset_Block_State(false, false);
    if (!Marker_Ok(lines, first, Block_V)) return;
    // Every line after the marker is text; the count is the documented last - first - 1,
    // so the text is those lines from first + 2 (the line after the marker acts as counts line).
    const int n_t = std::min(last - first - 1, std::max(0, static_cast<int>(lines.size()) - (first + 1)));
    if (n_t <= 0) return;
    Block_Text.resize(static_cast<std::size_t>(n_t));
    for (int i = 1; i <= n_t; ++i)
        Block_Text[static_cast<std::size_t>(i - 1)] = text::Pad(Line_At(lines, first + 1 + i), Numor_Line_Length);
    N_Block_Text = n_t;
}

bool Read_Numor_Block(std::span<const std::string> lines, Numor_Block type, int k)
{
    const int first = Block_First_Line(type, k);
    const int last = Block_Last_Line(type, k);
    if (first <= 0) {
        Reset_Block_State(true, true);
        Set_Numor_Error(std::string(" Block ") + Letters[type - 1] + std::to_string(k) + " not found in the numor");
        return false;
    }
    switch (type) {
    case Block_R: {
        int numor = 0, third = 0;
        Read_R_Type_Block(lines, first, last, numor, third);
        break;
    }
    case Block_A: {
        int nchars = 0;
        std::string text(Numor_Line_Length, ' ');
        Read_A_Type_Block(lines, first, last, nchars, text);
        break;
    }
    case Block_S: {
        int a = 0, b = 0, c = 0, d = 0, e = 0;
        Read_S_Type_Block(lines, first, last, a, b, c, d, e);
        break;
    }
    case Block_F: Read_F_Type_Block(lines, first, last); break;
    case Block_I: Read_I_Type_Block(lines, first, last); break;
    case Block_J: Read_J_Type_Block(lines, first, last); break;
    case Block_V: Read_V_Type_Block(lines, first, last); break;
    }
    return true;
}

}  // namespace halvane::patterns
