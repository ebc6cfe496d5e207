// The dialogs of Pendrake's file routines on real widgets (the offscreen platform), each reached
// by the program's own call: its fields stand in the resource's order, each label beside its
// field, it shows modally, and a picture of it is kept in the test's output. Then the openers'
// and writers' selectors in a folder of one file of each extension they name and a few others.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/model.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "pendrake/files_session.h"
#include "plotter/core/buffer_file.h"
#include "plotter/core/pattern_opening.h"
#include "plotter/core/pattern_exports.h"
#include "plotter/core/peak_lists.h"
#include "plotter/plot/plot_export.h"

namespace {

namespace res = bremtok::resources::pendrake;
using namespace pendrake_test;

// The field ids in the order the dialog's template holds them. This is the expected side of the
// order check; the other side is read from the widgets on show.
std::vector<int> Resource_Order(int id)
{
    std::vector<int> ids;
    for (const auto& f : kit::model::S().dialog_templates.at(id)->fields) ids.push_back(f.id);
    return ids;
}

// Each test starts from one loaded pattern and a peak count of one, so the exporters and peak
// writers have something to work on. The pattern has two points, at 10 and 20, and its X limits
// are set to match them.
struct Qt_Files : ::testing::Test {
    void SetUp() override
    {
        kit_tests::Start_Kit();
        // The kit is started first, since the session and the loading below work on it.
        session = std::make_unique<Files_Session>();
        pd::Diffraction_Pattern_Type p = Pattern("2theta", {10, 20}, 1.54f);
        p.X_Min = 10;
        p.X_Max = 20;
        Load(p, Info("first.dat"));
        pd::Plot_State().XSpace = "2theta";
        pd::Peaks().npeaks = 1;
    }
    // The check set by the first test captures that test's locals by reference. It is emptied here
    // so that no later dialog can call it once those locals are gone.
    void TearDown() override
    {
        pd::Set_File_Dialog_Check({});
        session.reset();
    }
    std::unique_ptr<Files_Session> session;
};

TEST_F(Qt_Files, EveryFileDialogAsItsResourceLaysItOut)
{
    // The pictures go beside the session's directory, not inside it.
    const fs::path pictures = session->dir.parent_path() / "pendrake_file_dialogs";
    fs::create_directories(pictures);
    int status = 0;
    std::string message(500, ' ');
    // Makes the call for one peak-list format. The inner lambda copies format, because that
    // parameter no longer exists when the call is made, while status and message outlive the whole
    // table and are taken by reference.
    const auto peaks = [&](const char* format) { return [&, format] { pd::Write_Peak_List(format, status, message); }; };
    // One row for each dialog: its resource id, the program's call that raises it, and the labels
    // whose neighbouring field is checked. An empty label list leaves only the order, fit, picture
    // and modality checks.
    struct Dialog_Case {
        int id;
        std::function<void()> call;
        std::vector<std::pair<std::string, int>> labels;
    };
    const Dialog_Case cases[] = {
        {res::Dialog_Data_Format, [&] { pd::Open_Data_Files(session->Path("a.dat")); }, {}},
        {res::Dialog_Raw_Efficiency,
         [&] {
             kit::script::Answer(kit::Common_OK);  // the box of the missing file
             pd::Open_Raw_Data_File(session->Path("run.h93"));
         },
         {}},
        {res::Dialog_Export_Xys, [] { pd::Export_Xys_File(); },
         {{"Xmin =", res::Xys_Min}, {"Xmax =", res::Xys_Max}, {"A =", res::Xys_A}, {"B =", res::Xys_B}}},
        {res::Dialog_Propfind, peaks("propfindFormat"),
         {{"Title", res::Propfind_Title}, {"Cell Parameters", res::Propfind_Cell},
          {"Wavelength (CW) / Dtt1(TOF)", res::Propfind_Wavelength}}},
        {res::Dialog_Dicvol, peaks("DicvolFormat"),
         {{"# of lines used", res::Dicvol_Lines}, {"Amax", 1366}, {"FOM", 1378}, {"Max. impurity lines", 1379}}},
        {res::Dialog_Ito, peaks("ItoFormat"), {{"Wavelength", res::Ito_Wavelength}, {"Zero shift", res::Ito_Zero}}},
        {res::Dialog_Treor, peaks("TreorFormat"),
         {{"Cell edge max", res::Treor_Cell_Edge}, {"Vol_max", res::Treor_Volume}, {"F.O.M.", res::Treor_Merit}}},
    };
    // Filled by the check below and compared with the whole resource list at the end.
    std::set<int> seen;
    for (const Dialog_Case& c : cases) {
        // These steps work the dialog while c.call() is still running, so they have to be set
        // before the call. They hold c by reference, which is good for this turn of the loop only;
        // the next turn sets new ones.
        pd::Set_File_Dialog_Steps([&](int id) {
            // A failed ASSERT leaves only this lambda, not the test, so a wrong dialog is reported
            // before anything in it is touched or pressed.
            ASSERT_EQ(id, c.id);
            // The dialog has to be shown and settled before its fields are compared, since order
            // and neighbourhood are taken from the widgets. The modality expected of the program
            // is tested in the check below, not by this showing.
            kit::WDialogShow(-1, -1, 0, kit::Semi_Modeless);
            kit::script::Settle();
            EXPECT_EQ(kit::script::Field_Order(id), Resource_Order(id)) << id;
            for (const auto& [label, field] : c.labels) EXPECT_EQ(kit::script::Field_Beside(id, label), field) << label;
            const fs::path picture = pictures / ("dialog_" + std::to_string(id) + ".png");
            kit_tests::Expect_Dialog_Fits(id);
            EXPECT_TRUE(kit::script::Save_Dialog_Picture(id, picture.string())) << picture;
            Press(id, 2);
        });
        // An id enters the set only through this check, so a dialog that never gets here is
        // missing from the comparison after the loop.
        pd::Set_File_Dialog_Check([&](int id) {
            EXPECT_EQ(kit::script::Dialog_Modality(id), kit::Modal) << id;
            seen.insert(id);
        });
        c.call();
        // The button pressed in the steps must have ended the dialog and unloaded it by the time
        // the call returns.
        EXPECT_FALSE(kit::Dialog_Is_Loaded(c.id)) << c.id;
    }
    // The sets must be equal both ways: a dialog added to File_Dialogs without a row in the table
    // above fails here, and so does a row for a dialog that is not in that list.
    std::set<int> all;
    for (const auto& d : res::File_Dialogs) all.insert(d.id);
    EXPECT_EQ(seen, all);
}

// Return in the format box, on the format the user clicked, presses its OK; on its OK or Cancel
// it presses that button.
TEST_F(Qt_Files, TheFormatBoxTakesReturn)
{
    for (const int focus : {res::Data_Format_Buttons[4], kit::Common_OK, kit::Common_Cancel}) {
        pd::Set_File_Dialog_Steps([focus](int id) {
            // The format is chosen by the click in every pass; only the field that receives Return
            // changes. In the first pass the two are the same button.
            kit::script::Click(id, res::Data_Format_Buttons[4]);
            kit::script::Press_Return(id, focus);
        });
        // The clicked button is element 4 of a list counted from 0, and the index handed back
        // counts from 1, hence 5. On Cancel the index must keep the 0 it started with.
        int index = 0;
        EXPECT_EQ(pd::Choose_Data_Format(index), focus != kit::Common_Cancel) << focus;
        EXPECT_EQ(index, focus != kit::Common_Cancel ? 5 : 0) << focus;
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Data_Format));
    }
}

// Save Graphic's format box alike: Return on the format clicked or on OK takes it, on Cancel
// cancels.
TEST_F(Qt_Files, TheGraphicFormatBoxTakesReturn)
{
    // Opening and serving are separate calls here, so the click and Return are made between them
    // and no steps need to be set. Serving gives the kit's format code, or 0 after Cancel.
    for (const int focus : {res::Export_SVG, kit::Common_OK, kit::Common_Cancel}) {
        pd::Open_Export_Format_Dialog();
        kit::script::Click(res::Dialog_Export_Format, res::Export_SVG);
        kit::script::Press_Return(res::Dialog_Export_Format, focus);
        EXPECT_EQ(pd::Serve_Export_Format_Dialog(), focus != kit::Common_Cancel ? kit::Hardcopy_SVG : 0) << focus;
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Export_Format));
    }
}

TEST_F(Qt_Files, SelectorsListTheirFiles)
{
    using Names = std::vector<std::string>;
    const fs::path folder = session->dir / "files";
    fs::create_directories(folder / "sub");
    // The files o.jcp, q.prf and r.txt belong to none of the lists expected below, so a filter
    // that is too wide shows up. The folder sub and the file g.sub tell a directory from an
    // extension.
    for (const char* name : {"a.dat", "b.xy", "c.xys", "d.xye", "e.gr", "f.uxd", "g.sub", "h.udf", "i.csv",
                             "j.xrdml", "k.bac", "l.gsa", "m.gss", "n.sim", "o.jcp", "p.buf", "q.prf", "r.txt"})
        session->Write("files/" + std::string(name), "1 2\n");
    const fs::path here = fs::current_path();
    // The routines get an empty name or none at all, so their selectors look in the working
    // directory. It is put back before the first ASSERT, which could otherwise leave the test with
    // later tests still running in this folder.
    fs::current_path(folder);
    kit::script::Look_At_Selectors();
    // One cancellation for each of the four calls below, queued beforehand, so every selector
    // closes without a file being read or written.
    for (int i = 0; i < 4; ++i) kit::script::Answer(kit::Exit_Cancelled);
    pd::Open_Data_Files("");
    pd::Read_Buffer_File("");
    pd::Export_Dat_File();
    pd::Write_Buffer_File();
    fs::current_path(here);
    struct Shown {
        std::string title;
        Names listed;
        bool existing_only;
    };
    // In the order of the calls above, as the selectors are matched by position. Each list is
    // written already sorted.
    const Shown want[] = {
        {"Select data files to open",
         {"a.dat", "b.xy", "c.xys", "d.xye", "e.gr", "f.uxd", "g.sub", "h.udf", "i.csv", "j.xrdml", "k.bac", "l.gsa",
          "m.gss", "n.sim", "sub/"},
         true},
        {"Load Buffer Data File", {"p.buf", "sub/"}, true},
        {"Export Pattern File", {"a.dat", "sub/"}, false},
        {"Save Buffer Data File", {"p.buf", "sub/"}, false},
    };
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), std::size(want));
    for (std::size_t k = 0; k < seen.size(); ++k) {
        EXPECT_EQ(seen[k].title, want[k].title);
        ASSERT_EQ(seen[k].listed.size(), 1u) << want[k].title;
        // A sorted copy is compared, so the order in which a selector lists its files is not part
        // of the test.
        Names listed = seen[k].listed[0];
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, want[k].listed) << want[k].title;
        EXPECT_EQ(seen[k].existing_only, want[k].existing_only) << want[k].title;
        // A file to be replaced is asked about once: by Pendrake's own question, not the selector's.
        EXPECT_FALSE(seen[k].asks_before_replacing) << want[k].title;
    }
}

}  // namespace
