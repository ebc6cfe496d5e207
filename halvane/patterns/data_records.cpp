// The shared parsing core of observed-pattern files: the file read through the reading layer,
// point lines, GSAS BANK fields and file-name splitting.
#include "halvane/patterns/data_records.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/patterns/diffraction_pattern.h"

namespace halvane::patterns {

// Scans with 1-based columns and takes those past the record's end as blank, so a short record
// closes its last field by itself. "BANK 1 3500" gives {6,6} and {8,11}: column 12 lies past the
// end and closes the second field.
std::vector<Bank_Field> Split_Bank_Fields(std::string_view bank_record)
{
    constexpr int Last_Column = 80;
    std::vector<Bank_Field> fields;
    bool in_field = false;
    for (int c = 5; c <= Last_Column; ++c) {
        const auto k = static_cast<std::size_t>(c - 1);
        const bool blank = k >= bank_record.size() || bank_record[k] == ' ';
        if (!blank && !in_field) {
            // last is provisional here; the first blank after the field, or the end of the scan,
            // sets it.
            fields.push_back({c, c});
            in_field = true;
        } else if (blank && in_field) {
            fields.back().last = c - 1;
            in_field = false;
        }
    }
    if (in_field) fields.back().last = Last_Column;
    return fields;
}

// The result is a view into bank_record and lives no longer than it does.
std::string_view Bank_Field_Text(std::string_view bank_record, const Bank_Field& f)
{
    const auto first = static_cast<std::size_t>(f.first - 1);
    // substr throws for a start beyond the text, so a field outside a short record gives an empty
    // view instead. A field only partly inside is cut at the record's end.
    if (first >= bank_record.size()) return {};
    return bank_record.substr(first, static_cast<std::size_t>(f.last - f.first + 1));
}

// "data/run1.dat" gives file "run1.dat" and path "data/"; a name ending in a separator gives an
// empty file. file is assigned before path is cut from the name, so name must not be a view of
// file's own text.
void Split_File_Name(std::string_view name, std::string& file, std::string& path)
{
    const std::string_view trimmed = text::Trimmed(name);
    const std::size_t at = trimmed.find_last_of("/\\");
    if (at == std::string_view::npos) {
        file = std::string(trimmed);
#ifdef _WIN32
        path = ".\\";
#else
        path = "./";
#endif
        return;
    }
    file = std::string(trimmed.substr(at + 1));
    path = std::string(trimmed.substr(0, at + 1));
}

}  // namespace halvane::patterns

namespace halvane::patterns {

// The limits are tested on the double before the cast, because converting a value outside the
// range of int is undefined. 2.7 gives 3 rounded and 2 truncated; 3e10 gives 10000001, the value
// Too_Many_Points refuses; -7 gives -1.
int Point_Count(float value, bool rounded)
{
    if (std::isnan(value)) return 0;
    const double v = rounded ? std::round(static_cast<double>(value)) : std::trunc(static_cast<double>(value));
    if (v > static_cast<double>(Max_Pattern_Points)) return Max_Pattern_Points + 1;
    if (v < -1.0) return -1;
    return static_cast<int>(v);
}

bool Too_Many_Points(int n)
{
    if (n <= Max_Pattern_Points) return false;
    Set_Patterns_Error(io::Format("(a,i0,a)", {" Error in Intensity file, too many points (more than ", Max_Pattern_Points, ")!"}));
    return true;
}

int Open_Data_File(std::string_view name, std::string_view open_error)
{
    const std::string trimmed(text::Trimmed(name));
    std::error_code ec;
    // With an error code the query doesn't throw; a path that can't be examined is reported as
    // missing.
    if (!std::filesystem::exists(std::filesystem::path(trimmed), ec)) {
        Set_Patterns_Error(" The file " + trimmed + " doesn't exist");
        return 0;
    }
    // A folder or a device (a list naming /dev/zero, say) would be read without end.
    if (!std::filesystem::is_regular_file(std::filesystem::path(trimmed), ec)) {
        Set_Patterns_Error(std::string(open_error) + trimmed);
        return 0;
    }
    int unit = 0;
    strings::Get_Free_Unit(unit);
    if (unit < 1 ||
        io::Open_Unit(unit, trimmed, {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}) != 0) {
        Set_Patterns_Error(std::string(open_error) + trimmed);
        return 0;
    }
    // The unit is handed over open, so closing it falls to the caller.
    return unit;
}

bool Read_Padded(int unit, std::string& record, std::size_t length)
{
    if (io::Read_Record(unit, record) != 0) return false;
    // Gives a successful read exactly length characters, so fixed columns up to length can be
    // taken without a size check. After a failed read the record has no such guarantee.
    record.resize(length, ' ');
    return true;
}

}  // namespace halvane::patterns

namespace halvane::patterns {

// The words are views into line, which must outlive them. Separators in a row count as one: "1,,2"
// gives two words, with no empty one between.
std::vector<std::string_view> Free_Words(std::string_view line)
{
    std::vector<std::string_view> words;
    constexpr std::string_view separators = " \t,";
    for (std::size_t at = line.find_first_not_of(separators); at != std::string_view::npos;
         at = line.find_first_not_of(separators, at)) {
        // The last word has no separator after it; min turns the npos of that search into the end
        // of the line.
        const std::size_t end = std::min(line.find_first_of(separators, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::uintmax_t Unit_Bytes_Left(int unit)
{
    const long long left = io::Bytes_Left(unit);
    return left < 0 ? std::numeric_limits<std::uintmax_t>::max() : static_cast<std::uintmax_t>(left);
}

void Vendor_Intensity_Range(Diffraction_Pattern_Type& p)
{
    // Set_Intensity_Range leaves both values alone when there are no points, so these seeds are
    // what remains then, with Y_Min above Y_Max.
    p.Y_Min = std::numeric_limits<float>::max();
    p.Y_Max = -std::numeric_limits<float>::max();
    Set_Intensity_Range(p);
}

// x, when given, must hold at least as many values as y, whose size sets the number copied.
void Store_Points(Diffraction_Pattern_Type& p, const std::vector<float>& y, const std::vector<float>* x)
{
    const int n = static_cast<int>(y.size());
    Allocate_Diffraction_Pattern(p, std::max(n, 1));
    // Allocation refuses 0 points, so an empty y allocates one element, and the count it set to 1
    // is put back to 0 here.
    p.Num_Points = n;
    std::copy(y.begin(), y.end(), p.Y.begin());
    if (x) std::copy(x->begin(), x->begin() + static_cast<std::ptrdiff_t>(y.size()), p.X.begin());
}

}  // namespace halvane::patterns

namespace halvane::patterns {

Pattern_Text_File& Pattern_Text()
{
    // One record serves the whole program: beginning another file replaces the name and ending
    // that refusals and End_Pattern_Text use.
    static Pattern_Text_File file;
    return file;
}

bool Begin_Pattern_Text(std::string_view name)
{
    Pattern_Text_File& f = Pattern_Text();
    f.name = std::string(text::Trimmed(name));
    Patterns_Warning.clear();
    if (const std::string refusal = reading::Text_File_Problem(f.name, f.ending); !refusal.empty()) {
        // Back to the defaults, so that no note about a last line is left over from the refused
        // file.
        f.ending = {};
        Set_Patterns_Error(" " + refusal);
        return false;
    }
    return true;
}

void End_Pattern_Text()
{
    const Pattern_Text_File& f = Pattern_Text();
    if (!f.ending.unended || text::Trimmed(f.ending.last).empty()) return;
    const int line = static_cast<int>(f.ending.lines);
    if (Patterns_Error) {
        // The message is copied before the pair is set again, and trimmed because it is padded to
        // its full width: a note added after the padding would be cut off.
        const std::string said(text::Trimmed(Patterns_Error_Message.str()));
        Set_Patterns_Error(said + "\n => " + reading::Cut_Refusal(f.name, line, f.ending.last));
    } else {
        Patterns_Warning = " => " + reading::Unended_Line_Warning(f.name, line);
    }
}

void Refuse_Pattern(std::string_view words, std::string_view refusal)
{
    Set_Patterns_Error(std::string(words) + "\n => " + reading::Naming_File(refusal, Pattern_Text().name));
}

// With layout f8.0 and three points on a short line, the columns end at 24. If the rest holds
// words that are all zero, it is taken as padding and the check for text after the columns is
// dropped. An empty rest needs no such leave.
std::string Point_Line_Refusal(const reading::Record& r, std::span<const reading::Column> columns, bool full)
{
    bool padded = false;
    if (!full) {
        std::size_t end = 0;
        for (const reading::Column& c : columns) end += static_cast<std::size_t>(c.skip + c.width);
        thread_local std::vector<reading::Word> tail;
        reading::Split(end < r.text.size() ? r.text.substr(end) : std::string_view(), {}, tail);
        padded = !tail.empty() && std::all_of(tail.begin(), tail.end(), [](const reading::Word& w) {
            // Starts at 1 so that a word leaving v unset can't pass for a zero.
            float v = 1.0f;
            return reading::Number_Problem(w.text, v).empty() && v == 0.0f;
        });
    }
    return reading::Read_Columns(r, columns, !padded);
}

}  // namespace halvane::patterns
