// Sgprobe's command line and keyword input file.
#include "tools/sgprobe/settings.h"

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/strings.h"
#include "halvane/base/units.h"

namespace bremtok::sgprobe {

namespace io = halvane::io;
namespace text = halvane::text;

namespace reading = halvane::reading;

namespace {

// The ranges of the keyword file's values.
constexpr reading::Range Cell_Length{0x1p-126, 1.0e4, "above 0, at most 10000 A"};
constexpr reading::Range Cell_Angle{0x1p-126, 179.999, "above 0 and below 180 degrees"};
constexpr reading::Range Percent{0.0, 100.0, "0 to 100 percent"};
constexpr reading::Range Sigmas{0.0, 1000.0, "0 to 1000"};
constexpr reading::Range Wavelength{0.0, 100.0, "0 to 100 A"};
constexpr reading::Range Angle{0.0, 180.0, "0 to 180 degrees"};
constexpr reading::Range Widths{0.0, 1000.0, "0 to 1000"};
constexpr reading::Range Layouts{0, 2, "0, 1 or 2"};

// The keyword's values read whole, each within its range, nothing after them; the refusal
// naming the file, the line, the item and the word, after the keyword (the fields then keep
// what they were).
std::string Read_Values(const reading::Record& r, std::string_view key, std::initializer_list<reading::Item> items)
{
    const std::string refusal = reading::Read_Items(r, items, {}, true);
    return refusal.empty() ? std::string() : "Error reading " + std::string(key) + ": " + refusal;
}

}  // namespace

std::string Cut_Trimmed(std::string_view t, std::size_t n)
{
    return std::string(text::Trimmed(t.substr(0, std::min(n, t.size()))));
}

bool Read_Text_Lines(std::string_view file, std::vector<std::string>& lines)
{
    std::string why;
    return Read_Text_Lines(file, lines, why);
}

bool Read_Text_Lines(std::string_view file, std::vector<std::string>& lines, std::string& why, bool* unended)
{
    reading::Text_File f;
    why = reading::Read_Text_File(file, f);
    lines = std::move(f.lines);
    if (unended) *unended = f.unended;
    if (why.empty()) return true;
    lines.clear();
    return false;
}

bool Read_Command_Line(std::string_view word, Sgprobe_Settings& s)
{
    // The names whole, as given: one cut to a length would name another file.
    s.Cmd_File = std::string(text::Trimmed(word));
    bool changed = false;
    const std::size_t p = s.Cmd_File.rfind(s.Dir_Sep);
    if (p != std::string::npos) {
        s.Work_Dir = s.Cmd_File.substr(0, p + 1);
        s.Cmd_File = s.Cmd_File.substr(p + 1);
        changed = true;
    }
    const std::size_t q = s.Cmd_File.find('.');
    if (q != std::string::npos) {
        s.Code = s.Cmd_File.substr(0, q);
    } else {
        s.Code = s.Cmd_File;
        s.Cmd_File += ".kvf";
    }
    return changed;
}

std::string Read_Input_Lines(std::span<const std::string> lines, Sgprobe_Settings& s, bool unended)
{
    const std::string file(text::Trimmed(s.Cmd_File));
    // A file cut in its last line: said under a refusal of that line.
    const auto cut_note = [&](std::size_t n) {
        return unended && n + 1 == lines.size() ? "\n" + reading::Cut_Refusal(file, static_cast<int>(n) + 1, lines[n]) : std::string();
    };
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        // A keyword is the line's first word, counted by its first four letters.
        const std::string_view word = reading::First_Word(line);
        const std::string key = halvane::strings::U_Case(word.substr(0, std::min<std::size_t>(4, word.size())));
        std::string_view rest;
        reading::Is_Keyword(line, word, &rest);
        const reading::Record r{file, static_cast<int>(n) + 1, rest};
        const std::string value(text::Trimmed(rest));
        std::string error;
        if (key == "TITL") {
            s.Title = Cut_Trimmed(value, Title_Length);
        } else if (key == "FILE") {
            // The name whole, as written.
            s.Hkl_File = value;
        } else if (key == "SYST") {
            s.Syst_Letter = value.empty() ? ' ' : value[0];
        } else if (key == "CENT") {
            const std::string yes_no = halvane::strings::U_Case(value);
            if (yes_no.empty()) s.Cent_Answer = ' ';
            else if (yes_no == "Y" || yes_no == "YES" || yes_no == "N" || yes_no == "NO") s.Cent_Answer = yes_no[0];
            else error = "Error reading CENT: " + reading::Refusal(r, 1, "centred lattices", value, "is neither Y nor N");
        } else if (key == "THRE") {
            error = Read_Values(r, key, {{s.Thre_Percent, "threshold", Percent}});
        } else if (key == "NSIG") {
            error = Read_Values(r, key, {{s.N_Sigma, "sigmas", Sigmas}});
        } else if (key == "HKL_") {
            error = Read_Values(r, key, {{s.Hkl_Format, "layout", Layouts}});
        } else if (key == "LAMB" || key == "WAVE") {
            error = Read_Values(r, key, {{s.Wavelength, "wavelength", Wavelength}});
        } else if (key == "CELL") {
            auto& c = s.Cell_Par;
            const std::array<float, 6> before = c;
            error = Read_Values(r, key,
                                {{c[0], "a", Cell_Length}, {c[1], "b", Cell_Length}, {c[2], "c", Cell_Length},
                                  {c[3], "alpha", Cell_Angle}, {c[4], "beta", Cell_Angle}, {c[5], "gamma", Cell_Angle}});
            if (!error.empty()) c = before;
        } else if (key == "POWD") {
            s.Powder_Data = true;
        } else if (key == "ANGM") {
            error = Read_Values(r, key, {{s.Ang_Max, "2theta max", Angle}});
        } else if (key == "DFWH") {
            error = Read_Values(r, key, {{s.Dfwh, "widths", Widths}});
        }
        if (!error.empty()) return error + cut_note(n);
    }
    const std::string cut = !lines.empty() ? cut_note(lines.size() - 1) : std::string();
    if (s.Syst_Letter == ' ')
        return "Crystallographic system was undefined!" + (file.empty() ? std::string() : " (the SYST line of " + file + " gives no letter)") + cut;
    s.Syst_Letter = text::To_Upper(s.Syst_Letter);
    if (std::string_view("MOTRHC").find(s.Syst_Letter) == std::string_view::npos)
        return std::string("Illegal crystal system: ") + s.Syst_Letter + cut;
    // Read whole, its last line without a line end: said, as every reader of the suite says it.
    s.Read_Warning = unended && !lines.empty() && !text::Is_Blank(lines.back())
                         ? reading::Unended_Line_Warning(file, static_cast<int>(lines.size()))
                         : std::string();
    s.Cent_Answer = s.Cent_Answer == ' ' ? 'Y' : text::To_Upper(s.Cent_Answer);
    if (s.Cent_Answer != 'N') s.Cent_Answer = 'Y';
    s.Check_Centred = s.Cent_Answer == 'Y';
    // The file's directory is kept: the name reaches the file named, wherever the program works.
    return {};
}

std::string Read_Input_File(Sgprobe_Settings& s)
{
    std::vector<std::string> lines;
    std::string why;
    bool unended = false;
    // The file told from bytes once and read whole, before any line is read.
    if (!Read_Text_Lines(s.Cmd_File, lines, why, &unended))
        return why.starts_with("The file ") ? why : "Error opening the file: " + std::string(text::Trimmed(s.Cmd_File)) + " (" + why + ")";
    return Read_Input_Lines(lines, s, unended);
}

}  // namespace bremtok::sgprobe
