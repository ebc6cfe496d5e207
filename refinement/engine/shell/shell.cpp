// The main program: command line, prompt loop, log file and banner.
#include "refinement/engine/shell/shell.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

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
constexpr std::size_t Cmd_Field_Length = 512;  // the job's file-name fields

// What the shell keeps for the whole process besides the job model.
struct Shell_State {
    std::vector<std::string> Words;  // the command line's words after the code and the data file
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

void Write_Banner()
{
    for (const std::string& line : Banner_Lines()) Write_Message(line);
}

// A name taken from the command line whole, as the shell's field holds it: one longer than the
// field is refused, never cut (a cut name reads another file).
std::string Whole_Name(const std::string& word)
{
    if (word.size() > Cmd_Field_Length)
        Error_Stop(" => The name \"" + word + "\" on the command line is longer than the " + std::to_string(Cmd_Field_Length) +
                       " characters a file name may have",
                   true);
    return word;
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

// Code, data file and lprompt or the log file of a command line that does not start the
// sequential mode, each argument whole as the system gave it (a quote is part of a name).
void Take_Command_Line(Shell_State& s, std::span<const std::string> words)
{
    Pattern_Setup& p = Job().Patterns;
    // xx and xx.pcr name the same control file; a code with dots of its own (nacl_1.5K) is
    // kept whole when its control file exists, so only a typed ".pcr" is taken off.
    const std::string code = Job_Code(Whole_Name(words[0]));
    p.Data_File_Name(0) = code;

    std::string data = words.size() > 1 ? Whole_Name(words[1]) : std::string();
    Job().Flags.Data_File_Given = !data.empty();
    p.Data_File_Ext(1) = "";
    if (data.empty()) {
        data = code;  // the job's name, with the default extension
    } else if (const std::size_t dot = halvane::strings::Extension_Dot(data); dot != std::string::npos) {
        p.Data_File_Ext(1) = data.substr(dot, 6);
        data.erase(dot);
    }
    p.Data_File_Name(1) = data;
    s.Words.assign(words.begin() + std::min<std::size_t>(words.size(), 2), words.end());
}

// What follows the data file: lprompt, or the name of a log file that takes the messages.
void Take_Rest(Shell_State& s)
{
    if (s.Words.empty()) return;
    if (s.Words.size() > 1)
        Error_Stop(" => The command line holds \"" + s.Words[1] + "\" after the log file " + s.Words[0] +
                       ": brk2k takes the code, the data file and lprompt or a log file",
                   true);
    if (s.Words[0] == "lprompt") {
        s.Final_Prompt = true;
        return;
    }
    const std::string log = Whole_Name(s.Words[0]) + ".log";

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

// The words after cyc or seq: the word multi_pattern among them asks for the multi-pattern series.
void Start_Sequential(Shell_State& s, std::span<const std::string> words)
{
    Job_Flags& f = Job().Flags;
    f.Seq_Mode = 1;
    s.Final_Prompt = false;
    std::vector<std::string> series;
    f.Seq_Multi_Pattern = false;
    for (const std::string& w : words) {
        if (w == "multi_pattern") f.Seq_Multi_Pattern = true;
        else series.push_back(w);
    }
    if (Sequential_Mode(series) != 0) s.Failed = true;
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
        Start_Sequential(s, {});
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
        s.Words.clear();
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
    s.Given = !words.empty();
    Job_Flags& f = Job().Flags;
    f.Message_Unit = 6;
    f.OS_Tag = Build_OS_Tag();

    bool ask = !s.Given;
    if (s.Given) {
        if (Sequential_Word(words[0])) {
            Start_Sequential(s, words.subspan(1));
        } else {
            Take_Command_Line(s, words);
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
