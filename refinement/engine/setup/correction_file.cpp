// Reading of the intensity-correction file of a pattern.
#include "refinement/engine/setup/correction_file.h"

#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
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
namespace text = halvane::text;
using namespace setup_lines;

namespace {

// Loads the intensity corrections of one pattern from a text file into the Cor_ tables of
// Setup_Work. Read_Correction_File opens the file, checks it as a whole, reads the title and hands
// over to Read_Pairs or Read_Coefficients according to Cor. Both take records from the same unit
// and share a Correction_Lines, which carries the file name, the line count and the way the file
// ends for use in messages. Problems are reported through the job's error state and not by a
// return value, so the caller has to look there.
constexpr int Correction_Unit = 25;

// Depends on the last file opened being the correction file, so nothing else may be opened before
// the name is taken.
std::string File_Name() { return std::string(Job().Error.Last_File_Name.trimmed()); }

void Refuse(std::string_view what, Integer p)
{
    Set_Pcr_Error({" => Error reading the intensity-correction file: " + File_Name(), "    " + std::string(what) + Pattern_Tag(p)});
}

// The file as the refusals name it, its lines read, and how it ends.
struct Correction_Lines {
    // Filled when the object is created, which therefore has to happen after Open_Files.
    std::string name = File_Name();
    int line = 1;  // the title
    reading::Text_Ending ending;
    bool Next(std::string& record)
    {
        // Any non-zero code counts as the end, and the line number moves on only when a record was
        // really read.
        if (io::Read_Record(Correction_Unit, record) != 0) return false;
        ++line;
        return true;
    }
};

// The layer's refusal, with the note of a last line without its line end.
void Refuse_Value(const Correction_Lines& f, const std::string& refusal, Integer p)
{
    std::string what = refusal;
    // A value that cannot be read may simply have been cut off, so an unfinished last line is
    // mentioned with the refusal.
    if (f.ending.unended && !text::Trimmed(f.ending.last).empty())
        what += " (" + reading::Cut_Refusal(f.name, static_cast<int>(f.ending.lines), f.ending.last) + ")";
    Refuse(what, p);
}

// Cor 1: pairs (abscissa, value), one line each, up to the end of the file or NPRC pairs.
void Read_Pairs(Correction_Lines& f, Integer p)
{
    Setup_Work_Tables& w = Job().Setup_Work;
    // Cleared first, so a file with nothing after its title leaves no pairs from an earlier
    // reading.
    w.Cor_Count(p) = 0;
    std::string record;
    for (Integer i = 1; i <= NPRC; ++i) {
        // Blank lines are skipped but still counted, which keeps the line numbers in messages
        // equal to those in the file.
        do {
            if (!f.Next(record)) return;
        } while (text::Trimmed(record).empty());
        // The abscissa, first on the line, goes to Cor_Second and the correction to Cor_Value.
        const reading::Item pair[] = {{w.Cor_Second(i, p), "abscissa"}, {w.Cor_Value(i, p), "correction"}};
        if (const std::string refusal = reading::Read_Items({f.name, f.line, record}, pair); !refusal.empty())
            return Refuse_Value(f, refusal, p);
        // Raised only after both numbers have been read: if the fourth pair is refused, the count
        // stays at 3.
        w.Cor_Count(p) = i;
    }
}

// Cor 2: kind, model and count on a line, then the coefficients over as many lines as needed.
void Read_Coefficients(Correction_Lines& f, Integer p)
{
    Setup_Work_Tables& w = Job().Setup_Work;
    std::string record;
    if (!f.Next(record)) return Refuse("the file ends before its line of kind, model and number of coefficients", p);
    const reading::Item head[] = {{w.Cor_Kind(p), "kind"}, {w.Cor_Model(p), "model"}, {w.Cor_Count(p), "number of coefficients"}};
    if (const std::string refusal = reading::Read_Items({f.name, f.line, record}, head); !refusal.empty())
        return Refuse_Value(f, refusal, p);
    const Integer n = w.Cor_Count(p);
    // Checked before any coefficient is read, as the count is used to index tables dimensioned for
    // NPRC entries.
    if (n < 0 || n > NPRC) {
        Set_Pcr_Error({" => Number of coefficients in the intensity-correction file " + File_Name() + ":" +
                           I_Text(n, "(i8)") + "  (0 to" + I_Text(NPRC, "(i4)") + ")",
                       Pattern_Tag(p)});
        return;
    }
    const Integer kind = w.Cor_Kind(p);
    // For other kinds only the head line is read, and the coefficient tables are left as they
    // were.
    if (kind != 1 && kind != 2) return;
    if (kind == 2 && w.Cor_Model(p) == 1 && n < 1) {
        Set_Pcr_Error({" => The polynomial correction of file " + File_Name() + " has no coefficient:",
                       "    it would divide every intensity by zero" + Pattern_Tag(p)});
        return;
    }
    std::vector<reading::Item> items;
    for (Integer i = 1; i <= n; ++i) {
        items.push_back({w.Cor_Value(i, p), "coefficient"});
        // Each deviation follows its own coefficient, so a count of 3 means 6 numbers in the order
        // value, deviation, value, deviation, and so on.
        if (kind == 2) items.push_back({w.Cor_Second(i, p), "deviation"});
    }
    if (items.empty()) return;
    const std::string refusal =
        reading::Read_Items_Over_Lines(f.name, f.line, items, [](std::string& r) { return io::Read_Record(Correction_Unit, r) == 0; });
    if (!refusal.empty()) Refuse_Value(f, refusal, p);
}

}  // namespace

void Read_Correction_File(Integer p)
{
    Open_Files(21, p, 1);
    // Nothing was opened in this case, so there is no unit to close.
    if (Job().Error.Error_Flag) return;
    Correction_Lines f;
    // Told from bytes before any line is read.
    if (const std::string refusal = reading::Text_File_Problem(f.name, f.ending); !refusal.empty()) {
        // This return skips the common close at the end, so the unit is released here.
        io::Close_Unit(Correction_Unit);
        return Refuse(refusal, p);
    }
    std::string title;
    if (io::Read_Record(Correction_Unit, title) == 0) {
        if (Job().Patterns.Cor(p) == 1)
            Read_Pairs(f, p);
        else if (Job().Patterns.Cor(p) == 2)
            Read_Coefficients(f, p);
        // An unfinished last line that could still be read is only warned about, and not when a
        // read error already stands.
        if (Job().Error.Read_Error_Code == 0 && f.ending.unended && !text::Trimmed(f.ending.last).empty())
            Write_Message(" => " + reading::Unended_Line_Warning(f.name, static_cast<int>(f.ending.lines)));
    } else if (Job().Patterns.Cor(p) == 1) {
        // An empty file is accepted for pairs and means no correction points, whereas coefficients
        // need at least their head line.
        Job().Setup_Work.Cor_Count(p) = 0;
    } else if (Job().Patterns.Cor(p) == 2) {
        Refuse("the file is empty", p);
    }
    io::Close_Unit(Correction_Unit);
}

}  // namespace bremtok::engine
