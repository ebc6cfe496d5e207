// Every dialog of Pendrake on real widgets (the offscreen platform), opened by the program's own
// call: its fields stand in the resource's order, each label beside the field it names, each
// shows in the mode the program asks; a picture of each is kept in the test's output. Then the
// wavelengths dialog is filled by its labels, Set all and OK, and the efficiency selector lists
// its files.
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
#include "plotter/plot/efficiency_correction.h"
#include "plotter/plot/plot_export.h"
#include "plotter/plot/profile_smoothing.h"
#include "plotter/plot/profile_sums.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/detector_window.h"
#include "resources/pendrake/detector_dialogs.h"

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
    };
    std::set<int> opened;
    for (const Dialog_Case& c : cases) {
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

// The numor panel beside the 2D-detector mode's graphics, as the mode shows it on entering.
TEST_F(Qt_Pendrake, TheNumorPanelAsItsResourceLaysItOut)
{
    kit::Register_Dialogs(res::Detector_Dialogs);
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
    EXPECT_EQ(kit::script::Dialog_Modality(id), kit::Modeless);
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path picture = fs::path(tmp ? tmp : "/tmp") / "pendrake_dialogs" / "dialog_165.png";
    fs::create_directories(picture.parent_path());
    EXPECT_TRUE(kit::script::Save_Dialog_Picture(id, picture.string()));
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
    pd::Detector2D().InstrumentFile2D = (files / "j7.cfg").string();  // the proposal
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Exit_Cancelled);
    kit::Message m;
    m.win = res::Dialog_Numor_Panel;
    m.value1 = res::Panel_Choose_File;
    pd::Detector2D_Message(kit::Push_Button, m);
    fs::current_path(here);
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Open instrument file");
    EXPECT_EQ(seen[0].listed, (std::vector<std::vector<std::string>>{{"d19.geom", "j7.cfg", "sub/"}}));
    EXPECT_TRUE(seen[0].existing_only);
    EXPECT_EQ(pd::Detector2D().InstrumentFile2D.trimmed(), (files / "j7.cfg").string());
    kit::script::Answer(kit::Common_OK);
    pd::Leave_Detector2D();
}

}  // namespace
