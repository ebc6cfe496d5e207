// Every dialog of Pendrake on real widgets (the offscreen platform), opened by the program's own
// call: its fields stand in the resource's order, each label beside the field it names, each
// shows in the mode the program asks; a picture of each is kept in the test's output. Then the
// wavelengths dialog is filled by its labels, Set all and OK, the detection parameters by their
// labels and a radio button; the efficiency selector, the refinement run's selectors and the
// generic graphs' opener list the files their filters name. The editing and view dialogs and
// the 3D model's are among them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/model.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "pendrake/pendrake_session.h"
#include "plotter/core/numor_files.h"
#include "plotter/core/preferences_dialog.h"
#include "plotter/core/start_config.h"
#include "plotter/core/win_root.h"
#include "plotter/core/xspace_loading.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/detector_window.h"
#include "plotter/fitting/fit_setups.h"
#include "plotter/generic/generic_mode.h"
#include "plotter/generic/seq_reader.h"
#include "plotter/model3d/model3d.h"
#include "plotter/plot/detection_dialogs.h"
#include "plotter/plot/efficiency_correction.h"
#include "plotter/plot/peak_detection.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/plot_state.h"
#include "plotter/plot/profile_smoothing.h"
#include "plotter/plot/profile_sums.h"
#include "plotter/plot/reflection_search.h"
#include "plotter/tools/excluded_regions.h"
#include "plotter/tools/hkl_generator.h"
#include "plotter/tools/pdf_input.h"
#include "plotter/tools/profile_editing.h"
#include "plotter/tools/profile_views.h"
#include "plotter/tools/refinement_run.h"
#include "plotter/tools/sequential_run.h"
#include "resources/pendrake/detector_dialogs.h"
#include "resources/pendrake/editing_dialogs.h"
#include "resources/pendrake/fitting_dialogs.h"
#include "resources/pendrake/generic_dialogs.h"
#include "resources/pendrake/hkl_dialogs.h"
#include "resources/pendrake/model3d_dialogs.h"
#include "resources/pendrake/picking_dialogs.h"
#include "resources/pendrake/preferences_dialogs.h"
#include "resources/pendrake/run_dialogs.h"
#include "resources/pendrake/window_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;
using namespace pendrake_test;

// One row of the table test. Calling open must leave the dialog loaded, because the test inspects
// it straight afterwards; labels pairs a printed text with the id of the field that has to stand
// beside it.
struct Dialog_Case {
    int id;
    std::function<void()> open;  // the program's own call that shows it
    std::vector<std::pair<std::string, int>> labels;
    int mode = kit::Semi_Modeless;  // -1: shown modal by its command, so only loaded here
};

// Reads the ids from the registered template, not from the widgets, so it gives an independent
// order to compare with. An id whose resource has not been registered makes at() throw.
std::vector<int> Resource_Order(int id)
{
    std::vector<int> ids;
    for (const auto& f : kit::model::S().dialog_templates.at(id)->fields) ids.push_back(f.id);
    return ids;
}

// The curve dialog of the generic graphs mode on the quantities of a one-block summary.
void Open_Generic_Plots()
{
    // The resources are registered first, then the state is cleared and filled from the lines, and
    // the dialog opened last, since it shows the quantities that the reader found.
    pd::Register_Generic_Resources();
    std::vector<std::string> lines = {"NEW_REFINEMENT a", "NUMPAR 1", "N_PATT 1", "NPHASE 1", "PARVAL 1 300.0 7",
                                      "GLOBAL_CHI_2 1.5", "1 R_Bragg(%): 5 4", "1 Unit_Cell_Volume: 317 0.01",
                                      "1 Weight_Fraction: 100 0", "1 Scale 1.2 0.1"};
    std::string message;
    pd::Generic() = pd::Generic_Graph_State{};
    // In a helper, a failed ASSERT leaves the helper and not the test. The dialog then stays
    // unopened, and the caller stops at its own check that it is loaded.
    ASSERT_TRUE(pd::Read_Sequential_Lines_Into({"s.seq", lines, false}, pd::Generic(), message)) << message;
    pd::Open_Curve_Dialog(pd::Generic());
}

// The editing and view dialogs; the modal ones get their OK before the call that waits for it.
std::vector<Dialog_Case> Editing_Cases()
{
    // The functions in the returned table run after this one has ended, so what they pass by
    // reference must outlive it; ordinary locals would be gone by then.
    static int status = 0;
    static std::string message(500, ' ');
    // Puts the OK into the message queue ahead of time. A modal call does not return until its
    // dialog is answered, so without this the test would hang there.
    const auto Ok_First = [](int id) { kit::script::Queue(kit::Push_Button, kit::Message{id, kit::Common_OK}); };
    return {
        {res::Dialog_Add_Excluded, [] { pd::Open_Add_Excluded_Region(15.0f, 12.5f); },
         {{"New excluded region:  from", res::Add_Excluded_From}, {"to", res::Add_Excluded_To}}},
        {res::Dialog_Admin_Excluded, [] { pd::Open_Admin_Excluded_Regions(); }, {}},
        {res::Dialog_Delete_Profiles, [] { pd::Open_Delete_Profiles(); }, {}},
        {res::Dialog_Sort_Profiles, [] { pd::Open_Sort_Profiles(); }, {}},
        {res::Dialog_Offset_Align, [] { pd::Open_Selection_Dialog(pd::Selection_Dialog::Offset_Align); },
         {{"Offset X", res::Offset_X}, {"Offset Y", res::Offset_Y}}},
        {res::Dialog_Scaling_X, [] { pd::Open_Selection_Dialog(pd::Selection_Dialog::Scaling_X); },
         {{"X reference (fixe) :", res::Scaling_X_Reference}, {"Present X value :", res::Scaling_X_Present},
          {"New X value :", res::Scaling_X_New}}},
        {res::Dialog_Scaling_Y, [] { pd::Open_Selection_Dialog(pd::Selection_Dialog::Scaling_Y); },
         {{"Y reference (fixe) :", res::Scaling_Y_Reference}, {"Present Y value :", res::Scaling_Y_Present},
          {"New Y value :", res::Scaling_Y_New}}},
        {res::Dialog_Shift_Profiles,
         [=] {
             Ok_First(res::Dialog_Shift_Profiles);
             pd::Open_Shift_Profiles(status, message);
         },
         {},
         kit::Modal},
        {res::Dialog_Normalize_Monitor,
         [=] {
             // The monitors are set on the loaded profiles that all rows share, so the value 1000
             // stays in place for the rows that follow.
             for (int k = 0; k < pd::Loaded().nperfiles; ++k) pd::Loaded().Profiles[static_cast<std::size_t>(k)].Monitor = 1000;
             Ok_First(res::Dialog_Normalize_Monitor);
             pd::Open_Normalize_Monitor(true, status, message);
         },
         {{"Average Monitor:", res::Normalize_Average}, {"Normalization Monitor:", res::Normalize_Target}},
         kit::Modal},
        {res::Dialog_Focus,
         [=] {
             Ok_First(res::Dialog_Focus);
             pd::Open_Plot_Limits();
         },
         {{"Xmin =", res::Focus_Xmin}, {"Xmax =", res::Focus_Xmax}, {"Ymin", res::Focus_Ymin}, {"Ymax", res::Focus_Ymax}},
         kit::Modal},
        {res::Dialog_Show_Profiles, [] { pd::Open_Show_Profiles(); }, {}},
        {res::Dialog_Player, [] { pd::Open_Player(); }, {}},
        {res::Dialog_Spectral_Settings, [] { pd::Open_Spectral_Settings(); }, {{"Wavelength:", res::Spectral_Anode}}},
    };
}

// Gives both set-ups the same small input: two background points, no listed peaks and one fit peak
// in a region from 1000 to 2000. The state belongs to the program and not to the dialog, so it is
// written anew on each call.
void Open_Fit_Setup(bool cw)
{
    pd::Background().nbkg = 2;
    pd::Peaks().npeaks = 0;
    pd::Fit_Peaks().npeaks_fit = 1;
    pd::Fit_Peaks().region.xl_fit = 1000;
    pd::Fit_Peaks().region.xr_fit = 2000;
    bool cancel = false;
    // The cancel flag is required by the calls but not examined; the caller judges by whether the
    // dialog is loaded.
    cw ? pd::Open_Peklor_Setup(cancel) : pd::Open_Tomvik_Setup(cancel);
}

// Each test gets a new session with two loaded patterns, while the templates registered here are
// what the table test later holds against the dialogs it opened.
class Qt_Pendrake : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The kit has to be running before the session is made, and the session has to exist
        // before patterns can be loaded into it.
        kit_tests::Start_Kit();
        session_ = std::make_unique<Session>();
        kit::Register_Dialogs(res::Run_Dialogs);
        kit::Register_Dialogs(res::Window_Dialogs);
        Load(Pattern("2theta", {10, 20}, 0.0f), Info("first.dat"));
        // The second pattern has constants of its own, 1.2 and 1.3, so a test can tell a value
        // that was replaced from one that was left alone.
        Load(Pattern("2theta", {10, 20}, 1.2f, 1.3f), Info("second.dat"));
    }
    void TearDown() override { session_.reset(); }
    std::unique_ptr<Session> session_;
};

TEST_F(Qt_Pendrake, EveryDialogAsItsResourceLaysItOut)
{
    // Without the variable, the pictures go under /tmp. The folder is not emptied first, so
    // pictures of an earlier run are overwritten by name.
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path pictures = fs::path(tmp ? tmp : "/tmp") / "pendrake_dialogs";
    fs::create_directories(pictures);
    // These are references into the loaded profiles, not copies. The two rows that use them come
    // first in the table, before the clipboard row puts another info in the same place.
    const pd::Diffraction_Pattern_Type& p = pd::Loaded().Profiles[0];
    const pd::Profile_Info& info = pd::Loaded().Profile_Infos[0];
    kit::Register_Dialogs(res::Preferences_Dialogs);
    // A page is laid out when its tab shows it.
    const auto preferences = [](int page) {
        // The inner function takes page by value because the outer parameter is gone when the row
        // is finally run.
        return [page] {
            // The dialog is opened by the first page's row and stays open for the others, as a
            // page is not unloaded by itself. The row of the dialog proper comes last and closes
            // it for all.
            if (!kit::Dialog_Is_Loaded(res::Dialog_Preferences)) pd::Open_Preferences_Dialog();
            kit::WDialogSelect(res::Dialog_Preferences);
            // The dialog's own row names no page of the tab, so it leaves the tab as the preceding
            // row set it.
            if (page != res::Dialog_Preferences) kit::WDialogSetTab(res::Preferences_Tab, page);
            kit::script::Settle();
        };
    };
    // The rows run from top to bottom in one session, and whatever a row changes in the program's
    // state is still there for the next. A row that needs a certain state sets it itself.
    const Dialog_Case cases[] = {
        {res::Dialog_Set_Lambda, [&] { pd::Open_Load_Constants_Dialog(res::Dialog_Set_Lambda, p, info); },
         {{"Filename :", res::Load_File_Name}, {"Lambda :", res::Load_Lambda}}},
        {res::Dialog_Set_Dtt, [&] { pd::Open_Load_Constants_Dialog(res::Dialog_Set_Dtt, p, info); },
         {{"Filename :", res::Load_File_Name}, {"dtt1 :", res::Load_Dtt1}, {"dtt2 :", res::Load_Dtt2}}},
        {res::Dialog_Wavelengths, [] { pd::Open_Constants_Dialog(res::Dialog_Wavelengths); },
         {{"Set wavelength", res::Wavelengths_Value}}},
        {res::Dialog_Dtt, [] { pd::Open_Constants_Dialog(res::Dialog_Dtt); },
         {{"dtt1", res::Dtt1_Value}, {"dtt2", res::Dtt2_Value}}},
        {res::Dialog_Export_Format, [] { pd::Open_Export_Format_Dialog(); }, {}, -1},
        {res::Dialog_Difference,
         [] {
             pd::Open_Difference_Dialog();
             // Here the opening call returns without waiting, so the OK may be queued after it;
             // the modal show on the next line is what takes the OK. The dialog stays loaded
             // afterwards, which the checks rely on.
             kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_Difference, kit::Common_OK});
             kit::WDialogShow(-1, -1, 0, kit::Modal);
         },
         {{"Profile A", res::Difference_A}, {"Profile B", res::Difference_B}},
         kit::Modal},
        {res::Dialog_Smoothing, [] { pd::Open_Smoothing_Dialog(false); },
         {{"Select order polynomial", res::Smoothing_Value}}},
        {res::Dialog_Sum, [] { pd::Open_Sum_Dialog(0); }, {{"Sum of profiles", res::Sum_Grid}}},
        {res::Dialog_Multiply, [] { pd::Open_Multiply_Shift_Dialog(); },
         {{"Multiply-Y / Shift-X patterns by user given values", res::Multiply_Grid}},
         kit::Modeless},
        // The fit set-ups on two background points and one fit peak.
        {res::Dialog_Setup_CW, [] { Open_Fit_Setup(true); },
         {{"Number of Cycles:", res::Setup_CW_Cycles}, {"Wavelength", res::Fit_Setup_Wavelength}}},
        {res::Dialog_Setup_TOF, [] { Open_Fit_Setup(false); },
         {{"Number of Cycles:", res::Setup_TOF_Cycles}, {"d to TOF Coeff:", res::Setup_D2tof}}},
        // Modal: its OK is pressed before the call that waits for it.
        {res::Dialog_Peak_Detection,
         [] {
             kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_Peak_Detection, kit::Common_OK});
             pd::Open_Detection_Dialog(res::Dialog_Peak_Detection);
         },
         {{"Peak threshold (of the local background):", res::Detect_Peak_Threshold},
          {"Shoulder threshold:", res::Detect_Shoulder_Threshold},
          {"Background threshold:", res::Detect_Bkg_Threshold},
          {"Smoothing iterations:", res::Detect_Iterations}},
         kit::Modal},
        {res::Dialog_Background_Detection,
         [] {
             // This dialog goes through the same opening function as peak detection, told apart by
             // its id, and the queued OK has to carry that same id to reach it.
             kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_Background_Detection, kit::Common_OK});
             pd::Open_Detection_Dialog(res::Dialog_Background_Detection);
         },
         {{"Background threshold:", res::Detect_Bkg_Threshold}, {"Smoothing iterations:", res::Detect_Iterations}},
         kit::Modal},
        // The preferences dialog's pages in its tab, then the dialog itself.
        {res::Page_Environment, preferences(res::Page_Environment), {{"Path Bremtok", 1232}, {"Prefix command for invoking console programs", 1576}}},
        {res::Page_Graph_2D, preferences(res::Page_Graph_2D), {{"Single", 1301}, {"Multi", 1283}}},
        {res::Page_Graph_3D, preferences(res::Page_Graph_3D), {{"Title", 1284}}},
        {res::Page_Surface, preferences(res::Page_Surface), {{"Type graph", 1222}}},
        {res::Page_Profiles, preferences(res::Page_Profiles), {}},
        {res::Page_Prf, preferences(res::Page_Prf), {{"Filename :", 1241}}},
        {res::Page_Quick_View, preferences(res::Page_Quick_View), {}},
        {res::Page_Contour, preferences(res::Page_Contour), {{"# Levels", 1442}, {"Granularity", 1484}}},
        {res::Dialog_Preferences, preferences(res::Dialog_Preferences), {}},
        {res::Dialog_Sequential, [] { pd::Open_Sequential_Dialog(); },
         {{"Enter PCR filename :", res::Seq_Control}, {"Data file code [.ext] :", res::Seq_Data_Code},
          {"Enter first number :", res::Seq_First}, {"Enter last number :", res::Seq_Last},
          {"File with temperatures (if needed)", res::Seq_Temperatures}}},
        {res::Dialog_Pdf_Input, [] { pd::Open_Pdf_Input_Dialog(); },
         {{"a b c alpha beta gamma", res::Pdf_Cell}, {"Space Group:", res::Pdf_Space_Group}, {"Rmin", res::Pdf_Rmin},
          {"Rmax", res::Pdf_Rmax}, {"step", res::Pdf_Rstep}, {"Qmax", res::Pdf_Qmax}, {"Qdamp", res::Pdf_Qdamp},
          {"Qbroad", res::Pdf_Qbroad}, {"Linear correlation sharpening coefficient", res::Pdf_Linear},
          {"Quadratic correlation sharpening coefficient", res::Pdf_Quadratic},
          {"Name of the output KVF file", res::Pdf_Output}}},
        {res::Dialog_Generic_Plots, [] { Open_Generic_Plots(); },
         {{"Title:", res::Generic_Title}, {"X axis:", res::Generic_X_Axis}, {"Y axis:", res::Generic_Y_Axis},
          {"X Axis Plot", res::Generic_X_Grid}, {"Y Axis Plot", res::Generic_Y_Grid}}},
        // The HKL generator's set-up with its OK pressed, then its window after the set-up.
        {res::Dialog_HKLGen_Setup,
         [] {
             // Both HKL rows set the axis title and queue an OK of their own, so neither depends
             // on the other having run.
             pd::Set_Axis_Titles("2theta");
             kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_HKLGen_Setup, kit::Common_OK});
             std::string message;
             pd::Open_HKLGen_Setup(message);
         },
         {{"Sp. group", res::Setup_Symbol}, {": Wavelength", res::Setup_Wavelength}, {": dtt1", res::Setup_Dtt1},
          {": dtt2", res::Setup_Dtt2}},
         kit::Modal},
        {res::Dialog_HKLGen,
         [] {
             pd::Set_Axis_Titles("2theta");
             pd::HKLGen().hkl_window_open = false;
             // The first pattern was loaded with 0 as this constant, so a real wavelength is
             // supplied before the generator opens.
             pd::Loaded().Profiles[0].Conversion_Constants[0] = 1.5406f;
             // Opening the generator brings up its set-up first. The OK goes to that dialog, and
             // the row then checks the window that follows it.
             kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_HKLGen_Setup, kit::Common_OK});
             pd::HKLGen_Open();
         },
         {{"a", res::HKLGen_Cell[0]}, {"b", res::HKLGen_Cell[1]}, {"c", res::HKLGen_Cell[2]},
          {"alpha", res::HKLGen_Cell[3]}, {"beta", res::HKLGen_Cell[4]}, {"gamma", res::HKLGen_Cell[5]}},
         kit::Modeless},
        {res::Dialog_Clipboard,
         [] {
             pd::Loaded().Profile_Infos[0] = Info("first.prf", {12.5f});
             // The list needs a reflection to show: one position, 12.5, and one label.
             // Profile_Infos counts from 0 but Refl_Label from 1, so the single label is number 1,
             // the same number the found list {1} holds.
             pd::Loaded().Profile_Infos[0].Refl_Label.allocate(1);
             pd::Loaded().Profile_Infos[0].Refl_Label(1) = " (  1  1  1)";
             pd::Loaded().ProfilePRFactive = 1;
             pd::Show_Reflection_List(1, pd::Found_List{1});
         },
         {},
         kit::Modeless},
        {res::Dialog_Numors, [] { pd::Open_Numors_Dialog(); },
         {{"Initial Numor", res::Numors_First}, {"Final Numor", res::Numors_Last},
          {"Monitor for normalization in Pullscan", res::Numors_Monitor}, {"Data Directory", res::Numors_Directory}}},
        {res::Dialog_Instrument, [] { pd::Open_Instrument_Dialog(); },
         {{"Group", res::Instrument_Group}, {"Type", res::Instrument_Type}, {"Instrument", res::Instrument_Name}}},
        {res::Dialog_About, [] { pd::Load_About_Dialog(); }, {}, -1},
        {res::Dialog_Observer, [] { pd::Open_Model3D_View_Dialog(); },
         {{"Rotation", res::View_Rotation}, {"Distance", res::View_Distance}}},
        {res::Dialog_Light, [] { pd::Open_Model3D_Light_Dialog(); },
         {{"Rotation", res::Light_Rotation}}},
        {res::Dialog_Scale, [] { pd::Load_Model3D_Scale_Dialog(); },
         {{"X Axis (Right/Left)", res::Scale_X}, {"Z Axis (Front/Back)", res::Scale_Z}}, -1},
        {res::Dialog_Model_Info, [] { pd::Load_Model3D_Info_Dialog(); },
         {{"Vertices :", res::Info_Vertices}, {"Max. Facets :", res::Info_Max_Facets}}, -1},
    };
    std::vector<Dialog_Case> all(std::begin(cases), std::end(cases));
    // The editing rows are added at the end, so they run on the session as the rows above have
    // left it.
    for (Dialog_Case& c : Editing_Cases()) all.push_back(std::move(c));
    std::set<int> opened;
    for (const Dialog_Case& c : all) {
        c.open();
        // A dialog that is not loaded ends the test here, since the checks below look it up by its
        // id and have nothing to work on without it.
        ASSERT_TRUE(kit::Dialog_Is_Loaded(c.id)) << c.id;
        opened.insert(c.id);
        // Compares the order on the real widgets with the order in the template; a field that is
        // missing, added or moved makes the two lists differ.
        EXPECT_EQ(kit::script::Field_Order(c.id), Resource_Order(c.id)) << c.id;
        // Looks the field up by its printed label, as a user would, so a label laid out next to
        // the wrong field fails even when the order of ids is right.
        for (const auto& [label, field] : c.labels) EXPECT_EQ(kit::script::Field_Beside(c.id, label), field) << label;
        // Nothing else takes input while it is up, but for the multiply grid beside the plot.
        if (c.mode >= 0) { EXPECT_EQ(kit::script::Dialog_Modality(c.id), c.mode) << c.id; }
        const fs::path picture = pictures / ("dialog_" + std::to_string(c.id) + ".png");
        // Rows with mode -1 have been loaded but not shown, and a dialog must be on screen before
        // its fit can be measured and its picture taken.
        if (c.mode < 0) kit::WDialogShow(-1, -1, 0, kit::Modeless);
        kit_tests::Expect_Dialog_Fits(c.id);
        EXPECT_TRUE(kit::script::Save_Dialog_Picture(c.id, picture.string())) << picture;
        // This form of file_size throws if the file does not exist, so a picture that was never
        // written ends the test instead of counting as empty.
        EXPECT_GT(fs::file_size(picture), 0u) << picture;
        // A tab's page goes with the dialog that holds it.
        if (kit::model::S().dialogs.at(c.id)->parent == 0) kit::WDialogUnload(c.id);
        // Field-change messages are switched off after every row, so a dialog that asked for them
        // does not leave them on for the next.
        kit::WMessageEnable(kit::Field_Changed, false);
    }
    std::set<int> registered;
    for (const auto& [id, t] : kit::model::S().dialog_templates) registered.insert(id);
    // Holds the table to the resources in both directions: a dialog added to a registered group
    // without a row here fails the test. The detector group is not registered in this test; its
    // panel has one of its own below.
    EXPECT_EQ(registered, opened);
}

TEST_F(Qt_Pendrake, WavelengthsFilledByTheirLabels)
{
    pd::Open_Constants_Dialog(res::Dialog_Wavelengths);
    // The lookup gives 0 when no field stands beside the label, so the check on the next line
    // stops the test before anything is typed into a field that does not exist.
    const int value = kit::script::Field_Beside(res::Dialog_Wavelengths, "Set wavelength");
    ASSERT_NE(value, 0);
    kit::script::Type(res::Dialog_Wavelengths, value, "1.5406");
    // Typing alone fills just the one box; Set all spreads the value over the profiles listed in
    // the dialog, and OK lets the serving call below store it.
    kit::script::Click(res::Dialog_Wavelengths, res::Set_All);
    kit::script::Click(res::Dialog_Wavelengths, 1);
    ASSERT_TRUE(pd::Serve_Constants_Dialog(res::Dialog_Wavelengths));
    // Both profiles must have the new wavelength, though they were loaded with different ones, 0
    // and 1.2.
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(pd::Loaded().Profiles[i].Conversion_Constants[0], 1.5406f);
    EXPECT_EQ(pd::Loaded().Profiles[1].Conversion_Constants[1], 1.3f);  // unedited: the same value
}

// The close box of either constants dialog leaves it as Cancel does: the conversion stops and
// the profiles keep their constants.
TEST_F(Qt_Pendrake, TheConstantsDialogsCloseByTheirCloseBoxes)
{
    for (const int dialog : {res::Dialog_Wavelengths, res::Dialog_Dtt}) {
        // A copy, not a reference: it is compared with the live profile at the end and would
        // otherwise change along with it.
        const auto before = pd::Loaded().Profiles[0].Conversion_Constants;
        pd::Open_Constants_Dialog(dialog);
        kit::script::Type(dialog, kit::script::Field_Beside(dialog, dialog == res::Dialog_Dtt ? "dtt1" : "Set wavelength"), "2.5");
        // Set all is pressed before closing so that 2.5 is already spread inside the dialog. The
        // profile must still equal the copy afterwards, which shows that nothing is stored before
        // OK.
        kit::script::Click(dialog, res::Set_All);
        kit::script::Close_Window(dialog);
        // The result false tells the caller to stop the conversion; after an OK the same call
        // returns true, as in the test above.
        EXPECT_FALSE(pd::Serve_Constants_Dialog(dialog)) << dialog;
        EXPECT_FALSE(kit::Dialog_Is_Loaded(dialog)) << dialog;
        EXPECT_EQ(pd::Loaded().Profiles[0].Conversion_Constants, before) << dialog;
    }
}

// The efficiency selector lists the .eff and .xy files and takes only existing ones.
TEST_F(Qt_Pendrake, TheEfficiencySelectorListsItsExtensions)
{
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path files = fs::path(tmp ? tmp : "/tmp") / "pendrake_eff_selector";
    // The listing is compared exactly, so files left by an earlier run have to go before the new
    // ones are written.
    fs::remove_all(files);
    fs::create_directories(files / "sub");
    const fs::path here = fs::current_path();
    // The selector lists the working directory, so the test moves there for the call and back
    // right after it. The return comes before the checks, so a failed ASSERT cannot leave later
    // tests in this folder.
    fs::current_path(files);
    for (const char* name : {"a.eff", "b.xy", "c.dat", "d.prf"}) std::ofstream(files / name) << "1 0.0 1.0\n";
    // Recording has to be on before the selector opens; what it listed is read back afterwards
    // through Selectors().
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Exit_Cancelled);
    bool failed = false;
    std::string message(500, ' ');
    pd::Apply_Efficiency_Correction(failed, message);
    fs::current_path(here);
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Select Eff files to open");
    // Of the four files, c.dat and d.prf match neither pattern and are left out. The subfolder
    // appears with a slash although no pattern names it, so the user can still move into it.
    EXPECT_EQ(seen[0].listed, (std::vector<std::vector<std::string>>{{"a.eff", "b.xy", "sub/"}}));
    EXPECT_TRUE(seen[0].existing_only);
    // Cancelling the selector is not reported as a failure.
    EXPECT_FALSE(failed);
}

TEST_F(Qt_Pendrake, DetectionParametersFilledByTheirLabels)
{
    // The parameters are kept by the program between dialogs, so they are set back to their
    // defaults; the last check relies on the default peak threshold of 1.0.
    pd::Detection() = pd::Detection_Parameters{};
    // The queued OK just lets the modal call return. The dialog is still loaded then, so the test
    // can type into it and click before Take_Detection_Dialog reads the fields.
    kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_Peak_Detection, kit::Common_OK});
    pd::Open_Detection_Dialog(res::Dialog_Peak_Detection);
    const int field = kit::script::Field_Beside(res::Dialog_Peak_Detection, "Shoulder threshold:");
    ASSERT_NE(field, 0);
    kit::script::Type(res::Dialog_Peak_Detection, field, "3.5");
    kit::script::Click(res::Dialog_Peak_Detection, res::Detect_Cu);
    ASSERT_TRUE(pd::Take_Detection_Dialog(res::Dialog_Peak_Detection));
    EXPECT_FLOAT_EQ(pd::Detection().shoulder_threshold, 3.5f);
    // The radio button is stored as a number, 2 for the one clicked here.
    EXPECT_EQ(pd::Detection().peak_type, 2);
    // The threshold that was not edited comes back from the dialog as it went in.
    EXPECT_FLOAT_EQ(pd::Detection().peak_threshold, 1.0f);
}

TEST_F(Qt_Pendrake, RefinementRunSelectorsListWhatTheirFiltersName)
{
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path dir = fs::path(tmp ? tmp : "/tmp") / "pendrake_run_selectors";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A control file that needs a data file, none of its code beside it, and one file of each kind.
    std::ofstream(dir / "ab.pcr") << "t\n!Job\n1\n";
    // Twelve files that differ in extension alone, so each listing below shows exactly which
    // extensions its filter lets through.
    for (const char* e : {"new", "dat", "xy", "xys", "uxd", "int", "acq", "udf", "csv", "xrdml", "txt", "out"})
        std::ofstream(dir / (std::string("s.") + e)) << "x\n";
    pd::Start_Config().Last_Control_File = (dir / "ab.pcr").string();
    pd::Last_Data_File() = (dir / "s.dat").string();
    kit::script::Look_At_Selectors();
    // The answers are used in the order they are queued: the first selector gets the control file,
    // the second, for the data file, is cancelled. With one answer fewer the second would have no
    // reply.
    kit::script::Answer(kit::Common_OK, (dir / "ab.pcr").string());
    kit::script::Answer(kit::Common_Cancel);
    int status = 0;
    pd::Run_Refinement_Program(status);
    // Cancelling the data file gives up the whole run, reported as -1, although a control file had
    // been chosen.
    EXPECT_EQ(status, -1);
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "Bremtok Program");
    // The first filter takes .new files along with .pcr, so s.new is listed beside ab.pcr and the
    // other s files are not.
    EXPECT_EQ(seen[0].listed, (std::vector<std::vector<std::string>>{{"ab.pcr", "s.new"}}));
    // Nine of the twelve are offered as data: s.new, s.txt and s.out are missing, and so is the
    // control file.
    EXPECT_EQ(seen[1].listed, (std::vector<std::vector<std::string>>{
                                  {"s.acq", "s.csv", "s.dat", "s.int", "s.udf", "s.uxd", "s.xrdml", "s.xy", "s.xys"}}));
    for (const auto& s : seen) EXPECT_TRUE(s.existing_only);
}

// The generic graphs mode's opener lists the data files and summaries of the working directory.
TEST_F(Qt_Pendrake, TheGenericOpenerListsGdfAndSeqFiles)
{
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path dir = fs::path(tmp ? tmp : "/tmp") / "pendrake_generic_opener";
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    // Two names match the opener's filter and two do not; the subfolder made above is expected in
    // the listing as well.
    for (const char* name : {"a.gdf", "b.seq", "c.dat", "d.txt"}) std::ofstream(dir / name) << "x\n";
    const fs::path here = fs::current_path();
    fs::current_path(dir);
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Common_Cancel);
    int status = 0;
    pd::Open_Generic_File(status);
    fs::current_path(here);
    // The opener reports a cancelled choice as 1, unlike the refinement run above, which gives -1.
    EXPECT_EQ(status, 1);
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Generic Data Files");
    EXPECT_TRUE(seen[0].existing_only);
    // The size is checked first because the next line reads the first list, which would be invalid
    // on an empty vector.
    ASSERT_EQ(seen[0].listed.size(), 1u);
    EXPECT_EQ(seen[0].listed[0], (std::vector<std::string>{"a.gdf", "b.seq", "sub/"}));
    fs::remove_all(dir);
}

// The numor panel beside the 2D-detector mode's graphics, as the mode shows it on entering.
TEST_F(Qt_Pendrake, TheNumorPanelAsItsResourceLaysItOut)
{
    kit::Register_Dialogs(res::Detector_Dialogs);
    // The mode's state outlives a single test, so it is reset before the mode is entered.
    pd::Reset_Detector2D();
    pd::Enter_Detector2D();
    const int id = res::Dialog_Numor_Panel;
    ASSERT_TRUE(kit::Dialog_Is_Loaded(id));
    EXPECT_EQ(kit::script::Field_Order(id), Resource_Order(id));
    const std::pair<std::string, int> labels[] = {
        {"Instrument Selection", res::Panel_Instrument}, {"Numor:", res::Panel_Numor}, {"Year:", res::Panel_Year},
        {"Cycle:", res::Panel_Cycle}, {"Data Directory", res::Panel_Directory},
        {"Read Numors from:", res::Panel_Read_From}, {"to:", res::Panel_Read_To},
        {"Display Numor", res::Panel_Shown_Numor}, {"Display Frames", res::Panel_Shown_Frame},
        {"Header:", res::Panel_Header}, {"Angles:", res::Panel_Angles}, {"Wavelength:", res::Panel_Wavelength}};
    for (const auto& [label, field] : labels) EXPECT_EQ(kit::script::Field_Beside(id, label), field) << label;
    // The panel is modeless so that the graphics beside it can still take input.
    EXPECT_EQ(kit::script::Dialog_Modality(id), kit::Modeless);
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path picture = fs::path(tmp ? tmp : "/tmp") / "pendrake_dialogs" / "dialog_165.png";
    // The folder is made here too, because this test can run without the table test that otherwise
    // creates it.
    fs::create_directories(picture.parent_path());
    kit_tests::Expect_Dialog_Fits(id);
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(id, picture.string()));
    // Leaving the mode asks for confirmation, so the OK has to be queued before the call, and once
    // again for the second visit.
    kit::script::Answer(kit::Common_OK);  // the leaving box
    pd::Leave_Detector2D();
    // Entered again, the panel is built anew.
    pd::Enter_Detector2D();
    EXPECT_EQ(kit::script::Field_Order(id), Resource_Order(id));
    kit::script::Answer(kit::Common_OK);
    pd::Leave_Detector2D();
}

// The instrument-file chooser lists the files its filter "*.*" names and takes only existing ones.
TEST_F(Qt_Pendrake, TheInstrumentFileSelectorListsEveryFile)
{
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path files = fs::path(tmp ? tmp : "/tmp") / "pendrake_instrument_selector";
    fs::remove_all(files);
    fs::create_directories(files / "sub");
    const fs::path here = fs::current_path();
    fs::current_path(files);
    for (const char* name : {"d19.geom", "j7.cfg", "notes"}) std::ofstream(files / name) << "INFO x\n";
    kit::Register_Dialogs(res::Detector_Dialogs);
    pd::Reset_Detector2D();
    pd::Enter_Detector2D();
    // A file is already proposed before the button is pressed, so the last check can tell whether
    // a cancelled choice leaves it alone.
    pd::Detector2D().InstrumentFile2D = (files / "j7.cfg").string();  // the proposal
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Exit_Cancelled);
    // The button press is handed straight to the mode's message handler, with the panel as the
    // window and the button's id as the value, so the message queue plays no part.
    kit::Message m;
    m.win = res::Dialog_Numor_Panel;
    m.value1 = res::Panel_Choose_File;
    pd::Detector2D_Message(kit::Push_Button, m);
    fs::current_path(here);
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Open instrument file");
    // The filter "*.*" asks for a dot in the name, so "notes" is written to the folder but is not
    // in the list.
    EXPECT_EQ(seen[0].listed, (std::vector<std::vector<std::string>>{{"d19.geom", "j7.cfg", "sub/"}}));
    EXPECT_TRUE(seen[0].existing_only);
    // The stored name is trimmed before the comparison, so padding blanks at its ends do not count
    // as a difference.
    EXPECT_EQ(pd::Detector2D().InstrumentFile2D.trimmed(), (files / "j7.cfg").string());
    kit::script::Answer(kit::Common_OK);
    pd::Leave_Detector2D();
}

}  // namespace
