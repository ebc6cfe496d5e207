// Free-format data-line reader: field scanning, read-format building and its report lines.
#include "halvane/base/findfmt.h"

#include <algorithm>
#include <cstddef>

#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace halvane::strings {

namespace {

using text::Len_Trim;

// Texts of the codes -1 to 12 (the table holds them 48 characters wide; reports use them trimmed).
constexpr std::array<std::string_view, 14> Error_Texts = {
    "FindFMT: End of file !",
    "FindFMT: no error",
    "FindFMT: empty format descriptor (0 field) !",
    "FindFMT: data string, read error !",
    "FindFMT: integer field found real !",
    "FindFMT: begged dot, sign or 'e' character !",
    "FindFMT: invalid character in an integer field !",
    "FindFMT: invalid field in format descriptor !",
    "FindFMT: invalid character in a numeric field !",
    "FindFMT: 0 character in current field !",
    "FindFMT: format string length exceeded !",
    "FindFMT: separator missing !",
    "FindFMT: incomplete E or D format !",
    "FindFMT: incomplete number !",
};

constexpr int Err_Empty_Descriptor = 1;
constexpr int Err_Integer_Found_Real = 3;
constexpr int Err_Begged = 4;
constexpr int Err_Bad_Integer_Char = 5;
constexpr int Err_Bad_Descriptor = 6;
constexpr int Err_Bad_Numeric_Char = 7;
constexpr int Err_Empty_Field = 8;
constexpr int Err_Format_Full = 9;
constexpr int Err_No_Separator = 10;
constexpr int Err_Incomplete_Exponent = 11;
constexpr int Err_Incomplete_Number = 12;

void Add_Message_Line(std::string_view s)
{
    if (FindFMT_Messages.Count >= FindFMT_Max_Message_Lines) return;
    FindFMT_Messages.Lines[static_cast<std::size_t>(FindFMT_Messages.Count)] = s;
    ++FindFMT_Messages.Count;
}

// The error report and the line that points the user at the file line.
void Report(std::string_view line, int position)
{
    FindFMT_Error_Message(line, position);
    Add_Message_Line(" => Please check your input file at line: " +
                     io::Format("(i6)", {FindFMT_Line_Count}) + " !");
}

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }
bool Is_Sign(char c) { return c == '+' || c == '-'; }
bool Is_Exponent(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Declared maximum of a word field, 0 when the character is no word descriptor.
int Word_Width(char d)
{
    if (d >= '1' && d <= '9') return d - '0';
    if (d >= 'A' && d <= 'E') return 10 + (d - 'A');
    return 0;
}

struct Scan_Error {
    int code = 0;
    int position = 0;  // 1-based column of the offending character
};

// Scans one numeric field from p (characters consumed); on success p is past the field and
// width holds its columns. Replaces a tab that opens the field by a blank in the line.
Scan_Error Scan_Number(std::string& line, std::size_t n, std::size_t& p, bool real, std::size_t& width)
{
    const std::size_t p0 = p;
    std::size_t c = 0;
    bool sign = false;
    bool significant = false;
    auto fail = [&](int code) { return Scan_Error{code, static_cast<int>(p + 1)}; };

    // Leading blanks, signs and an opening tab.
    while (p < n) {
        const char ch = line[p];
        if (ch == ' ') {
            if (sign) return fail(Err_Incomplete_Number);
        } else if (Is_Sign(ch)) {
            sign = true;
        } else if (ch == '\t') {
            if (c == 0 && p > 0) {
                line[p] = ' ';
            } else {
                if (sign) return fail(Err_Incomplete_Number);
                break;
            }
        } else {
            significant = true;
            break;
        }
        ++c;
        ++p;
    }

    if (significant) {
        if (c == 0 && p0 >= 2) return fail(Err_No_Separator);
        const char first = line[p];
        bool dot = false;
        if (first == '.') {
            if (!real) return fail(Err_Integer_Found_Real);
            dot = true;
        } else if (Is_Exponent(first)) {
            return fail(real ? Err_Incomplete_Exponent : Err_Bad_Integer_Char);
        } else if (!Is_Digit(first)) {
            return fail(Err_Bad_Numeric_Char);
        }
        char prev = first;
        ++c;
        ++p;
        while (p < n) {
            const char ch = line[p];
            if (ch == '.') {
                if (dot) return fail(Err_Begged);
                if (!real) return fail(Err_Integer_Found_Real);
                dot = true;
            } else if (ch == ' ' || ch == '\t') {
                if (Is_Sign(prev)) return fail(Err_Incomplete_Number);
                break;
            } else if (Is_Sign(ch)) {
                if (Is_Sign(prev)) return fail(Err_Begged);
                if (!(real && Is_Exponent(prev))) break;  // it opens the next field
            } else if (Is_Exponent(ch)) {
                if (Is_Sign(prev)) return fail(Err_Incomplete_Exponent);
                if (ch == prev) return fail(Err_Begged);
            } else if (!Is_Digit(ch)) {
                return fail(Err_Bad_Numeric_Char);
            }
            prev = ch;
            ++c;
            ++p;
        }
    }
    width = c;
    return {};
}

// Scans one word field of at most max_width characters; blanks is the number of columns
// skipped before it (separator included) and width the characters taken.
Scan_Error Scan_Word(const std::string& line, std::size_t n, std::size_t& p, int max_width, std::size_t& blanks,
                     std::size_t& width)
{
    blanks = 0;
    width = static_cast<std::size_t>(max_width);
    if (p >= n) return {};
    if (p >= 2) {
        const char ch = line[p];
        if (ch != ' ' && ch != '\t') return {Err_No_Separator, static_cast<int>(p + 1)};
        ++p;
        blanks = 1;
    }
    while (p < n && line[p] == ' ') {
        ++blanks;
        ++p;
    }
    if (p >= n) return {};
    std::size_t taken = 0;
    while (p < n && taken < static_cast<std::size_t>(max_width) && line[p] != ' ' && line[p] != '\t') {
        ++taken;
        ++p;
    }
    if (taken == 0) return {Err_Empty_Field, static_cast<int>(p + 1)};
    width = taken;
    return {};
}

std::string Word_Edit(std::size_t blanks, std::size_t width)
{
    std::string e;
    if (blanks > 0) e = "tr" + std::to_string(blanks) + ",";
    return e + "a" + std::to_string(width);
}

// The format under construction; q is the 1-based position of its last filled character.
struct Format_Builder {
    std::string& format;
    std::size_t q = 1;

    bool Append(const std::string& edit)
    {
        if (q + edit.size() + 1 > format.size()) return false;
        format.replace(q, edit.size(), edit);
        q += edit.size() + 1;
        format[q - 1] = ',';
        return true;
    }
    void Close()
    {
        if (q <= format.size()) format[q - 1] = ')';
    }
};

void Fail(const std::string& line, int code, int position)
{
    FindFMT_Error_Code = code;
    Report(line, position);
}

// What a call does first: the code cleared and the line counted. The descriptor's trimmed
// length, 0 failing as an empty descriptor.
std::size_t Begin_Call(const std::string& line, std::string_view descriptor)
{
    FindFMT_Error_Code = 0;
    ++FindFMT_Line_Count;
    const std::size_t nf = Len_Trim(descriptor);
    if (nf == 0) Fail(line, Err_Empty_Descriptor, 0);
    return nf;
}

// The next data line of unit into line (unit <= 0: line as given), n its trimmed length; false
// with the error code and report set at the end of the file or a failed read.
bool Next_Data_Line(int unit, std::string& line, std::optional<int> echo_unit, std::size_t& n)
{
    if (unit <= 0) {
        n = Len_Trim(line);
        return true;
    }
    std::string record;
    for (;;) {
        const int status = io::Read_Record(unit, record);
        if (status < 0) {
            Set_FindFMT_End_Of_File(unit);
            return false;
        }
        if (status > 0) {
            line.assign(line.size(), ' ');
            Fail(line, -(100 + status), 0);
            return false;
        }
        // Tabs that indent a line are blanks, as they are between its items.
        std::size_t lead = 0;
        for (char& c : record) {
            if (c != '\t' && c != ' ') break;
            c = ' ';
            ++lead;
        }
        // Left-adjusted, cut or padded to the declared length.
        const std::size_t size = line.size();
        const std::size_t kept = std::min(record.size(), size);
        std::size_t from = std::min(lead, kept);
        line.assign(record, from, kept - from);
        // The padding is blank: only the record's own characters need trimming.
        n = Len_Trim(line);
        line.resize(size, ' ');
        if (echo_unit && *echo_unit > 0) io::Write_Record(*echo_unit, std::string_view(line).substr(0, n));
        if (n == 0 || line[0] == '!' || line[0] == '#') {
            ++FindFMT_Line_Count;
            continue;
        }
        return true;
    }
}

}  // namespace

void Reset_FindFMT(std::optional<int> n)
{
    FindFMT_Line_Count = n.value_or(0);
    FindFMT_Messages = FindFMT_Message_Record{};
}

void Add_FindFMT_Lines(int n) { FindFMT_Line_Count += n; }

void Set_FindFMT_End_Of_File(int unit)
{
    FindFMT_Error_Code = -1;
    Add_Message_Line(" => Non FATAL End of file !,  logical unit: " + io::Format("(i4)", {unit}));
}

void FindFMT_Error_Message(std::string_view line, int position)
{
    const int e = FindFMT_Error_Code;
    if (e == 0 || e == -1) return;

    FindFMT_Messages.Count = 0;
    if (e < -1) {
        Add_Message_Line(" FindFMT: data line FORTRAN read error nber:" + io::Format("(i4)", {-e - 100}));
    } else if (e <= 12) {
        Add_Message_Line(" " + std::string(Error_Texts[static_cast<std::size_t>(e + 1)]));
    } else {
        Add_Message_Line(" FMT decode error number:" + io::Format("(i2)", {e}));
    }

    std::size_t m = Len_Trim(line);
    if (m == 0) m = 1;
    const std::string shown = text::Pad(line.substr(0, m), m);
    const bool quoted = m <= 129;
    if (quoted) {
        Add_Message_Line(" '" + shown + "'");
    } else {
        Add_Message_Line(" " + shown);
    }

    if (position >= 1) {
        const auto p = static_cast<std::size_t>(position);
        if (!quoted) {
            Add_Message_Line(" " + std::string(p - 1, '-') + "^");
        } else if (p == 1) {
            Add_Message_Line(" " + std::string("  ^----"));
        } else {
            Add_Message_Line(" " + std::string(p, '-') + "^");
        }
    }
}

void FindFMT(int unit, std::string& line, std::string_view descriptor, std::string& format,
             std::optional<int> echo_unit)
{
    format = text::Pad("()", format.size());
    Format_Builder out{format};
    const std::size_t nf = Begin_Call(line, descriptor);
    if (nf == 0) return;
    auto fail = [&](int code, int position) { Fail(line, code, position); };

    std::string desc(descriptor.substr(0, nf));
    for (char& ch : desc) ch = text::To_Upper(ch);

    std::size_t n = 0;
    if (!Next_Data_Line(unit, line, echo_unit, n)) return;

    std::size_t p = 0;
    std::size_t i = 0;
    for (; i < nf; ++i) {
        const char d = desc[i];
        std::string edit;
        if (d == 'I' || d == 'F') {
            std::size_t width = 0;
            const Scan_Error err = Scan_Number(line, n, p, d == 'F', width);
            if (err.code != 0) return fail(err.code, err.position);
            if (width == 0) {
                FindFMT_Error_Code = Err_Empty_Field;  // silent: no report, format left open
                return;
            }
            edit = (d == 'I' ? "i" : "f") + std::to_string(width) + (d == 'I' ? "" : ".0");
        } else if (const int w = Word_Width(d); w > 0) {
            std::size_t blanks = 0;
            std::size_t width = 0;
            const Scan_Error err = Scan_Word(line, n, p, w, blanks, width);
            if (err.code != 0) return fail(err.code, err.position);
            edit = Word_Edit(blanks, width);
        } else {
            return fail(Err_Bad_Descriptor, static_cast<int>(p));
        }
        if (!out.Append(edit)) return fail(Err_Format_Full, static_cast<int>(p));
        if (n <= p) {
            ++i;
            break;
        }
    }

    // The line ran out first: the remaining fields read blank columns (0 or a blank word).
    for (; i < nf; ++i) {
        const char d = desc[i];
        std::string edit;
        if (d == 'I') {
            edit = "i1";
        } else if (d == 'F') {
            edit = "f1.0";
        } else if (const int w = Word_Width(d); w > 0) {
            edit = Word_Edit(1, static_cast<std::size_t>(w));
        } else {
            return fail(Err_Bad_Descriptor, static_cast<int>(p));
        }
        if (!out.Append(edit)) return fail(Err_Format_Full, static_cast<int>(p));
    }
    out.Close();
}

void FindFMT_Fields(int unit, std::string& line, std::string_view descriptor, std::span<FindFMT_Field> fields,
                    std::optional<int> echo_unit)
{
    const std::size_t nf = Begin_Call(line, descriptor);
    if (nf == 0) return;
    auto fail = [&](int code, int position) { Fail(line, code, position); };

    std::size_t n = 0;
    if (!Next_Data_Line(unit, line, echo_unit, n)) return;

    std::size_t p = 0;
    std::size_t i = 0;
    for (; i < nf; ++i) {
        const char d = text::To_Upper(descriptor[i]);
        const int word = Word_Width(d);
        if (d != 'I' && d != 'F' && word == 0) return fail(Err_Bad_Descriptor, static_cast<int>(p));
        if (i >= fields.size()) return fail(Err_Format_Full, static_cast<int>(p));
        const std::size_t first = p;
        if (word > 0) {
            std::size_t blanks = 0;
            std::size_t width = 0;
            const Scan_Error err = Scan_Word(line, n, p, word, blanks, width);
            if (err.code != 0) return fail(err.code, err.position);
            // A word the line ran out before takes no columns.
            fields[i] = p > first + blanks ? FindFMT_Field{first + blanks, p - first - blanks} : FindFMT_Field{p, 0};
        } else {
            std::size_t width = 0;
            const Scan_Error err = Scan_Number(line, n, p, d == 'F', width);
            if (err.code != 0) return fail(err.code, err.position);
            if (width == 0) {
                FindFMT_Error_Code = Err_Empty_Field;
                return;
            }
            fields[i] = {first, width};
        }
        if (n <= p) {
            ++i;
            break;
        }
    }
    for (; i < nf; ++i) {
        const char d = text::To_Upper(descriptor[i]);
        if (d != 'I' && d != 'F' && Word_Width(d) == 0) return fail(Err_Bad_Descriptor, static_cast<int>(p));
        if (i >= fields.size()) return fail(Err_Format_Full, static_cast<int>(p));
        fields[i] = {p, 0};
    }
}

}  // namespace halvane::strings
