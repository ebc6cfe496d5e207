// The constant-wavelength fit as a user gives it: the shipped PbSO4 counts opened from the File
// menu, the range zoomed by a drag, Profile fitting enabled, the two background ends and the peak
// clicked, Start; the set-up dialog offers the spectral lines' wavelengths and a free
// pseudo-Voigt, its close box cancels, and OK gives the fit scipy's curve_fit makes of the same
// picks (tests/pendrake/fixtures/fitting/pbso4_mouse_fit.txt, made by
// scripts/make_pendrake_fit_by_mouse_fixture.py), deviations scaled by sqrt(chi2) as curve_fit's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "plotter/tools/hkl_generator.h"
#include "resources/pendrake/fitting_dialogs.h"
#include "resources/pendrake/hkl_dialogs.h"
#include "resources/pendrake/picking_dialogs.h"
#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

struct Reference {
    float xl = 0, xr = 0, peak = 0, chi2 = 0;
    struct Value {
        float value = 0, esd = 0;
    };
    std::map<std::string, Value> values;
};

Reference Read_Reference()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/fitting/pbso4_mouse_fit.txt");
    Reference r;
    for (std::string key; in >> key;) {
        if (key == "range") in >> r.xl >> r.xr;
        else if (key == "peak") in >> r.peak;
        else if (key == "chi2") in >> r.chi2;
        else if (key == "value") {
            std::string name;
            Reference::Value v;
            in >> name >> v.value >> v.esd;
            r.values[name] = v;
        } else {
            std::string rest;
            std::getline(in, rest);
        }
    }
    return r;
}

float Value(int k) { return pd::Fit_Vector().Value[static_cast<std::size_t>(k - 1)]; }

// The job took the spectral lines' copper doublet at the usual area ratio.
void Expect_Copper_Doublet(const pd::Fit_Job& j)
{
    EXPECT_FLOAT_EQ(j.lambda[0], pd::Spectral().Lambda1);
    EXPECT_FLOAT_EQ(j.lambda[1], pd::Spectral().Lambda2);
    EXPECT_NE(j.lambda[0], j.lambda[1]);
    EXPECT_EQ(j.jobt, 1);
    EXPECT_FLOAT_EQ(j.ratio, 0.5f);
}

// A zoom dragged over one peak, fitting enabled, its two background ends and its top clicked.
void Pick_One_Peak(std::array<float, 4> zoom, std::array<float, 2> left, std::array<float, 2> right, std::array<float, 2> top)
{
    Drag(zoom[0], zoom[1], zoom[2], zoom[3]);
    Menu(res::Cmd_Fit_Enable);
    Click_At(left[0], left[1]);
    Click_At(right[0], right[1]);
    Click_At(top[0], top[1]);
}
float Sigma(int k) { return pd::Fit_Vector().Std_Dev[static_cast<std::size_t>(k - 1)]; }

// The shipped counts copied into the session's folder (the fit writes beside nothing shipped),
// opened as a GSAS file.
void Open_Copied_Pbso4(User_Session& s)
{
    const std::string dat = (s.Window().Dir() / "pbso4.dat").string();
    std::filesystem::copy_file(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", dat);
    s.Open_Pattern(dat, res::Data_Format_Buttons[9]);
}

// The chi-square the last fit's box ends with.
float Box_Chi2()
{
    const auto boxes = kit::script::Box_Texts();
    if (boxes.empty() || boxes.back().find(" => Final   Chi2:") == std::string::npos) return -1;
    return std::stof(boxes.back().substr(boxes.back().rfind(':') + 1));
}

// The one-peak fit of the reference's range: its values within a share of their deviations, the
// deviations and the chi-square.
void Expect_Scipy_Fit(const Reference& ref, float share = 0.05f)
{
    ASSERT_TRUE(pd::Main_Plot().fit_shown) << testing::PrintToString(kit::script::Box_Texts());
    // Eta0 is entry 8, the peak's block 12 to 15 after the two background entries.
    const struct {
        const char* name;
        int k;
    } refined[] = {{"eta0", 8}, {"position", 12}, {"area", 13}, {"fwhm", 14}};
    for (const auto& r : refined) {
        const Reference::Value& e = ref.values.at(r.name);
        EXPECT_NEAR(Value(r.k), e.value, share * e.esd) << r.name;
        EXPECT_NEAR(Sigma(r.k), e.esd, 0.02f * e.esd) << r.name;
    }
    EXPECT_NEAR(Box_Chi2(), ref.chi2, 2e-3f * ref.chi2);
}

TEST(Pendrake_Fit_By_Mouse, ThePromptedPicksGiveScipysFitOfTheShippedCounts)
{
    const Reference ref = Read_Reference();
    ASSERT_EQ(ref.values.size(), 4u);
    User_Session s("fit_by_mouse");
    s.Open_Pattern(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", res::Data_Format_Buttons[9]);  // GSAS
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    ASSERT_EQ(pd::Main_Plot().mode, "single");

    Drag(28.6f, 50.0f, 30.8f, 17000.0f);  // a pixel of the whole pattern is about 0.2 degrees
    ASSERT_NEAR(pd::Main_Plot().xmin_win, 28.6f, 0.25f);
    ASSERT_NEAR(pd::Main_Plot().xmax_win, 30.8f, 0.25f);

    Menu(res::Cmd_Fit_Enable);
    ASSERT_EQ(pd::Main_Plot().mode, "calculation");
    Click_At(ref.xl, 175.0f);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Select now the upper limit on background points");
    Click_At(ref.xr, 165.0f);
    Click_At(ref.peak, 15702.0f);
    const pd::Fit_Region& g = pd::Fit_Peaks().region;
    ASSERT_TRUE(g.left_set && g.right_set);
    // Between the same two points as the reference's ends, so the observations are its own.
    EXPECT_NEAR(g.xl_fit, ref.xl, 0.006f);
    EXPECT_NEAR(g.xr_fit, ref.xr, 0.006f);
    ASSERT_EQ(pd::Fit_Peaks().npeaks_fit, 1);
    // The picks' marks and the peak's width bar are cut at the frame.
    int blue = 0;
    for (const kit::model::Draw_Op& op : kit::model::S().window_surfaces[0].ops)
        if (op.kind == kit::model::Draw_Op::Kind::Line && op.colour == 0x0000ff) {
            ++blue;
            EXPECT_TRUE(op.clip);
        }
    EXPECT_GT(blue, 0);

    // The set-up's close box cancels: no fit, the dialog gone, no refusal.
    const std::size_t boxes_before = kit::script::Box_Texts().size();
    Menu(res::Cmd_Fit_Start);
    EXPECT_EQ(kit::script::Box_Texts().size(), boxes_before);
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Setup_CW));
    EXPECT_FALSE(pd::Main_Plot().fit_shown);

    // The line between the ends is refined too, as the user asks for it in the dialog.
    kit::script::Choose_Menu(res::Cmd_Fit_Start);
    Press(res::Dialog_Setup_CW, res::Setup_Vary_Background);
    Press(res::Dialog_Setup_CW, kit::Common_OK);
    Pump();
    ASSERT_TRUE(pd::Main_Plot().fit_shown);
    // What the dialog offered and OK took: the spectral lines' doublet at ratio 0.5, the profile's
    // mixing free and nothing else of it.
    const pd::Fit_Job& j = pd::Job();
    Expect_Copper_Doublet(j);
    EXPECT_EQ(j.glob_code, (std::array<int, 6>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(pd::Fit_Conditions().Num_Free, 6);  // Eta0, two background ends, position, area, FWHM

    Expect_Scipy_Fit(ref);
}

// A scan that carries its wavelengths (the engine's UXD fixture, Cu K-alpha1 and K-alpha2): the
// set-up starts from them rather than from the spectral lines.
TEST(Pendrake_Fit_By_Mouse, TheSetUpStartsFromThePatternsWavelengths)
{
    User_Session s("fit_wavelengths");
    pd::Spectral().Lambda1 = pd::Spectral().Lambda2 = 0.7093f;  // other lines than the scan's
    s.Open_Pattern(std::string(BREMTOK_SOURCE) + "/tests/engine/fixtures/patterns/BT86_.UXD");
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    Pick_One_Peak({8.5f, 100.0f, 9.6f, 6000.0f}, {8.7f, 330.0f}, {9.4f, 280.0f}, {9.065f, 5774.0f});
    ASSERT_EQ(pd::Fit_Peaks().npeaks_fit, 1);
    Menu(res::Cmd_Fit_Start);  // the close box: cancelled, the job as the dialog started
    EXPECT_FALSE(pd::Main_Plot().fit_shown);
    EXPECT_FLOAT_EQ(pd::Job().lambda[0], 1.5406f);
    EXPECT_FLOAT_EQ(pd::Job().lambda[1], 1.54439f);
    EXPECT_FLOAT_EQ(pd::Job().ratio, 0.5f);
    EXPECT_EQ(pd::Job().glob_code[4], 1);
    EXPECT_FLOAT_EQ(pd::Job().glob[4], 0.5f);
}

}  // namespace

namespace {

// HKL Gen given its wavelength first (the spectral lines' K-alpha1 it offers for a GSAS file):
// the set-up still takes the pattern's own radiation, the copper doublet, and the listing gives
// the refined peak after the start.
TEST(Pendrake_Fit_By_Mouse, TheSetUpTakesNoWavelengthFromHklGen)
{
    User_Session s("fit_after_hklgen");
    Open_Copied_Pbso4(s);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    const std::size_t boxes = kit::script::Box_Texts().size();
    kit::script::Choose_Menu(res::Cmd_HKL_Gen);
    kit::script::Queue(kit::Push_Button, kit::Message{bremtok::resources::pendrake::Dialog_HKLGen_Setup, kit::Common_OK});
    Pump();
    EXPECT_EQ(kit::script::Box_Texts().size(), boxes) << "the GSAS file's set-up offers a wavelength";
    ASSERT_TRUE(pd::HKLGen().hkl_window_open);
    EXPECT_FLOAT_EQ(pd::HKLGen().hkl_c1, pd::Spectral().Lambda1);
    kit::script::Queue(kit::Close_Request, kit::Message{bremtok::resources::pendrake::Dialog_HKLGen});
    Pump();
    ASSERT_FALSE(pd::HKLGen().hkl_window_open);

    Pick_One_Peak({28.6f, 50.0f, 30.8f, 17000.0f}, {28.9f, 175.0f}, {30.5f, 165.0f}, {29.7f, 15702.0f});
    ASSERT_EQ(pd::Fit_Peaks().npeaks_fit, 1);
    kit::script::Choose_Menu(res::Cmd_Fit_Start);
    Press(res::Dialog_Setup_CW, kit::Common_OK);
    Pump();
    ASSERT_TRUE(pd::Main_Plot().fit_shown);
    Expect_Copper_Doublet(pd::Job());

    // The listing's last table: the refined position and area, as the fit vector holds them.
    // Named by the pattern's file in the working folder.
    std::ifstream in("pbso4_pf.out");
    ASSERT_TRUE(in) << "no listing in " << std::filesystem::current_path();
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const auto at = std::find(lines.begin(), lines.end(), " => Refined peak parameters");
    ASSERT_NE(at, lines.end());
    ASSERT_GE(lines.end() - at, 4);
    EXPECT_EQ(*(at + 1), "      Position  Area Ka1+Ka2      D-Gamma         D-Eta          Flags");
    std::istringstream row(*(at + 3));
    float position = 0, area = 0;
    row >> position >> area;
    EXPECT_NEAR(position, Value(12), 1e-5f);
    EXPECT_NEAR(area, Value(13), 0.01f);
}

}  // namespace

namespace {

// The background ends clicked off the counts (40 % above them at the left, 40 % below them at
// the right), OK at once: the points are refined by default, and the
// fit is scipy's. The job file the fit wrote, loaded after Clear all, keeps its two background
// points, and its refit ends at the chi-square it holds.
TEST(Pendrake_Fit_By_Mouse, BackgroundEndsAreRefinedByDefaultAndTheirJobFileLoadsThemBack)
{
    const Reference ref = Read_Reference();
    User_Session s("fit_background_refined");
    Open_Copied_Pbso4(s);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    Pick_One_Peak({28.6f, 50.0f, 30.8f, 17000.0f}, {ref.xl, 250.0f}, {ref.xr, 100.0f}, {ref.peak, 15702.0f});
    ASSERT_EQ(pd::Fit_Peaks().npeaks_fit, 1);
    kit::script::Choose_Menu(res::Cmd_Fit_Start);
    Press(res::Dialog_Setup_CW, kit::Common_OK);
    Pump();
    EXPECT_EQ(pd::Fit_Conditions().Num_Free, 6);  // Eta0, two background ends, position, area, FWHM
    Expect_Scipy_Fit(ref);

    // The job file in the working folder, named by the pattern's stem and the range's ends in
    // tenths of a degree.
    const std::string pik = (std::filesystem::current_path() / "pbso4-0289-0304.pik").string();
    std::ifstream in(pik);
    ASSERT_TRUE(in) << pik;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const auto head = std::find(lines.begin(), lines.end(), "!     2Theta        Background   Flag ");
    ASSERT_GE(lines.end() - head, 3);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::istringstream(*(head + 1)) >> x1 >> y1;
    std::istringstream(*(head + 2)) >> x2 >> y2;
    ASSERT_EQ(lines.back().substr(0, 10), "!  Chi2 = ");
    const float saved = std::stof(lines.back().substr(10));
    EXPECT_NEAR(saved, ref.chi2, 2e-3f * ref.chi2);

    Menu(res::Cmd_Fit_Clear);
    ASSERT_EQ(pd::Background().nbkg, 0);
    kit::script::Answer(kit::Common_OK, pik);
    kit::script::Choose_Menu(res::Cmd_Fit_Load_Pik);
    Press(res::Dialog_Setup_CW, kit::Common_OK);
    Pump();
    ASSERT_TRUE(pd::Main_Plot().fit_shown);
    ASSERT_EQ(pd::Job().nbac, 2);
    EXPECT_FLOAT_EQ(pd::Background().bkg_x[0], x1);
    EXPECT_FLOAT_EQ(pd::Background().bkg_x[1], x2);
    EXPECT_NEAR(pd::Background().bkg_y[0], y1, 0.05f * Sigma(10));
    EXPECT_NEAR(pd::Background().bkg_y[1], y2, 0.05f * Sigma(11));
    EXPECT_NEAR(Box_Chi2(), saved, 2e-3f * saved);
}

// A single-peak detection on the copper pattern, then the range's ends and Start: the set-up
// offers the copper doublet at its ratio 0.5, and the fit is scipy's.
TEST(Pendrake_Fit_By_Mouse, ASinglePeakDetectionLeavesTheDoubletItsRatio)
{
    const Reference ref = Read_Reference();
    User_Session s("fit_after_detection");
    Open_Copied_Pbso4(s);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    Drag(28.6f, 50.0f, 30.8f, 17000.0f);
    Menu(res::Cmd_Peak_Enable);
    kit::script::Choose_Menu(res::Cmd_Peak_Auto);
    Press(res::Dialog_Peak_Detection, kit::Common_OK);  // "Single peaks", as the dialog starts
    Pump();
    ASSERT_EQ(pd::Peaks().npeaks, 1);
    Menu(res::Cmd_Peak_Disabled);
    Menu(res::Cmd_Fit_Enable);
    ASSERT_EQ(pd::Main_Plot().calc_tool, 1);
    Click_At(ref.xl, 175.0f);
    Click_At(ref.xr, 165.0f);
    kit::script::Choose_Menu(res::Cmd_Fit_Start);
    Press(res::Dialog_Setup_CW, kit::Common_OK);
    Pump();
    Expect_Copper_Doublet(pd::Job());
    Expect_Scipy_Fit(ref, 0.1f);  // from the detected peak's start, which the clicks' was not
}

}  // namespace

namespace {

// A fit, then Clear all and two right clicks (back from the zoom, then the full view): the full
// view spans the counts (5 % beyond their lowest and highest), no room kept for the fit's
// difference curve below them.
TEST(Pendrake_Fit_By_Mouse, AfterClearAllTheFullViewIsTheCounts)
{
    const Reference ref = Read_Reference();
    User_Session s("fit_clear_view");
    Open_Copied_Pbso4(s);
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    const std::vector<float>& y = pd::Loaded().Profiles[0].Y;
    const auto [low, high] = std::minmax_element(y.begin(), y.begin() + pd::Loaded().Profiles[0].Num_Points);
    const float span = *high - *low;
    Pick_One_Peak({28.6f, 50.0f, 30.8f, 17000.0f}, {ref.xl, 175.0f}, {ref.xr, 165.0f}, {ref.peak, 15702.0f});
    kit::script::Choose_Menu(res::Cmd_Fit_Start);
    Press(res::Dialog_Setup_CW, kit::Common_OK);
    Pump();
    ASSERT_TRUE(pd::Main_Plot().fit_shown);
    Menu(res::Cmd_Fit_Clear);
    for (int click = 0; click < 2; ++click) {
        const Pixel_At middle = Pixel_Of(0.5f * (pd::Main_Plot().xmin_win + pd::Main_Plot().xmax_win),
                                         0.5f * (pd::Main_Plot().ymin_win + pd::Main_Plot().ymax_win));
        Pointer(kit::Mouse_Move, middle, pd::Right_Button);
        Pointer(kit::Mouse_Button_Down, middle, pd::Right_Button);
        Pointer(kit::Mouse_Button_Up, middle, pd::Right_Button);
    }
    EXPECT_NEAR(pd::Main_Plot().ymin_win, *low - 0.05f * span, 1e-3f * span);
    EXPECT_NEAR(pd::Main_Plot().ymax_win, *high + 0.05f * span, 1e-3f * span);
}

}  // namespace
