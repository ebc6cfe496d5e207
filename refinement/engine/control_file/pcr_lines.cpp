// Line reading of the control file: FindFMT, raw lines, step back and the reading errors.
#include "refinement/engine/control_file/pcr_lines.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "halvane/base/findfmt.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/held_numbers.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace strings = halvane::strings;
namespace text = halvane::text;
namespace io = halvane::io;

namespace {

void Follow_Line_Counter() { Job().Error.Line_Number = strings::FindFMT_Line_Count; }

// FindFMT's code and report lines become the job's reading error.
// The word FindFMT's caret points at in its report (the quoted line, then the caret line), as
// " file, line n, item k: word ...": the report alone names neither the file nor the value.
std::string Refused_Word_Line()
{
    const auto& msg = strings::FindFMT_Messages;
    if (msg.Count < 3) return {};
    const std::string quoted(text::Trimmed(msg.Lines[1].value)), caret(text::Trimmed(msg.Lines[2].value));
    const std::size_t open = quoted.find('\''), close = quoted.rfind('\''), at = caret.find('^');
    if (open == std::string::npos || close <= open || at == std::string::npos) return {};
    const std::string line = quoted.substr(open + 1, close - open - 1);
    const std::size_t column = at - open;  // both reports start the same way
    if (column == 0 || column > line.size() || line[column - 1] == ' ') return {};
    std::size_t begin = line.find_last_of(" \t", column - 1), item = 0;
    begin = begin == std::string::npos ? 0 : begin + 1;
    const std::size_t end = std::min(line.find_first_of(" \t", begin), line.size());
    for (std::size_t i = 0; i <= begin; ++i)
        if (line[i] != ' ' && line[i] != '\t' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) ++item;
    const std::string file(text::Trimmed(io::Unit_File_Name(Pcr_Unit)));
    return " " + file + ", line " + std::to_string(strings::FindFMT_Line_Count) + ", item " + std::to_string(item) + ": " +
           line.substr(begin, end - begin) + " is not a number of its field";
}

void Take_FindFMT_Error()
{
    Job_Error& e = Job().Error;
    e.Read_Error_Code = strings::FindFMT_Error_Code;
    const int n = std::min<int>(strings::FindFMT_Messages.Count, static_cast<int>(e.Error_Lines.size()));
    for (int k = 1; k <= n; ++k) e.Error_Lines(k) = strings::FindFMT_Messages.Lines[k - 1].value;
    e.N_Error_Lines = n;
}

int Copy_Unit()
{
    const Job_Flags& f = Job().Flags;
    return f.Pcr_Debug ? f.Debug_Unit : 0;
}

// FindFMT's check of the line already in FMT_Line, as if it had just been read: the line was
// counted when it was read, so the count FindFMT adds is taken off first.
bool Check_Data_Line(std::string_view descriptor)
{
    Job_Flags& f = Job().Flags;
    f.FMT_Descriptor = descriptor;
    strings::Add_FindFMT_Lines(-1);
    strings::FindFMT(0, f.FMT_Line.value, descriptor, f.FMT_Format.value);
    Follow_Line_Counter();
    if (strings::FindFMT_Error_Code != 0) {
        Take_FindFMT_Error();
        return false;
    }
    return true;
}

// The columns of each item of a read format FindFMT built ("(tr2,a3,i3,f8.0)"), in item order.
std::vector<strings::FindFMT_Field> Format_Columns(std::string_view format)
{
    std::vector<strings::FindFMT_Field> columns;
    std::size_t at = 0;
    std::size_t i = format.find('(');
    if (i == std::string_view::npos) return columns;
    ++i;
    while (i < format.size() && format[i] != ')') {
        const bool skip = format.compare(i, 2, "tr") == 0;
        i += skip ? 2 : 1;
        const std::size_t width = static_cast<std::size_t>(std::atoi(std::string(format.substr(i, 9)).c_str()));
        if (skip) at += width;
        else columns.push_back({at, width}), at += width;
        while (i < format.size() && format[i] != ',' && format[i] != ')') ++i;
        if (i < format.size() && format[i] == ',') ++i;
    }
    return columns;
}

// The refusal of the first number of the line read that the program cannot hold (not finite,
// past the single precision or the integers, or unreadable), or an empty text when all hold.
std::vector<std::string> Unheld_Value_Report(std::string_view line, std::string_view format,
                                             std::span<const io::In_Item> items, bool read_failed)
{
    const std::vector<strings::FindFMT_Field> columns = Format_Columns(format);
    for (std::size_t k = 0; k < items.size() && k < columns.size(); ++k) {
        const io::In_Item& it = items[k];
        const strings::FindFMT_Field c = columns[k];
        if (it.kind != io::In_Item::Kind::Integer && it.kind != io::In_Item::Kind::Real_SP &&
            it.kind != io::In_Item::Kind::Real_DP)
            continue;
        if (c.First >= line.size()) continue;
        const std::string_view field = line.substr(c.First, c.Width);
        const std::size_t lead = field.find_first_not_of(' ');
        if (lead == std::string_view::npos) continue;
        const std::string written(text::Trimmed(field.substr(lead)));
        const std::string why = Unheld_Number(written, it.kind == io::In_Item::Kind::Integer);
        if (why.empty()) continue;
        const std::string file(text::Trimmed(io::Unit_File_Name(Pcr_Unit)));
        return {" " + file + ", line " + io::Format("(i0)", {Pcr_Line_Number()}) + ", item " +
                    io::Format("(i0)", {static_cast<int>(k) + 1}) + ": " + written + " " + why,
                " '" + std::string(text::Trimmed(line)) + "'",
                " " + std::string(c.First + lead + 1, '-') + "^"};
    }
    if (!read_failed) return {};
    return {" Error reading the line: " + std::string(text::Trimmed(line))};
}

}  // namespace

bool Pcr_Failed() { return Job().Error.Read_Error_Code != 0; }

void Name_Refused_Word()
{
    Job_Error& e = Job().Error;
    const int code = e.Read_Error_Code;
    if (code != 3 && code != 4 && code != 5 && code != 7 && code != 12) return;
    const std::string named = Refused_Word_Line();
    if (named.empty()) return;
    const int n = std::min<int>(e.N_Error_Lines + 1, static_cast<int>(e.Error_Lines.size()));
    for (int k = n; k > 1; --k) e.Error_Lines(k) = e.Error_Lines(k - 1).str();
    e.Error_Lines(1) = named;
    e.N_Error_Lines = n;
}

std::string Pcr_Item_Text(std::size_t k)
{
    const Job_Flags& f = Job().Flags;
    const std::vector<strings::FindFMT_Field> columns = Format_Columns(text::Trimmed(f.FMT_Format.value));
    const std::string_view line = f.FMT_Line.value;
    if (k < 1 || k > columns.size() || columns[k - 1].First >= line.size()) return {};
    const std::string_view field = line.substr(columns[k - 1].First, columns[k - 1].Width);
    const std::size_t lead = field.find_first_not_of(' ');
    return lead == std::string_view::npos ? std::string() : std::string(text::Trimmed(field.substr(lead)));
}

void Set_Pcr_Range_Error(std::size_t k, std::string_view name, std::string_view range)
{
    const std::string file(text::Trimmed(io::Unit_File_Name(Pcr_Unit)));
    std::string value = Pcr_Item_Text(k);
    if (value.empty()) value = "0 (not written)";
    Set_Pcr_Error({" " + file + ", line " + io::Format("(i0)", {Pcr_Line_Number()}) + ": " + std::string(name) + " " +
                       value + " is outside its range: " + std::string(range),
                   Pcr_Line_Report()});
}

bool Read_Pcr_Data_Line(std::string_view descriptor)
{
    Job_Flags& f = Job().Flags;
    f.FMT_Descriptor = descriptor;
    strings::FindFMT(Pcr_Unit, f.FMT_Line.value, descriptor, f.FMT_Format.value, Copy_Unit());
    Follow_Line_Counter();
    if (strings::FindFMT_Error_Code != 0) {
        Take_FindFMT_Error();
        return false;
    }
    return true;
}

bool Read_Pcr_Line_Values(std::span<const io::In_Item> items)
{
    const Job_Flags& f = Job().Flags;
    const std::string_view format = text::Trimmed(f.FMT_Format.value);
    const bool failed = io::Read_Internal(f.FMT_Line.value, format, items) != 0;
    const std::vector<std::string> report = Unheld_Value_Report(f.FMT_Line.value, format, items, failed);
    if (report.empty()) return true;
    Set_Pcr_Error({});
    for (const std::string& l : report) Add_Pcr_Error_Line(l);
    Add_Pcr_Error_Line(Pcr_Line_Report());
    return false;
}

bool Read_Pcr_Line_Values(std::initializer_list<io::In_Item> items)
{
    return Read_Pcr_Line_Values(std::span<const io::In_Item>(items.begin(), items.size()));
}

bool Read_Pcr_Values(std::string_view descriptor, std::span<const io::In_Item> items)
{
    return Read_Pcr_Data_Line(descriptor) && Read_Pcr_Line_Values(items);
}

bool Read_Pcr_Values(std::string_view descriptor, std::initializer_list<io::In_Item> items)
{
    return Read_Pcr_Data_Line(descriptor) && Read_Pcr_Line_Values(items);
}

bool Read_Pcr_Values_With_Remark(std::string_view descriptor, std::string& remark,
                                 std::initializer_list<io::In_Item> items)
{
    Job_Flags& f = Job().Flags;
    std::string line;
    // The lines FindFMT would skip, skipped and counted the same way.
    for (;;) {
        std::string record;
        if (io::Read_Record(Pcr_Unit, record) != 0) return Read_Pcr_Data_Line(descriptor);  // its end-of-file report
        Count_Pcr_Lines(1);
        line = text::Adjust_Left(text::Pad(record, Pcr_Line_Length));
        if (Copy_Unit() > 0) io::Write_Record(Copy_Unit(), text::Trimmed(line));
        if (!text::Is_Blank(line) && line[0] != '!' && line[0] != '#') break;
    }
    const std::size_t hash = line.find('#');
    remark.clear();
    if (hash != std::string::npos) {
        remark = text::Trimmed(std::string_view(line).substr(hash));
        line.replace(hash, line.size() - hash, line.size() - hash, ' ');
    }
    f.FMT_Line = line;
    return Check_Data_Line(descriptor) && Read_Pcr_Line_Values(items);
}

bool Reread_Pcr_Line_Values(std::string_view descriptor, std::initializer_list<io::In_Item> items)
{
    return Check_Data_Line(descriptor) && Read_Pcr_Line_Values(items);
}

bool Read_Text_Values(std::string_view fragment, std::string_view descriptor, std::initializer_list<io::In_Item> items)
{
    return Read_Text_Values(fragment, descriptor, std::span<const io::In_Item>(items.begin(), items.size()));
}

bool Read_Text_Values(std::string_view fragment, std::string_view descriptor, std::span<const io::In_Item> items)
{
    // FindFMT keeps its counter and report lines in module state: a silent check leaves both.
    const int count = strings::FindFMT_Line_Count;
    const int code = strings::FindFMT_Error_Code;
    const strings::FindFMT_Message_Record messages = strings::FindFMT_Messages;
    std::string line = text::Pad(fragment, Pcr_Line_Length);
    std::string format(Pcr_Line_Length, ' ');
    strings::FindFMT(0, line, descriptor, format);
    const bool ok = strings::FindFMT_Error_Code == 0;
    strings::FindFMT_Line_Count = count;
    strings::FindFMT_Error_Code = code;
    strings::FindFMT_Messages = messages;
    return ok && io::Read_Internal(line, text::Trimmed(format), items) == 0;
}


bool Read_Pcr_Raw_Line(std::string& line, bool copy_to_debug, int* status)
{
    std::string record;
    const int s = io::Read_Record(Pcr_Unit, record);
    if (status) *status = s;
    if (s != 0) return false;
    // Tabs that indent a line are blanks, as they are between its items.
    for (char& c : record) {
        if (c != '\t' && c != ' ') break;
        c = ' ';
    }
    line = text::Pad(record, Pcr_Line_Length);
    Count_Pcr_Lines(1);
    if (copy_to_debug) Copy_To_Debug(line);
    return true;
}

bool File_Exists(std::string_view name)
{
    if (Job().Flags.Names_Taken_As_Found) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(std::string(name)), ec);
}

void Copy_To_Debug(std::string_view line)
{
    if (Copy_Unit() > 0) io::Write_Record(Copy_Unit(), text::Trimmed(line));
}

bool Read_Pcr_Raw_Non_Comment(std::string& line, bool copy_to_debug, int* status)
{
    for (;;) {
        if (!Read_Pcr_Raw_Line(line, copy_to_debug, status)) return false;
        line = text::Adjust_Left(line);
        if (line[0] != '!') return true;
    }
}

void Step_Back_Pcr_Line()
{
    io::Backspace_Unit(Pcr_Unit);
    Count_Pcr_Lines(-1);
}

void Count_Pcr_Lines(int n)
{
    strings::Add_FindFMT_Lines(n);
    Follow_Line_Counter();
}

int Pcr_Line_Number() { return strings::FindFMT_Line_Count; }

std::string End_Of_File_Report(std::string_view descriptor)
{
    std::string what = " => The control file ends at line " + io::Format("(i0)", {Pcr_Line_Number()});
    if (descriptor.empty()) return what + ": more lines were expected";
    return what + ": the next line was to give the items \"" + std::string(descriptor) + "\" (i integer, f real)";
}

namespace {
std::vector<std::string>& End_Hints()
{
    static std::vector<std::string> hints;
    return hints;
}
}  // namespace

void Add_Pcr_End_Of_File_Hint(std::string hint) { End_Hints().push_back(std::move(hint)); }
void Clear_Pcr_End_Of_File_Hints() { End_Hints().clear(); }
const std::vector<std::string>& Pcr_End_Of_File_Hints() { return End_Hints(); }

std::string Pcr_Line_Report()
{
    return " => Please check your input file at line: " + io::Format("(i6)", {Pcr_Line_Number()}) + " !";
}

void Set_Pcr_Error(std::initializer_list<std::string_view> lines) { Set_Pcr_Error(Pcr_Reader_Error, lines); }

void Set_Pcr_Error(int code, std::initializer_list<std::string_view> lines)
{
    Job_Error& e = Job().Error;
    e.Read_Error_Code = code;
    int n = 0;
    for (std::string_view l : lines) {
        if (n == static_cast<int>(e.Error_Lines.size())) break;
        e.Error_Lines(++n) = l;
    }
    e.N_Error_Lines = n;
}

void Add_Pcr_Error_Line(std::string_view line)
{
    Job_Error& e = Job().Error;
    if (e.N_Error_Lines >= static_cast<int>(e.Error_Lines.size())) return;
    e.Error_Lines(++e.N_Error_Lines) = line;
}

void Clear_Pcr_Error()
{
    Job_Error& e = Job().Error;
    e.Read_Error_Code = 0;
    e.N_Error_Lines = 0;
}

void Set_Pcr_Error_At_Line(std::string_view text) { Set_Pcr_Error({text, Pcr_Line_Report()}); }

void Set_Pcr_Read_Failure(int status)
{
    if (status == io::Iostat_End) {
        strings::Set_FindFMT_End_Of_File(Pcr_Unit);
        Take_FindFMT_Error();
        Job().Flags.FMT_Descriptor = "";  // a raw line was wanted, not FindFMT's items
        return;
    }
    Set_Pcr_Error({" Error reading the control file: input/output status " + io::Format("(i4)", {status}),
                   Pcr_Line_Report()});
    Job().Error.Read_Error_Code = -(100 + status);
}

}  // namespace bremtok::engine
