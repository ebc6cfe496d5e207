// Choosing the job's files: command lines, control-file scans and the Load selectors with
// canned answers, on the headless kit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/work_dir.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/gui/job_files.h"

namespace {

using namespace bremtok::gui;
using bremtok::engine::Job;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

// Index 0 of the file names holds the job's code and index 1 the first pattern's data file. Both
// are read trimmed, so a blank field compares equal to "".
std::string Code() { return std::string(Job().Patterns.Data_File_Name(0).trimmed()); }
std::string Data_Name() { return std::string(Job().Patterns.Data_File_Name(1).trimmed()); }
std::string Data_Ext() { return std::string(Job().Patterns.Data_File_Ext(1).trimmed()); }

// Job() and the kit's script are shared by the whole process, so each test starts and ends with a
// reset script. A test that runs several jobs calls SetUp itself between them.
class GuiJobFiles : public ::testing::Test {
protected:
    // Clears the recorded calls, the waiting answers and the three names. It leaves the test's
    // folder and any GUI_State alone, so a state declared in a test lives on across these calls.
    void SetUp() override
    {
        kit::WInitialise();
        kit::script::Reset();
        Job().Patterns.Data_File_Name(0).assign("");
        Job().Patterns.Data_File_Name(1).assign("");
        Job().Patterns.Data_File_Ext(1).assign("");
    }
    void TearDown() override { kit::script::Reset(); }
    // The working directory carries its closing separator, and the tests compare it in that form.
    static GUI_State State_In(const std::filesystem::path& dir)
    {
        GUI_State s;
        s.separator = '/';
        s.working_directory = dir.string() + "/";
        return s;
    }
    // A box whose text begins so.
    static bool Boxed(std::string_view text)
    {
        // The match is on the beginning and minds case, so a test may leave out a tail that
        // varies. The "box " in front keeps selector calls from matching.
        for (const std::string& c : kit::script::Calls())
            if (c.starts_with("box " + std::string(text))) return true;
        return false;
    }
};

// The Job line of both texts has two values only. Scan_Head takes a Job of -2 or -3 without asking
// for more, whereas " 1 1" is refused for its missing third item.
const char* const Job_Minus_2 = "title\n!Job Npr\n -2   5\n";
const char* const Job_Minus_3 = "title\n!Job Npr\n-3 5\n";

TEST_F(GuiJobFiles, Words)
{
    // The beginning of the word decides, in either case: Seq_run passes, while se is too short.
    for (auto [word, sequence] : {std::pair{"SEQ", true}, {"cycles", true}, {"Seq_run", true}, {"se", false},
                                  {"sq", false}, {"a.pcr", false}})
        EXPECT_EQ(Is_Sequence_Word(word), sequence) << word;
    const std::vector<std::string> words = {"seq", "run", "1", "5", "multi_pattern"};
    // The first word, which chose the sequence, is dropped and the rest are joined by single
    // blanks.
    EXPECT_EQ(Sequence_Text(words), "run 1 5 multi_pattern");
    EXPECT_EQ(Unquoted("\"my run.PCR\""), "my run.PCR");
    EXPECT_EQ(Unquoted("plain"), "plain");
    // Four spellings of the extension are cut and a.pCr keeps its own. Only the last extension
    // goes, so v1.2.pcr gives v1.2.
    for (auto [name, code] : {std::pair{"a.PCR", "a"}, {"a.pcr", "a"}, {"a.Pcr", "a"}, {"a.PCr", "a"},
                              {"a.pCr", "a.pCr"}, {"a.new", "a.new"}, {"a", "a"}, {"v1.2.pcr", "v1.2"}})
        EXPECT_EQ(Without_Pcr_Extension(name), code) << name;
    std::string name, directory;
    Split_Path("/data/run/pbso4.pcr  ", '/', name, directory);
    EXPECT_EQ(name, "pbso4.pcr");
    EXPECT_EQ(directory, "/data/run/");
    // directory still holds /data/run/ from the call before, so the blank result shows that a bare
    // name clears it.
    Split_Path("pbso4", '/', name, directory);
    EXPECT_EQ(directory, "");
}

// The control file's text as the scans take it.
halvane::reading::Text_File Control_Text(const std::string& text)
{
    halvane::reading::Text_File file;
    // The name given here is the one the expected refusals begin with. An empty text is taken
    // without complaint too, which the ControlScan cases rely on.
    EXPECT_EQ(halvane::reading::Take_Text("x.pcr", text, file), "");
    return file;
}

// Each value fills four columns, so substr(0, 4 * n) keeps the first n values and the text added
// after it begins with item n + 1.
const std::string Job_Values_Line = "   0   5   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   1";

TEST_F(GuiJobFiles, HeadScanOfTenLines)
{
    struct Case {
        std::string text;
        bool multi, code;
        std::string refusal;
    };
    const std::string nine(9, '\n');
    // NPATT sets multi_pattern alone, while a Job of -3, 2 or -2 sets both flags. In the row cut
    // at 56 columns, 14 values are kept and the 4 becomes item 15 (Cry), which sets neither.
    const Case cases[] = {
        {nine + "NPATT 2\n", true, false, ""},          // line 10
        {nine + "\nNPATT 2\n", false, false, ""},       // line 11: beyond the scan
        {"t\n!Job\n -3 1\n", true, true, ""},
        {"t\n!Job\n  2\n", true, true, ""},
        {"t\n!Job\n -2 1\n", true, true, ""},
        {"t\n!Job\n" + Job_Values_Line + "\n", false, false, ""},
        {"t\n!Job\n" + Job_Values_Line.substr(0, 56) + "   4   0\n", false, false, ""},
        {"t\n!Job", false, false, ""},
        // A keyword is the line's first word: a title's text is never scanned.
        {"COMM NPATT in a title\n!Job\n" + Job_Values_Line + "\n", false, false, ""},
        // The values the scan reads are whole numbers, none left out.
        {"t\n!Job\nx\n", false, false, "x.pcr, line 3, item 1 (Job): \"x\" is not a number"},
        {"t\n!Job\n 1 1\n", false, false, "x.pcr, line 3: \"1 1\" ends before item 3 (Nph)"},
        {"t\n!Job\n   0   5   1   0   0   0   0   0   0   0   0   0   0   0 half   0   0   0   1\n", false, false,
         "x.pcr, line 3, item 15 (Cry): \"half\" is not a number"},
    };
    for (const Case& c : cases) {
        const Head_Scan s = Scan_Head(Control_Text(c.text));
        EXPECT_EQ(s.multi_pattern, c.multi) << c.text;
        EXPECT_EQ(s.data_file_is_code, c.code) << c.text;
        EXPECT_EQ(s.refusal, c.refusal) << c.text;
    }
    // 60 columns keep 15 values, so the 10 is item 16. That value marks a job that reads no data.
    EXPECT_TRUE(Scan_Head(Control_Text("t\n!Job\n" + Job_Values_Line.substr(0, 60) + "  10\n")).reads_no_data);
}

TEST_F(GuiJobFiles, ControlScan)
{
    struct Case {
        std::string text;
        bool title, job_read;
        int job;
        bool multi;
        std::string refusal;
    };
    // Keyword and comment lines are passed over until the Job line: in the second row 0 is read
    // from the fifth line. Job -2 leaves multi_pattern unset here, unlike in Scan_Head. A refusal
    // leaves job_read false but keeps what was found before it, as the NPATT of the last row
    // shows.
    const Case cases[] = {
        {Job_Minus_2, true, true, -2, false, ""},
        {"t\nNPATT 2 1 1\nW_PAT 1 1\n! x\n0 3\n", true, true, 0, true, ""},
        {"t\n! only comments\n", true, false, 0, false, ""},
        {"", false, false, 0, false, ""},
        {"t\nabc\n", true, false, 0, false, "x.pcr, line 2, item 1 (Job): \"abc\" is not a number"},
        {"t\nNPATT 2 1 1\nNaN 3\n", true, false, 0, true, "x.pcr, line 3, item 1 (Job): \"NaN\" is not a finite number"},
    };
    for (const Case& c : cases) {
        const Control_Scan s = Scan_Control(Control_Text(c.text));
        EXPECT_EQ(s.title_read, c.title) << c.text;
        EXPECT_EQ(s.job_read, c.job_read) << c.text;
        // Without a Job line that was read, the value of job means nothing and is not compared.
        if (c.job_read) {
            EXPECT_EQ(s.job, c.job) << c.text;
        }
        EXPECT_EQ(s.multi_pattern, c.multi) << c.text;
        EXPECT_EQ(s.refusal, c.refusal) << c.text;
    }
}

TEST_F(GuiJobFiles, CommandLines)
{
    // The file names below are relative: they count on Work_Dir having made its folder the current
    // one.
    Work_Dir dir("gui_command_lines");
    Write_File("a.PCR", "t\n");
    Write_File("a.dat", "");
    Write_File("b.pcr", Job_Minus_3);
    Write_File("c.pcr", "t\n");
    Write_File("obs.xy", "");
    Write_File("raw.int", "");
    Write_File("m.pcr", "t\n");
    Write_File("m1.int", "");
    struct Case {
        std::vector<std::string> words;
        const char* code;
        const char* data;
        const char* ext;
        bool multi;
    };
    // The extension stays blank when the data file follows from the code, and is filled when a
    // second word names the file: obs.xy is split into obs and .xy. Row b has no data file at all;
    // its Job -3 lets the code stand as the data name.
    const Case cases[] = {
        // The run finds a bare code's observations as brk2k does: a.dat, or m1.int of phase 1.
        {{"\"a.PCR\""}, "a", "a", "", false},
        {{"m.pcr"}, "m", "m", "", false},
        {{"b"}, "b", "b", "", true},
        {{"c.pcr", "\"obs.xy\""}, "c", "obs", ".xy", false},
        {{"c.pcr", "raw"}, "c", "raw", ".dat", false},    // raw.int exists
        {{"c.pcr", "none.xy"}, "c", "", "", false},       // nothing: the selector, cancelled
    };
    for (const Case& c : cases) {
        GUI_State s = State_In(dir.path());
        // The names sit in the shared Job(), so without this a row could pass on what the row
        // before it left there.
        SetUp();
        Command_Line_Files(s, c.words);
        EXPECT_EQ(Code(), c.code) << c.words[0];
        EXPECT_EQ(Data_Name(), c.data) << c.words[0];
        EXPECT_EQ(Data_Ext(), c.ext) << c.words[0];
        EXPECT_EQ(s.multi_pattern, c.multi) << c.words[0];
        EXPECT_EQ(s.working_directory, dir.path().string() + "/");
    }
    // A missing control file is told and nothing creates it.
    GUI_State s = State_In(dir.path());
    SetUp();
    Command_Line_Files(s, std::vector<std::string>{"gone"});
    // The word had no extension, yet the box names gone.pcr. This path writes "Error" and
    // Select_Job_Files writes "error", and Boxed tells them apart.
    EXPECT_TRUE(Boxed("! Error opening the gone.pcr file !\nThe file gone.pcr cannot be opened (No such file or directory)"));
    EXPECT_FALSE(std::filesystem::exists("gone.pcr"));
}

TEST_F(GuiJobFiles, SelectJobFilesWithCannedAnswers)
{
    Work_Dir dir("gui_select_job_files");
    const std::string d = dir.path().string() + "/";
    Write_File("run1.new", Job_Minus_3);
    Write_File("run1.pcr", "old\n");
    Write_File("run2.pcr", Job_Minus_2);
    Write_File("run7.pcr", Job_Minus_2);
    Write_File("run71.int", "");
    Write_File("nodot", "");

    // run1.new: copied over run1.pcr, Job -3 needs no data file.
    GUI_State s = State_In(dir.path());
    // Select_Job_Files returns true when cancelled and hands the Job value back through this
    // variable. The same state s serves all the selections below.
    int job = 0;
    kit::script::Answer(kit::Common_OK, d + "run1.new");
    EXPECT_FALSE(Select_Job_Files(s, job));
    EXPECT_EQ(job, -3);
    EXPECT_EQ(Code(), "run1");
    EXPECT_EQ(Data_Name(), "run1");
    // The two files began with different texts, so this equality proves the copy.
    EXPECT_EQ(Read_File("run1.pcr"), Job_Minus_3);

    // Job -2 still looks for a data file: none, so the second selector (a name without a dot).
    SetUp();
    // Answers are used up in the order given: the first goes to the control-file selector, the
    // second to the data-file selector.
    kit::script::Answer(kit::Common_OK, d + "run2.pcr");
    kit::script::Answer(kit::Common_OK, d + "nodot");
    EXPECT_FALSE(Select_Job_Files(s, job));
    EXPECT_EQ(job, -2);
    EXPECT_EQ(Data_Name(), "nodot");
    EXPECT_EQ(Data_Ext(), "");
    const std::vector<std::string> calls = {"select file Select input PCR file", "select file Select data file"};
    // Comparing the whole list also shows that no box came up between the selectors.
    EXPECT_EQ(kit::script::Calls(), calls);

    // Only run71.int, which brk2k reads for the bare code run7 (phase 1's reflections): no
    // selector, the data file is the code with no extension.
    SetUp();
    kit::script::Answer(kit::Common_OK, d + "run7.pcr");
    EXPECT_FALSE(Select_Job_Files(s, job));
    EXPECT_EQ(Data_Name(), "run7");
    EXPECT_EQ(Data_Ext(), "");
    EXPECT_EQ(kit::script::Calls(), std::vector<std::string>{"select file Select input PCR file"});

    // The data-file selector cancelled: cancelled, blank data file.
    SetUp();
    // With its only data file gone, the same run7 now reaches the second selector, which takes the
    // cancelling answer.
    std::filesystem::remove("run71.int");
    kit::script::Answer(kit::Common_OK, d + "run7.pcr");
    kit::script::Answer(kit::Exit_Cancelled);
    EXPECT_TRUE(Select_Job_Files(s, job));
    EXPECT_EQ(Data_Name(), "");

    // The first selector cancelled: the code keeps the directory offered.
    SetUp();
    kit::script::Answer(kit::Common_Cancel);
    EXPECT_TRUE(Select_Job_Files(s, job));
    // The code is not blank after this cancel, so the returned true is what tells a cancel from a
    // choice.
    EXPECT_EQ(Code(), std::string(std::string_view(d).substr(0, d.size())));

    // A missing control file: told, not created.
    SetUp();
    kit::script::Answer(kit::Common_OK, d + "gone.pcr");
    kit::script::Answer(kit::Exit_Cancelled);
    Select_Job_Files(s, job);
    EXPECT_TRUE(Boxed("! error opening the gone.pcr file !\nThe file gone.pcr cannot be opened (No such file or directory)"));
    EXPECT_FALSE(std::filesystem::exists("gone.pcr"));
}

TEST_F(GuiJobFiles, EditorStartsWithoutShell)
{
    namespace fs = std::filesystem;
    Work_Dir dir("gui_edit_command");
    fs::create_directories("suite");
    fs::create_symlink(KIT_ARGV_STUB, "suite/Lodsen");
    const char* old_suite = std::getenv("BREMTOK");
    // The values are copied before setenv, which may change the storage getenv pointed to.
    // Afterwards old_suite is only tested for null.
    const std::string kept_suite = old_suite ? old_suite : "";
    const std::string kept_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("BREMTOK", (dir.path() / "suite").c_str(), 1);
    // The stub makes a file named by its one argument: each code arrives whole, nothing is run.
    for (const std::string code : {"my run", "$(touch x)", "a;b", "`touch y`"}) {
        // The two blanks at the end must go while the one inside "my run" stays, giving my run.pcr
        // as a single argument.
        const std::vector<std::string> argv = Edit_Command(code + "  ");
        ASSERT_EQ(argv.size(), 2u);
        EXPECT_EQ(argv[0], (dir.path() / "suite" / "Lodsen").string());
        EXPECT_EQ(argv[1], code + ".pcr");
        // Waiting for the stub to end makes sure its file is there before the next check.
        Edit_Control_File(code, kit::Process_Wait);
        EXPECT_TRUE(fs::exists(code + ".pcr")) << code;
    }
    // A shell would have run the touch commands inside two of the codes and left x and y behind.
    EXPECT_FALSE(fs::exists("x"));
    EXPECT_FALSE(fs::exists("y"));
    EXPECT_FALSE(Boxed("! The editor Lodsen could not be started !"));

    // No editor anywhere: a box, and the program goes on.
    setenv("BREMTOK", (dir.path() / "none").c_str(), 1);
    // PATH is emptied of real folders as well, so that an editor installed on the machine cannot
    // be found.
    setenv("PATH", (dir.path() / "none").c_str(), 1);
    Edit_Control_File("run");
    EXPECT_TRUE(Boxed("! The editor Lodsen could not be started !\nLodsen was not found in BREMTOK's folder (" +
                      (dir.path() / "none").string() + "), beside this program ("));
    // The failed start leaves no error pending in the kit for a later call to pick up.
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);
    setenv("PATH", kept_path.c_str(), 1);
    // An unset variable and an empty one both give a blank kept_suite, so the pointer decides
    // between restoring and unsetting.
    if (old_suite) setenv("BREMTOK", kept_suite.c_str(), 1);
    else unsetenv("BREMTOK");
}

}  // namespace
