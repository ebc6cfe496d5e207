// Line reading of the control file: FindFMT's columns, values through the reading layer, raw
// lines, step back and the reading errors.
#include "refinement/engine/control_file/pcr_lines.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "halvane/base/findfmt.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace strings = halvane::strings;
namespace text = halvane::text;
namespace io = halvane::io;
namespace reading = halvane::reading;

namespace {

void Follow_Line_Counter() { Job().Error.Line_Number = strings::FindFMT_Line_Count; }

std::string Pcr_File_Name() { return std::string(text::Trimmed(io::Unit_File_Name(Pcr_Unit))); }

// The columns FindFMT found for each field of the data line last read; a field it did not
// reach (the line failed before it) holds First = npos.
std::vector<strings::FindFMT_Field>& Columns()
{
    static std::vector<strings::FindFMT_Field> columns;
    return columns;
}

constexpr std::size_t Not_Reached = std::string::npos;

// The k-th (from 0) of the blank-separated names, "" when they are fewer.
std::string_view Item_Name(std::string_view names, std::size_t k)
{
    const std::vector<reading::Word> words = reading::Words(names, {.commas = false});
    return k < words.size() ? words[k].text : std::string_view();
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The refusal of the line last read as the job's reading error: the layer's words, the line
// quoted with a caret under the column (when one is given) and the line to check.
void Set_Line_Refusal(std::string_view refusal, std::size_t column = Not_Reached)
{
    const std::string_view line = text::Trimmed(Job().Flags.FMT_Line.value);
    Set_Pcr_Error({" " + std::string(refusal)});
    if (column != Not_Reached) {
        Add_Pcr_Error_Line(" '" + std::string(line) + "'");
        Add_Pcr_Error_Line(" " + std::string(column + 1, '-') + "^");
    }
    Add_Pcr_Error_Line(Pcr_Line_Report());
}

reading::Record Line_Record(const std::string& file)
{
    return {file, Pcr_Line_Number(), text::Trimmed(Job().Flags.FMT_Line.value)};
}

// Why the word is no value of its descriptor letter ("" when it is one): a number held by the
// layer, a word within its letter's length.
std::string Field_Problem(char letter, std::string_view word)
{
    const char d = text::To_Upper(letter);
    if (d == 'I') {
        int v = 0;
        return reading::Number_Problem(word, v);
    }
    if (d == 'F') {
        float v = 0;
        return reading::Number_Problem(word, v);
    }
    return {};
}

// FindFMT's code and report lines become the job's reading error; a refused field gets the
// layer's words on it after FindFMT's first line: the file, the line, the item and the word as
// written.
void Take_FindFMT_Error(std::string_view descriptor, std::string_view names = {})
{
    Job_Error& e = Job().Error;
    e.Read_Error_Code = strings::FindFMT_Error_Code;
    const int n = std::min<int>(strings::FindFMT_Messages.Count, static_cast<int>(e.Error_Lines.size()));
    for (int k = 1; k <= n; ++k) e.Error_Lines(k) = strings::FindFMT_Messages.Lines[k - 1].value;
    e.N_Error_Lines = n;
    if (e.Read_Error_Code < 2 || n < 1) return;  // the end of the file, a read failure, no descriptor

    // The failing field is the first FindFMT did not reach; its word runs from where the one
    // before it ended to the next blank. A missing separator is the field before running on
    // past its letter's length.
    const std::vector<strings::FindFMT_Field>& columns = Columns();
    std::size_t item = 0;
    while (item < columns.size() && columns[item].First != Not_Reached) ++item;
    const bool ran_on = e.Read_Error_Code == 10 && item > 0;
    if (ran_on) --item;
    if (item >= descriptor.size()) return;
    const std::string& line = Job().Flags.FMT_Line.value;
    std::size_t from = ran_on ? columns[item].First : item > 0 ? columns[item - 1].First + columns[item - 1].Width : 0;
    while (from < line.size() && Blank(line[from])) ++from;
    std::size_t to = from;
    while (to < line.size() && !Blank(line[to])) ++to;
    const std::string_view word = std::string_view(line).substr(from, to - from);
    if (word.empty()) return;
    const char d = text::To_Upper(descriptor[item]);
    std::string why = Field_Problem(d, word);
    if (ran_on && d != 'I' && d != 'F')
        why = "is longer than the " + std::to_string(d <= '9' ? d - '0' : 10 + d - 'A') + " characters it may have";
    if (why.empty()) why = d == 'I' || d == 'F' ? "is not a number of its field" : "is not a word of its field";
    const std::string file = Pcr_File_Name();
    const std::string named = " " + reading::Refusal(Line_Record(file), static_cast<int>(item) + 1, Item_Name(names, item), word, why);
    const int kept = std::min<int>(n + 1, static_cast<int>(e.Error_Lines.size()));
    for (int k = kept; k > 2; --k) e.Error_Lines(k) = e.Error_Lines(k - 1).str();
    if (kept >= 2) e.Error_Lines(2) = named;
    e.N_Error_Lines = kept;
}

int Copy_Unit()
{
    const Job_Flags& f = Job().Flags;
    return f.Pcr_Debug ? f.Debug_Unit : 0;
}

// FindFMT's scan of the line in FMT_Line (unit 0) or of the next data line of the file; the
// columns of its fields kept for the values. False with the reading error.
bool Scan_Line(int unit, std::string_view descriptor, std::string_view names = {})
{
    Job_Flags& f = Job().Flags;
    f.FMT_Descriptor = descriptor;
    std::vector<strings::FindFMT_Field>& columns = Columns();
    columns.assign(std::max<std::size_t>(descriptor.size(), 1), {Not_Reached, 0});
    strings::FindFMT_Fields(unit, f.FMT_Line.value, descriptor, columns, unit > 0 ? std::optional<int>(Copy_Unit()) : std::nullopt);
    Follow_Line_Counter();
    if (strings::FindFMT_Error_Code != 0) {
        Take_FindFMT_Error(descriptor, names);
        return false;
    }
    return true;
}

// FindFMT's check of the line already in FMT_Line, as if it had just been read: the line was
// counted when it was read, so the count FindFMT adds is taken off first.
bool Check_Data_Line(std::string_view descriptor, std::string_view names = {})
{
    strings::Add_FindFMT_Lines(-1);
    return Scan_Line(0, descriptor, names);
}

// An item left out: zero or a blank word, as a line that ends early gives it.
void Clear_Item(const io::In_Item& it)
{
    using K = io::In_Item::Kind;
    switch (it.kind) {
    case K::Integer: *static_cast<int*>(it.target) = 0; break;
    case K::Real_SP: *static_cast<float*>(it.target) = 0.0f; break;
    case K::Real_DP: *static_cast<double*>(it.target) = 0.0; break;
    case K::Logical: *static_cast<bool*>(it.target) = false; break;
    case K::Text: {
        std::string& t = *static_cast<std::string*>(it.target);
        t.assign(t.size(), ' ');
        break;
    }
    }
}

// The word into the item: a number through the layer, a word whole (padded to a text's length,
// never cut to it). Why it does not hold, "" when it does.
std::string Take_Word(const io::In_Item& it, std::string_view word, std::size_t& longest)
{
    using K = io::In_Item::Kind;
    longest = 0;
    switch (it.kind) {
    case K::Integer: return reading::Number_Problem(word, *static_cast<int*>(it.target));
    case K::Real_SP: return reading::Number_Problem(word, *static_cast<float*>(it.target));
    case K::Real_DP: return reading::Number_Problem(word, *static_cast<double*>(it.target));
    case K::Logical: {
        std::string_view t = text::Trimmed(word);
        if (!t.empty() && t[0] == '.') t.remove_prefix(1);
        const char c = t.empty() ? ' ' : text::To_Upper(t[0]);
        if (c != 'T' && c != 'F') return "is neither true (T) nor false (F)";
        *static_cast<bool*>(it.target) = c == 'T';
        return {};
    }
    case K::Text: {
        std::string& t = *static_cast<std::string*>(it.target);
        const std::size_t len = t.size();
        if (len > 0 && word.size() > len) {
            longest = len;
            return "long";
        }
        t.assign(word);
        if (len > 0) t.resize(len, ' ');
        return {};
    }
    }
    return {};
}

// The values of the line scanned last into the items: each required item there and held.
bool Take_Values(std::span<const io::In_Item> items, const Pcr_Items& form)
{
    const std::string& line = Job().Flags.FMT_Line.value;
    const std::vector<strings::FindFMT_Field>& columns = Columns();
    const std::size_t required =
        form.required < 0 ? items.size() : std::min(items.size(), static_cast<std::size_t>(form.required));
    for (std::size_t k = 0; k < items.size(); ++k) {
        const strings::FindFMT_Field c = k < columns.size() ? columns[k] : strings::FindFMT_Field{line.size(), 0};
        if (c.Width == 0 || c.First == Not_Reached) {
            if (k < required) {
                const std::string file = Pcr_File_Name();
                Set_Line_Refusal(reading::Missing_Item_Refusal(Line_Record(file), static_cast<int>(k) + 1,
                                                               Item_Name(form.names, k)));
                return false;
            }
            Clear_Item(items[k]);
            continue;
        }
        // A word at the descriptor's end is not cut at its letter's length (FindFMT refuses a
        // longer one before it): it runs whole to the next blank, held to its text's length.
        std::size_t end = c.First + c.Width;
        if (items[k].kind == io::In_Item::Kind::Text)
            while (end < line.size() && !Blank(line[end])) ++end;
        const std::string_view word = std::string_view(line).substr(c.First, end - c.First);
        std::size_t longest = 0;
        const std::string why = Take_Word(items[k], word, longest);
        if (why.empty()) continue;
        const std::string file = Pcr_File_Name();
        const reading::Record r = Line_Record(file);
        const std::string_view name = Item_Name(form.names, k);
        const std::string_view shown = text::Trimmed(word.substr(std::min(word.find_first_not_of(' '), word.size())));
        const std::size_t column = c.First + (word.size() - text::Adjust_Left(word).size());
        if (why == "long")
            Set_Line_Refusal(reading::Name_Problem(r, name.empty() ? "word of item " + std::to_string(k + 1) : std::string(name),
                                                   shown, longest),
                             column);
        else
            Set_Line_Refusal(reading::Refusal(r, static_cast<int>(k) + 1, name, shown, why), column);
        return false;
    }
    return true;
}

}  // namespace

bool Pcr_Failed() { return Job().Error.Read_Error_Code != 0; }

std::string Pcr_Item_Text(std::size_t k)
{
    const std::string& line = Job().Flags.FMT_Line.value;
    const std::vector<strings::FindFMT_Field>& columns = Columns();
    if (k < 1 || k > columns.size()) return {};
    const strings::FindFMT_Field c = columns[k - 1];
    if (c.First == Not_Reached || c.Width == 0 || c.First >= line.size()) return {};
    return std::string(text::Trimmed(text::Adjust_Left(std::string_view(line).substr(c.First, c.Width))));
}

void Set_Pcr_Range_Error(std::size_t k, std::string_view name, std::string_view range)
{
    std::string value = Pcr_Item_Text(k);
    if (value.empty()) value = "0 (not written)";
    Set_Pcr_Error({" " + Pcr_File_Name() + ", line " + std::to_string(Pcr_Line_Number()) + ": " + std::string(name) + " " +
                       value + " is outside its range: " + std::string(range),
                   Pcr_Line_Report()});
}

bool Read_Pcr_Data_Line(std::string_view descriptor) { return Scan_Line(Pcr_Unit, descriptor); }

bool Read_Pcr_Line_Values(std::span<const io::In_Item> items, const Pcr_Items& form) { return Take_Values(items, form); }

bool Read_Pcr_Line_Values(std::initializer_list<io::In_Item> items, const Pcr_Items& form)
{
    return Take_Values(std::span<const io::In_Item>(items.begin(), items.size()), form);
}

bool Read_Pcr_Values(std::string_view descriptor, std::span<const io::In_Item> items, const Pcr_Items& form)
{
    return Scan_Line(Pcr_Unit, descriptor, form.names) && Take_Values(items, form);
}

bool Read_Pcr_Values(std::string_view descriptor, std::initializer_list<io::In_Item> items, const Pcr_Items& form)
{
    return Scan_Line(Pcr_Unit, descriptor, form.names) &&
           Take_Values(std::span<const io::In_Item>(items.begin(), items.size()), form);
}

bool Read_Pcr_Values_With_Remark(std::string_view descriptor, std::string& remark,
                                 std::initializer_list<io::In_Item> items, const Pcr_Items& form)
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
    return Check_Data_Line(descriptor, form.names) &&
           Take_Values(std::span<const io::In_Item>(items.begin(), items.size()), form);
}

bool Reread_Pcr_Line_Values(std::string_view descriptor, std::initializer_list<io::In_Item> items, const Pcr_Items& form)
{
    return Check_Data_Line(descriptor, form.names) &&
           Take_Values(std::span<const io::In_Item>(items.begin(), items.size()), form);
}

bool Read_Text_Values(std::string_view fragment, std::string_view descriptor, std::initializer_list<io::In_Item> items,
                      const Pcr_Items& form)
{
    return Read_Text_Values(fragment, descriptor, std::span<const io::In_Item>(items.begin(), items.size()), form);
}

bool Read_Text_Values(std::string_view fragment, std::string_view descriptor, std::span<const io::In_Item> items,
                      const Pcr_Items& form)
{
    // FindFMT keeps its counter and report lines in module state, and the job its line and
    // error: a silent check leaves them all.
    Job_Model& job = Job();
    const int count = strings::FindFMT_Line_Count;
    const int code = strings::FindFMT_Error_Code;
    const strings::FindFMT_Message_Record messages = strings::FindFMT_Messages;
    const std::string line = job.Flags.FMT_Line.value, descriptor_kept = job.Flags.FMT_Descriptor.value;
    const std::vector<strings::FindFMT_Field> columns = Columns();
    const int error_code = job.Error.Read_Error_Code, error_lines = job.Error.N_Error_Lines, line_number = job.Error.Line_Number;
    std::vector<std::string> kept_lines;
    for (int k = 1; k <= error_lines; ++k) kept_lines.push_back(job.Error.Error_Lines(k).str());

    job.Flags.FMT_Line = text::Pad(fragment, Pcr_Line_Length);
    strings::Add_FindFMT_Lines(1);  // the scan counts one: taken off again below
    const bool ok = Check_Data_Line(descriptor) && Take_Values(items, form);

    strings::FindFMT_Line_Count = count;
    strings::FindFMT_Error_Code = code;
    strings::FindFMT_Messages = messages;
    job.Flags.FMT_Line = line;
    job.Flags.FMT_Descriptor = descriptor_kept;
    Columns() = columns;
    job.Error.Read_Error_Code = error_code;
    job.Error.N_Error_Lines = error_lines;
    job.Error.Line_Number = line_number;
    for (int k = 1; k <= error_lines; ++k) job.Error.Error_Lines(k) = kept_lines[static_cast<std::size_t>(k - 1)];
    return ok;
}

bool Read_Pcr_List(std::string_view line, std::initializer_list<io::In_Item> items, const Pcr_Items& form)
{
    return Read_Pcr_List(line, std::span<const io::In_Item>(items.begin(), items.size()), form);
}

bool Read_Pcr_List(std::string_view line, std::span<const io::In_Item> items, const Pcr_Items& form)
{
    const std::string file = Pcr_File_Name();
    const reading::Record r{file, Pcr_Line_Number(), text::Trimmed(line)};
    const std::size_t required =
        form.required < 0 ? items.size() : std::min(items.size(), static_cast<std::size_t>(form.required));
    std::vector<reading::Item> list;
    list.reserve(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) list.push_back({items[k], Item_Name(form.names, k), {}, k >= required});
    const std::string refusal = reading::Read_Items(r, list);
    if (refusal.empty()) return true;
    Set_Pcr_Error({" " + refusal, Pcr_Line_Report()});
    return false;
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

bool Read_Head_Lines(std::string_view name, std::size_t n, std::vector<std::string>& lines, std::string& refusal)
{
    lines.clear();
    refusal.clear();
    reading::Text_Ending shape;
    refusal = reading::Text_File_Problem(name, shape);
    if (!refusal.empty()) return true;
    int unit = -1;
    strings::Get_Free_Unit(unit);
    if (unit < 1 || io::Open_Unit(unit, name, {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}) != 0)
        return false;
    std::string record;
    while (lines.size() < n && io::Read_Record(unit, record) == 0) lines.push_back(record);
    io::Close_Unit(unit);
    if (shape.unended && shape.lines <= static_cast<long long>(n) && !text::Is_Blank(shape.last))
        refusal = reading::Cut_Refusal(name, static_cast<int>(shape.lines), shape.last);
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

void Head_Pcr_Error(std::string_view line)
{
    Job_Error& e = Job().Error;
    const int n = std::min<int>(e.N_Error_Lines + 1, static_cast<int>(e.Error_Lines.size()));
    for (int k = n; k > 1; --k) e.Error_Lines(k) = e.Error_Lines(k - 1).str();
    e.Error_Lines(1) = line;
    e.N_Error_Lines = n;
}

void Clear_Pcr_Error()
{
    Job_Error& e = Job().Error;
    e.Read_Error_Code = 0;
    e.N_Error_Lines = 0;
}

void Set_Pcr_Error_At_Line(std::string_view text) { Set_Pcr_Error({text, Pcr_Line_Report()}); }

void Set_Pcr_Read_Failure(int status, std::string_view reader_words)
{
    if (status == io::Iostat_End) Count_Pcr_Lines(1);
    Set_Pcr_Read_Failure(status);
    Head_Pcr_Error(reader_words);
}

void Set_Pcr_Read_Failure(int status)
{
    if (status == io::Iostat_End) {
        strings::Set_FindFMT_End_Of_File(Pcr_Unit);
        Take_FindFMT_Error("");
        Job().Flags.FMT_Descriptor = "";  // a raw line was wanted, not FindFMT's items
        return;
    }
    Set_Pcr_Error({" Error reading the control file: input/output status " + io::Format("(i4)", {status}),
                   Pcr_Line_Report()});
    Job().Error.Read_Error_Code = -(100 + status);
}

}  // namespace bremtok::engine
