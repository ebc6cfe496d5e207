// Keyword search in line arrays and the reading of text files into them.
#include "halvane/base/keywords.h"

#include <algorithm>
#include <filesystem>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"

namespace halvane::strings {

namespace {

bool File_Exists(std::string_view name)
{
    std::error_code ec;
    const std::filesystem::path path(std::string(text::Trimmed(name)));
    const std::filesystem::file_status found = std::filesystem::status(path, ec);
    return std::filesystem::exists(found) && !std::filesystem::is_directory(found);
}

// Opens the file for reading on a free unit; -1 with the error pair set when it cannot.
int Open_For_Reading(std::string_view file_name)
{
    const std::string name(text::Trimmed(file_name));
    int unit = -1;
    Get_Free_Unit(unit);
    if (unit < 0) {
        Set_String_Error("No free logical unit to open the file " + name);
        return -1;
    }
    if (io::Open_Unit(unit, name, {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}) != 0) {
        Set_String_Error("The file " + name + " cannot be opened ");
        return -1;
    }
    return unit;
}

// A read that failed part-way: nothing of the file is taken, and the pair says why.
void Read_Failed(std::string_view file_name)
{
    const std::string why = io::File_Reading_Problem(file_name);
    Set_String_Error(why.empty() ? "The file " + std::string(text::Trimmed(file_name)) + " cannot be read" : why);
}

}  // namespace

void Count_File_Lines(std::string_view file_name, int& count, std::optional<std::string_view> start)
{
    count = 0;
    const std::size_t nl = start ? text::Len_Trim(*start) : 0;
    if (!File_Exists(file_name)) return;
    const int unit = Open_For_Reading(file_name);
    if (unit < 0) return;

    const std::string head = start ? U_Case(text::Pad(*start, nl)) : std::string();
    std::string record;
    int status = 0;
    while ((status = io::Read_Record(unit, record)) == 0) {
        // Lines are read as 256-character texts; a longer start text then never matches.
        const std::string line = text::Adjust_Left(text::Pad(record, 256));
        if (start && U_Case(text::Pad(line, nl)) == head) break;
        ++count;
    }
    io::Close_Unit(unit);
    if (status > 0) {
        count = 0;
        Read_Failed(file_name);
    }
}

void Read_File_Lines(std::string_view file_name, int n_lines, std::span<std::string> lines)
{
    Clear_String_Error();
    if (!File_Exists(file_name)) {
        Set_String_Error("The file " + std::string(text::Trimmed(file_name)) + " does not exist ");
        return;
    }
    const int unit = Open_For_Reading(file_name);
    if (unit < 0) return;

    const std::size_t wanted = n_lines > 0 ? static_cast<std::size_t>(n_lines) : 0;
    const std::size_t n = std::min(wanted, lines.size());
    std::string record;
    std::size_t k = 0;
    int status = 0;
    for (; k < n; ++k) {
        if ((status = io::Read_Record(unit, record)) != 0) break;
        text::Assign(lines[k], record);
    }
    io::Close_Unit(unit);
    if (status > 0)
        Read_Failed(file_name);
    else if (k < n)
        Set_String_Error("The file " + std::string(text::Trimmed(file_name)) + " holds fewer lines than asked for ");
    else if (n < wanted)
        Set_String_Error("Dimension of lines array exceeded in Read_File_Lines");
}

namespace {

void Read_Lines(std::string_view file_name, std::size_t length, bool whole, std::vector<std::string>& lines, bool* unended)
{
    // The file read whole: a unit's stream spent more on the system and on each line than the
    // reading of a small file.
    const std::string name(text::Trimmed(file_name));
    // The strings a caller's array already holds take the lines in their own storage.
    std::size_t count = 0;
    const int status = io::Read_File_Records(name, [&](std::string_view record) {
        if (count == lines.size()) lines.emplace_back();
        std::string& line = lines[count++];
        if (whole && record.size() > length) {
            line.assign(record);
        } else {
            line.assign(record, 0, std::min(record.size(), length));
            line.resize(length, ' ');
        }
    }, unended);
    lines.resize(status == 0 ? count : 0);
    if (status == io::Iostat_Read_Failed) {
        Read_Failed(file_name);
    } else if (status != 0 && File_Exists(file_name)) {
        // A name that is no file, or a folder, gives no lines and no word, as before the open.
        Set_String_Error("The file " + name + " cannot be opened ");
    }
}

}  // namespace

void Read_All_File_Lines(std::string_view file_name, std::size_t length, std::vector<std::string>& lines, bool* unended)
{
    Read_Lines(file_name, length, false, lines, unended);
}

void Read_All_File_Lines_Whole(std::string_view file_name, std::size_t length, std::vector<std::string>& lines,
                               bool* unended)
{
    Read_Lines(file_name, length, true, lines, unended);
}

namespace {

struct Found_Line {
    int line = 0;      // 1-based number of the found line
    std::string rest;  // left-adjusted, in the line's own case
};

// Whether the line, from its first character that is no blank, begins with the keyword's words,
// case ignored, the last of them whole (a blank, a tab or the end after it); at: where the words end.
bool Begins_With_Key(std::string_view line, std::size_t start, std::string_view key, std::size_t& at)
{
    if (line.size() - start < key.size()) return false;
    for (std::size_t c = 0; c < key.size(); ++c) {
        const char x = line[start + c];
        if ((x >= 'A' && x <= 'Z' ? static_cast<char>(x + 32) : x) != key[c]) return false;
    }
    at = start + key.size();
    return at == line.size() || line[at] == ' ' || line[at] == '\t';
}

// The search loop shared by every Find_Key routine; false when nothing is found. A keyword is a
// line's first word, whole: the CELL of "TITLE an excellent cell" is none, nor is CELLS.
bool Search_Key(std::span<const std::string> lines, int i, int n, std::string_view keyword,
                std::optional<std::string_view> comment, std::string_view routine, Found_Line& found)
{
    const std::size_t a = keyword.find_first_not_of(" \t");
    const std::string key = a == std::string_view::npos ? std::string() : L_Case(text::Trimmed(keyword.substr(a)));
    const long nt = std::min<long>(n, static_cast<long>(lines.size()));
    if (i > nt) return false;
    if (i < 1) {
        Set_String_Error("Start line below 1 in " + std::string(routine));
        return false;
    }
    if (key.empty()) return false;
    const bool has_comment = comment && !comment->empty();
    for (long j = i; j <= nt; ++j) {
        const std::string_view line = lines[static_cast<std::size_t>(j - 1)];
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line[start] == '!' || (has_comment && line[start] == (*comment)[0])) continue;
        std::size_t at = 0;
        if (!Begins_With_Key(line, start, key, at)) continue;
        at = std::min(line.size(), line.find_first_not_of(" \t", at));
        found.line = static_cast<int>(j);
        found.rest.assign(line.substr(at));
        return true;
    }
    return false;
}

}  // namespace

void Find_Key_Text(std::span<const std::string> lines, int& i, int n, std::string_view keyword, std::string& rest,
                   std::optional<std::string_view> comment)
{
    text::Assign(rest, "");
    Found_Line f;
    if (!Search_Key(lines, i, n, keyword, comment, "Find_Key_Text", f)) return;
    text::Assign(rest, f.rest);
    i = f.line;
}

void Find_Key_Text_Values(std::span<const std::string> lines, int& i, int n, std::string_view keyword,
                          std::string& rest, std::optional<std::span<float>> values,
                          std::optional<std::span<int>> ivalues, int* count, std::optional<std::string_view> comment)
{
    text::Assign(rest, "");
    const bool numbers = values && ivalues && count;
    if (numbers) {
        std::fill(values->begin(), values->end(), 0.0f);
        std::fill(ivalues->begin(), ivalues->end(), 0);
        *count = 0;
    }
    Found_Line f;
    if (!Search_Key(lines, i, n, keyword, comment, "Find_Key_Text_Values", f)) return;
    text::Assign(rest, f.rest);
    i = f.line;
    if (numbers && !text::Is_Blank(f.rest)) GETNUM(f.rest, *values, *ivalues, *count);
}

void Find_Key_Values(std::span<const std::string> lines, int& i, int n, std::string_view keyword,
                     std::span<float> values, std::span<int> ivalues, int& count,
                     std::optional<std::string_view> comment, std::string* rest)
{
    std::fill(values.begin(), values.end(), 0.0f);
    std::fill(ivalues.begin(), ivalues.end(), 0);
    count = 0;
    Found_Line f;
    if (!Search_Key(lines, i, n, keyword, comment, "Find_Key_Values", f)) return;
    const std::string lower = L_Case(f.rest);
    GETNUM(lower, values, ivalues, count);
    if (rest) text::Assign(*rest, lower);
    if (!String_Error) i = f.line;
}

void Find_Key_Values_Sigma(std::span<const std::string> lines, int& i, int n, std::string_view keyword,
                           std::span<float> values, std::span<float> sigmas, int& count,
                           std::optional<std::string_view> comment)
{
    std::fill(values.begin(), values.end(), 0.0f);
    std::fill(sigmas.begin(), sigmas.end(), 0.0f);
    count = 0;
    Found_Line f;
    if (!Search_Key(lines, i, n, keyword, comment, "Find_Key_Values_Sigma", f)) return;
    Get_Values_With_Sigma(f.rest, values, sigmas, count);
    if (!String_Error) i = f.line;
}

}  // namespace halvane::strings
