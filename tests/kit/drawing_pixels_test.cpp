// The drawing calls on real widgets (the offscreen platform): one scene of polygons, hatching,
// dot-dash lines, marker shapes of a size, an arrow, a cleared area and opaque text, read back
// in pixels from the window's own replay, from the PostScript device and the printer's PDF
// rendered by Ghostscript, from the SVG export rendered by librsvg and from the metafile
// converted by emf2svg; the
// pointer's keys, buttons and wheel from Qt's own events; the pointer's shape on the widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "kit/vector_devices.h"
#include "bmp_reader.h"
#include "kit_session.h"
#include "qt_windows.h"

namespace {

namespace fs = std::filesystem;
using namespace kit;

constexpr int W = 240, H = 160;

// The scene, in units of one pixel with y upwards.
void Draw_Scene() {
    IGrArea(0, 0, 1, 1);
    IGrUnits(0, 0, W, H);
    IGrClearColourN(0xffffff);
    IGrAreaClear();
    IGrArea(0.85f, 0, 1, 0.2f);
    IGrClearColourN(0x808080);
    IGrAreaClear();
    IGrArea(0, 0, 1, 1);
    IGrUnits(0, 0, W, H);
    IGrLineWidth(1);
    IGrLineType(Line_Solid);
    // An "L", solid, and a five-pointed star whose middle is outside (even-odd).
    const float lx[] = {10, 70, 70, 30, 30, 10}, ly[] = {10, 10, 30, 30, 70, 70};
    IGrColourN(0xff0000);
    IGrFillPattern(Fill_Solid);
    IGrPolygon(lx, ly);
    std::vector<float> sx, sy;
    for (int k = 0; k < 5; ++k) {
        const double a = (90 + 144 * k) * 3.14159265358979 / 180;
        sx.push_back(static_cast<float>(200 + 30 * std::cos(a)));
        sy.push_back(static_cast<float>(40 + 30 * std::sin(a)));
    }
    IGrColourN(0x00a000);
    IGrPolygon(sx, sy);
    // A rectangle hatched "/" six pixels apart.
    IGrColourN(0x0000ff);
    IGrFillPattern(Fill_Hatched, 3, Hatch_Diagonal_Up);
    IGrRectangle(90, 10, 150, 70);
    IGrFillPattern(Fill_Hollow);
    // Dash-dot and dash-dot-dot lines.
    IGrColourN(0x000000);
    IGrLineType(Line_Dash_Dot);
    IGrMoveTo(10, 100);
    IGrLineTo(230, 100);
    IGrLineType(Line_Dash_Dot_Dot);
    IGrMoveTo(10, 90);
    IGrLineTo(230, 90);
    // Markers 12 pixels across, and a filled arrow; a dashed pen changes neither.
    IGrMarkerSize(12.0f / W, 12.0f / H);
    const int markers[] = {Marker_Plus, Marker_Circle, Marker_Square, Marker_Triangle, Marker_Diamond, Marker_Cross, Marker_Star};
    for (int k = 0; k < 7; ++k) IGrMarker(20.0f + 30 * k, 130, markers[k]);
    IGrArrowJoin(10, 150, 80, 150, Arrow_Filled);
    IGrLineType(Line_Solid);
    // Opaque text on yellow.
    IGrClearColourN(0xffff00);
    WGrTextFont("Helvetica", 0.1f, Font_Opaque);
    IGrCharOut(160, 140, "Ww");
    IGrMarkerSize(0, 0);
    WGrTextFont("Helvetica", 0, 0);
    IGrClearColourN(0xffffff);
}

// A picture read back: 0xRRGGBB at a pixel from the top left.
struct Picture {
    int width = 0, height = 0;
    std::function<int(int, int)> pixel;
    int At(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? 0xffffff : pixel(x, y); }
};

int Channel(int c, int shift) { return (c >> shift) & 0xff; }
bool Near(int c, int expected, int tolerance = 60) {
    for (int shift : {16, 8, 0})
        if (std::abs(Channel(c, shift) - Channel(expected, shift)) > tolerance) return false;
    return true;
}
bool Dark(int c) { return std::max({Channel(c, 16), Channel(c, 8), Channel(c, 0)}) < 128; }
bool Bluish(int c) { return Channel(c, 0) - std::max(Channel(c, 16), Channel(c, 8)) > 60; }
bool White(int c) { return Near(c, 0xffffff, 40); }

// Something dark within a pixel of (x, y).
bool Drawn(const Picture& p, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Dark(p.At(x + dx, y + dy))) return true;
    return false;
}

// The runs of dark columns along a row (a pixel above or below counts), long ones 3 or more.
std::string Dash_Pattern(const Picture& p, int row) {
    std::vector<int> runs;
    int run = 0;
    for (int x = 12; x <= 228; ++x) {
        const bool dark = Dark(p.At(x, row - 1)) || Dark(p.At(x, row)) || Dark(p.At(x, row + 1));
        if (dark) ++run;
        else if (run > 0) runs.push_back(run), run = 0;
    }
    std::string pattern;
    // The first and last runs may be cut by the ends of the scan.
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) pattern += runs[i] >= 3 ? 'L' : 'S';
    return pattern;
}

// What a device's renderer cannot show is left out of its checks.
struct Shows {
    bool dashes = true, opaque_text = true, even_odd = true;
    bool markers = true;  // probes a pixel from their arms: a picture sampled from a page at its own scale has no such precision
};

// The shift along a row that best lays the hatch lines of one row over those two rows up: "/"
// lines move right going up.
int Hatch_Shift(const Picture& p, int row) {
    int best = 0, best_count = -1;
    for (int s = -4; s <= 4; ++s) {
        int count = 0;
        for (int x = 100; x <= 140; ++x) count += Bluish(p.At(x, row)) && Bluish(p.At(x + s, row - 2));
        if (count > best_count) best = s, best_count = count;
    }
    return best;
}

// Every check on the scene.
void Check_Scene(const Picture& p, const std::string& device, Shows shows) {
    SCOPED_TRACE(device);
    ASSERT_EQ(p.width, W);
    ASSERT_EQ(p.height, H);
    // The cleared corner.
    EXPECT_TRUE(Near(p.At(232, 156), 0x808080, 20)) << std::hex << p.At(232, 156);
    // The "L" filled, its notch not; the star's points filled, its middle not.
    EXPECT_TRUE(Near(p.At(20, 140), 0xff0000)) << std::hex << p.At(20, 140);
    EXPECT_TRUE(Near(p.At(60, 145), 0xff0000));
    EXPECT_TRUE(White(p.At(50, 110)));
    EXPECT_TRUE(White(p.At(60, 100)));
    EXPECT_TRUE(Near(p.At(200, 100), 0x00a000)) << std::hex << p.At(200, 100);
    if (shows.even_odd) {
        EXPECT_TRUE(White(p.At(200, 120))) << std::hex << p.At(200, 120);
    }
    // Hatch lines across row 120 of the rectangle, rising to the right, white between them.
    int runs = 0, white = 0;
    bool in = false;
    for (int x = 95; x <= 145; ++x) {
        const bool b = Bluish(p.At(x, 120));
        if (b && !in) ++runs;
        in = b;
        white += White(p.At(x, 120));
    }
    EXPECT_GE(runs, 4);
    EXPECT_LE(runs, 8);
    EXPECT_GT(white, 15);
    for (int row : {110, 120, 130}) {
        const int shift = Hatch_Shift(p, row);
        EXPECT_GE(shift, 1) << row;
        EXPECT_LE(shift, 3) << row;
    }
    // The rectangle's outline.
    EXPECT_TRUE(Bluish(p.At(90, 120)) || Bluish(p.At(91, 120)) || Bluish(p.At(89, 120)));
    if (shows.dashes) {
        const std::string dash_dot = Dash_Pattern(p, 60), dash_dot_dot = Dash_Pattern(p, 70);
        ASSERT_GE(dash_dot.size(), 10u) << dash_dot;
        ASSERT_GE(dash_dot_dot.size(), 10u) << dash_dot_dot;
        const std::size_t a = dash_dot.find('L'), b = dash_dot_dot.find("LS");
        ASSERT_NE(a, std::string::npos);
        ASSERT_NE(b, std::string::npos);
        EXPECT_EQ(dash_dot.substr(a, 8), "LSLSLSLS") << dash_dot;
        EXPECT_EQ(dash_dot_dot.substr(b, 9), "LSSLSSLSS") << dash_dot_dot;
    }
    // Markers: what each shape draws and leaves at its points, 6 pixels from its centre (row 30).
    struct Probe {
        int x, y;
        bool drawn;
    };
    const std::vector<std::vector<Probe>> markers = {
        {{20, 30, true}, {26, 30, true}, {20, 24, true}, {24, 26, false}},                   // plus
        {{56, 30, true}, {50, 24, true}, {50, 30, false}, {52, 28, false}},                  // circle
        {{86, 30, true}, {80, 24, true}, {86, 24, true}, {80, 30, false}, {83, 27, false}},  // square
        {{110, 24, true}, {110, 36, true}, {110, 31, false}, {114, 26, false}},             // triangle
        {{146, 30, true}, {140, 24, true}, {140, 30, false}, {145, 25, false}},             // diamond
        {{170, 30, true}, {174, 26, true}, {174, 34, true}, {176, 30, false}, {170, 25, false}},  // cross
        {{200, 30, true}, {206, 30, true}, {200, 24, true}, {204, 26, true}, {203, 24, false}},   // star
    };
    for (std::size_t k = 0; shows.markers && k < markers.size(); ++k)
        for (const Probe& q : markers[k]) {
            const bool seen = q.drawn ? Drawn(p, q.x, q.y) : White(p.At(q.x, q.y));
            EXPECT_TRUE(seen) << "marker " << k << " at " << q.x << " " << q.y << (q.drawn ? " drawn " : " blank ") << std::hex
                              << p.At(q.x, q.y);
        }
    // The arrow's shaft and filled head, nothing above the head.
    EXPECT_TRUE(Drawn(p, 40, 10));
    EXPECT_TRUE(Dark(p.At(75, 10)));
    EXPECT_TRUE(Dark(p.At(74, 11)));
    EXPECT_TRUE(White(p.At(75, 6)));
    if (shows.opaque_text) {
        int yellow = 0;
        for (int y = 5; y <= 22; ++y)
            for (int x = 158; x <= 200; ++x) yellow += Near(p.At(x, y), 0xffff00, 40);
        EXPECT_GT(yellow, 40);
    }
}

Picture From_Bmp(const fs::path& file) {
    auto b = std::make_shared<kit_tests::Bitmap>(kit_tests::Read_Bmp(file));
    return {b->width, b->height, [b](int x, int y) { return b->Pixel(x, y); }};
}

Picture From_Png(const fs::path& file) {
    auto image = std::make_shared<QImage>(QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32));
    return {image->width(), image->height(), [image](int x, int y) { return static_cast<int>(image->pixel(x, y) & 0xffffff); }};
}

bool Shell_Ok(const std::string& command) { return std::system(command.c_str()) == 0; }

// A printed page read back: the picture stands on it centred, as large as the page allows. Its
// red "L" (10..70 by 10..70 of the picture) gives its place and scale, and the picture's pixels
// are sampled there.
Picture From_Page(const fs::path& file) {
    auto b = std::make_shared<kit_tests::Bitmap>(kit_tests::Read_Bmp(file));
    int x0 = b->width, x1 = -1, y0 = b->height;
    for (int y = 0; y < b->height; ++y)
        for (int x = 0; x < b->width; ++x)
            if (Near(b->Pixel(x, y), 0xff0000, 40)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y);
    if (x1 < x0) return {};
    const double k = (x1 - x0 + 1) / 60.0, left = x0 - 10 * k, top = y0 - (H - 70) * k;
    return {W, H, [b, k, left, top](int x, int y) {
                return b->Pixel(static_cast<int>(left + (x + 0.5) * k), static_cast<int>(top + (y + 0.5) * k));
            }};
}

class Drawing_Pixels : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        devices::Register_Devices();
        dir = kit_tests::Test_Directory("kit_drawing_pixels");
        bitmap = WBitmapCreate(W, H);
        IGrSelect(Target_Bitmap, bitmap);
    }
    void TearDown() override {
        WBitmapDestroy(bitmap);
        fs::remove_all(dir);
        script::Reset();
    }
    void Copy(int device, const fs::path& file) {
        Clear_Error();
        IGrHardcopySelect(device);
        IGrHardcopy(file.string());
        Draw_Scene();
        IGrHardcopyEnd();
        ASSERT_EQ(Info_Error(), Err_None);
    }
    fs::path dir;
    int bitmap = 0;
};

TEST_F(Drawing_Pixels, TheWindowsReplayShowsTheScene) {
    Draw_Scene();
    IGrSaveImage((dir / "scene.bmp").string());
    ASSERT_EQ(Info_Error(), Err_None);
    Check_Scene(From_Bmp(dir / "scene.bmp"), "replay", {});
}

TEST_F(Drawing_Pixels, PostScriptAsGhostscriptRendersIt) {
    if (!fs::exists("/usr/bin/gs")) GTEST_SKIP() << "no ghostscript here";
    Copy(Hardcopy_PostScript, dir / "scene.ps");
    ASSERT_TRUE(Shell_Ok("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=bmp16m -r72 -sOutputFile='" +
                    (dir / "ps.bmp").string() + "' '" + (dir / "scene.ps").string() + "'"));
    Check_Scene(From_Bmp(dir / "ps.bmp"), "PostScript", {});
}

TEST_F(Drawing_Pixels, ThePrintersPdfAsGhostscriptRendersIt) {
    if (!fs::exists("/usr/bin/gs")) GTEST_SKIP() << "no ghostscript here";
    Copy(Hardcopy_Printer, dir / "scene.pdf");
    // About two pixels of the page for one of the picture's: a one-pixel line stays in view.
    ASSERT_TRUE(Shell_Ok("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bmp16m -r60 -sOutputFile='" + (dir / "pdf.bmp").string() +
                         "' '" + (dir / "scene.pdf").string() + "'"));
    // Sampled at the page's scale, the picture keeps its polygons, hatching, arrow head, clear
    // and text background; a dash's or a marker arm's pixel is beyond that sampling.
    Check_Scene(From_Page(dir / "pdf.bmp"), "PDF", {.dashes = false, .markers = false});
}

TEST_F(Drawing_Pixels, TheSvgExportAsLibrsvgRendersIt) {
    Draw_Scene();
    IGrSaveImage((dir / "scene.svg").string());
    ASSERT_EQ(Info_Error(), Err_None);
    ASSERT_TRUE(Shell_Ok("rsvg-convert -w 240 -h 160 -o '" + (dir / "svg.png").string() + "' '" + (dir / "scene.svg").string() + "'"));
    Check_Scene(From_Png(dir / "svg.png"), "SVG", {});
}

TEST_F(Drawing_Pixels, TheMetafileAsItsConverterDrawsIt) {
    Copy(Hardcopy_Metafile, dir / "scene.emf");
    ASSERT_TRUE(Shell_Ok("emf2svg-conv -i '" + (dir / "scene.emf").string() + "' -o '" + (dir / "emf.svg").string() + "' -w 240 -h 160"));
    ASSERT_TRUE(Shell_Ok("rsvg-convert -w 240 -h 160 -b white -o '" + (dir / "emf.png").string() + "' '" + (dir / "emf.svg").string() + "'"));
    // The converter lays the dashes out its own way, draws no text background and fills every
    // polygon nonzero; the file asks for even-odd filling before its first shape.
    Check_Scene(From_Png(dir / "emf.png"), "metafile", {.dashes = false, .opaque_text = false, .even_odd = false});
    const std::string bytes = [&] {
        std::ifstream in(dir / "scene.emf", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::string alternate("\x13\0\0\0\x0c\0\0\0\x01\0\0\0", 12);  // EMR_SETPOLYFILLMODE, ALTERNATE
    EXPECT_NE(bytes.find(alternate), std::string::npos);
}

using kit_tests::Shown;

// Qt's own pointer events on a graphics window: the keys and buttons they hold, a notch of the
// wheel each message, a fine wheel's eighths added up; the pointer's shape on every window, also
// on one opened after the shape was set.
TEST(Pointer_Events, QtsEventsHoldKeysButtonsAndNotches) {
    kit_tests::Start_Kit();
    WindowOpen(Window_Options{.title = "Pointer main"});
    const int child = WindowOpenChild({.width = 200, .height = 100, .title = "Pointer child"});
    script::Settle();
    for (int kind : {Mouse_Button_Down, Mouse_Button_Up, Mouse_Move}) WMessageEnable(kind, true);
    QWidget* w = kit_tests::Drawing_Area("Pointer child");
    ASSERT_NE(w, nullptr);
    const QPointF at(30, 40);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    QMouseEvent move(QEvent::MouseMove, at + QPointF(5, 0), w->mapToGlobal(at + QPointF(5, 0)), Qt::NoButton,
                     Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QWheelEvent forwards(at, w->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QWheelEvent fine(at, w->mapToGlobal(at), QPoint(), QPoint(0, -60), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    for (QEvent* e : std::initializer_list<QEvent*>{&press, &move, &release, &forwards, &fine, &fine})
        QCoreApplication::sendEvent(w, e);
    kit_tests::Expect_Pointer_Messages(child, {
        {Mouse_Button_Down, 1, Held_Ctrl | Held_Left, 30},
        {Mouse_Move, 1, Held_Shift | Held_Left | Held_Right, 35},
        {Mouse_Button_Up, 1, 0, 30},
        {Mouse_Button_Down, Wheel_Forwards, 0, 30},
        {Mouse_Button_Down, Wheel_Forwards, 0, 30},
        {Mouse_Button_Down, Wheel_Backwards, Held_Ctrl, 30},  // two half notches
    });

    WCursorShape(Cursor_Hand);
    EXPECT_EQ(w->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(Shown("Pointer main")->cursor().shape(), Qt::OpenHandCursor);
    WCursorShape(Cursor_Move);
    EXPECT_EQ(w->cursor().shape(), Qt::SizeAllCursor);
    WCursorShape(Cursor_Arrow);
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    // A shape set earlier holds over a window opened later.
    WCursorShape(Cursor_Hand);
    WindowOpenChild({.width = 200, .height = 100, .title = "Pointer later"});
    script::Settle();
    QWidget* later = kit_tests::Drawing_Area("Pointer later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->cursor().shape(), Qt::OpenHandCursor);
    WCursorShape(Cursor_Arrow);
    WindowClose();
    script::Reset();
}

// Texts measured as the window draws them: Courier of fixed pitch, bold wider than plain, a
// Symbol text as wide as the Greek letters it shows.
TEST(Text_Fonts, FamiliesAndStylesMeasureAsTheyDraw) {
    kit_tests::Start_Kit();
    const double narrow = backend::Text_Width("Courier", 0.1f, "iiiiii", W, H);
    const double wide = backend::Text_Width("Courier", 0.1f, "WWWWWW", W, H);
    EXPECT_GT(narrow, 0);
    EXPECT_NEAR(narrow, wide, 0.01 * wide);
    EXPECT_LT(backend::Text_Width("Helvetica", 0.1f, "iiiiii", W, H), 0.8 * backend::Text_Width("Helvetica", 0.1f, "WWWWWW", W, H));
    EXPECT_GT(backend::Text_Width("Helvetica", 0.1f, Font_Bold, "Intensity", W, H),
              backend::Text_Width("Helvetica", 0.1f, 0, "Intensity", W, H));
    EXPECT_DOUBLE_EQ(backend::Text_Width("Symbol", 0.1f, "abq", W, H),
                     backend::Text_Width("", 0.1f, "\xce\xb1\xce\xb2\xce\xb8", W, H));
}

}  // namespace
