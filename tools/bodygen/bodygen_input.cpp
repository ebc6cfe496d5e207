// File names and the reading of Bodygen's input.
#include "tools/bodygen/bodygen_input.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/keywords.h"
#include "halvane/base/reading.h"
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
namespace reading = halvane::reading;

std::string Trim(std::string_view s) { return std::string(text::Trimmed(text::Adjust_Left(s))); }

std::string Ask(std::string_view prompt)
{
    io::Write_Text(io::Console_Out, prompt);
    io::Flush_Unit(io::Console_Out);
    std::string answer;
    if (io::Read_Record(io::Console_In, answer) != 0) answer.clear();
    return answer;
}

bool Same_File(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

}  // namespace

void Apply_File_Name_Rules(const std::string& input, const std::string& output, Bodygen_Job& job)
{
    namespace fs = std::filesystem;
    job.No_Input = false;
    job.Input_File = Trim(input);
    job.Output_File.clear();
    if (job.Input_File.empty()) {
        job.No_Input = true;
        return;
    }
    // Names whole, as given: the extension is the file-name part's, never a "." of a folder.
    if (!fs::path(job.Input_File).has_extension()) job.Input_File += ".kvf";
    const std::string out = Trim(output).empty() ? job.Input_File : Trim(output);
    job.Output_File = fs::path(out).replace_extension(".tpcr").string();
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

void Read_Molecules_From_Lines(const reading::Text_File& file, Bodygen_Job& job)
{
    job.Molecule_Count = 0;
    job.Input_Error = false;
    const std::vector<std::string>& lines = file.lines;
    const int n = static_cast<int>(lines.size());
    const auto say = [&](const std::string& why) {
        io::Write_Record(io::Console_Out, "  " + why);
        if (const std::string cut = reading::Cut_Note(file); !cut.empty()) io::Write_Record(io::Console_Out, " => " + cut);
        job.Input_Error = true;
    };
    int start = 1;  // the line the search of the next block begins at
    for (;;) {
        if (job.Molecule_Count >= Max_Molecules) break;
        const int i = ++job.Molecule_Count;
        const auto k = static_cast<std::size_t>(i - 1);
        int at = start;
        mol::Read_Molecule_Lines(lines, at, n, job.Input_Molecules[k]);
        if (mol::Err_Molecule) {
            // Past the first molecule, no further block is how the file ends (the search ran past
            // the last line); a damaged one is an error, named by the line it was found in.
            const std::string why = Trim(mol::Err_Molecule_Mess.str());
            --job.Molecule_Count;
            const bool none = at > n;
            if (i > 1 && none) break;
            say("Error in read_molecule: " + (none ? Trim("Molecule not found in file! ") + " (file " + file.name + ")"
                                                   : why + ": " + reading::Where(file.name, at)));
            if (none) job.Input_Error = false;  // no molecule at all: said as such by the run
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
            --job.Molecule_Count;
            say("Error in read_molecule: a name or an atom label of molecule " + std::to_string(i) + " holds a control character (file " +
                file.name + ")");
            break;
        }
        // The block's XYZ_Frame line, before the next block begins: nine whole numbers, each
        // within range (a half-read number must not place the frame, nor a word be passed over).
        start = at + 1;
        for (; start <= n; ++start) {
            const std::string_view word = reading::First_Word(lines[static_cast<std::size_t>(start - 1)]);
            const std::string lower = halvane::strings::L_Case(word);
            if (lower.rfind("mole", 0) == 0) break;
            if (lower != "xyz_frame") continue;
            std::array<float, 9> p{};
            std::string_view rest;
            reading::Is_Keyword(lines[static_cast<std::size_t>(start - 1)], word, &rest);
            const reading::Range r{-1.0e5, 1.0e5, "-1e5 to 1e5"};
            static constexpr std::string_view Names[9] = {"x1", "y1", "z1", "x2", "y2", "z2", "x3", "y3", "z3"};
            std::vector<reading::Item> items;
            for (std::size_t q = 0; q < p.size(); ++q) items.push_back({p[q], Names[q], r});
            if (const std::string refusal = reading::Read_Items({file.name, start, rest}, items, {.comment = "!"}); !refusal.empty()) {
                say("Error in the XYZ_Frame line of molecule " + std::to_string(i) + ": " + refusal);
                return;
            }
            job.Frame_P1[k] = {p[0], p[1], p[2]};
            job.Frame_P2[k] = {p[3], p[4], p[5]};
            job.Frame_P3[k] = {p[6], p[7], p[8]};
            job.Frame_Given[k] = true;
            ++start;
            break;
        }
    }

    mol::Clear_Molecule_Error();
    if (job.Input_Error) return;
    for (int line = 1; line <= n; ++line) {
        const std::string& text = lines[static_cast<std::size_t>(line - 1)];
        const std::string_view word = reading::First_Word(text);
        if (!reading::Is_Keyword_Abbreviated(text, "CELL", 3)) continue;
        std::array<float, 6> c{};
        std::string_view rest;
        reading::Is_Keyword(text, word, &rest);
        // A cell line that does not read, or gives no cell, stops the run naming its line: a
        // refused cell must not spoil one read before it, nor the run go on without it.
        const reading::Range length{0x1p-126, 1.0e5, "above 0, below 1e5 A"}, angle{0x1p-126, 179.999, "above 0 and below 180 degrees"};
        if (const std::string refusal = reading::Read_Items({file.name, line, rest}, {{c[0], "a", length}, {c[1], "b", length},
                                                                                      {c[2], "c", length}, {c[3], "alpha", angle},
                                                                                      {c[4], "beta", angle}, {c[5], "gamma", angle}},
                                                            {.comment = "!"});
            !refusal.empty()) {
            say("Error in the cell: " + refusal);
            return;
        }
        halvane::cells::Cell_Type cell;
        halvane::cells::Set_Crystal_Cell({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, cell, "A");
        if (halvane::cells::Cell_Error) {
            say("Error in the cell: " + reading::Where(file.name, line) + " gives no unit cell: " + Trim(text));
            return;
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
    const std::string& in = job.Input_File;
    const std::string& out = job.Output_File;
    // The file told from bytes once and read whole; one that cannot be read is said as such,
    // not as a file without a molecule.
    reading::Text_File file;
    if (const std::string refusal = reading::Read_Text_File(in, file); !refusal.empty()) {
        io::Write_Record(io::Console_Out, " => The input file " + in + " cannot be opened: " + refusal);
        return false;
    }
    // The derived name of an input called *.tpcr is the input itself.
    if (Same_File(in, out)) {
        io::Write_Record(io::Console_Out, " => The output file " + out + " is the input file: give another name");
        return false;
    }
    if (io::Open_Whole_File(Output_Unit, out) != 0) {
        io::Write_Record(io::Console_Out, " => " + io::Write_Failure_Message(out));
        return false;
    }
    Read_Molecules_From_Lines(file, job);
    if (!job.Input_Error && file.unended && !text::Is_Blank(file.lines.back()))
        io::Write_Record(io::Console_Out, " => " + reading::Unended_Line_Warning(file.name, static_cast<int>(file.lines.size())));
    return true;
}

}  // namespace bremtok::bodygen
