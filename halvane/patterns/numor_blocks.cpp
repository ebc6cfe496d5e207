#include "halvane/patterns/numor_blocks.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "halvane/base/format.h"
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

// The ten 8-column fields of a counts or integer line; false after setting the error.
bool Read_Ten_Integers(std::span<const std::string> lines, int i, std::array<int, 10>& v)
{
    v.fill(0);
    if (io::Read_Internal(Line_At(lines, i), "(10i8)", {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]}) == 0)
        return true;
    Set_Numor_Error(" Unreadable numbers at line " + std::to_string(i) + " of the numor");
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
            if (checked) Set_Numor_Error(past_message);
            return !checked;
        }
        Block_Text[static_cast<std::size_t>(i - 1)] = text::Pad(Line_At(lines, first + 1 + i), Numor_Line_Length);
    }
    return true;
}

// The data lines of an F, I or J block: per_line values a line, the last line the remainder.
// field_fault(text) tells why one field's columns do not read as a value of the block's kind
// (empty when they do).
template <typename T, typename Read_Line, typename Field_Fault>
void Read_Data_Lines(std::span<const std::string> lines, int first, int last, int n, int n_t, int per_line,
                     std::vector<T>& values, Read_Line read_line, Field_Fault field_fault)
{
    if (n <= 0) return;
    values.assign(static_cast<std::size_t>(n), T{});
    const int end = std::min(last, static_cast<int>(lines.size()));
    const int on_last = n - per_line * ((n + per_line - 1) / per_line - 1);
    // The values stand in fields of equal width: a line that ends before its last field was cut,
    // and its blank fields would read as 0.
    const std::size_t width = Numor_Line_Length / static_cast<std::size_t>(per_line);
    std::size_t next = 0;
    std::string cut_value;  // the line and the start of the value the file ends within
    int last_written = static_cast<int>(lines.size());
    while (last_written > 0 && text::Is_Blank(Line_At(lines, last_written))) --last_written;
    std::array<T, 10> line_values{};
    const auto unreadable = [](int i, std::string_view what) {
        const std::string message = " Unreadable numbers at line " + std::to_string(i) + " of the numor" + std::string(what);
        Set_Numor_Error(message);
        if (Cut_Block_Message.empty()) Cut_Block_Message = message;
    };
    for (int i = first + n_t + 2; i <= end && next < values.size(); ++i) {
        const std::string_view line = Line_At(lines, i);
        const std::size_t used = text::Len_Trim(line);
        // A value too wide for its field moves the others out of their columns.
        if (used > width * static_cast<std::size_t>(per_line)) {
            unreadable(i, ": \"" + std::string(text::Trimmed(text::Adjust_Left(line.substr(width * static_cast<std::size_t>(per_line))))) +
                              "\" stands after its last value");
            return;
        }
        // The file's last line may end within a field: cut there, that field is no value.
        const bool file_end = i == last_written;
        const std::size_t fields = file_end ? used / width : (used + width - 1) / width;
        const int needed = std::min<int>(i == last ? on_last : per_line, static_cast<int>(values.size() - next));
        // Counts stand right-justified: a line of them that ends within a field holds a value
        // too wide for its columns, which moved the others along.
        if (!std::is_floating_point_v<T> && used % width != 0 && (!file_end || fields >= static_cast<std::size_t>(needed))) {
            unreadable(i, ": \"" + std::string(text::Trimmed(text::Adjust_Left(line))) + "\" stands out of its columns of " +
                              std::to_string(width));
            return;
        }
        if (file_end && used % width != 0)
            cut_value = ", line " + std::to_string(i) + " ends within the value \"" +
                        std::string(text::Trimmed(text::Adjust_Left(line.substr(fields * width)))) + "\"";
        for (std::size_t m = 0; m < fields; ++m) {
            const std::string_view field = line.substr(m * width, width);
            if (text::Is_Blank(field)) continue;
            if (const std::string fault = field_fault(field); !fault.empty()) {
                unreadable(i, ": \"" + std::string(text::Trimmed(text::Adjust_Left(field))) + "\" " + fault);
                return;
            }
        }
        if (!read_line(line, line_values)) {
            unreadable(i, "");
            return;
        }
        const int whole = static_cast<int>(std::min(fields, static_cast<std::size_t>(needed)));
        for (int m = 0; m < whole; ++m) values[next++] = line_values[static_cast<std::size_t>(m)];
        if (whole < needed) break;
    }
    // A file cut within the block: the counts it lacks are no zeros. The next block's reading
    // clears the error pair, so the numor readers find it in Cut_Block_Message too.
    if (next < values.size()) {
        const std::string message = " The numor ends within a block of " + std::to_string(n) + " values: " +
                                    std::to_string(next) + " of them are in the file" + cut_value;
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
    if (!Read_Ten_Integers(lines, first + 1, c)) return false;
    n = c[0];
    n_t = c[1];
    if (n > Max_Block_Values) {
        Set_Numor_Error(" Too many values in a block of the numor (more than 50000000)");
        return false;
    }
    return true;
}

}  // namespace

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
    if (!Read_Ten_Integers(lines, first + 1, c)) return;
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
    if (!Read_Ten_Integers(lines, first + 1, c)) return;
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
    if (!Read_Ten_Integers(lines, first + 1, c)) return;
    v1 = c[0];
    v2 = c[1];
    v3 = c[2];
    v4 = c[3];
    v6 = c[5];
    Copy_Text(lines, first, last, c[4], true, " Impossible to read a line for this block!");
}

namespace {

// The F, I and J readers: marker, counts line, text lines, then per_line values a line.
template <typename T>
void Read_Value_Block(std::span<const std::string> lines, int first, int last, Numor_Block type, int per_line,
                      std::string_view format, std::string_view field_format, std::vector<T>& values, int& count)
{
    Clear_Numor_Error();
    Reset_Block_State(type != Block_F, type == Block_F);
    if (!Marker_Ok(lines, first, type)) return;
    int n = 0, n_t = 0;
    if (!Read_Value_Counts(lines, first, n, n_t)) return;
    Copy_Text(lines, first, last, n_t, false, {});
    count = std::max(n, 0);
    Read_Data_Lines(
        lines, first, last, n, std::max(n_t, 0), per_line, values,
        [&](std::string_view line, std::array<T, 10>& v) {
            const std::array<io::In_Item, 10> items{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
            return io::Read_Internal(line, format, std::span(items.data(), static_cast<std::size_t>(per_line))) == 0;
        },
        [&](std::string_view field) -> std::string {
            constexpr std::string_view not_finite = "is not a finite number";
            T v{};
            if (io::Read_Internal(field, field_format, {v}) == 0) {
                if constexpr (std::is_floating_point_v<T>)
                    if (!std::isfinite(v)) return std::string(not_finite);
                return {};
            }
            // A count written with a fraction is a number, only not a count.
            if constexpr (!std::is_floating_point_v<T>) {
                double real = 0.0;
                if (io::Read_Internal(field, "(f16.0)", {real}) == 0 && std::isfinite(real) && real != std::trunc(real))
                    return "is not a whole number";
            }
            return std::string(not_finite);
        });
}

}  // namespace

void Read_F_Type_Block(std::span<const std::string> lines, int first, int last)
{
    Read_Value_Block(lines, first, last, Block_F, 5, "(5f16.8)", "(f16.8)", Block_Reals, N_Block_Reals);
}

void Read_I_Type_Block(std::span<const std::string> lines, int first, int last)
{
    Read_Value_Block(lines, first, last, Block_I, 10, "(10i8)", "(i8)", Block_Ints, N_Block_Ints);
}

void Read_J_Type_Block(std::span<const std::string> lines, int first, int last)
{
    Read_Value_Block(lines, first, last, Block_J, 8, "(8i10)", "(i10)", Block_Ints, N_Block_Ints);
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
