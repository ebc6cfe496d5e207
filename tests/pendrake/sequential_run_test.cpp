// The sequential refinement batch: its words and line, the script's quoting and name, dialog
// 151 driven by a user's steps (control file picked or typed, numbers, boxes, temperature file,
// script written once per run, Cancel and the close box), and the start on the words against the
// recording stand-in.
#include <gtest/gtest.h>

#include "plotter/tools/sequential_run.h"
#include "resources/pendrake/run_dialogs.h"
#include "run_session.h"

namespace {

using namespace pendrake_test;
using bremtok_test::Read_File;
using bremtok_test::Write_File;
namespace res = bremtok::resources::pendrake;

// Follows a sequential run from its settings to the started program. Plain functions are checked
// first: settings become words, and words become one text line, a script line and a script name.
// The fixture's tests then script a user's steps on the dialog and call Serve, which runs the
// dialog and hands back the words it produced. Serving only yields words and perhaps a script; the
// start is a separate call, checked last by the recorded argument lists.
TEST(Pendrake_Sequential_Run, WordsLineAndScript)
{
    // Numbers are padded to six characters and words joined by one blank, so 20 comes out as a
    // joining blank, four of padding and two digits. The flags left out here are false and give N,
    // and empty temperatures add no -temp.
    pd::Sequential_Settings s{.control = "abc", .data_code = "abc_", .first = 1, .last = 20, .save_prf = true, .temperatures = ""};
    const std::vector<std::string> w = pd::Sequential_Words(s);
    EXPECT_EQ(pd::Sequential_Text(w), "seq abc abc_      1     20 Y N N N N");
    // The mixed flags false, true, false, true, true must come out as N Y N Y Y, in member order.
    // A temperature file adds two words, the switch and the name.
    s = {"/home/u/run/abc", "d.dat", 3, 4, false, true, false, true, true, "temps.txt"};
    EXPECT_EQ(pd::Sequential_Text(pd::Sequential_Words(s)),
              "seq /home/u/run/abc d.dat      3      4 N Y N Y Y -temp temps.txt");
    // A blank, a semicolon and an apostrophe each force quoting, while the padded number and the
    // plain path stay bare.
    const std::vector<std::string> odd = {"seq", "my run", "a;touch x", "it's", "     1", "/a/b_c-1.dat"};
    // An apostrophe cannot stand inside single quotes in a shell, so the quote is closed, an
    // escaped apostrophe added and the quote opened again.
    EXPECT_EQ(pd::Script_Line(odd, "LINU"), "brk2k seq 'my run' 'a;touch x' 'it'\\''s'      1 /a/b_c-1.dat");
    EXPECT_EQ(pd::Script_Line(odd, "WIND"), "brk2k seq \"my run\" \"a;touch x\" \"it's\"      1 /a/b_c-1.dat");
    EXPECT_EQ(pd::Script_Name("/home/u/run/abc", "LINU"), "/home/u/run/abc_BRKseq.sh");
    EXPECT_EQ(pd::Script_Name("/home/u/run/abc", "MACO"), "/home/u/run/abc_BRKseq.sh");
    EXPECT_EQ(pd::Script_Name("C:\\run\\abc", "WIND"), "C:\\run\\abc_BRKseq.bat");
}

class Pendrake_Sequential_Dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = std::make_unique<Run_Session>(std::string("pendrake_sequential_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        kit::Register_Dialogs(res::Run_Dialogs);
        Write_File(session_->Root() / "run" / "abc.pcr", "t\n");
    }
    // Runs the dialog on the steps scripted beforehand and requires it to be unloaded however it
    // ended. The words start empty, so an empty result means that none were produced.
    std::vector<std::string> Serve(int& status, std::string& message)
    {
        std::vector<std::string> words;
        pd::Serve_Sequential_Dialog(words, status, message);
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Sequential));
        return words;
    }
    std::unique_ptr<Run_Session> session_;
};

TEST_F(Pendrake_Sequential_Dialog, PickedControlFileNumbersBoxesAndScriptOnce)
{
    const fs::path run = session_->Root() / "run";
    // Picking abc.pcr must give the path without its extension, both in the words and in the
    // script's name.
    const std::string code = (run / "abc").string();
    struct Round {
        bool prf;
        std::string line;
    };
    // Two runs asking for the script: it holds the second's line alone.
    for (const Round& r : {Round{false, " N N N N N -temp temps.txt"}, Round{true, " Y N N N N -temp temps.txt"}}) {
        pd::Open_Sequential_Dialog();
        EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Sequential), kit::Semi_Modeless);
        kit::script::Type(res::Dialog_Sequential, res::Seq_Data_Code, "abc_");
        // The last number starts at 2, so 18 steps reach 20. The second round expects 20 again,
        // which holds only if reopening the dialog resets the number.
        kit::script::Step_Spinner(res::Dialog_Sequential, res::Seq_Last, 18);
        if (r.prf) kit::script::Click(res::Dialog_Sequential, res::Seq_Save_Prf);
        kit::script::Click(res::Dialog_Sequential, res::Seq_Script);
        // The selector's answer has to be in place before the button that opens it is pressed.
        kit::script::Answer(kit::Common_OK, (run / "abc.pcr").string());
        Press(res::Dialog_Sequential, res::Seq_Select_Control);
        // Only temps.txt reaches the words: the directory is dropped even when written with
        // backslashes.
        kit::script::Answer(kit::Common_OK, "C:\\data\\temps.txt");
        Press(res::Dialog_Sequential, res::Seq_Select_Temperatures);
        Press(res::Dialog_Sequential, kit::Common_OK);
        int status = -1;
        std::string message;
        const std::vector<std::string> words = Serve(status, message);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(text::Is_Blank(message));
        EXPECT_EQ(pd::Sequential_Text(words), "seq " + code + " abc_      1     20" + r.line);
        // Comparing with the unquoted text works only while the session's path holds no character
        // that needs quoting.
        EXPECT_EQ(Read_File(code + "_BRKseq.sh"), "brk2k " + pd::Sequential_Text(words) + "\n");
        EXPECT_EQ(fs::current_path(), run);
    }
}

TEST_F(Pendrake_Sequential_Dialog, TypedControlFileNamesTheScriptAndCancelStartsNothing)
{
    pd::Open_Sequential_Dialog();
    kit::script::Type(res::Dialog_Sequential, res::Seq_Control, "typed");
    kit::script::Click(res::Dialog_Sequential, res::Seq_Script);
    Press(res::Dialog_Sequential, kit::Common_OK);
    int status = -1;
    std::string message;
    // Seven blanks stand before the 1: two joining blanks around the empty data code, which still
    // counts as a word, and five of padding.
    EXPECT_EQ(pd::Sequential_Text(Serve(status, message)), "seq typed       1      2 N N N N N");
    EXPECT_EQ(Read_File("typed_BRKseq.sh"), "brk2k seq typed       1      2 N N N N N\n");
    // A cancelled selector leaves the dialog as it was; Cancel and the close box cancel.
    for (int ending : {0, 1}) {
        pd::Open_Sequential_Dialog();
        kit::script::Answer(kit::Common_Cancel);
        Press(res::Dialog_Sequential, res::Seq_Select_Control);
        if (ending == 0) {
            Press(res::Dialog_Sequential, kit::Common_Cancel);
        } else {
            // The close box is no button that could be pressed, so its message is queued directly
            // with the dialog as its window.
            kit::Message m;
            m.win = res::Dialog_Sequential;
            kit::script::Queue(kit::Close_Request, m);
        }
        EXPECT_TRUE(Serve(status, message).empty());
        EXPECT_EQ(status, -1);
        EXPECT_EQ(message, "Cancelled");
    }
    // Holds for the accepted dialog above as well as for the cancelled ones.
    EXPECT_TRUE(session_->Starts().empty());
}

TEST_F(Pendrake_Sequential_Dialog, AScriptThatCannotBeWrittenIsSaidWithTheSystemsReason)
{
    pd::Open_Sequential_Dialog();
    // No directory called missing is made here, so the script cannot be created and the box must
    // carry the system's reason.
    kit::script::Type(res::Dialog_Sequential, res::Seq_Control, "missing/typed");
    kit::script::Click(res::Dialog_Sequential, res::Seq_Script);
    Press(res::Dialog_Sequential, kit::Common_OK);
    int status = -1;
    std::string message;
    Serve(status, message);
    EXPECT_EQ(kit::script::Box_Texts(),
              std::vector<std::string>{"The script file missing/typed_BRKseq.sh could not be written\rError writing file: "
                                       "missing/typed_BRKseq.sh (No such file or directory; the file is left as it was)"});
}

TEST_F(Pendrake_Sequential_Dialog, StartOnTheWordsEachOneArgument)
{
    const std::vector<std::string> words =
        pd::Sequential_Words({"my run", "a;touch x", 1, 20, true, false, false, false, false, "t s.txt"});
    pd::Run_Sequential_Refinement(words);
    // The first start expects wbrk2k; with the suite path blank and the program named, the second
    // expects brk2k from the same suite directory.
    pd::Preferences().Suite_Path = "";
    pd::Preferences().Refinement_Exe = "brk2k";
    pd::Run_Sequential_Refinement(words);
    // The numbers lose their padding as arguments, and words with blanks or a semicolon stay
    // whole.
    const Argv tail = {"seq", "my run", "a;touch x", "1", "20", "Y", "N", "N", "N", "N", "-temp", "t s.txt"};
    Argv gui = {session_->Root().string(), (session_->Suite() / "wbrk2k").string()};
    Argv console = {session_->Root().string(), (session_->Suite() / "brk2k").string()};
    gui.insert(gui.end(), tail.begin(), tail.end());
    console.insert(console.end(), tail.begin(), tail.end());
    EXPECT_EQ(session_->Starts(), (std::vector<Argv>{gui, console}));
    // A shell given the second word unquoted would have run touch and left this file.
    EXPECT_FALSE(fs::exists("x"));
}

}  // namespace
