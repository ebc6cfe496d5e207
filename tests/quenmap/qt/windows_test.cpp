// Quenmap on real widgets (the offscreen platform): each registered dialog as its resource lays
// it out, with a picture kept in the test's output; the main window's tool bar and its tips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "fourier/gui/graphics_window.h"
#include "fourier/gui/input_dialog.h"
#include "fourier/gui/main_window.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/run_fourier.h"
#include "fourier/gui/settings.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "quenmap/analytic_map.h"
#include "resources/quenmap/dialogs.h"
#include "resources/quenmap/graphics_tool_bars.h"
#include "resources/quenmap/input_dialog.h"
#include "resources/quenmap/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;

// Collects the field ids of the template with this id in the order the template lists them, as the
// expected side of the Field_Order comparisons. An id that no template carries gives an empty
// list, so the caller sees it as a mismatch with the fields on screen and not as an error here.
std::vector<int> Resource_Order(int dialog)
{
    std::vector<int> ids;
    for (const kit::Dialog_Template& d : res::Dialogs)
        if (d.id == dialog)
            for (const auto& f : d.fields) ids.push_back(f.id);
    return ids;
}

// Starts the program anew for each test. The working folder and HOME are set before Start_Up, so
// that what it looks up through them comes from the test's folder and not from the user's. SetUp's
// own reset covers the map model only; a test that needs Main_State cleared must assign it and
// start up again, as OpenStartsInTheWorkingFolder does.
class Qt_Quenmap : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        dir_ = kit_tests::Test_Directory("quenmap_qt");
        fs::current_path(dir_);
        setenv("HOME", dir_.c_str(), 1);
        q::Reset_Map_Model();
        q::Start_Up(0, nullptr);
        kit::script::Settle();
    }
    void TearDown() override { kit::script::Reset(); }
    fs::path dir_;
};

// Goes through the dialogs one after another and notes their ids in opened, which is compared at
// the end with the ids in res::Dialogs. A dialog added to that table without a check here
// therefore fails the test.
TEST_F(Qt_Quenmap, EveryDialogAsItsResourceLaysItOut)
{
    const fs::path pictures = kit_tests::Test_Directory("quenmap_dialogs");
    std::set<int> opened;
    // About: modal, its texts put in, ended by its OK.
    kit::Message ok;
    ok.win = res::Dialog_About;
    ok.value1 = 1;
    // Queued before the dialog opens, because a modal dialog keeps Show_About from returning until
    // something ends it.
    kit::script::Queue(kit::Push_Button, ok);
    q::Show_About();
    EXPECT_EQ(kit::Exit_State(), kit::Common_OK);
    ASSERT_TRUE(kit::Dialog_Is_Loaded(res::Dialog_About));
    // The OK ended the dialog but left it loaded, so it is shown once more, not modal this time,
    // to have its layout read.
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_About), Resource_Order(res::Dialog_About));
    EXPECT_EQ(kit::script::Field_Beside(res::Dialog_About, "Version"), res::About_Version);
    EXPECT_EQ(kit::script::Field_Beside(res::Dialog_About, "Date"), res::About_Date);
    std::string version;
    // The call names a field but no dialog, so it relies on About being the current one; it has to
    // come before the unload.
    kit::WDialogGetString(res::About_Version, version);
    EXPECT_EQ(version, "04.06");
    kit_tests::Expect_Dialog_Fits(res::Dialog_About);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_About, (pictures / "dialog_113.png").string()));
    opened.insert(res::Dialog_About);
    kit::WDialogUnload(res::Dialog_About);
    // The running notice: modeless, its one text.
    kit::WDialogLoad(res::Dialog_Running);
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Running), kit::Modeless);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Running), Resource_Order(res::Dialog_Running));
    kit_tests::Expect_Dialog_Fits(res::Dialog_Running);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Running, (pictures / "dialog_107.png").string()));
    opened.insert(res::Dialog_Running);
    kit::WDialogUnload(res::Dialog_Running);
    // The input dialog as New opens it: the title beside its field, each tab's page holding its
    // page dialog, whose fields stand in their resource's order with each label beside its field.
    q::Load_Input_Dialog(std::nullopt);
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Input), kit::Semi_Modeless);
    EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Input, "Title"), res::Input_Title);
    opened.insert(res::Dialog_Input);
    for (std::size_t i = 0; i < std::size(res::Input_Pages); ++i) {
        const int page = res::Input_Pages[i];
        SCOPED_TRACE(page);
        // WDialogSetTab takes only the tab field's id, so the input dialog has to be made current
        // first, on every round.
        kit::WDialogSelect(res::Dialog_Input);
        kit::WDialogSetTab(res::Input_Tabs, page);
        kit::script::Settle();
        // Tabs are numbered from 1 and the table from 0: Input_Pages[0] is expected in tab 1.
        EXPECT_TRUE(kit::script::Tab_Page_Holds(res::Dialog_Input, res::Input_Tabs, static_cast<int>(i) + 1, page));
        EXPECT_EQ(kit::script::Field_Order(page), Resource_Order(page));
        for (const kit::Dialog_Template& d : res::Dialogs)
            if (d.id == page)
                for (std::size_t f = 0; f + 1 < d.fields.size(); ++f)
                    if (d.fields[f].kind == kit::Field_Kind::Label && d.fields[f + 1].caption.empty() &&
                        d.fields[f + 1].kind != kit::Field_Kind::Label && d.fields[f + 1].kind != kit::Field_Kind::Radio_Button) {
                        EXPECT_EQ(kit::script::Field_Beside(page, d.fields[f].caption), d.fields[f + 1].id) << d.fields[f].caption;
                        }
        // The fit and the picture are taken of the whole input dialog with this page in front, so
        // the page's id goes into the file name to keep one page from overwriting another.
        kit_tests::Expect_Dialog_Fits(res::Dialog_Input);
        EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Input, (pictures / ("dialog_116_" + std::to_string(page) + ".png")).string()));
        opened.insert(page);
    }
    q::Unload_Input_Dialog();
    std::set<int> registered;
    for (const kit::Dialog_Template& d : res::Dialogs) registered.insert(d.id);
    // Comparing whole sets works both ways: a registered dialog that was not opened fails, and so
    // does an opened one that is not registered.
    EXPECT_EQ(opened, registered);
}

TEST_F(Qt_Quenmap, TheToolBarHoldsTheCommandsWithTheirHintsAndPictures)
{
    // Every button shows its 16 x 16 picture; separators have none.
    std::vector<kit::script::Tool_Shown> expected;
    // An item with command 0 is a separator and is expected in its place with a 0 x 0 picture, so
    // a lost or moved separator fails the comparison just as a wrong button does.
    for (const kit::Tool_Item_Template& t : res::Tool_Bar_30101)
        expected.push_back({t.command, std::string(t.tip), t.command ? 16 : 0, t.command ? 16 : 0});
    EXPECT_EQ(kit::script::Tool_Bar(), expected);
    EXPECT_EQ(kit::Menu_Text(res::Cmd_Plot), "&Plot");
    // No map has been set in this test, so Plot is expected to be disabled (0), while printing a
    // file needs none and is enabled (1).
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Plot, kit::Item_Enabled), 0);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Print_File, kit::Item_Enabled), 1);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Title, kit::Item_Enabled), 0);  // in the greyed Edit pop-up
}

// A map's window at 640 x 480, resized to it as a user would: both bars show every button whole,
// each its 16 x 16 picture with its tip.
TEST_F(Qt_Quenmap, TheGraphicsToolBarsShowEveryButtonAt640By480)
{
    quenmap_test::Set_Map({7.0f, 5.0f, 6.0f}, {90.0f, 90.0f, 90.0f}, 12, 10, 4);
    q::Routines().Graphics_Window = q::Enter_Graphics_Window;  // the window as the loop starts it
    q::Dispatch_Command(res::Cmd_Plot);
    kit::script::Resize_Window(0, 640, 480);
    kit::script::Settle();
    // Stops the test here if a bar is missing, since the loop below asks for bars 1 and 2 by
    // number; bar 1 goes with bars[0].
    ASSERT_EQ(kit::script::Tool_Bar_Count(), 2);
    const std::span<const kit::Tool_Item_Template> bars[] = {res::Tool_Bar_30102, res::Tool_Bar_30103};
    for (int bar = 1; bar <= 2; ++bar) {
        std::vector<kit::script::Tool_Shown> expected;
        for (const kit::Tool_Item_Template& t : bars[bar - 1])
            expected.push_back({t.command, std::string(t.tip), t.command ? 16 : 0, t.command ? 16 : 0});
        EXPECT_EQ(kit::script::Tool_Bar(bar), expected) << bar;
    }
    // The comparisons above cover what the bars contain; this one covers whether the buttons can
    // be seen at this width, so an empty list is the pass.
    EXPECT_EQ(kit::script::Tool_Buttons_Out_Of_View(), std::vector<int>{});
    q::Leave_Graphics_Window();
}

// Returns a copy of the first list the given selector showed, counting selectors from 0 in the
// order they opened. A selector that never opened or listed nothing gives an empty list, so the
// caller's comparison fails without an index out of range.
std::vector<std::string> Listed(std::size_t selector)
{
    const auto& shown = kit::script::Selectors();
    return selector < shown.size() && !shown[selector].listed.empty() ? shown[selector].listed[0] : std::vector<std::string>{};
}

// One file of each extension in a folder: each selector lists what its filter names.
TEST_F(Qt_Quenmap, SelectorsListTheFilesTheirFiltersName)
{
    const fs::path folder = dir_ / "files";
    fs::create_directories(folder);
    for (const char* ext : {"inp", "bin", "asc", "map", "fou", "atm", "out", "fout", "pks", "txt"})
        std::ofstream(folder / (std::string("x.") + ext)) << "x\n";
    fs::current_path(folder);
    q::Main_State().Work_Dir = folder.string();
    kit::script::Look_At_Selectors();
    // Each call below opens one selector and gets its own Cancel, queued just before it. The order
    // of the calls is the order of the entries in expected and titles.
    kit::script::Answer(kit::Exit_Cancelled);
    q::Routines().Open_Input_File();
    kit::script::Answer(kit::Exit_Cancelled);
    q::View_Fourier_Output();
    kit::script::Answer(kit::Exit_Cancelled);
    q::Print_Fourier_Files();
    // Set again so that the two page selectors start in this folder whatever the calls above left
    // in Work_Dir.
    q::Main_State().Work_Dir = folder.string();
    q::Load_Input_Dialog(std::nullopt);
    kit::script::Answer(kit::Exit_Cancelled);
    q::Tab_Action(res::Page_Atoms, "button");
    kit::script::Answer(kit::Exit_Cancelled);
    q::Tab_Action(res::Page_Reflections, "button");
    q::Unload_Input_Dialog();
    kit::script::Answer(kit::Exit_Cancelled);
    q::Model().Input_File = "x.inp";
    q::Routines().Write_Input_File();
    const auto& shown = kit::script::Selectors();
    ASSERT_EQ(shown.size(), 6u);
    // x.pks and x.txt belong to no entry: they are there to show that the filters leave other
    // files out.
    const std::vector<std::vector<std::string>> expected = {
        {"x.asc", "x.bin", "x.inp", "x.map"}, {"x.fout", "x.out"}, {"x.fout", "x.inp", "x.out"}, {"x.atm"}, {"x.fou"}, {"x.inp"}};
    const char* titles[] = {"Load Input File", "Load Output Fourier File", "Print Fourier Files", "Load Atoms File",
                            "Load Reflections File", "Save Input Data"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(shown[i].title, titles[i]);
        EXPECT_EQ(Listed(i), expected[i]);
        // The first five selectors load or print a file that must exist; the sixth, at index 5,
        // saves and so accepts a new name.
        EXPECT_EQ(shown[i].existing_only, i < 5);
    }
}

// Started with no file, no settings and no tvk.set (a fresh HOME), File > Open's selector opens in
// the working folder, as it does again after a Cancel.
TEST_F(Qt_Quenmap, OpenStartsInTheWorkingFolder)
{
    const fs::path folder = dir_ / "fresh_start";
    fs::remove_all(folder);
    fs::create_directories(folder / ".bks");
    std::ofstream(folder / "job.inp") << "grid 8 8 8\n";
    fs::current_path(folder);
    setenv("HOME", folder.c_str(), 1);
    // SetUp has already started the program with another HOME. The state is cleared and Start_Up
    // run again only after the new folder and HOME are in place, so that nothing from the first
    // start decides where the selector opens.
    q::Main_State() = {};
    q::Start_Up(0, nullptr);
    kit::script::Settle();
    kit::script::Look_At_Selectors();
    for (int k = 0; k < 2; ++k) {
        kit::script::Answer(kit::Exit_Cancelled);
        kit::Message open;
        open.value1 = res::Cmd_Open;
        q::Serve_Message(kit::Menu_Select, open);
    }
    ASSERT_EQ(kit::script::Selectors().size(), 2u);
    EXPECT_EQ(Listed(0), std::vector<std::string>{"job.inp"});
    EXPECT_EQ(Listed(1), std::vector<std::string>{"job.inp"});
}

// The listing shows unwrapped in a fixed font, with a horizontal scroll bar.
TEST_F(Qt_Quenmap, TheListingShowsUnwrappedInAFixedFont)
{
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // viewer reads it. Its first line is 319 characters long, enough to tell wrapping from
    // scrolling.
    std::ofstream("job.fout") << " => Message Error: " << std::string(300, '=') << "\n a second line\n";
    q::Model().Input_File = "job.inp";
    q::View_Fourier_Output();
    const int viewer = q::Main_State().Output_Window;
    ASSERT_GT(viewer, 0);
    kit::script::Settle();
    const kit::script::Editor_View view = kit::script::Look_At_Editor(viewer);
    EXPECT_EQ(view.lines, 2);
    // With wrapping on, the long first line would take several rows and this count would exceed
    // the 2 lines of text.
    EXPECT_EQ(view.visual_lines, 2);
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_GT(view.horizontal_range, 0);
}

}  // namespace
