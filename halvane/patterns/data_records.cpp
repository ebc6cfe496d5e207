// The shared parsing core of observed-pattern files: GSAS BANK fields and file-name splitting.
#include "halvane/patterns/data_records.h"

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/patterns/diffraction_pattern.h"

namespace halvane::patterns {

std::vector<Bank_Field> Split_Bank_Fields(std::string_view bank_record)
{
    constexpr int Last_Column = 80;
    std::vector<Bank_Field> fields;
    bool in_field = false;
    for (int c = 5; c <= Last_Column; ++c) {
        const auto k = static_cast<std::size_t>(c - 1);
        const bool blank = k >= bank_record.size() || bank_record[k] == ' ';
        if (!blank && !in_field) {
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

std::string_view Bank_Field_Text(std::string_view bank_record, const Bank_Field& f)
{
    const auto first = static_cast<std::size_t>(f.first - 1);
    if (first >= bank_record.size()) return {};
    return bank_record.substr(first, static_cast<std::size_t>(f.last - f.first + 1));
}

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
    return unit;
}

bool Read_Padded(int unit, std::string& record, std::size_t length)
{
    if (io::Read_Record(unit, record) != 0) return false;
    record.resize(length, ' ');
    return true;
}

}  // namespace halvane::patterns

namespace halvane::patterns {

void Data_Block_Error(int line, int status, int points, int count)
{
    const std::string read = std::to_string(points) + " of the " + std::to_string(count) + " points of its header";
    if (status == io::Iostat_End)
        Set_Patterns_Error(" Error in Intensity file, the data end at line " + std::to_string(line - 1) + " after " +
                           read + "!");
    else
        Set_Patterns_Error(" Error in Intensity file, line " + std::to_string(line) +
                           " holds a value that cannot be read, after " + read + "!");
}

void Point_Field_Error(int line, int point, std::string_view field, bool cut)
{
    const std::string at = " Error in Intensity file, line " + std::to_string(line) + ", point " + std::to_string(point);
    const std::string written(text::Trimmed(text::Adjust_Left(field)));
    if (cut && written.empty())
        Set_Patterns_Error(at + ": the line ends before its value!");
    else if (cut)
        Set_Patterns_Error(at + ": the line ends within its value \"" + written + "\"!");
    else
        Set_Patterns_Error(at + ": \"" + written + "\" is not a finite number!");
}

void Trailing_Text_Error(int line, std::string_view text)
{
    Set_Patterns_Error(" Error in Intensity file, line " + std::to_string(line) + ": \"" + std::string(text::Trimmed(text)) +
                       "\" stands after its last point!");
}

std::string_view Point_Field(std::string_view record, int k, int width)
{
    const auto from = static_cast<std::size_t>(k) * static_cast<std::size_t>(width);
    if (from >= record.size()) return {};
    return record.substr(from, static_cast<std::size_t>(width));
}

void Unread_Point_Error(std::string_view record, int line, int first, int width, int points, int count)
{
    for (int k = 0; k * width < static_cast<int>(record.size()); ++k) {
        const std::string_view field = Point_Field(record, k, width);
        if (field.find_first_not_of(" 0123456789+-.eEdD") != std::string_view::npos) {
            Point_Field_Error(line, first + k, field, false);
            return;
        }
    }
    Data_Block_Error(line, 1, points, count);
}

std::vector<std::string_view> Free_Words(std::string_view line)
{
    std::vector<std::string_view> words;
    constexpr std::string_view separators = " \t,";
    for (std::size_t at = line.find_first_not_of(separators); at != std::string_view::npos;
         at = line.find_first_not_of(separators, at)) {
        const std::size_t end = std::min(line.find_first_of(separators, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::optional<std::string_view> First_Bad_Number(std::string_view line)
{
    for (const std::string_view word : Free_Words(line)) {
        float v = 0.0f;
        if (!Free_Value(word, v) || !std::isfinite(v)) return word;
    }
    return std::nullopt;
}

bool Free_Value(std::string_view text, float& value) { return io::Read_List_Internal(text, {value}) == 0; }

bool Free_Value(std::string_view text, int& value) { return io::Read_List_Internal(text, {value}) == 0; }

bool Counted_Free_Reader::Read(std::vector<std::variant<float*, int*>> targets, std::string_view what)
{
    words_.clear();
    next_ = 0;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        while (next_ >= words_.size()) {
            if (io::Read_Record(unit_, record_) != 0) {
                Set_Patterns_Error(" Error in Intensity file, the file ends at line " + std::to_string(line_) + " after " +
                                   std::to_string(k) + " of the " + std::to_string(targets.size()) + " values of " +
                                   std::string(what) + "!");
                return false;
            }
            ++line_;
            words_.clear();
            for (const std::string_view w : Free_Words(record_)) words_.emplace_back(w);
            next_ = 0;
        }
        const std::string& word = words_[next_++];
        bool ok = false;
        if (float* const* x = std::get_if<float*>(&targets[k])) ok = Free_Value(word, **x) && std::isfinite(**x);
        else ok = Free_Value(word, *std::get<int*>(targets[k]));
        if (!ok) {
            Set_Patterns_Error(" Error in Intensity file, line " + std::to_string(line_) + ": \"" + word + "\" of " + std::string(what) +
                               (std::holds_alternative<int*>(targets[k]) ? " is not a whole number!" : " is not a finite number!"));
            return false;
        }
    }
    return true;
}

bool Counted_Free_Reader::Cut_Within_Last()
{
    std::string after;
    if (io::Read_Record(unit_, after) == 0 || !File_Ends_Within_A_Line(unit_)) return false;
    Set_Patterns_Error(" Error in Intensity file, the file ends within line " + std::to_string(line_) + ": \"" +
                       std::string(text::Trimmed(record_)) + "\"!");
    return true;
}

bool File_Ends_Within_A_Line(int unit)
{
    std::ifstream in(io::Unit_File_Name(unit), std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    char last = '\n';
    return in.get(last) && last != '\n';
}

std::uintmax_t Unit_Bytes_Left(int unit)
{
    const long long left = io::Bytes_Left(unit);
    return left < 0 ? std::numeric_limits<std::uintmax_t>::max() : static_cast<std::uintmax_t>(left);
}

void Vendor_Intensity_Range(Diffraction_Pattern_Type& p)
{
    p.Y_Min = std::numeric_limits<float>::max();
    p.Y_Max = -std::numeric_limits<float>::max();
    Set_Intensity_Range(p);
}

void Store_Points(Diffraction_Pattern_Type& p, const std::vector<float>& y, const std::vector<float>* x)
{
    const int n = static_cast<int>(y.size());
    Allocate_Diffraction_Pattern(p, std::max(n, 1));
    p.Num_Points = n;
    std::copy(y.begin(), y.end(), p.Y.begin());
    if (x) std::copy(x->begin(), x->begin() + static_cast<std::ptrdiff_t>(y.size()), p.X.begin());
}

}  // namespace halvane::patterns
