// glinkval on real widgets (the offscreen platform): its dialogs as their resources lay them out,
// opened by the program's own calls, with a picture of each kept in the test's output; the Open
// and Import CIF selectors listing the files their filters name; the listing viewer unwrapped in a
// fixed font with a horizontal scroll bar; the tool bar's tips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "resources/glinkval/dialogs.h"
#include "resources/glinkval/menu_30001.h"
#include "tools/glinkval/input_model.h"
#include "tools/glinkval/kvf_file.h"
#include "tools/glinkval/main_window.h"

namespace {

namespace fs = std::filesystem;
namespace gl = bremtok::glinkval;
namespace res = bremtok::resources::glinkval;
using Names = std::vector<std::string>;

// Each test starts with an empty model and a newly opened main window. TearDown clears only the
// script, so the model and the current folder stay as the test left them until the next SetUp
// replaces them.
class Qt_Glinkval : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        halvane::symtab::Load_SpaceGroup_Table();
        dir_ = kit_tests::Test_Directory("glinkval_qt");
        // The program finds files by bare names, such as job.bvs for the code job, so the test's
        // folder has to be the current one.
        fs::current_path(dir_);
        // The model is emptied and reset before the window opens, so nothing from an earlier test
        // can reach the new form.
        gl::Model() = {};
        gl::Reset_Input_Model();
        gl::Open_Main_Window();
        kit::script::Settle();
    }
    void TearDown() override { kit::script::Reset(); }
    fs::path dir_;
};

// Gives the field numbers in the order the resource declares them, to be held against the order of
// the fields in the loaded dialog.
std::vector<int> Ids(std::span<const kit::Field_Template> fields)
{
    std::vector<int> ids;
    for (const auto& f : fields) ids.push_back(f.id);
    return ids;
}

TEST_F(Qt_Glinkval, EachDialogAsItsResourceLaysItOut)
{
    const fs::path pictures = kit_tests::Test_Directory("glinkval_dialogs");
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Main), Ids(res::Dialog_101_Fields));
    // The form fills the main window; one frame holds the structure.
    EXPECT_EQ(kit::script::Client_Dialog(), res::Dialog_Main);
    // Pairs of a field and the frame around it, where 0 stands for no frame. Fields outside the
    // structure frame are listed too, so a frame that grows over them is noticed.
    const std::pair<int, int> framed[] = {{res::Field_Title, 0},
                                          {res::Field_Spgr, res::Group_Structure},
                                          {res::Field_Tol, res::Group_Structure},
                                          {res::Grid_Atoms, res::Group_Structure},
                                          {res::Label_Atom_Example, res::Group_Structure},
                                          {res::Label_Map_Example, 0},
                                          {res::Grid_Vsr, 0}};
    for (const auto& [field, box] : framed) EXPECT_EQ(kit::script::Group_Box_Of(res::Dialog_Main, field), box) << field;
    const std::pair<const char*, int> beside[] = {
        {"Code of files:", res::Field_Code},
        {"Restraints File:", res::Field_Restr_File},
        {"Working Directory:", res::Field_Work_Dir},
        {"Title:", res::Field_Title},
        {"SpaceGroup (HM or Hall symbol):", res::Field_Spgr},
        {"Cell parameters: (Sigmas are optional)", res::Field_Cell},
        {"Dmax (Dist, Angl)", res::Field_Dmax},
        {"Tolerance(%)", res::Field_Tol},
        {"Number of Atoms:", res::Spinner_Atoms},
        {"Number of Divisions along x,y,z, Atom Species, Drmax & delta", res::Field_Map},
        {"Number of user-given Bond-Valence parameters", res::Spinner_Bvpar},
        {"Number of VSR/VESTA commands", res::Spinner_Vsr},
    };
    for (const auto& [label, field] : beside) EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Main, label), field) << label;
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Main), kit::Modeless);
    EXPECT_EQ(kit::script::Column_Heading(res::Dialog_Main, res::Grid_Atoms, 1),
              "Write as follows: Label  Spec.   x/a    y/b   z/c   Biso   Occ");
    EXPECT_EQ(kit::script::Column_Heading(res::Dialog_Main, res::Grid_Vsr, 1), "Ex: conn Fe O 0.0 2.4");
    kit_tests::Expect_Dialog_Fits(res::Dialog_Main);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Main, (pictures / "dialog_101.png").string()));
    // As the resource leaves it: no map, no ASCII map, five, seven and seven rows.
    kit::WDialogSelect(res::Dialog_Main);
    int selected = 0;
    // The call names no dialog and works on the one selected above. Its first argument stands for
    // the whole group of buttons: asked with Radio_Bvs_Map, it answers Radio_No_Map, the one that
    // is set.
    kit::WDialogGetRadioButton(res::Radio_Bvs_Map, selected);
    EXPECT_EQ(selected, res::Radio_No_Map);
    kit::WDialogGetRadioButton(res::Radio_No_Ascii, selected);
    EXPECT_EQ(selected, res::Radio_No_Ascii);
    EXPECT_EQ(kit::Grid_Rows(res::Grid_Atoms), 5);
    EXPECT_EQ(kit::Grid_Rows(res::Grid_Bvpar), 7);
    // The running note, shown as Run shows it.
    kit::WDialogLoad(res::Dialog_Running);
    // The show call takes no dialog number either; it acts on the one just loaded.
    kit::WDialogShow(-1, -1, 0, kit::Modeless);
    kit::script::Settle();
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Running), Ids(res::Dialog_105_Fields));
    EXPECT_EQ(kit::script::Dialog_Title(res::Dialog_Running), "Running program Linkval");
    kit_tests::Expect_Dialog_Fits(res::Dialog_Running);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Running, (pictures / "dialog_105.png").string()));
    kit::WDialogUnload(res::Dialog_Running);
    // The operator list, modal, shown by View List and ended by its OK.
    kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_Operators, kit::Common_OK});
    // This does not return until the modal dialog ends, so the OK has to be queued before the call
    // or the test would wait here. It unloads the dialog itself, as the next line checks.
    gl::Show_Operator_List();
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Operators));
    // Loaded a second time by hand, because the checks of order, fit and picture need the dialog
    // still loaded after its OK, and the program's own call leaves nothing to look at.
    kit::WDialogLoad(res::Dialog_Operators);
    kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_Operators, kit::Common_OK});
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Operators), kit::Modal);
    EXPECT_EQ(kit::script::Field_Order(res::Dialog_Operators), Ids(res::Dialog_107_Fields));
    kit_tests::Expect_Dialog_Fits(res::Dialog_Operators);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(res::Dialog_Operators, (pictures / "dialog_107.png").string()));
    std::set<int> registered;
    for (const auto& [id, t] : kit::model::S().dialog_templates) registered.insert(id);
    // Comparing whole sets fails for a missing dialog as well as for an additional one, so a new
    // dialog of the program has to be entered here and given its own checks above.
    EXPECT_EQ(registered, (std::set<int>{res::Dialog_Main, res::Dialog_Running, res::Dialog_Operators}));
}

// The text a label shows: beside its field Qt reads "&&" as "&" and drops a lone "&".
QString Shown_Text(const QLabel& l)
{
    // Without a buddy Qt takes "&" as an ordinary character, so the text is shown as it stands.
    if (!l.buddy()) return l.text();
    QString shown;
    const QString t = l.text();
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Skips the "&" and takes the character after it, whatever it is: "&&" gives "&", and "a &
        // b" gives a and b with two blanks between them. An "&" at the very end has nothing after
        // it and is kept.
        if (t[i] == QLatin1Char('&') && i + 1 < t.size()) ++i;
        shown += t[i];
    }
    return shown;
}

// Throws when the dialog is not loaded or has no such field. The cast is unchecked, so callers
// that need a particular widget class go through qobject_cast.
QWidget* Widget_Of(int dialog, int field)
{
    return static_cast<QWidget*>(kit::model::S().dialogs.at(dialog)->fields.at(field).widget);
}

// A filled form, read by File > Open: every caption as written and whole, and every grid's
// headings, row labels and cells whole, on both screens.
TEST_F(Qt_Glinkval, AFilledFormShowsItsCaptionsHeadingsRowLabelsAndCellsWhole)
{
    fs::create_directories(dir_ / "filled");
    std::ofstream kvf(dir_ / "filled" / "garnet.kvf");
    kvf << "Title  Pyrope garnet Mg3Al2Si3O12, refined at 100 K from single-crystal neutron data\n"
           "Cell 11.4566 11.4566 11.4566 90 90 90\nSpgr I a -3 d\n";
    // Twelve atoms are more than the five rows the grid starts with, so it has to grow. The long
    // labels make the cells wide.
    for (int n = 1; n <= 12; ++n)
        kvf << "Atom O" << n << "long  O-2  0.0328" << n << "  0.0502" << n << "  0.6533" << n << "  0.3651  1.0000\n";
    kvf << "BVPARM Mg+2 O-2 1.693 0.37 2.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
    kvf << "VSR_CMD conn Mg O 0.0 2.4\nDISTANCE\nDMAX 3.2 0.0\n";
    // Closed before the command runs, because the text may still sit in the stream's buffer and
    // the program reads the file itself.
    kvf.close();
    // The selector opens inside the command, so its answer has to be waiting beforehand.
    kit::script::Answer(kit::Common_OK, (dir_ / "filled" / "garnet.kvf").string());
    gl::Dispatch_Command(res::Cmd_Open);
    kit::script::Settle();
    // Stops the test if the file was not opened, since the checks below would then measure an
    // empty form.
    ASSERT_EQ(gl::Model().Code, "garnet");
    kit_tests::Expect_Dialog_Fits(res::Dialog_Main);

    // The field carries its caption label in a property. If the property is missing the result is
    // null, which the next line catches.
    auto* map_label = qobject_cast<QLabel*>(Widget_Of(res::Dialog_Main, res::Field_Map)->property("kit_caption").value<QObject*>());
    ASSERT_NE(map_label, nullptr);
    // Passes only if the caption was given to Qt as "&&"; a single "&" would leave two blanks
    // between Drmax and delta.
    EXPECT_EQ(Shown_Text(*map_label).toStdString(), "Number of Divisions along x,y,z, Atom Species, Drmax & delta");
    for (QLabel* l : Widget_Of(res::Dialog_Main, res::Field_Map)->window()->findChildren<QLabel*>()) {
        // A hidden label may have no final size yet, and an empty one has nothing to cut off.
        if (!l->isVisible() || l->text().isEmpty()) continue;
        // Measures the text as shown, since an "&&" counted twice would ask for too much room. The
        // frame stands on both sides of the comparison, so it is the contents width that must hold
        // the text.
        const int need = l->fontMetrics().horizontalAdvance(Shown_Text(*l)) + 2 * l->frameWidth();
        EXPECT_GE(l->contentsRect().width() + 2 * l->frameWidth(), need) << Shown_Text(*l).toStdString();
    }
    for (int grid : {res::Grid_Atoms, res::Grid_Bvpar, res::Grid_Vsr}) {
        auto* t = qobject_cast<QTableWidget*>(Widget_Of(res::Dialog_Main, grid));
        // The cast gives null for any other kind of widget, and everything below goes through this
        // pointer.
        ASSERT_NE(t, nullptr) << grid;
        QHeaderView* rows = t->verticalHeader();
        for (int r = 0; r < t->rowCount(); ++r) {
            // Qt returns null for a header item that was not set. The empty label then needs no
            // width and the row passes.
            const QString label = t->verticalHeaderItem(r) ? t->verticalHeaderItem(r)->text() : QString();
            EXPECT_GE(rows->width(), rows->fontMetrics().horizontalAdvance(label)) << grid << " row " << r + 1;
            const QTableWidgetItem* cell = t->item(r, 0);
            // A row without a filled cell has no item to measure.
            if (!cell) continue;
            EXPECT_GE(t->columnWidth(0), t->fontMetrics().horizontalAdvance(cell->text())) << grid << " row " << r + 1;
        }
        // The grids are measured in their first column, where the resource puts the whole line.
        // Header and cells are measured each in its own font, as the two can differ.
        const QString heading = t->horizontalHeaderItem(0) ? t->horizontalHeaderItem(0)->text() : QString();
        EXPECT_GE(t->columnWidth(0), t->horizontalHeader()->fontMetrics().horizontalAdvance(heading)) << grid;
    }
    // The row count has followed the file, from 5 to 12.
    EXPECT_EQ(kit::Grid_Rows(res::Grid_Atoms), 12);
}

// A CIF imported again and again leaves the window as large as the first import made it.
TEST_F(Qt_Glinkval, RepeatedImportsKeepTheWindowsSize)
{
    fs::create_directories(dir_ / "imports");
    // The stream is a temporary, so the file is complete on disk when this statement ends, before
    // the first import reads it.
    std::ofstream(dir_ / "imports" / "garnet.cif") << "data_garnet\n_cell_length_a 11.4566\n_cell_length_b 11.4566\n"
                                          "_cell_length_c 11.4566\n_cell_angle_alpha 90\n_cell_angle_beta 90\n"
                                          "_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'I a -3 d'\nloop_\n"
                                          "_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                                          "_atom_site_fract_y\n_atom_site_fract_z\nMg1 Mg2+ 0.125 0 0.25\n"
                                          "Al1 Al3+ 0 0 0\nSi1 Si4+ 0.375 0 0.25\nO1 O2- 0.0328 0.0502 0.6533\n";
    std::vector<std::pair<int, int>> sizes;
    for (int round = 0; round < 4; ++round) {
        kit::script::Answer(kit::Common_OK, (dir_ / "imports" / "garnet.cif").string());
        // The question comes only when the file of an earlier import exists, so the first round
        // must not queue an answer for it: an unused Yes would be left over for a later box. The
        // order matters too, as the selector asks first.
        if (round > 0) kit::script::Answer(kit::Common_Yes);  // the earlier import's file replaced
        gl::Dispatch_Command(res::Cmd_Import_Cif);
        kit::script::Settle();
        ASSERT_EQ(gl::Model().Code, "garnet_kvf");
        // Window 0 is the main window. Its size is taken after Settle, so a resize still under way
        // is not missed.
        sizes.emplace_back(kit::Window_Width(0), kit::Window_Height(0));
    }
    // Each size is compared with the first and not with its neighbour, so the failing import is
    // named and slow growth cannot pass in small steps.
    for (std::size_t k = 1; k < sizes.size(); ++k) {
        EXPECT_EQ(sizes[k].first, sizes[0].first) << "import " << k + 1;
        EXPECT_EQ(sizes[k].second, sizes[0].second) << "import " << k + 1;
    }
    // Four imports ask three times whether to replace the file. A fourth text would mean some
    // other message.
    EXPECT_EQ(kit::script::Box_Texts().size(), 3u);
}

TEST_F(Qt_Glinkval, TheSelectorsListTheFilesOfTheirFilters)
{
    // One file of each kind, so a filter that lets through too much shows up in the lists below.
    for (const char* name : {"a.kvf", "b.cif", "c.bvs", "d_str.vesta", "e.txt"}) std::ofstream(dir_ / name) << "x\n";
    fs::create_directories(dir_ / "sub");
    // Has to be switched on before the commands, as the selectors are recorded while they are
    // open.
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Common_Cancel);
    gl::Dispatch_Command(res::Cmd_Open);
    kit::script::Answer(kit::Common_Cancel);
    gl::Dispatch_Command(res::Cmd_Import_Cif);
    const auto& seen = kit::script::Selectors();
    // Checked before the two entries are indexed below.
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& s : seen) {
        EXPECT_EQ(s.title, "Linkval GU-Interface");
        EXPECT_TRUE(s.existing_only);
        ASSERT_EQ(s.listed.size(), 1u);
    }
    // The folder is listed with both filters, with a slash at its end, as the user must be able to
    // enter it.
    EXPECT_EQ(seen[0].listed[0], (Names{"a.kvf", "sub/"}));
    EXPECT_EQ(seen[1].listed[0], (Names{"b.cif", "sub/"}));
    // Both selectors were cancelled, so neither command may have taken a name.
    EXPECT_EQ(gl::Model().Code, "");
}

TEST_F(Qt_Glinkval, TheListingShowsUnwrappedInAFixedFont)
{
    std::ofstream out(dir_ / "job.bvs");
    for (int i = 0; i < 40; ++i)
        out << " => Line " << i << " of a listing wider than its window:" << std::string(150, '-') << "|\n";
    out.close();
    gl::Model().Code = "job";
    // The viewer's file name is the model's code with this extension, here job.bvs in the current
    // folder.
    const int child = gl::Open_Text_View("bvs");
    ASSERT_GT(child, 0);
    kit::script::Resize_Window(child, 400, 300);
    kit::script::Settle();
    const kit::script::Editor_View view = kit::script::Look_At_Editor(child);
    EXPECT_TRUE(view.fixed_pitch);
    EXPECT_EQ(view.lines, 40);
    // Equal counts mean that no line was broken; the horizontal range below shows that the rest of
    // each line can be scrolled to.
    EXPECT_EQ(view.visual_lines, view.lines);
    EXPECT_GT(view.horizontal_range, 0);
    // Its close box closes it alone.
    kit::script::Close_Window(child);
    // Closing only queues a request. The messages are served here as the program's loop would
    // serve them, and a false result would mean that closing the viewer had ended the program.
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) ASSERT_TRUE(gl::Serve_Message(kind, m.win, m.value1, m.value2));
    EXPECT_FALSE(kit::Window_Is_Open(child));
    EXPECT_TRUE(kit::Window_Is_Open(0));
}

TEST_F(Qt_Glinkval, TheToolBarsTips)
{
    std::vector<std::string> tips;
    for (const auto& t : kit::script::Tool_Bar()) tips.push_back(t.tip);
    // The whole list is compared, so a button added, removed or moved fails as well as a changed
    // tip.
    EXPECT_EQ(tips, (Names{"New Data", "Open File", "Import a CIF file", "Save data on File", "Save Data File as...", "",
                           "Run Linkval program", "View results of Linkval calculations", "", "Help",
                           "Edit current input file", "", "Quit of program"}));
}

}  // namespace
