// The sequential mode: one control file refined against a numbered series of data files, one
// job per file, with a summary line per job on the console and the messages in a log file.
#include "refinement/engine/shell/sequential_mode.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/program.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/build_constants.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/shell/job_driver.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
namespace fs = std::filesystem;

namespace {

// Sequential_Mode also stores this number in Message_Unit, so the banner and series lines written
// here share a unit with the messages of the jobs.
constexpr int Log_Unit = 34;
// The widest zero-padded number Padded_Width looks for: number 7 is tried as 00000007 at most.
constexpr int Max_Padded_Width = 8;

void Console(std::string_view line) { io::Write_Record(io::Console_Out, line); }
void Log(std::string_view line) { io::Write_Record(Log_Unit, line); }

// The field is exactly as wide as the number, so no blanks get into a file name: 42 uses "(a,i2)"
// and gives "42". The empty string feeds the "a" of the format.
std::string Number_Text(int n)
{
    std::string format;
    Integer digits = 0;
    Number_Format(n, format, digits);
    return io::Format(format, {"", n});
}

// Zeros are added but digits are never cut: at width 3, 7 becomes "007" and 1234 stays "1234".
std::string Padded_Number(int n, int width)
{
    std::string digits = Number_Text(n);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

// Removing and copying go through the file system, never through a command interpreter, so a
// name is only a name. A failure is ignored, as the copies are a convenience.
void Remove(const std::string& name)
{
    // The overload with an error code does not throw when the removal fails, and the code is then
    // dropped.
    std::error_code ec;
    fs::remove(name, ec);
}

// When the source is missing, a file already under the target name stays as it was.
void Copy_If_There(const std::string& from, const std::string& to)
{
    if (File_Exists(from)) Copy_Whole_File(from, to);
}

// Does not return, so Sequential_Mode can use the series after parsing without a further test.
[[noreturn]] void Command_Line_Error(std::string_view rest)
{
    Console("  ==> Error in command line! cmd_line=" + std::string(text::Trimmed(rest)));
    halvane::program::Stop_Program(1);
}

// One character after the leading blanks, blank when nothing is left.
char Next_Letter(std::string& s)
{
    // The letter is taken out of s, so repeated calls walk along it: "yn y" gives y, n, y and then
    // blanks.
    s = text::Adjust_Left(s);
    if (s.empty()) return ' ';
    const char c = s[0];
    s.erase(0, 1);
    return c;
}

// The length of the buffer sets how much of the line is wanted, one character for a yes or no. A
// blank answer comes back empty, which the callers take as the default.
std::string Answer(std::size_t length)
{
    std::string a(length, ' ');
    Read_Keyboard_Line(a);
    return std::string(text::Trimmed(a));
}

void Ask_Series(Sequential_Series& s)
{
    Job_Flags& f = Job().Flags;
    Write_Prompt("  ==> Code of the starting *.pcr file (xx for xx.pcr): ");
    s.code = Answer(256);
    Console("  ==> Give the code of data files (yy for yynnn.dat,uxd,acq)  ");
    Write_Prompt("                               (<cr> =" + text::Pad(s.code, 17) + "): ");
    std::string data = Answer(256);
    // The default is the control-file code, and it goes through the same split as a typed one, so
    // without a dot it gets the extension ".dat".
    if (data.empty()) data = s.code;
    Split_Data_Code(data, Number_Place::First_Dot, s);
    // Both keep 0 when the reading of an answer assigns nothing.
    Integer first = 0, last = 0;
    Write_Prompt("  ==> Number of the starting *.dat file: ");
    io::Read_List_Internal(Answer(256), {first});
    Write_Prompt("  ==> Number of the     last *.dat file: ");
    io::Read_List_Internal(Answer(256), {last});
    s.first = first;
    s.last = last;
    const char* questions[4] = {"  ==> Do you want to save PRF files (<cr>=n)?: ",
                                "  ==> Do you want to save HKL files of each phase (<cr>=n)?: ",
                                "  ==> Do you want to save MIC/STR/SIZ files of each phase (<cr>=n)?: ",
                                "  ==> Do you want to save DIS files of each phase (<cr>=n)?: "};
    for (int k = 0; k < 4; ++k) {
        Write_Prompt(questions[k]);
        const std::string a = Answer(1);
        // Anything but y or Y, an empty answer included, means no.
        f.Seq_Save_Flags[static_cast<std::size_t>(k)] = !a.empty() && (a[0] == 'y' || a[0] == 'Y');
    }
}

void Write_Log_Banner()
{
    const std::string stars = "   " + std::string(58, '*');
    const std::string_view tag = Job().Flags.OS_Tag.trimmed();
    std::string platform = "                (Console-version - Sequential mode)";
    if (tag == "WIN") platform = "           (WindowsConsole-version - Sequential mode)";
    else if (tag == "LIN") platform = "            (LinuxConsole-version - Sequential mode)";
    else if (tag == "MAC") platform = "           (MacOS Console-version - Sequential mode)";
    Log("");
    Log("");
    for (const std::string& l :
         {stars,
          "   ** PROGRAM Bremtok.2k (Version " + std::string(Program_Version) + " - " + std::string(Program_Release) +
              ") **",
          stars, std::string("                  M U L T I -- P A T T E R N"),
          std::string("       Rietveld, Profile Matching & Integrated Intensity"),
          std::string("            Refinement of X-ray and/or Neutron Data"), platform})
        Log("     " + l);
    Log("");
    Log("                       L O G   F I L E");
    Log("");
    Log("");
}

// Files named after the control-file code would be overwritten by the next job of the series, so
// they are copied to names built on the data file. For code run, data scan012 and phase 1,
// run1.hkl becomes scan012_1.hkl; with several patterns, run1_2.hkl goes to the name of pattern 2
// followed by _1.hkl.
void Keep_Copies(const std::string& code, bool multi)
{
    const Job_Model& job = Job();
    const Job_Flags& f = job.Flags;
    const Pattern_Setup& p = job.Patterns;
    const std::string data(p.Data_File_Name(1).trimmed());
    auto i_text = [](int i) { return std::to_string(i); };
    // Bounds the loops that read Data_File_Name(l) to NPATT, whatever number of patterns the job
    // holds.
    const int npat = std::min<int>(f.N_Patterns, NPATT);
    if (f.Seq_Save_Flags[0]) {
        if (multi)
            for (int l = 1; l <= npat; ++l)
                Copy_If_There(code + "_" + i_text(l) + ".prf", std::string(p.Data_File_Name(l).trimmed()) + ".prf");
        else
            Copy_If_There(code + ".prf", data + ".prf");
    }
    if (f.Seq_Save_Flags[1]) {
        if (multi)
            for (int l = 1; l <= npat; ++l)
                for (int i = 1; i <= f.Nph; ++i)
                    Copy_If_There(code + i_text(i) + "_" + i_text(l) + ".hkl",
                                  std::string(p.Data_File_Name(l).trimmed()) + "_" + i_text(i) + ".hkl");
        else
            for (int i = 1; i <= f.Nph; ++i) Copy_If_There(code + i_text(i) + ".hkl", data + "_" + i_text(i) + ".hkl");
    }
    // These names carry a phase but no pattern number, so the data name of pattern 1 serves in
    // both modes.
    if (f.Seq_Save_Flags[2])
        for (int i = 1; i <= f.Nph; ++i) {
            Copy_If_There(code + i_text(i) + ".mic", data + "_" + i_text(i) + ".mic");
            Copy_If_There(code + "_strain_" + i_text(i) + ".str", data + "_strain_" + i_text(i) + ".str");
            Copy_If_There(code + "_size_" + i_text(i) + ".siz", data + "_size_" + i_text(i) + ".siz");
        }
    if (f.Seq_Save_Flags[3])
        for (int i = 1; i <= f.Nph; ++i) Copy_If_There(code + "_" + i_text(i) + ".dis", data + "_" + i_text(i) + ".dis");
}

}  // namespace

// With several patterns no single data file stands for the job, so the running count is printed in
// place of the name.
std::string Sequential_Summary_Line(std::string_view name, bool multi, Integer count, Real chi2)
{
    if (multi)
        return io::Format("(t6,a,i3,t72,a,g12.3)",
                          {" ## Bremtok processing sequential multi_pattern file number: ", count, ": Chi2 = ", chi2});
    return io::Format("(t6,a,t60,a,g12.3)", {" ## Bremtok processing " + std::string(name), ": Chi2 = ", chi2});
}

// Digits are counted by dividing by ten: 345 goes to 34 and then 3, giving 3 and "(a,i3)", while 0
// to 9 give 1. A negative n skips the loop and takes a width of nine.
void Number_Format(Integer n, std::string& format, Integer& digits)
{
    digits = 1;
    if (n < 0) digits = 9;
    for (Integer m = n; m >= 10; m /= 10) ++digits;
    format = "(a,i" + std::to_string(digits) + ")";
}

// Place decides between the first and the last dot of the file name. "data.d/a.b.xye" splits into
// "data.d/a" and ".b.xye" by the first, into "data.d/a.b" and ".xye" by the last.
void Split_Data_Code(std::string_view data, Number_Place place, Sequential_Series& s)
{
    const std::size_t slash = data.find_last_of("/\\");
    // Index where the file name proper begins, past any folder, with either kind of slash.
    const std::size_t own = slash == std::string_view::npos ? 0 : slash + 1;
    // A name's leading "." (a hidden file) is no extension.
    std::size_t dot = place == Number_Place::First_Dot ? data.find('.', own + 1) : data.rfind('.');
    // Needed for the search from the right, which can land on a folder's dot: in "data.d/scan" it
    // finds index 4, before the name at 7, and the code is taken to have no extension.
    if (dot != std::string_view::npos && dot <= own) dot = std::string_view::npos;
    if (dot == std::string_view::npos) {
        s.base = data;
        s.ext = ".dat";
    } else {
        s.base = data.substr(0, dot);
        // The extension keeps its dot, since names are later built as base, number and extension
        // with nothing between. At most six characters are taken, dot included.
        s.ext = data.substr(dot, 6);
    }
}

namespace {

std::string Joined(std::span<const std::string> words)
{
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

}  // namespace

// Expects the control-file code, the data code, the first and last number, then the options. On
// false, rest holds the part that was being read, for the error message, and s and the job's flags
// may already be partly filled, so the caller must not go on with them.
bool Parse_Sequential_Words(std::span<const std::string> words, const Series_Syntax& syntax, Sequential_Series& s,
                            std::string& rest)
{
    Job_Flags& f = Job().Flags;
    rest = Joined(words);
    // Guards words[1] and also subspan(2), which needs at least two words.
    if (words.size() < 2) return false;
    s.code = words[0];
    Split_Data_Code(words[1], syntax.place, s);

    // The numbers name files: a negative one would be padded into "00000-3".
    rest = Joined(words.subspan(2));
    int first = 0, last = 0;
    // The size test has to stay first, as it keeps words[2] and words[3] from being read when they
    // are absent. An empty text from Number_Problem means the number is good.
    if (words.size() < 4 || !halvane::reading::Number_Problem(words[2], first, halvane::reading::Non_Negative_Range).empty() ||
        !halvane::reading::Number_Problem(words[3], last, halvane::reading::Non_Negative_Range).empty())
        return false;
    s.first = first;
    s.last = last;

    // The temperature option and its file, a word whole; before it the save letters, one by
    // one whether written apart or together, and the starting count.
    std::span<const std::string> options = words.subspan(4);
    // Options are cut at -temp, so its file name is not taken for save letters, and words after
    // that name are ignored. As the last word, -temp still sets Temp_File_Given, with an empty
    // name.
    for (std::size_t k = 0; k < options.size(); ++k) {
        if (options[k] != "-temp") continue;
        f.Temp_File_Name = k + 1 < options.size() ? options[k + 1] : std::string();
        f.Temp_File_Given = true;
        options = options.first(k);
        break;
    }
    // Joining makes "yn y" and "y n y" equal: flags 0 and 2 are set, and the places left empty
    // read as blanks and count as no. One character is used up per place, so all five must be
    // filled before a count can follow.
    std::string letters = Joined(options);
    for (int k = 0; k < 5; ++k) {
        const char c = Next_Letter(letters);
        const bool yes = c == 'y' || c == 'Y';
        if (k < 4) f.Seq_Save_Flags[static_cast<std::size_t>(k)] = yes;
        else f.Seq_Calc_Pattern = yes;
    }
    // Only n changes the flag; any other character leaves it as it was but is still used up. With
    // this syntax "ynnnn n 12" turns the prompt off and starts the count at 12.
    if (syntax.prompt_letter) {
        const char n = Next_Letter(letters);
        if (n == 'n' || n == 'N') f.Seq_Final_Prompt = false;
    }
    // A word written as a number is the count and holds as one; another (the window's line
    // typed with the console's prompt letter) is no count.
    const std::string_view word = halvane::reading::First_Word(letters);
    if (halvane::reading::Meant_As_Number(word)) {
        int count = 0;
        // Narrowed to the count before it is checked, so an error message shows just that text.
        rest = std::string(text::Trimmed(text::Adjust_Left(letters)));
        if (!halvane::reading::Number_Problem(word, count, halvane::reading::Non_Negative_Range).empty()) return false;
        // Run_Sequential_Jobs adds to this value, so the numbering of the jobs goes on from it.
        f.Seq_Count = count;
    }
    return true;
}

// Splits a command given as one line and hands the words on, so both forms obey the same rules.
bool Parse_Sequential_Command(std::string_view command, const Series_Syntax& syntax, Sequential_Series& s,
                              std::string& rest)
{
    std::vector<std::string> words;
    for (const halvane::reading::Word& w : halvane::reading::Words(command, {.commas = false, .quotes = true}))
        words.emplace_back(w.text);
    return Parse_Sequential_Words(words, syntax, s, rest);
}

// Width is the result of Padded_Width, where 0 means no padding: base scan and number 7 give scan7
// for 0 and scan007 for 3.
std::string Series_Data_Name(const Sequential_Series& s, int n, int width)
{
    return s.base + (width > 0 ? Padded_Number(n, width) : Number_Text(n));
}

// Finds how the series writes its numbers by looking for the file of one of them: first unpadded,
// then from eight digits down to one more than the number has. For 7 that is scan7, scan00000007
// and so on to scan07, and the first that exists decides. No value means none was found; with
// several patterns nothing is looked for and the width is 0.
std::optional<int> Padded_Width(const Sequential_Series& s, bool multi, std::string* last_tried)
{
    // The lower number shows the padding best, whichever way the series runs. For scan07 to
    // scan12, a look for 12 would find scan12 unpadded and give width 0, and file 7 would then be
    // sought as scan7.
    const int m = std::min(s.first, s.last);
    const std::string own = Number_Text(m);
    // Optional: a caller that passes a pointer learns the last name tried, without its extension,
    // and can report it.
    if (last_tried) *last_tried = s.base + own;
    if (multi || File_Exists(s.base + own + s.ext)) return 0;
    const int d = static_cast<int>(own.size());
    for (int w = Max_Padded_Width; w >= d + 1; --w) {
        const std::string name = s.base + Padded_Number(m, w);
        if (last_tried) *last_tried = name;
        if (File_Exists(name + s.ext)) return w;
    }
    return std::nullopt;
}

void Open_Sequential_Log(const std::string& code)
{
    const std::string log = code + ".log";
    // A series reopens the log a previous one left open.
    if (io::Is_Unit_Open(Log_Unit)) io::Close_Unit(Log_Unit);
    // Replace starts the log afresh, and a log that cannot be opened stops the program before any
    // job runs.
    if (io::Open_Unit(Log_Unit, log, {io::Open_Status::Replace, io::Open_Action::Write, io::Open_Position::Rewind}) != 0)
        Open_Failure_Stop(Log_Unit, log);
}

void Write_Series_Log_Lines(const Sequential_Series& s)
{
    Log(" => Analysis of data files of code: " + s.base);
    Log(io::Format("(a,i4,a,i4)", {"    between  numbers ", s.first, " and ", s.last}));
    Log(" => The code of the starting *.pcr file is:" + s.code);
}

// The source is read to its end before the target is written, so a source that cannot be opened or
// read leaves the target untouched. True needs a write that reports 0.
bool Copy_Whole_File(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    return io::Write_Whole_Bytes(to, bytes) == 0;
}

// Returns how many jobs Run_Job ended with false. Missing data files are passed over and count
// neither as failed nor as processed.
int Run_Sequential_Jobs(const Sequential_Series& s, int width, bool multi,
                        const std::function<void(const std::string& data_file)>& after_job)
{
    int failed = 0;
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    const int step = s.last < s.first ? -1 : 1;
    // One less than the number of files, as the loop includes both ends: 5 to 3 has step -1 and
    // jobs 2, and runs 5, 4, 3.
    const int jobs = std::abs(s.last - s.first);
    for (int k = 0; k <= jobs; ++k) {
        const std::string data = Series_Data_Name(s, s.first + k * step, width);
        if (!multi && !File_Exists(data + s.ext)) continue;
        // The names must be in the job model before Run_Job, which takes only the mode and finds
        // the control file by them.
        p.Data_File_Name(0) = s.code;
        p.Data_File_Name(1) = data;
        p.Data_File_Ext(1) = s.ext;
        // Nothing is caught here, so a stop thrown inside Run_Job ends the whole series and not
        // just this job.
        if (!Run_Job(0)) ++failed;
        // Raised before after_job, whose summary line prints it, and raised for a failed job too.
        ++f.Seq_Count;
        after_job(data + s.ext);
        // Keep_Copies has no use for these two, so they go after every job; the log is what
        // remains of the messages.
        Remove(s.code + ".out");
        Remove(s.code + ".sum");
        // Has to come before the next pass, whose job writes its results under the same names.
        Keep_Copies(s.code, multi);
        Log(std::string(80, '-'));
    }
    return failed;
}

// Sets up the job state, takes the series from the words or from the keyboard, opens the log,
// settles the number width and runs the jobs. The result is the number of failed jobs.
int Sequential_Mode(std::span<const std::string> words)
{
    Job_Model& job = Job();
    Job_Flags& f = job.Flags;
    Pattern_Setup& p = job.Patterns;
    p.Data_File_Name(0) = "";
    f.Message_Unit = Log_Unit;
    p.Data_File_Ext(1) = "";
    // Must precede the parsing, which may put a starting count here.
    f.Seq_Count = 0;

    Sequential_Series s;
    if (!words.empty()) {
        std::string rest;
        if (!Parse_Sequential_Words(words, {Number_Place::First_Dot, true}, s, rest)) Command_Line_Error(rest);
    } else {
        Ask_Series(s);
    }
    const bool multi = f.Seq_Multi_Pattern;

    // The log is opened ahead of the search for the data files, so it exists even when no file is
    // found and no job runs.
    Open_Sequential_Log(s.code);
    Write_Log_Banner();
    Write_Series_Log_Lines(s);
    Console(" ");
    Console("");

    const std::optional<int> width = Padded_Width(s, multi);
    if (!width) {
        Console(" => Abnormal end... Illegal format of names of data files! ");
        Write_Prompt(" => Press <Enter> to close this session ....");
        Answer(1);
        return 0;  // no job ran: nothing failed
    }
    const std::string dashes = "    " + std::string(76, '-');
    Console("");
    Console(dashes);
    Console("    -- Running Bremtok (Version " + std::string(Program_Version) + " - " + std::string(Program_Release) +
            ") in sequential mode ... ");
    Console(dashes);
    Console("");

    // The lambda refers to local variables, which is fine as it is called only while
    // Run_Sequential_Jobs runs. Global_Chi2 is then still that of the job just finished.
    const int failed = Run_Sequential_Jobs(s, *width, multi, [&](const std::string& data_file) {
        Console(Sequential_Summary_Line(data_file, multi, f.Seq_Count, job.Refined.Global_Chi2));
    });

    Console("");
    Console("");
    Console("    ");
    // Seq_Count includes the starting count: a start of 10 and three jobs print 13, and this
    // notice appears only when both are zero.
    if (f.Seq_Count == 0) Console(" => No file processed! Check the input code for data files! ");
    Console(io::Format("(a,i5)", {" => Number of processed files: ", f.Seq_Count}));
    Console(" => Normal end...Details in " + s.code + ".log file");
    if (f.Seq_Final_Prompt) {
        Write_Prompt(" => Press <Enter> to close this session ....");
        Answer(1);
    }
    return failed;
}

}  // namespace bremtok::engine
