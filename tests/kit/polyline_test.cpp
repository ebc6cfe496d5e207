// Curves in the display list: segments of one pen drawn end to end are one polyline record and
// a run of markers one record, whichever way a program draws them, and a replay of such a
// record gives the pixels of the segments drawn one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "bmp_reader.h"
#include "kit_session.h"

namespace {

namespace fs = std::filesystem;
using namespace kit;
using model::Draw_Op;

constexpr int Points = 2000;

float Curve_X(int i) { return 10.0f + 80.0f * static_cast<float>(i) / (Points - 1); }
float Curve_Y(int i) { return 50.0f + 40.0f * std::sin(0.05f * static_cast<float>(i)) * std::cos(0.31f * static_cast<float>(i)); }

class Polylines : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        dir = kit_tests::Test_Directory("kit_polylines");
        bitmap = WBitmapCreate(640, 480);
        IGrSelect(Target_Bitmap, bitmap);
        Fresh();
    }
    // A whole clear, which forgets what the list held, and the curve's area and units.
    static void Fresh() {
        IGrArea(0, 0, 1, 1);
        IGrAreaClear();
        IGrArea(0.1f, 0.1f, 0.9f, 0.9f);
        IGrUnits(0, 0, 100, 100);
    }
    void TearDown() override {
        WBitmapDestroy(bitmap);
        fs::remove_all(dir);
        script::Reset();
    }
    static const std::vector<Draw_Op>& Ops() { return model::Current_Surface().ops; }
    fs::path dir;
    int bitmap = 0;
};

TEST_F(Polylines, ACurveIsOneRecordHoweverItIsDrawn) {
    // End to end by LineTo, and as the live plot draws: a MoveTo to where the last segment ended.
    for (bool pairs : {false, true}) {
        Fresh();
        IGrMoveTo(Curve_X(0), Curve_Y(0));
        for (int i = 1; i < Points; ++i) {
            if (pairs) IGrMoveTo(Curve_X(i - 1), Curve_Y(i - 1));
            IGrLineTo(Curve_X(i), Curve_Y(i));
        }
        ASSERT_EQ(Display_List_Size(), 2) << pairs;
        const Draw_Op& curve = Ops().back();
        ASSERT_EQ(curve.kind, Draw_Op::Kind::Polyline);
        ASSERT_EQ(curve.points.size(), static_cast<std::size_t>(Points));
        EXPECT_EQ(curve.points[1234].x, Curve_X(1234));
        EXPECT_EQ(curve.points[1234].y, Curve_Y(1234));
    }
    // A new pen or a jump starts a new record; a lone segment stays a line; markers of one pen
    // are one run.
    IGrColourN(0xff0000);
    IGrLineTo(0, 0);
    IGrMoveTo(5, 5);
    IGrLineTo(6, 6);
    for (int i = 0; i < 100; ++i) IGrMarker(Curve_X(i), Curve_Y(i), 14);
    IGrColourN(0x0000ff);
    IGrMarker(1, 1, 14);
    ASSERT_EQ(Display_List_Size(), 6);
    EXPECT_EQ(Ops()[2].kind, Draw_Op::Kind::Line);
    EXPECT_EQ(Ops()[3].kind, Draw_Op::Kind::Line);
    EXPECT_EQ(Ops()[4].kind, Draw_Op::Kind::Markers);
    EXPECT_EQ(Ops()[4].points.size(), 100u);
    EXPECT_EQ(Ops()[5].kind, Draw_Op::Kind::Marker);
    // A bitmap put onto a window brings its few records.
    WindowOpen(Window_Options{});
    WBitmapPut(bitmap, 0);
    IGrSelect(Target_Window, 0);
    EXPECT_EQ(Display_List_Size(), 7);
    WindowClose();
}

// A segment joins the record before it only where it starts at that record's last point: the
// x and the y both, whether that record is a line or a polyline already.
TEST_F(Polylines, OnlySegmentsThatMeetEndToEndJoin) {
    struct Case {
        const char* what;
        float dx, dy;  // the second segment's start from the last point
        bool joins;
    };
    const Case cases[] = {{"end to end", 0, 0, true}, {"the same x only", 0, 10, false}, {"the same y only", 5, 0, false},
                          {"neither", 5, 10, false}};
    for (const Case& c : cases) {
        for (bool polyline : {false, true}) {
            Fresh();
            const std::size_t before = Ops().size();
            IGrMoveTo(10, 10);
            IGrLineTo(20, 30);
            if (polyline) IGrLineTo(25, 35);
            const float x = (polyline ? 25 : 20) + c.dx, y = (polyline ? 35 : 30) + c.dy;
            IGrMoveTo(x, y);
            IGrLineTo(60, 70);
            const Draw_Op& last = Ops().back();
            ASSERT_EQ(Ops().size() - before, c.joins ? 1u : 2u) << c.what << " " << polyline;
            if (c.joins) {
                ASSERT_EQ(last.kind, Draw_Op::Kind::Polyline) << c.what;
                EXPECT_EQ(last.points.size(), polyline ? 4u : 3u) << c.what;
                EXPECT_EQ(last.points.back().y, 70) << c.what;
            } else {
                EXPECT_EQ(last.kind, Draw_Op::Kind::Line) << c.what;
                EXPECT_EQ(last.x1, x) << c.what;
                EXPECT_EQ(last.y1, y) << c.what;
            }
        }
    }
}

#ifdef KIT_QT_BACKEND

// The same curve kept as one polyline and as single segments, with each kind of pen, clipped
// at its area: the pictures are the same to the pixel.
TEST_F(Polylines, APolylineReplaysAsItsSegments) {
    struct Pen {
        int line;
        float width;
        int mode;
    };
    const Pen pens[] = {{Line_Solid, 1, Plot_Normal}, {Line_Dashed, 1, Plot_Normal}, {Line_Solid, 3, Plot_Normal},
                        {Line_Dotted, 2, Plot_Xor}};
    for (const Pen& pen : pens) {
        Fresh();
        IGrLineType(pen.line);
        IGrLineWidth(pen.width);
        IGrPlotMode(pen.mode);
        IGrColourN(0xff0000);  // exclusive-or with black would leave white white
        IGrClip(true);
        IGrMoveTo(Curve_X(0), Curve_Y(0) * 1.2f - 10);
        for (int i = 1; i < Points; ++i) IGrLineTo(Curve_X(i), Curve_Y(i) * 1.2f - 10);
        const model::Surface& joined = model::Current_Surface();
        ASSERT_EQ(joined.ops.size(), 2u);
        model::Surface apart{joined.width, joined.height, {joined.ops.front()}};
        const Draw_Op& curve = joined.ops.back();
        for (std::size_t i = 1; i < curve.points.size(); ++i) {
            Draw_Op segment = curve;
            segment.kind = Draw_Op::Kind::Line;
            segment.points.clear();
            segment.x1 = curve.points[i - 1].x, segment.y1 = curve.points[i - 1].y;
            segment.x2 = curve.points[i].x, segment.y2 = curve.points[i].y;
            apart.ops.push_back(segment);
        }
        ASSERT_TRUE(backend::Save_Image(joined, (dir / "joined.bmp").string(), "bmp"));
        ASSERT_TRUE(backend::Save_Image(apart, (dir / "apart.bmp").string(), "bmp"));
        const kit_tests::Bitmap a = kit_tests::Read_Bmp(dir / "joined.bmp"), b = kit_tests::Read_Bmp(dir / "apart.bmp");
        ASSERT_EQ(a.width, 640);
        ASSERT_EQ(b.height, 480);
        int drawn = 0, different = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                drawn += a.Pixel(x, y) != 0xffffff;
                different += a.Pixel(x, y) != b.Pixel(x, y);
            }
        EXPECT_GT(drawn, 1000) << pen.line << " " << pen.width;
        EXPECT_EQ(different, 0) << pen.line << " " << pen.width;
    }
}

#endif

}  // namespace
