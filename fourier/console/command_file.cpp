// Command-file reading. Lines are read whole (names of 150 characters and Hall symbols longer
// than 12 characters come from the front end); keywords and sub-keywords count by their first
// four characters after lower-casing.
#include "fourier/console/command_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "fourier/console/input_data.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/words.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace bremtok::fourier {

namespace text = halvane::text;
namespace strings = halvane::strings;

namespace {

// Space-group symbols as the front end writes them: Hall symbols reach 16 characters.
constexpr std::size_t Symbol_Length = 20;
constexpr std::size_t Name_Length = 150;

using Numbers = Line_Numbers;

// The first four characters of a word, blank-padded.
std::string Key_Of(std::string_view word)
{
    std::string k(word.substr(0, std::min<std::size_t>(4, word.size())));
    k.resize(4, ' ');
    return k;
}

bool Is_Data_File(const std::string& name)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec);
}

// A data file that is the job's own listing would be replaced by it at the end of the run.
bool Is_Input_File(Fourier_Job& job, const std::string& name)
{
    if (!Is_Data_File(name)) return false;
    std::error_code ec;
    if (std::filesystem::equivalent(name, job.Output_File, ec) && !ec) {
        job.Listing_Is_Data = true;
        halvane::io::Write_Record(halvane::io::Console_Out, "The listing " + job.Output_File + " is a data file of the job");
        return false;
    }
    return true;
}

// Why a data file could not be taken, after its name: " (...)", or nothing.
std::string Reason(const std::string& name)
{
    const std::string why = halvane::io::File_Reading_Problem(name);
    return why.empty() ? std::string() : " (" + why + ")";
}

bool Has_Point(std::string_view name)
{
    const std::size_t slash = name.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    return base.find('.') != std::string_view::npos;
}

// Where a command line stands, for its errors: " (line N of FILE: the line as written)".
std::string Where(const Fourier_Job& job, std::size_t line_number, std::string_view line)
{
    const std::string_view file = text::Trimmed(job.Input_File);
    return " (line " + std::to_string(line_number) + (file.empty() ? "" : " of " + std::string(file)) + ": " +
           std::string(text::Trimmed(text::Adjust_Left(std::string(line)))) + ")";
}

// One command line: lower is the lower-cased working copy, raw the line as written, both
// left-adjusted; next gives the following line of the file (false at its end).
struct Line_Source {
    std::span<const std::string> lines;
    std::size_t next = 0;
    bool Next(std::string& line)
    {
        if (next >= lines.size()) return false;
        line = lines[next++];
        return true;
    }
};

void Command_Cell(Fourier_Job& job, std::string_view rest)
{
    const Numbers n = Read_Numbers(rest);
    if (n.count != 6) return Job_Error(job, "Cell Parameters in Input File");
    cells::Set_Crystal_Cell({n.value[0], n.value[1], n.value[2]}, {n.value[3], n.value[4], n.value[5]}, job.Cell);
    if (cells::Cell_Error) return Job_Error(job, text::Trimmed(cells::Cell_Error_Message));
    job.Given[Given_Cell] = 1;
}

void Command_F000(Fourier_Job& job, std::string_view rest)
{
    const Numbers n = Read_Numbers(rest);
    if (n.count >= 3) return Job_Error(job, "F000 Parameters in Input File");
    job.F000 = n.count >= 1 ? n.value[0] : 0.0f;
    if (n.count == 2) job.Scale = n.value[1];
}

void Command_Spgr(Fourier_Job& job, std::string_view rest)
{
    std::string symbol = strings::U_Case(rest.substr(0, std::min(Symbol_Length, rest.size())));
    symmetry::Set_SpaceGroup(text::Trimmed(symbol), job.SpG);
    if (symmetry::Symmetry_Error) {
        // Some refused symbols come back with a blank message; the listing still says why.
        const std::string_view why = text::Trimmed(symmetry::Symmetry_Error_Message);
        return Job_Error(job, text::Is_Blank(why) ? "Space group symbol not recognised: " + std::string(text::Trimmed(symbol))
                                                  : std::string(why));
    }
    job.Given[Given_Spgr] = 1;
}

void Command_Atom(Fourier_Job& job, std::string raw_rest, std::string_view rest)
{
    std::string label = Take_Word(raw_rest);
    if (label.size() > 4) label.resize(4);
    if (Read_Numbers(label).count >= 1) return Job_Error(job, "Name of the atom not found");
    std::string after(rest);
    Take_Word(after);
    const Numbers n = Read_Numbers(after);
    if (n.count < 3) return Job_Error(job, "Coordinates of the atom are wrong");
    for (int a = 0; a < 3; ++a)
        if (!(std::fabs(n.value[a]) <= Max_Coordinate))
            return Job_Error(job, "Coordinate of the atom beyond 1000");
    job.Given[Given_Atom] = 1;
    Append_Atom(job, label, n, "You have exceeded the maximum number of atoms, skipping...");
}

void Command_Four(Fourier_Job& job, std::string_view raw_rest, std::string_view rest)
{
    std::string words(rest);
    const std::string kind = Key_Of(Take_Word(words));
    if (kind == "fobs") {
        job.Fourier_Kind = Kind_Fo;
        if (words.find("msf") != std::string::npos) job.MSF_Mode = true;
        if (words.find("sflist") != std::string::npos) job.SF_List = true;
        const std::size_t m = rest.find("mem");
        if (m != std::string_view::npos) {
            job.Density_Import = true;
            // The name keeps its case: it is taken from the line as written.
            job.Density_File = text::Adjust_Left(raw_rest.substr(std::min(m + 3, raw_rest.size())));
            job.Density_File = std::string(text::Trimmed(job.Density_File));
            if (!Is_Data_File(job.Density_File))
                return Job_Error(job, "File with Maximum Entropy Density doesn't exist!");
        }
    } else if (kind == "fcal") {
        job.Fourier_Kind = Kind_Fc;
    } else if (kind == "diff") {
        job.Fourier_Kind = Kind_Diff;
    } else if (kind == "patt") {
        const std::string sq = Key_Of(Take_Word(words));
        if (sq == "fosq") job.Fourier_Kind = Kind_Patt_Fo;
        else if (sq == "fcsq") job.Fourier_Kind = Kind_Patt_Fc;
        else return Job_Error(job, "Patterson type wrong");
    } else if (kind == "aabb" || kind == "user") {
        job.Fourier_Kind = Kind_AB;
    } else {
        return Job_Error(job, "Fourier Synthesis Type Wrong");
    }
    job.Given[Given_Four] = 1;
}

bool Matrix_Row(Fourier_Job& job, Line_Source& src, int row)
{
    std::string line;
    if (!src.Next(line)) {
        Job_Error(job, "Reading the Matrix...");
        return false;
    }
    const Numbers n = Read_Numbers(text::Adjust_Left(line));
    if (Has_Infinite_Number(line)) {
        job.Error_Where = Where(job, src.next, line);
        Job_Error(job, "Number out of range");
        return false;
    }
    if (n.count != 3) {
        Job_Error(job, "Invalid format for transformation U matrix");
        return false;
    }
    for (int j = 0; j < 3; ++j) job.Transform_Matrix[row][j] = n.value[j];
    return true;
}

void Command_Tran(Fourier_Job& job, std::string_view rest, Line_Source& src)
{
    std::string words(rest);
    if (Key_Of(Take_Word(words)) == "matr") {
        const Numbers n = Read_Numbers(words);
        if (n.count == 9) {
            for (int k = 0; k < 9; ++k) job.Transform_Matrix[k / 3][k % 3] = n.value[k];
        } else if (n.count == 3) {
            for (int j = 0; j < 3; ++j) job.Transform_Matrix[0][j] = n.value[j];
            if (!Matrix_Row(job, src, 1) || !Matrix_Row(job, src, 2)) return;
        } else if (n.count == 0) {
            for (int row = 0; row < 3; ++row)
                if (!Matrix_Row(job, src, row)) return;
        } else {
            return Job_Error(job, "In U transformation matrix");
        }
    }
    job.Given[Given_Tran] = 1;
}

void Command_Refl(Fourier_Job& job, std::string_view rest)
{
    std::string words(rest);
    const std::string sub = Key_Of(Take_Word(words));
    const Numbers n = Read_Numbers(words);
    if (sub == "sran") {
        if (n.count != 2) return Job_Error(job, "You must write the values for (Smax-Smin) range");
        job.S_Min = std::min(n.value[0], n.value[1]);
        job.S_Max = std::max(n.value[0], n.value[1]);
        job.S_Min_Set = job.S_Max_Set = true;
    } else if (sub == "smax") {
        if (n.count != 1) return Job_Error(job, "Write the value for Smax");
        job.S_Max = n.value[0];
        job.S_Max_Set = true;
    } else if (sub == "smin") {
        if (n.count != 1) return Job_Error(job, "Write the value for Smin");
        job.S_Min = n.value[0];
        job.S_Min_Set = true;
    } else if (sub == "sigm") {
        if (n.count != 1) return Job_Error(job, "Write the value for Sigma");
        job.Sigma_Cut = n.value[0];
    } else {
        return Job_Error(job, "In reflections limits");
    }
    job.Given[Given_Refl] = 1;
}

void Command_Form(Fourier_Job& job, std::string_view rest)
{
    std::array<std::string, Max_Numbers> words;
    words.fill(std::string(5, ' '));
    int count = 0;
    strings::Split_Words(rest, words, count);
    count = std::min(count, Max_Numbers);
    if (count <= 0) return Job_Error(job, "You are using an incorrect format for reading data...");
    job.Column_Order.fill(0);
    static constexpr std::array<std::pair<std::string_view, Column>, 9> Names{{{"h ", Col_H},
                                                                                {"k ", Col_K},
                                                                                {"l ", Col_L},
                                                                                {"fo", Col_Fo},
                                                                                {"fc", Col_Fc},
                                                                                {"si", Col_Sigma},
                                                                                {"ph", Col_Phase},
                                                                                {"a ", Col_A},
                                                                                {"b ", Col_B}}};
    for (int i = 0; i < count; ++i) {
        const std::string_view two = std::string_view(words[i]).substr(0, 2);
        const auto it = std::find_if(Names.begin(), Names.end(), [&](const auto& p) { return p.first == two; });
        if (it == Names.end()) return Job_Error(job, "In the format instructions");
        job.Column_Order[it->second] = i + 1;
    }
    job.Given[Given_Form] = 1;
}

void Command_File(Fourier_Job& job, std::string_view raw_rest, std::string_view rest)
{
    std::string words(rest);
    const std::string sub = Key_Of(Take_Word(words));
    std::string raw(raw_rest);
    Take_Word(raw);
    std::string name = File_Name_Of(raw);
    if (name.size() > Name_Length) name.resize(Name_Length);
    if (sub == "bin ") {
        if (!name.empty()) job.Binary_File = Has_Point(name) ? name : name + ".bin";
        job.Given[Given_File_Bin] = 1;
    } else if (sub == "fou ") {
        if (!name.empty()) job.Reflection_File = name;
        if (!Is_Input_File(job, job.Reflection_File) || !Read_Text_Lines(job.Reflection_File, job.Reflection_Lines))
            return Job_Error(job, "Opening the HKL - F's Data File: " + std::string(text::Trimmed(job.Reflection_File)) +
                                      Reason(job.Reflection_File));
        job.Reflection_Open = true;
        job.File_State |= 1;
    } else if (sub == "atom") {
        if (!name.empty()) {
            if (job.Given[Given_Atom] != 0) return Job_Error(job, "Atom command incompatible with atoms file");
            job.Atom_File = name;
            if (!Is_Input_File(job, name) || !Read_Text_Lines(name, job.Atom_Lines))
                return Job_Error(job, "Opening the ATM Data File: " + name + Reason(name));
            job.Atom_Open = true;
        }
        job.File_State |= 2;
    } else {
        return Job_Error(job, "In File command...");
    }
}

void Command_List(Fourier_Job& job, std::string_view rest)
{
    std::string words(rest);
    const std::string sub = Key_Of(Take_Word(words));
    if (sub == "atom") {
        job.List_Mode |= 1;
    } else if (sub == "dist") {
        job.List_Mode |= 2;
        const Numbers n = Read_Numbers(words);
        if (n.count == 1) return Job_Error(job, "In List Dist values");
        if (n.count >= 2) {
            job.List_Dist[0] = std::min(n.value[0], n.value[1]);
            job.List_Dist[1] = std::max(n.value[0], n.value[1]);
        }
        if (n.count == 3) job.List_Dist[2] = n.value[2];
    } else {
        return Job_Error(job, "In List command...");
    }
}

// Executes one command; returns false at the end command.
bool Execute_Command(Fourier_Job& job, const std::string& raw, Line_Source& src)
{
    const std::string lower = strings::L_Case(raw);
    const std::string key = Key_Of(lower);
    std::string rest = lower;
    Take_Word(rest);
    std::string raw_rest = raw;
    Take_Word(raw_rest);
    if (key == "titl") {
        // The title keeps the case it was written in.
        job.Title = text::Is_Blank(raw_rest) ? " !****  Fourier Maps Calculations Program ****!" : std::string(text::Trimmed(raw_rest));
        if (job.Title.size() > 80) job.Title.resize(80);
        job.Given[Given_Titl] = 1;
    } else if (key == "cell") {
        Command_Cell(job, rest);
    } else if (key == "f000") {
        Command_F000(job, rest);
    } else if (key == "spgr") {
        Command_Spgr(job, rest);
    } else if (key == "atom") {
        Command_Atom(job, raw_rest, rest);
    } else if (key == "four") {
        Command_Four(job, raw_rest, rest);
    } else if (key == "tran") {
        Command_Tran(job, rest, src);
    } else if (key == "refl") {
        Command_Refl(job, rest);
    } else if (key == "grid") {
        const Numbers n = Read_Numbers(rest);
        if (n.count != 3) {
            Job_Error(job, "In Grid values");
        } else if (std::max({n.value[0], n.value[1], n.value[2]}) > static_cast<float>(Max_Grid_Axis)) {
            // Past an integer's range the number would wrap: the line is the fault, named here.
            Job_Error(job, "Grid too large");
        } else {
            job.Grid = {n.ivalue[0], n.ivalue[1], n.ivalue[2]};
            job.Given[Given_Grid] = 1;
        }
    } else if (key == "form") {
        Command_Form(job, rest);
    } else if (key == "file") {
        Command_File(job, raw_rest, rest);
    } else if (key == "scan") {
        const Numbers n = Read_Numbers(rest);
        if (n.count != 1) {
            Job_Error(job, "You need indicate the number of peaks to found...");
        } else if (n.ivalue[0] > Max_Peaks) {
            Job_Error(job, "More than " + std::to_string(Max_Peaks) + " peaks asked for");
        } else {
            job.N_Peaks = n.ivalue[0];
            job.Given[Given_Scan] = 1;
        }
    } else if (key == "list") {
        Command_List(job, rest);
    } else if (key == "end ") {
        return false;
    } else {
        Job_Error(job, "Unknown command name: " + key);
    }
    return true;
}

}  // namespace

void Read_Command_Lines(Fourier_Job& job, std::span<const std::string> lines)
{
    Line_Source src{lines};
    std::string line;
    while (!job.Run_Error && src.Next(line)) {
        const std::string raw = text::Adjust_Left(line);
        if (text::Is_Blank(raw) || raw[0] == '!') continue;
        job.Error_Where = Where(job, src.next, raw);
        // Titles and file names are text; any other number must be one a real holds.
        const std::string key = Key_Of(strings::L_Case(raw));
        if (key != "titl" && key != "file" && Has_Infinite_Number(raw)) {
            Job_Error(job, "Number out of range");
            break;
        }
        if (key != "titl" && key != "file" && key != "spgr" && Has_Broken_Number(raw, 1)) {
            Job_Error(job, "A number is not written whole");
            break;
        }
        if (!Execute_Command(job, raw, src)) break;
    }
    job.Error_Where.clear();
    for (int i = 0; i < job.Atoms.Num_Atoms; ++i) {
        atoms::Atom_Type& a = job.Atoms.Atoms[i];
        a.Mult = symmetry::Get_Site_Multiplicity(a.X, job.SpG);
        if (a.Occ <= 1e-7f && job.SpG.Multiplicity > 0)
            a.Occ = static_cast<float>(a.Mult) / static_cast<float>(job.SpG.Multiplicity);
    }
}

void Read_Command_File(Fourier_Job& job)
{
    std::vector<std::string> lines;
    std::string record;
    int status = 0;
    while ((status = halvane::io::Read_Record(job.Command_Unit, record)) == 0) lines.push_back(record);
    if (status != halvane::io::Iostat_End) {
        // Lines up to the one that failed are still commands.
        Read_Command_Lines(job, lines);
        if (!job.Run_Error) Job_Error(job, "Reading instructions on Input File " + job.Input_File + Reason(job.Input_File));
    } else {
        Read_Command_Lines(job, lines);
    }
    halvane::io::Close_Unit(job.Command_Unit);
    job.Command_Unit = 0;
}

}  // namespace bremtok::fourier
