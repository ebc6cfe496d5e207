// Sequential series from the window on the headless kit: the words of the command line and the
// dialog, the names of numbered data files (own digits, zero-padded, downwards), the pane's and
// the log's lines, the copies, and each job's chi-square against the console program run on
// the same file as a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <ostream>
#include <string>
#include <vector>

#include "common/process.h"
#include "gui_series/window_job.h"
#include "halvane/base/program.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/shell/sequential_mode.h"
#include "refinement/gui/series.h"
#include "resources/wbrk2k/dialog_101.h"

namespace {

namespace fs = std::filesystem;
namespace eng = bremtok::engine;
namespace res = bremtok::resources::wbrk2k;
using namespace bremtok_test;
using bremtok::gui::GUI;

// Both sides of the comparison start from the control file set to this count: the window's series
// through Make_Files and the brk2k runs in Console_Chi2. Changing it therefore moves both
// together.
constexpr int Series_Cycles = 1;

// The pattern of file number n of every series here.
std::string Pattern_Of(int n) { return Small_Pattern(1.0 + 0.02 * n); }

// The starting control file of every series: the example refined by brk2k on the small pattern
// (so that a few cycles per file only follow the scale), then set to a few cycles.
const std::string& Starting_Control_File()
{
    // The refinement runs at the first call in a process; later calls return the same string. A
    // failed EXPECT inside the lambda is recorded but does not stop the initialisation, so
    // whatever text results is kept for the tests that follow.
    static const std::string pcr = [] {
        // The process id keeps test processes that run at the same time out of each other's
        // directory, and the removal clears what an earlier process with the same id may have
        // left.
        const fs::path dir = fs::path(Temp_Dir()) / ("gui_series_start_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write_File(dir / "nacl.pcr", Small_Control_File(20, 0));
        Write_File(dir / "nacl.dat", Small_Pattern());
        const Process_Result r = Run_Process({BREMTOK_BRK2K, "nacl", "nacl.dat"}, {dir.string(), "", {}});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        // The refined file has to be read before the directory goes. Passing its text as third
        // argument keeps the refined values while the cycle count drops from 20 to Series_Cycles.
        const std::string refined = Small_Control_File(Series_Cycles, 0, Read_File(dir / "nacl.pcr"));
        fs::remove_all(dir);
        return refined;
    }();
    return pcr;
}

// Chi-squares of pattern 1 that brk2k gives, one run per file in this order, each run starting
// from the control file the previous one refined (as in a series). Kept per list of numbers.
std::vector<double> Console_Chi2(const std::vector<std::pair<std::string, int>>& files)
{
    // The key is the list of numbers in run order, without the names, because a file's content
    // depends on its number alone. Within one process scan5.dat, scan10.dat, scan12.dat and
    // scan0005.dat, scan0010.dat, scan0012.dat share the entry {5, 10, 12}. Order matters, since
    // each run starts from the values the one before left: {12, 9, 5} is not {5, 9, 12}.
    static std::map<std::vector<int>, std::vector<double>> done;
    std::vector<int> numbers;
    for (const auto& f : files) numbers.push_back(f.second);
    if (done.count(numbers)) return done[numbers];
    const fs::path dir = fs::path(Temp_Dir()) / ("gui_series_console_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Written once, before the loop: brk2k rewrites run1.pcr in each run, and the next run has to
    // find that refined version.
    Write_File(dir / "run1.pcr", Starting_Control_File());
    std::vector<double> chi2;
    const std::regex last_line(R"( => Rp:.*Chi2:\s*([0-9.Ee+-]+))");
    for (const auto& [name, n] : files) {
        Write_File(dir / name, Pattern_Of(n));
        const Process_Result r = Run_Process({BREMTOK_BRK2K, "run1", name}, {dir.string(), "", {}});
        EXPECT_EQ(r.status, 0) << name << r.out << r.err;
        // Stays -1 if the output has no line with a chi-square, and then Expect_Pane cannot pass
        // for this file.
        double value = -1;
        // Every match overwrites the value, so the last such line of the output counts.
        for (std::sregex_iterator it(r.out.begin(), r.out.end(), last_line), end; it != end; ++it)
            value = std::stod((*it)[1].str());
        chi2.push_back(value);
    }
    fs::remove_all(dir);
    return done[numbers] = chi2;
}

// Adds nothing to Window_Test; it gives the series tests without parameters a suite name of their
// own.
class Window_Series : public Window_Test {};

// The series' directory: the starting control file and the data files with their numbers.
void Make_Files(const std::vector<std::pair<std::string, int>>& files)
{
    // The names are relative, so the series' directory must already be the current one: callers
    // create their Own_Dir first, or change into the folder. An empty list leaves a directory with
    // a control file and no data.
    Write_File("run1.pcr", Starting_Control_File());
    for (const auto& [name, n] : files) Write_File(name, Pattern_Of(n));
}

const std::string Stars(58, '*');
const std::string Dashes(76, '-');

// The expected pane lines before the first file's summary: 14 for a series started from the
// dialog, where the command is empty, and 16 with a command line, which adds its own line and a
// blank.
std::vector<std::string> Pane_Head(const std::string& command)
{
    std::vector<std::string> v = {"",
                                  " => " + Stars,
                                  " => ** PROGRAM Bremtok.2k (Version 5.90 - Dec2016) **",
                                  " => " + Stars,
                                  " => M U L T I -- P A T T E R N",
                                  " => Rietveld, Profile Matching & Integrated Intensity",
                                  " => Refinement of X-ray and/or Neutron Data",
                                  " => Sequential Mode",
                                  "",
                                  "",
                                  " => " + Dashes,
                                  " => -- Running Bremtok (Version 5.90 - Dec2016) in sequential mode ...",
                                  " => " + Dashes,
                                  ""};
    if (!command.empty()) {
        v.push_back(" => Command line: " + command);
        v.push_back("");
    }
    return v;
}

// The base is the data files' code, while run1 is fixed because every series here starts from
// run1.pcr. The range comes as a finished line, its numbers already set in their columns.
std::vector<std::string> Log_Head(const std::string& base, const std::string& range)
{
    return {"",
            "",
            "        " + Stars,
            "        ** PROGRAM Bremtok.2k (Version 5.90 - Dec2016) **",
            "        " + Stars,
            "           Rietveld, Profile Matching & Integrated Intensity",
            "                Refinement of X-ray and/or Neutron Data",
            "             (Multi_Pattern: wbrk2k window program - Sequential mode)",
            "",
            "                     L O G   F I L E",
            "",
            "",
            " => Analysis of data files of code: " + base,
            range,
            " => The code of the starting *.pcr file is:run1"};
}

// The pane after a series: the head, one summary line per file whose chi-square is the
// console's, the end lines.
void Expect_Pane(const std::vector<std::string>& pane, const std::vector<std::string>& head,
                 const std::vector<std::pair<std::string, int>>& files)
{
    // Call this after the series has run. The console runs work in a directory of their own, so
    // they leave the series' files alone.
    const std::vector<double> console = Console_Chi2(files);
    // Guards the indexing below: a command line series of three files needs 16 + 3 + 2 = 21 lines.
    // An ASSERT here leaves this helper, not the calling test, which goes on with its own checks.
    ASSERT_EQ(pane.size(), head.size() + files.size() + 2) << Window_Test::Pane();
    for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(pane[k], head[k]) << k;
    const std::regex summary(R"( => ## Bremtok processing (\S+) +: Chi2 = +(\S+))");
    for (std::size_t k = 0; k < files.size(); ++k) {
        const std::string& line = pane[head.size() + k];
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, summary)) << line;
        EXPECT_EQ(m[1].str(), files[k].first);
        // The summary's column 60, seen in the pane behind " => " after the line's six blanks.
        EXPECT_EQ(line.find(": Chi2 = "), 57u) << line;
        // The tolerance is relative: a console chi-square of 2.0 allows 0.0102 either way. A
        // console value of -1 makes the tolerance negative, which no difference can meet, so a
        // console run without a result fails here.
        EXPECT_NEAR(std::stod(m[2].str()), console[k], 0.0051 * console[k]) << line;
    }
    // The count is right-justified in eight columns: 3 files give seven blanks and the digit.
    const std::string count = std::to_string(files.size());
    EXPECT_EQ(pane[pane.size() - 2], " => Number of processed files:" + std::string(8 - count.size(), ' ') + count);
    EXPECT_EQ(pane.back(), " => Normal end...Details in run1.log file");
}

// Lists the files from first to last, both included, in the order a series visits them; a last
// below first counts down.
std::vector<std::pair<std::string, int>> Numbered(const std::string& base, const std::string& ext, int first, int last,
                                                  int width = 0)
{
    std::vector<std::pair<std::string, int>> v;
    const int step = last < first ? -1 : 1;
    // The end is tested after the file is added, so first equal to last gives one file and the
    // same test serves both directions.
    for (int n = first;; n += step) {
        std::string digits = std::to_string(n);
        // Pads up to the width and never cuts: with width 4, 5 becomes 0005 and 12 becomes 0012,
        // while a longer number keeps all its digits. Width 0 leaves each number as it is.
        if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
        v.push_back({base + digits + ext, n});
        if (n == last) break;
    }
    return v;
}

// Files made for some numbers of the range only: the others are skipped without a word.
std::vector<std::pair<std::string, int>> Only(const std::vector<std::pair<std::string, int>>& files,
                                              const std::vector<int>& numbers)
{
    std::vector<std::pair<std::string, int>> v;
    // The result follows the order of the files, not that of the numbers, so a downward series
    // stays downward.
    for (const auto& f : files)
        if (std::find(numbers.begin(), numbers.end(), f.second) != numbers.end()) v.push_back(f);
    return v;
}

// The files have to stand in run order, because the pane's lines and the chained console runs are
// both matched to them by position.
struct Series_Case {
    const char* what;
    std::string command;
    std::vector<std::pair<std::string, int>> files;  // made, and run in this order
    std::string range;
};

// GoogleTest finds this by argument lookup and shows the case's title in its messages instead of
// the bytes of the struct.
void PrintTo(const Series_Case& c, std::ostream* os) { *os << c.what; }

class Command_Line_Series : public Window_Test, public ::testing::WithParamInterface<Series_Case> {};

TEST_P(Command_Line_Series, OverNumberedFiles)
{
    const Series_Case& c = GetParam();
    Own_Dir dir("gui_series_command");
    Make_Files(c.files);
    // Taken before the run, since the series writes its refined values back into run1.pcr.
    const std::string start = Read_File("run1.pcr");
    bremtok::gui::GUI_Run_Driver(GUI(), c.command);
    Expect_Pane(Pane_Lines(), Pane_Head(c.command), c.files);
    EXPECT_FALSE(fs::exists("run1_init_save.pcr"));  // no copy the console series does not leave either
    EXPECT_NE(Read_File("run1.pcr"), start);  // each job refines the previous one's values
    EXPECT_FALSE(fs::exists("run1.out"));
    EXPECT_FALSE(fs::exists("run1.sum"));
    // These commands carry no save letters, so no profile may remain under a data file's name:
    // scan5.dat must leave no scan5.prf.
    for (const auto& f : c.files) EXPECT_FALSE(fs::exists(fs::path(f.first).replace_extension(".prf"))) << f.first;
    const std::string log_text = Read_File("run1.log");
    const std::vector<std::string> log = Lines_Of(log_text);
    const std::vector<std::string> head = Log_Head("scan", c.range);
    // Ensures the iterator range below exists. The head is compared line by line; of the jobs' own
    // output that follows, the separators and end lines are counted.
    ASSERT_GT(log.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + static_cast<long>(head.size())), head);
    // The line breaks on both sides make this match a line of exactly 80 dashes, one for each job.
    EXPECT_EQ(Count(log_text, "\n" + std::string(80, '-') + "\n"), static_cast<int>(c.files.size()));
    EXPECT_EQ(Count(log_text, " => END   Date:"), static_cast<int>(c.files.size()));
    // The message unit is state shared by the whole program; after a series that also writes a log
    // it has to point at the pane again.
    EXPECT_EQ(GUI().message_unit, bremtok::gui::Pane_Unit);
}

// Each range has gaps, so skipped numbers are covered in every case. The first two cross from one
// digit to two: scan5, scan10, scan12 with own digits, and scan0005, scan0010, scan0012 when
// padded, from the same command.
INSTANTIATE_TEST_SUITE_P(
    Window_Series, Command_Line_Series,
    ::testing::Values(
        Series_Case{"own digits, one and two", "run1 scan.dat 5 12", Only(Numbered("scan", ".dat", 5, 12), {5, 10, 12}),
                    "    between  numbers    5 and   12"},
        Series_Case{"width 4 on the fifth try", "run1 scan.dat 5 12", Only(Numbered("scan", ".dat", 5, 12, 4), {5, 10, 12}),
                    "    between  numbers    5 and   12"},
        Series_Case{"from zero, in one digit", "run1 scan.dat 0 3", Only(Numbered("scan", ".dat", 0, 3), {0, 1, 3}),
                    "    between  numbers    0 and    3"},
        Series_Case{"downwards", "run1 scan.dat 12 5", Only(Numbered("scan", ".dat", 12, 5), {12, 9, 5}),
                    "    between  numbers   12 and    5"}),
    [](const ::testing::TestParamInfo<Series_Case>& i) {
        std::string n = i.param.what;
        // GoogleTest takes only letters, digits and underscores in these names: "own digits, one
        // and two" becomes own_digits__one_and_two. Titles must still differ after the
        // replacement. The cast is needed because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Window_Series, SaveLettersAndTheirCopies)
{
    Own_Dir dir("gui_series_letters");
    const auto files = Numbered("scan", ".xy", 1, 3);
    Make_Files(files);
    // Three letters set the first three flags in order; the two left out, DIS and the calculated
    // pattern, must come out false.
    bremtok::gui::GUI_Run_Driver(GUI(), "run1 scan.xy 1 3 yny");
    Expect_Pane(Pane_Lines(), Pane_Head("run1 scan.xy 1 3 yny"), files);
    const eng::Job_Flags& f = eng::Job().Flags;
    EXPECT_TRUE(f.Seq_Save_Flags[0]);   // PRF
    EXPECT_FALSE(f.Seq_Save_Flags[1]);  // HKL
    EXPECT_TRUE(f.Seq_Save_Flags[2]);   // MIC/STR/SIZ
    EXPECT_FALSE(f.Seq_Save_Flags[3]);  // DIS
    EXPECT_FALSE(f.Seq_Calc_Pattern);
    // The last job's profile under each data file's name, written whole.
    for (const char* d : {"scan1", "scan2", "scan3"}) EXPECT_TRUE(fs::exists(std::string(d) + ".prf")) << d;
    // Each job writes run1.prf anew, so after the series it belongs to the last file, scan3.
    EXPECT_EQ(Read_File("scan3.prf"), Read_File("run1.prf"));
    EXPECT_FALSE(fs::exists("scan1_1.hkl"));
    for (const auto& e : fs::directory_iterator(".")) EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

TEST_F(Window_Series, NoNamingFindsTheFirstFile)
{
    // The first name tried uses the number's own digits; the box names the last one tried. For 5
    // that is the two-digit scan05, while 12345678 already fills eight digits and stays as it is.
    struct Case {
        std::string command;
        std::string first_name, last_tried;
    };
    const Case cases[] = {
        {"run1 scan.dat 5 6", "scan5.dat", "scan05"},
        {"run1 scan.dat 12345678 12345679", "scan12345678.dat", "scan12345678"},  // eight digits: no padded try
    };
    for (const Case& c : cases) {
        // Each case compares the whole pane and expects exactly one box, so nothing from the case
        // before may remain.
        Open_Window();
        Own_Dir dir("gui_series_none");
        Make_Files({});
        bremtok::gui::GUI_Run_Driver(GUI(), c.command);
        std::vector<std::string> want = Pane_Head("");
        // Keeps the head up to the blank after "Sequential Mode". The dashed "Running" block is
        // not expected, because the series ends before its first job.
        want.resize(9);
        want.push_back(" => Command line: " + c.command);
        want.push_back(" => Initial file name: " + c.first_name);
        EXPECT_EQ(Pane_Lines(), want);
        ASSERT_EQ(kit::script::Boxes().size(), 1u);
        EXPECT_EQ(kit::script::Boxes()[0],
                  (kit::script::Box_Shown{kit::Box_OK, kit::Icon_Exclamation, 1,
                                          "Abnormal end... Illegal format of data files' names!: " + c.last_tried,
                                          "Error Message"}));
        // The log is there to be read, but no job has put its start line into it.
        EXPECT_FALSE(Has_Text(Read_File("run1.log"), " => START Date:"));
    }
}

TEST_F(Window_Series, WordsThatMakeNoSeriesStopAfterTheBox)
{
    // The rest is what the message repeats. With the data file given, it is the words after that
    // name, which is nothing for "run1 scan.dat"; with the control file alone it is "run1".
    struct Case {
        std::string command, rest;
    };
    const Case cases[] = {
        {"run1", "run1"},
        {"run1 scan.dat", ""},
        {"run1 scan.dat five 6", "five 6"},
        {"run1 scan.dat -3 2", "-3 2"},
        {"run1 scan.dat 3 -2 yyyyy", "3 -2 yyyyy"},
    };
    for (const Case& c : cases) {
        Open_Window();
        Own_Dir dir("gui_series_words");
        // Stays 0 if the driver returns without throwing, so the check below catches both a normal
        // return and a stop with status 0.
        int status = 0;
        try {
            bremtok::gui::GUI_Run_Driver(GUI(), c.command);
        } catch (const halvane::program::Program_Stop& s) {
            status = s.status;
        }
        EXPECT_NE(status, 0) << c.command;
        // This one line is the entire pane: the command is refused before the program's heading is
        // written.
        EXPECT_EQ(Pane_Lines(), std::vector<std::string>{" => ==> Error in command line! cmd_line=" + c.rest});
        ASSERT_EQ(kit::script::Boxes().size(), 1u);
        // The box says why, as the pane does.
        EXPECT_EQ(kit::script::Boxes()[0],
                  (kit::script::Box_Shown{kit::Box_OK, kit::Icon_Stop, 1,
                                          "Bremtok stopped!\n\nError in command line! cmd_line=" + c.rest,
                                          "Stop/Warning Box"}));
        EXPECT_FALSE(fs::exists("run1.log"));
    }
}

TEST_F(Window_Series, DialogFieldsBrowseAndCancel)
{
    using kit::script::Click;
    // One choice is reused for all the dialogs of this test, so each Serve_Sequential_Options call
    // has to replace what the previous one left.
    bremtok::gui::Sequential_Choice c;
    // Every field typed or ticked, the numbers stepped (a spin field stays at 0 going down).
    bremtok::gui::Show_Sequential_Options();
    kit::script::Type(res::Dialog_Sequential, res::Sequential_Code, "  run1 ");
    kit::script::Type(res::Dialog_Sequential, res::Sequential_Data_Code, "scan");
    kit::script::Type(res::Dialog_Sequential, res::Sequential_Extension, "xy");
    kit::script::Step_Spinner(res::Dialog_Sequential, res::Sequential_First, -3);
    kit::script::Step_Spinner(res::Dialog_Sequential, res::Sequential_Last, 3);
    Click(res::Dialog_Sequential, res::Sequential_Hkl);
    Click(res::Dialog_Sequential, res::Sequential_Calc);
    // Button 1 accepts the dialog and button 2 cancels it. The script clicks first; the call that
    // serves the dialog then picks up the result.
    Click(res::Dialog_Sequential, 1);
    bremtok::gui::Serve_Sequential_Options(c);
    EXPECT_FALSE(c.cancelled);
    EXPECT_EQ(c.code, "run1");
    EXPECT_EQ(c.data_code, "scan");
    EXPECT_EQ(c.extension, "xy");
    EXPECT_EQ(c.first, 0);
    EXPECT_EQ(c.last, 3);
    // Follows the two boxes ticked above: the HKL box is element 1 and the calculated pattern is
    // element 4.
    EXPECT_EQ(c.save, (std::array<bool, 5>{false, true, false, false, true}));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Sequential));

    // Browse puts the chosen control file, cut before its last ".", into the code field.
    bremtok::gui::Show_Sequential_Options();
    // The answer must be queued before the click, because Browse opens its selector during the
    // click.
    kit::script::Answer(kit::Common_OK, "/data/x.y/run1.pcr");
    Click(res::Dialog_Sequential, res::Sequential_Browse);
    Click(res::Dialog_Sequential, 1);
    bremtok::gui::Serve_Sequential_Options(c);
    // The dot in the folder x.y shows that the last dot is the one used; a cut at the first would
    // leave /data/x.
    EXPECT_EQ(c.code, "/data/x.y/run1");

    // Cancel, and a dialog closed by the window.
    for (bool button : {true, false}) {
        // In the second pass no button is clicked at all, and that has to count as cancelled too.
        bremtok::gui::Show_Sequential_Options();
        if (button) Click(res::Dialog_Sequential, 2);
        bremtok::gui::Serve_Sequential_Options(c);
        EXPECT_TRUE(c.cancelled);
    }
    // The choice still holds the code from Browse, but its cancelled mark wins: one line in the
    // pane and no series.
    bremtok::gui::Run_Dialog_Series(GUI(), c);
    EXPECT_EQ(Pane_Lines(), std::vector<std::string>{" => Sequential run of Bremtok cancelled!"});
}

// The dialog shows the folder the series runs in; Browse to a control file in another folder
// moves there, so the data files' code names the files beside it, and the series runs there.
TEST_F(Window_Series, DialogShowsItsFolderAndBrowseMovesToTheChosenFilesFolder)
{
    using kit::script::Click;
    Own_Dir dir("gui_series_browse_folder");
    fs::create_directories("jobs");
    const auto files = Numbered("scan", ".dat", 1, 2);
    {
        // Make_Files writes to the current directory, so the test steps into jobs and back. The
        // dialog must open in the outer folder for the move by Browse to show.
        const fs::path here = fs::current_path();
        fs::current_path("jobs");
        Make_Files(files);
        fs::current_path(here);
    }
    const auto folder_shown = [] {
        std::string t;
        // The read below names a field and no dialog, so the dialog has to be selected first.
        kit::WDialogSelect(res::Dialog_Sequential);
        kit::WDialogGetString(res::Sequential_Folder, t);
        return t;
    };
    bremtok::gui::Sequential_Choice c;
    bremtok::gui::Show_Sequential_Options();
    EXPECT_EQ(folder_shown(), "Folder: " + fs::current_path().string());
    kit::script::Answer(kit::Common_OK, (dir.path() / "jobs" / "run1.pcr").string());
    Click(res::Dialog_Sequential, res::Sequential_Browse);
    kit::script::Type(res::Dialog_Sequential, res::Sequential_Data_Code, "scan");
    kit::script::Step_Spinner(res::Dialog_Sequential, res::Sequential_First, 1);
    kit::script::Step_Spinner(res::Dialog_Sequential, res::Sequential_Last, 2);
    Click(res::Dialog_Sequential, 1);
    bremtok::gui::Serve_Sequential_Options(c);
    EXPECT_EQ(c.code, "run1");
    // Browse has changed the process's current directory, which is why the code is now the bare
    // run1 and the data code "scan" finds the files in jobs.
    EXPECT_EQ(fs::current_path(), dir.path() / "jobs");
    bremtok::gui::Run_Dialog_Series(GUI(), c);
    Expect_Pane(Pane_Lines(), Pane_Head(""), files);
    EXPECT_TRUE(fs::exists(dir.path() / "jobs" / "run1.log"));
    bremtok::gui::Show_Sequential_Options();
    EXPECT_EQ(folder_shown(), "Folder: " + (dir.path() / "jobs").string());
    // This last dialog is never served, so the test unloads it itself.
    kit::WDialogUnload(res::Dialog_Sequential);
    // The current directory belongs to the whole process and would otherwise stay inside jobs
    // after the test.
    fs::current_path(dir.path());
}

TEST_F(Window_Series, DialogSeriesWithoutExtensionUsesDat)
{
    Own_Dir dir("gui_series_dialog");
    const auto files = Numbered("scan", ".dat", 1, 2);
    Make_Files(files);
    bremtok::gui::Sequential_Choice c;
    // Fills the choice directly, without a dialog, and leaves the extension unset; the files exist
    // as .dat, so the series finds them only if that is the default.
    c.code = "run1";
    c.data_code = "scan";
    c.first = 1;
    c.last = 2;
    c.save = {true, false, false, false, false};
    bremtok::gui::Run_Dialog_Series(GUI(), c);
    Expect_Pane(Pane_Lines(), Pane_Head(""), files);
    EXPECT_TRUE(fs::exists("scan2.prf"));
    EXPECT_FALSE(fs::exists("run1_init_save.pcr"));
}

TEST(Sequential_Words, TheConsoleAndTheWindowRead)
{
    struct Case {
        std::string command;
        eng::Series_Syntax syntax;
        bool ok;
        std::string base, ext;
        int first, last;
        std::array<bool, 5> letters;
        int count;
        std::string temp;
    };
    // The two readers differ in where a data name is split. For yy.run.dat the console splits at
    // the first dot, giving yy and an extension cut to six characters, .run.d; the window splits
    // at the last, giving yy.run and .dat.
    const eng::Series_Syntax console{eng::Number_Place::First_Dot, true};
    const eng::Series_Syntax window{eng::Number_Place::Last_Dot, false};
    // A dot in a folder name or at the very start splits nothing for the window: data.d/scan and
    // .scan stay whole and get .dat. A negative number makes the command fail.
    const Case cases[] = {
        {"run1 scan.xy 1 3 yny", window, true, "scan", ".xy", 1, 3, {true, false, true, false, false}, 0, ""},
        {"xx yy.run.dat 2 2 nnnnnn", console, true, "yy", ".run.d", 2, 2, {}, 0, ""},
        {"xx yy.run.dat 2 2 nnnnnn", window, true, "yy.run", ".dat", 2, 2, {}, 0, ""},
        {"run1 data.d/scan 0 3", window, true, "data.d/scan", ".dat", 0, 3, {}, 0, ""},
        {"run1 .scan 1 1", window, true, ".scan", ".dat", 1, 1, {}, 0, ""},
        // The window takes the count after the five letters; the console's sixth letter eats it.
        {"run1 scan 12 5 yyyyY 7 -temp  t.dat", window, true, "scan", ".dat", 12, 5, {true, true, true, true, true}, 7,
         "t.dat"},
        {"run1 scan 12 5 yyyyY 7 -temp  t.dat", console, true, "scan", ".dat", 12, 5, {true, true, true, true, true}, 0,
         "t.dat"},
        {"run1 scan 1 -1", window, false, "", "", 0, 0, {}, 0, ""},
    };
    for (const Case& c : cases) {
        eng::Job_Flags& f = eng::Job().Flags;
        // The parser writes into the program's shared job flags. These three are cleared so that a
        // count or temporary file name from the previous command cannot pass for this one's.
        f.Seq_Count = 0;
        f.Temp_File_Given = false;
        f.Temp_File_Name = "";
        eng::Sequential_Series s;
        std::string rest;
        ASSERT_EQ(eng::Parse_Sequential_Command(c.command, c.syntax, s, rest), c.ok) << c.command;
        // For a refused command the return value is the whole check; the other columns of its row
        // are placeholders.
        if (!c.ok) continue;
        EXPECT_EQ(s.base, c.base) << c.command;
        EXPECT_EQ(s.ext, c.ext) << c.command;
        EXPECT_EQ(s.first, c.first);
        EXPECT_EQ(s.last, c.last);
        const std::array<bool, 5> letters = {f.Seq_Save_Flags[0], f.Seq_Save_Flags[1], f.Seq_Save_Flags[2],
                                             f.Seq_Save_Flags[3], f.Seq_Calc_Pattern};
        EXPECT_EQ(letters, c.letters) << c.command;
        EXPECT_EQ(f.Seq_Count, c.count) << c.command;
        EXPECT_EQ(f.Temp_File_Name.trimmed(), c.temp) << c.command;
        EXPECT_EQ(static_cast<bool>(f.Temp_File_Given), !c.temp.empty()) << c.command;
    }
}

TEST(Sequential_Words, NumberFormatGivesEachNumberItsOwnDigits)
{
    struct Case {
        int n;
        const char* format;
        int digits;
    };
    // The pairs 9 and 10, 99 and 100 sit on either side of a change in digits. A negative number
    // gets the widest format here, nine digits, whatever its length.
    const Case cases[] = {{0, "(a,i1)", 1},        {1, "(a,i1)", 1},         {9, "(a,i1)", 1},
                          {10, "(a,i2)", 2},       {99, "(a,i2)", 2},        {100, "(a,i3)", 3},
                          {99999999, "(a,i8)", 8}, {123456789, "(a,i9)", 9}, {-4, "(a,i9)", 9}};
    for (const Case& c : cases) {
        std::string format;
        eng::Integer digits = 0;
        eng::Number_Format(c.n, format, digits);
        EXPECT_EQ(format, c.format) << c.n;
        EXPECT_EQ(digits, c.digits) << c.n;
    }
    eng::Sequential_Series s{"run1", "scan", ".dat", 0, 0};
    // Width 0 means the number's own digits. With width 4, 7 is padded to 0007 and 12345 keeps its
    // five digits. The name comes back without the series' extension.
    EXPECT_EQ(eng::Series_Data_Name(s, 0, 0), "scan0");
    EXPECT_EQ(eng::Series_Data_Name(s, 7, 4), "scan0007");
    EXPECT_EQ(eng::Series_Data_Name(s, 12345, 4), "scan12345");
}

}  // namespace
