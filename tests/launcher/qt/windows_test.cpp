// The launcher on real widgets (the offscreen platform): each dialog as its resource lays it out,
// opened by the program's own call, with a picture kept in the test's output; the selector of
// "Search Input Files" listing the files of its seven kinds; the tool bar's pictures and tips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "launcher/commands.h"
#include "launcher/dimension_file.h"
#include "launcher/main_window.h"
#include "launcher/runner.h"
#include "launcher/selection.h"
#include "launcher/settings.h"
#include "launcher/settings_dialog.h"
#include "resources/tvk/dialogs.h"
#include "resources/tvk/file_filters.h"
#include "resources/tvk/menu_30001.h"
#include "resources/tvk/toolbar_30101.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::tvk;
using namespace bremtok::launcher;
using Names = std::vector<std::string>;

// Runs the launcher on real widgets and reads back what they show. The kit::script calls stand in
// for the user: a test queues a click, an answer or a menu choice, calls the launcher's own
// function or serves the queue, then compares the recorded dialogs, selectors, editor or tool bar
// with the resource tables. Each test starts with its own state and an open main window in its own
// folder. The script's records live in the kit and not in the fixture, so they are reset after
// each test.
class Qt_Tvk : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        dir_ = kit_tests::Test_Directory("tvk_qt");
        // The launcher is handed bare names: a test writes dir_/ab.out and then edits "ab.out",
        // which is found only while this folder is the current one.
        fs::current_path(dir_);
        Set_System(state_, kit::Os_Linux, '/');
        Set_Defaults(state_, "");
        Open_Main_Window(state_);
        kit::script::Settle();
    }
    void TearDown() override { kit::script::Reset(); }
    fs::path dir_;
    Launcher_State state_;
};

// The field ids of one dialog in the order its resource lists them. An id with no template gives
// an empty list, which then differs from the order of any dialog that shows fields.
std::vector<int> Resource_Order(int dialog)
{
    std::vector<int> ids;
    for (const kit::Dialog_Template& d : res::Dialogs)
        if (d.id == dialog)
            for (const auto& f : d.fields) ids.push_back(f.id);
    return ids;
}

TEST_F(Qt_Tvk, EveryDialogAsItsResourceLaysItOut)
{
    const fs::path pictures = kit_tests::Test_Directory("tvk_dialogs");
    std::set<int> opened;
    // Run a Script: semi-modeless, its label beside its field.
    Open_Script_Dialog();
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Script), Resource_Order(res::Dialog_Script));
    EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Script, "Name of the Program/Script:"), res::Script_Name);
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Script), kit::Semi_Modeless);
    kit_tests::Expect_Dialog_Fits(res::Dialog_Script);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Script, (pictures / "dialog_103.png").string()));
    opened.insert(res::Dialog_Script);
    // The click only leaves a message; Serve_Script_Dialog takes it up and unloads the dialog, so
    // the click has to come first.
    kit::script::Click(res::Dialog_Script, 2);
    Serve_Script_Dialog(state_);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Script));
    // About: modal, its texts put in, ended by its OK.
    kit::Message ok;
    ok.win = res::Dialog_About;
    ok.value1 = 1;
    // Queued before the box is opened: a modal dialog holds its caller until a button ends it, so
    // a push sent afterwards would come too late.
    kit::script::Queue(kit::Push_Button, ok);
    Show_About_Box();
    EXPECT_EQ(kit::Exit_State(), kit::Common_OK);
    ASSERT_TRUE(kit::Dialog_Is_Loaded(res::Dialog_About));
    // The modal call has returned but the dialog is still loaded. Showing it again semi-modeless
    // puts it on the screen without waiting for a button, so that its fields can be measured and
    // its picture taken.
    kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_About), Resource_Order(res::Dialog_About));
    std::string title;
    kit::WDialogGetString(res::About_Title, title);
    EXPECT_EQ(title, "Toolbar Bremtok Suite Program (3.00)");
    kit_tests::Expect_Dialog_Fits(res::Dialog_About);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_About, (pictures / "dialog_102.png").string()));
    opened.insert(res::Dialog_About);
    // About is still loaded after its call returns, so the test unloads it; the other three
    // dialogs are unloaded by their Serve functions.
    kit::WDialogUnload(res::Dialog_About);
    // The dimensions: semi-modeless, each label beside its field, brk2k's own values.
    state_.Dim_File = (dir_ / "bremtok.dim").string();
    const Dimension_Values shown = Open_Dimensions_Dialog(state_);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Dimensions), Resource_Order(res::Dialog_Dimensions));
    const std::pair<const char*, int> beside[] = {
        {"Maximum number of data points per pattern", res::Dim_Points},
        {"Maximum number of reflections", res::Dim_Reflections},
        {"Maximum number of free parameters", res::Dim_Parameters},
        {"Maximum number of reflections contributing to a point", res::Dim_Overlaps},
        {"Fractional size of the windows reserved for wbrk2k", res::Dim_Shorten},
    };
    for (const auto& [label, field] : beside) EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Dimensions, label), field) << label;
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Dimensions), kit::Semi_Modeless);
    int points = 0;
    kit::WDialogGetInteger(res::Dim_Points, points);
    EXPECT_EQ(points, 70000);
    std::string fraction;
    // Read as text, because the form shown matters too: "0.70" would be the same number but not
    // the same field.
    kit::WDialogGetString(res::Dim_Shorten, fraction);
    EXPECT_EQ(fraction, "0.7");
    kit_tests::Expect_Dialog_Fits(res::Dialog_Dimensions);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Dimensions, (pictures / "dialog_101.png").string()));
    opened.insert(res::Dialog_Dimensions);
    kit::script::Click(res::Dialog_Dimensions, 2);
    Serve_Dimensions_Dialog(state_, shown);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Dimensions));
    // Leaving by button 2 must not write the dimensions.
    EXPECT_FALSE(fs::exists(state_.Dim_File));
    // The settings: semi-modeless, each label beside its field, the group captions in place.
    Open_Settings_Dialog(state_);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Settings), Resource_Order(res::Dialog_Settings));
    // The tool commands and labels are arrays of fields; only the first of each is checked against
    // its label.
    const std::pair<const char*, int> settings_beside[] = {
        {"Editor:", res::Set_Editor}, {"Browser:", res::Set_Browser}, {"PDF Viewer:", res::Set_PDF_Viewer},
        {"PS Viewer:", res::Set_PS_Viewer}, {"VESTA", res::Set_VESTA}, {"Program 1:", res::Set_Tool_Command[0]},
        {"Prefix for console programs", res::Set_Prefix}, {"Label Program:", res::Set_Tool_Label[0]},
    };
    for (const auto& [label, field] : settings_beside) EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Settings, label), field) << label;
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Settings), kit::Semi_Modeless);
    kit_tests::Expect_Dialog_Fits(res::Dialog_Settings);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Settings, (pictures / "dialog_108.png").string()));
    opened.insert(res::Dialog_Settings);
    kit::script::Click(res::Dialog_Settings, 2);
    Serve_Settings_Dialog(state_);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Settings));
    // Each registered template must have been opened above, here 101, 102, 103 and 108. A dialog
    // added to the resources without a section in this test fails here.
    std::set<int> registered;
    for (const auto& [id, t] : kit::model::S().dialog_templates) registered.insert(id);
    EXPECT_EQ(registered, opened);
}

TEST_F(Qt_Tvk, TheSearchSelectorListsItsSevenKinds)
{
    // One file for each of the seven kinds, and two, h.dat and notes.txt, that no kind should
    // list.
    for (const char* name : {"a.pcr", "b.lfit", "c.kvf", "d.cif", "e.smb", "f.inp", "g.out", "h.dat", "notes.txt"})
        std::ofstream(dir_ / name) << "x\n";
    // Filters hold back files, not folders, so "sub/" is expected in the listing of every kind.
    fs::create_directories(dir_ / "sub");
    // Recording and the answer are both set up before the call, since the selector opens and
    // closes within Select_Code_File.
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Common_OK, (dir_ / "a.pcr").string());
    Select_Code_File(state_);
    // The code is the chosen name without folder and extension.
    EXPECT_EQ(state_.Current_Code, "a");
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Select Bremtok Suite Files");
    const Names filters = {"Input Control Files (*.pcr)", "Layerfit Input Files (*.lfit)", "General Input Files (*.kvf)",
                           "Cristallographic Information Files (*.cif)", "Input Modegen Files (*.smb)",
                           "Fourier Input Files (*.inp)", "General Output Information (*.out)"};
    EXPECT_EQ(seen[0].filters, filters);
    const std::vector<Names> listed = {{"a.pcr", "sub/"}, {"b.lfit", "sub/"}, {"c.kvf", "sub/"}, {"d.cif", "sub/"},
                                       {"e.smb", "sub/"}, {"f.inp", "sub/"}, {"g.out", "sub/"}};
    // Parallel to the filters: the first entry is what the *.pcr filter lists, the second what
    // *.lfit lists.
    EXPECT_EQ(seen[0].listed, listed);
    // A name of no file yet may be typed there.
    EXPECT_FALSE(seen[0].existing_only);
    EXPECT_TRUE(seen[0].took_missing);
}

TEST_F(Qt_Tvk, TheFileKindAndDataSelectorsListTheirExtensions)
{
    // One file of every extension the File menu's kinds and the data selector name, and others.
    // The selectors open where the last one was: the test's folder, emptied.
    const fs::path kinds = dir_;
    for (const auto& e : fs::directory_iterator(kinds)) fs::remove_all(e.path());
    // Extensions added by hand to those read from the filters; the set drops the duplicates.
    std::set<std::string> extensions = {"txt", "acq", "uxd", "udf", "csv", "xrdml", "sup"};
    for (const res::File_Filter& f : res::File_Filters)
        for (std::size_t at = 0; (at = f.filter.find("*.", at)) != std::string_view::npos; at += 2)
            extensions.insert(std::string(f.filter.substr(at + 2, f.filter.find_first_of(";|", at) - at - 2)));
    for (const std::string& e : extensions) std::ofstream(kinds / ("a." + e)) << "x\n";
    kit::script::Look_At_Selectors();
    for (const res::File_Filter& f : res::File_Filters) {
        // One answer for each command. Cancel leaves just the record of the selector, with no file
        // chosen.
        kit::script::Answer(kit::Common_Cancel);
        Dispatch_Command(state_, f.command);
    }
    const auto& seen = kit::script::Selectors();
    // One selector for each filter, in the same order; the loop below relies on this to pair them
    // by index.
    ASSERT_EQ(seen.size(), std::size(res::File_Filters));
    // The files a filter should list, given that the folder holds one "a." file for each
    // extension. They are sorted because the listing is compared in name order.
    auto listed_of = [](std::string_view filter) {
        Names names;
        for (std::size_t at = 0; (at = filter.find("*.", at)) != std::string_view::npos; at += 2)
            names.push_back("a." + std::string(filter.substr(at + 2, filter.find_first_of(";|", at) - at - 2)));
        std::sort(names.begin(), names.end());
        return names;
    };
    for (std::size_t k = 0; k < seen.size(); ++k) {
        const std::string_view filter = res::File_Filters[k].filter;
        ASSERT_EQ(seen[k].listed.size(), 1u) << filter;
        EXPECT_EQ(seen[k].listed[0], listed_of(filter)) << filter;
        // Only the description before the first "|" is compared, as the selector's text goes on
        // after it.
        EXPECT_TRUE(seen[k].filters[0].starts_with(filter.substr(0, filter.find('|')))) << filter;
        EXPECT_FALSE(seen[k].existing_only) << filter;  // a new name may be typed, as in the search
    }
    // The refinement's data selector, opened when the control file needs a data file.
    std::ofstream(kinds / "ab.pcr") << "COMM\n!Job\n1\na\nb\nc\n";
    // Leaves a.acq as the one "a." file the data selector should list; others that remain, such as
    // a.txt and a.sup, must stay out of it.
    for (const char* e : {"dat", "xys", "uxd", "udf", "csv", "xrdml", "int"}) fs::remove(kinds / ("a." + std::string(e)));
    std::ofstream(kinds / "scan.dat") << "x\n";
    std::ofstream(kinds / "scan.int") << "x\n";
    // The job line of ab.pcr holds 1 and no data file is named after "ab", so the command has to
    // ask for one.
    state_.Current_Code = "ab";
    // Starts a new record, which is why exactly one selector is expected below; checks on the
    // earlier ones must stand above this line.
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Common_Cancel);
    Dispatch_Command(state_, res::Cmd_Bremtok);
    ASSERT_EQ(kit::script::Selectors().size(), 1u);
    const kit::script::Selector_Shown& data = kit::script::Selectors()[0];
    EXPECT_EQ(data.title, "Select data file");
    ASSERT_EQ(data.filters.size(), 1u);
    EXPECT_TRUE(data.filters[0].starts_with("Data files"));
    EXPECT_EQ(data.listed, (std::vector<Names>{{"a.acq", "scan.dat", "scan.int"}}));
    // Unlike the selectors above, this one takes no new name: the run needs data that is there.
    EXPECT_TRUE(data.existing_only);
}

TEST_F(Qt_Tvk, TheBuiltInEditorShowsAListingUnwrappedInAFixedFont)
{
    std::string line = "  h  k  l";
    // Forty columns of 10 characters after a heading of 9 make a line of 409, meant to be wider
    // than the window.
    for (int i = 0; i < 40; ++i) line += "   12.3456";
    std::ofstream(dir_ / "ab.out") << line << "\n" << line << "\n";
    state_.Editor = "";
    Edit_File(state_, "ab.out");
    ASSERT_GT(state_.Edit_Window, 0);
    const kit::script::Editor_View view = kit::script::Look_At_Editor(state_.Edit_Window);
    EXPECT_EQ(view.lines, 2);
    // As many lines on the screen as in the file means that none was wrapped; the overlong ones
    // show up as a horizontal scroll range instead.
    EXPECT_EQ(view.visual_lines, 2);
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_GT(view.horizontal_range, 0);
}

// On real widgets: the editor window's own menu bar, its Save of the text typed into the widget,
// and the question at its close box once more text is typed.
TEST_F(Qt_Tvk, TheBuiltInEditorSavesTypedTextFromItsMenuAndAsksAtItsCloseBox)
{
    std::ofstream(dir_ / "ab.pcr") << "COMM first\n";
    // A blank Editor setting selects the built-in editor.
    state_.Editor = "";
    state_.Current_File = "ab.pcr";
    // Serves messages until the queue is empty, as the launcher's loop would. Menu choices and the
    // close box only queue a message, so nothing happens before this is called.
    auto serve = [this] {
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) Serve_Message(state_, kind, m);
    };
    kit::script::Choose_Menu(res::Cmd_Editor);
    serve();
    // Kept apart from the state, because the window is asked about again after it has closed.
    const int editor = state_.Edit_Window;
    ASSERT_GT(editor, 0);
    std::vector<std::string> texts;
    for (const kit::script::Menu_Shown& m : kit::script::Menu_Bar(editor)) texts.push_back(m.text);
    EXPECT_EQ(texts, (Names{"&File", "&Save", "", "&Close"}));
    kit::script::Type_In_Editor(editor, "COMM second");
    kit::script::Choose_Menu(res::Cmd_Editor_Save);
    serve();
    // The typed text went in after the existing line, and saving added no line end of its own.
    EXPECT_EQ(bremtok_test::Read_File(dir_ / "ab.pcr"), "COMM first\nCOMM second");
    kit::script::Type_In_Editor(editor, "\nCOMM third");
    // Must be waiting before the close is served, since the question comes up during it. No closes
    // the window and drops the third line.
    kit::script::Answer(kit::Common_No);
    kit::script::Close_Window(editor);
    serve();
    EXPECT_FALSE(kit::Window_Is_Open(editor));
    EXPECT_EQ(bremtok_test::Read_File(dir_ / "ab.pcr"), "COMM first\nCOMM second");
    // A single box in the whole test: the save from the menu asked nothing.
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].title, "Save Edits");
}

TEST_F(Qt_Tvk, ToolBarButtonsShowTheirPictures)
{
    const std::vector<kit::script::Tool_Shown> bar = kit::script::Tool_Bar();
    ASSERT_EQ(bar.size(), std::size(res::Tool_Bar_30101));
    for (std::size_t k = 0; k < bar.size(); ++k) {
        EXPECT_EQ(bar[k].command, res::Tool_Bar_30101[k].command) << k;
        // An entry without a command has no picture or tip to check, but it still counts in the
        // order.
        if (bar[k].command == 0) continue;
        EXPECT_EQ(bar[k].width, 32) << bar[k].command;
        EXPECT_EQ(bar[k].height, 32) << bar[k].command;
        if (!res::Tool_Bar_30101[k].tip.empty()) { EXPECT_EQ(bar[k].tip, res::Tool_Bar_30101[k].tip); }
    }
}

}  // namespace
