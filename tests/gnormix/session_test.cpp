// gnormix as a whole on the headless kit: start-up from a path, the checks of Save, a save
// through the chooser, Run with a stub Normix that records its argument vector, the views with
// their own loops, a failed run, the other commands; and a run of the real Normix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "gnormix_session.h"
#include "tools/gnormix/main_window.h"
#include "tools/gnormix/run_normix.h"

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

const std::string Plain_Red = "TITLE Plain\nINPFIL data.hkl\nOUTFIL x\nCELL 5 5 5 90 90 90\nHKL_T 1\n";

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
    EXPECT_TRUE(Serve_Text_Window(window));
    EXPECT_FALSE(kit::Window_Is_Open(window));
}

TEST(Session, AViewNameIsNotCut)
{
    Program_Session s("session_long_name", GNORMIX_NORMIX_STUB);
    ASSERT_TRUE(s.Start({}));
    const std::string name(90, 'n');
    Red_Input().Output_Name = name;
    Write_File(name + ".rej", "rejected\n");
    kit::script::Close_Window(1);
    EXPECT_FALSE(View_File(res::Cmd_View_Rejected));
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
    setenv("GNORMIX_STUB_STATUS", "1", 1);
    Set_Save_Print_Run(true);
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
        {"missing file ends the program", {"none.red"}, false, "none", "Cannot Found the Input Normix File!"},
        {"no extension, no such file", {"a"}, false, "a", "Cannot Found the Input Normix File!"},
    };
    for (const Start_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program_Session s("session_start", GNORMIX_NORMIX_STUB);
        Write_File("a.b.red", Plain_Red);
        Write_File("plain", Plain_Red);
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

TEST(Session, NewOpenPrintHelpAndAbout)
{
    Program_Session s("session_commands", GNORMIX_NORMIX_STUB);
    Write_File("x.red", Plain_Red);
    ASSERT_TRUE(s.Start({"x.red"}));
    kit::script::Choose_Menu(res::Cmd_New);
    EXPECT_FALSE(Serve());
    EXPECT_FALSE(Enabled(res::Cmd_Save) || Enabled(res::Cmd_Print) || Enabled(res::Cmd_Run));
    EXPECT_EQ(Text_Of(res::Field_Title), "");
    EXPECT_EQ(State().Code, "");

    Write_File(s.path() / "other" / "w.red", Plain_Red + "TITLE Other\n");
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
    EXPECT_TRUE(Called("help " + (s.suite / "Html" / "normix.html").string()));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_About));
    EXPECT_EQ(Text_Of(res::Field_File), "/r/f.hkl");
    EXPECT_TRUE(Called("select file Select Reflections Files"));
    EXPECT_TRUE(Box_Texts().empty());

    // An unreadable file opened: its box, the commands off, the program goes on.
    Write_File("bad.red", "KVEC 1 x\n");
    kit::script::Answer(kit::Common_OK, (s.path() / "other" / "bad.red").string());
    kit::script::Answer(kit::Common_OK);
    kit::script::Choose_Menu(res::Cmd_Open);
    EXPECT_FALSE(Serve());
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"Error reading the propagation vector!"});
    EXPECT_FALSE(Enabled(res::Cmd_Run));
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
    kit::script::Choose_Menu(res::Cmd_View_Intensities);
    kit::script::Close_Window(1);
    EXPECT_FALSE(Serve());
    EXPECT_TRUE(Box_Texts().empty()) << Box_Texts()[0];
    EXPECT_TRUE(Called("edit rut.out"));
    EXPECT_TRUE(Called("edit rut.int"));
    EXPECT_NE(Read_File("rut.out").find("DATA REDUCTION PROGRAM: Normix"), std::string::npos);
    EXPECT_GE(Lines_Of(Read_File("rut.int")).size(), 61u);
}

}  // namespace
