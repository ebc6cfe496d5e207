// Every dialog of Pendrake on real widgets (the offscreen platform), opened by the program's own
// call: its fields stand in the resource's order, each label beside the field it names, each
// shows in the mode the program asks; a picture of each is kept in the test's output. Then the
// wavelengths dialog is filled by its labels, Set all and OK.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/model.h"
#include "kit_session.h"
#include "pendrake/pendrake_session.h"
#include "resources/pendrake/window_dialogs.h"
#include "plotter/core/numor_files.h"
#include "plotter/core/win_root.h"
#include "plotter/core/xspace_loading.h"
#include "plotter/plot/plot_export.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;
using namespace pendrake_test;

struct Dialog_Case {
    int id;
    std::function<void()> open;  // the program's own call that shows it
    std::vector<std::pair<std::string, int>> labels;
    int mode = kit::Semi_Modeless;  // -1: shown modal by its command, so only loaded here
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
        kit::Register_Dialogs(res::Window_Dialogs);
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
        {res::Dialog_Numors, [] { pd::Open_Numors_Dialog(); },
         {{"Initial Numor", res::Numors_First}, {"Final Numor", res::Numors_Last},
          {"Monitor for normalization in Pullscan", res::Numors_Monitor}, {"Data Directory", res::Numors_Directory}}},
        {res::Dialog_Instrument, [] { pd::Open_Instrument_Dialog(); },
         {{"Group", res::Instrument_Group}, {"Type", res::Instrument_Type}, {"Instrument", res::Instrument_Name}}},
        {res::Dialog_About, [] { pd::Load_About_Dialog(); }, {}, -1},
    };
    std::set<int> opened;
    for (const Dialog_Case& c : cases) {
        c.open();
        ASSERT_TRUE(kit::Dialog_Is_Loaded(c.id)) << c.id;
        opened.insert(c.id);
        EXPECT_EQ(kit::script::Field_Order(c.id), Resource_Order(c.id)) << c.id;
        for (const auto& [label, field] : c.labels) EXPECT_EQ(kit::script::Field_Beside(c.id, label), field) << label;
        // Nothing else takes input while it is up.
        if (c.mode >= 0) EXPECT_EQ(kit::script::Dialog_Modality(c.id), c.mode) << c.id;
        const fs::path picture = pictures / ("dialog_" + std::to_string(c.id) + ".png");
        if (c.mode < 0) kit::WDialogShow(-1, -1, 0, kit::Modeless);
        EXPECT_TRUE(kit::script::Save_Dialog_Picture(c.id, picture.string())) << picture;
        EXPECT_GT(fs::file_size(picture), 0u) << picture;
        kit::WDialogUnload(c.id);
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

}  // namespace
