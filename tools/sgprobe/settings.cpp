// Sgprobe's command line and keyword input file.
#include "tools/sgprobe/settings.h"

#include <span>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/strings.h"
#include "halvane/base/units.h"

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

// Reals read list-directed into the fields only when all of them are read.
void Read_Reals(std::string_view value, std::span<float> fields)
{
    std::array<float, 6> v{};
    std::vector<io::In_Item> items;
    for (std::size_t k = 0; k < fields.size(); ++k) items.emplace_back(v[k]);
    if (io::Read_List_Internal(value, std::span<const io::In_Item>(items)) != 0) return;
    for (std::size_t k = 0; k < fields.size(); ++k) fields[k] = v[k];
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
    for (const std::string& line : lines) {
        const std::string key = halvane::strings::U_Case(line.substr(0, std::min<std::size_t>(4, line.size())));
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
            Read_Reals(Columns(line, 5), std::span(&s.Thre_Percent, 1));
        } else if (key == "NSIG") {
            Read_Reals(Columns(line, 5), std::span(&s.N_Sigma, 1));
        } else if (key == "HKL_") {
            int v = 0;
            if (io::Read_List_Internal(Columns(line, 6), {v}) == 0) s.Hkl_Format = v;
        } else if (key == "LAMB" || key == "WAVE") {
            Read_Reals(Columns(line, 5), std::span(&s.Wavelength, 1));
        } else if (key == "CELL") {
            Read_Reals(Columns(line, 5), s.Cell_Par);
        } else if (key == "POWD") {
            s.Powder_Data = true;
        } else if (key == "ANGM") {
            Read_Reals(Columns(line, 5), std::span(&s.Ang_Max, 1));
        } else if (key == "DFWH") {
            Read_Reals(Columns(line, 5), std::span(&s.Dfwh, 1));
        }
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
