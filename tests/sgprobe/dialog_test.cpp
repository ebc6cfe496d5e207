// Sgprobe's window on the headless kit: start-up, the dialog's fill and enable groups, Browse,
// Run, Exit, help and the close boxes, driven as a user drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "halvane/fitting/message_boxes.h"
#include "sgprobe_session.h"
#include "spintab/form_walk.h"
#include "tools/sgprobe/sgprobe_dialog.h"

namespace {

using namespace bremtok::sgprobe;
namespace res = bremtok::resources::sgprobe;
namespace mb = halvane::message_boxes;
namespace fs = std::filesystem;
using sgprobe_test::Box_Texts;
using sgprobe_test::Fixture;
using sgprobe_test::Session;

// Builds a message as the dialog sends it: win names the dialog and value1 the field pressed. The
// other members keep the defaults of kit::Message.
kit::Message From_Dialog(int field)
{
    kit::Message m;
    m.win = res::Dialog_Sgprobe;
    m.value1 = field;
    return m;
}

// Queues the press without acting on it. Serve_Sgprobe_Dialog takes the messages in the order
// queued, so a test pushes its whole sequence first and then serves it.
void Push(int button) { kit::script::Queue(kit::Push_Button, From_Dialog(button)); }

// Reads a field's text as shown, padding included. The dialog is selected first because the get
// call names a field but no dialog.
std::string Field(int id)
{
    kit::WDialogSelect(res::Dialog_Sgprobe);
    std::string t;
    kit::WDialogGetString(id, t);
    return t;
}

// Gives the chosen entry of a list, counted from 1. The format list is one ahead of the HKL_
// keyword, which counts from 0: HKL_ 1 is entry 2.
int Option(int id)
{
    kit::WDialogSelect(res::Dialog_Sgprobe);
    int v = 0;
    kit::WDialogGetMenu(id, v);
    return v;
}

// Tells which of the two enable groups is on, reading labels as well as fields. A half-switched
// form, say angle and sigma both enabled, makes powder and single both false, and the EXPECT_NE
// then fails the calling test whatever it expects of the result.
bool Powder_State_Shown()
{
    kit::WDialogSelect(res::Dialog_Sgprobe);
    const bool powder = kit::Field_State(res::Field_Angle) == kit::Field_Enabled &&
                        kit::Field_State(res::Label_Fwhm) == kit::Field_Enabled &&
                        kit::Field_State(res::Field_Sigma) == kit::Field_Disabled;
    const bool single = kit::Field_State(res::Field_Angle) == kit::Field_Disabled &&
                        kit::Field_State(res::Field_Fwhm) == kit::Field_Disabled &&
                        kit::Field_State(res::Label_Sigma) == kit::Field_Enabled;
    EXPECT_NE(powder, single);
    return powder;
}

// Does the start-up up to the filled settings: kit, window, start values, command line. It does
// not load the dialog; the caller does that with the settings returned.
Sgprobe_Settings Started(const std::vector<std::string>& args = {})
{
    std::vector<std::string> words = {"Sgprobe"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken after words has its final size. A later insert could move the strings
    // and leave argv pointing at freed storage.
    for (std::string& w : words) argv.push_back(w.data());
    kit::WInitialise(static_cast<int>(argv.size()), argv.data());
    kit::Window_Options o;
    kit::WindowOpen(o);
    Sgprobe_Settings s;
    Init_Sgprobe(s);
    // An EXPECT, since gtest's ASSERT macros return without a value and do not compile in a
    // function that returns settings.
    EXPECT_EQ(Start_From_Command_Line(s), "");
    return s;
}

TEST(Sgprobe_Dialog, StartValuesFillTheDialog)
{
    Session session("sgprobe_start_values");
    Sgprobe_Settings s = Started();
    EXPECT_EQ(s.Os_Tag, "UNIX");
    // The working folder ends in a slash, which current_path() does not give.
    EXPECT_EQ(s.Work_Dir, fs::current_path().string() + "/");
    Load_Sgprobe_Dialog(s);
    EXPECT_EQ(Option(res::List_System), 1);
    EXPECT_EQ(Option(res::List_Format), 1);
    EXPECT_FALSE(Powder_State_Shown());
    // The threshold is written in a column of eight with two decimals, the sigma without padding.
    // The comparisons are on the exact text, so a change of either format shows here.
    EXPECT_EQ(Field(res::Field_Threshold), "    3.00");
    EXPECT_EQ(Field(res::Field_Sigma), "3.00");
    EXPECT_EQ(Field(res::Field_Cell), "");
    bool on = false;
    kit::WDialogGetCheckBox(res::Box_Centred, on);
    EXPECT_TRUE(on);
    // Exit before any run writes nothing to an information window.
    Push(res::Button_Exit);
    // Exit ends the loop by itself and unloads the dialog, so no close request is queued behind
    // it.
    Serve_Sgprobe_Dialog(s);
    EXPECT_FALSE(mb::Info_Window_Open());
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Sgprobe));
}

TEST(Sgprobe_Dialog, KeywordFileFillsTheDialog)
{
    Session session("sgprobe_keywords");
    // The system letter is given in lower case and still selects entry 2. HKL_ 2 alone would
    // select entry 3, but POWD is there too and the list shows entry 4.
    bremtok_test::Write_File("job/job.kvf", "TITL  Iron oxalate\nSYST o\nCENT n\nCELL 7.134 9.271 11.482 90 104.37 90\n"
                                            "LAMB 1.5406\nFILE /data/p21c.hkl\nPOWD\nHKL_ 2\nANGM 55\nDFWH 2\nTHRE 2.5\n");
    const fs::path start = fs::current_path();
    // The word has a folder and no extension: job/job finds job/job.kvf, its folder becomes the
    // current one, and the code is the bare name.
    Sgprobe_Settings s = Started({"job/job"});
    EXPECT_EQ(fs::current_path(), start / "job");
    EXPECT_EQ(s.Code, "job");
    Load_Sgprobe_Dialog(s);
    EXPECT_EQ(Field(res::Field_Code), "job");
    EXPECT_EQ(Field(res::Field_Title), "Iron oxalate");
    // Six columns of eight characters: the lengths with four decimals, the angles with three.
    // 7.134 becomes two blanks and 7.1340.
    EXPECT_EQ(Field(res::Field_Cell), "  7.1340  9.2710 11.4820  90.000 104.370  90.000");
    EXPECT_EQ(Field(res::Field_Lambda), "1.5406");
    EXPECT_EQ(Field(res::Field_File), "/data/p21c.hkl");
    EXPECT_EQ(Option(res::List_System), 2);
    EXPECT_EQ(Option(res::List_Format), 4);
    EXPECT_TRUE(Powder_State_Shown());
    EXPECT_EQ(Field(res::Field_Threshold), "    2.50");
    // Starts as true, so that the false expected below has to come from the check box, which CENT
    // n cleared.
    bool on = true;
    kit::WDialogGetCheckBox(res::Box_Centred, on);
    EXPECT_FALSE(on);
    // The start moved the current folder of the whole process, so the test goes back to where it
    // began.
    fs::current_path(start);
}

// POWD alone opens the powder list, its fields showing the job's values as written.
TEST(Sgprobe_Dialog, PowderAloneOpensThePowderListWithTheJobsValues)
{
    Session session("sgprobe_powd_alone");
    bremtok_test::Write_File("a.kvf", "SYST O\nPOWD\nLAMB 1.54056\nANGM 90\nDFWH 2.5\n");
    Sgprobe_Settings s = Started({"a.kvf"});
    Load_Sgprobe_Dialog(s);
    EXPECT_EQ(Option(res::List_Format), res::Powder_Entry);
    EXPECT_TRUE(Powder_State_Shown());
    EXPECT_EQ(Field(res::Field_Lambda), "1.54056");
    // A whole number gains a decimal: ANGM 90 shows as 90.0, while 1.54056 and 2.5 keep their
    // digits.
    EXPECT_EQ(Field(res::Field_Angle), "90.0");
    EXPECT_EQ(Field(res::Field_Fwhm), "2.5");
    // A format given for single-crystal data does not outweigh it.
    bremtok_test::Write_File("b.kvf", "SYST O\nHKL_ 1\nPOWD\n");
    // Started returns new settings, so the POWD of a.kvf does not carry over; the powder entry has
    // to come from b.kvf itself.
    s = Started({"b.kvf"});
    Load_Sgprobe_Dialog(s);
    EXPECT_EQ(Option(res::List_Format), res::Powder_Entry);
    bremtok_test::Write_File("c.kvf", "SYST O\nHKL_ 1\n");
    s = Started({"c.kvf"});
    Load_Sgprobe_Dialog(s);
    // The same HKL_ 1 without POWD: entry 2, with the single-crystal group enabled. This shows
    // that POWD made the difference above.
    EXPECT_EQ(Option(res::List_Format), 2);
    EXPECT_FALSE(Powder_State_Shown());
}

TEST(Sgprobe_Dialog, FormatListSwitchesTheGroups)
{
    Session session("sgprobe_format_list");
    Sgprobe_Settings s = Started();
    Load_Sgprobe_Dialog(s);
    // The user picks the powder entry: its field change names the list left and entered.
    kit::script::Choose_Option(res::Dialog_Sgprobe, res::List_Format, 4);
    Push(12345);  // an unknown button is ignored
    // A message with default members addresses the main window, so this close request ends the
    // loop. Compare the information window's close box, which needs that window's handle in win.
    kit::script::Queue(kit::Close_Request, kit::Message{});
    Serve_Sgprobe_Dialog(s);
    // The loop itself carries the list's choice into the settings; no Run was pushed.
    EXPECT_TRUE(s.Powder_Data);
    // The close box unloaded the dialog; load it again to see the states the loop left.
    Load_Sgprobe_Dialog(s);
    kit::script::Choose_Option(res::Dialog_Sgprobe, res::List_Format, 2);
    kit::script::Queue(kit::Close_Request, kit::Message{});
    Serve_Sgprobe_Dialog(s);
    EXPECT_FALSE(s.Powder_Data);
    // Entry 2 is stored as format 1, since the stored format counts from 0.
    EXPECT_EQ(s.Hkl_Format, 1);
}

TEST(Sgprobe_Dialog, TheSettingsTakeNoNegativeValueInTheirGroupsAndTheSigmaSpins)
{
    Session session("sgprobe_settings_fields");
    Sgprobe_Settings s = Started();
    Load_Sgprobe_Dialog(s);
    // 1012 and 1027 accept 0 and up: a negative value typed is refused, the field as it was.
    struct Typed {
        const char* text;
        float held;
    };
    // The cases build on one another. The field starts at 3.00; -2.5 is refused and leaves 3.0,
    // 4.5 is taken, and 0 shows that the bound itself is allowed.
    for (const Typed& t : {Typed{"-2.5", 3.0f}, Typed{"4.5", 4.5f}, Typed{"0", 0.0f}}) {
        kit::script::Type(res::Dialog_Sgprobe, res::Field_Threshold, t.text);
        kit::WDialogSelect(res::Dialog_Sgprobe);
        // A value the field cannot hold, so a read that sets nothing fails the comparison instead
        // of passing by chance.
        float v = -1;
        kit::WDialogGetReal(res::Field_Threshold, v);
        EXPECT_FLOAT_EQ(v, t.held) << t.text;
    }
    // The sigma is a spin field: its arrows step it, never below 0.
    for (const auto& [steps, value] : {std::pair{1, 4.0f}, std::pair{-9, 0.0f}}) {
        // One step up takes the start value 3 to 4, so a step is 1. Nine steps down from there
        // would give -5, and the field stops at 0.
        kit::script::Step_Spinner(res::Dialog_Sgprobe, res::Field_Sigma, steps);
        kit::WDialogSelect(res::Dialog_Sgprobe);
        float v = -1;
        kit::WDialogGetReal(res::Field_Sigma, v);
        EXPECT_FLOAT_EQ(v, value) << steps;
    }
    // Samples of each group box, with Run as the field that stands in none, for which the kit
    // gives 0.
    const std::pair<int, int> framed[] = {{res::Field_Code, res::Group_General}, {res::Box_Centred, res::Group_General},
                                          {res::List_Format, res::Group_File},   {res::Field_Sigma, res::Group_Setting},
                                          {res::Field_Fwhm, res::Group_Setting}, {res::Button_Run, 0}};
    for (const auto& [field, box] : framed) EXPECT_EQ(kit::script::Group_Box_Of(res::Dialog_Sgprobe, field), box) << field;
}

TEST(Sgprobe_Dialog, RunRefusesBadFields)
{
    Session session("sgprobe_bad_fields");
    Sgprobe_Settings s = Started();
    Load_Sgprobe_Dialog(s);
    // Five numbers where a cell needs six. The file name is filled in next, so that the cell is
    // the one thing wrong.
    kit::script::Type(res::Dialog_Sgprobe, res::Field_Cell, "5 5 5 90 90");
    kit::script::Type(res::Dialog_Sgprobe, res::Field_File, "x.hkl");
    EXPECT_FALSE(Get_Settings_From_Dialog(s));
    EXPECT_EQ(s.Run_Error, 1);
    // The cell is mended before the wavelength is broken, and the wavelength before the file name,
    // so each refusal has a single cause.
    kit::script::Type(res::Dialog_Sgprobe, res::Field_Cell, "5 5 5 90 90 90");
    kit::script::Type(res::Dialog_Sgprobe, res::Field_Lambda, "abc");
    EXPECT_FALSE(Get_Settings_From_Dialog(s));
    kit::script::Type(res::Dialog_Sgprobe, res::Field_Lambda, "1.5");
    // A name of blanks counts as no name.
    kit::script::Type(res::Dialog_Sgprobe, res::Field_File, " ");
    EXPECT_FALSE(Get_Settings_From_Dialog(s));
    kit::script::Type(res::Dialog_Sgprobe, res::Field_File, "x.hkl");
    EXPECT_TRUE(Get_Settings_From_Dialog(s));
    // A successful read also clears the error that the refusals set.
    EXPECT_EQ(s.Run_Error, 0);
    // Three refusals, three boxes in that order; the fourth, successful call adds none.
    EXPECT_EQ(Box_Texts(), (std::vector<std::string>{"Bad Cell Parameters!",
                                                     "Please, Check your Input Information. Try again!",
                                                     "Please, Check your Input Information. Try again!"}));
    EXPECT_EQ(kit::script::Boxes()[1].title, "Warning Message");
}

TEST(Sgprobe_Dialog, BrowseRunExitOnAPowderList)
{
    Session session("sgprobe_browse_powder");
    // The list lies in another folder, as a chooser gives it: its path is kept, and the
    // listing goes to that folder.
    const fs::path start = fs::current_path();
    fs::create_directories(start / "lists");
    fs::copy_file(Fixture("p21c_powder.hkl"), start / "lists" / "p21c_powder.hkl");
    Sgprobe_Settings s = Started();
    Load_Sgprobe_Dialog(s);
    // The answer is laid ready before the loop runs, because the chooser opens inside the loop
    // when Browse is served. Run then works on what Browse put into the form.
    kit::script::Answer(kit::Common_OK, (start / "lists" / "p21c_powder.hkl").string());
    Push(res::Button_Browse);
    Push(res::Button_Run);
    Push(res::Button_Exit);
    Serve_Sgprobe_Dialog(s);
    // The text after << is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Box_Texts().empty()) << Box_Texts().front();
    EXPECT_EQ(s.Code, "p21c_powder");
    EXPECT_EQ(s.Hkl_File, (start / "lists" / "p21c_powder.hkl").string());
    EXPECT_FLOAT_EQ(s.Wavelength, 1.5406f);
    EXPECT_TRUE(s.Powder_Data);
    EXPECT_EQ(s.Syst_Letter, 'M');
    // The listing takes the list's base name and folder, not the folder the program was started
    // in.
    EXPECT_FALSE(fs::exists(start / "p21c_powder.spg"));
    const auto listing = bremtok_test::Lines_Of(bremtok_test::Read_File(start / "lists" / "p21c_powder.spg"));
    ASSERT_GT(listing.size(), 30u);
    EXPECT_NE(std::find(listing.begin(), listing.end(),
                        "     Number(IT)      Hermann-Mauguin Symbol     Hall Symbol         Merit "), listing.end());
    // The information window has the run's lines and the closing lines, unwrapped in a fixed font.
    ASSERT_TRUE(mb::Info_Window_Open());
    const std::string info = kit::Edit_Text(mb::Info_Window_Handle());
    EXPECT_NE(info.find(" => Title of the hkl file: Pattern of a random P 1 21/c 1 structure"), std::string::npos);
    EXPECT_NE(info.find("\r\n => LIST OF POSSIBLE SPACE GROUPS, a total of"), std::string::npos);
    EXPECT_TRUE(info.ends_with("\r\n Program finished OK!\r\n\r\n"));
    const auto view = kit::script::Look_At_Editor(mb::Info_Window_Handle());
    EXPECT_TRUE(view.fixed_pitch);
    // As many lines on screen as in the text means that no line was wrapped.
    EXPECT_EQ(view.lines, view.visual_lines);
}

TEST(Sgprobe_Dialog, BrowseReadsAListsHeader)
{
    // One list file and what the form shows after browsing it; an empty cell means that the field
    // stays empty.
    struct Header_Case {
        const char* name;
        const char* text;
        int format;
        const char* lambda;
        const char* cell;
        int system;
    };
    // The cell is looked for after the wavelength, so in the second case CELL on the left is
    // missed while 0.7 is still read. In the third the group ends at the arrow: P n m a is
    // orthorhombic, entry 2. Q 9 is no group, so the fourth case leaves the system alone.
    const Header_Case cases[] = {
        {"powder with wavelength and cell", "Pattern of x  Lambda: 1.5406  CELL: 5.1 6.2 7.3 90 95 90\n12\n", 4,
         "1.5406", "5.1 6.2 7.3 90 95 90", 6},
        {"cell before the wavelength is not found", "Pattern CELL: 5 6 7 90 90 90 Lambda: 0.7\n12\n", 4, "0.7",
         "", 6},
        {"single crystal with a group", "h k l I sigma\n12  SPGr: P n m a <- rest\n", 1, "0.0", "", 2},
        {"a group not read leaves the system", "x\n12  SPGr: Q 9 <-\n", 1, "0.0", "", 6},
    };
    for (const Header_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session("sgprobe_browse_header");
        bremtok_test::Write_File("list.hkl", c.text);
        Sgprobe_Settings s = Started();
        Load_Sgprobe_Dialog(s);
        // Entry 6 is put in first as a marker. Just the case with a readable group may change it,
        // to 2; had the list kept its start entry 1, an unwanted reset to it would go unseen.
        kit::WDialogPutOption(res::List_System, 6);
        kit::script::Answer(kit::Common_OK, (fs::current_path() / "list.hkl").string());
        // Called directly, not through the loop, so the dialog stays loaded and its fields can be
        // read afterwards.
        Browse_Reflection_File(s);
        EXPECT_EQ(Option(res::List_Format), c.format);
        EXPECT_EQ(Powder_State_Shown(), c.format == 4);
        EXPECT_EQ(Field(res::Field_Lambda), c.lambda);
        EXPECT_EQ(Field(res::Field_Cell), c.cell);
        EXPECT_EQ(Option(res::List_System), c.system);
        EXPECT_EQ(Field(res::Field_Code), "list");
    }
}

TEST(Sgprobe_Dialog, BrowseCifsGiveSystemCellAndWavelength)
{
    struct Cif_Case {
        const char* file;
        int system;
        const char* lambda;
        const char* cell_start;
    };
    // The first file's cell is checked just for its two leading blanks, the second's in full:
    // lengths in 17 columns with five decimals, angles in 10 with four.
    const Cif_Case cases[] = {{"Cod_2100513.cif", 1, "1.5403", "  "}, {"cu3182sup1.cif", 2, "0.71073", "          7.20570         11.07920         41.23460   90.0000   90.0000   90.0000"}};
    for (const Cif_Case& c : cases) {
        SCOPED_TRACE(c.file);
        Session session(std::string("sgprobe_browse_") + c.file);
        Sgprobe_Settings s = Started();
        Load_Sgprobe_Dialog(s);
        // Neither file is expected to give entry 6, so the system read below must come from the
        // CIF.
        kit::WDialogPutOption(res::List_System, 6);
        kit::script::Answer(kit::Common_OK, std::string(BREMTOK_SOURCE) + "/tests/structure/fixtures/" + c.file);
        Browse_Reflection_File(s);
        EXPECT_TRUE(s.Cif_Input);
        EXPECT_EQ(Option(res::List_System), c.system);
        EXPECT_EQ(Option(res::List_Format), 3);
        EXPECT_EQ(Field(res::Field_Lambda), c.lambda);
        // Compares as many characters as the case gives; a shorter field gives a shorter substring
        // and fails.
        EXPECT_EQ(Field(res::Field_Cell).substr(0, std::string(c.cell_start).size()), c.cell_start);
        // A .hkl chosen afterwards clears the CIF mark.
        kit::script::Answer(kit::Common_OK, Fixture("p21c_fixed.hkl"));
        // The second Browse works on the same settings, so a mark left over from the CIF would
        // show here.
        Browse_Reflection_File(s);
        EXPECT_FALSE(s.Cif_Input);
        EXPECT_EQ(Option(res::List_Format), 1);
    }
}

TEST(Sgprobe_Dialog, TooFewGoodReflectionsEndOnlyTheTest)
{
    Session session("sgprobe_too_few");
    // Of these two reflections just the second counts as good: the first has an intensity no
    // larger than its sigma. One good reflection is too few for the test.
    bremtok_test::Write_File("weak.hkl", "   1   0   0    1.00    1.00\n   0   1   0  100.00    1.00\n");
    bremtok_test::Write_File("w.kvf", "CELL 5 5 5 90 90 90\nFILE weak.hkl\n");
    Sgprobe_Settings s = Started({"w"});
    Load_Sgprobe_Dialog(s);
    // The loop goes on after the box: a second Run shows it again.
    Push(res::Button_Run);
    Push(res::Button_Run);
    Push(res::Button_Exit);
    Serve_Sgprobe_Dialog(s);
    const std::string box = "Too few GOOD reflections! \r\nHumm..., re-measure your crystal!";
    EXPECT_EQ(Box_Texts(), (std::vector<std::string>{box, box}));
    EXPECT_EQ(kit::script::Boxes()[0].icon, kit::Icon_Stop);
    EXPECT_EQ(kit::script::Boxes()[0].buttons, kit::Box_OK);
    // The listing exists although the test stopped, unlike the case of a missing reflection file,
    // which leaves none.
    EXPECT_TRUE(fs::exists("w.spg"));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Sgprobe));
}

// A Run on a file that gives no reflection says which file and line, in an error box, and the
// listing of the run before stays as it was.
TEST(Sgprobe_Dialog, AnUnreadableFileKeepsTheLastListing)
{
    Session session("sgprobe_unreadable");
    fs::copy_file(Fixture("p21c_fixed.hkl"), "p21c_fixed.hkl");
    // The heading stands where the first reflection is expected, so the reading fails at its first
    // item.
    bremtok_test::Write_File("bad.hkl", "h k l I sigma\n   1   1   1    1.00    1.0\n");
    bremtok_test::Write_File("u.kvf", "CELL 7.134 9.271 11.482 90 104.37 90\nFILE p21c_fixed.hkl\n");
    Sgprobe_Settings s = Started({"u"});
    Load_Sgprobe_Dialog(s);
    Push(res::Button_Run);
    // No Exit is queued: the empty queue ends the loop and unloads the dialog, hence the second
    // load before the next Run.
    Serve_Sgprobe_Dialog(s);
    ASSERT_TRUE(Box_Texts().empty()) << Box_Texts().front();
    const std::string listing = bremtok_test::Read_File("u.spg");
    // Makes sure the first run gave a real listing; comparing two empty texts at the end would
    // prove nothing.
    ASSERT_NE(listing.find("P 1 21/c 1"), std::string::npos);
    Load_Sgprobe_Dialog(s);
    kit::script::Type(res::Dialog_Sgprobe, res::Field_File, "bad.hkl");
    Push(res::Button_Run);
    Push(res::Button_Exit);
    Serve_Sgprobe_Dialog(s);
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"Error in reflection file bad.hkl, line 1, item 1 (h): \"h\" is not a number "
                                                    "(h, k, l in 3i4, intensity and sigma in 2f8.2)"});
    EXPECT_EQ(kit::script::Boxes()[0].buttons, kit::Box_OK);  // no question it does not explain
    // The whole text is compared, so a listing emptied or begun anew by the failed Run is noticed,
    // not just a deleted one.
    EXPECT_EQ(bremtok_test::Read_File("u.spg"), listing);
}

// The program's window holds its form: no empty window stands behind it, and Run and Exit act.
TEST(Sgprobe_Dialog, TheFormIsTheMainWindowsContent)
{
    Session session("sgprobe_client");
    fs::copy_file(Fixture("p21c_fixed.hkl"), "p21c_fixed.hkl");
    bremtok_test::Write_File("c.kvf", "CELL 7.134 9.271 11.482 90 104.37 90\nFILE p21c_fixed.hkl\n");
    std::string name = "Sgprobe", word = "c";
    char* argv[] = {name.data(), word.data()};
    // Opens the kit and the window through the program's own function, where Started does it by
    // hand; the remaining start steps therefore follow here one by one.
    Open_Sgprobe_Window(2, argv);
    // The form is already the window's content before Load_Sgprobe_Dialog fills it.
    EXPECT_EQ(kit::script::Client_Dialog(), res::Dialog_Sgprobe);
    Sgprobe_Settings s;
    Init_Sgprobe(s);
    ASSERT_EQ(Start_From_Command_Line(s), "");
    Load_Sgprobe_Dialog(s);
    EXPECT_EQ(Field(res::Field_File), "p21c_fixed.hkl");
    Push(res::Button_Run);
    Push(res::Button_Exit);
    Serve_Sgprobe_Dialog(s);
    EXPECT_TRUE(Box_Texts().empty());
    EXPECT_TRUE(fs::exists("c.spg"));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Sgprobe));
}

// A missing reflection file, and a folder of that name, each said as what it is; no listing.
TEST(Sgprobe_Dialog, MissingReflectionFileMakesNoListing)
{
    const struct {
        const char* file;
        bool folder;
        const char* box;
    } cases[] = {{"none", false, "Sorry, not found the reflection file none.hkl"},
                 {"adir", true, "adir.hkl is a directory, not a file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Session session("sgprobe_missing_file");
        // A folder named adir.hkl does exist, so a check for existence alone would let it pass as
        // a reflection file.
        if (c.folder) fs::create_directory(std::string(c.file) + ".hkl");
        // FILE gives the name without its extension; the boxes show that .hkl was added to it.
        bremtok_test::Write_File("m.kvf", std::string("CELL 5 5 5 90 90 90\nFILE ") + c.file + "\n");
        Sgprobe_Settings s = Started({"m"});
        Load_Sgprobe_Dialog(s);
        Push(res::Button_Run);
        Push(res::Button_Exit);
        Serve_Sgprobe_Dialog(s);
        EXPECT_EQ(Box_Texts(), std::vector<std::string>{c.box});
        EXPECT_FALSE(fs::exists("m.spg"));
    }
}

TEST(Sgprobe_Dialog, InfoWindowCloseBoxClosesOnlyIt)
{
    Session session("sgprobe_info_close");
    fs::copy_file(Fixture("p21c_fixed.hkl"), "p21c_fixed.hkl");
    bremtok_test::Write_File("i.kvf", "CELL 7.134 9.271 11.482 90 104.37 90\nFILE p21c_fixed.hkl\n");
    Sgprobe_Settings s = Started({"i"});
    Load_Sgprobe_Dialog(s);
    Push(res::Button_Run);
    Serve_Sgprobe_Dialog(s);  // the empty queue ends as the main window's close box
    EXPECT_TRUE(Box_Texts().empty());
    ASSERT_TRUE(mb::Info_Window_Open());
    // The handle is fetched while the window is open, as it is needed after the close to ask
    // whether that window is gone.
    const int info = mb::Info_Window_Handle();
    EXPECT_NE(kit::Edit_Text(info).find("        14                   P 1 21/c 1"), std::string::npos);
    Load_Sgprobe_Dialog(s);
    kit::Message close;
    // Naming the information window directs the close to it; with the default win the request
    // would end the loop.
    close.win = info;
    kit::script::Queue(kit::Close_Request, close);
    Push(res::Button_Exit);
    Serve_Sgprobe_Dialog(s);
    EXPECT_FALSE(kit::Window_Is_Open(info));
    EXPECT_FALSE(mb::Info_Window_Open());
    // Exit came after the close box: the loop went on, and wrote to no window.
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Sgprobe));
}

// Help opens the manual a suite folder holds, else the suite's own page (also without a suite
// folder, where it once did nothing).
TEST(Sgprobe_Dialog, HelpOpensTheManualOrTheSuitesPage)
{
    Session session("sgprobe_help");
    const fs::path suite = fs::absolute("suite");
    fs::create_directories(suite / "Html");
    // The temporary stream is closed at the end of this statement, so the page is complete on disk
    // before Help looks for it.
    std::ofstream(suite / "Html" / "sgprobe.html") << "<html></html>\n";
    const fs::path empty = fs::absolute("empty_suite");
    fs::create_directories(empty);
    std::vector<std::string> helps;
    // Three rounds: no suite folder set, a folder without the manual, and a folder with it.
    for (const char* dir : {"", empty.c_str(), suite.c_str()}) {
        if (*dir) setenv("BREMTOK", dir, 1);
        else unsetenv("BREMTOK");
        Sgprobe_Settings s = Started();
        // The variable is needed during start-up alone. Removing it here shows that Help uses what
        // was taken then, and keeps it from later rounds and tests.
        unsetenv("BREMTOK");
        // The kit's record of calls grows over the rounds, so the search starts at its present
        // length and cannot find an earlier round's help call.
        const std::size_t before = kit::script::Calls().size();
        Load_Sgprobe_Dialog(s);
        Push(res::Button_Help);
        Serve_Sgprobe_Dialog(s);
        const auto& calls = kit::script::Calls();
        std::string help;
        for (std::size_t c = before; c < calls.size(); ++c)
            if (calls[c].rfind("help ", 0) == 0) help = calls[c];
        // A round that opened no help adds an empty string, which keeps the three results in step
        // with the three folders and fails the checks below.
        helps.push_back(help);
    }
    ASSERT_EQ(helps.size(), 3u);
    EXPECT_NE(helps[0].find("docs/programs/sgprobe.md"), std::string::npos) << helps[0];
    EXPECT_NE(helps[1].find("docs/programs/sgprobe.md"), std::string::npos) << helps[1];
    EXPECT_EQ(helps[2], "help " + (suite / "Html" / "sgprobe.html").string());
}

// A keyword file the program cannot work from ends it: the refusal in a box of one OK (which asks
// nothing), a stop titled by the program, a file that does not open or read an error box.
TEST(Sgprobe_Dialog, ProgramEndsOnABadKeywordFile)
{
    // One start that must fail. An empty file name means that nothing is written and the program
    // is started with the word z.
    struct End_Case {
        const char* file;
        std::string text;
        const char* box;
        const char* title;
    };
    // The binary text is given its length, 7 + 7 + 5 = 19 bytes, because a plain literal would end
    // at the zero byte. In the cut file CELL has five values, 5 6 7 90 9, so the sixth, gamma, is
    // the one reported.
    const End_Case cases[] = {{"x.kvf", "SYST x\n", "Illegal crystal system: X", "Sgprobe"},
                              {"y.kvf", "SYST\n", "Crystallographic system was undefined! (the SYST line of y.kvf gives no letter)", "Sgprobe"},
                              {"p21c.kvf", "TITL p21c\nSYST m\nCELL NaN 9.271 11.482 90 104.37 90\n",
                               "Error reading CELL: p21c.kvf, line 3, item 1 (a): \"NaN\" is not a finite number", "Sgprobe"},
                              {"", "", "The file z.kvf does not exist", "Error Message"},
                              // Bytes of no text name the file, not an empty form.
                              {"b.kvf", std::string("TITL b\nSYST O\n\x01\x7f\0\xff\n", 19),
                               "The file b.kvf is not a text file (line 3 holds the byte 0x01, of no text)", "Error Message"},
                              // A value of the last line cut with the file: the cut said under the refusal.
                              {"c.kvf", "SYST O\nCELL 5 6 7 90 9", "Error reading CELL: c.kvf, line 2: \"5 6 7 90 9\" ends before item 6 (gamma)\n"
                                                               "The file c.kvf ends inside its line 2, \"CELL 5 6 7 90 9\", which has no line end: the file was cut", "Sgprobe"}};
    for (const End_Case& c : cases) {
        SCOPED_TRACE(c.box);
        Session session("sgprobe_bad_keywords");
        if (*c.file) bremtok_test::Write_File(c.file, c.text);
        std::string word = *c.file ? c.file : "z";
        std::string name = "Sgprobe";
        char* argv[] = {name.data(), word.data()};
        // Runs the whole program; the value 1 tells the caller that it ended on an error.
        EXPECT_EQ(Sgprobe_Main(2, argv), 1);
        EXPECT_EQ(Box_Texts(), std::vector<std::string>{c.box});
        // An ASSERT, since the lines after it index the first box.
        ASSERT_EQ(kit::script::Boxes().size(), 1u);
        EXPECT_EQ(kit::script::Boxes()[0].buttons, kit::Box_OK);
        EXPECT_EQ(kit::script::Boxes()[0].title, c.title);
    }
}

// Each push button of the form acts, on a job that names a reflection file: Browse asks for a
// file, Run lists, Exit ends the program.
TEST(Sgprobe_Dialog, EveryButtonOfTheFormActs)
{
    Session session("sgprobe_walk");
    const fs::path home = fs::current_path();
    Sgprobe_Settings s;
    // Puts back whatever a press may have changed: folder, script, information window, files and
    // settings. The dialogs are registered after the reset, and both come before the start and the
    // load that need them.
    const auto prepare = [&] {
        fs::current_path(home);
        kit::script::Reset();
        kit::Register_Dialogs(res::Dialogs);
        mb::Close_Info_Window();
        // Overwriting is allowed because the copy of an earlier call still lies in the folder, and
        // copy_file would otherwise throw.
        fs::copy_file(Fixture("pnma_weak.hkl"), "pnma_weak.hkl", fs::copy_options::overwrite_existing);
        bremtok_test::Write_File("job.kvf", "TITL weak\nSYST O\nCELL 7.412 5.917 9.338 90 90 90\nFILE pnma_weak.hkl\nHKL_ 0\n");
        s = Started({"job.kvf"});
        Load_Sgprobe_Dialog(s);
    };
    // Presses one button, serves the loop and returns whether the button ended it. Exit leaves the
    // loop before the close request is taken, so the request is still queued and the result is
    // true; after Browse or Run the loop takes it, and the result is false.
    const auto press = [&](int button) {
        kit::script::Click(res::Dialog_Sgprobe, button);
        // Served as the loop serves it; a close request behind it ends the loop if the button did not.
        kit::script::Queue(kit::Close_Request, kit::Message{});
        Serve_Sgprobe_Dialog(s);
        int kind = 0;
        kit::Message m;
        return kit::WMessagePeek(kind, m) && kind == kit::Close_Request;
    };
    const auto walked = form_walk::Walk_Buttons(res::Dialog_Sgprobe, prepare, press, home);
    // The walk finds Browse, Run and Exit, the three the rows below account for.
    EXPECT_EQ(walked.size(), 3u);
    EXPECT_EQ(bremtok_test::Idle_Items(walked), std::vector<std::string>{});
    // Each button's answer in the form, its dialog or file, or the end.
    {
        using namespace bremtok_test;
        // Browse must open the file chooser of that title, Run must write job.spg, named after
        // job.kvf, and Exit must end the program.
        const Expected_Outcome rows[] = {Selector(res::Button_Browse, "file Load Reflections File"), Writes(res::Button_Run, "job.spg"),
                               Ends(res::Button_Exit)};
        Expect_Outcomes("Sgprobe", "job.kvf started", walked, rows);
    }
    fs::current_path(home);
}

}  // namespace
