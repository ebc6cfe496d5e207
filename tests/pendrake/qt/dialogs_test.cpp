// Every dialog of Pendrake on real widgets (the offscreen platform), opened by the program's own
// call: its fields stand in the resource's order, each label beside the field it names, each
// shows in the mode the program asks; a picture of each is kept in the test's output. Then the
// wavelengths dialog is filled by its labels, Set all and OK, the detection parameters by their
// labels and a radio button, and the efficiency selector lists its files. The editing and view
// dialogs are among them.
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
#include "kit_session.h"
#include "pendrake/pendrake_session.h"
#include "plotter/core/xspace_loading.h"
#include "plotter/plot/detection_dialogs.h"
#include "plotter/plot/efficiency_correction.h"
#include "plotter/plot/peak_detection.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/profile_smoothing.h"
#include "plotter/plot/profile_sums.h"
#include "plotter/tools/excluded_regions.h"
#include "plotter/tools/profile_editing.h"
#include "plotter/tools/profile_views.h"
#include "resources/pendrake/editing_dialogs.h"
#include "resources/pendrake/picking_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;
using namespace pendrake_test;

struct Dialog_Case {
    int id;
    std::function<void()> open;  // the program's own call that shows it
    std::vector<std::pair<std::string, int>> labels;
    int mode = kit::Semi_Modeless;
};

std::vector<int> Resource_Order(int id)
{
    std::vector<int> ids;
    for (const auto& f : kit::model::S().dialog_templates.at(id)->fields) ids.push_back(f.id);
    return ids;
}

// The editing and view dialogs; the modal ones get their OK before the call that waits for it.
std::vector<Dialog_Case> Editing_Cases()
{
    static int status = 0;
    static std::string message(500, ' ');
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

class Qt_Pendrake : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_tests::Start_Kit();
        session_ = std::make_unique<Session>();
        Load(Pattern("2theta", {10, 20}, 0.0f), Info("first.dat"));
        Load(Pattern("2theta", {10, 20}, 1.2f, 1.3f), Info("second.dat"));
    }
    void TearDown() override { session_.reset(); }
    std::unique_ptr<Session> session_;
};

TEST_F(Qt_Pendrake, EveryDialogAsItsResourceLaysItOut)
{
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path pictures = fs::path(tmp ? tmp : "/tmp") / "pendrake_dialogs";
    fs::create_directories(pictures);
    const pd::Diffraction_Pattern_Type& p = pd::Loaded().Profiles[0];
    const pd::Profile_Info& info = pd::Loaded().Profile_Infos[0];
    const Dialog_Case cases[] = {
        {res::Dialog_Set_Lambda, [&] { pd::Open_Load_Constants_Dialog(res::Dialog_Set_Lambda, p, info); },
         {{"Filename :", res::Load_File_Name}, {"Lambda :", res::Load_Lambda}}},
        {res::Dialog_Set_Dtt, [&] { pd::Open_Load_Constants_Dialog(res::Dialog_Set_Dtt, p, info); },
         {{"Filename :", res::Load_File_Name}, {"dtt1 :", res::Load_Dtt1}, {"dtt2 :", res::Load_Dtt2}}},
        {res::Dialog_Wavelengths, [] { pd::Open_Constants_Dialog(res::Dialog_Wavelengths); },
         {{"Set wavelength", res::Wavelengths_Value}}},
        {res::Dialog_Dtt, [] { pd::Open_Constants_Dialog(res::Dialog_Dtt); },
         {{"dtt1", res::Dtt1_Value}, {"dtt2", res::Dtt2_Value}}},
        {res::Dialog_Export_Format, [] { pd::Open_Export_Format_Dialog(); }, {}},
        {res::Dialog_Difference,
         [] {
             pd::Open_Difference_Dialog();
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
        // Modal: its OK is pressed before the call that waits for it.
        {res::Dialog_Peak_Detection,
         [] {
             kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_Peak_Detection, kit::Common_OK});
             pd::Open_Detection_Dialog(res::Dialog_Peak_Detection);
         },
         {{": peak_threshold", res::Detect_Peak_Threshold},
          {": shoulder_threshold", res::Detect_Shoulder_Threshold},
          {": bkg_threshold", res::Detect_Bkg_Threshold},
          {": Iterations", res::Detect_Iterations}},
         kit::Modal},
        {res::Dialog_Background_Detection,
         [] {
             kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_Background_Detection, kit::Common_OK});
             pd::Open_Detection_Dialog(res::Dialog_Background_Detection);
         },
         {{": bkg_threshold", res::Detect_Bkg_Threshold}, {": Iterations", res::Detect_Iterations}},
         kit::Modal},
    };
    std::vector<Dialog_Case> all(std::begin(cases), std::end(cases));
    for (Dialog_Case& c : Editing_Cases()) all.push_back(std::move(c));
    std::set<int> opened;
    for (const Dialog_Case& c : all) {
        c.open();
        ASSERT_TRUE(kit::Dialog_Is_Loaded(c.id)) << c.id;
        opened.insert(c.id);
        EXPECT_EQ(kit::script::Field_Order(c.id), Resource_Order(c.id)) << c.id;
        for (const auto& [label, field] : c.labels) EXPECT_EQ(kit::script::Field_Beside(c.id, label), field) << label;
        // Nothing else takes input while it is up, but for the multiply grid beside the plot.
        EXPECT_EQ(kit::script::Dialog_Modality(c.id), c.mode) << c.id;
        const fs::path picture = pictures / ("dialog_" + std::to_string(c.id) + ".png");
        EXPECT_TRUE(kit::script::Save_Dialog_Picture(c.id, picture.string())) << picture;
        EXPECT_GT(fs::file_size(picture), 0u) << picture;
        kit::WDialogUnload(c.id);
        kit::WMessageEnable(kit::Field_Changed, false);
    }
    std::set<int> registered;
    for (const auto& [id, t] : kit::model::S().dialog_templates) registered.insert(id);
    EXPECT_EQ(registered, opened);
}

TEST_F(Qt_Pendrake, WavelengthsFilledByTheirLabels)
{
    pd::Open_Constants_Dialog(res::Dialog_Wavelengths);
    const int value = kit::script::Field_Beside(res::Dialog_Wavelengths, "Set wavelength");
    ASSERT_NE(value, 0);
    kit::script::Type(res::Dialog_Wavelengths, value, "1.5406");
    kit::script::Click(res::Dialog_Wavelengths, res::Set_All);
    kit::script::Click(res::Dialog_Wavelengths, 1);
    ASSERT_TRUE(pd::Serve_Constants_Dialog(res::Dialog_Wavelengths));
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(pd::Loaded().Profiles[i].Conversion_Constants[0], 1.5406f);
    EXPECT_EQ(pd::Loaded().Profiles[1].Conversion_Constants[1], 1.3f);  // unedited: the same value
}

// The efficiency selector lists the .eff and .xy files and takes only existing ones.
TEST_F(Qt_Pendrake, TheEfficiencySelectorListsItsExtensions)
{
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path files = fs::path(tmp ? tmp : "/tmp") / "pendrake_eff_selector";
    fs::remove_all(files);
    fs::create_directories(files / "sub");
    const fs::path here = fs::current_path();
    fs::current_path(files);
    for (const char* name : {"a.eff", "b.xy", "c.dat", "d.prf"}) std::ofstream(files / name) << "1 0.0 1.0\n";
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Exit_Cancelled);
    bool failed = false;
    std::string message(500, ' ');
    pd::Apply_Efficiency_Correction(failed, message);
    fs::current_path(here);
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Select Eff files to open");
    EXPECT_EQ(seen[0].listed, (std::vector<std::vector<std::string>>{{"a.eff", "b.xy", "sub/"}}));
    EXPECT_TRUE(seen[0].existing_only);
    EXPECT_FALSE(failed);
}

TEST_F(Qt_Pendrake, DetectionParametersFilledByTheirLabels)
{
    pd::Detection() = pd::Detection_Parameters{};
    kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_Peak_Detection, kit::Common_OK});
    pd::Open_Detection_Dialog(res::Dialog_Peak_Detection);
    const int field = kit::script::Field_Beside(res::Dialog_Peak_Detection, ": shoulder_threshold");
    ASSERT_NE(field, 0);
    kit::script::Type(res::Dialog_Peak_Detection, field, "3.5");
    kit::script::Click(res::Dialog_Peak_Detection, res::Detect_Cu);
    ASSERT_TRUE(pd::Take_Detection_Dialog(res::Dialog_Peak_Detection));
    EXPECT_FLOAT_EQ(pd::Detection().shoulder_threshold, 3.5f);
    EXPECT_EQ(pd::Detection().peak_type, 2);
    EXPECT_FLOAT_EQ(pd::Detection().peak_threshold, 0.02f);
}

}  // namespace
