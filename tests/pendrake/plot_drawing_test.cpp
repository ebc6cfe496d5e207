// The main plot's rebuild and drawing on the display lists: limits with their margins, the
// excluded-region narrowing and its fallback, a constant profile widened, the PRF tick rows and
// Focus, the difference curve zeroed in excluded regions, error bars, titles, the legend limit,
// ticks of phases outside the table, the bitmap copied to the window and the overlay kept out of
// it, and the faults of states the menus never allow.
#include <gtest/gtest.h>

#include <algorithm>

#include "halvane/base/program.h"
#include "plot_session.h"
#include "plotter/core/main_program.h"
#include "resources/pendrake/menu_30001.h"

namespace {

using namespace pendrake_test;
using Kind = kit::model::Draw_Op::Kind;

void Load_Ranged(pd::Diffraction_Pattern_Type p, const pd::Profile_Info& info)
{
    Ranged(p);
    Load(p, info);
}

// A PRF profile of three phases, two reflections each.
void Load_Prf(std::string_view kind = "PRF")
{
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {10, 11, 12, 13, 14});
    pd::Profile_Info info = Info("job.prf", {10.5f, 11.5f, 12.5f, 13.5f, 12.2f, 13.2f});
    info.File_Kind = kind;
    info.Num_Phases = 3;
    info.Refl_Phase.allocate(6);
    const int phases[] = {1, 1, 2, 2, 3, 3};
    for (int i = 1; i <= 6; ++i) info.Refl_Phase(i) = phases[i - 1];
    info.Num_Excl = 1;
    info.Excl_Min[0] = 12.5f;
    info.Excl_Max[0] = 13.0f;
    Load_Ranged(p, info);
}

TEST(Pendrake_Plot_Drawing, RemakeLimitsModeAndBitmap)
{
    Plot_Session s;
    pd::Set_Mode_None();
    Load_Ranged(Pattern("2theta", {1, 2, 3}), Info("a.dat"));  // y 11 .. 31
    pd::Plot_ReMake();
    const pd::Main_Plot_Type& m = pd::Main_Plot();
    EXPECT_EQ(m.mode, "single");
    EXPECT_FLOAT_EQ(m.xmin_win, 1);
    EXPECT_FLOAT_EQ(m.xmax_win, 3);
    EXPECT_FLOAT_EQ(m.ymax_win, 32);
    EXPECT_FLOAT_EQ(m.ymin_win, 10);
    EXPECT_FLOAT_EQ(m.xmax_drawn, 3);
    EXPECT_FALSE(m.PRF_loaded);
    EXPECT_EQ(kit::WMenuGetState(40042, kit::Item_Enabled), 1);
    EXPECT_EQ(kit::WMenuGetState(40043, kit::Item_Enabled), 0);
    // The profile is one polyline through its points, in the first line style's colour.
    const auto lines = Polylines(Bitmap_Ops(), Shown(255, 0, 0));
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0]->points.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0]->points[2].y, 31);
    ASSERT_FALSE(Window_Ops().empty());
    EXPECT_EQ(Window_Ops()[0].kind, Kind::Bitmap);
    EXPECT_EQ(Window_Ops().size(), Bitmap_Ops().size() + 1);
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);

    // A second profile of another x-space: multi mode, both x-space items disabled.
    Load_Ranged(Pattern("TOF", {0.5f, 4}), Info("b.dat"));
    pd::Plot_ReMake();
    EXPECT_EQ(m.mode, "multi");
    EXPECT_TRUE(pd::Plot_State().Mixed_Scat_Var);
    EXPECT_EQ(kit::WMenuGetState(40042, kit::Item_Enabled), 0);
    EXPECT_EQ(kit::WMenuGetState(40043, kit::Item_Enabled), 0);
    EXPECT_FLOAT_EQ(m.xmin_win, 0.5f);
}

TEST(Pendrake_Plot_Drawing, ExcludedSidesNarrowOrFallBack)
{
    struct Case {
        float lo1, hi1, lo2, hi2;
        float xmin, xmax;
    } cases[] = {
        {0, 2, 9, 20, 2, 9},      // a region from 0 or below, and one up to the end
        {1, 3, 4, 5, 3, 10},      // a region at the start; one inside changes nothing
        {0, 6, 5, 20, 1, 10},     // nothing left: the unrestricted limits
    };
    for (const Case& c : cases) {
        Plot_Session s;
        pd::Preferences().Excl_Ignore_Sides = true;
        pd::Profile_Info info = Info("a.dat");
        info.Num_Excl = 2;
        info.Excl_Min[0] = c.lo1, info.Excl_Max[0] = c.hi1, info.Excl_Min[1] = c.lo2, info.Excl_Max[1] = c.hi2;
        pd::Set_Mode_None();
        Load_Ranged(Pattern("2theta", {1, 4, 7, 10}), info);
        pd::Plot_ReMake();
        EXPECT_FLOAT_EQ(pd::Main_Plot().xmin_dat, c.xmin) << c.lo1;
        EXPECT_FLOAT_EQ(pd::Main_Plot().xmax_dat, c.xmax) << c.lo1;
    }
}

TEST(Pendrake_Plot_Drawing, ConstantProfileIsWidened)
{
    Plot_Session s;
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {5});
    p.Y = {3};
    pd::Set_Mode_None();
    Load_Ranged(p, Info("flat.dat"));
    pd::Plot_ReMake();
    const pd::Main_Plot_Type& m = pd::Main_Plot();
    EXPECT_FLOAT_EQ(m.xmin_win, 4.5f);
    EXPECT_FLOAT_EQ(m.xmax_win, 5.5f);
    EXPECT_FLOAT_EQ(m.ymin_win, 2.5f);
    EXPECT_FLOAT_EQ(m.ymax_win, 3.5f);
}

TEST(Pendrake_Plot_Drawing, PrfTickRowsDifferenceAndFocus)
{
    Plot_Session s;
    pd::Set_Mode_None();
    Load_Prf();
    pd::Plot_ReMake();
    const pd::Main_Plot_Type& m = pd::Main_Plot();
    ASSERT_TRUE(m.PRF_loaded);
    EXPECT_EQ(pd::Loaded().ProfilePRFactive, 1);
    EXPECT_EQ(kit::WMenuGetState(40095, kit::Item_Enabled), 0);
    EXPECT_EQ(kit::WMenuGetState(40154, kit::Item_Enabled), 0);
    // y 101 .. 141: r = 40, span 5.6, step 5.6 / 44.
    const float r = 40, span = 0.14f * r, step = span / 44;
    EXPECT_FLOAT_EQ(m.ymin_win, 101 - 0.2f * r);
    EXPECT_FLOAT_EQ(m.dif_base, 101 - 0.14f * r);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(m.tick_top[i - 1], span - (8 * (i - 1) + 10) * step, 1e-5) << i;
        EXPECT_NEAR(m.tick_bot[i - 1], span - (8 * (i - 1) + 17) * step, 1e-5) << i;
    }
    // Ticks: one line per reflection at its phase's row, in the reflection colour.
    std::vector<const kit::model::Draw_Op*> ticks;
    for (const auto& op : Bitmap_Ops())
        if ((op.kind == Kind::Line || op.kind == Kind::Polyline) && op.colour == Shown(0, 128, 0)) ticks.push_back(&op);
    ASSERT_EQ(ticks.size(), 6u);
    EXPECT_FLOAT_EQ(ticks[4]->x1, 12.2f);
    EXPECT_NEAR(ticks[4]->y1, m.dif_base + m.tick_top[2], 1e-4);
    EXPECT_NEAR(ticks[4]->y2, m.dif_base + m.tick_bot[2], 1e-4);
    // The difference (-0.5 everywhere) is zero inside the excluded region, at dif_base.
    const auto dif = Polylines(Bitmap_Ops(), Shown(0, 0, 255));
    ASSERT_EQ(dif.size(), 1u);
    ASSERT_EQ(dif[0]->points.size(), 5u);
    const float expected[] = {-0.5f, -0.5f, -0.5f, 0, -0.5f};  // 13 lies in 12.5 .. 13
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(dif[0]->points[static_cast<std::size_t>(i)].y, m.dif_base + expected[i]) << i;

    // In a window from -50 to 150 the left margin beside the negative part is covered: from 0.9
    // of the frame's bottom up to 0.9 of the height of ordinate 0, in graphics units.
    pd::plot_graph2d(1, 10, 14, -50, 150);
    const float gy = 120 + 50.0f / 200 * 560;
    const auto cover = std::find_if(Bitmap_Ops().begin(), Bitmap_Ops().end(), [](const auto& op) {
        return op.kind == Kind::Rectangle && op.fill == kit::Fill_Solid && op.colour == Shown(150, 200, 150) && op.x1 == 0 &&
               op.x2 == 180;
    });
    ASSERT_NE(cover, Bitmap_Ops().end());
    EXPECT_FLOAT_EQ(cover->y1, 108);
    EXPECT_NEAR(cover->y2, 0.9f * gy, 1e-3);

    // Focus with the difference hidden and the ticks shown: the bottom of the phase-3 row.
    pd::Main_Plot().show_diff = false;
    pd::Main_Plot().xmin_win = 10.5f;
    pd::Main_Plot().xmax_win = 13.5f;
    pd::Focus_Plot_Limits();  // y 111 .. 131 inside
    const float low = 111 - 1.0f, rr = 132 - low;
    EXPECT_FLOAT_EQ(m.ymax_win, 132);
    EXPECT_NEAR(m.dif_base, low - 0.14f * rr, 1e-4);
    EXPECT_NEAR(m.ymin_win, m.dif_base + m.tick_bot[2], 1e-4);
    EXPECT_NEAR(m.tick_bot[2], 0.14f * rr - 33 * (0.14f * rr / 44), 1e-4);
}

TEST(Pendrake_Plot_Drawing, PhasesOutsideTheTableDrawNoTick)
{
    Plot_Session s;
    pd::Set_Mode_None();
    Load_Prf();
    pd::Profile_Info& info = pd::Loaded().Profile_Infos[0];
    info.Refl_Phase(1) = 0;
    info.Refl_Phase(2) = 17;
    info.Refl_Phase(3) = 4;  // beyond the three phases
    pd::Plot_ReMake();
    int ticks = 0;
    for (const auto& op : Bitmap_Ops())
        if ((op.kind == Kind::Line || op.kind == Kind::Polyline) && op.colour == Shown(0, 128, 0)) ++ticks;
    EXPECT_EQ(ticks, 3);
}

TEST(Pendrake_Plot_Drawing, MonoErrorBarsAreTheStoredValue)
{
    Plot_Session s;
    pd::Set_Mode_None();
    Load_Prf("MONO");
    pd::Plot_ReMake();
    // Sigma is the point's index: bars from y - i to y + i in the profile's colour.
    std::vector<const kit::model::Draw_Op*> bars;
    for (const auto& op : Bitmap_Ops())
        if (op.kind == Kind::Line && op.colour == Shown(255, 0, 0)) bars.push_back(&op);
    ASSERT_EQ(bars.size(), 5u);
    EXPECT_FLOAT_EQ(bars[2]->y1, 121 - 3);
    EXPECT_FLOAT_EQ(bars[2]->y2, 121 + 3);
    EXPECT_TRUE(Polylines(Bitmap_Ops(), Shown(255, 0, 0)).empty()) << "no line through a MONO profile";
}

std::vector<std::string> Texts(int colour)
{
    std::vector<std::string> out;
    for (const auto& op : Bitmap_Ops())
        if (op.kind == Kind::Text && op.colour == colour) out.push_back(op.text);
    return out;
}

TEST(Pendrake_Plot_Drawing, TitleCutAtCellAndMultiTitle)
{
    Plot_Session s;
    pd::Diffraction_Pattern_Type p = Pattern("2theta", {1, 2});
    p.Title = "PbSO4 room temperature CELL: 8.48 5.40 6.96";
    pd::Set_Mode_None();
    Load_Ranged(p, Info("a.dat"));
    pd::Plot_ReMake();
    EXPECT_EQ(Texts(Shown(128, 0, 64)), std::vector<std::string>{"PbSO4 room temperature"});
    Load_Ranged(Pattern("2theta", {1, 2}), Info("b.dat"));
    pd::Plot_ReMake();
    EXPECT_EQ(Texts(Shown(128, 0, 64)), std::vector<std::string>{"Plot multi file"});
    // The legend: each file in its line style's colour.
    EXPECT_EQ(Texts(Shown(0, 0, 255)), std::vector<std::string>{"b.dat"});
}

TEST(Pendrake_Plot_Drawing, NoLegendFrom33Profiles)
{
    Plot_Session s;
    pd::Set_Mode_None();
    for (int i = 0; i < 33; ++i) Load_Ranged(Pattern("2theta", {1, 2}), Info("p" + std::to_string(i) + ".dat"));
    pd::Plot_ReMake();
    for (const auto& op : Bitmap_Ops()) ASSERT_NE(op.text.substr(0, 1), "p") << op.text;
    pd::Loaded().nperfiles = 32;
    pd::Plot_Redraw();
    EXPECT_EQ(Texts(Shown(255, 0, 0)).size(), 6u);  // entries 1, 7, 13, 19, 25, 31
}

TEST(Pendrake_Plot_Drawing, OverlayStaysOutOfTheBitmap)
{
    Plot_Session s;
    pd::Set_Mode_None();
    Load_Ranged(Pattern("2theta", {1, 2, 3}), Info("a.dat"));
    pd::Plot_ReMake();
    pd::Set_Mode_Calculation(3);
    pd::Background().nbkg = 1;
    pd::Background().bkg_x[0] = 1.5f;
    pd::Plot_Redraw();
    EXPECT_EQ(Window_Ops().size(), Bitmap_Ops().size() + 1) << "one background point draws nothing";
    pd::Background().nbkg = 2;
    pd::Background().bkg_x[1] = 2.5f;
    pd::Background().bkg_y[0] = pd::Background().bkg_y[1] = 20;
    pd::Plot_Redraw();
    auto Segments = [](const std::vector<kit::model::Draw_Op>& ops) {
        return std::count_if(ops.begin(), ops.end(),
                             [](const auto& op) { return op.kind == Kind::Line && op.colour == Shown(0, 0, 255); });
    };
    EXPECT_EQ(Segments(Bitmap_Ops()), 0);
    EXPECT_EQ(Segments(Window_Ops()), 1);
}

TEST(Pendrake_Plot_Drawing, LabelsAndTitlesKeepApart)
{
    Plot_Session s;
    pd::Preferences().G2D_Legend.Position = 1;
    pd::Set_Mode_None();
    Load_Prf();
    pd::Loaded().Profiles[0].Title = "PbSO4 at room temperature";
    pd::Plot_ReMake();
    pd::Plot_State().Plot_X_Title = "2theta (deg)";
    pd::Plot_State().Plot_Y_Title = "Intensity (arb. units)";
    for (const auto& [w, h] : {std::pair{800, 500}, std::pair{640, 480}, std::pair{400, 300}}) {
        kit::model::S().windows[0].width = w;
        kit::model::S().windows[0].height = h;
        pd::Plot_Redraw();
        const auto& bitmap = kit::model::S().bitmaps[pd::Main_Plot().plot_bitmap];
        const Box frame{0.15 * bitmap.width, 0.15 * bitmap.height, 0.85 * bitmap.width, 0.85 * bitmap.height};
        std::vector<Box> boxes;
        std::vector<std::string> texts;
        bool rotated = false;
        for (const auto& op : bitmap.ops) {
            if (op.kind != Kind::Text) continue;
            boxes.push_back(Text_Box(op, bitmap.width, bitmap.height));
            texts.push_back(op.text);
            rotated = rotated || (op.angle == 90 && op.text == "Intensity (arb. units)");
        }
        EXPECT_TRUE(rotated) << w;
        ASSERT_GE(boxes.size(), 8u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_FALSE(boxes[i].Meets(frame)) << texts[i] << " at " << w;
            for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(boxes[i].Meets(boxes[j])) << texts[i] << " / " << texts[j] << " at " << w;
        }
    }
}

TEST(Pendrake_Plot_Drawing, RemakeOutsideItsModesAndBadPrfIndexGiveUpTheirCommand)
{
    Plot_Session s;
    Load_Ranged(Pattern("2theta", {1, 2}), Info("a.dat"));
    pd::Set_Mode_Calculation(1);
    EXPECT_THROW(pd::Plot_ReMake(), pd::Plot_Fault_Raised);
    ASSERT_FALSE(kit::script::Boxes().empty());
    EXPECT_EQ(kit::script::Boxes().back().text, "Fault /pdrk_graphics/Plot_ReMake/02 mode invalid por this subroutine");
    pd::Main_Plot().PRF_loaded = true;
    pd::Loaded().ProfilePRFactive = 0;
    EXPECT_THROW(pd::plot_graph2d(1, 0, 3, 0, 40), pd::Plot_Fault_Raised);
    EXPECT_EQ(kit::script::Boxes().back().text, "Fault /pdrk_graphics/plot_graph2d/034");
}

TEST(Pendrake_Plot_Drawing, AFaultThroughTheLoopShowsItsBoxAndThePlotGoesOn)
{
    Plot_Session s;
    // The Show command with no profile, a state its greyed menu item never gives.
    pd::Route_Message(kit::Menu_Select, kit::Message{.value1 = bremtok::resources::pendrake::Cmd_Show});
    ASSERT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"Fault /pdrk_dialogs/ShowProfile_Config/017"});
    EXPECT_TRUE(kit::Window_Is_Open(0));
    Load_Ranged(Pattern("2theta", {1, 2, 3}), Info("a.dat"));
    pd::Set_Mode_Single();
    pd::Route_Message(kit::Menu_Select, kit::Message{.value1 = bremtok::resources::pendrake::Cmd_Reset});
    EXPECT_EQ(pd::Main_Plot().mode, "none");
    EXPECT_EQ(pd::Loaded().nperfiles, 0);
}

}  // namespace
