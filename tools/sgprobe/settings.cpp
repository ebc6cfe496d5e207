// Sgprobe's command line and keyword input file.
#include "tools/sgprobe/settings.h"

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/strings.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"

namespace bremtok::sgprobe {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Columns from..132 of a 132-character line, left-adjusted.
std::string Columns(std::string_view line, std::size_t from)
{
    const std::string_view cut = line.substr(0, std::min<std::size_t>(line.size(), 132));
    if (cut.size() < from) return {};
    return std::string(text::Trimmed(text::Adjust_Left(cut.substr(from - 1))));
}

// The fields of a keyword, one finite number a word; the refusal naming the line, the keyword
// and the value as written when one is missing or is no finite number (the fields then keep
// what they were).
std::string Read_Reals(std::string_view value, std::span<float> fields, std::string_view file, std::size_t line,
                       std::string_view key)
{
    const std::vector<std::string_view> words = halvane::patterns::Free_Words(value);
    std::array<float, 6> v{};
    const std::string at = "Error in file " + std::string(text::Trimmed(file)) + ", line " + std::to_string(line) + ": " +
                           std::string(key);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k >= words.size())
            return at + " needs " + std::to_string(fields.size()) + (fields.size() == 1 ? " value" : " values") + ", \"" +
                   std::string(value) + "\" gives " + std::to_string(words.size());
        if (io::Read_List_Internal(words[k], {v[k]}) != 0 || !std::isfinite(v[k]))
            return at + " value \"" + std::string(words[k]) + "\" is not a number";
    }
    for (std::size_t k = 0; k < fields.size(); ++k) fields[k] = v[k];
    return {};
}

}  // namespace

std::string Cut_Trimmed(std::string_view t, std::size_t n)
{
    return std::string(text::Trimmed(t.substr(0, std::min(n, t.size()))));
}

bool Read_Text_Lines(std::string_view file, std::vector<std::string>& lines)
{
    lines.clear();
    int u = 0;
    halvane::strings::Get_Free_Unit(u);
    if (u <= 0 || io::Open_Unit(u, file, {io::Open_Status::Old, io::Open_Action::Read}) != 0) return false;
    std::string rec;
    // A record that cannot be read ends the file, as the end does.
    while (io::Read_Record(u, rec) == 0) lines.push_back(rec);
    io::Close_Unit(u);
    return true;
}

bool Read_Command_Line(std::string_view word, Sgprobe_Settings& s)
{
    s.Cmd_File = Cut_Trimmed(word, File_Length);
    bool changed = false;
    const std::size_t p = s.Cmd_File.rfind(s.Dir_Sep);
    if (p != std::string::npos) {
        s.Work_Dir = Cut_Trimmed(s.Cmd_File.substr(0, p + 1), Work_Dir_Length);
        s.Cmd_File = s.Cmd_File.substr(p + 1);
        changed = true;
    }
    const std::size_t q = s.Cmd_File.find('.');
    if (q != std::string::npos) {
        s.Code = Cut_Trimmed(s.Cmd_File.substr(0, q), Code_Length);
    } else {
        s.Code = Cut_Trimmed(s.Cmd_File, Code_Length);
        s.Cmd_File = Cut_Trimmed(s.Cmd_File + ".kvf", File_Length);
    }
    return changed;
}

std::string Read_Input_Lines(std::span<const std::string> lines, Sgprobe_Settings& s)
{
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const std::string key = halvane::strings::U_Case(line.substr(0, std::min<std::size_t>(4, line.size())));
        const auto reals = [&](std::span<float> fields) { return Read_Reals(Columns(line, 5), fields, s.Cmd_File, n + 1, key); };
        std::string error;
        if (key == "TITL") {
            s.Title = Cut_Trimmed(Columns(line, 6), Title_Length);
        } else if (key == "FILE") {
            s.Hkl_File = Cut_Trimmed(Columns(line, 6), File_Length);
        } else if (key == "SYST") {
            const std::string v = Columns(line, 5);
            s.Syst_Letter = v.empty() ? ' ' : v[0];
        } else if (key == "CENT") {
            const std::string v = Columns(line, 5);
            s.Cent_Answer = v.empty() ? ' ' : v[0];
        } else if (key == "THRE") {
            error = reals(std::span(&s.Thre_Percent, 1));
        } else if (key == "NSIG") {
            error = reals(std::span(&s.N_Sigma, 1));
        } else if (key == "HKL_") {
            const std::string value = Columns(line, 6);
            if (int v = 0; io::Read_List_Internal(value, {v}) == 0 && halvane::patterns::Free_Words(value).size() == 1)
                s.Hkl_Format = v;
            else
                error = "Error in file " + std::string(text::Trimmed(s.Cmd_File)) + ", line " + std::to_string(n + 1) +
                        ": HKL_ value \"" + value + "\" is not a whole number";
        } else if (key == "LAMB" || key == "WAVE") {
            error = reals(std::span(&s.Wavelength, 1));
        } else if (key == "CELL") {
            error = reals(s.Cell_Par);
        } else if (key == "POWD") {
            s.Powder_Data = true;
        } else if (key == "ANGM") {
            error = reals(std::span(&s.Ang_Max, 1));
        } else if (key == "DFWH") {
            error = reals(std::span(&s.Dfwh, 1));
        }
        if (!error.empty()) return error;
    }
    if (s.Syst_Letter == ' ') return "Crystallographic system was undefined!";
    s.Syst_Letter = text::To_Upper(s.Syst_Letter);
    if (std::string_view("MOTRHC").find(s.Syst_Letter) == std::string_view::npos)
        return std::string("Illegal crystal system: ") + s.Syst_Letter;
    s.Cent_Answer = s.Cent_Answer == ' ' ? 'Y' : text::To_Upper(s.Cent_Answer);
    if (s.Cent_Answer != 'N') s.Cent_Answer = 'Y';
    s.Check_Centred = s.Cent_Answer == 'Y';
    // The file's directory is kept: the name reaches the file named, wherever the program works.
    return {};
}

std::string Read_Input_File(Sgprobe_Settings& s)
{
    std::vector<std::string> lines;
    if (!Read_Text_Lines(s.Cmd_File, lines))
        return "Error opening the file: " + std::string(text::Trimmed(s.Cmd_File));
    if (std::string binary = io::Not_Text_Message(lines, s.Cmd_File); !binary.empty()) return binary;
    return Read_Input_Lines(lines, s);
}

}  // namespace bremtok::sgprobe
