// Every dialog of Pendrake on real widgets (the offscreen platform), opened by the program's own
// call: its fields stand in the resource's order, each label beside the field it names, each
// shows in the mode the program asks; a picture of each is kept in the test's output. Then the
// wavelengths dialog is filled by its labels, Set all and OK.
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
#include "plotter/plot/plot_export.h"
#include "plotter/generic/generic_mode.h"
#include "plotter/generic/seq_reader.h"
#include "resources/pendrake/generic_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;
using namespace pendrake_test;

struct Dialog_Case {
    int id;
    std::function<void()> open;  // the program's own call that shows it
    std::vector<std::pair<std::string, int>> labels;
};

std::vector<int> Resource_Order(int id)
{
    std::vector<int> ids;
    for (const auto& f : kit::model::S().dialog_templates.at(id)->fields) ids.push_back(f.id);
    return ids;
}

// The curve dialog of the generic graphs mode on the quantities of a one-block summary.
void Open_Generic_Plots()
{
    pd::Register_Generic_Resources();
    std::vector<std::string> lines = {"NEW_REFINEMENT a", "NUMPAR 1", "N_PATT 1", "NPHASE 1", "PARVAL 1 300.0 7",
                                      "GLOBAL_CHI_2 1.5", "1 R_Bragg(%): 5 4", "1 Unit_Cell_Volume: 317 0.01",
                                      "1 Weight_Fraction: 100 0", "1 Scale 1.2 0.1"};
    for (std::string& l : lines) l.resize(pd::Generic_Line_Length, ' ');
    std::string message;
    pd::Generic() = pd::Generic_Graph_State{};
    ASSERT_TRUE(pd::Read_Sequential_Lines_Into(lines, pd::Generic(), message)) << message;
    pd::Open_Curve_Dialog(pd::Generic());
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
        {res::Dialog_Generic_Plots, [] { Open_Generic_Plots(); },
         {{"Title:", res::Generic_Title}, {"X axis:", res::Generic_X_Axis}, {"Y axis:", res::Generic_Y_Axis},
          {"X Axis Plot", res::Generic_X_Grid}, {"Y Axis Plot", res::Generic_Y_Grid}}},
    };
    std::set<int> opened;
    for (const Dialog_Case& c : cases) {
        c.open();
        ASSERT_TRUE(kit::Dialog_Is_Loaded(c.id)) << c.id;
        opened.insert(c.id);
        EXPECT_EQ(kit::script::Field_Order(c.id), Resource_Order(c.id)) << c.id;
        for (const auto& [label, field] : c.labels) EXPECT_EQ(kit::script::Field_Beside(c.id, label), field) << label;
        // Nothing else takes input while it is up.
        EXPECT_EQ(kit::script::Dialog_Modality(c.id), kit::Semi_Modeless) << c.id;
        const fs::path picture = pictures / ("dialog_" + std::to_string(c.id) + ".png");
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

// The generic graphs mode's opener lists the data files and summaries of the working directory.
TEST_F(Qt_Pendrake, TheGenericOpenerListsGdfAndSeqFiles)
{
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path dir = fs::path(tmp ? tmp : "/tmp") / "pendrake_generic_opener";
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    for (const char* name : {"a.gdf", "b.seq", "c.dat", "d.txt"}) std::ofstream(dir / name) << "x\n";
    const fs::path here = fs::current_path();
    fs::current_path(dir);
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Common_Cancel);
    int status = 0;
    pd::Open_Generic_File(status);
    fs::current_path(here);
    EXPECT_EQ(status, 1);
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Generic Data Files");
    EXPECT_TRUE(seen[0].existing_only);
    ASSERT_EQ(seen[0].listed.size(), 1u);
    EXPECT_EQ(seen[0].listed[0], (std::vector<std::string>{"a.gdf", "b.seq", "sub/"}));
    fs::remove_all(dir);
}

}  // namespace
