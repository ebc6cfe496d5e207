// Reading of the numerical peak-profile file: its head read as one list over as many records as
// it takes, then one list per point.
#include "refinement/engine/setup/numerical_profile_file.h"

#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace reading = halvane::reading;
using namespace setup_lines;

namespace {

constexpr int Profile_Unit = 24;

void Refuse(std::string_view first, std::string_view what)
{
    Set_Pcr_Error({std::string(first), "    File: " + std::string(Job().Error.Last_File_Name.trimmed()) + " " +
                                           std::string(what)});
}

void Refuse_Reading(std::string_view what) { Refuse(" => Error reading the numerical profile file", what); }

// The file as the refusals name it, its lines read so far, and how it ends.
struct Profile_File {
    std::string name;
    int line = 0;
    reading::Text_Ending ending;
    bool Next(std::string& record)
    {
        if (io::Read_Record(Profile_Unit, record) != 0) return false;
        ++line;
        return true;
    }
};

// The layer's refusal, with the note of a last line without its line end.
void Refuse_Value(const Profile_File& f, const std::string& refusal)
{
    std::string what = refusal;
    if (f.ending.unended && !halvane::text::Trimmed(f.ending.last).empty())
        what += " (" + reading::Cut_Refusal(f.name, static_cast<int>(f.ending.lines), f.ending.last) + ")";
    Set_Pcr_Error({" => Error reading the numerical profile file", "    " + what});
}

// The head's items read word by word over as many lines as they take, the positions on from the
// numbers of points and columns (their count known only once those are read); "" or the refusal.
std::string Read_Head(Profile_File& f, std::vector<reading::Word>& words, std::string& record, std::size_t& at,
                      std::span<const reading::Item> items)
{
    for (const reading::Item& it : items) {
        while (at >= words.size()) {
            if (!f.Next(record))
                return reading::Where(f.name, f.line + 1) + ": the file ends before this line and its " + std::string(it.name);
            reading::Split(record, {}, words);
            at = 0;
        }
        const std::string_view w = words[at++].text;
        std::string why;
        if (it.target.kind == io::In_Item::Kind::Integer) why = reading::Number_Problem(w, *static_cast<int*>(it.target.target), it.range);
        else why = reading::Number_Problem(w, *static_cast<float*>(it.target.target), it.range);
        if (!why.empty()) return reading::Refusal(f.name, f.line, 0, it.name, w, why);
    }
    return {};
}

bool Increasing(const Table<Real, 1>& v, Integer n)
{
    for (Integer i = 2; i <= n; ++i)
        if (!(v(i) > v(i - 1))) return false;
    return true;
}

void Read_Table()
{
    Profile_Work_Tables& w = Job().Profile_Work;
    w.Numprof_Points = w.Numprof_Columns = 0;
    Profile_File f;
    f.name = std::string(halvane::text::Trimmed(io::Unit_File_Name(Profile_Unit)));
    // Told from bytes before any line is read.
    if (const std::string refusal = reading::Text_File_Problem(f.name, f.ending); !refusal.empty())
        return Refuse_Reading("(" + refusal + ")");
    std::string title;
    if (!f.Next(title)) return Refuse_Reading("is empty");
    Integer n = 0, columns = 0;
    std::vector<reading::Word> words;
    std::string record;
    std::size_t at = 0;
    const reading::Item counts[] = {{n, "number of points"}, {columns, "number of columns"}};
    if (const std::string refusal = Read_Head(f, words, record, at, counts); !refusal.empty()) return Refuse_Value(f, refusal);
    if (n > NPR) return Refuse(" => Too many points in numerical profile!", "N =" + I_Text(n, "(i8)") + "  (at most" + I_Text(NPR, "(i4)") + ")");
    if (n < 1) return Refuse_Reading("has no point: N =" + I_Text(n, "(i8)"));
    if (columns > INPR)
        return Refuse(" => Too many columns in numerical profile!",
                      "M =" + I_Text(columns, "(i8)") + "  (at most" + I_Text(INPR, "(i4)") + ")");
    if (columns < 0) columns = 0;
    std::vector<reading::Item> positions;
    for (Integer j = 1; j <= columns; ++j) positions.push_back({w.Numprof_Positions(j), "column position"});
    if (const std::string refusal = Read_Head(f, words, record, at, positions); !refusal.empty()) return Refuse_Value(f, refusal);
    if (!Increasing(w.Numprof_Positions, columns)) return Refuse_Reading("has column positions that do not increase");
    // Each point a list of its own, from a new line: the abscissa, then a value and its extra a column.
    for (Integer i = 1; i <= n; ++i) {
        std::vector<reading::Item> row{{w.Numprof_X(i), "abscissa"}};
        for (Integer j = 1; j <= columns; ++j) {
            row.push_back({w.Numprof_Value(i, j), "value"});
            row.push_back({w.Numprof_Extra(i, j), "extra value"});
        }
        const std::string refusal =
            reading::Read_Items_Over_Lines(f.name, f.line, row, [](std::string& r) { return io::Read_Record(Profile_Unit, r) == 0; });
        if (!refusal.empty()) return Refuse_Value(f, refusal);
    }
    if (!Increasing(w.Numprof_X, n)) return Refuse_Reading("has abscissae that do not increase");
    w.Numprof_Points = n;
    w.Numprof_Columns = columns;
    if (f.ending.unended && !halvane::text::Trimmed(f.ending.last).empty())
        Write_Message(" => " + reading::Unended_Line_Warning(f.name, static_cast<int>(f.ending.lines)));
}

}  // namespace

void Read_Numerical_Profile(Integer p)
{
    Open_Files(20, p, 1);
    if (Job().Error.Error_Flag) return;
    Read_Table();
    io::Close_Unit(Profile_Unit);
}

}  // namespace bremtok::engine
