// The parsing core of observed-pattern files shared by the pattern module's readers and the
// refinement engine's: the file through the reading layer, the point layouts and lines, GSAS
// BANK fields, file names.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/patterns/diffraction_pattern.h"

namespace halvane::patterns {

// ---- The file a pattern reader reads, through the reading layer ----------------------------

// The data file being read: its name as the refusals give it, and how it ends.
struct Pattern_Text_File {
    std::string name;
    reading::Text_Ending ending;
};
Pattern_Text_File& Pattern_Text();

// Tells the file from bytes before any of it is read (a file of no text is refused naming it,
// its bytes never shown): false with the error pair set. Clears Patterns_Warning.
bool Begin_Pattern_Text(std::string_view name);

// After the file's reader: under a refusal, the note that the file's last line has no line end
// (a cut there may be what the refusal meets); after a whole read of such a file, the layer's
// warning in Patterns_Warning.
void End_Pattern_Text();

// Line `line` of the file being read, holding text.
inline reading::Record Pattern_Record(std::string_view text, int line) { return {Pattern_Text().name, line, text}; }

// The error pair of a refusal: the format's own words, then under them the layer's refusal,
// which names the file, the line, the item and the word as written.
void Refuse_Pattern(std::string_view words, std::string_view refusal);

// A field of a point in fixed columns: its width, the digits implied after the point of a value
// written without one (Fw.d), its name and range, the columns passed over before it (nX), and
// whether it may be blank for 0 (the counters of a point, which a writer leaves blank).
struct Point_Field {
    int width = 0;
    int decimals = 0;
    std::string_view name = {};
    reading::Range range = {};
    int skip = 0;
    bool blank_zero = false;
};

// The column of a point's field with its target.
inline reading::Column Point_Column_Of(io::In_Item target, const Point_Field& f)
{
    return {target, f.width, f.decimals, f.name, f.range, f.skip, f.blank_zero};
}

// A line of points read into its columns: "" or the layer's refusal. full: the line holds all the
// points a line may; after the last point of a line that is not full nothing may stand but zeros
// a writer padded it with (anything else is a value wider than its columns, or one too many).
std::string Point_Line_Refusal(const reading::Record& r, std::span<const reading::Column> columns, bool full);

// Reads count points (first..first + count - 1) from the lines of file next(text) gives (false
// at the file's end; line counts them), per_line points a line, field k of point i into target(i, k)
// (an io::In_Item): "" when every point reads whole, else the refusal of the first line that does
// not (a field blank, left out, cut, no number of its range, a word past the last point) or of the
// file's end before the points end.
template <typename Next, typename Target>
std::string Read_Point_Lines(std::string_view file, int& line, int first, int count, int per_line,
                             std::span<const Point_Field> layout, Next next, Target target)
{
    if (per_line < 1 || layout.empty() || count < 1) return {};
    // The columns of a full line, set once field by field in place (a Column built and copied
    // whole for each line stalls on its stores): each line only points them at its points.
    thread_local std::vector<reading::Column> columns;
    const std::size_t fields = static_cast<std::size_t>(per_line) * layout.size();
    if (columns.size() < fields) columns.resize(fields, Point_Column_Of(target(first, 0), layout[0]));
    for (std::size_t c = 0; c < fields; ++c) {
        reading::Column& column = columns[c];
        const Point_Field& f = layout[c % layout.size()];
        column.width = f.width;
        column.decimals = f.decimals;
        column.name = f.name;
        column.range = f.range;
        column.skip = f.skip;
        column.blank_zero = f.blank_zero;
    }
    thread_local std::string text;
    for (int i = first; i < first + count; i += per_line) {
        if (!next(text))
            return reading::Where(file, line + 1) + ": the file ends before this line, before the " +
                   std::to_string(count) + " points its header gives (" + std::to_string(i - first) + " read)";
        ++line;
        const int last = std::min(first + count - 1, i + per_line - 1);
        std::size_t c = 0;
        for (int j = i; j <= last; ++j)
            for (std::size_t k = 0; k < layout.size(); ++k) columns[c++].target = target(j, k);
        if (std::string refusal =
                Point_Line_Refusal({file, line, text}, std::span<const reading::Column>(columns.data(), c), last - i + 1 == per_line);
            !refusal.empty())
            return refusal;
    }
    return {};
}

// The lines of the file open on unit, read through the layer and counted (the refusals name
// them); each read that fails sets the error pair with the format's words and the refusal.
struct Pattern_Lines {
    int unit;
    int line = 0;

    bool Next(std::string& text)
    {
        if (io::Read_Record(unit, text) != 0) return false;
        ++line;
        return true;
    }
    // The next line, which the format gives: false after the refusal of the file's end.
    bool Required(std::string& text, std::string_view words)
    {
        if (Next(text)) return true;
        Refuse_Pattern(words, reading::Where(Pattern_Text().name, line + 1) +
                                  ": the file ends before this line, which its format gives");
        return false;
    }
    // The next line read into fixed columns (text may follow them).
    bool Columns(std::string_view words, std::initializer_list<reading::Column> columns)
    {
        std::string text;
        if (!Required(text, words)) return false;
        if (const std::string refusal = reading::Read_Columns(Pattern_Record(text, line), columns); !refusal.empty()) {
            Refuse_Pattern(words, refusal);
            return false;
        }
        return true;
    }
    // Values of one record, the next line: all of them on it (none taken from the line after).
    bool Record_Items(std::string_view words, std::span<const reading::Item> items)
    {
        std::string text;
        if (!Required(text, words)) return false;
        if (const std::string refusal = reading::Read_Items(Pattern_Record(text, line), items); !refusal.empty()) {
            Refuse_Pattern(words, refusal);
            return false;
        }
        return true;
    }
    // Values word by word from the next line on, as a list-directed read.
    bool Free(std::string_view words, std::span<const reading::Item> items)
    {
        const std::string refusal = reading::Read_Items_Over_Lines(Pattern_Text().name, line, items, [this](std::string& t) {
            return io::Read_Record(unit, t) == 0;
        });
        if (refusal.empty()) return true;
        Refuse_Pattern(words, refusal);
        return false;
    }
    bool Free_Reals(std::string_view words, std::span<float> values, std::string_view name, const reading::Range& range = {})
    {
        const std::string refusal = reading::Read_Reals_Over_Lines(Pattern_Text().name, line, values, name, range,
                                                                   [this](std::string& t) { return io::Read_Record(unit, t) == 0; });
        if (refusal.empty()) return true;
        Refuse_Pattern(words, refusal);
        return false;
    }
    // count points (first..first + count - 1) of fields in fixed columns, per_line a line, field k
    // of point i into target(i, k).
    template <typename Target>
    bool Points(std::string_view words, int count, int per_line, std::span<const Point_Field> layout, Target target,
                int first = 1)
    {
        const std::string refusal = Read_Point_Lines(
            Pattern_Text().name, line, first, count, per_line, layout,
            [this](std::string& t) { return io::Read_Record(unit, t) == 0; }, target);
        if (refusal.empty()) return true;
        Refuse_Pattern(words, refusal);
        return false;
    }
};

// The point layouts of the data records. The detector counts of a point: two columns (I2),
// blank for none.
inline constexpr reading::Range Counters_Range{0, 99, "0 to 99"};
// (10(i2,f6.0)): GSAS STD at constant wavelength, W4K.
inline constexpr Point_Field Counter_Pairs[] = {{2, 0, "counters", Counters_Range, 0, true}, {6, 0, "intensity"}};
// (10(i2,f8.0)): R7M and M73, whose counter below 1 counts as 1.
inline constexpr Point_Field Wide_Counter_Pairs[] = {{2, 0, "counters", {-9, 99, "-9 to 99"}, 0, true}, {8, 0, "intensity"}};
// (10f8.0): GSAS STD time of flight, DMC, NLS; their standard deviations.
inline constexpr Point_Field Ten_Values[] = {{8, 0, "intensity"}};
inline constexpr Point_Field Ten_Sigmas[] = {{8, 0, "sigma", reading::Non_Negative_Range}};
// (10f8.0) as five pairs of intensity and standard deviation: GSAS ESD.
inline constexpr Point_Field Esd_Pairs[] = {{8, 0, "intensity"}, {8, 0, "sigma", reading::Non_Negative_Range}};
// (5(f6.0,f10.0)): the counting time and count of a point of a variable-time scan.
inline constexpr Point_Field Time_Count_Pairs[] = {{6, 0, "counting time", reading::Non_Negative_Range}, {10, 0, "count"}};
// (4(f8.0,f7.4,f5.4)): GSAS ALT, the position, intensity and standard deviation of a point.
inline constexpr Point_Field Alt_Triples[] = {
    {8, 0, "time of flight"}, {7, 4, "intensity"}, {5, 4, "sigma", reading::Non_Negative_Range}};

// The scattering angle 2theta of a point, in degrees (a scan may start below 0).
inline constexpr reading::Range Two_Theta_Range{-180.0, 180.0, "-180 to 180 degrees"};

// Points a reader allocates at most: a count beyond it comes from a damaged or hostile header.
inline constexpr int Max_Pattern_Points = 10'000'000;
inline constexpr reading::Range Point_Count_Range{1, Max_Pattern_Points, "1 to 10000000"};

// The 32-bit point count a header's value gives (nint when rounded, else the whole part): 0
// for a value that is not a number, Max_Pattern_Points + 1 above the limit, -1 below -1.
int Point_Count(float value, bool rounded);

// " Error in Intensity file, too many points (more than 10000000)!" when n exceeds the limit.
bool Too_Many_Points(int n);

// Opens the existing file name (trimmed) for reading on a free unit and returns the unit; 0
// after setting the error pair: " The file <name> doesn't exist", or open_error and the name.
int Open_Data_File(std::string_view name, std::string_view open_error);

// Reads the next record of unit, cut or blank-padded to length; false at the end of the file
// or on a failed read.
bool Read_Padded(int unit, std::string& record, std::size_t length);

// A field of a GSAS BANK record: columns first..last (1-based) of the 80-column record.
struct Bank_Field {
    int first = 0, last = 0;
};

// The blank-separated fields of columns 5-80 of a BANK record, in order (a field reaching
// column 80 ends there).
std::vector<Bank_Field> Split_Bank_Fields(std::string_view bank_record);

// The text of a field in the record.
std::string_view Bank_Field_Text(std::string_view bank_record, const Bank_Field& f);

// Splits a file name at its last "/" or "\": file gets what follows (trimmed), path what
// precedes it with the separator; a name without one gets the current directory with the
// platform's separator (".\" on Windows, "./" elsewhere, so that path + file names the file).
void Split_File_Name(std::string_view name, std::string& file, std::string& path);

}  // namespace halvane::patterns

namespace halvane::patterns {

// The words of a free-format line: runs of characters between blanks, tabs and commas.
std::vector<std::string_view> Free_Words(std::string_view line);

// Bytes left in the file open on unit (the largest count when unknown): a bound on what a
// header's point count may claim.
std::uintmax_t Unit_Bytes_Left(int unit);

// The intensity range of a vendor reader: over Y(1..Num_Points), or the largest finite real
// and its negative when there is no point.
void Vendor_Intensity_Range(Diffraction_Pattern_Type& pattern);

// Moves points read into growing storage into the pattern: allocates for them (one element
// when there is none, Num_Points then 0) and copies Y, and X when given.
void Store_Points(Diffraction_Pattern_Type& pattern, const std::vector<float>& y,
                  const std::vector<float>* x = nullptr);

}  // namespace halvane::patterns

namespace halvane::patterns {

// What every instrument reader resets before its header: T_Sample, T_Setting, Monitor, Scale.
inline void Reset_Conditions(Diffraction_Pattern_Type& p) { p.T_Sample = p.T_Setting = p.Monitor = p.Scale = 0.0f; }

}  // namespace halvane::patterns
