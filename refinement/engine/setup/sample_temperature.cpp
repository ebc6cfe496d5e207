// Reading of the external temperature file of a sequential run, one pattern at a time.
#include "refinement/engine/setup/sample_temperature.h"

#include <cmath>
#include <limits>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace reading = halvane::reading;
namespace text = halvane::text;
using namespace setup_lines;

namespace {

constexpr int Temperature_Unit = 53;
constexpr std::size_t Line_Length = 132;

// Characters a file name goes on with: a key met next to one of them is part of a longer name.
bool Name_Character(char c)
{
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return alnum || c == '.' || c == '_' || c == '-' || c == '+' || c == '~';
}

bool Holds_Whole_Name(std::string_view line, std::string_view key)
{
    if (key.empty()) return false;
    for (std::size_t at = line.find(key); at != std::string_view::npos; at = line.find(key, at + 1)) {
        const std::size_t end = at + key.size();
        const bool open_before = at == 0 || !Name_Character(line[at - 1]);
        const bool open_after = end == line.size() || !Name_Character(line[end]);
        if (open_before && open_after) return true;
    }
    return false;
}

}  // namespace

namespace {

// The temperature after the line's TSAMP: "" when it reads, else the layer's refusal (the word
// as written, the line named by line and file).
std::string Temperature_Problem(std::string_view line, std::string_view file, int number, Real& value)
{
    line = line.substr(0, std::min(line.size(), Line_Length));
    const std::size_t at = line.find("TSAMP");
    Real read = std::numeric_limits<Real>::quiet_NaN();
    const reading::Item item[] = {{read, "TSAMP"}};
    if (std::string refusal = reading::Read_Items({file, number, line.substr(at + 5)}, item); !refusal.empty()) return refusal;
    value = read;
    return {};
}

}  // namespace

bool Temperature_From_Line(std::string_view line, std::string_view key, bool& matched, Real& value)
{
    matched = false;
    line = line.substr(0, std::min(line.size(), Line_Length));
    if (!Holds_Whole_Name(line, key) || line.find("TSAMP") == std::string_view::npos) return false;
    matched = true;
    return Temperature_Problem(line, "", 0, value).empty();
}

void Read_Sample_Temperature(Integer p)
{
    Job_Model& m = Job();
    const std::string file(m.Flags.Temp_File_Name.trimmed());
    Write(Listing_Unit, "(a)", {" => Trying to read temperature in the external file: " + file});
    const std::string key =
        std::string(m.Patterns.Data_File_Name(p).trimmed()) + std::string(m.Patterns.Data_File_Ext(p).trimmed());
    bool found = false;
    io::Close_Unit(Temperature_Unit);
    if (io::Open_Unit(Temperature_Unit, file, {io::Open_Status::Old, io::Open_Action::Read}) == 0) {
        // Told from bytes before any line is read; the pattern's line must give its temperature
        // whole (a damaged one is refused, not passed over as one the file does not give).
        reading::Text_Ending ending;
        if (const std::string refusal = reading::Text_File_Problem(file, ending); !refusal.empty()) {
            io::Close_Unit(Temperature_Unit);
            Error_Stop(" => " + refusal, true);
        }
        std::string line;
        int number = 0;
        while (io::Read_Record(Temperature_Unit, line) == 0) {
            ++number;
            bool matched = false;
            Real value = 0.0f;
            found = Temperature_From_Line(line, key, matched, value);
            if (matched && !found) {
                io::Close_Unit(Temperature_Unit);
                std::string text = " => The temperature file: " + Temperature_Problem(line, file, number, value);
                if (ending.unended && number == ending.lines)
                    text += "\n => " + reading::Cut_Refusal(file, number, ending.last);
                Write(Listing_Unit, "(a)", {text});
                Error_Stop(text, true);
            }
            if (found) m.Patterns.TSAMP(p) = value;
            if (matched) break;
        }
        // Its last line read, without a line end: the layer's warning.
        // The series' console hears of it too, as of a stop: its messages go to the log.
        if (ending.unended && number == ending.lines && !text::Trimmed(ending.last).empty()) {
            const std::string warning = " => " + reading::Unended_Line_Warning(file, number);
            Write_Message(warning);
            if (m.Flags.Message_Unit != io::Console_Out) io::Write_Record(io::Console_Out, warning);
        }
    }
    io::Close_Unit(Temperature_Unit);
    if (found)
        Write(Listing_Unit, "(a,i3,a,f8.2)", {" => The temperature of pattern ", p, " is ", m.Patterns.TSAMP(p)});
    else
        Write(Listing_Unit, "(a,i3,a)", {" => Unable to read the temperature of pattern ", p, ":  " + file});
}

}  // namespace bremtok::engine
