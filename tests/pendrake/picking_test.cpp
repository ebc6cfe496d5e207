// Clicks of the calculation tools on the pick tables: the three-click fitting range with its
// width estimate, deletion within 0.001 of the range and the full table; detected peaks with
// the neighbours' background and the 1 % tolerance; background points within 1 % of the window
// in x and y; the switches of the Insert, Delete and Enable commands, each chosen as the menu
// gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "halvane/patterns/peak_width.h"
#include "plot_session.h"
#include "plotter/core/win_root.h"
#include "plotter/plot/picking.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

// One Gaussian peak of FWHM 0.2 at 30 on a background of 10 between 28 and 31, flat at 50 beyond.
struct Picking_Session : Plot_Session {
    Picking_Session(std::string_view space = "2theta")
    {
        pd::Diffraction_Pattern_Type p = Pattern(space, {});
        for (int i = 0; i <= 400; ++i) {
            const float x = 28.0f + 0.01f * static_cast<float>(i);
            p.X.push_back(x);
            p.Y.push_back(x > 31.0f ? 50.0f : 10.0f + 100.0f * std::exp(-4.0f * std::log(2.0f) * std::pow((x - 30.0f) / 0.2f, 2.0f)));
        }
        p.Num_Points = static_cast<int>(p.X.size());
        Ranged(p);
        Load(p, Info("peak.dat"));
        pd::Picking() = pd::Pick_Switches{};
        pd::Main_Plot().xmin_win = 28, pd::Main_Plot().xmax_win = 32;
        pd::Main_Plot().ymin_win = 0, pd::Main_Plot().ymax_win = 120;
    }
};

std::string Status(int field) { return kit::Status_Bar_Text(field); }

TEST(Pendrake_Picking, FitRangeThenPeaksAddedAndDeleted)
{
    Picking_Session s;
    pd::Fit_Peak_Table& t = pd::Fit_Peaks();
    pd::Pick_Fit_Peak(29.0f, 10.0f, false);
    EXPECT_TRUE(t.region.left_set);
    EXPECT_EQ(Status(1), "Select now the upper limit on background points");
    // A right end not right of the left one is refused, and the prompt moves on all the same.
    pd::Pick_Fit_Peak(29.0f, 12.0f, false);
    EXPECT_FALSE(t.region.right_set);
    ASSERT_EQ(kit::script::Box_Texts().size(), 1u);
    EXPECT_EQ(kit::script::Box_Texts()[0], "ERROR: The maximal X-value CANNOT\r       be lower than the minimal X-value");
    EXPECT_EQ(Status(1), "From now, you only need add/delete peaks into the range defined previously");
    pd::Pick_Fit_Peak(31.0f, 30.0f, false);
    ASSERT_TRUE(t.region.right_set);

    pd::Pick_Fit_Peak(31.5f, 50.0f, false);  // beyond the range
    EXPECT_EQ(t.npeaks_fit, 0);
    pd::Pick_Fit_Peak(30.0f, 110.0f, false);
    ASSERT_EQ(t.npeaks_fit, 1);
    EXPECT_EQ(Status(1), "A peak was added");
    const pd::Fit_Peak& f = t.peaks[0];
    const float bg = 10.0f + (30.0f - 29.0f) / 2.0f * 20.0f;  // the straight line under the range
    EXPECT_FLOAT_EQ(f.fwhm, halvane::patterns::Get_Peak_FWHM(pd::Loaded().Profiles[0], 30.0f, 110.0f, bg));
    EXPECT_NEAR(f.fwhm, 0.2f * std::sqrt(std::log(100.0f / ((110.0f - bg) / 2 + bg - 10.0f)) / std::log(2.0f)), 0.01f);
    EXPECT_FLOAT_EQ(f.x_half, 30.0f - f.fwhm / 2);
    EXPECT_FLOAT_EQ(f.y_half, (110.0f - bg) / 2 + bg);
    EXPECT_TRUE(f.has_width && f.in_use);

    pd::Pick_Fit_Peak(29.5f, 60.0f, false);
    ASSERT_EQ(t.npeaks_fit, 2);
    // Within 0.001 of the range width (0.002) of the first: it goes, the second moves down and
    // the place it left keeps its contents.
    pd::Pick_Fit_Peak(30.0019f, 100.0f, false);
    ASSERT_EQ(t.npeaks_fit, 1);
    EXPECT_EQ(Status(1), "A peak was deleted");
    EXPECT_FLOAT_EQ(t.peaks[0].x, 29.5f);
    EXPECT_FLOAT_EQ(t.peaks[1].x, 29.5f);
    pd::Pick_Fit_Peak(30.0f, 110.0f, false);
    EXPECT_EQ(t.npeaks_fit, 2);
    EXPECT_FLOAT_EQ(t.peaks[1].x, 30.0f);

    // A width that cannot be measured (the plateau beyond 31) drops the click.
    t.region.xr_fit = 32.0f;
    pd::Pick_Fit_Peak(31.5f, 90.0f, false);
    EXPECT_EQ(t.npeaks_fit, 2);

    t.npeaks_fit = pd::Max_Picks;
    pd::Pick_Fit_Peak(30.0f, 110.0f, false);
    EXPECT_EQ(t.npeaks_fit, pd::Max_Picks);
    EXPECT_EQ(kit::script::Box_Texts().back(), "The maximum number of peaks to fit was reached!");
    EXPECT_EQ(kit::script::Boxes().back().icon, kit::Icon_Information);
}

TEST(Pendrake_Picking, OverlayDrawsNoPlaceADeletionLeft)
{
    Picking_Session s;
    pd::Plot_ReMake();
    pd::Set_Mode_Calculation(1);
    for (float x : {29.0f, 31.0f}) pd::Pick_Fit_Peak(x, 10.0f, false);
    pd::Pick_Fit_Peak(30.0f, 110.0f, false);
    pd::Pick_Fit_Peak(29.5f, 60.0f, false);
    pd::Pick_Fit_Peak(29.5f, 60.0f, false);  // deleted: its place keeps it
    ASSERT_EQ(pd::Fit_Peaks().npeaks_fit, 1);
    ASSERT_TRUE(pd::Fit_Peaks().peaks[1].in_use);
    pd::Plot_Redraw();
    int at_deleted = 0, at_kept = 0;
    for (const auto& op : Window_Ops()) {
        if (op.kind != kit::model::Draw_Op::Kind::Circle) continue;
        at_deleted += op.x1 == 29.5f;
        at_kept += op.x1 == 30.0f;
    }
    EXPECT_EQ(at_deleted, 0);
    EXPECT_EQ(at_kept, 2);  // the peak's mark: two discs
}

TEST(Pendrake_Picking, TimeOfFlightPeakHasNoWidth)
{
    Picking_Session s("TOF");
    pd::Fit_Peak_Table& t = pd::Fit_Peaks();
    t.peaks[0].fwhm = 7.0f;  // what the place held
    pd::Pick_Fit_Peak(28.5f, 10.0f, true);
    pd::Pick_Fit_Peak(31.5f, 50.0f, true);
    pd::Pick_Fit_Peak(31.2f, 50.0f, true);  // on the plateau: no width needed
    ASSERT_EQ(t.npeaks_fit, 1);
    EXPECT_FALSE(t.peaks[0].has_width);
    EXPECT_FLOAT_EQ(t.peaks[0].fwhm, 7.0f);
    EXPECT_FLOAT_EQ(t.peaks[0].height, 50.0f);
}

TEST(Pendrake_Picking, DetectedPeaksTakeTheirNeighboursBackground)
{
    Picking_Session s;
    pd::Peak_List& p = pd::Peaks();
    pd::Insert_Delete_Peak(30.0f, 100.0f);  // no switch chosen yet
    EXPECT_EQ(p.npeaks, 0);
    pd::Dispatch_Command(res::Cmd_Peak_Insert);
    // The first peak has no neighbour: profile 1's lowest ordinate in the window.
    pd::Insert_Delete_Peak(30.0f, 100.0f);
    ASSERT_EQ(p.npeaks, 1);
    EXPECT_FLOAT_EQ(p.peak_bg[0], 10.0f);
    p.peak_bg[0] = 20.0f;
    struct Case {
        float x, bg;
    };
    pd::Insert_Delete_Peak(31.0f, 40.0f);
    p.peak_bg[1] = 40.0f;
    for (const Case& c : {Case{29.0f, 20.0f}, Case{30.5f, 30.0f}, Case{31.5f, 40.0f}}) {
        const int before = p.npeaks;
        pd::Insert_Delete_Peak(c.x, 1.0f);
        ASSERT_EQ(p.npeaks, before + 1);
        for (int i = 0; i < p.npeaks; ++i) {
            if (p.peak_x[i] != c.x) continue;
            EXPECT_FLOAT_EQ(p.peak_bg[i], c.bg) << c.x;
        }
    }
    EXPECT_TRUE(std::is_sorted(p.peak_x.begin(), p.peak_x.begin() + p.npeaks));
    EXPECT_FLOAT_EQ(p.peak_y[1], 100.0f);  // heights move with their positions

    // Deleting looks at x alone, within 1 % of the window width (0.04).
    pd::Dispatch_Command(res::Cmd_Peak_Delete);
    pd::Insert_Delete_Peak(30.47f, 0.0f);
    EXPECT_EQ(p.npeaks, 4);
    EXPECT_FLOAT_EQ(p.peak_x[2], 31.0f);
    pd::Insert_Delete_Peak(30.47f, 0.0f);
    EXPECT_EQ(p.npeaks, 4);
    EXPECT_EQ(kit::script::Box_Texts().back(), "No peaks found in this position for removing");
    pd::Dispatch_Command(res::Cmd_Peak_Enable);
    pd::Insert_Delete_Peak(31.0f, 0.0f);
    EXPECT_EQ(p.npeaks, 4);

    pd::Dispatch_Command(res::Cmd_Peak_Insert);
    p.npeaks = pd::Max_Picks;
    pd::Insert_Delete_Peak(30.0f, 1.0f);
    EXPECT_EQ(p.npeaks, pd::Max_Picks);
    EXPECT_EQ(kit::script::Box_Texts().back(), "The limit number of peaks has been attained!");
}

TEST(Pendrake_Picking, BackgroundPointsWithinOnePercentOfTheWindow)
{
    Picking_Session s;
    pd::Background_Points& b = pd::Background();
    pd::Dispatch_Command(res::Cmd_Bkg_Insert);
    pd::Dispatch_Command(res::Cmd_Bkg_Enable);
    pd::Insert_Delete_Background_Point(30.0f, 10.0f);
    EXPECT_EQ(b.nbkg, 0);
    EXPECT_TRUE(kit::script::Boxes().empty());
    EXPECT_FALSE(pd::Set_Pick_Switch(res::Cmd_Peak_Auto));

    pd::Dispatch_Command(res::Cmd_Bkg_Insert);
    for (float x : {31.0f, 29.0f, 30.0f}) pd::Insert_Delete_Background_Point(x, x - 19.0f);
    ASSERT_EQ(b.nbkg, 3);
    EXPECT_FLOAT_EQ(b.bkg_x[0], 29.0f);
    EXPECT_FLOAT_EQ(b.bkg_y[0], 10.0f);
    EXPECT_FLOAT_EQ(b.bkg_y[2], 12.0f);

    pd::Dispatch_Command(res::Cmd_Bkg_Delete);
    struct Case {
        float x, y;
        int left;
    };
    // Tolerances 0.04 in x and 1.2 in y: 1.5 % away misses in either direction.
    for (const Case& c : {Case{30.06f, 11.0f, 3}, Case{30.0f, 11.0f + 1.8f, 3}, Case{30.03f, 11.0f - 1.1f, 2}}) {
        pd::Insert_Delete_Background_Point(c.x, c.y);
        EXPECT_EQ(b.nbkg, c.left) << c.x << " " << c.y;
    }
    EXPECT_FLOAT_EQ(b.bkg_x[1], 31.0f);
    EXPECT_EQ(kit::script::Box_Texts().size(), 2u);
    EXPECT_EQ(kit::script::Box_Texts()[0], "No background point found in this position for removing");

    pd::Dispatch_Command(res::Cmd_Bkg_Insert);
    b.nbkg = pd::Max_Picks;
    pd::Insert_Delete_Background_Point(30.0f, 10.0f);
    EXPECT_EQ(b.nbkg, pd::Max_Picks);
    EXPECT_EQ(kit::script::Box_Texts().back(), "The limit number of background points has been attained!");
}

}  // namespace
