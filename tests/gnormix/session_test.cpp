// gnormix as a whole on the headless kit: start-up from a path, the checks of Save, a save
// through the chooser, Run with a stub Normix that records its argument vector, the views with
// their own loops, a failed run, the other commands; and a run of the real Normix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "common/menu_walk.h"
#include "gnormix_session.h"
#include "halvane/base/suite_directory.h"
#include "kit/help_pages.h"
#include "spintab/form_walk.h"
#include "tools/gnormix/main_window.h"
#include "tools/gnormix/run_normix.h"
#include "tools/normix/control_file.h"

namespace {

namespace fs = std::filesystem;
using namespace bremtok::gnormix;
using namespace gnormix_test;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Write_File;

// A session whose suite directory holds the given program as Normix.
struct Program_Session : Session {
    Program_Session(const std::string& name, const char* normix) : Session(name)
    {
        suite = path() / "suite";
        fs::create_directories(suite);
        fs::create_symlink(normix, suite / "Normix");
        setenv("BREMTOK", suite.c_str(), 1);
        unsetenv("GNORMIX_STUB_STATUS");
    }
    ~Program_Session()
    {
        unsetenv("BREMTOK");
        unsetenv("GNORMIX_STUB_STATUS");
        kit::script::Reset();
    }
    // Starts as the program does, with these command-line words.
    bool Start(std::vector<std::string> words)
    {
        words.insert(words.begin(), "gnormix");
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        kit::WInitialise(static_cast<int>(argv.size()), argv.data());
        return Start_Gnormix();
    }
    fs::path suite;
};

// What is queued, served as the loop serves it; true when it ended the program.
bool Serve()
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m))
        if (Dispatch_Message(kind, m)) return true;
    return false;
}

bool Called(const std::string& call)
{
    const auto& c = kit::script::Calls();
    return std::find(c.begin(), c.end(), call) != c.end();
}

const std::string Modified_Question = "The Normix input has been modified. Save it first?";

// A whole job of layout 1: Normix needs its cell and its wavelength.
const std::string Plain_Red = "TITLE Plain\nINPFIL data.hkl\nOUTFIL x\nCELL 5 5 5 90 90 90\nWAVE 1.5\nHKL_T 1\n";

TEST(Session, StartsFromAPathSavesRunsAndViews)
{
    Program_Session s("session_whole", GNORMIX_NORMIX_STUB);
    Write_File(s.path() / "sub" / "x.red", Plain_Red);
    const std::string sub = (s.path() / "sub").string() + "/";
    ASSERT_TRUE(s.Start({sub + "x.red"}));
    EXPECT_EQ(fs::current_path().string() + "/", sub);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Work Directory:");
    EXPECT_EQ(kit::Status_Bar_Text(2), sub);
    EXPECT_EQ(kit::Status_Bar_Text(4), "x");
    EXPECT_TRUE(Enabled(res::Cmd_Save) && Enabled(res::Cmd_Print) && Enabled(res::Cmd_Run));
    EXPECT_EQ(Text_Of(res::Field_Title), "Plain");

    // A failing check stops the save before its chooser.
    kit::script::Type(res::Dialog_Main, res::Field_Cell, "5 5 5 90 90");
    kit::script::Answer(kit::Common_OK);  // the error box
    kit::script::Choose_Menu(res::Cmd_Save);
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"Bad Cell Parameters were introduced!"});
    EXPECT_EQ(Field_Background(res::Field_Cell), Failed_Field_Background);
    EXPECT_FALSE(Called("select file Save Normix Files"));

    kit::script::Type(res::Dialog_Main, res::Field_Cell, "5 5 5 90 90 90");
    kit::script::Answer(kit::Common_OK, sub + "y.red");
    kit::script::Choose_Menu(res::Cmd_Save);
    kit::script::Choose_Menu(res::Cmd_Run);
    kit::script::Close_Window(1);  // the report's window
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Field_Background(res::Field_Cell), -1);
    EXPECT_EQ(Lines_Of(Read_File("y.red"))[2], "OUTFIL y");
    EXPECT_EQ(State().Code, "y");
    EXPECT_EQ(Lines_Of(Read_File("normix_argv.txt")),
              (std::vector<std::string>{(s.suite / "Normix").string(), "y", "stdin: end"}));
    EXPECT_TRUE(Called("edit y.out"));
    EXPECT_FALSE(kit::Window_Is_Open(1));
    EXPECT_EQ(kit::Cursor_Shape(), kit::Cursor_Arrow);

    // Before any run of it the intensity file is missing; the input shows; Exit ends.
    kit::script::Answer(kit::Common_OK);
    kit::script::Choose_Menu(res::Cmd_View_Intensities);
    kit::script::Choose_Menu(res::Cmd_View_Input);
    kit::script::Close_Window(1);
    kit::script::Choose_Menu(res::Cmd_Exit);
    EXPECT_TRUE(Serve());
    EXPECT_EQ(Box_Texts().back(), "The file y.int does not exist!");
    EXPECT_TRUE(Called("edit y.red"));
}

// Run after an edit runs the form as shown: the edit is checked and saved into the job's file
// first (no chooser), and a failing check runs nothing and keeps the edit.
TEST(Session, RunSavesTheFormsEditsFirst)
{
    Program_Session s("session_run_edits", GNORMIX_NORMIX_STUB);
    Write_File("x.red", Plain_Red);
    ASSERT_TRUE(s.Start({"x.red"}));
    kit::script::Type(res::Dialog_Main, res::Field_Cell, "5 5 5 90 90");
    kit::script::Answer(kit::Common_OK);  // the error box
    kit::script::Choose_Menu(res::Cmd_Run);
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"Bad Cell Parameters were introduced!"});
    EXPECT_FALSE(fs::exists("normix_argv.txt"));
    EXPECT_EQ(Read_File("x.red"), Plain_Red);
    EXPECT_EQ(Text_Of(res::Field_Cell), "5 5 5 90 90");

    kit::script::Type(res::Dialog_Main, res::Field_Cell, "6 6 6 90 90 90");
    kit::script::Choose_Menu(res::Cmd_Run);
    kit::script::Close_Window(1);  // the report's window
    EXPECT_FALSE(Serve());
    EXPECT_FALSE(Called("select file Save Normix Files"));
    const std::vector<std::string> saved = Lines_Of(Read_File("x.red"));
    const auto cell = std::find_if(saved.begin(), saved.end(), [](const std::string& l) { return l.rfind("CELL", 0) == 0; });
    ASSERT_NE(cell, saved.end()) << Read_File("x.red");
    EXPECT_NE(cell->find('6'), std::string::npos) << *cell;
    EXPECT_EQ(Lines_Of(Read_File("normix_argv.txt")),
              (std::vector<std::string>{(s.suite / "Normix").string(), "x", "stdin: end"}));
    // Saved: Exit asks nothing.
    kit::script::Choose_Menu(res::Cmd_Exit);
    EXPECT_TRUE(Serve());
    EXPECT_EQ(Box_Texts().size(), 1u);
}

// An output code of its own (OUTFIL rutile_merged in rutile.red) stays through Run's save and a
// save under another name: Normix's files do not move. One that was the file's own code follows.
TEST(Session, SaveAndRunKeepTheFilesOwnOutputCode)
{
    Program_Session s("session_output_code", GNORMIX_NORMIX_STUB);
    Write_File("rutile.red", "TITLE Rutile\nINPFIL rutile.hkl\nOUTFIL rutile_merged\nCELL 4.6 4.6 3.0 90 90 90\nWAVE 1.0\nHKL_T 1\n");
    Write_File("rutile_merged.out", "an earlier listing\n");
    ASSERT_TRUE(s.Start({"rutile.red"}));
    kit::script::Type(res::Dialog_Main, res::Field_Cell, "4.5937 4.5937 2.9587 90 90 90");
    kit::script::Choose_Menu(res::Cmd_Run);
    kit::script::Close_Window(1);  // the report's window
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Lines_Of(Read_File("rutile.red"))[2], "OUTFIL rutile_merged") << Read_File("rutile.red");
    EXPECT_TRUE(Called("edit rutile_merged.out"));

    kit::script::Type(res::Dialog_Main, res::Field_Title, "Rutile again");
    kit::script::Answer(kit::Common_OK, "second.red");
    kit::script::Choose_Menu(res::Cmd_Save);
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Lines_Of(Read_File("second.red"))[2], "OUTFIL rutile_merged") << Read_File("second.red");
}

// A .red without WAVE shows no wavelength and its Run says what is missing, starting nothing; a .red
// whose last line has no line end opens with a box naming that line, and one with a wavelength of 0
// or cut inside a value is refused with a box naming the file and the line.
TEST(Session, AMissingCutOrBadWavelengthIsSaidBeforeAnyRun)
{
    Program_Session s("session_wavelength", GNORMIX_NORMIX_STUB);
    Write_File("nowave.red", "TITLE No wave\nINPFIL data.hkl\nOUTFIL nowave\nCELL 5 5 5 90 90 90\nSPGR P 1\nHKL_T 1\n");
    ASSERT_TRUE(s.Start({"nowave.red"}));
    EXPECT_EQ(Text_Of(res::Field_Wavelength), "");
    kit::script::Answer(kit::Common_OK);  // the box
    kit::script::Choose_Menu(res::Cmd_Run);
    EXPECT_FALSE(Serve());
    ASSERT_EQ(Box_Texts().size(), 1u);
    EXPECT_NE(Box_Texts()[0].find("No wavelength is given: Normix needs the wavelength (WAVE)"), std::string::npos) << Box_Texts()[0];
    EXPECT_EQ(Field_Background(res::Field_Wavelength), Failed_Field_Background);
    EXPECT_FALSE(fs::exists("normix_argv.txt"));

    Write_File("cut.red", "TITLE Cut\nINPFIL data.hkl\nOUTFIL cut\nCELL 5 5 5 90 90 90\nSPGR P 4");
    kit::script::Answer(kit::Common_OK, (s.path() / "cut.red").string());
    kit::script::Answer(kit::Common_OK);  // the box
    kit::script::Choose_Menu(res::Cmd_Open);
    EXPECT_FALSE(Serve());
    EXPECT_EQ(State().Code, "cut");
    Write_File("zero.red", "TITLE Zero\nINPFIL data.hkl\nOUTFIL zero\nCELL 5 5 5 90 90 90\nWAVE 0\nHKL_T 1\n");
    Write_File("short.red", "TITLE Short\nINPFIL data.hkl\nOUTFIL short\nCELL 5 5 5 90 9");
    for (const std::string name : {"zero.red", "short.red"}) {
        kit::script::Answer(kit::Common_OK, (s.path() / name).string());
        kit::script::Answer(kit::Common_OK);  // the box
        kit::script::Choose_Menu(res::Cmd_Open);
        EXPECT_FALSE(Serve());
        EXPECT_EQ(State().Code, "cut") << name << ": the job shown stays";
    }
    const auto boxes = Box_Texts();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[1], "cut.red, line 5 has no line end: read as written (a file cut there would end on a shorter value)");
    EXPECT_EQ(boxes[2], "Error reading the Input Normix File, item: WAVE\n"
                            "zero.red, line 5, item 1 (wavelength): \"0\" is outside its range above 0, at most 100 A");
    EXPECT_EQ(boxes[3], "Error reading the Input Normix File, item: CELL\n"
                            "short.red, line 4: \"5 5 5 90 9\" ends before item 6 (gamma)\nThe file "
                            "short.red ends inside its line 4, \"CELL 5 5 5 90 9\", which has no line end: the file was cut");
}

// A value Normix refuses is no job to show: opened, from the command line or by Open, the file
// gets a box with Normix's words, its file and its line, and the job shown stays (no form of
// asterisks, no Run of a job Normix stops at). A TWIN_ubm law without WAVE is a job to complete.
TEST(Session, AValueNormixRefusesIsSaidWhenTheFileOpens)
{
    Program_Session s("session_refused_values", GNORMIX_NORMIX_STUB);
    const std::string head = "TITLE Refused\nINPFIL data.hkl\nOUTFIL refused\nCELL 5 5 5 90 90 90\nSPGR P 1\nWAVE 1.5\nHKL_T 1\n";
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"SCALE 2e7", "Error reading the Input Normix File, item: SCALE\nrefused.red, line 8, item 1 (scale factor): \"2e7\" is "
                      "outside its range -1e6 to 1e6"},
        {"EPSIL 0.6", "Error reading the Input Normix File, item: EPSIL\nrefused.red, line 8, item 1 (epsilon): \"0.6\" is outside "
                      "its range above 0, at most 0.49"},
        {"WARN -1", "Error reading the Input Normix File, item: WARN\nrefused.red, line 8, item 1 (warning fraction): \"-1\" is "
                    "outside its range 0 to 1e6"},
        {"KVEC 0 0 1e9", "Error reading the propagation vector!\nrefused.red, line 8, item 3 (component): \"1e9\" is outside its "
                         "range -100 to 100"},
    };
    Write_File("plain.red", Plain_Red);
    ASSERT_TRUE(s.Start({"plain.red"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Write_File("refused.red", head + c.line + "\n");
        const std::size_t boxes = Box_Texts().size();
        kit::script::Answer(kit::Common_OK, (s.path() / "refused.red").string());
        kit::script::Answer(kit::Common_OK);  // the box
        kit::script::Choose_Menu(res::Cmd_Open);
        EXPECT_FALSE(Serve());
        ASSERT_EQ(Box_Texts().size(), boxes + 1);
        EXPECT_EQ(Box_Texts().back(), c.why);
        EXPECT_EQ(State().Code, "plain") << "the job shown stays";
        EXPECT_EQ(Text_Of(res::Field_K_Vector), "");
    }
    // From the command line: the box, and no window to work in.
    kit::script::Reset();
    Write_File("refused.red", head + "KVEC 0 0 1e9\n");
    kit::script::Answer(kit::Common_OK);
    EXPECT_FALSE(s.Start({"refused.red"}));
    ASSERT_EQ(Box_Texts().size(), 1u);
    EXPECT_NE(Box_Texts()[0].find("\"1e9\" is outside its range -100 to 100"), std::string::npos);
    // A twin law's UB matrix without WAVE opens: Run is where a wavelength is asked for.
    kit::script::Reset();
    Clear_Red_Input(Red_Input());  // a program's start meets a record of no job
    Write_File("ub.red", "TITLE UB\nINPFIL data.hkl\nOUTFIL ub\nCELL 5 5 5 90 90 90\nSPGR P 1\nHKL_T 3\nTWIN\nTWIN_nam law\n"
                         "TWIN_typ 1\nTWIN_ubm 1 0 0 0 1 0 0 0 1\nTWIN_mat 1 0 0 0 1 0 0 0 1\nTWIN_end\n");
    EXPECT_TRUE(s.Start({"ub.red"})) << (Box_Texts().empty() ? "" : Box_Texts()[0]);
    EXPECT_TRUE(Box_Texts().empty()) << Box_Texts()[0];
    kit::script::Answer(kit::Common_OK);  // the box
    kit::script::Choose_Menu(res::Cmd_Run);
    EXPECT_FALSE(Serve());
    ASSERT_EQ(Box_Texts().size(), 1u);
    EXPECT_EQ(Box_Texts()[0], "No wavelength is given: Normix needs the wavelength (WAVE) for the twin law's UB matrix. Type it "
                              "in the Wavelength field.");
    EXPECT_FALSE(fs::exists("normix_argv.txt"));
}

// The Wavelength field marked for its error is unmarked once the error is gone: the next check
// finds it right.
TEST(Session, TheWavelengthFieldIsUnmarkedOnceItIsRight)
{
    Program_Session s("session_wavelength_mark", GNORMIX_NORMIX_STUB);
    Write_File("nowave.red", "TITLE No wave\nINPFIL data.hkl\nOUTFIL nowave\nCELL 5 5 5 90 90 90\nSPGR P 1\nHKL_T 1\n");
    ASSERT_TRUE(s.Start({"nowave.red"}));
    kit::script::Answer(kit::Common_OK);  // the box
    kit::script::Choose_Menu(res::Cmd_Run);
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Field_Background(res::Field_Wavelength), Failed_Field_Background);
    for (const char* typed : {"0", "1.54"}) {
        SCOPED_TRACE(typed);
        kit::script::Type(res::Dialog_Main, res::Field_Wavelength, typed);
        if (std::string(typed) == "0") kit::script::Answer(kit::Common_OK);        // its box
        else kit::script::Answer(kit::Common_OK, (s.path() / "nowave.red").string());  // the chooser
        kit::script::Choose_Menu(res::Cmd_Save);
        EXPECT_FALSE(Serve());
        EXPECT_EQ(Field_Background(res::Field_Wavelength) == Failed_Field_Background, std::string(typed) == "0");
    }
    EXPECT_NE(Read_File("nowave.red").find("WAVE      1.54000"), std::string::npos) << Read_File("nowave.red");
}

// A code of more than forty characters with blanks in it reaches Normix whole, as one argument.
TEST(Session, ALongCodeWithBlanksIsOneWholeArgument)
{
    Program_Session s("session_long_code", GNORMIX_NORMIX_STUB);
    const std::string code = "rutile data of the second crystal at 300 K, merged";
    ASSERT_GT(code.size(), 40u);
    Write_File(s.path() / (code + ".red"), Plain_Red);
    ASSERT_TRUE(s.Start({(s.path() / (code + ".red")).string()}));
    EXPECT_EQ(kit::Status_Bar_Text(4), code);
    kit::script::Choose_Menu(res::Cmd_Run);
    kit::script::Close_Window(1);  // the report's window
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Lines_Of(Read_File("normix_argv.txt")),
              (std::vector<std::string>{(s.suite / "Normix").string(), code, "stdin: end"}));
}

TEST(Session, TheViewsWindowIsAnUnwrappedFixedFontEditor)
{
    Program_Session s("session_view", GNORMIX_NORMIX_STUB);
    ASSERT_TRUE(s.Start({}));
    Write_File("wide.out", std::string(300, '=') + "\nsecond\n");
    const int window = Open_Text_Window("wide.out");
    ASSERT_GT(window, 0);
    EXPECT_EQ(kit::Edit_Text(window), std::string(300, '=') + "\nsecond\n");
    // The main window's close box while the view is open ends the program, the view closed.
    kit::script::Close_Window(0);
    EXPECT_TRUE(Serve());
    EXPECT_FALSE(kit::Window_Is_Open(window));
}

TEST(Session, AViewNameIsNotCut)
{
    Program_Session s("session_long_name", GNORMIX_NORMIX_STUB);
    ASSERT_TRUE(s.Start({}));
    const std::string name(90, 'n');
    Red_Input().Output_Name = name;
    Write_File(name + ".rej", "rejected\n");
    View_File(res::Cmd_View_Rejected);
    EXPECT_TRUE(Called("edit " + name + ".rej"));
}

TEST(Session, ARunIsAnArgumentVectorNeverAShellLine)
{
    Program_Session s("session_shell", GNORMIX_NORMIX_STUB);
    ASSERT_TRUE(s.Start({}));
    State().Code = "a;touch pwned";
    Red_Input().Output_Name = State().Code;
    kit::script::Close_Window(1);
    Run_Normix();
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(Lines_Of(Read_File("normix_argv.txt"))[1], "a;touch pwned");
    EXPECT_TRUE(Called("edit a;touch pwned.out"));
}

TEST(Session, AFailedRunShowsItsStatusAndOffersNoOlderResult)
{
    Program_Session s("session_failed", GNORMIX_NORMIX_STUB);
    ASSERT_TRUE(s.Start({}));
    Write_File("y.out", "an old report\n");
    State().Code = "y";
    Red_Input().Output_Name = "y";
    Red_Input().Wavelength_Given = true;  // a job Normix can start on
    Red_Input().Wavelength = 1.5f;
    setenv("GNORMIX_STUB_STATUS", "1", 1);
    Set_Save_Print_Run(true);
    Set_View_Commands(true);
    kit::script::Answer(kit::Common_OK);
    kit::script::Answer(kit::Common_OK);
    kit::script::Choose_Menu(res::Cmd_Run);
    kit::script::Choose_Menu(res::Cmd_View_Output);
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Box_Texts(), (std::vector<std::string>{
                               "Normix stopped with status 1: => Stub: the reflection file cannot be read",
                               "The last run of Normix failed: the file y.out is not its result!"}));
    EXPECT_FALSE(Called("edit y.out"));
    ASSERT_FALSE(kit::script::Boxes().empty());
    EXPECT_EQ(kit::script::Boxes()[0].title, "Error Message");
}

TEST(Session, BlankCodeOrNoProgramStartsNothing)
{
    Program_Session s("session_blank", GNORMIX_NORMIX_STUB);
    ASSERT_TRUE(s.Start({}));
    kit::script::Answer(kit::Common_OK);
    Run_Normix();
    State().Code = "z";
    fs::remove(s.suite / "Normix");
    setenv("PATH", "/nonexistent", 1);
    kit::script::Answer(kit::Common_OK);
    Run_Normix();
    EXPECT_EQ(Box_Texts(), (std::vector<std::string>{"The input file passed to Normix program was empty!",
                                                     "Normix could not be started: Normix was not found in BREMTOK's "
                                                     "folder (" + s.suite.string() + "), beside this program (" +
                                                         fs::read_symlink("/proc/self/exe").parent_path().string() +
                                                         ") or on PATH (/nonexistent)"}));
    EXPECT_FALSE(fs::exists("normix_argv.txt"));
}

struct Start_Case {
    const char* name;
    std::vector<std::string> words;
    bool starts;
    const char* code;
    const char* box;
};

TEST(Session, StartUpCases)
{
    const Start_Case cases[] = {
        {"no word", {}, true, "", ""},
        {"several dots", {"a.b.red"}, true, "a", ""},
        {"no extension read as named", {"plain"}, true, "plain", ""},
        {"missing file ends the program", {"none.red"}, false, "none",
         "Cannot Found the Input Normix File!\nThe file none.red does not exist"},
        {"no extension, no such file", {"a"}, false, "a", "Cannot Found the Input Normix File!\nThe file a does not exist"},
        // Bytes of no text, an empty file and one cut before its output code: a box, and no form.
        {"binary file", {"picture.red"}, false, "picture",
         "Open procedure was impossible for the Input Normix File!\nThe file picture.red is not a text file (line 2 holds the byte 0x1a, of no text)"},
        {"empty file", {"empty.red"}, false, "empty", "The file empty.red contains nothing"},
        {"cut file", {"cut.red"}, false, "cut",
         "The file cut.red ends before its output code: a Normix input begins with its title, the reflection file "
         "and the output code"},
    };
    for (const Start_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program_Session s("session_start", GNORMIX_NORMIX_STUB);
        Write_File("a.b.red", Plain_Red);
        Write_File("plain", Plain_Red);
        Write_File("picture.red", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        Write_File("empty.red", "");
        Write_File("cut.red", "TITLE Plain\nINPFIL data.hkl\n");
        kit::script::Answer(kit::Common_OK);
        EXPECT_EQ(s.Start(c.words), c.starts);
        EXPECT_EQ(State().Code, c.code);
        EXPECT_EQ(Box_Texts(), std::string(c.box).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        if (!c.starts) {
            EXPECT_FALSE(kit::Window_Is_Open(0));
            continue;
        }
        EXPECT_EQ(Enabled(res::Cmd_Run), c.words.size() == 1);
        EXPECT_TRUE(Checked(res::Box_Friedel));
    }
}

// The documents' folder for a test's length, holding one page (or none when page is empty).
struct Documents_Directory {
    std::string saved = halvane::suite::Build_Documents_Directory;
    Documents_Directory(const fs::path& dir, const std::string& page)
    {
        fs::create_directories(dir);
        if (!page.empty()) Write_File(dir / page, "# The page\n");
        halvane::suite::Build_Documents_Directory = dir.string();
    }
    ~Documents_Directory() { halvane::suite::Build_Documents_Directory = saved; }
};

// A page missing from the documents is said in a box that names it.
TEST(Session, HelpSaysWhichPageIsMissing)
{
    Program_Session s("session_help_missing", GNORMIX_NORMIX_STUB);
    Write_File("x.red", Plain_Red);
    const Documents_Directory docs(s.path() / "no_documents", "");
    ASSERT_TRUE(s.Start({"x.red"}));
    kit::script::Choose_Menu(res::Cmd_Manual);
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{kit::Missing_Page_Text("docs/programs/normix.md", "gnormix")});
}

TEST(Session, NewOpenPrintHelpAndAbout)
{
    Program_Session s("session_commands", GNORMIX_NORMIX_STUB);
    Write_File("x.red", Plain_Red);
    // Help opens the suite's own page of the program.
    const Documents_Directory docs(s.path() / "documents", "docs/programs/normix.md");
    ASSERT_TRUE(s.Start({"x.red"}));
    kit::script::Choose_Menu(res::Cmd_New);
    EXPECT_FALSE(Serve());
    EXPECT_FALSE(Enabled(res::Cmd_Save) || Enabled(res::Cmd_Print) || Enabled(res::Cmd_Run));
    EXPECT_EQ(Text_Of(res::Field_Title), "");
    EXPECT_EQ(State().Code, "");

    Write_File(s.path() / "other" / "w.red", "TITLE Other\nINPFIL data.hkl\nOUTFIL w\n");
    kit::script::Answer(kit::Common_OK, (s.path() / "other" / "w.red").string());
    kit::script::Choose_Menu(res::Cmd_Open);
    EXPECT_FALSE(Serve());  // Print is enabled by the reading
    kit::script::Answer(kit::Common_OK, "");  // the print dialog: the printer
    kit::script::Choose_Menu(res::Cmd_Print);
    kit::script::Choose_Menu(res::Cmd_Manual);
    kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_About, 1});
    kit::script::Choose_Menu(res::Cmd_About);
    kit::script::Answer(kit::Common_OK, "/r/f.hkl");
    kit::script::Click(res::Dialog_Main, res::Button_Browse);
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Text_Of(res::Field_Title), "Other");
    EXPECT_EQ(kit::Status_Bar_Text(4), "w");
    EXPECT_EQ(fs::current_path(), s.path() / "other");
    EXPECT_TRUE(Called("print w.red"));
    EXPECT_EQ(kit::Hardcopy_Option(kit::Hardcopy_Orientation), kit::Orientation_Portrait);
    EXPECT_TRUE(Called("help " + (s.path() / "documents" / "docs" / "programs" / "normix.md").string()));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_About));
    EXPECT_EQ(Text_Of(res::Field_File), "/r/f.hkl");
    EXPECT_TRUE(Called("select file Select Reflections Files"));
    EXPECT_TRUE(Box_Texts().empty());

    // An unreadable file opened: its box, and the program goes on with the job shown as it was.
    Write_File("bad.red", "TITLE b\nINPFIL b.hkl\nOUTFIL b\nKVEC 1 x\n");
    kit::script::Answer(kit::Common_No);  // the browsed file is an edit: dropped
    kit::script::Answer(kit::Common_OK, (s.path() / "other" / "bad.red").string());
    kit::script::Answer(kit::Common_OK);
    kit::script::Choose_Menu(res::Cmd_Open);
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Box_Texts(), (std::vector<std::string>{Modified_Question, "Error reading the propagation vector!\n"
                                                                            "bad.red, line 4, item 2 (component): \"x\" is not a number"}));
    EXPECT_TRUE(Enabled(res::Cmd_Run));
    EXPECT_EQ(State().Code, "w");
    EXPECT_EQ(Text_Of(res::Field_Title), "Other");
}

// A damaged file opened (bytes of no text, a directory of that name, a file that cannot be read):
// a box naming the file and the reason, and the job shown stays: its fields, its names, its
// folder and its commands.
TEST(Session, ADamagedFileKeepsTheJobShown)
{
    Program_Session s("session_damaged", GNORMIX_NORMIX_STUB);
    Write_File("x.red", Plain_Red);
    ASSERT_TRUE(s.Start({"x.red"}));
    const std::string title = Text_Of(res::Field_Title), code = State().Code;
    const fs::path here = fs::current_path();
    const bool run = Enabled(res::Cmd_Run), print = Enabled(res::Cmd_Print);
    const fs::path other = s.path() / "other";
    Write_File(other / "binary.red", std::string("TITLE b\nINPFIL \x01\x02\0\xfe\n", 19));
    fs::create_directories(other / "folder.red");
    Write_File(other / "empty.red", "");
    Write_File(other / "cut.red", "TITLE cut\n");
    struct Case {
        std::string file, box;
    };
    const Case cases[] = {
        {(other / "binary.red").string(), "Open procedure was impossible for the Input Normix File!\nThe file binary.red is not a text file (line 2 holds the byte 0x01, of no text)"},
        {(other / "folder.red").string(),
         "Open procedure was impossible for the Input Normix File!\nfolder.red is a directory, not a file"},
        {(other / "empty.red").string(), "The file empty.red contains nothing"},
        {(other / "cut.red").string(), "The file cut.red ends before its output code: a Normix input begins with its "
                                       "title, the reflection file and the output code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::size_t boxes = Box_Texts().size();
        kit::script::Answer(kit::Common_OK, c.file);
        kit::script::Choose_Menu(res::Cmd_Open);
        EXPECT_FALSE(Serve());
        ASSERT_EQ(Box_Texts().size(), boxes + 1);
        EXPECT_EQ(Box_Texts().back(), c.box);
        EXPECT_EQ(Text_Of(res::Field_Title), title);
        EXPECT_EQ(State().Code, code);
        EXPECT_EQ(fs::current_path(), here);
        EXPECT_EQ(Enabled(res::Cmd_Run), run);
        EXPECT_EQ(Enabled(res::Cmd_Print), print);
        EXPECT_EQ(kit::Status_Bar_Text(4), code);
    }
}

// New, Open, Exit and the close box keep an edit until the user answers: Cancel keeps it, No
// drops it, Yes saves it first (a cancelled save keeps it too). Without an edit none of them asks.
TEST(Session, EditsAreNotDroppedWithoutAQuestion)
{
    Program_Session s("session_edits", GNORMIX_NORMIX_STUB);
    Write_File("x.red", Plain_Red);
    Write_File("w.red", "TITLE Other\nINPFIL w.hkl\nOUTFIL w\nCELL 5 5 5 90 90 90\n");
    ASSERT_TRUE(s.Start({"x.red"}));
    kit::script::Choose_Menu(res::Cmd_New);  // nothing edited yet: neither asks
    kit::script::Close_Window(0);
    EXPECT_TRUE(Serve());
    EXPECT_TRUE(Box_Texts().empty());
    ASSERT_TRUE(s.Start({"x.red"}));

    const auto edit = [] { kit::script::Type(res::Dialog_Main, res::Field_Title, "Edited"); };
    const auto then = [](int command, int answer) {
        kit::script::Answer(answer);
        if (command) kit::script::Choose_Menu(command);
        else kit::script::Close_Window(0);
        return Serve();
    };
    edit();
    for (int command : {res::Cmd_New, res::Cmd_Open, res::Cmd_Exit, 0}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(then(command, 0));  // Cancel answers as the box's close
        EXPECT_EQ(Text_Of(res::Field_Title), "Edited");
        EXPECT_FALSE(Called("select file Open Normix Files"));
    }
    EXPECT_EQ(Box_Texts(), std::vector<std::string>(4, Modified_Question));

    // No: Open drops the edit for the file chosen.
    kit::script::Answer(kit::Common_No);
    kit::script::Answer(kit::Common_OK, (s.path() / "w.red").string());
    kit::script::Choose_Menu(res::Cmd_Open);
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Text_Of(res::Field_Title), "Other");

    // Yes, and the save's chooser cancelled: the edit stays; Yes and a save: New then clears.
    edit();
    kit::script::Answer(kit::Common_Yes);
    kit::script::Answer(kit::Common_Cancel);
    kit::script::Choose_Menu(res::Cmd_New);
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Text_Of(res::Field_Title), "Edited");
    kit::script::Answer(kit::Common_Yes);
    kit::script::Answer(kit::Common_OK, (s.path() / "saved.red").string());
    kit::script::Choose_Menu(res::Cmd_New);
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Text_Of(res::Field_Title), "");
    EXPECT_EQ(Lines_Of(Read_File("saved.red"))[0], "TITLE Edited");

    // Yes at the close box saves, then the program ends.
    edit();
    kit::script::Type(res::Dialog_Main, res::Field_Cell, "5 5 5 90 90 90");
    kit::script::Answer(kit::Common_Yes);
    kit::script::Answer(kit::Common_OK, (s.path() / "last.red").string());
    kit::script::Close_Window(0);
    EXPECT_TRUE(Serve());
    EXPECT_EQ(Lines_Of(Read_File("last.red"))[0], "TITLE Edited");
}

// The dialog refuses a number its .red field cannot hold, naming it, and writes nothing.
TEST(Session, ANumberTooWideForItsFieldIsRefused)
{
    Program_Session s("session_wide", GNORMIX_NORMIX_STUB);
    Write_File("x.red", Plain_Red);
    ASSERT_TRUE(s.Start({"x.red"}));
    struct Wide {
        int field;
        const char* typed;
        const char* box;
    };
    const Wide cases[] = {
        {res::Field_Cell, "12345.5 5 5 90 90 90", "Bad Cell Parameters were introduced!\n12345.5 is too wide for its field of the .red file"},
        {res::Field_Cell, "5 5 5 90 90 -1234567", "Bad Cell Parameters were introduced!\n-1234567 is too wide for its field of the .red file"},
        {res::Field_K_Vector, "0.5 0 1e7", "Incorrect Propagation Vector!\n1e+07 is too wide for its field of the .red file"},
        {res::Field_Transformation, "1 0 0 0 1 0 0 0 -2e6", "Incorrect Transformation Matrix!\n-2e+06 is too wide for its field of the .red file"},
    };
    for (const Wide& c : cases) {
        SCOPED_TRACE(c.typed);
        kit::script::Reset();
        Clear_Red_Input(Red_Input());
        ASSERT_TRUE(s.Start({"x.red"}));
        kit::script::Type(res::Dialog_Main, c.field, c.typed);
        kit::script::Answer(kit::Common_OK);
        kit::script::Choose_Menu(res::Cmd_Save);
        EXPECT_FALSE(Serve());
        ASSERT_EQ(Box_Texts().size(), 1u);
        EXPECT_EQ(Box_Texts()[0], c.box);
        EXPECT_EQ(Field_Background(c.field), Failed_Field_Background);
        EXPECT_FALSE(Called("select file Save Normix Files"));
    }
    // At the field's widest the value is written whole and Normix reads it back.
    kit::script::Reset();
    Clear_Red_Input(Red_Input());
    ASSERT_TRUE(s.Start({"x.red"}));
    kit::script::Type(res::Dialog_Main, res::Field_Cell, "9999.5 5 5 90 90 -99999.5");
    kit::script::Answer(kit::Common_OK, (s.path() / "wide.red").string());
    kit::script::Choose_Menu(res::Cmd_Save);
    EXPECT_FALSE(Serve());
    EXPECT_TRUE(Box_Texts().empty()) << Box_Texts()[0];
    EXPECT_EQ(Read_File("wide.red").find('*'), std::string::npos);
}

// The settings Normix reads from a file, compared where the front end holds them.
void Expect_Same_Settings(const bremtok::normix::Normix_Settings& a, const bremtok::normix::Normix_Settings& b)
{
    EXPECT_EQ(a.input_file, b.input_file);
    EXPECT_EQ(a.hkl_type, b.hkl_type);
    EXPECT_EQ(a.spg_symbol, b.spg_symbol);
    EXPECT_TRUE(b.cell_given);
    for (int i = 0; i < 3; ++i) {
        if (a.cell_given) {
            EXPECT_NEAR(a.cell.Cell_Lengths[i], b.cell.Cell_Lengths[i], 1e-5);
            EXPECT_NEAR(a.cell.Cell_Angles[i], b.cell.Cell_Angles[i], 1e-4);
        }
        EXPECT_NEAR(a.kvec[i], b.kvec[i], 1e-4);
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.trans[i][j], b.trans[i][j], 1e-4);
    }
    EXPECT_EQ(a.kvec_given, b.kvec_given);
    EXPECT_EQ(a.trans_given, b.trans_given);
    EXPECT_NEAR(a.scale, b.scale, 1e-3 * std::fabs(a.scale));
    EXPECT_EQ(a.eps_given, b.eps_given);
    EXPECT_NEAR(a.eps, b.eps, 1e-4);
    EXPECT_EQ(a.friedel, b.friedel);
    EXPECT_EQ(a.powder, b.powder);
    EXPECT_EQ(a.domains, b.domains);
    EXPECT_EQ(a.stati, b.stati);
    EXPECT_EQ(a.twin, b.twin);
    EXPECT_EQ(a.twin_law.type, b.twin_law.type);
    EXPECT_EQ(a.twin_law.nd, b.twin_law.nd);
    EXPECT_EQ(a.twin_law.spg_symbol, b.twin_law.spg_symbol);
    // The dialog shows 1 for a wavelength a file leaves out, and so the saved file gives it.
    if (a.wave_given) { EXPECT_NEAR(a.wavelength, b.wavelength, 1e-5); }
}

bremtok::normix::Normix_Settings Normix_Reads(const std::string& file)
{
    bremtok::normix::Normix_Settings settings;
    std::string message;
    const std::vector<std::string> lines = Lines_Of(Read_File(file));
    EXPECT_TRUE(bremtok::normix::Read_Control_Lines(lines, settings, message)) << file << ": " << message;
    return settings;
}

// Each .red shipped with the suite, in Normix's own words or gnormix's, opens through File >
// Open, is saved through File > Save, and Normix reads the saved file as it read the shipped one.
TEST(Session, EveryShippedRedFileOpensAndSavesAsNormixReadsIt)
{
    std::vector<fs::path> shipped = {fs::path(BREMTOK_EXAMPLES) / "normix" / "rutile.red"};
    for (const auto& e : fs::directory_iterator(fs::path(BREMTOK_SOURCE) / "fuzz" / "corpus" / "normix_red"))
        shipped.push_back(e.path());
    std::sort(shipped.begin(), shipped.end());
    ASSERT_GE(shipped.size(), 6u);
    Program_Session s("session_shipped", GNORMIX_NORMIX_STUB);
    for (const fs::path& file : shipped) {
        SCOPED_TRACE(file.string());
        kit::script::Reset();
        Clear_Red_Input(Red_Input());
        ASSERT_TRUE(s.Start({}));
        const bremtok::normix::Normix_Settings before = Normix_Reads(file.string());
        fs::copy_file(file, s.path() / "in.red", fs::copy_options::overwrite_existing);
        kit::script::Answer(kit::Common_OK, (s.path() / "in.red").string());
        kit::script::Choose_Menu(res::Cmd_Open);
        EXPECT_FALSE(Serve());
        EXPECT_EQ(Text_Of(res::Field_File), before.input_file);
        EXPECT_EQ(State().Code, "in");
        // The dialog saves no file without a cell: one Normix read without it gets one typed.
        if (!before.cell_given) kit::script::Type(res::Dialog_Main, res::Field_Cell, "5 6 7 90 90 90");
        kit::script::Answer(kit::Common_OK, (s.path() / "out.red").string());
        kit::script::Choose_Menu(res::Cmd_Save);
        EXPECT_FALSE(Serve());
        EXPECT_TRUE(Box_Texts().empty()) << Box_Texts()[0];
        const bremtok::normix::Normix_Settings after = Normix_Reads((s.path() / "out.red").string());
        Expect_Same_Settings(before, after);
        // The file's own output code stays (it is no copy of the file's name).
        EXPECT_EQ(after.output_code, before.output_code);
    }
}

// The shipped rutile example, in the words gnormix writes and in Normix's own, runs through
// gnormix's Run with the real Normix: its report under the file's output code.
TEST(Session, TheShippedRutileExampleRunsInEitherWording)
{
    const std::string shipped = Read_File(std::string(BREMTOK_EXAMPLES) + "/normix/rutile.red");
    std::vector<std::string> own = Lines_Of(shipped);
    ASSERT_GE(own.size(), 3u);
    own[0] = "Rutile TiO2";
    own[1] = "INPUT rutile.hkl";
    own[2] = "OUTPT rutile_merged";
    std::string normix_words;
    for (const std::string& l : own) normix_words += l + "\n";
    for (const std::string& text : {shipped, normix_words}) {
        Program_Session s("session_rutile", BREMTOK_NORMIX);
        Write_File("rutile.hkl", Read_File(std::string(BREMTOK_EXAMPLES) + "/normix/rutile.hkl"));
        Write_File("rutile.red", text);
        ASSERT_TRUE(s.Start({"rutile.red"}));
        EXPECT_EQ(Text_Of(res::Field_File), "rutile.hkl");
        kit::script::Choose_Menu(res::Cmd_Run);
        kit::script::Close_Window(1);
        EXPECT_FALSE(Serve());
        EXPECT_TRUE(Box_Texts().empty()) << Box_Texts()[0];
        EXPECT_TRUE(Called("edit rutile_merged.out"));
        EXPECT_NE(Read_File("rutile_merged.out").find("DATA REDUCTION PROGRAM: Normix"), std::string::npos);
    }
}

// The real Normix on a file gnormix saved: its report and the merged intensities in the views.
TEST(Session, TheRealNormixFillsTheViews)
{
    Program_Session s("session_real", BREMTOK_NORMIX);
    ASSERT_TRUE(s.Start({}));
    Write_File("rutile.hkl", Read_File(std::string(BREMTOK_SOURCE) + "/tests/normix/fixtures/rutile_neutron.hkl"));
    kit::script::Type(res::Dialog_Main, res::Field_Title, "Rutile");
    kit::script::Type(res::Dialog_Main, res::Field_Cell, "4.5937 4.5937 2.9587 90 90 90");
    kit::script::Type(res::Dialog_Main, res::Field_Space_Group, "P 42/m n m");
    kit::script::Type(res::Dialog_Main, res::Field_File, "rutile.hkl");
    kit::WDialogPutOption(res::List_Format, 2);
    EXPECT_FALSE(Serve());  // the edits enable Save and Run
    kit::script::Answer(kit::Common_OK, (s.path() / "rut.red").string());
    kit::script::Choose_Menu(res::Cmd_Save);
    kit::script::Choose_Menu(res::Cmd_Run);
    kit::script::Close_Window(1);
    EXPECT_FALSE(Serve());  // the save gives the code whose views then act
    kit::script::Choose_Menu(res::Cmd_View_Intensities);
    EXPECT_FALSE(Serve());
    EXPECT_TRUE(Box_Texts().empty()) << Box_Texts()[0];
    EXPECT_TRUE(Called("edit rut.out"));
    EXPECT_TRUE(Called("edit rut.int"));
    EXPECT_NE(Read_File("rut.out").find("DATA REDUCTION PROGRAM: Normix"), std::string::npos);
    EXPECT_GE(Lines_Of(Read_File("rut.int")).size(), 61u);
}

// The report stands beside the form, which stays in use: an edit typed while it shows is asked
// about at the first click of the main window's close box, which then ends the program and
// closes the report; the report's own close box closes it alone, and a second view reuses it.
TEST(Session, TheReportLeavesTheFormInUse)
{
    Program_Session s("session_report_beside", GNORMIX_NORMIX_STUB);
    Write_File("x.red", Plain_Red);
    ASSERT_TRUE(s.Start({"x.red"}));
    kit::script::Choose_Menu(res::Cmd_Run);
    EXPECT_FALSE(Serve());
    ASSERT_TRUE(Called("edit x.out"));
    const int report = State().View_Window;
    ASSERT_GT(report, 0);
    EXPECT_TRUE(kit::Window_Is_Open(report));
    kit::script::Choose_Menu(res::Cmd_View_Input);
    EXPECT_FALSE(Serve());
    EXPECT_TRUE(Called("edit x.red"));
    EXPECT_EQ(State().View_Window, report);
    kit::script::Close_Window(report);
    EXPECT_FALSE(Serve());
    EXPECT_FALSE(kit::Window_Is_Open(report));
    EXPECT_TRUE(kit::Window_Is_Open(0));

    kit::script::Choose_Menu(res::Cmd_View_Output);
    EXPECT_FALSE(Serve());
    const int again = State().View_Window;
    ASSERT_GT(again, 0);
    kit::script::Type(res::Dialog_Main, res::Field_Title, "Typed beside the report");
    kit::script::Answer(kit::Common_No);
    kit::script::Close_Window(0);
    EXPECT_TRUE(Serve());
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{Modified_Question});
    EXPECT_FALSE(kit::Window_Is_Open(again));
}

// The views act on the files of a code: greyed after New, back with the file opened.
TEST(Session, TheViewsAreGreyedWithoutACode)
{
    Program_Session s("session_views_greyed", GNORMIX_NORMIX_STUB);
    Write_File("x.red", Plain_Red);
    const int views[] = {res::Cmd_View_Output, res::Cmd_View_Input, res::Cmd_View_Intensities, res::Cmd_View_Rejected,
                         res::Cmd_View_Report};
    ASSERT_TRUE(s.Start({}));
    for (int c : views) EXPECT_FALSE(Enabled(c)) << c;
    kit::script::Answer(kit::Common_OK, (s.path() / "x.red").string());
    kit::script::Choose_Menu(res::Cmd_Open);
    EXPECT_FALSE(Serve());
    for (int c : views) EXPECT_TRUE(Enabled(c)) << c;
    kit::script::Choose_Menu(res::Cmd_New);
    EXPECT_FALSE(Serve());
    for (int c : views) EXPECT_FALSE(Enabled(c)) << c;
    EXPECT_EQ(kit::Status_Bar_Text(4), "");
    kit::script::Choose_Menu(res::Cmd_View_Intensities);
    EXPECT_FALSE(Serve());
    EXPECT_TRUE(Box_Texts().empty()) << Box_Texts()[0];
}

// Intensities Normix raised to its floor are said in a box beside the report.
TEST(Session, TheIntensitiesNormixRaisedAreSaid)
{
    Program_Session s("session_raised", BREMTOK_NORMIX);
    Write_File("neg.hkl", "1 0 0 -5 1\n0 1 0 0 1\n0 0 1 40 1\n1 1 0 50 1\n");
    Write_File("neg.red", "TITLE Negative\nINPFIL neg.hkl\nOUTFIL neg\nCELL 5 6 7 90 90 90\nSPGR P 1\nWAVE 1.5\nHKL_T 1\n");
    ASSERT_TRUE(s.Start({"neg.red"}));
    kit::script::Answer(kit::Common_OK);
    kit::script::Choose_Menu(res::Cmd_Run);
    EXPECT_FALSE(Serve());
    EXPECT_TRUE(Called("edit neg.out"));
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"Normix raised 2 intensities (below it, zero or negative) to 1e-4 "
                                                     "before merging them.\nSee neg.out."});
    EXPECT_NE(Read_File("neg.out").find(" => Intensities raised to 1e-4 (below it, zero or negative):         2"),
              std::string::npos);
}

// Every menu item acts or is greyed, chosen on a program started on a file, and it and its tool-bar
// button give the outcome they are for: a selector, Normix run, a view of the job's file, the
// print, help, the end.
TEST(Session, EveryMenuItemGivesTheOutcomeOfItsKind)
{
    Program_Session s("session_menu_walk", GNORMIX_NORMIX_STUB);
    const fs::path folder = fs::current_path();
    std::set<int> also_acted;
    const auto prepare = [&] {
        fs::current_path(folder);
        kit::script::Reset();
        Clear_Red_Input(Red_Input());
        Write_File("x.red", Plain_Red);
        Write_File("x.int", "an intensity file\n");  // the views' files, as a run left them
        Write_File("x.rej", "a list of rejected reflections\n");
        ASSERT_TRUE(s.Start({"x.red"}));
    };
    const auto choose = [&](int command) {
        if (command == res::Cmd_About) {
            // Its modal dialog takes the OK queued behind the command: left in the queue, none showed.
            EXPECT_FALSE(Serve());  // what the start left queued
            kit::script::Choose_Menu(command);
            kit::Message ok;
            ok.win = res::Dialog_About;
            ok.value1 = kit::Common_OK;
            kit::script::Queue(kit::Push_Button, ok);
            int kind = 0;
            kit::Message m;
            ASSERT_TRUE(kit::WMessagePeek(kind, m));
            ASSERT_EQ(kind, kit::Menu_Select);
            Dispatch_Message(kind, m);
            bool ok_left = false;
            while (kit::WMessagePeek(kind, m)) ok_left = ok_left || (kind == kit::Push_Button && m.win == res::Dialog_About);
            if (!ok_left) also_acted.insert(command);
            return;
        }
        const std::string shown = form_walk::Shown_Dialogs();
        kit::script::Choose_Menu(command);
        kit::script::Close_Window(1);  // a view's window, where one opened
        const bool ended = Serve();
        if (ended) bremtok_test::walk_detail::Loop_Ended() = true;
        if (ended || form_walk::Shown_Dialogs() != shown) also_acted.insert(command);
    };
    auto walked = bremtok_test::Walk_Menu(res::Menu_30001_Items, prepare, choose, folder);
    for (auto& w : walked) w.acted = w.acted || also_acted.count(w.command);
    EXPECT_EQ(bremtok_test::Idle_Items(walked), std::vector<std::string>{});
    // Each gives the outcome it is for: the views show their files in the kit's editor.
    using namespace bremtok_test;
    const Expected_Outcome rows[] = {
        View_Changed(res::Cmd_New),          Selector(res::Cmd_Open, "file"),
        Selector(res::Cmd_Save, "file Save Normix Files"),      View_Changed(res::Cmd_Print),
        Ends(res::Cmd_Exit),                 Starts(res::Cmd_Run, "Normix"),
        View_Changed(res::Cmd_View_Output),  View_Changed(res::Cmd_View_Input),
        View_Changed(res::Cmd_View_Intensities), View_Changed(res::Cmd_View_Rejected),
        Help(res::Cmd_Manual, "normix"),     Dialog(res::Cmd_About, res::Dialog_About),
    };
    Expect_Outcomes("gnormix", "x.red open", walked, rows);
    std::vector<Expected_Outcome> bar_rows = {View_Changed(res::Cmd_View_Report)};  // the output file's view
    for (const kit::Tool_Item_Template& b : res::Tool_Bar_30101)
        for (const Expected_Outcome& r : rows)
            if (r.command == b.command) bar_rows.push_back(r);
    Expect_Outcomes("gnormix", "x.red open, its tool bar", Walk_Tool_Bar(res::Tool_Bar_30101, prepare, choose, folder), bar_rows);
    EXPECT_EQ(walked.size(), 12u);  // the twelve commands; separators are not walked
    EXPECT_TRUE(also_acted.count(res::Cmd_Exit) && also_acted.count(res::Cmd_About));
    fs::current_path(folder);
}

}  // namespace
