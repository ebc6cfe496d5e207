// What a data file looks like, told when the pattern's Ins did not read it.
#include "refinement/engine/data_files/data_layout_hint.h"

#include <algorithm>
#include <cctype>

#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Builds the message for a data file that its Ins did not read. Data_Layout_Hint takes the
// expected layout from Data_Layout_Of and quotes the file's opening records. It then passes those
// same records to Data_Layout_Seen and, when they show another Ins, adds a line suggesting it.
// Data_Layout_Seen_In runs the same detection without a message. No state is kept between calls,
// and a file that cannot be opened gives no records, so the hint is then one line and the
// detection -99.
constexpr std::size_t Shown_Lines = 3, Shown_Width = 72;

std::string Upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A line as it can be shown on the console: cut, its control bytes as '?'.
std::string Shown(const std::string& line)
{
    // The cut works on bytes, and the length test below looks at the uncut line, so a line of
    // exactly 72 bytes gets no dots.
    std::string s = line.substr(0, Shown_Width);
    // Bytes from 127 up are replaced too, so a tab shows as one '?' and a two-byte UTF-8 letter as
    // two.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) c = '?';
    if (line.size() > Shown_Width) s += " ...";
    return s;
}

// The file's first lines: enough to see a GSAS file's first BANK line after its title and
// comments.
std::vector<std::string> First_Lines(const std::string& file)
{
    std::vector<std::string> lines;
    // A free unit is taken because the data file may still be open on the unit of its reader.
    const int unit = io::Lowest_Free_Unit();
    if (unit > 0 && io::Open_Unit(unit, file, {io::Open_Status::Old, io::Open_Action::Read}) == 0) {
        std::string record;
        // The count is tested before the read, so at most 12 records are taken; a shorter file
        // gives those it has.
        for (int i = 0; i < 12 && io::Read_Record(unit, record) == 0; ++i) lines.push_back(record);
        io::Close_Unit(unit);
    }
    return lines;
}

}  // namespace

std::string Data_Layout_Of(Integer ins)
{
    switch (ins) {
        case 0: return "free format: comment lines, a range line (Thmin, Step, Thmax), then the counts";
        case 1: return "W4K, H6W: a range line, then ten (counters, intensity) pairs a line";
        case 2: return "R7M: 400 points at step 0.2, ten a line";
        case 3: return "R7M, M73: sets with monitor and angle lines";
        case 4:
        case -4: return "BNBL synchrotron: intensities and standard deviations";
        case 5: return "general two-axis: heading, temperatures, sigma flag, monitors, range, counts";
        case 6: return "W4K, H6W prepared by W4KADD: pairs until a -1000 marker";
        case 7: return "V6, M73R: (2theta, intensity, sigma) triples, five a line";
        case 8: return "DMC: range, counts and standard deviations in 10F8.0";
        case 9: return "Bruker UXD: keyword lines (_2THETA, _STEPSIZE ...), then the counts";
        case 10: return "X, Y, sigma: an XYDATA heading of six lines, then one point a line";
        case 11:
        case -11: return "variable counting time: (time, count) pairs";
        case 12: return "GSAS: a title, then BANK lines (STD, ESD or ALT)";
        case 13: return "PANalytical: .xrdml, .udf, .csv or .jcp by extension";
        case 14:
        case -14: return "ISIS multi-bank time of flight";
        // The empty text makes Data_Layout_Hint leave out the bracketed layout after the Ins
        // number.
        default: return "";
    }
}

Integer Data_Layout_Seen(const std::vector<std::string>& first_lines)
{
    // The first line that matches decides. Lines are compared in capitals and without leading
    // blanks or tabs, so " _2Theta" counts as UXD.
    for (const std::string& raw : first_lines) {
        const std::string line = Upper(raw);
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        // The view points into this pass's copy of the line and must not outlive it.
        const std::string_view word = std::string_view(line).substr(start);
        if (word.starts_with("XYDATA")) return 10;
        // The blank after BANK keeps out longer words, such as a title that starts with "Banks".
        if (word.starts_with("BANK ")) return 12;
        if (word.starts_with("<?XML") || word.find("<XRDMEASUREMENTS") != std::string_view::npos) return 13;
        if (word.starts_with("_2THETA") || word.starts_with("_STEPSIZE") || word.starts_with("_DRIVE") ||
            word.starts_with("_FILEVERSION"))
            return 9;
    }
    return -99;
}

Integer Data_Layout_Seen_In(const std::string& file) { return Data_Layout_Seen(First_Lines(file)); }

std::vector<std::string> Data_Layout_Hint(const std::string& file, Integer ins)
{
    std::vector<std::string> hint;
    const std::string layout = Data_Layout_Of(ins);
    hint.push_back(io::Format("(a,a,a,i0,a)", {" => The data file ", file, " does not read as Ins=", ins,
                                               layout.empty() ? std::string() : " (" + layout + ")"}));
    const std::vector<std::string> lines = First_Lines(file);
    if (lines.empty()) return hint;
    hint.emplace_back(" => Its first lines:");
    for (std::size_t i = 0; i < std::min(lines.size(), Shown_Lines); ++i) hint.push_back("      " + Shown(lines[i]));
    // Detection uses up to 12 lines although three are quoted, so a BANK line in sixth place is
    // still found.
    const Integer seen = Data_Layout_Seen(lines);
    // An Ins that matches its layout can still fail on a bad record further down; no other Ins is
    // suggested then.
    if (seen != -99 && seen != ins)
        hint.push_back(io::Format("(a,i0,a,a,a)", {" => It looks like Ins=", seen, " (", Data_Layout_Of(seen),
                                                   "): set Ins on the control file's output line"}));
    return hint;
}

}  // namespace bremtok::engine
