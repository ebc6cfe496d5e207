// The main program: command line, prompt loop, log file and banner.
#include "refinement/engine/shell/shell.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "halvane/base/string_basics.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/build_constants.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/shell/job_driver.h"
#include "refinement/engine/shell/sequential_mode.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

constexpr int Log_Unit = 34;
constexpr std::size_t Cmd_Length = 256;

// What the shell keeps for the whole process besides the job model.
struct Shell_State {
    std::string Cmd_Line = std::string(Cmd_Length, ' ');
    std::string Log_File = std::string(Cmd_Length, ' ');
    std::string Continue_Answer = "s";
    bool Final_Prompt = false;
    bool Given = false;  // a command line was given
    bool Failed = false;  // a job's cycles stopped abnormally: the exit status says so
};

constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  brk2k                        asks for the code of the files",
    "  brk2k code [data] [log]      refines code.pcr on the data file (default: code.dat or the",
    "                               file the control file names); with log the messages go to",
    "                               log.log, with lprompt the program waits for Enter at its end",
    "  brk2k seq code data first last [prf hkl mic dis calc [n]]",
    "  brk2k cyc ...                sequential mode over the data files data<first> to data<last>",
    "                               (y/n answers: save PRF, HKL, MIC/STR/SIZ, DIS files; calculate)",
    "  brk2k --help | -h            prints this text",
    "  brk2k --version              prints the suite's version",
    "Results: code.sum (summary), code.out (listing), code.prf (profiles), code.pcr (refined).",
    "The exit status is 0 after a normal end, 1 when a job stopped on an error.",
};

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = text::To_Lower(c);
    return out;
}

std::string First_Letters(std::string_view s) { return Lower(text::Pad(s, 3)); }

bool Sequential_Word(std::string_view s)
{
    const std::string f = First_Letters(s);
    return f == "cyc" || f == "seq";
}

// The text before the first blank of s, and s after that blank left-adjusted.
std::pair<std::string, std::string> Cut_Word(std::string_view s)
{
    const std::size_t b = s.find(' ');
    if (b == std::string_view::npos) return {std::string(s), ""};
    return {std::string(s.substr(0, b)), text::Adjust_Left(s.substr(b + 1))};
}

// The text between the first double quote of s and the next one, and s after it.
std::pair<std::string, std::string> Cut_Quoted(std::string_view s)
{
    const std::size_t q1 = s.find('"');
    const std::size_t q2 = s.find('"', q1 + 1);
    const std::string_view inside = s.substr(q1 + 1, q2 == std::string_view::npos ? std::string_view::npos : q2 - q1 - 1);
    const std::string_view after = q2 == std::string_view::npos ? std::string_view{} : s.substr(q2 + 1);
    return {std::string(text::Trimmed(text::Adjust_Left(inside))), text::Adjust_Left(after)};
}

void Write_Banner()
{
    for (const std::string& line : Banner_Lines()) Write_Message(line);
}

void Join_Words(Shell_State& s, std::span<const std::string> words)
{
    auto fetched = [](const std::string& w) { return std::string(text::Trimmed(w.substr(0, std::min<std::size_t>(w.size(), 512)))); };
    // The cut takes the first quoted text for the code once the line holds a quote: a data file
    // with blanks after a code without any quotes the code too (a sequential line keeps its word).
    const bool quoted_later = std::any_of(words.begin() + std::min<std::size_t>(words.size(), 1), words.end(),
                                          [&](const std::string& w) { return fetched(w).find(' ') != std::string::npos; });
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string word = fetched(words[i]);
        const bool code = i == 0 && quoted_later && !Sequential_Word(word);
        if (word.find(' ') != std::string::npos || code) word = "\"" + word + "\"";
        s.Cmd_Line = text::Pad(text::Adjust_Left(std::string(text::Trimmed(s.Cmd_Line)) + " " + word), Cmd_Length);
    }
    s.Given = text::Len_Trim(s.Cmd_Line) != 0;
}

// The job's code from the word typed: without a typed ".pcr" (once); whole where its
// control file exists; else without whatever extension it carries.
std::string Job_Code(std::string code)
{
    const std::size_t dot = halvane::strings::Extension_Dot(code);
    if (dot == std::string::npos) return code;
    if (Lower(std::string_view(code).substr(dot)) == ".pcr") return code.erase(dot);
    std::error_code ec;
    if (std::filesystem::is_regular_file(code + ".pcr", ec)) return code;
    return code.erase(dot);
}

// Code, data file and the rest of a command line that does not start the sequential mode.
void Parse_Command_Line(Shell_State& s)
{
    Pattern_Setup& p = Job().Patterns;
    std::string code, data, rest;
    if (s.Cmd_Line.find('"') != std::string::npos) {
        std::tie(code, rest) = Cut_Quoted(s.Cmd_Line);
        if (rest.find('"') != std::string::npos) std::tie(data, rest) = Cut_Quoted(rest);
        else std::tie(data, rest) = Cut_Word(rest);
    } else {
        std::tie(code, rest) = Cut_Word(s.Cmd_Line);
        std::tie(data, rest) = Cut_Word(rest);
    }
    s.Cmd_Line = text::Pad(rest, Cmd_Length);

    // xx and xx.pcr name the same control file; a code with dots of its own (nacl_1.5K) is
    // kept whole when its control file exists, so only a typed ".pcr" is taken off.
    code = Job_Code(code);
    p.Data_File_Name(0) = code;

    data = std::string(text::Trimmed(data));
    Job().Flags.Data_File_Given = !data.empty();
    p.Data_File_Ext(1) = "";
    if (data.empty()) {
        data = std::string(text::Trimmed(code));  // the job's name, with the default extension
    } else if (const std::size_t dot = halvane::strings::Extension_Dot(data); dot != std::string::npos) {
        p.Data_File_Ext(1) = data.substr(dot, 6);
        data.erase(dot);
    }
    p.Data_File_Name(1) = data;
}

// What follows the data file: lprompt, or the name of a log file that takes the messages.
void Take_Rest(Shell_State& s)
{
    if (text::Is_Blank(s.Cmd_Line)) return;
    s.Log_File = text::Pad(text::Adjust_Left(s.Cmd_Line), Cmd_Length);
    if (text::Trimmed(s.Log_File) == "lprompt") {
        s.Final_Prompt = true;
        return;
    }
    std::string log(text::Trimmed(s.Log_File));
    if (log.find('\n') != std::string::npos) log.erase(text::Len_Trim(log) - 1);
    log = std::string(text::Trimmed(log)) + ".log";
    s.Log_File = text::Pad(log, Cmd_Length);

    const Pattern_Setup& p = Job().Patterns;
    Write_Banner();
    const std::string ext = p.Data_File_Ext(1).blank() ? std::string(".dat") : p.Data_File_Ext(1).str();
    Write_Message("                       PCR file: " + std::string(p.Data_File_Name(0).trimmed()) + ".pcr");
    Write_Message("                       DAT file: " + std::string(p.Data_File_Name(1).trimmed()) + ext);
    Write_Message("    Bremtok log-output in file: " + log);
    Job().Flags.Message_Unit = Log_Unit;
    if (io::Open_Unit(Log_Unit, log, {io::Open_Status::Replace, io::Open_Action::Write, io::Open_Position::Rewind}) != 0)
        Open_Failure_Stop(Log_Unit, log);
    Write_Banner();
}

void Start_Sequential(Shell_State& s, std::string_view command)
{
    Job_Flags& f = Job().Flags;
    f.Seq_Mode = 1;
    s.Final_Prompt = false;
    f.Seq_Multi_Pattern = s.Cmd_Line.find("multi_pattern") != std::string::npos;
    if (Sequential_Mode(command) != 0) s.Failed = true;
}

// Code prompt of a run without command line; a blank answer ends the program.
void Ask_For_Code()
{
    Pattern_Setup& p = Job().Patterns;
    Write_Banner();
    Write_Prompt("  ==> Give the code of the files (xx for xx.pcr): ");
    std::string code(512, ' ');
    Read_Keyboard_Line(code);
    if (text::Is_Blank(code)) Error_Stop("  No input file has been provided! ", true);
    p.Data_File_Name(0) = code;
    p.Data_File_Name(1) = "";
    p.Data_File_Ext(1) = "";
    Job().Flags.Data_File_Given = false;
}

// Runs the jobs of one code; true when the user asked for another problem.
bool Job_Loop(Shell_State& s)
{
    Job_Model& m = Job();
    const std::string code(m.Patterns.Data_File_Name(0).trimmed());
    if (Sequential_Word(code)) {
        Start_Sequential(s, s.Cmd_Line);
        return false;
    }
    m.Flags.Seq_Mode = 0;
    m.Flags.Seq_Count = 0;
    while (s.Continue_Answer == "s" || s.Continue_Answer == "S") {
        if (!Run_Job(0)) s.Failed = true;
        Write_Message(" ");
        Write_Message(" => Data Files : ");
        for (Integer i = 1; i <= m.Flags.N_Patterns && i <= NPATT; ++i)
            Write_Message("            - " + std::string(m.Patterns.Data_File_Name(i).trimmed()) +
                          std::string(m.Patterns.Data_File_Ext(i).trimmed()));
        Write_Message(" => PCR  File  : " + code);
        if (s.Given) {
            s.Continue_Answer = "q";
            break;
        }
        io::Write_Record(io::Console_Out, " => Do you want to continue (<cr>=N)? ");
        Write_Prompt("         (s:same, a:another problem): ");
        std::string answer(1, ' ');
        Read_Keyboard_Line(answer);
        s.Continue_Answer = answer;
    }
    if (s.Continue_Answer == "a" || s.Continue_Answer == "A") {
        s.Continue_Answer = "s";
        s.Cmd_Line = std::string(Cmd_Length, ' ');
        s.Given = false;
        return true;
    }
    return false;
}

}  // namespace

std::array<std::string, 8> Banner_Lines()
{
    const std::string stars = "        " + std::string(58, '*');
    const std::string_view tag = Job().Flags.OS_Tag.trimmed();
    std::string platform = "                     (Multi_Pattern: generic-version)";
    if (tag == "WIN") platform = "                 (Multi_Pattern: WindowsConsole-version)";
    else if (tag == "LIN") platform = "                     (Multi_Pattern: Linux-version)";
    else if (tag == "MAC") platform = "                     (Multi_Pattern: MacIntosh-version)";
    else if (tag == "SOL") platform = "                     (Multi_Pattern: Solaris-version)";
    return {stars,
            "        ** PROGRAM Bremtok.2k (Version " + std::string(Program_Version) + " - " +
                std::string(Program_Release) + ") **",
            stars,
            "                       M U L T I -- P A T T E R N",
            "            Rietveld, Profile Matching & Integrated Intensity",
            "                 Refinement of X-ray and/or Neutron Data",
            platform,
            " "};
}

void Main_Program(std::span<const std::string> words)
{
    halvane::program::Answer_Usage_Words("brk2k", words, Usage_Lines);
    Shell_State s;
    Join_Words(s, words);
    Job_Flags& f = Job().Flags;
    f.Message_Unit = 6;
    f.OS_Tag = Build_OS_Tag();

    bool ask = !s.Given;
    if (s.Given) {
        if (Sequential_Word(s.Cmd_Line)) {
            Start_Sequential(s, std::string_view(s.Cmd_Line).substr(4));
        } else {
            Parse_Command_Line(s);
            Take_Rest(s);
            if (f.Message_Unit == 6) Write_Banner();
            ask = Job_Loop(s);
        }
    }
    while (ask) {
        Ask_For_Code();
        ask = Job_Loop(s);
    }

    if (s.Final_Prompt) {
        Write_Prompt("  ==> Please press <Enter> to finish ...  ");
        std::string scratch(1, ' ');
        Read_Keyboard_Line(scratch);
    }
    Write_Message("END ");
    halvane::program::Stop_Program(s.Failed ? halvane::messages::Fatal_Exit_Status : 0);
}

}  // namespace bremtok::engine
