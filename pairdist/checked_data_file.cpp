// Checked reading of plain numeric column files.
#include "pairdist/checked_data_file.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "pairdist/program_stops.h"
#include "pairdist/text_utilities.h"

namespace bremtok::pairdist {

namespace io = halvane::io;
namespace text = halvane::text;
namespace reading = halvane::reading;

namespace {

void Warning(std::string_view message)
{
    io::Write_Record(io::Console_Out, "");
    io::Write_Record(io::Console_Out, "   " + std::string(message));
    io::Write_Record(io::Console_Out, "");
}

enum class Line_Class { Blank, Comment, Data };

// A first word of "nan", "inf" or "infinity" is a value, not the start of a heading: the line is
// data, and refused as such, rather than skipped unseen.
bool Starts_With_Non_Finite(std::string line)
{
    Compact_Blanks(line);
    const std::string word = halvane::strings::L_Case(line.substr(0, line.find_first_of(" ,")));
    if (word.rfind("nan", 0) == 0) return word.size() == 3 || word[3] == '(';
    return word == "inf" || word == "infinity";
}

// header: no data line has been read yet.
Line_Class Classify(const std::string& line, std::string_view comments, bool header)
{
    std::string s = line;
    Strip_Blanks(s);
    const char c = s.empty() ? ' ' : s[0];
    // A blank given as the extra comment character makes blank lines comments as well. A line
    // that begins with a letter is a heading before the data; among them it is a damaged data
    // line, refused as such rather than skipped unseen.
    const bool comment =
        comments.find(c) != std::string_view::npos || (header && Is_Letter(c) && !Starts_With_Non_Finite(line));
    if (text::Is_Blank(s)) return comment ? Line_Class::Comment : Line_Class::Blank;
    return comment ? Line_Class::Comment : Line_Class::Data;
}

// Fields of a packed line: separators before its last character, plus one.
int Count_Fields(std::string packed, char separator)
{
    int count = 0;
    for (;;) {
        const std::size_t len = text::Len_Trim(packed);
        const std::size_t p = packed.find(separator);
        if (p == std::string::npos || p + 1 >= len) break;
        packed.erase(0, p + 1);
        ++count;
    }
    return count + 1;
}

std::string Packed(const std::string& line)
{
    std::string s = line;
    Compact_Blanks(s);
    return s;
}

}  // namespace

void Read_Checked_Data_File(std::string_view file_name, halvane::arrays::Array<float, 2>& data,
                            std::optional<char> separator, std::optional<char> comment, std::array<int, 2>& dims,
                            bool* ok, int* first_data_line)
{
    data.deallocate();
    if (ok) *ok = false;
    dims = {0, 0};
    const char sep = separator.value_or(' ');
    std::string comments = "_;!#";
    if (comment) comments += *comment;

    const std::string name(text::Trimmed(file_name));
    reading::Text_File file;
    if (const std::string refusal = reading::Read_Text_File(name, file); !refusal.empty())
        Terminate_Program("Error opening the file: " + name + " (" + refusal + ")");

    // One pass: the counts of the checks and the data lines themselves, in order.
    int c = 0, b = 0, m = 0, h = 0, t = 0;
    std::vector<std::pair<int, std::string>> rows;
    for (const std::string& line : file.lines) {
        ++c;
        const Line_Class kind = Classify(line, comments, rows.empty());
        std::string squeezed = line;
        Strip_Blanks(squeezed);
        if (text::Is_Blank(squeezed)) ++b;
        if (kind == Line_Class::Comment) ++m;
        if (text::Is_Blank(squeezed)) {
            if (c == b + m) ++h;
            else if (c > b + m) ++t;
        }
        if (c > Checked_Line_Warning)
            Warning("Warning: the file seems to have over " + io::Format("(i5)", {Checked_Line_Warning}) + " lines !!!");
        if (kind == Line_Class::Data) rows.emplace_back(c, line);
    }
    if (h + t != b) Warning("Warning: mismatch with the number of lines !!!");

    // A refusal of a line, with the note of a last line without its line end under it.
    const auto refuse = [&](const std::string& message, int columns) {
        const std::string cut = reading::Cut_Note(file);
        Warning("Error: " + message + (cut.empty() ? std::string() : "\n   " + cut));
        dims = {0, columns};
        data.deallocate();
        data.allocate(0, columns);
    };
    const int d = static_cast<int>(rows.size());
    if (first_data_line) *first_data_line = d > 0 ? rows.front().first : 0;
    int columns = 0;
    if (d > 0) columns = Count_Fields(Packed(rows.front().second), sep);
    for (const auto& [number, line] : rows) {
        if (Count_Fields(Packed(line), sep) < columns)
            return refuse("line " + std::to_string(number) + " of the file '" + name + "' has fewer than " +
                              std::to_string(columns) + " columns: " + std::string(text::Trimmed(line)),
                          columns);
    }
    dims = {d, columns};
    data.allocate(d, columns);
    for (int i = 1; i <= d; ++i) {
        const auto& [number, line] = rows[static_cast<std::size_t>(i - 1)];
        std::string work = Packed(line);
        for (int j = 1; j <= columns; ++j) {
            // The field up to its separator, held whole: a field that is no number must not
            // enter the data as 0, nor a NaN or an infinity (or a value beyond single precision)
            // spread over the whole fit.
            const std::size_t len = text::Len_Trim(work);
            const std::size_t p = work.find(sep);
            const std::string field(text::Trimmed(work.substr(0, p == std::string::npos || p >= len ? len : p)));
            float v = 0.0f;
            if (const std::string why = reading::Number_Problem(field, v); !why.empty())
                return refuse(reading::Refusal(name, number, j, "column " + std::to_string(j), field, why), columns);
            data(i, j) = v;
            if (p != std::string::npos && p + 1 < len) work.erase(0, p + 1);
        }
    }
    if (d == 0) {
        Warning("Warning: didn't read everything!!!");
        return;
    }
    io::Write_Record(io::Console_Out, "  => Finished reading the file '" + name + "'");
    if (file.unended && !text::Is_Blank(file.lines.back()))
        io::Write_Record(io::Console_Out, "  => " + reading::Unended_Line_Warning(name, static_cast<int>(file.lines.size())));
    if (ok) *ok = true;
}

int Open_Data_File(std::string_view file_name)
{
    const std::string name(text::Trimmed(file_name));
    int u = 0;
    halvane::strings::Get_Free_Unit(u);
    io::Open_Options o;
    o.status = io::Open_Status::Old;
    o.action = io::Open_Action::Read;
    if (u < 1 || io::Open_Unit(u, name, o) != 0) {
        const std::string why = io::File_Reading_Problem(name);
        Terminate_Program("Error opening the file: " + name + (why.empty() ? std::string() : " (" + why + ")"));
    }
    return u;
}

void Release_Pattern_Points(PDF_Pattern& pattern)
{
    for (auto* v : {&pattern.G_Obs, &pattern.G_Calc, &pattern.R, &pattern.Sigma}) {
        v->clear();
        v->shrink_to_fit();
    }
}

}  // namespace bremtok::pairdist
