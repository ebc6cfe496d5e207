// The parsing core of observed-pattern files shared by the pattern module's readers and the
// refinement engine's: the fixed-column layouts, point records, GSAS BANK fields, file names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/patterns/diffraction_pattern.h"

namespace halvane::patterns {

// Fixed-column layouts of the data records (a record short of its layout reads as blanks).
inline constexpr std::string_view Counter_Pairs_Layout = "(10(i2,f6.0))";  // GSAS STD at constant wavelength, W4K
inline constexpr std::string_view Wide_Counter_Pairs_Layout = "(10(i2,f8.0))";  // R7M
inline constexpr std::string_view Ten_Values_Layout = "(10f8.0)";  // GSAS STD time of flight and ESD, DMC, NLS
inline constexpr std::string_view Alt_Triples_Layout = "(4(f8.0,f7.4,f5.4))";  // GSAS ALT

// The scattering angle 2theta of a point, in degrees (a scan may start below 0).
inline constexpr reading::Range Two_Theta_Range{-180.0, 180.0, "-180 to 180 degrees"};

// Points a reader allocates at most: a count beyond it comes from a damaged or hostile header.
inline constexpr int Max_Pattern_Points = 10'000'000;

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

// Where a run of point records stopped.
struct Point_Records_Result {
    int status = 0;   // 0, or the status of the record that failed (io::Iostat_End when the file ended)
    int records = 0;  // records read, the failed one included
    int points = 0;   // points of the records read whole
    std::string record;  // the record that failed
};

// Reads count points (first..first + count - 1) from consecutive records of unit, per_record
// points a record, the layout starting again at each record. items(i, list) adds the targets
// of point i. check(record, i, last) may refuse a record read whole (returns a non-zero status).
template <typename Targets, typename Check>
Point_Records_Result Read_Point_Records(int unit, int first, int count, int per_record, std::string_view format,
                                        Targets items, Check check)
{
    Point_Records_Result r;
    std::vector<io::In_Item> list;
    std::string record;
    for (int i = first; i < first + count; i += per_record) {
        ++r.records;
        if (const int end = io::Read_Record(unit, record); end != 0) {
            r.status = end;
            return r;
        }
        list.clear();
        const int last = std::min(first + count - 1, i + per_record - 1);
        for (int j = i; j <= last; ++j) items(j, list);
        if (const int bad = io::Read_Internal(record, format, list); bad != 0) {
            r.status = bad;
            r.record = std::move(record);
            return r;
        }
        if (const int refused = check(record, i, last); refused != 0) {
            r.status = refused;
            r.record = std::move(record);
            return r;
        }
        r.points += last - i + 1;
    }
    return r;
}

template <typename Targets>
Point_Records_Result Read_Point_Records(int unit, int first, int count, int per_record, std::string_view format,
                                        Targets items)
{
    return Read_Point_Records(unit, first, count, per_record, format, items,
                              [](const std::string&, int, int) { return 0; });
}

// The error of a run of point records that stopped before the count its header gave: status
// and line are those of the record that failed (io::Iostat_End: the file ended before it).
void Data_Block_Error(int line, int status, int points, int count);

// " Error in Intensity file, line L, point P: ..." for a point whose line ends before or within
// its columns (cut), or written as something other than a finite number, as written.
void Point_Field_Error(int line, int point, std::string_view field, bool cut);
// " Error in Intensity file, line L: "text" stands after its last point!"
void Trailing_Text_Error(int line, std::string_view text);

// A check of Read_Point_Records that has set the error itself.
inline constexpr int Point_Refused = 9001;

// The columns of point k (0 for the first of the record) of a record whose points span width
// columns each; empty past the record's end.
std::string_view Point_Field(std::string_view record, int k, int width);

// Refuses a record of points first..last (per_record a full record), line `line` of the file, when
// it ends before or within the columns of a point it must hold (a blank point, a cut line), holds
// text after its last point (a value too wide for its columns) or, with finite(i) false, a point that is no finite
// number: the error names the line, the point and its columns as written. Returns
// Point_Refused, else 0.
template <typename Finite>
int Check_Point_Fields(std::string_view record, int line, int first, int last, int per_record, int width, Finite finite)
{
    for (int i = first; i <= last; ++i) {
        const std::string_view field = Point_Field(record, i - first, width);
        const bool cut = field.size() < static_cast<std::size_t>(width) || field.find_first_not_of(' ') == std::string_view::npos;
        if (cut || !finite(i)) {
            Point_Field_Error(line, i, field, cut);
            return Point_Refused;
        }
    }
    // The last record of a block may be filled up with zero counts, as writers pad it.
    const auto end = static_cast<std::size_t>(last - first + 1) * static_cast<std::size_t>(width);
    const std::string_view padding = last - first + 1 < per_record ? " 0" : " ";
    if (record.size() > end && record.find_first_not_of(padding, end) != std::string_view::npos) {
        Trailing_Text_Error(line, record.substr(end));
        return Point_Refused;
    }
    return 0;
}

// After a record that did not read: the error names its first point whose columns hold more than
// a number may (a word), else the line alone as Data_Block_Error does.
void Unread_Point_Error(std::string_view record, int line, int first, int width, int points, int count);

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

// Reads count points (first..first + count - 1) as Read_Point_Records does, from the record that is
// line first_line of the file, width columns a point, each record checked by Check_Point_Fields; false (after the error)
// when the points end before count, a record ends before or within a point it must hold, holds
// text after its last one or one that is no finite number, since a point left at zero, or the
// points after it moved one place, would be taken for data.
template <typename Targets, typename Finite>
bool Read_Checked_Points(int unit, int first_line, int count, int per_record, std::string_view layout, int width,
                         Targets items, Finite finite, int first = 1)
{
    const auto r = Read_Point_Records(unit, first, count, per_record, layout, items, [&](const std::string& record, int i, int last) {
        return Check_Point_Fields(record, first_line + (i - first) / per_record, i, last, per_record, width, finite);
    });
    if (r.status == 0) return true;
    const int line = first_line + r.records - 1;
    if (r.status == io::Iostat_End)
        Data_Block_Error(line, r.status, r.points, count);
    else if (r.status != Point_Refused)
        Unread_Point_Error(r.record, line, first + r.points, width, r.points, count);
    return false;
}

}  // namespace halvane::patterns

namespace halvane::patterns {

// A free-format value (blanks or commas between values, "/" ends the text): false when the
// text holds no number of the target's kind.
bool Free_Value(std::string_view text, float& value);
bool Free_Value(std::string_view text, int& value);

// Whether the file open on unit ends within a line (its last byte no line end): cut there, its
// last value may stand cut short.
bool File_Ends_Within_A_Line(int unit);

// Free-format values read word by word over the records of unit, each read starting on a new
// record as a list-directed read does, counting the lines: a refusal names the line of the
// value and the value as written, where a list-directed read tells neither.
class Counted_Free_Reader {
public:
    // lines: the records of the unit read before.
    Counted_Free_Reader(int unit, int lines) : unit_(unit), line_(lines) {}
    // Reads the targets (what names them in the refusals); false with the error set.
    bool Read(std::vector<std::variant<float*, int*>> targets, std::string_view what);
    // Refuses (true, error set) a file that ends within the record that gave the last value read.
    bool Cut_Within_Last();
    int Line() const { return line_; }

private:
    int unit_;
    int line_;
    std::string record_;
    std::vector<std::string> words_;
    std::size_t next_ = 0;
};

// The words of a free-format line: runs of characters between blanks, tabs and commas.
std::vector<std::string_view> Free_Words(std::string_view line);

// The first word of a free-format line that is no finite single-precision number (a word,
// NaN, Inf, a value beyond the single range), or nothing.
std::optional<std::string_view> First_Bad_Number(std::string_view line);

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
