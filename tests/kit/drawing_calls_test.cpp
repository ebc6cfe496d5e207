// The drawing calls as the display list records them, on either back end: polygons, hatched
// fills, dot-dash lines, marker shapes and sizes, arrows, text styles, the clear colour, the
// axes' texts each in its own style; the pointer's shapes; the keys and buttons a pointer
// message holds and the wheel's notches; the pages of the hard-copy devices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "kit_session.h"

namespace {

using namespace kit;
using model::Draw_Op;

class Drawing_Calls : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        bitmap = WBitmapCreate(240, 160);
        IGrSelect(Target_Bitmap, bitmap);
        IGrUnits(0, 0, 240, 160);
    }
    void TearDown() override {
        WBitmapDestroy(bitmap);
        script::Reset();
    }
    static const std::vector<Draw_Op>& Ops() { return model::Current_Surface().ops; }
    int bitmap = 0;
};

// A text's advance in the current units: the back end's width of it in the font, over the area's
// pixels across; twice the units across give twice the length, and a copy being made measures
// on the copy.
TEST_F(Drawing_Calls, CharLengthIsTheTextsAdvanceInTheUnits) {
    WGrTextFont("Helvetica", 0.1f, Font_Bold);
    IGrArea(0.25f, 0.0f, 0.75f, 1.0f);
    IGrUnits(0, 0, 10, 1);
    const std::string text = "Lead sulphate";
    const double pixels = backend::Text_Width("Helvetica", 0.1f, Font_Bold, text, 240, 160);
    ASSERT_GT(pixels, 10);
    EXPECT_NEAR(IGrCharLength(text), pixels / 120 * 10, 1e-4);
    EXPECT_LT(IGrCharLength("Lead"), IGrCharLength(text));
    EXPECT_EQ(IGrCharLength(""), 0.0f);
    IGrUnits(0, 0, 20, 1);
    EXPECT_NEAR(IGrCharLength(text), pixels / 120 * 20, 1e-4);
    IGrHardcopySelect(Hardcopy_PostScript);
    IGrHardcopy((kit_tests::Test_Directory("kit_char_length") / "copy.ps").string(), 480, 320);
    const double copied = backend::Text_Width("Helvetica", 0.1f, Font_Bold, text, 480, 320);
    EXPECT_NEAR(IGrCharLength(text), copied / 240 * 20, 1e-4);
    IGrHardcopyEnd();
    EXPECT_EQ(Ops().size(), 0u);  // measuring draws nothing
}

TEST_F(Drawing_Calls, ShapesKeepTheirPointsFillAndPen) {
    const float x[] = {10, 70, 70, 30, 30, 10}, y[] = {10, 10, 30, 30, 70, 70};
    IGrColourN(0xff0000);
    IGrFillPattern(Fill_Hatched, 3, Hatch_Diagonal_Down);
    IGrLineType(Line_Dash_Dot);
    IGrPolygon(x, y);
    ASSERT_EQ(Info_Error(), Err_None);
    ASSERT_EQ(Ops().size(), 1u);
    const Draw_Op& polygon = Ops().back();
    EXPECT_EQ(polygon.kind, Draw_Op::Kind::Polygon);
    ASSERT_EQ(polygon.points.size(), 6u);
    EXPECT_EQ(polygon.points[3].x, 30);
    EXPECT_EQ(polygon.points[3].y, 30);
    EXPECT_EQ(polygon.fill, Fill_Hatched);
    EXPECT_EQ(polygon.hatch_density, 3);
    EXPECT_EQ(polygon.hatch_angle, Hatch_Diagonal_Down);
    EXPECT_EQ(polygon.line, Line_Dash_Dot);
    EXPECT_EQ(polygon.colour, 0xff0000);

    // Wrong arguments draw nothing and change nothing.
    struct Bad {
        const char* what;
        void (*call)();
    };
    const Bad bad[] = {
        {"two points", [] { const float a[] = {1, 2}; IGrPolygon(a, a); }},
        {"unequal spans", [] { const float a[] = {1, 2, 3}, b[] = {1, 2}; IGrPolygon(a, b); }},
        {"density 5", [] { IGrFillPattern(Fill_Hatched, 5, Hatch_Vertical); }},
        {"angle 0", [] { IGrFillPattern(Fill_Hatched, 2, 0); }},
        {"fill 4", [] { IGrFillPattern(4, 2, Hatch_Vertical); }},
        {"arrow head 3", [] { IGrArrowJoin(0, 0, 1, 1, 3); }},
        {"marker width below 0", [] { IGrMarkerSize(-0.1f, 0.1f); }},
        {"text style 16", [] { WGrTextFont("Times", 0.1f, 16); }},
    };
    for (const Bad& b : bad) {
        Clear_Error();
        b.call();
        EXPECT_EQ(Info_Error(), Err_Bad_Argument) << b.what;
        EXPECT_EQ(Ops().size(), 1u) << b.what;
        EXPECT_EQ(model::S().pen.fill, Fill_Hatched) << b.what;
        EXPECT_EQ(model::S().pen.hatch_density, 3) << b.what;
        EXPECT_EQ(model::S().pen.font_style, 0) << b.what;
        EXPECT_EQ(model::S().pen.marker_width, 0) << b.what;
    }
    Clear_Error();

    IGrFillPattern(Fill_Solid);
    IGrArrowJoin(10, 150, 80, 150, Arrow_Filled);
    EXPECT_EQ(Ops().back().kind, Draw_Op::Kind::Arrow);
    EXPECT_EQ(Ops().back().head, Arrow_Filled);
    EXPECT_EQ(Ops().back().x2, 80);
    // A plain fill keeps the hatch's density and angle for the next hatch.
    EXPECT_EQ(Ops().back().hatch_density, 3);

    IGrClearColourN(0x808080);
    IGrArea(0.85f, 0, 1, 0.2f);
    IGrAreaClear();
    EXPECT_EQ(Ops().back().kind, Draw_Op::Kind::Clear);
    EXPECT_EQ(Ops().back().clear_colour, 0x808080);
    // A whole clear in a colour forgets what it covers, as a white one does.
    IGrArea(0, 0, 1, 1);
    IGrAreaClear();
    ASSERT_EQ(Ops().size(), 1u);
    EXPECT_EQ(Ops().back().clear_colour, 0x808080);
}

TEST_F(Drawing_Calls, MarkersOfASizeAndShapeRunTogether) {
    IGrMarkerSize(0.05f, 0.075f);
    for (int i = 0; i < 5; ++i) IGrMarker(10.0f * i, 20, Marker_Diamond);
    IGrMarkerSize(0.1f, 0.15f);
    IGrMarker(60, 20, Marker_Diamond);
    IGrMarker(70, 20, Marker_Square);
    ASSERT_EQ(Ops().size(), 3u);
    EXPECT_EQ(Ops()[0].kind, Draw_Op::Kind::Markers);
    EXPECT_EQ(Ops()[0].points.size(), 5u);
    EXPECT_EQ(Ops()[0].marker_width, 0.05f);
    EXPECT_EQ(Ops()[0].marker_height, 0.075f);
    EXPECT_EQ(Ops()[1].kind, Draw_Op::Kind::Marker);
    EXPECT_EQ(Ops()[1].marker_width, 0.1f);
    EXPECT_EQ(Ops()[2].marker, Marker_Square);

    // The sizes in the target's pixels: 0.05 of 240 and 0.075 of 160 are 12 pixels across.
    double hx = 0, hy = 0;
    model::Marker_Half_Size(Ops()[0], 240, 160, hx, hy);
    EXPECT_NEAR(hx, 6, 1e-5);
    EXPECT_NEAR(hy, 6, 1e-5);
    model::Marker_Half_Size(Draw_Op{}, 240, 160, hx, hy);
    EXPECT_DOUBLE_EQ(hx, 3);
    // One side given: as wide as high.
    Draw_Op one;
    one.marker_height = 0.075f;
    model::Marker_Half_Size(one, 240, 160, hx, hy);
    EXPECT_NEAR(hx, 6, 1e-5);
    EXPECT_NEAR(hy, 6, 1e-5);

    // Each number's shape, y downwards: what is drawn at the box's points.
    struct Shape {
        int marker;
        bool circle, closed;
        std::size_t points;
    };
    for (const Shape& c : {Shape{Marker_Plus, false, false, 4}, Shape{Marker_Circle, true, false, 0},
                           Shape{Marker_Square, false, true, 4}, Shape{Marker_Triangle, false, true, 3},
                           Shape{Marker_Diamond, false, true, 4}, Shape{Marker_Cross, false, false, 4},
                           Shape{Marker_Star, false, false, 8}, Shape{Marker_Triangle_Down, false, true, 3},
                           Shape{14, true, false, 0}}) {
        const model::Marker_Shape m = model::Marker_Outline(c.marker, 50, 50, 6, 6, false);
        EXPECT_EQ(m.circle, c.circle) << c.marker;
        EXPECT_EQ(m.closed, c.closed) << c.marker;
        EXPECT_EQ(m.points.size(), c.points) << c.marker;
    }
    // The triangle's point is up on the target, whichever way its y runs.
    EXPECT_EQ(model::Marker_Outline(Marker_Triangle, 50, 50, 6, 6, false).points[0].y, 44);
    EXPECT_EQ(model::Marker_Outline(Marker_Triangle, 50, 50, 6, 6, true).points[0].y, 56);
}

TEST_F(Drawing_Calls, HatchLinesLieInsideTheShapeAtTheirSpacingAndAngle) {
    // A square of 60 pixels, y downwards.
    const std::vector<model::Pixel_Point> square = {{100, 20}, {160, 20}, {160, 80}, {100, 80}};
    struct Case {
        int fill, density, angle;
        double dx, dy;  // each line's direction on the target, y downwards
        double spacing;
    };
    for (const Case& c : {Case{Fill_Hatched, 1, Hatch_Horizontal, 1, 0, 16}, Case{Fill_Hatched, 4, Hatch_Vertical, 0, 1, 4},
                          Case{Fill_Hatched, 3, Hatch_Diagonal_Up, 1, -1, 6}, Case{Fill_Hatched, 2, Hatch_Diagonal_Down, 1, 1, 10}}) {
        const auto lines = model::Hatch_Lines(square, c.fill, c.density, c.angle, false);
        ASSERT_FALSE(lines.empty()) << c.angle;
        // About the square's extent across the lines over the spacing.
        const double across = c.dx != 0 && c.dy != 0 ? 120 / std::sqrt(2.0) : 60;
        EXPECT_NEAR(static_cast<double>(lines.size()), across / c.spacing, 1.5) << c.angle;
        for (const auto& l : lines) {
            const double lx = l.b.x - l.a.x, ly = l.b.y - l.a.y;
            EXPECT_NEAR(lx * c.dy - ly * c.dx, 0, 1e-9) << c.angle;
            for (const auto& q : {l.a, l.b}) {
                EXPECT_GE(q.x, 100 - 1e-9);
                EXPECT_LE(q.x, 160 + 1e-9);
                EXPECT_GE(q.y, 20 - 1e-9);
                EXPECT_LE(q.y, 80 + 1e-9);
            }
        }
    }
    // Cross hatching adds the lines square to them; solid and hollow fills have none.
    EXPECT_EQ(model::Hatch_Lines(square, Fill_Cross_Hatched, 4, Hatch_Vertical, false).size(),
              model::Hatch_Lines(square, Fill_Hatched, 4, Hatch_Vertical, false).size() +
                  model::Hatch_Lines(square, Fill_Hatched, 4, Hatch_Horizontal, false).size());
    EXPECT_TRUE(model::Hatch_Lines(square, Fill_Solid, 4, Hatch_Vertical, false).empty());
    // A hole (an even-odd crossing) holds no line: an "L" crossed by a line through its notch.
    const std::vector<model::Pixel_Point> ell = {{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 60}, {0, 60}};
    for (const auto& l : model::Hatch_Lines(ell, Fill_Hatched, 4, Hatch_Horizontal, false))
        if (l.a.y > 20) {
            EXPECT_LE(std::max(l.a.x, l.b.x), 20 + 1e-9);
        }
    // The same shape twice has the same lines, so exclusive-or takes them away again.
    EXPECT_EQ(model::Hatch_Lines(ell, Fill_Hatched, 3, Hatch_Diagonal_Up, false).size(),
              model::Hatch_Lines(ell, Fill_Hatched, 3, Hatch_Diagonal_Up, false).size());
}

TEST_F(Drawing_Calls, TextsTakeTheirFontStyleAndTheAxesEachTheirOwn) {
    WGrTextFont("Times", 0.05f, Font_Bold | Font_Underline);
    IGrColourN(0x123456);
    IGrCharOut(10, 10, "wR");
    EXPECT_EQ(Ops().back().font, "Times");
    EXPECT_EQ(Ops().back().font_style, Font_Bold | Font_Underline);
    WGrTextFont("Courier", 0.05f);
    EXPECT_EQ(model::S().pen.font_style, 0);

    IGrArea(0.2f, 0.2f, 0.9f, 0.85f);
    IGrUnits(0, 0, 100, 50);
    Axes_Styles st;
    st.x_labels = {"Courier", 0.06f, 0, 0xff0000};
    st.y_labels = {"Times", 0.04f, Font_Italic, 0x00ff00};
    st.x_title = {"Helvetica", 0.07f, Font_Bold, 0x0000ff};
    st.y_title = {"Symbol", 0.05f, 0, 0x808000};
    st.title = {};  // the pen's own
    const std::size_t before = Ops().size();
    IGrAxes(5, 5, "2q (deg)", "q", "Title", st);
    ASSERT_EQ(Info_Error(), Err_None);
    struct Seen {
        std::string font;
        float height;
        int style, colour;
        int count = 0;
    };
    std::vector<Seen> seen;
    int x_labels = 0, y_labels = 0;
    for (std::size_t i = before; i < Ops().size(); ++i) {
        const Draw_Op& t = Ops()[i];
        if (t.kind != Draw_Op::Kind::Text) continue;
        if (t.text == "2q (deg)") seen.push_back({t.font, t.font_height, t.font_style, t.colour});
        else if (t.text == "q") seen.push_back({t.font, t.font_height, t.font_style, t.colour});
        else if (t.text == "Title") seen.push_back({t.font, t.font_height, t.font_style, t.colour});
        else if (t.justify == 'C') {
            ++x_labels;
            EXPECT_EQ(t.font, "Courier") << t.text;
            EXPECT_EQ(t.colour, 0xff0000) << t.text;
        } else {
            ++y_labels;
            EXPECT_EQ(t.font, "Times") << t.text;
            EXPECT_EQ(t.font_style, Font_Italic) << t.text;
            EXPECT_EQ(t.font_height, 0.04f) << t.text;
            EXPECT_EQ(t.colour, 0x00ff00) << t.text;
        }
    }
    EXPECT_GE(x_labels, 3);
    EXPECT_GE(y_labels, 3);
    ASSERT_EQ(seen.size(), 3u);
    // Titles in the order the axes draw them: x, y, the graph's.
    EXPECT_EQ(seen[0].font, "Helvetica");
    EXPECT_EQ(seen[0].style, Font_Bold);
    EXPECT_EQ(seen[0].colour, 0x0000ff);
    EXPECT_EQ(seen[1].font, "Symbol");
    EXPECT_EQ(seen[1].colour, 0x808000);
    EXPECT_EQ(seen[2].font, "Courier");
    EXPECT_EQ(seen[2].height, 0.05f);
    EXPECT_EQ(seen[2].colour, 0x123456);
    // The frame and ticks keep the pen's colour.
    EXPECT_EQ(Ops()[before].kind, Draw_Op::Kind::Rectangle);
    EXPECT_EQ(Ops()[before].colour, 0x123456);

    // Symbol texts show the Greek letters of their places.
    EXPECT_EQ(model::Symbol_Text("2q (deg)"), "2\xce\xb8 (\xce\xb4\xce\xb5\xce\xb3)");
    EXPECT_EQ(model::Symbol_Text("ABG"), "\xce\x91\xce\x92\xce\x93");
    EXPECT_TRUE(model::Is_Symbol_Font("Symbol"));
    EXPECT_FALSE(model::Is_Symbol_Font("Times"));
}

TEST_F(Drawing_Calls, ThePointersShapeIsOneOfTheKits) {
    WindowOpen(Window_Options{});
    for (int shape : {Cursor_Hand, Cursor_Move, Cursor_Cross, Cursor_Wait, Cursor_Arrow}) {
        WCursorShape(shape);
        EXPECT_EQ(Cursor_Shape(), shape);
    }
    WCursorShape(Cursor_Move);
    for (int shape : {-1, Cursor_Move + 1}) {
        Clear_Error();
        WCursorShape(shape);
        EXPECT_EQ(Info_Error(), Err_Bad_Argument) << shape;
        EXPECT_EQ(Cursor_Shape(), Cursor_Move);
    }
    WindowClose();
}

// A drag with Ctrl, then with Shift, then plain, and the wheel, as a program's loop pulls them.
TEST_F(Drawing_Calls, PointerMessagesHoldTheirKeysAndButtonsAndTheWheelItsNotches) {
    WindowOpen(Window_Options{});
    const int child = WindowOpenChild({.width = 200, .height = 100, .title = "Wheel"});
    script::Settle();
    for (int kind : {Mouse_Button_Down, Mouse_Button_Up, Mouse_Move}) WMessageEnable(kind, true);
    script::Mouse(child, Mouse_Button_Down, 10, 10, 1, Held_Ctrl);
    script::Mouse(child, Mouse_Move, 20, 10, 1, Held_Ctrl);
    script::Mouse(child, Mouse_Button_Up, 20, 10, 1, Held_Ctrl);
    script::Mouse(child, Mouse_Move, 25, 10, 1, Held_Shift);
    script::Mouse(child, Mouse_Button_Down, 30, 10, 2, Held_Shift);
    script::Mouse(child, Mouse_Move, 40, 10, 1, Held_Shift);
    script::Mouse(child, Mouse_Button_Up, 40, 10, 2);
    script::Mouse(child, Mouse_Button_Down, 50, 10, 1);
    script::Mouse(child, Mouse_Button_Down, 50, 10, 3);
    script::Mouse(child, Mouse_Move, 60, 10);
    script::Wheel(child, 60, 10, 2);
    script::Wheel(child, 60, 10, -1, Held_Ctrl);
    kit_tests::Expect_Pointer_Messages(child, {
        {Mouse_Button_Down, 1, Held_Ctrl | Held_Left},
        {Mouse_Move, 1, Held_Ctrl | Held_Left},
        {Mouse_Button_Up, 1, Held_Ctrl},
        {Mouse_Move, 1, Held_Shift},
        {Mouse_Button_Down, 2, Held_Shift | Held_Right},
        {Mouse_Move, 1, Held_Shift | Held_Right},
        {Mouse_Button_Up, 2, 0},
        {Mouse_Button_Down, 1, Held_Left},
        {Mouse_Button_Down, 3, Held_Left | Held_Middle},
        {Mouse_Move, 1, Held_Left | Held_Middle},
        {Mouse_Button_Down, Wheel_Forwards, Held_Left | Held_Middle},
        {Mouse_Button_Down, Wheel_Forwards, Held_Left | Held_Middle},
        {Mouse_Button_Down, Wheel_Backwards, Held_Ctrl | Held_Left | Held_Middle},
    });
    WindowClose();
}

TEST_F(Drawing_Calls, EachDeviceGivesItsPage) {
    struct Case {
        int device, orientation, width, height;
    };
    // A4 in points, and in pixels at 96 an inch; landscape turns it.
    for (const Case& c : {Case{Hardcopy_PostScript, 0, 595, 842}, Case{Hardcopy_PostScript, Orientation_Landscape, 842, 595},
                          Case{Hardcopy_SVG, Orientation_Portrait, 595, 842}, Case{Hardcopy_CGM, 0, 595, 842},
                          Case{Hardcopy_DXF, 0, 595, 842}, Case{Hardcopy_Metafile, 0, 794, 1123},
                          Case{Hardcopy_Bitmap, Orientation_Landscape, 1123, 794}}) {
        IGrHardcopySelect(c.device);
        IGrHardcopyOptions(Hardcopy_Orientation, c.orientation);
        int w = 0, h = 0;
        Hardcopy_Extent(w, h);
        EXPECT_EQ(w, c.width) << c.device << " " << c.orientation;
        EXPECT_EQ(h, c.height) << c.device << " " << c.orientation;
    }
    // The printer's printable area: a portrait page turns for landscape.
    IGrHardcopySelect(Hardcopy_Printer);
    IGrHardcopyOptions(Hardcopy_Orientation, Orientation_Portrait);
    int pw = 0, ph = 0, lw = 0, lh = 0;
    Hardcopy_Extent(pw, ph);
    IGrHardcopyOptions(Hardcopy_Orientation, Orientation_Landscape);
    Hardcopy_Extent(lw, lh);
    EXPECT_GT(pw, 500);
    EXPECT_GT(ph, pw);
    EXPECT_EQ(lw, ph);
    EXPECT_EQ(lh, pw);
    IGrHardcopyOptions(Hardcopy_Orientation, 0);
}

}  // namespace
