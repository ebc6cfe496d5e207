// Latview's plane view from its recorded drawing: the fit (90 % of the limiting side, one unit a
// pixel, a zero range taking the other), the nodes without their absent ones (the layer's index
// in place), the cell grid, the intensity classes, absences, resolution circles and the title.
#include <gtest/gtest.h>

#include <cmath>

#include "halvane/crystal/reflection_tests.h"
#include "latview_session.h"
#include "recipview/input_file.h"
#include "recipview/lattice_points.h"
#include "recipview/plane_view.h"

namespace {

namespace lv = bremtok::latview;
using Kind = kit::model::Draw_Op::Kind;
using latview_test::Count;
using latview_test::Session;
using latview_test::Window_Ops;

// Silicon read, its c* section built and the view set up as Open leaves it.
void Silicon_Section(int view = 3, int layer = 0)
{
    lv::Visualiser_Model& m = lv::Model();
    m.Input_File_Name = latview_test::Fixture("si.kvf");
    lv::Read_Visualiser_Input();
    ASSERT_EQ(m.Reader_Status, 0);
    lv::Set_Reflection_Index_Limits();
    lv::Drawing_State& d = lv::Drawing();
    d.View_Direction = view;
    d.Plane_Basis = {};
    d.Plane_Basis[0][view == 1 ? 1 : 0] = 1.0f;
    d.Plane_Basis[1][view == 3 ? 1 : 2] = 1.0f;
    m.Layer_Index[static_cast<std::size_t>(view - 1)] = layer;
    lv::View().Mode_2D = true;
    lv::Generate_Plane_Points(d.Plane_Basis[0], d.Plane_Basis[1], m.D_Min);
    kit::IGrSelect(kit::Target_Window, 0);
    lv::Set_Plane_Units();
}

std::vector<kit::model::Draw_Op> Ops(Kind kind, float radius = -1.0f)
{
    std::vector<kit::model::Draw_Op> ops;
    for (const auto& op : Window_Ops())
        if (op.kind == kind && (radius < 0 || std::fabs(op.x2 - radius) < 1e-6f)) ops.push_back(op);
    return ops;
}

TEST(LatviewPlaneView, TheFitFillsNinetyPercentWithOneUnitAPixel)
{
    Session session("latview_fit");
    Silicon_Section();
    const lv::Visualiser_Model& m = lv::Model();
    float x_min = 1e9f, x_max = -1e9f, y_min = 1e9f, y_max = -1e9f;
    for (const auto& c : m.Plane_Coordinates) {
        x_min = std::min(x_min, c[0]);
        x_max = std::max(x_max, c[0]);
        y_min = std::min(y_min, c[1]);
        y_max = std::max(y_max, c[1]);
    }
    const float w = static_cast<float>(kit::Window_Width(0)), h = static_cast<float>(kit::Window_Height(0));
    const float scale = std::min(0.9f * w / (x_max - x_min), 0.9f * h / (y_max - y_min));
    EXPECT_FLOAT_EQ(lv::Drawing().Plot_Scale, scale);
    lv::Draw_Plane_View();
    const auto discs = Ops(Kind::Circle, 0.1f);
    ASSERT_FALSE(discs.empty());
    const auto& op = discs[0];
    EXPECT_NEAR(op.ux2 - op.ux1, w, 1e-2f);
    EXPECT_NEAR(op.uy2 - op.uy1, h, 1e-2f);
    EXPECT_NEAR(0.5f * (op.ux1 + op.ux2), 0.5f * (x_min + x_max) * scale, 1e-2f) << "centred";
    // A layer of one row: its zero y range takes the x range.
    lv::Visualiser_Model& mm = lv::Model();
    for (auto& c : mm.Plane_Coordinates) c[1] = 0.0f;
    lv::Set_Plane_Units();
    EXPECT_FLOAT_EQ(lv::Drawing().Plot_Scale, std::min(0.9f * w / (x_max - x_min), 0.9f * h / (x_max - x_min)));
    // No nodes: the resolution sphere.
    mm.Plane_Coordinates.clear();
    lv::Set_Plane_Units();
    EXPECT_FLOAT_EQ(lv::Drawing().Plot_Scale, 0.9f * h / (2.0f / mm.D_Min));
    EXPECT_TRUE(std::isfinite(lv::Drawing().Plot_Scale));
}

TEST(LatviewPlaneView, NodesWithoutTheirAbsencesInEachLayer)
{
    struct Case {
        int view, layer;
    };
    for (const Case& c : {Case{3, 0}, Case{1, 1}, Case{2, 2}}) {
        Session session("latview_nodes");
        Silicon_Section(c.view, c.layer);
        const lv::Visualiser_Model& m = lv::Model();
        int allowed = 0, absent = 0;
        for (const auto& p : m.Plane_Points.Ref) {
            auto h = p.Hkl;
            h[static_cast<std::size_t>(c.view - 1)] = c.layer;
            const bool is_absent = halvane::reflections::Is_Hkl_Absent_I(h, m.Space_Group);
            allowed += !is_absent;
            absent += is_absent && p.Stl >= m.D_Min;
        }
        lv::Drawing().Show_Absences = true;
        lv::Draw_Plane_View();
        EXPECT_EQ(static_cast<int>(Ops(Kind::Circle, 0.1f).size()), allowed) << c.view << " " << c.layer;
        EXPECT_EQ(static_cast<int>(Ops(Kind::Circle, 0.15f * m.Symbol_Unit * lv::Drawing().Plot_Scale).size()), absent);
        EXPECT_GT(absent, 0);
        EXPECT_EQ(Count(Kind::Marker), 1) << "the origin";
        const std::string title = std::string(c.view == 1 ? "H= " : c.view == 2 ? "K= " : "L= ") + std::to_string(c.layer);
        bool titled = false;
        for (const auto& op : Ops(Kind::Text)) titled = titled || op.text == title;
        EXPECT_TRUE(titled) << title;
    }
}

TEST(LatviewPlaneView, CellGridOfTheSection)
{
    Session session("latview_grid");
    Silicon_Section();
    lv::Drawing().Show_Reciprocal_Cell = true;
    lv::Draw_Plane_View();
    // 1/(0.7 a*) = 7.76: 8 + 1 cells each way, lines from every grid point but the far edges.
    const int m1 = 9;
    int lines = 0, blue = 0;
    for (const auto& op : Window_Ops()) {
        // Segments of one pen that join come as one polyline.
        const int segments = op.kind == Kind::Line ? 1 : op.kind == Kind::Polyline ? static_cast<int>(op.points.size()) - 1 : 0;
        if (op.ux2 - op.ux1 < 2.0f) continue;  // the axes mark, drawn in units of the whole area
        lines += segments;
        if (op.colour == 0x0000ff) blue += segments;
    }
    EXPECT_EQ(lines, 2 * (2 * m1) * (2 * m1 + 1));
    EXPECT_EQ(blue, 2) << "the cell at the origin";
}

TEST(LatviewPlaneView, IntensityClassesFromSmallestToLargest)
{
    Session session("latview_classes");
    Silicon_Section();
    lv::Visualiser_Model& m = lv::Model();
    lv::Drawing_State& d = lv::Drawing();
    d.Show_Intensities = true;
    const float unit = m.Symbol_Unit / 36.0f * d.Plot_Scale;
    m.Model_Reflections.Ref.assign(3, {});
    m.Model_Reflections.Ref[0] = {{2, 2, 0}};
    m.Model_Reflections.Ref[1] = {{4, 0, 0}};
    m.Model_Reflections.Ref[2] = {{2, 2, 5}};  // another layer: not drawn
    m.Model_Reflections.Ref[0].Fobs = 5.0f;
    m.Model_Reflections.Ref[1].Fobs = 95.0f;
    m.Model_Reflections.Ref[2].Fobs = 50.0f;
    lv::Draw_Plane_View();
    EXPECT_EQ(Ops(Kind::Circle, unit).size(), 1u) << "the smallest: class 1";
    EXPECT_EQ(Ops(Kind::Circle, 18 * unit).size(), 1u) << "the largest: class 18";
    EXPECT_EQ(Ops(Kind::Circle, 18 * unit)[0].colour, lv::Kit_Colour(d.Intensity_Colours[17]));
    // All values equal: class width 0, every symbol class 1.
    for (auto& r : m.Model_Reflections.Ref) r.Fobs = 7.0f;
    lv::Draw_Plane_View();
    EXPECT_EQ(Ops(Kind::Circle, unit).size(), 2u);
    EXPECT_EQ(Ops(Kind::Circle, unit)[0].colour, lv::Kit_Colour(d.Intensity_Colours[0]));
    // The difference: F_Obs - F_Calc into the work field.
    m.Model_Reflections.Ref[0].Fcalc = 7.0f;
    d.Intensity_Kind = 2;
    lv::Draw_Plane_View();
    EXPECT_FLOAT_EQ(m.Model_Reflections.Ref[0].Extra2, 0.0f);
    EXPECT_EQ(Ops(Kind::Circle, unit).size(), 1u);
    EXPECT_EQ(Ops(Kind::Circle, 18 * unit).size(), 1u);
}

TEST(LatviewPlaneView, ResolutionCirclesPassThroughTheNearestNode)
{
    Session session("latview_circles");
    Silicon_Section();
    lv::Visualiser_Model& m = lv::Model();
    lv::Drawing_State& d = lv::Drawing();
    d.Show_Resolution_Circles = true;
    d.N_Circles = 2;
    d.Circles[0].D = 1.4f;   // between 220 (1.920) and 400 (1.358): 400 nearer
    d.Circles[1].D = 0.5f;   // below d_min: not drawn
    lv::Draw_Plane_View();
    float radius = -1.0f;
    for (const auto& op : Ops(Kind::Circle))
        if (op.x1 == 0.0f && op.y1 == 0.0f && op.fill == kit::Fill_Hollow) radius = op.x2;
    EXPECT_NEAR(radius, 4.0f * m.Cells[0].Recip_Lengths[0] * d.Plot_Scale, 1e-3f);
    EXPECT_EQ(static_cast<int>(Ops(Kind::Circle, radius).size()), 1);
}

}  // namespace
