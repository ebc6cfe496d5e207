// Vistrom on real widgets (the offscreen platform, where the GL picture is refused with the kit's
// error): its two tool bars, the box spinners' steps, each dialog as its resource lays it out,
// with a picture kept in the test's output, the tool dialogs modeless through the program's own
// commands; the Open selector listing the structure files and the Export selector the bitmaps;
// the READ CONTINUOUS check box reaching the loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/script.h"
#include "dialog_fit.h"
#include "kit_session.h"
#include "resources/vistrom/dialogs.h"
#include "resources/vistrom/menu_30001.h"
#include "viewer/viewer_main.h"

namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::vistrom;
using namespace bremtok::vistrom;
using Names = std::vector<std::string>;

class Qt_Vistrom : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        dir_ = kit_tests::Test_Directory("vistrom_qt");
        fs::current_path(dir_);
        Viewer() = {};
        std::string a0 = "Vistrom";
        char* argv[] = {a0.data(), nullptr};
        Start_Viewer(1, argv);
        kit::script::Settle();
    }
    void TearDown() override {
        End_Viewer();
        kit::script::Reset();
    }
    fs::path dir_;
};

TEST_F(Qt_Vistrom, EveryDialogAsItsResourceLaysItOut) {
    EXPECT_EQ(Viewer().Picture_Window, 0);  // no GL on the offscreen platform, and no crash
    const fs::path pictures = dir_ / "pictures";
    fs::create_directories(pictures);
    const std::pair<int, int> shown[] = {
        {res::Cmd_Symmetry, res::Dialog_Symmetry}, {res::Cmd_Box, res::Dialog_Box},        {res::Cmd_Lattice, res::Dialog_Cell},
        {res::Cmd_Axes, res::Dialog_Axes},         {res::Cmd_Atoms, res::Dialog_Atoms},    {res::Cmd_K_Vectors, res::Dialog_K_Vectors},
        {res::Cmd_Magnetic_Operators, res::Dialog_Magnetic_Operators}, {res::Cmd_Bonds, res::Dialog_Bonds},
        {res::Cmd_Graphics, res::Dialog_Graphics}, {res::Cmd_Lamp, res::Dialog_Lamp},      {res::Cmd_Moment_Dialog, res::Dialog_Moment},
    };
    for (const auto& [command, dialog] : shown) {
        Viewer_Command(command);
        kit::script::Settle();
        EXPECT_EQ(kit::script::Dialog_Modality(dialog), kit::Modeless) << dialog;
    }
    for (const kit::Dialog_Template& d : res::Dialogs) {
        // The splash shows only at the start and About modally: each is shown here to be measured.
        const bool transient = d.id == res::Dialog_Splash || d.id == res::Dialog_About;
        if (transient) {
            kit::WDialogSelect(d.id);
            kit::WDialogShow(-1, -1, 0, kit::Modeless);
            kit::script::Settle();
        }
        std::vector<int> want;
        for (const kit::Field_Template& f : d.fields) want.push_back(f.id);
        const bool page = d.id == res::Page_Atom_General || d.id == res::Page_Atom_Display || d.id == res::Page_Atom_Thermal ||
                          d.id == res::Page_Bond_General || d.id == res::Page_Bond_Display;
        if (!page) {
            EXPECT_EQ(kit::script::Field_Order(d.id), want) << d.id;
            kit_tests::Expect_Dialog_Fits(d.id);
            EXPECT_TRUE(kit::script::Save_Dialog_Picture(d.id, (pictures / ("dialog_" + std::to_string(d.id) + ".png")).string()));
        }
        if (transient) {
            kit::WDialogSelect(d.id);
            kit::WDialogHide();
        }
    }
    EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Box, "Xmin :"), res::Box_Fields[0]);
    EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Cell, "gamma :"), res::Cell_Fields[5]);
    EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Lamp, "Z"), res::Lamp_Position[2]);
    EXPECT_TRUE(kit::script::Tab_Page_Holds(res::Dialog_Atoms, res::Atoms_Tabs, 1, res::Page_Atom_General));
    EXPECT_TRUE(kit::script::Tab_Page_Holds(res::Dialog_Atoms, res::Atoms_Tabs, 3, res::Page_Atom_Thermal));
    EXPECT_TRUE(kit::script::Tab_Page_Holds(res::Dialog_Bonds, res::Bonds_Tabs, 2, res::Page_Bond_Display));
}

// Both tool bars show on real widgets, every button with its 16 x 16 picture.
TEST_F(Qt_Vistrom, BothToolBarsShowTheirPictures) {
    ASSERT_EQ(kit::script::Tool_Bar_Count(), 2);
    EXPECT_EQ(kit::script::Tool_Bar(1).size(), std::size(res::Tool_Bar_30102));
    EXPECT_EQ(kit::script::Tool_Bar(2).size(), std::size(res::Tool_Bar_30101));
    for (int b = 1; b <= 2; ++b)
        for (const auto& t : kit::script::Tool_Bar(b))
            if (t.command != 0) { EXPECT_EQ(std::pair(t.width, t.height), std::pair(16, 16)) << t.command; }
}

// The box dialog's spinners step by a tenth and, with the page keys, by a half.
TEST_F(Qt_Vistrom, TheBoxSpinnersStepByTenthsAndHalves) {
    Viewer_Command(res::Cmd_Box);
    kit::WDialogSelect(res::Dialog_Box);
    double before = 0, after = 0;
    kit::WDialogGetReal(res::Box_Fields[1], before);
    kit::script::Step_Spinner(res::Dialog_Box, res::Box_Fields[1], 1);
    kit::script::Step_Spinner(res::Dialog_Box, res::Box_Fields[1], 1, true);
    kit::WDialogSelect(res::Dialog_Box);
    kit::WDialogGetReal(res::Box_Fields[1], after);
    EXPECT_NEAR(after, before + 0.6, 1e-6);
}

TEST_F(Qt_Vistrom, SelectorsListTheirExtensions) {
    const fs::path files = dir_ / "files";
    fs::remove_all(files);
    fs::create_directories(files / "sub");
    fs::current_path(files);
    for (const char* name : {"a.vsr", "b.kvf", "c.pcr", "d.bmp", "e.png"}) std::ofstream(files / name) << "CELL 5 5 5 90 90 90\n";
    kit::script::Look_At_Selectors();
    kit::script::Answer(kit::Common_OK, (files / "a.vsr").string());
    Viewer_Command(res::Cmd_Open);
    EXPECT_EQ(Viewer().Structure_File, (files / "a.vsr").string());
    kit::script::Answer(kit::Exit_Cancelled);
    Viewer_Command(res::Cmd_Export);
    const auto& seen = kit::script::Selectors();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "Open Vistrom files");
    EXPECT_EQ(seen[0].listed, (std::vector<Names>{{"a.vsr", "b.kvf", "sub/"}}));
    EXPECT_TRUE(seen[0].existing_only);
    EXPECT_EQ(seen[1].title, "Save as Bitmap");
    EXPECT_EQ(seen[1].listed, (std::vector<Names>{{"d.bmp", "sub/"}}));
    EXPECT_FALSE(seen[1].existing_only);
}

// The READ CONTINUOUS check box switches the mode through the loop's field-change message.
TEST_F(Qt_Vistrom, TheCheckBoxSwitchesReadContinuous) {
    kit::script::Click(res::Dialog_View, res::View_Continuous);
    int kind = 0;
    kit::Message m;
    for (int i = 0; i < 20 && kit::WMessagePeek(kind, m); ++i) {
        Viewer_Message(kind, m);
    }
    EXPECT_TRUE(Viewer().Read_Continuous);
}

}  // namespace
