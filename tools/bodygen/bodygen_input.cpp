// File names and the reading of Bodygen's input.
#include "tools/bodygen/bodygen_input.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/keywords.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/base/words.h"
#include "halvane/structure/molecule_readers.h"
#include "halvane/structure/molecule_state.h"
#include "halvane/structure/structure_file_state.h"

namespace bremtok::bodygen {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;

std::string Trim(std::string_view s) { return std::string(text::Trimmed(text::Adjust_Left(s))); }

std::string Ask(std::string_view prompt)
{
    io::Write_Text(io::Console_Out, prompt);
    io::Flush_Unit(io::Console_Out);
    std::string answer;
    if (io::Read_Record(io::Console_In, answer) != 0) answer.clear();
    if (answer.size() > 150) answer.resize(150);
    return answer;
}

// A record as the reading sees it: cut or padded to 132 characters, then left-adjusted.
std::string Seen(const std::string& record)
{
    return text::Adjust_Left(text::Pad(std::string_view(record).substr(0, std::min(record.size(), Line_Length)), Line_Length));
}

// Values list-directed from column `from` (1-based) of the line; true when all were read.
template <std::size_t N>
bool Read_Numbers(const std::string& line, std::size_t from, std::array<float, N>& v)
{
    std::vector<io::In_Item> items;
    for (float& x : v) items.emplace_back(x);
    return io::Read_List_Internal(std::string_view(line).substr(from - 1), items) == 0;
}

// Whether the first count words from column `from` (1-based) are each written whole as one number
// (".6.0" reads as two), blanks and commas between them.
bool Whole_Numbers(const std::string& line, std::size_t from, std::size_t count)
{
    std::string rest = line.size() >= from ? line.substr(from - 1) : std::string();
    std::replace(rest.begin(), rest.end(), ',', ' ');
    std::istringstream words(rest);
    std::string word;
    for (std::size_t k = 0; k < count; ++k)
        // A NaN or an infinity is refused with the molecule after the reading.
        if (!(words >> word) ||
            !(halvane::structure_files::Whole_Number_Word(word) || halvane::strings::Is_Non_Finite_Number(word)))
            return false;
    return true;
}

bool Same_File(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

}  // namespace

void Apply_File_Name_Rules(const std::string& input, const std::string& output, Bodygen_Job& job)
{
    job.No_Input = false;
    job.Input_File = input;
    job.Output_File = "";
    if (job.Input_File.blank()) {
        job.No_Input = true;
        return;
    }
    job.Output_File = output;
    std::string in = Trim(job.Input_File.str());
    if (in.find('.') == std::string::npos) in += ".kvf";
    job.Input_File = in;
    std::string out = job.Output_File.blank() ? Trim(job.Input_File.str()) : Trim(job.Output_File.str());
    const std::size_t dot = out.find('.');
    out = dot == std::string::npos ? out + ".tpcr" : out.substr(0, dot + 1) + "tpcr";
    job.Output_File = out;
}

void Get_File_Names(std::span<const std::string> words, Bodygen_Job& job)
{
    job.Input_File = "";
    job.Output_File = "";
    job.No_Input = false;
    if (words.size() >= 3) {
        job.No_Input = true;
        return;
    }
    std::string input, output;
    if (words.empty()) {
        input = Ask(" =>  Input Data File (.kvf ): ");
        output = Ask(" => Output Data File (.tpcr): ");
    } else {
        input = words[0];
        if (words.size() == 2) output = words[1];
    }
    Apply_File_Name_Rules(input, output, job);
}

void Read_Molecules_From_Unit(int unit, Bodygen_Job& job)
{
    job.Molecule_Count = 0;
    job.Input_Error = false;
    for (;;) {
        if (++job.Molecule_Count > Max_Molecules) {
            job.Molecule_Count = Max_Molecules;
            break;
        }
        const int i = job.Molecule_Count;
        const auto k = static_cast<std::size_t>(i - 1);
        mol::Read_Molecule_File(unit, job.Input_Molecules[k]);
        if (mol::Err_Molecule) {
            // Past the first molecule, no further block is how the file ends; a damaged one is an error.
            const std::string why = Trim(mol::Err_Molecule_Mess.str());
            job.Input_Error = i > 1 && why != Trim("Molecule not found in file! ");
            if (i == 1 || job.Input_Error) io::Write_Record(io::Console_Out, "  Error in read_molecule: " + why);
            --job.Molecule_Count;
            break;
        }
        // A NUL or another control byte in a name would be copied into the blocks written.
        const mol::Molecule_Type& m = job.Input_Molecules[k];
        const auto control = [](const auto& text) {
            const std::string s = text.str();
            return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
        };
        bool damaged = control(m.Name);
        for (const auto& label : m.Atom_Label) damaged = damaged || control(label);
        if (damaged) {
            io::Write_Record(io::Console_Out, "  Error in read_molecule: a name or an atom label of molecule " +
                                                  std::to_string(i) + " holds a control character");
            job.Input_Error = true;
            --job.Molecule_Count;
            break;
        }
        std::string record;
        while (io::Read_Record(unit, record) == 0) {
            const std::string line = Seen(record);
            const std::string lower = halvane::strings::L_Case(line);
            if (lower.compare(0, 9, "xyz_frame") == 0) {
                std::array<float, 9> p{};
                // A line that is not nine whole numbers within range is passed over, as one that
                // does not read: a half-read number must not place the frame.
                if (!Read_Numbers(line, 10, p) || !Whole_Numbers(line, 10, p.size()) ||
                    !std::all_of(p.begin(), p.end(), [](float x) { return !std::isfinite(x) || std::fabs(x) < 1.0e5f; }))
                    continue;
                job.Frame_P1[k] = {p[0], p[1], p[2]};
                job.Frame_P2[k] = {p[3], p[4], p[5]};
                job.Frame_P3[k] = {p[6], p[7], p[8]};
                job.Frame_Given[k] = true;
                break;
            }
            if (lower.compare(0, 4, "mole") == 0) {
                io::Backspace_Unit(unit);
                break;
            }
        }
    }

    mol::Clear_Molecule_Error();
    io::Rewind_Unit(unit);
    std::string record;
    for (int n = 1; io::Read_Record(unit, record) == 0; ++n) {
        const std::string line = Seen(record);
        if (halvane::strings::L_Case(line.substr(0, 3)) != "cel") continue;
        std::array<float, 6> c{};
        // A cell line that does not read, or gives no cell, is said with its line; the run then
        // has no cell. A refused cell must not spoil one read before it.
        const auto refused = [&] {
            io::Write_Record(io::Console_Out, "  Error in the cell: line " + std::to_string(n) + " gives no unit cell: " + Trim(line));
        };
        const bool read = Read_Numbers(line, 5, c) && Whole_Numbers(line, 5, c.size()) &&
                          std::all_of(c.begin(), c.end(), [](float x) { return std::isfinite(x) && std::fabs(x) < 1.0e5f; });
        if (!read) {
            refused();
            break;
        }
        halvane::cells::Cell_Type cell;
        halvane::cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, cell, "A");
        if (halvane::cells::Cell_Error) {
            refused();
            break;
        }
        job.Crystal_Cell = cell;
        job.Cell_Given = true;
    }
}

int Non_Finite_Molecule(const Bodygen_Job& job)
{
    const auto finite = [](const auto& values) {
        return std::all_of(values.begin(), values.end(), [](float x) { return std::isfinite(x); });
    };
    for (int i = 1; i <= job.Molecule_Count; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        const mol::Molecule_Type& m = job.Input_Molecules[k];
        bool ok = finite(m.Centre) && finite(m.Orient) && finite(m.T_Tensor) && finite(m.L_Tensor) &&
                  finite(m.Biso) && finite(m.Occ) && finite(job.Frame_P1[k]) && finite(job.Frame_P2[k]) &&
                  finite(job.Frame_P3[k]);
        for (const auto& row : m.S_Tensor) ok = ok && finite(row);
        for (const auto& x : m.Coords) ok = ok && finite(x);
        if (!ok) return i;
    }
    return 0;
}

bool Read_Input_Molecules(Bodygen_Job& job)
{
    const std::string in = Trim(job.Input_File.str()), out = Trim(job.Output_File.str());
    // A file that opens but cannot be read is said as such, not as a file without a molecule.
    const std::string why = io::File_Reading_Problem(in, "");
    if (!why.empty() || io::Open_Unit(Input_Unit, in, {io::Open_Status::Old, io::Open_Action::Read}) != 0) {
        io::Write_Record(io::Console_Out, " => The input file " + in + " cannot be opened" + (why.empty() ? "" : ": " + why));
        return false;
    }
    // A cut inside the last atom's numbers or the frame leaves a line the reader takes as a
    // shorter one (fewer numbers, no frame).
    std::vector<std::string> lines;
    bool unended = false;
    halvane::strings::Read_All_File_Lines_Whole(in, 0, lines, &unended);
    if (io::Ends_Cut(lines, unended, {"END"})) {
        io::Write_Record(io::Console_Out, " => " + io::Cut_File_Message(in, lines));
        return false;
    }
    // The derived name of an input called *.tpcr is the input itself.
    if (Same_File(in, out)) {
        io::Close_Unit(Input_Unit);
        io::Write_Record(io::Console_Out, " => The output file " + out + " is the input file: give another name");
        return false;
    }
    if (io::Open_Whole_File(Output_Unit, out) != 0) {
        io::Close_Unit(Input_Unit);
        io::Write_Record(io::Console_Out, " => " + io::Write_Failure_Message(out));
        return false;
    }
    Read_Molecules_From_Unit(Input_Unit, job);
    io::Close_Unit(Input_Unit);
    return true;
}

}  // namespace bremtok::bodygen
