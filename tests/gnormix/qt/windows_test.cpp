// gnormix on real widgets (the offscreen platform): its dialogs as their resources lay them out,
// opened by the program's own calls, with a picture of each kept in the test's output; the
// selectors of Open and Browse listing the files their filters name; a view's listing unwrapped
// in a fixed font; a short box's title whole; a failed check drawing its field in red.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "resources/gnormix/dialogs.h"
#include "resources/gnormix/menu_30001.h"
#include "tools/gnormix/gnormix_state.h"
#include "tools/gnormix/main_dialog.h"
#include "tools/gnormix/main_window.h"
#include "tools/gnormix/red_file.h"
#include "tools/gnormix/run_normix.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::gnormix;
using namespace bremtok::gnormix;
using Names = std::vector<std::string>;

class Qt_Gnormix : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        dir_ = kit_tests::Test_Directory("gnormix_qt");
        fs::current_path(dir_);
        Clear_Red_Input(Red_Input());
        ASSERT_TRUE(Start_Gnormix());
        kit::script::Settle();
    }
    void TearDown() override { kit::script::Reset(); }
    fs::path dir_;
};

TEST_F(Qt_Gnormix, TheDialogsAsTheirResourcesLayThemOut)
{
    std::vector<int> order;
    for (const auto& f : res::Dialog_102_Fields) order.push_back(f.id);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Main), order);
    // The form fills the main window, its group boxes round their fields.
    EXPECT_EQ(kit::script::Client_Dialog(), res::Dialog_Main);
    const std::pair<int, int> framed[] = {{res::Field_Code, -1},
                                                  {res::Box_Powder, -1},
                                                  {res::Field_Wavelength, -2},
                                                  {res::Field_Scale, -3},
                                                  {res::Box_Domains, -4},
                                                  {res::Field_UB_Transformation, -5}};
    for (const auto& [field, box] : framed) EXPECT_EQ(kit::script::Group_Box_Of(res::Dialog_Main, field), box) << field;
    const std::pair<const char*, int> beside[] = {
        {"Title:", res::Field_Title},
        {"Cell Parameters:", res::Field_Cell},
        {"Wavelength:", res::Field_Wavelength},
        {"File:", res::Field_File},
        {"Format:", res::List_Format},
        {"Transf. Matrix:", res::Field_Transformation},
        {"Scale Factor:", res::Field_Scale},
        {"K-vector:", res::Field_K_Vector},
        {"Name:", res::Field_Twin_Name},
        {"Diffractometer:", res::Field_Diffractometer},
        {"Type:", res::List_Twin_Type},
        {"N. Domains:", res::Spinner_Domains},
        {"UB-Matrix:", res::Field_UB_Matrix},
        {"UB-Matrix Transformation:", res::Field_UB_Transformation},
    };
    for (const auto& [label, field] : beside) EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Main, label), field) << label;
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Main), kit::Modeless);
    EXPECT_EQ(kit::script::Column_Heading(res::Dialog_Main, res::Grid_Domains, 1), "Matrix (row by row)");
    const fs::path pictures = kit_tests::Test_Directory("gnormix_dialogs");
    kit_tests::Expect_Dialog_Fits(res::Dialog_Main);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Main, (pictures / "dialog_102.png").string()));
    std::set<int> registered;
    for (const auto& [id, t] : kit::model::S().dialog_templates) registered.insert(id);
    EXPECT_EQ(registered, (std::set<int>{res::Dialog_Main, res::Dialog_About}));

    // About is modal: its OK ends it. Its order and picture while it shows.
    kit::WDialogLoad(res::Dialog_About);
    kit::WDialogPutString(res::About_Version, "Version: July - 2010");
    kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_About, kit::Common_OK});
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_About), kit::Modal);
    order.clear();
    for (const auto& f : res::Dialog_104_Fields) order.push_back(f.id);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_About), order);
    kit_tests::Expect_Dialog_Fits(res::Dialog_About);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_About, (pictures / "dialog_104.png").string()));
    kit::WDialogUnload(res::Dialog_About);
    // The program's own About returns at the OK.
    kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_About, kit::Common_OK});
    EXPECT_FALSE(Handle_Menu_Command(res::Cmd_About));
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_About));
}

TEST_F(Qt_Gnormix, OpenAndBrowseListTheFilesOfTheirFilters)
{
    for (const char* name : {"a.hkl", "b.int", "c.red", "d.txt", "e.out"}) std::ofstream(dir_ / name) << "x\n";
    fs::create_directories(dir_ / "sub");
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Common_Cancel);
    Handle_Push_Button(res::Button_Browse);
    kit::script::Answer(kit::Common_Cancel);
    Handle_Menu_Command(res::Cmd_Open);
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "Select Reflections Files");
    ASSERT_EQ(seen[0].listed.size(), 1u);
    EXPECT_EQ(seen[0].listed[0], (Names{"a.hkl", "b.int", "sub/"}));
    EXPECT_TRUE(seen[0].existing_only);
    EXPECT_EQ(seen[1].title, "Open Normix Files");
    ASSERT_EQ(seen[1].listed.size(), 1u);
    EXPECT_EQ(seen[1].listed[0], (Names{"c.red", "sub/"}));
    EXPECT_TRUE(seen[1].existing_only);
}

TEST_F(Qt_Gnormix, AViewShowsUnwrappedInAFixedFont)
{
    std::ofstream(dir_ / "wide.out") << std::string(400, '=') << "\n" << "second line\n" << std::string(250, '-') << "\n";
    const int window = Open_Text_Window("wide.out");
    ASSERT_GT(window, 0);
    kit::script::Resize_Window(window, 320, 240);
    kit::script::Settle();
    const kit::script::Editor_View view = kit::script::Look_At_Editor(window);
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_EQ(view.lines, 3);
    EXPECT_EQ(view.lines, view.visual_lines);
    EXPECT_GT(view.horizontal_range, 0);
    // Its own close box closes it and returns to the main window.
    kit::script::Close_Window(window);
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) EXPECT_FALSE(Dispatch_Message(kind, m));
    EXPECT_FALSE(kit::Window_Is_Open(window));
    EXPECT_TRUE(kit::Window_Is_Open(0));
}

// A box of a short text holds its title whole in its frame.
TEST_F(Qt_Gnormix, ABoxOfAShortTextShowsItsTitleWhole)
{
    int width = 0, needed = 0;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            // The title in a bold face, beside an icon and three buttons about as wide as the bar
            // is high, and the label's padding on each side (openbox elides a title past them).
            needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 6 * (QFontMetrics(bold).height() + 6);
        }
    });
    kit::script::Answer(kit::Common_OK);
    View_File(res::Cmd_View_Intensities);  // no code: "The file .int does not exist!"
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].title, "Information Message");
    EXPECT_GT(needed, 0);
    EXPECT_GE(width, needed);
}

// Print of the current file into the PDF file the print dialog names.
TEST_F(Qt_Gnormix, PrintGivesAPdf)
{
    std::ofstream(dir_ / "x.red") << "TITLE Printed\nINPFIL x.hkl\nOUTFIL x\nHKL_T    1\n";
    State().Red_File_Name = "x.red";
    const fs::path pdf = dir_ / "x.pdf";
    fs::remove(pdf);
    kit::script::Answer(kit::Common_OK, pdf.string());
    EXPECT_FALSE(Handle_Menu_Command(res::Cmd_Print));
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, ' ');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    EXPECT_GT(fs::file_size(pdf), 500u);
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);
}

TEST_F(Qt_Gnormix, AFailedCheckDrawsItsFieldInRed)
{
    kit::script::Type(res::Dialog_Main, res::Field_Cell, "5 5 5 90 90");
    kit::script::Settle();
    kit::script::Answer(kit::Common_OK);
    EXPECT_FALSE(Check_Main_Dialog());
    kit::script::Settle();
    const fs::path pictures = kit_tests::Test_Directory("gnormix_dialogs");
    const std::string picture = (pictures / "dialog_102_failed_cell.png").string();
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Main, picture));
    EXPECT_EQ(kit::model::Find_Field(res::Field_Cell)->background, Failed_Field_Background);
}

}  // namespace
