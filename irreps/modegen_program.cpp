// Main road of Modegen: find the input from its code, open the listing and the control-file
// blocks (each written beside its name and renamed over it at the end), read, report.
#include "irreps/modegen_program.h"

#include <filesystem>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/keywords.h"
#include "halvane/base/program.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "irreps/modegen_state.h"
#include "irreps/modegen_text.h"
#include "irreps/basis_functions.h"
#include "irreps/representation_input.h"
#include "irreps/site_analysis.h"

namespace bremtok::irreps {

namespace io = halvane::io;

namespace {

void Write_Blocks(int con, const std::string& listing_file, const std::vector<std::string>& lines);

bool Exists(const std::string& name)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec);
}

bool Is_Kvec_Line(std::string_view line) { return halvane::reading::Is_Keyword(line, "KVEC"); }

// The input's lines, trailing blanks off; a comment line ("!" or "#" first) is kept as "!", so that
// a file of comments costs no memory. "" when the lines can give a run, else why not.
std::string Read_Input_Lines(const std::string& name, std::vector<std::string>& lines, bool& unended)
{
    lines.clear();
    // The file told from bytes once and read whole, its lines never cut.
    halvane::reading::Text_File file;
    if (std::string refusal = halvane::reading::Read_Text_File(name, file); !refusal.empty()) return refusal;
    unended = file.unended;
    bool kvec = false, blank = true;
    for (std::string& rec : file.lines) {
        const std::size_t b = rec.find_first_not_of(' ');
        if (b != std::string::npos && (rec[b] == '!' || rec[b] == '#')) {
            lines.emplace_back("!");
            continue;
        }
        const std::size_t e = rec.find_last_not_of(' ');
        rec.resize(e == std::string::npos ? 0 : e + 1);
        if (!rec.empty()) blank = false;
        if (Is_Kvec_Line(rec)) kvec = true;
        lines.push_back(rec);
    }
    // A file cut short says so under the refusal: its missing KVEC line may be what was cut.
    const std::string cut = halvane::reading::Cut_Note(file);
    const std::string note = cut.empty() ? std::string() : "\n  => " + cut;
    if (lines.empty()) return "The input file " + name + " is empty";
    if (blank) return "The input file " + name + " holds only blank and comment lines" + note;
    if (!kvec) return "Calculation of IRreps omitted ... no KVEC keyword given in the input file " + name + note;
    return "";
}

void Open_Output(int unit, const std::string& name)
{
    if (io::Open_Whole_File(unit, name) != 0) {
        io::Write_Record(io::Console_Out, " => " + io::Write_Failure_Message(name));
        halvane::program::Stop_Program(1);
    }
}

}  // namespace

std::string Output_Code(const std::string& file_name)
{
    const std::size_t sep = file_name.find_last_of("/\\");
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return file_name;
    if (dot == (sep == std::string::npos ? 0 : sep + 1)) return file_name;  // ".smb" alone names no base
    return file_name.substr(0, dot);
}

void Modegen_Main(const std::vector<std::string>& words)
{
    Modegen_State& st = Modegen();
    const int con = io::Console_Out;
    io::Write_List(con, {" "});
    io::Write_List(con, {" "});
    const std::string frame = "   " + std::string(51, '+');
    io::Write_Formatted(con, "(/,a)", {frame});
    io::Write_Formatted(con, "(a)", {"   +++ PROGRAM: Modegen  Version 5.00, July 2016 +++"});
    io::Write_Formatted(con, "(a)", {"   +++   Representation analysis of Bremtok      +++"});
    io::Write_Formatted(con, "(a,/)", {frame});
    io::Write_List(con, {});

    std::string code;
    if (!words.empty() && !Trim_Both(words[0]).empty()) {
        // The code whole, as given: one cut to a length would read another file.
        code = Trim_Both(words[0]);
    } else {
        io::Write_Formatted(con, "(a)", {" => Code of the Input file (XX for XX.opr or XX.smb): "});
        std::string answer;
        io::Read_Record(io::Console_In, answer);
        code = Trim_Both(answer);
        if (const auto bang = code.find('!'); bang != std::string::npos) code = Trim_Both(code.substr(0, bang));
    }
    std::string input_file;
    const std::size_t sep = code.find_last_of("/\\");
    const std::size_t dot = code.rfind('.');
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) {
        input_file = code;
        code = Output_Code(code);
    } else {
        input_file = code + ".kvf";
        if (!Exists(input_file)) input_file = code + ".smb";
    }
    st.code = code;
    std::vector<std::string> lines;
    if (!Exists(input_file)) {
        const std::string why = io::File_Reading_Problem(input_file);
        io::Write_Formatted(con, "(a,a)", {"  => Error opening the input file of code: ", code});
        if (std::filesystem::exists(input_file)) io::Write_Formatted(con, "(a,a)", {"  => ", why});
        halvane::program::Stop_Program(1);
    }
    // Nothing is written, and no earlier result replaced, unless the input can give one.
    st.input_file = input_file;
    if (const std::string why = Read_Input_Lines(input_file, lines, st.unended); !why.empty()) {
        io::Write_Formatted(con, "(a,a)", {"  => ", why});
        halvane::program::Stop_Program(1);
    }
    const std::string listing_file = code + ".mdg";
    Open_Output(Listing_Unit, listing_file);
    Open_Output(Control_Unit, code + ".brk");
    // The blocks of a failed run never replace those of an earlier good one.
    try {
        Write_Blocks(con, listing_file, lines);
    } catch (const halvane::program::Program_Stop& stop) {
        if (stop.status != 0 && io::Is_Unit_Open(Control_Unit)) io::Close_Unit(Control_Unit, true);
        throw;
    } catch (...) {
        if (io::Is_Unit_Open(Control_Unit)) io::Close_Unit(Control_Unit, true);
        throw;
    }
}

namespace {

void Write_Blocks(int con, const std::string& listing_file, const std::vector<std::string>& lines)
{
    Modegen_State& st = Modegen();
    const std::string hy = "   " + std::string(31, '-');
    for (const char* l : {"", "   Output of Modegen for Bremtok", "", "   The group of lines starting with the symbol of space groups and ",
                          "   finishing with the last keyword BASI, may be pasted into the PCR file", "  "}) {
        io::Write_Formatted(Control_Unit, "(a)", {std::string(l).empty() ? hy : std::string(l)});
    }
    Read_Representation_Input(lines);
    // An error: the blocks of an earlier good run stay.
    if (!st.kvec_given) {
        const std::string m = " => Calculation of IRreps omitted ... no KVEC keyword given! ";
        io::Write_Formatted(con, "(a)", {m});
        io::Write_Formatted(Listing_Unit, "(a)", {m});
        halvane::program::Stop_Program(1);
    }
    if (st.atom_given) {
        for (int s = 1; s <= st.nsites; ++s) {
            Site_Representations(s);
            Decompose_Representations();
            if (st.full_output) Write_General_Information(s);
            Site_Basis_Functions(s);
        }
    } else {
        const std::string m = st.too_many_sites ? " => Calculation of basis functions omitted ... too many atoms given! "
                                                : " => Calculation of basis functions omitted ... no ATOM keywords given! ";
        io::Write_Formatted(con, "(a)", {m});
        io::Write_Formatted(Listing_Unit, "(a)", {m});
    }
    halvane::program::Stop_If_Writes_Failed();
    io::Write_Formatted(con, "(a,a)", {" => Normal End ... Results in file: ", listing_file});
    halvane::program::Stop_Program(0);
}

}  // namespace

}  // namespace bremtok::irreps
