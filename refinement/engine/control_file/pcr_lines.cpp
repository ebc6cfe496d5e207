// Line reading of the control file: FindFMT, raw lines, step back and the reading errors.
#include "refinement/engine/control_file/pcr_lines.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "halvane/base/findfmt.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace strings = halvane::strings;
namespace text = halvane::text;
namespace io = halvane::io;

namespace {

void Follow_Line_Counter() { Job().Error.Line_Number = strings::FindFMT_Line_Count; }

// FindFMT's code and report lines become the job's reading error.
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

}  // namespace

bool Pcr_Failed() { return Job().Error.Read_Error_Code != 0; }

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
    if (io::Read_Internal(f.FMT_Line.value, text::Trimmed(f.FMT_Format.value), items) == 0) return true;
    Set_Pcr_Error({" Error reading the line: " + std::string(text::Trimmed(f.FMT_Line.value)), Pcr_Line_Report()});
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
