// The section overlays from the recorded drawing calls: status texts over a table of view
// states, frame ticks and limit labels, the masks of an oblique section, the atoms and legend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analytic_map.h"
#include "fourier/gui/graphics_window.h"
#include "fourier/gui/section_geometry.h"
#include "fourier/gui/section_overlays.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "kit/model.h"
#include "quenmap_session.h"

namespace {

namespace q = bremtok::quenmap;
using Op = kit::model::Draw_Op;
using quenmap_test::Session;

// Looks the bitmap up at each call, because a resize makes a new bitmap under another number and a
// reference kept from before would miss its drawing.
const std::vector<Op>& Picture() { return kit::model::S().bitmaps[q::View().View_Bitmap].ops; }

// The pointers lead into the picture's own list and keep its drawing order, which the checks on
// triangles[0] and triangles[1] rely on; further drawing could move the list and leave them
// dangling.
std::vector<const Op*> Ops(Op::Kind kind)
{
    std::vector<const Op*> out;
    for (const Op& o : Picture())
        if (o.kind == kind) out.push_back(&o);
    return out;
}

TEST(Quenmap_Section_Overlays, StatusTextsOverViewStates)
{
    Session s("quenmap_overlay_status");
    quenmap_test::Set_Map({6.0f, 6.0f, 6.0f}, {90.0f, 90.0f, 90.0f}, 8, 10, 12);
    q::View_State& v = q::View();
    struct Case {
        int axis;
        bool plane, add;
        const char* text;
    };
    // Layers count from 1 along x, y and z, and n grid steps have n + 1 of them, both ends
    // included. The coordinate is (layer - 1) / n: layer 3 on 8 steps gives 2/8 = 0.2500, layer 13
    // on 12 steps gives 1.0000.
    v.Layer = {3, 5, 13};
    v.Slab_Below = -0.25f, v.Slab_Above = 0.5f;
    v.Plane_Coef = {-0.5f, 0.25f, -1.0f, 2.0f};
    // Axis 1 stands for Z, 2 for X and 3 for Y. Adding layers replaces the layer text by the
    // slab's two bounds, a plane shows its four coefficients, and the two flags together leave the
    // text empty.
    const Case cases[] = {
        {1, false, false, " Layer Z:  13/ 13           Z:  1.0000"},
        {2, false, false, " Layer X:   3/  9           X:  0.2500"},
        {3, false, false, " Layer Y:   5/ 11           Y:  0.4000"},
        {1, false, true, " Add Layers Z           -0.2500 <-> 0.5000"},
        {2, false, true, " Add Layers X           -0.2500 <-> 0.5000"},
        {1, true, true, ""},
        {1, true, false, "Plane     -0.500 X +      0.250 Y     -1.000 Z +        2.000  = 0"},
    };
    for (const Case& c : cases) {
        v.View_Axis = c.axis, v.Plane_Mode = c.plane, v.Add_Layers = c.add;
        EXPECT_EQ(q::Section_Status_Text(), c.text) << c.axis << c.plane << c.add;
    }
}

TEST(Quenmap_Section_Overlays, FrameMasksAtomsAndLegendOfAnObliqueSection)
{
    Session s("quenmap_overlay_oblique");
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({4.0f, 4.0f, 6.0f}, {90.0f, 90.0f, 120.0f}, 6, 6, 4);
    q::Map_Model& m = q::Model();
    halvane::symmetry::Set_SpaceGroup("P 1", m.SpG);
    halvane::atoms::Allocate_Atom_List(3, m.Map_Atoms);
    // P1 and Pk1 share z = 0, so the counts below show that a label beginning with P is not enough
    // to be left out as a peak.
    const char* labels[] = {"Fe", "Pk1", "P1"};
    const halvane::cells::Vec3_SP at[] = {{0.0f, 0.5f, 0.25f}, {0.5f, 0.5f, 0.0f}, {0.5f, 0.0f, 0.0f}};
    for (int a = 0; a < 3; ++a) {
        m.Map_Atoms.Atoms[a].Label = labels[a];
        m.Map_Atoms.Atoms[a].X = at[a];
    }
    q::Graphics() = {};
    q::View_State& v = q::View();
    v.Show_Atoms = v.Legends_On = true;
    v.Layer = {1, 1, 2};  // z = 0.25
    v.N_Levels = 5;
    q::Enter_Graphics_Window();
    ASSERT_EQ(v.Section_Size, (std::array<int, 2>{13, 13}));
    // The atoms in the layer (16) and a step below (128), the peak left out; x = 0 repeats at x = 1.
    std::vector<std::string> texts;
    for (const Op* o : Ops(Op::Kind::Text)) texts.push_back(o->text);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Fe"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "P1"), 2);  // y = 0 and 1, a step below
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Pk1"), 0);
    const auto circles = Ops(Op::Kind::Circle);
    // Drawing calls record kit colours, 0xRRGGBB, while a palette entry keeps red in its lowest
    // byte, so both entries pass through Kit_Colour before they are compared.
    const int in_layer = q::Kit_Colour(q::Environment().Palette[16]), below = q::Kit_Colour(q::Environment().Palette[128]);
    EXPECT_EQ(std::count_if(circles.begin(), circles.end(), [&](const Op* o) { return o->colour == in_layer; }), 2);
    // Pk1 lies inside the cell and would have one image here, so a peak's circle drawn without its
    // label would raise this count to 3.
    EXPECT_EQ(std::count_if(circles.begin(), circles.end(), [&](const Op* o) { return o->colour == below; }), 2);
    // b lies along y: the bottom and top edges slant (orientation 1), masked beside P0-P3 and P1-P2.
    EXPECT_EQ(v.Mask_Orientation, 1);
    const auto triangles = Ops(Op::Kind::Triangle);
    ASSERT_EQ(triangles.size(), 2u);
    // The corners are stored as x, y pairs, so P0 to P3 have their x at k[0], k[2], k[4] and k[6].
    const auto& k = v.Section_Corners;
    EXPECT_EQ(triangles[0]->colour, q::Kit_Colour(q::Environment().Palette[0]));
    EXPECT_FLOAT_EQ(triangles[0]->x1, k[0]);
    EXPECT_FLOAT_EQ(triangles[0]->x2, k[6]);
    EXPECT_FLOAT_EQ(triangles[1]->x1, k[2]);
    EXPECT_FLOAT_EQ(triangles[1]->x2, k[4]);
    // The frame's limit labels in f4.1 and the legend in F10.3; no label box overlaps another.
    for (const char* label : {" 0.0", " 1.0"}) EXPECT_GE(std::count(texts.begin(), texts.end(), label), 2) << label;
    for (int i = 1; i <= 5; ++i) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%10.3f", v.Level_Value[i - 1]);
        EXPECT_EQ(v.Level_Label[i - 1], expected);
    }
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t == v.Level_Label[0]; }), 1);
    // Ticks: 22 lines of 4 pixels, up along P0-P3 and left along P0-P1.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The recorded points are in the units of the view box, so the bitmap, its plot area and the
    // box are set again before pixels are converted.
    kit::IGrSelect(kit::Target_Bitmap, v.View_Bitmap);
    kit::IGrArea(v.Plot_Area[0], v.Plot_Area[1], v.Plot_Area[2], v.Plot_Area[3]);
    kit::IGrUnits(v.Box_U_Min, v.Box_V_Min, v.Box_U_Max, v.Box_V_Max);
    kit::Units_From_Pixel(0, 0, x0, y0);
    // Two points 4 pixels apart give the tick length in units along both axes. Pixel rows run
    // downwards, so a tick up the screen has dy = y0 - y1, and one to the left has dx = -(x1 -
    // x0).
    kit::Units_From_Pixel(4, 4, x1, y1);
    int up = 0, left = 0;
    for (const Op& o : Picture()) {
        std::vector<kit::model::Draw_Point> p = o.points;
        if (o.kind == Op::Kind::Line) p = {{o.x1, o.y1}, {o.x2, o.y2}};
        else if (o.kind != Op::Kind::Polyline) continue;
        for (std::size_t i = 1; i < p.size(); ++i) {
            const float dx = p[i].x - p[i - 1].x, dy = p[i].y - p[i - 1].y;
            if (std::abs(dx) < 1e-5f && std::abs(dy - (y0 - y1)) < 1e-4f) ++up;
            if (std::abs(dy) < 1e-5f && std::abs(dx + (x1 - x0)) < 1e-4f) ++left;
        }
    }
    EXPECT_EQ(up, 11);
    EXPECT_EQ(left, 11);
}

}  // namespace
